/*
 * Turns an RtfDocument into RTF text in two passes. The first gathers the fonts and colours in
 * use, because their tables must stand ahead of the text that refers to them by index. The second
 * writes the paragraphs and their runs, looking those indices up again. Formatting goes out as
 * differences: a paragraph is compared with the one before it, a run with the last run written.
 * The output steps share the flag space_, which says that the last thing written was a keyword
 * still without a delimiter. A Writer serves for one call of Run(), which moves its buffer out.
 */
#include "platform/rtf/RtfWriter.h"

#include "platform/rtf/RtfCodePage.h"

#include <climits>
#include <vector>

namespace {

// Counts bytes of picture data, not digits: a full line holds 256 hexadecimal digits.
constexpr std::size_t kHexPerLine = 128;
constexpr char kHex[] = "0123456789abcdef";

struct Font {
  std::u16string face;
  int charset = 0;
};

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};

bool Numbered(const RtfParaFormat& f) { return f.numbering != RtfNumbering::None; }

class Writer {
 public:
  explicit Writer(const RtfDocument& doc) : doc_(doc) {}

  std::string Run() {
    CollectTables();
    out_ = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      out_ += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(fonts_[i].charset) + ' ';
      // A semicolon ends a font table entry, so one inside a face name is dropped. Char escapes
      // braces and backslashes.
      for (char16_t ch : fonts_[i].face)
        if (ch != u';') Char(ch);
      out_ += ";}";
    }
    out_ += "}\r\n{\\colortbl ;";
    for (const Rgb& c : colours_)
      out_ += "\\red" + std::to_string(c.red) + "\\green" + std::to_string(c.green) + "\\blue" +
              std::to_string(c.blue) + ';';
    out_ += "}\r\n\\viewkind4\\uc1";
    space_ = true;
    const RtfParaFormat* previous = nullptr;
    int number = 0;
    for (std::size_t i = 0; i < doc_.paragraphs.size(); ++i) {
      const RtfParagraph& para = doc_.paragraphs[i];
      // Neighbours share one \pard only when their whole formats are equal. A list counts on
      // across such neighbours alone: with a start of 3 they get 3, 4, 5, and after a paragraph of
      // another format the count begins at 3 again.
      bool changed = !previous || !(*previous == para.format);
      // The count stops at the largest number rather than wrapping round.
      number = changed ? para.format.numberStart : number + (number < INT_MAX ? 1 : 0);
      if (changed) Keyword("\\pard");
      if (Numbered(para.format)) ListText(para.format, number);
      if (changed) ParagraphKeywords(para.format);
      for (const RtfRun& run : para.runs) Run(run);
      if (i + 1 < doc_.paragraphs.size()) {
        Keyword("\\par");
        out_ += "\r\n";
        // The line break just written already ends \par, so text that follows needs no space.
        space_ = false;
      }
      previous = &para.format;
    }
    out_ += "}\r\n";
    return std::move(out_);
  }

 private:
  // Must run before the tables are written: Format repeats the same lookups later and has to find
  // each font and colour already present, or an index would point past the written table. The
  // default face goes in first because \deff0 and runs with an empty face both refer to index 0.
  void CollectTables() {
    fonts_.push_back({doc_.defaultFace, doc_.defaultCharset});
    for (const RtfParagraph& para : doc_.paragraphs) {
      if (para.format.numbering == RtfNumbering::Bullet) symbol_ = FontIndex(u"Symbol", 2);
      for (const RtfRun& run : para.runs) {
        if (!run.format.face.empty()) FontIndex(run.format.face, run.format.charset);
        if (!run.format.autoColour) ColourIndex(run.format);
      }
    }
  }

  int FontIndex(const std::u16string& face, int charset) {
    if (face.empty()) return 0;
    for (std::size_t i = 0; i < fonts_.size(); ++i)
      if (fonts_[i].face == face && fonts_[i].charset == charset) return static_cast<int>(i);
    fonts_.push_back({face, charset});
    return static_cast<int>(fonts_.size() - 1);
  }

  // Index 0 is the empty first entry of the colour table, so positions are shifted by one: the
  // first colour added makes the size 1 and gets index 1.
  int ColourIndex(const RtfCharFormat& f) {
    if (f.autoColour) return 0;
    Rgb rgb{f.red, f.green, f.blue};
    for (std::size_t i = 0; i < colours_.size(); ++i)
      if (colours_[i] == rgb) return static_cast<int>(i + 1);
    colours_.push_back(rgb);
    return static_cast<int>(colours_.size());
  }

  // Leaves the keyword open. A following backslash or brace ends it by itself; only a plain
  // character needs the space that Char then adds.
  void Keyword(const std::string& word) {
    out_ += word;
    space_ = true;
  }

  void Keyword(const char* word, int value) { Keyword(word + std::to_string(value)); }

  // Writes the label as ready text for readers that do not understand \pn, so each numbered
  // paragraph needs its own. The space after \f0 is part of the markup: without it the label 1
  // would turn the keyword into \f01.
  void ListText(const RtfParaFormat& f, int number) {
    if (f.numbering == RtfNumbering::Bullet)
      out_ += "{\\pntext\\f" + std::to_string(symbol_) + "\\'B7\\tab}";
    else
      out_ += "{\\pntext\\f0 " + Label(f.numbering, number) + ".\\tab}";
    space_ = false;
  }

  static std::string Label(RtfNumbering kind, int number) {
    switch (kind) {
      case RtfNumbering::UpperLetter:
      case RtfNumbering::LowerLetter: {
        std::string s;
        char base = kind == RtfNumbering::UpperLetter ? 'A' : 'a';
        // Builds the label from its last letter forwards, in base 26 without a zero digit, hence
        // the n - 1. For 28, 27 % 26 gives B, then n becomes 1 and gives A: "AB". Zero or a
        // negative number falls back to the first letter.
        for (int n = number; n > 0 && s.size() < 8; n = (n - 1) / 26)
          s.insert(s.begin(), static_cast<char>(base + (n - 1) % 26));
        return s.empty() ? std::string(1, base) : s;
      }
      case RtfNumbering::UpperRoman:
      case RtfNumbering::LowerRoman: {
        static const std::pair<int, const char*> kRoman[] = {
            {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
            {50, "l"},   {40, "xl"},  {10, "x"},  {9, "ix"},   {5, "v"},   {4, "iv"}, {1, "i"}};
        std::string s;
        // Numbers outside 1 to 3999 come out as "i". The table runs from large to small with the
        // subtractive pairs in place, so 1994 is taken apart as m, cm, xc, iv.
        int n = number > 0 && number < 4000 ? number : 1;
        for (const auto& [value, text] : kRoman)
          for (; n >= value; n -= value) s += text;
        if (kind == RtfNumbering::UpperRoman)
          for (char& c : s) c = static_cast<char>(c - 'a' + 'A');
        return s;
      }
      default: return std::to_string(number);
    }
  }

  void ParagraphKeywords(const RtfParaFormat& f) {
    if (Numbered(f)) {
      bool bullet = f.numbering == RtfNumbering::Bullet;
      // The \* lets a reader that does not know \pn skip the whole group. It is written only after
      // a \pard and stays in force until the next one.
      out_ += bullet ? "{\\*\\pn\\pnlvlblt\\pnf" + std::to_string(symbol_)
                     : "{\\*\\pn\\pnlvlbody\\pnf0";
      out_ += "\\pnindent" + std::to_string(f.numberOffset);
      if (bullet) {
        out_ += "{\\pntxtb\\'B7}}";
      } else {
        out_ += "\\pnstart" + std::to_string(f.numberStart);
        switch (f.numbering) {
          case RtfNumbering::UpperLetter: out_ += "\\pnucltr"; break;
          case RtfNumbering::LowerLetter: out_ += "\\pnlcltr"; break;
          case RtfNumbering::UpperRoman: out_ += "\\pnucrm"; break;
          case RtfNumbering::LowerRoman: out_ += "\\pnlcrm"; break;
          default: out_ += "\\pndec"; break;
        }
        out_ += "{\\pntxta.}}";
      }
      space_ = false;
    }
    switch (f.align) {
      case RtfAlign::Right: Keyword("\\qr"); break;
      case RtfAlign::Centre: Keyword("\\qc"); break;
      case RtfAlign::Justify: Keyword("\\qj"); break;
      case RtfAlign::Left: break;
    }
    // Zero values and left alignment can be left out because the \pard written just before has
    // reset them.
    if (f.firstIndent) Keyword("\\fi", f.firstIndent);
    if (f.leftIndent) Keyword("\\li", f.leftIndent);
    if (f.rightIndent) Keyword("\\ri", f.rightIndent);
    if (f.spaceAfter) Keyword("\\sa", f.spaceAfter);
  }

  // Until the first run has been written, the off form goes out too, so the text starts from a
  // stated format rather than a reader's defaults.
  void Flag(bool now, bool before, const char* on, const char* off) {
    if (now != before || !written_) Keyword(now ? on : off);
  }

  void Format(const RtfCharFormat& f) {
    // A reference, not a copy: current_ may only be updated once all the comparisons below are
    // done.
    const RtfCharFormat& c = current_;
    int font = FontIndex(f.face, f.charset);
    int colour = ColourIndex(f);
    if (!written_ || font != font_) Keyword("\\f", font);
    if (!written_ || f.halfPoints != c.halfPoints) Keyword("\\fs", f.halfPoints);
    if (!written_ || colour != colour_) Keyword("\\cf", colour);
    Flag(f.bold, c.bold, "\\b", "\\b0");
    Flag(f.italic, c.italic, "\\i", "\\i0");
    Flag(f.underline, c.underline, "\\ul", "\\ulnone");
    Flag(f.strike, c.strike, "\\strike", "\\strike0");
    if (f.script != c.script || !written_)
      Keyword(f.script == RtfScript::Super ? "\\super" : f.script == RtfScript::Sub ? "\\sub" : "\\nosupersub");
    Flag(f.hidden, c.hidden, "\\v", "\\v0");
    // The marks of the HTML only where they are set: other readers never
    // meet them in a text that has none.
    if (f.literal != c.literal) Keyword(f.literal ? "\\lxrliteral" : "\\lxrliteral0");
    if (f.absoluteSize != c.absoluteSize) Keyword(f.absoluteSize ? "\\lxrabssize" : "\\lxrabssize0");
    if (f.namedFace != c.namedFace) Keyword(f.namedFace ? "\\lxrface" : "\\lxrface0");
    current_ = f;
    font_ = font;
    colour_ = colour;
    written_ = true;
  }

  void Run(const RtfRun& run) {
    Format(run.format);
    // A run with a picture writes the picture alone; its text is not looked at.
    if (run.picture) {
      Picture(*run.picture);
      return;
    }
    for (char16_t ch : run.text) Char(ch);
  }

  void Picture(const RtfPicture& p) {
    out_ += "{\\pict";
    switch (p.kind) {
      case RtfPictureKind::Png: out_ += "\\pngblip"; break;
      case RtfPictureKind::Jpeg: out_ += "\\jpegblip"; break;
      case RtfPictureKind::Metafile: out_ += "\\wmetafile" + std::to_string(p.metafileMode); break;
      case RtfPictureKind::Emf: out_ += "\\emfblip"; break;
      case RtfPictureKind::Other: break;
    }
    out_ += "\\picw" + std::to_string(p.width) + "\\pich" + std::to_string(p.height);
    if (p.goalWidth) out_ += "\\picwgoal" + std::to_string(p.goalWidth);
    if (p.goalHeight) out_ += "\\pichgoal" + std::to_string(p.goalHeight);
    if (p.scaleX != 100) out_ += "\\picscalex" + std::to_string(p.scaleX);
    if (p.scaleY != 100) out_ += "\\picscaley" + std::to_string(p.scaleY);
    for (std::size_t i = 0; i < p.data.size(); ++i) {
      // The break before the first byte also ends the last keyword. Without it, data starting with
      // the digit 8 would run into \pich300 and make it \pich3008.
      if (i % kHexPerLine == 0) out_ += "\r\n";
      out_ += kHex[p.data[i] >> 4];
      out_ += kHex[p.data[i] & 15];
    }
    out_ += "\r\n}";
    space_ = false;
  }

  void Char(char16_t ch) {
    switch (ch) {
      case u'\\': out_ += "\\\\"; space_ = false; return;
      case u'{': out_ += "\\{"; space_ = false; return;
      case u'}': out_ += "\\}"; space_ = false; return;
      case u'\t': Keyword("\\tab"); return;
      case 0x0B: Keyword("\\line"); return;
      // The no-break space of RTF: the filter writes it back as "&nbsp;".
      case 0xA0: out_ += "\\~"; space_ = false; return;
      default: break;
    }
    // Other control characters, line feed and carriage return among them, are dropped.
    if (ch < 0x20) return;
    if (ch < 0x80) {
      // The reader swallows this one space as the keyword's delimiter. A text that itself begins
      // with a space therefore gets two after \b, and one of them survives.
      if (space_) out_ += ' ';
      out_ += static_cast<char>(ch);
      space_ = false;
      return;
    }
    int byte = RtfCharToByte(ch);
    if (byte >= 0) {
      out_ += "\\'";
      out_ += kHex[byte >> 4];
      out_ += kHex[byte & 15];
    } else {
      out_ += "\\u" + std::to_string(static_cast<int16_t>(ch)) + '?';
    }
    space_ = false;
  }

  const RtfDocument& doc_;
  std::string out_;
  std::vector<Font> fonts_;
  std::vector<Rgb> colours_;
  int symbol_ = 0;
  // The character format left by the last run. It carries over between paragraphs, since \pard
  // resets paragraph formatting only.
  RtfCharFormat current_;
  int font_ = 0;
  int colour_ = 0;
  bool written_ = false;
  bool space_ = false;
};

}  // namespace

std::string WriteRtf(const RtfDocument& document) { return Writer(document).Run(); }
