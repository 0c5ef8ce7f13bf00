/*
 * Rewrites marked-up text in one forward pass, sending tags and the stretches of text between them
 * to separate steps that append to out_. Bold, italic and underline are written only when they
 * change the current state, and font tags are merged into one current state, which Change turns
 * into at most one open font element. The font element and paragraphs still open at the end are
 * closed there. An effect's end and its next start are joined before this pass, and font elements
 * without text are unwrapped after it. The result is moved out, so one cleaner serves one text.
 */
#include "model/rtf/CleanHtml.h"

#include <vector>

namespace {

// The font in force at a point of the text, with the values of successive font tags merged. Faces
// compare without regard to case, so "Arial" after "arial" is no change and writes no tag.
struct FontState {
  CString face;
  COLORREF colour = 0;
  long step = 0;
  bool absolute = false;  // step is an absolute size, written as it came
  bool operator==(const FontState& o) const {
    return face.CompareNoCase(o.face) == 0 && colour == o.colour && step == o.step && absolute == o.absolute;
  }
};

// A font state with the value level_ had once its element was open; the first entry holds the
// defaults at level 0.
struct Level {
  FontState state;
  int level = 0;
};

// Line ends between two tags are the RTF's layout, not text: they go. A
// blank is text (the blank between two words of different formats), it
// stays.
bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

class Cleaner {
 public:
  // The effects start as the page shows them: with a bold default a first "<b>" writes nothing,
  // while a first "</b>" is written and turns bold off. The pushed entry is the state "</font>"
  // goes back to.
  Cleaner(const CleanHtmlDefaults& d, const FontTagReader& read) : d_(d), read_(read) {
    bold_ = d.bold;
    italic_ = d.italic;
    underline_ = d.underline;
    current_ = {d.face, d.colour, 0};
    stack_.push_back({current_, 0});
  }

  CString Run(CString text) {
    text = JoinEffects(text);
    const std::u16string& t = text.str();
    std::size_t i = 0;
    std::size_t textStart = 0;
    while (i < t.size()) {
      // A '<' before a blank is text, as in "a < b", and stays in the stretch being gathered.
      if (t[i] != u'<' || (i + 1 < t.size() && t[i + 1] == u' ')) {
        ++i;
        continue;
      }
      // A comment is the author's, whatever tags it holds: it goes as it is.
      const bool comment = t.compare(i, 4, u"<!--") == 0;
      std::size_t close = comment ? t.find(u"-->", i + 4) : t.find(u'>', i);
      // A tag without an end: everything from textStart on goes out as text below.
      if (close == std::u16string::npos) break;
      // The search gives the first hyphen of "-->"; two further on is its '>', the place where
      // close stands for an ordinary tag.
      if (comment) close += 2;
      Text(t.substr(textStart, i - textStart));
      Tag(CString(t.substr(i, close + 1 - i)));
      i = close + 1;
      textStart = i;
    }
    Text(t.substr(textStart));
    CString result(std::move(out_));
    // The font element still open ends with the text, then the paragraphs,
    // inside the document's closing group.
    CString ends = Written(current_) ? u"</font>" : u"";
    for (; paragraphs_ > 0; --paragraphs_) ends += u"</p>";
    const int closing = result.ReverseFind(u'}');
    result.Insert(closing < 0 ? result.GetLength() : closing, ends.GetString());
    // This has to follow the insertion, so that a paragraph opened last and closed just above goes
    // too.
    result.Replace(u"<p></p>", u"");
    return UnwrapEmptyFonts(result);
  }

 private:
  // One character other than a line end keeps the whole stretch, its line ends included; a stretch
  // of line ends alone is dropped.
  void Text(std::u16string_view text) {
    for (char16_t c : text)
      if (!IsLineEnd(c)) {
        out_ += text;
        return;
      }
  }

  void Effect(bool& on, bool end, const char16_t* tag) {
    if (end == !on) return;  // opening what is on, or closing what is off
    on = !end;
    out_ += tag;
  }

  bool IsDefaultFace(const CString& face) const {
    return face.CompareNoCase(d_.face) == 0;
  }

  // Whether the state needs a font element: it leaves the defaults.
  bool Written(const FontState& state) const {
    return state.absolute || state.step != 0 || state.colour != d_.colour || !IsDefaultFace(state.face);
  }

