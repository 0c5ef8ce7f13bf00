#include "model/rtf/BalanceHtml.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// Named inside the anonymous namespace: the unity build puts other files'
// helpers of the same names beside these.
namespace {
namespace balance {

using Text = std::u16string;
using View = std::u16string_view;

enum class Kind { Format, Block, Other };

bool IsOneOf(View name, std::initializer_list<View> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

Kind KindOf(View name) {
  if (IsOneOf(name, {u"b", u"i", u"u", u"s", u"strike", u"em", u"sub", u"sup", u"font"})) return Kind::Format;
  if (IsOneOf(name, {u"p", u"center", u"ul", u"ol", u"li"})) return Kind::Block;
  return Kind::Other;
}

bool IsList(View name) { return name == u"ul" || name == u"ol"; }

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Where the tag starting with the '<' at `at` ends (its '>'), or npos when
// the '<' starts none and is text. A quoted attribute value may hold '>' or
// '<'; another '<' ends what would have been a tag.
std::size_t TagEnd(const Text& in, std::size_t at) {
  const char16_t first = at + 1 < in.size() ? in[at + 1] : 0;
  const bool closing = first == u'/' && at + 2 < in.size() && IsAsciiLetter(in[at + 2]);
  if (first == u'!' && in.compare(at, 4, u"<!--") == 0) {
    const std::size_t end = in.find(u"-->", at + 4);
    return end == Text::npos ? end : end + 2;
  }
  if (!IsAsciiLetter(first) && !closing && first != u'!' && first != u'?') return Text::npos;
  char16_t quote = 0;
  char16_t previous = 0;
  for (std::size_t i = at + 1; i < in.size(); ++i) {
    const char16_t c = in[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if ((c == u'"' || c == u'\'') && previous == u'=') {
      quote = c;
    } else if (c == u'>') {
      return i;
    } else if (c == u'<') {
      return Text::npos;
    }
    if (!IsSpace(c)) previous = c;
  }
  return Text::npos;
}

struct Element {
  Text name;  // lower case
  Text tag;   // as written
};

class Balancer {
 public:
  Text Run(const Text& in) {
    std::size_t textStart = 0;
    std::size_t i = 0;
    while (i < in.size()) {
      const std::size_t end = in[i] == u'<' ? TagEnd(in, i) : Text::npos;
      if (end == Text::npos && in[i] == u'<') {
        // A '<' that starts no tag is text, written as a reference: a tag
        // written after it, or the text a dropped tag leaves it beside,
        // would make it one.
        Content(View(in).substr(textStart, i - textStart));
        Content(u"&lt;");
        textStart = ++i;
        continue;
      }
      if (end == Text::npos) {
        ++i;
        continue;
      }
      Content(View(in).substr(textStart, i - textStart));
      const Text tag = in.substr(i, end + 1 - i);
      i = end + 1;
      textStart = i;
      const Text name = NameOf(tag);
      Tag(name, tag);
      // A script's or a style's content is not markup: it runs to its end tag.
      if (name == u"script" || name == u"style") {
        const std::size_t close = RawEnd(in, name, i);
        if (close != Text::npos) {
          out_.append(in, i, close - i);
          i = textStart = close;
        }
      }
    }
    Content(View(in).substr(textStart));
    Close(0);
    return std::move(out_);
  }

 private:
  static Text NameOf(const Text& tag) {
    Text name;
    for (std::size_t i = 1; i < tag.size(); ++i) {
      const char16_t c = tag[i];
      if (c == u'/' && i == 1) {
        name += c;
        continue;
      }
      if (IsSpace(c) || c == u'/' || c == u'>') break;
      name += Lower(c);
    }
    return name;
  }

  // Where the first whole end tag of `name` starts from `from`, or npos.
  static std::size_t RawEnd(const Text& in, const Text& name, std::size_t from) {
    const Text end = u"</" + name;
    for (auto it = in.begin() + static_cast<std::ptrdiff_t>(from);; ++it) {
      it = std::search(it, in.end(), end.begin(), end.end(),
                       [](char16_t a, char16_t b) { return Lower(a) == Lower(b); });
      if (it == in.end()) return Text::npos;
      const std::size_t at = static_cast<std::size_t>(it - in.begin());
      if (TagEnd(in, at) != Text::npos && NameOf(in.substr(at, end.size() + 1)) == u"/" + name) return at;
    }
  }

  void Content(View text) {
    if (text.empty()) return;
    // Blanks alone open no format: formats that ended end before them, and
    // those wanted open at the next character they show on. Blanks that
    // ended a format's text would be cut off it at its close anyway, and a
    // line end between tags is the source's layout.
    Sync(!std::all_of(text.begin(), text.end(), IsSpace));
    out_ += text;
  }

  void Tag(const Text& name, const Text& tag) {
    const bool end = name.starts_with(u'/');
    const Text bare = end ? name.substr(1) : name;
    // A format is written again wherever it goes on; one whose tag holds a
    // '<' is written once, as written, lest a copy of it end a script.
    const Kind kind = KindOf(bare) == Kind::Format && !end && tag.find(u'<', 1) != Text::npos ? Kind::Other
                                                                                              : KindOf(bare);
    switch (kind) {
      case Kind::Format:
        if (!end) {
          wanted_.push_back({bare, tag});
        } else {
          for (auto it = wanted_.rbegin(); it != wanted_.rend(); ++it)
            if (it->name == bare) {
              wanted_.erase(std::next(it).base());
              break;
            }
        }
        return;
      case Kind::Block:
        if (end) EndBlock(bare, tag);
        else StartBlock(bare, tag);
        return;
      case Kind::Other:
        if (!name.starts_with(u'!') && !name.starts_with(u'?')) Sync(true);
        out_ += tag;
        return;
    }
  }

  // The number of open elements up to the innermost block.
  std::size_t BlockDepth() const {
    for (std::size_t n = open_.size(); n > 0; --n)
      if (KindOf(open_[n - 1].name) == Kind::Block) return n;
    return 0;
  }

  void StartBlock(const Text& name, const Text& tag) {
    std::size_t depth = BlockDepth();
    Close(depth);
    // A paragraph holds no block; an item ends where the next one starts.
    while (depth > 0 && (open_[depth - 1].name == u"p" || (name == u"li" && open_[depth - 1].name == u"li"))) --depth;
    Close(depth);
    out_ += tag;
    open_.push_back({name, tag});
  }

  void EndBlock(const Text& name, const Text& tag) {
    for (std::size_t n = open_.size(); n > 0; --n) {
      const Text& open = open_[n - 1].name;
      if (open == name) {
        Close(n);
        out_ += tag;
        open_.pop_back();
        return;
      }
      // A list's end tag ends nothing outside the list.
      if (IsList(open) && name != open) return;
    }
  }

  // Closes the formats open inside the innermost block that are no longer
  // wanted there, or that stand in the way of one wanted; with `open`, the
  // wanted formats not yet open are opened.
  void Sync(bool open) {
    const std::size_t base = BlockDepth();
    std::size_t same = 0;
    while (base + same < open_.size() && same < wanted_.size() && open_[base + same].tag == wanted_[same].tag) ++same;
    Close(base + same);
    if (!open) return;
    for (std::size_t k = same; k < wanted_.size(); ++k) {
      out_ += wanted_[k].tag;
      open_.push_back(wanted_[k]);
    }
  }

  // Closes the open elements down to `depth`, before the blanks the text
  // ends with, which then follow them: the same text balanced again
  // closes them at the same place.
  void Close(std::size_t depth) {
    if (open_.size() <= depth) return;
    std::size_t at = out_.size();
    while (at > 0 && IsSpace(out_[at - 1])) --at;
    Text ends;
    for (; open_.size() > depth; open_.pop_back()) ends += u"</" + open_.back().name + u">";
    out_.insert(at, ends);
  }

  Text out_;
  std::vector<Element> open_;
  std::vector<Element> wanted_;
};

}  // namespace balance
}  // namespace

CString BalanceHtml(const CString& html) { return CString(balance::Balancer().Run(html.str())); }