  // The name runs to the first blank, in lower case: "<FONT size=2>" gives "font". A comment's
  // name starts with "!--", so it reaches the last branch and is copied like any tag without a
  // rule here.
  void Tag(const CString& tag) {
    CString name = tag.Mid(1, tag.GetLength() - 2);
    const int blank = name.Find(u' ');
    if (blank >= 0) name = name.Left(blank);
    name.MakeLower();
    if (name == u"b" || name == u"/b") {
      Effect(bold_, name[0] == u'/', name[0] == u'/' ? u"</b>" : u"<b>");
    } else if (name == u"i" || name == u"/i") {
      Effect(italic_, name[0] == u'/', name[0] == u'/' ? u"</i>" : u"<i>");
    } else if (name == u"u" || name == u"/u") {
      Effect(underline_, name[0] == u'/', name[0] == u'/' ? u"</u>" : u"<u>");
    } else if (name == u"lf") {
    } else if (name == u"p" || name == u"/p") {
      if (name == u"p")
        ++paragraphs_;
      else if (paragraphs_ > 0)
        --paragraphs_;
      out_ += tag.str();
    } else if (name == u"font") {
      // Only what the tag gives replaces the values in force: a size tag after a face tag keeps
      // the face.
      const FontTagValues v = read_(tag, current_.colour);
      FontState next = current_;
      // An empty face is the page's own.
      if (v.faceFound && (v.face.IsEmpty() || v.face.GetLength() >= 2)) next.face = v.face.IsEmpty() ? d_.face : v.face;
      if (v.colourFound) next.colour = v.colour;
      if (v.sizeFound) {
        next.step = v.sizeStep;
        next.absolute = v.sizeAbsolute;
      }
      Change(next);
    } else if (name == u"/font") {
      // Change closes one element before it opens the next, so level_ is 1 inside a written
      // element and 0 outside. Either way the search ends at the defaults.
      FontState next = stack_.front().state;
      for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if (it->level < level_) {
          next = it->state;
          break;
        }
      Change(next);
    } else {
      out_ += tag.str();
    }
  }

  // With size +1 in force, a change to red writes "</font>" and then one font tag with both size
  // and colour. A state equal to the defaults closes the element and opens none.
  void Change(const FontState& next) {
    if (next == current_) return;
    if (Written(current_)) {
      out_ += u"</font>";
      if (level_ > 0) --level_;
    }
    if (Written(next)) {
      CString open = u"<font";
      if (next.absolute) open.AppendFormat(u" size=\"%ld\"", next.step);
      else if (next.step != 0) open.AppendFormat(u" size=\"%+ld\"", next.step);
      if (next.colour != d_.colour)
        open.AppendFormat(u" color=\"#%02x%02x%02x\"", GetRValue(next.colour), GetGValue(next.colour),
                          GetBValue(next.colour));
      if (!IsDefaultFace(next.face)) open.AppendFormat(u" face=\"%s\"", next.face);
      open += u">";
      out_ += open.str();
      ++level_;
      stack_.push_back({next, level_});
    }
    current_ = next;
  }

  // An effect's end directly followed by its start goes, outside comments.
  static CString JoinEffects(const CString& text) {
    const std::u16string& t = text.str();
    std::u16string out;
    for (std::size_t from = 0; from < t.size();) {
      const std::size_t comment = t.find(u"<!--", from);
      const std::size_t commentEnd = comment == std::u16string::npos ? comment : t.find(u"-->", comment + 4);
      const std::size_t plainEnd = commentEnd == std::u16string::npos ? t.size() : comment;
      CString plain(t.substr(from, plainEnd - from));
      for (const char16_t* pair : {u"</b><b>", u"</u><u>", u"</i><i>", u"</strike><strike>"}) plain.Replace(pair, u"");
      out += plain.str();
      if (plainEnd == t.size()) break;
      out += t.substr(comment, commentEnd + 3 - comment);
      from = commentEnd + 3;
    }
    return CString(std::move(out));
  }

  // Removes the tags of each font element that holds only tags.
  static CString UnwrapEmptyFonts(CString text) {
    CString lower = text;
    lower.MakeLower();
    int pos = lower.Find(u"<font");
    while (pos >= 0) {
      const int openEnd = lower.Find(u'>', pos);
      // Change does not nest font elements, so the next end tag belongs to this start tag.
      const int close = openEnd < 0 ? -1 : lower.Find(u"</font", openEnd);
      const int closeEnd = close < 0 ? -1 : lower.Find(u'>', close);
      if (closeEnd < 0) break;
      if (OnlyTags(lower, openEnd + 1, close)) {
        // The end tag goes first: it lies behind the start tag, so pos and openEnd still hold.
        // Both strings are cut alike, which keeps a position found in one valid in the other.
        text.Delete(close, closeEnd + 1 - close);
        lower.Delete(close, closeEnd + 1 - close);
        text.Delete(pos, openEnd + 1 - pos);
        lower.Delete(pos, openEnd + 1 - pos);
        pos = lower.Find(u"<font", pos);
      } else {
        pos = lower.Find(u"<font", pos + 1);
      }
    }
    return text;
  }

  // Whether [first, last) holds tags and nothing between them.
  static bool OnlyTags(const CString& text, int first, int last) {
    // A blank or a line end outside a tag counts as text; an empty range counts as only tags.
    bool inTag = false;
    for (int i = first; i < last; ++i) {
      const char16_t c = text[i];
      if (c == u'<')
        inTag = true;
      else if (c == u'>')
        inTag = false;
      else if (!inTag)
        return false;
    }
    return true;
  }

  // Both refer to the caller's objects, which outlive the temporary cleaner in CleanHtmlText.
  const CleanHtmlDefaults& d_;
  const FontTagReader& read_;
  bool bold_ = false, italic_ = false, underline_ = false;
  int paragraphs_ = 0;
  int level_ = 0;
  FontState current_;
  std::vector<Level> stack_;
  std::u16string out_;
};

}  // namespace

CString CleanHtmlText(const CString& text, const CleanHtmlDefaults& defaults, const FontTagReader& readFont) {
  return Cleaner(defaults, readFont).Run(text);
}
