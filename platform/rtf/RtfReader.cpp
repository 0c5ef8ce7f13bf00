/*
 * Parses RTF bytes into an RtfDocument in one forward pass. Run takes one token at a time through
 * Step, which sends braces to OpenGroup and CloseGroup, control words through Keyword to Apply,
 * and plain characters to Text or PictureHex. The state of the current group, above all its
 * destination, decides where a character ends up: paragraph, face name, colour table, picture or
 * nowhere. Character state is saved and restored with the braces, while the paragraph format and
 * the header tables live outside the groups. Fonts and colours are looked up as text arrives and
 * list numbering as a paragraph ends, so the header tables must come before the text that uses
 * them.
 */
#include "platform/rtf/RtfReader.h"

#include "platform/core/HexDigit.h"
#include "platform/rtf/RtfCodePage.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <utility>

namespace {

// The letters past this limit are consumed but dropped from the name. The table has no word this
// long, so a cut name cannot match one by accident.
constexpr std::size_t kMaxKeyword = 32;     // letters kept of a keyword
constexpr std::size_t kMaxFontName = 255;   // characters kept of a face name
constexpr int kMaxUnicodeSkip = 16;         // the largest \uc honoured

// Where the characters of the current group go. A nested group inherits the value until a
// destination word changes it, and the closing brace brings the outer one back.
enum class Dest : std::uint8_t {
  Text, Skip, FontTable, ColourTable, Picture, ListTable, List, ListLevel,
  OverrideTable, Override, Pn, Shape
};

// The order carries meaning: IsDestination takes everything up to SkipDest as a destination, and
// Apply takes Pard to ListLevelNumber as the paragraph keywords. A new entry must be placed inside
// or outside those ranges accordingly.
enum class Kw : std::uint8_t {
  // destinations
  FontTable, ColourTable, Pict, ListTable, List, ListLevel, OverrideTable,
  Override, Pn, Shape, Transparent, SkipDest,
  // document and Unicode
  Deff, Uc, U, Bin,
  // text
  Par, Row, Char,
  // character formats
  Bold, Italic, Underline, UnderlineNone, Strike, Super, Sub, NoSuperSub,
  Hidden, Literal, AbsoluteSize, NamedFace, Plain, Font, FontSize, Colour,
  // paragraph formats
  Pard, Align, LeftIndent, RightIndent, FirstIndent, SpaceAfter, ListNumber, ListLevelNumber,
  // old-style numbering
  PnBullet, PnBody, PnKind, PnStart, PnIndent,
  // tables of the header
  Red, Green, Blue, Charset, ListId, LevelNfc, LevelStart,
  // picture
  PictKind, PicW, PicH, PicWGoal, PicHGoal, PicScaleX, PicScaleY,
};

// Lets many words share one action: \emdash and \tab are both Kw::Char and differ only in the
// value, 0x2014 against 0x09.
struct KwInfo {
  Kw kw;
  int value = 0;  // the character, alignment, numbering or picture kind
};

// Built on the first call and shared by later ones. The keys are views of string literals, so they
// stay valid as long as the table does.
const std::unordered_map<std::string_view, KwInfo>& Keywords() {
  static const std::unordered_map<std::string_view, KwInfo> table = [] {
    std::unordered_map<std::string_view, KwInfo> t = {
        {"fonttbl", {Kw::FontTable}}, {"colortbl", {Kw::ColourTable}},
        {"pict", {Kw::Pict}}, {"listtable", {Kw::ListTable}},
        {"list", {Kw::List}}, {"listlevel", {Kw::ListLevel}},
        {"listoverridetable", {Kw::OverrideTable}},
        {"listoverride", {Kw::Override}}, {"pn", {Kw::Pn}}, {"shpinst", {Kw::Shape}},
        {"deff", {Kw::Deff}}, {"uc", {Kw::Uc}}, {"u", {Kw::U}},
        {"bin", {Kw::Bin}},
        {"par", {Kw::Par}}, {"sect", {Kw::Par}}, {"cell", {Kw::Par}},
        {"nestcell", {Kw::Par}}, {"row", {Kw::Row}}, {"nestrow", {Kw::Row}},
        {"line", {Kw::Char, 0x0B}}, {"tab", {Kw::Char, 0x09}},
        {"emdash", {Kw::Char, 0x2014}}, {"endash", {Kw::Char, 0x2013}},
        {"emspace", {Kw::Char, 0x2003}}, {"enspace", {Kw::Char, 0x2002}},
        {"qmspace", {Kw::Char, 0x2005}}, {"bullet", {Kw::Char, 0x2022}},
        {"lquote", {Kw::Char, 0x2018}}, {"rquote", {Kw::Char, 0x2019}},
        {"ldblquote", {Kw::Char, 0x201C}}, {"rdblquote", {Kw::Char, 0x201D}},
        {"zwj", {Kw::Char, 0x200D}}, {"zwnj", {Kw::Char, 0x200C}},
        {"ltrmark", {Kw::Char, 0x200E}}, {"rtlmark", {Kw::Char, 0x200F}},
        {"b", {Kw::Bold}}, {"i", {Kw::Italic}},
        {"ulnone", {Kw::UnderlineNone}}, {"strike", {Kw::Strike}},
        {"striked", {Kw::Strike}}, {"super", {Kw::Super}}, {"sub", {Kw::Sub}},
        {"nosupersub", {Kw::NoSuperSub}}, {"v", {Kw::Hidden}},
        {"lxrliteral", {Kw::Literal}}, {"lxrabssize", {Kw::AbsoluteSize}},
        {"lxrface", {Kw::NamedFace}},
        {"plain", {Kw::Plain}}, {"f", {Kw::Font}}, {"fs", {Kw::FontSize}},
        {"cf", {Kw::Colour}},
        {"pard", {Kw::Pard}},
        {"ql", {Kw::Align, int(RtfAlign::Left)}},
        {"qr", {Kw::Align, int(RtfAlign::Right)}},
        {"qc", {Kw::Align, int(RtfAlign::Centre)}},
        {"qj", {Kw::Align, int(RtfAlign::Justify)}},
        {"qd", {Kw::Align, int(RtfAlign::Justify)}},
        {"li", {Kw::LeftIndent}}, {"lin", {Kw::LeftIndent}},
        {"ri", {Kw::RightIndent}}, {"rin", {Kw::RightIndent}},
        {"fi", {Kw::FirstIndent}}, {"sa", {Kw::SpaceAfter}}, {"ls", {Kw::ListNumber}},
        {"ilvl", {Kw::ListLevelNumber}},
        {"pnlvlblt", {Kw::PnBullet}}, {"pnlvlbody", {Kw::PnBody}},
        {"pnlvl", {Kw::PnBody}},
        {"pndec", {Kw::PnKind, int(RtfNumbering::Arabic)}},
        {"pncard", {Kw::PnKind, int(RtfNumbering::Arabic)}},
        {"pnord", {Kw::PnKind, int(RtfNumbering::Arabic)}},
        {"pnucltr", {Kw::PnKind, int(RtfNumbering::UpperLetter)}},
        {"pnlcltr", {Kw::PnKind, int(RtfNumbering::LowerLetter)}},
        {"pnucrm", {Kw::PnKind, int(RtfNumbering::UpperRoman)}},
        {"pnlcrm", {Kw::PnKind, int(RtfNumbering::LowerRoman)}},
        {"pnstart", {Kw::PnStart}}, {"pnindent", {Kw::PnIndent}},
        {"red", {Kw::Red}}, {"green", {Kw::Green}}, {"blue", {Kw::Blue}},
        {"fcharset", {Kw::Charset}}, {"listid", {Kw::ListId}},
        {"levelnfc", {Kw::LevelNfc}}, {"levelnfcn", {Kw::LevelNfc}},
        {"levelstartat", {Kw::LevelStart}},
        {"pngblip", {Kw::PictKind, int(RtfPictureKind::Png)}},
        {"jpegblip", {Kw::PictKind, int(RtfPictureKind::Jpeg)}},
        {"wmetafile", {Kw::PictKind, int(RtfPictureKind::Metafile)}},
        {"emfblip", {Kw::PictKind, int(RtfPictureKind::Emf)}},
        {"picw", {Kw::PicW}}, {"pich", {Kw::PicH}},
        {"picwgoal", {Kw::PicWGoal}}, {"pichgoal", {Kw::PicHGoal}},
        {"picscalex", {Kw::PicScaleX}}, {"picscaley", {Kw::PicScaleY}},
    };
    // Groups whose content is read as if it stood in the enclosing group:
    // the picture of a shape, a field's visible result, an object's result.
    for (std::string_view name : {"shppict", "shp", "field", "fldrslt", "object", "result"})
      t.emplace(name, KwInfo{Kw::Transparent});
    // Groups that never hold the document's text; unknown groups marked
    // with \* are skipped too.
    for (std::string_view name :
         {"stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer",
          "footerl", "footerr", "footerf", "footnote", "pntext", "pntxta", "pntxtb",
          "listtext", "nonshppict", "fldinst", "leveltext", "levelnumbers",
          "listname", "lfolevel", "upr", "shprslt", "xe", "tc", "txe", "rxe", "author",
          "title", "subject", "comment", "doccomm", "keywords", "operator",
          "creatim", "revtim", "printim", "buptim", "private1", "ftnsep", "ftnsepc",
          "ftncn", "filetbl", "revtbl", "rsidtbl", "pgdsctbl", "annotation"})
      t.emplace(name, KwInfo{Kw::SkipDest});
    // The document knows one kind of underline, so the dotted, double and wave forms all set the
    // same flag. As with \b, a parameter of 0 turns it off.
    for (std::string_view name :
         {"ul", "ulw", "uld", "uldb", "uldash", "uldashd", "uldashdd", "ulhwave",
          "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
          "ulthldash", "ululdbwave", "ulwave"})
      t.emplace(name, KwInfo{Kw::Underline});
    return t;
  }();
  return table;
}

// Depends on the destinations standing first in Kw, with SkipDest as the last of them.
bool IsDestination(Kw kw) { return kw <= Kw::SkipDest; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsParameterDigit(char c) { return c >= '0' && c <= '9'; }

// Maps the number of \levelnfc to a numbering. A format without a counterpart here falls back to
// Arabic, so the paragraph at least stays numbered.
RtfNumbering NumberingOfLevelFormat(int nfc) {
  switch (nfc) {
    case 1: return RtfNumbering::UpperRoman;
    case 2: return RtfNumbering::LowerRoman;
    case 3: return RtfNumbering::UpperLetter;
    case 4: return RtfNumbering::LowerLetter;
    case 23: return RtfNumbering::Bullet;
    case 255: return RtfNumbering::None;
    default: return RtfNumbering::Arabic;
  }
}

// Everything a closing brace undoes. OpenGroup pushes a copy and CloseGroup puts it back, so a
// field belongs here only if its change must end with the group.
struct GroupState {
  Dest dest = Dest::Text;
  RtfCharFormat chr;  // face and colour come from font and colour below
  int font = -1;      // the font number; -1 the default font
  int colour = 0;
  int uc = 1;
};

// One entry of the font table, opened by \f inside the table. The semicolon after the name sets
// closed, and later characters are then ignored until the next \f opens another entry.
struct FontEntry {
  int number = 0;
  std::u16string name;
  int charset = 0;
  bool closed = false;
};

// Stays automatic until one of \red, \green or \blue is read, which tells an empty entry from a
// black one given as \red0\green0\blue0.
struct Colour {
  bool automatic = true;
  int red = 0, green = 0, blue = 0;
};

struct ListLevelInfo {
  RtfNumbering numbering = RtfNumbering::Arabic;
  int start = 1;
};

// A list of the list table. Paragraphs do not name it by id: \ls gives a list number, which an
// override entry maps to this id.
struct ListInfo {
  int id = 0;
  std::vector<ListLevelInfo> levels;
};

// Holds the state of one pass; Run moves the document out, so an object serves for a single call.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  RtfReadResult Run() {
    RtfReadResult result;
    std::size_t start = in_.find_first_not_of(" \t\r\n");
    // Leading blanks are allowed, but the first group must begin with {\rtf. Otherwise the result
    // is returned before anything has been parsed. The word itself is not in the keyword table and
    // has no effect when Step reaches it.
    if (start == std::string_view::npos || in_.substr(start, 5) != "{\\rtf") return result;
    pos_ = start;
    bool closed = false;
    while (pos_ < in_.size() && !closed) closed = Step();
    // A picture is still open here only when the input ended inside its group; the bytes read so
    // far are kept.
    if (pict_) FinishPicture();
    result.truncated = !closed;
    // The last paragraph has no \par of its own, so it is added here even when empty: "a\par b"
    // gives two paragraphs, and text ending in \par gives an empty last one. This also keeps the
    // list from ever being empty.
    doc_.paragraphs.push_back(std::move(para_));
    doc_.paragraphs.back().format = ParagraphFormat();
    // Looked up at the end because \deff normally stands before the font table it refers to.
    const FontEntry* deff = FindFont(deff_);
    if (deff) {
      doc_.defaultFace = deff->name;
      doc_.defaultCharset = deff->charset;
    }
    result.ok = true;
    result.document = std::move(doc_);
    return result;
  }

 private:
  // One token; true when the outermost group has closed.
  bool Step() {
    char c = in_[pos_++];
    // Must come before the switch, since braces below the depth limit were never pushed and must
    // not pop the stack.
    if (ignoredDepth_ > 0) {
      SkipIgnored(c);
      return false;
    }
    switch (c) {
      case '{': OpenGroup(); return false;
      case '}': return CloseGroup();
      case '\\': Keyword(); return false;
      case '\r': case '\n': return false;
      default: break;
    }
    if (st_.dest == Dest::Picture) {
      PictureHex(c);
      return false;
    }
    // The cast matters where char is signed: a byte such as 0x92 would be negative and be dropped
    // as a control character.
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
    Text(RtfByteToChar(static_cast<std::uint8_t>(c)));
    return false;
  }

  // Groups nested past the limit: only their braces count, and \bin data,
  // which may hold braces, is passed over whole.
  void SkipIgnored(char c) {
    if (c == '{') {
      ++ignoredDepth_;
    } else if (c == '}') {
      --ignoredDepth_;
    } else if (c == '\\' && pos_ < in_.size()) {
      // An escaped symbol is passed over as a pair, so \{ and \} do not upset the brace count.
      if (!IsLetter(in_[pos_])) {
        ++pos_;
        return;
      }
      auto [word, has, param] = ReadWord();
      if (word == "bin" && has) SkipBytes(param);
    }
  }

  void OpenGroup() {
    pendingSkip_ = 0;
    sameFormat_ = false;
    if (stack_.size() >= static_cast<std::size_t>(kRtfMaxDepth)) {
      // The 1 stands for this brace itself. Its closing brace brings the count back to 0 in
      // SkipIgnored, and since nothing was pushed here, nothing is popped there.
      ignoredDepth_ = 1;
      return;
    }
    stack_.push_back(st_);
  }

  bool CloseGroup() {
    pendingSkip_ = 0;
    sameFormat_ = false;
    if (stack_.empty()) return true;
    Dest left = st_.dest;
    st_ = stack_.back();
    stack_.pop_back();
    // Groups nested in a picture inherit its destination, so the picture is complete only when the
    // state returned to is no longer Picture. The outer state is restored first, which gives the
    // picture run the format of the text around it.
    if (left == Dest::Picture && st_.dest != Dest::Picture && pict_) FinishPicture();
    return stack_.empty();
  }

  struct Word {
    std::string_view name;
    bool hasParam;
    int param;
  };

  // A control word after its backslash: letters, an optional signed number,
  // and a blank delimiter, which is consumed.
  Word ReadWord() {
    std::size_t begin = pos_;
    while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;
    std::string_view name = in_.substr(begin, std::min(pos_ - begin, kMaxKeyword));
    bool negative = false;
    // A minus sign belongs to the word only when a digit follows; otherwise it is left in the
    // input as text.
    if (pos_ + 1 < in_.size() && in_[pos_] == '-' && IsParameterDigit(in_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    bool has = false;
    long long value = 0;
    while (pos_ < in_.size() && IsParameterDigit(in_[pos_])) {
      has = true;
      // Digits stop adding up once the value exceeds INT_MAX, so the long long cannot overflow
      // however long the number is. The remaining digits are still consumed, and the clamp below
      // keeps both signs within int.
      if (value <= INT_MAX) value = value * 10 + (in_[pos_] - '0');
      ++pos_;
    }
    value = std::min<long long>(value, INT_MAX);
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    return {name, has, static_cast<int>(negative ? -value : value)};
  }

  void SkipBytes(int count) {
    std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    pos_ += std::min(n, in_.size() - pos_);
  }

  void Keyword() {
    if (pos_ >= in_.size()) return;
    char c = in_[pos_];
    if (!IsLetter(c)) {
      ++pos_;
      Symbol(c);
      return;
    }
    Word w = ReadWord();
    // The \* mark holds for the next control word only, so it is cleared whether or not that word
    // is known.
    bool ignorable = std::exchange(skipNextDest_, false);
    auto it = Keywords().find(w.name);
    // After \*, a word that is no known destination skips the rest of its group, as in
    // {\*\generator ...}. Without the mark an unknown word is ignored and its group's text still
    // read, but it uses up one pending fallback character.
    if (it == Keywords().end() || (ignorable && !IsDestination(it->second.kw))) {
      if (ignorable) st_.dest = Dest::Skip;
      else if (pendingSkip_ > 0) --pendingSkip_;
      return;
    }
    if (pendingSkip_ > 0 && !IsDestination(it->second.kw) && it->second.kw != Kw::Bin) {
      --pendingSkip_;
      return;
    }
    Apply(it->second, w.hasParam, w.param);
  }

  void Symbol(char c) {
    switch (c) {
      case '\\': case '{': case '}': Text(static_cast<char16_t>(c)); break;
      case '~': Text(0x00A0); break;
      case '-': Text(0x00AD); break;
      case '_': Text(0x2011); break;
      case '*': skipNextDest_ = true; break;
      case '\'': HexChar(); break;
      // A backslash before a line end means the same as \par. For CR LF the LF left over is
      // dropped by Step.
      case '\r': case '\n': EndParagraph(); break;
      default: break;
    }
  }

  void HexChar() {
    int value = 0;
    int digits = 0;
    while (digits < 2 && pos_ < in_.size() && HexDigitValue(in_[pos_]) >= 0) {
      value = value * 16 + HexDigitValue(in_[pos_++]);
      ++digits;
    }
    if (digits == 0) return;
    Text(RtfByteToChar(static_cast<std::uint8_t>(value)));
  }

  void Apply(KwInfo info, bool has, int param) {
    // A toggle without a number means on: \b and \b1 set bold, \b0 clears it. The other keywords
    // use param directly, which is 0 when no number was given.
    int on = has ? param : 1;
    sameFormat_ = false;
    // The paragraph format lives outside the groups (a numbering group sets
    // it from inside); only the text's own keywords change it, never those
    // of a list text or a style.
    bool paragraphKeyword = info.kw >= Kw::Pard && info.kw <= Kw::ListLevelNumber;
    // \ls is let through inside an override group, where it gives the number that paragraphs will
    // use for the list.
    if (paragraphKeyword && st_.dest != Dest::Text &&
        !(info.kw == Kw::ListNumber && st_.dest == Dest::Override))
      return;
    switch (info.kw) {
      case Kw::FontTable: st_.dest = Dest::FontTable; break;
      case Kw::ColourTable:
        st_.dest = Dest::ColourTable;
        colours_.clear();
        colour_ = {};
        break;
      case Kw::Pict:
        // Pictures elsewhere, such as inside a list table, are skipped. The half-read hex digit is
        // reset so that an odd digit of an earlier picture cannot shift the bytes of this one.
        if (st_.dest == Dest::Text || st_.dest == Dest::Shape) {
          st_.dest = Dest::Picture;
          pict_.emplace();
          hexHigh_ = -1;
        } else {
          st_.dest = Dest::Skip;
        }
        break;
      case Kw::ListTable: Enter(Dest::ListTable, Dest::ListTable); break;
      case Kw::List:
        // Appending only when Enter succeeds keeps a rule the later cases rely on: in List,
        // ListLevel or Override, the back() of the matching vector exists and is the entry being
        // read.
        if (Enter(Dest::ListTable, Dest::List)) lists_.emplace_back();
        break;
      case Kw::ListLevel:
        if (Enter(Dest::List, Dest::ListLevel)) lists_.back().levels.emplace_back();
        break;
      case Kw::OverrideTable: Enter(Dest::OverrideTable, Dest::OverrideTable); break;
      case Kw::Override:
        if (Enter(Dest::OverrideTable, Dest::Override)) overrides_.emplace_back(0, 0);
        break;
      case Kw::Pn: Enter(Dest::Text, Dest::Pn); break;
      // A floating shape's properties are no text; its picture is read.
      case Kw::Shape: Enter(Dest::Text, Dest::Shape); break;
      // The destination stays as inherited, so the content is read like that of the enclosing
      // group.
      case Kw::Transparent: break;
      case Kw::SkipDest: st_.dest = Dest::Skip; break;
      case Kw::Deff: deff_ = param; break;
      case Kw::Uc: st_.uc = std::clamp(param, 0, kMaxUnicodeSkip); break;
      case Kw::U:
        Text(static_cast<char16_t>(param < 0 ? param + 65536 : param));
        // Set after the call, because Text would otherwise count the character itself as its own
        // fallback.
        pendingSkip_ = st_.uc;
        break;
      case Kw::Bin: Binary(has ? param : 0); break;
      case Kw::Par: EndParagraph(); break;
      case Kw::Row:
        // Each \cell has already ended its paragraph, so \row ends one only if something follows
        // the last cell; otherwise every table row would add an empty paragraph.
        if (!para_.runs.empty()) EndParagraph();
        break;
      case Kw::Char: Text(static_cast<char16_t>(info.value)); break;
      case Kw::Bold: st_.chr.bold = on != 0; break;
      case Kw::Italic: st_.chr.italic = on != 0; break;
      case Kw::Underline: st_.chr.underline = on != 0; break;
      case Kw::UnderlineNone: st_.chr.underline = false; break;
      case Kw::Strike: st_.chr.strike = on != 0; break;
      case Kw::Super: st_.chr.script = on ? RtfScript::Super : RtfScript::Normal; break;
      case Kw::Sub: st_.chr.script = on ? RtfScript::Sub : RtfScript::Normal; break;
      case Kw::NoSuperSub: st_.chr.script = RtfScript::Normal; break;
      case Kw::Hidden: st_.chr.hidden = on != 0; break;
      case Kw::Literal: st_.chr.literal = on != 0; break;
      case Kw::AbsoluteSize: st_.chr.absoluteSize = on != 0; break;
      case Kw::NamedFace: st_.chr.namedFace = on != 0; break;
      case Kw::Plain:
        // Clears hidden and the three HTML marks along with the visible formats. Font and colour
        // are stored apart from chr and need their own reset.
        st_.chr = {};
        st_.font = -1;
        st_.colour = 0;
        break;
      case Kw::Font: Font(param); break;
      case Kw::FontSize:
        // A missing, zero or negative size leaves the current one in place.
        if (has && param > 0) st_.chr.halfPoints = std::min(param, 3276);
        break;
      case Kw::Colour: st_.colour = param; break;
      case Kw::Pard:
        // The list reference is dropped too, or ParagraphFormat would go on numbering the
        // paragraphs after the list.
        pf_ = {};
        listNumber_ = 0;
        listLevel_ = 0;
        break;
      case Kw::Align: pf_.align = static_cast<RtfAlign>(info.value); break;
      case Kw::LeftIndent: pf_.leftIndent = param; break;
      case Kw::RightIndent: pf_.rightIndent = param; break;
      case Kw::FirstIndent: pf_.firstIndent = param; break;
      case Kw::SpaceAfter: pf_.spaceAfter = param; break;
      case Kw::ListNumber:
        if (st_.dest == Dest::Override) overrides_.back().second = param;
        else listNumber_ = param;
        break;
      case Kw::ListLevelNumber: listLevel_ = param; break;
      case Kw::PnBullet:
        // Written to the paragraph format, not the group state, so the numbering outlives the \pn
        // group. Bullet wins over a kind read later, while \pnlvlbody only supplies Arabic until a
        // word such as \pnucltr replaces it.
        if (st_.dest == Dest::Pn) pf_.numbering = RtfNumbering::Bullet;
        break;
      case Kw::PnBody:
        if (st_.dest == Dest::Pn && pf_.numbering == RtfNumbering::None)
          pf_.numbering = RtfNumbering::Arabic;
        break;
      case Kw::PnKind:
        if (st_.dest == Dest::Pn && pf_.numbering != RtfNumbering::Bullet)
          pf_.numbering = static_cast<RtfNumbering>(info.value);
        break;
      case Kw::PnStart:
        if (st_.dest == Dest::Pn) pf_.numberStart = param;
        break;
      case Kw::PnIndent:
        if (st_.dest == Dest::Pn) pf_.numberOffset = param;
        break;
      case Kw::Red: ColourPart(colour_.red, param); break;
      case Kw::Green: ColourPart(colour_.green, param); break;
      case Kw::Blue: ColourPart(colour_.blue, param); break;
      case Kw::Charset:
        if (st_.dest == Dest::FontTable && !fonts_.empty()) fonts_.back().charset = param;
        break;
      case Kw::ListId:
        // The same word names a list in the list table and, in an override, the list referred to;
        // ParagraphFormat joins the two by this id.
        if (st_.dest == Dest::List && !lists_.empty()) lists_.back().id = param;
        if (st_.dest == Dest::Override && !overrides_.empty()) overrides_.back().first = param;
        break;
      case Kw::LevelNfc:
        if (st_.dest == Dest::ListLevel) lists_.back().levels.back().numbering = NumberingOfLevelFormat(param);
        break;
      case Kw::LevelStart:
        if (st_.dest == Dest::ListLevel) lists_.back().levels.back().start = param;
        break;
      case Kw::PictKind:
        if (pict_ && st_.dest == Dest::Picture) {
          pict_->kind = static_cast<RtfPictureKind>(info.value);
          if (pict_->kind == RtfPictureKind::Metafile && has) pict_->metafileMode = param;
        }
        break;
      case Kw::PicW: PictureField(&RtfPicture::width, param); break;
      case Kw::PicH: PictureField(&RtfPicture::height, param); break;
      case Kw::PicWGoal: PictureField(&RtfPicture::goalWidth, param); break;
      case Kw::PicHGoal: PictureField(&RtfPicture::goalHeight, param); break;
      case Kw::PicScaleX: PictureField(&RtfPicture::scaleX, param); break;
      case Kw::PicScaleY: PictureField(&RtfPicture::scaleY, param); break;
    }
  }

  // Enters `to` when the group stands where it may; skips it otherwise.
  bool Enter(Dest from, Dest to) {
    // The two tables may also open straight from the document level, where the destination is
    // still Text. On a misplaced group the false result tells the caller not to append an entry.
    bool fits = st_.dest == from || (to == Dest::ListTable && st_.dest == Dest::Text) ||
                (to == Dest::OverrideTable && st_.dest == Dest::Text);
    st_.dest = fits ? to : Dest::Skip;
    return fits;
  }

  void ColourPart(int& part, int value) {
    if (st_.dest != Dest::ColourTable) return;
    part = std::clamp(value, 0, 255);
    colour_.automatic = false;
  }

  void PictureField(int RtfPicture::*field, int value) {
    if (pict_ && st_.dest == Dest::Picture) (*pict_).*field = value;
  }

  void Font(int number) {
    // \f has two meanings: inside the font table it starts a new entry, elsewhere it selects a
    // font for the text. The number is kept unchecked and resolved in Format.
    if (st_.dest != Dest::FontTable) {
      st_.font = number;
      return;
    }
    FontEntry entry;
    entry.number = number;
    fonts_.push_back(std::move(entry));
  }

  void Binary(int count) {
    std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    // A count beyond the end of the input is cut to what is left. The data is stepped over even
    // outside a picture, since its bytes may look like braces or backslashes.
    n = std::min(n, in_.size() - pos_);
    if (pict_ && st_.dest == Dest::Picture)
      pict_->data.insert(pict_->data.end(), in_.begin() + pos_, in_.begin() + pos_ + n);
    pos_ += n;
  }

  void PictureHex(char c) {
    int v = HexDigitValue(c);
    // Blanks and other characters that are not hex digits are passed over, so a byte may be split
    // between two lines: 8 and then 9 still give 0x89.
    if (v < 0 || !pict_) return;
    if (hexHigh_ < 0) {
      hexHigh_ = v;
    } else {
      pict_->data.push_back(static_cast<std::uint8_t>(hexHigh_ * 16 + v));
      hexHigh_ = -1;
    }
  }

  void FinishPicture() {
    RtfRun run;
    run.format = Format();
    run.picture = std::move(pict_);
    // Moving from an optional leaves it engaged, so without the reset Run would see a picture
    // still open and add it a second time.
    pict_.reset();
    para_.runs.push_back(std::move(run));
  }

  // A character of text, a face name or the colour table.
  void Text(char16_t ch) {
    // Checked before the destination, so a fallback character is dropped wherever it stands.
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    switch (st_.dest) {
      case Dest::Text: AddToParagraph(ch); break;
      case Dest::FontTable: AddToFontName(ch); break;
      case Dest::ColourTable:
        // Each semicolon closes one entry. In "\colortbl;\red255\green0\blue0;" the first is the
        // empty entry 0, automatic, and the second makes red entry 1, the one \cf1 selects.
        if (ch == u';') {
          colours_.push_back(colour_);
          colour_ = {};
        }
        break;
      default: break;
    }
  }

  // Text between two tokens that may change the format goes to the last run
  // without comparing formats again.
  void AddToParagraph(char16_t ch) {
    // A picture run must keep its text empty, so text after a picture starts a new run. When the
    // format only seems to have changed, the comparison below finds it equal and the run goes on:
    // {\b a}{\b b} gives one run, "ab".
    if (!sameFormat_ || para_.runs.empty() || para_.runs.back().picture) {
      RtfCharFormat format = Format();
      if (para_.runs.empty() || para_.runs.back().picture || !(para_.runs.back().format == format)) {
        RtfRun run;
        run.format = std::move(format);
        para_.runs.push_back(std::move(run));
      }
      sameFormat_ = true;
    }
    para_.runs.back().text.push_back(ch);
  }

  void AddToFontName(char16_t ch) {
    if (fonts_.empty() || fonts_.back().closed) return;
    FontEntry& entry = fonts_.back();
    if (ch == u';') {
      while (!entry.name.empty() && entry.name.back() == u' ') entry.name.pop_back();
      // Blanks before the name are never stored and those after it are trimmed just above, so
      // "Arial ;" and "Arial;" give the same face.
      entry.closed = true;
    } else if ((ch != u' ' || !entry.name.empty()) && entry.name.size() < kMaxFontName) {
      entry.name.push_back(ch);
    }
  }

  // If a number is defined twice, the first entry wins.
  const FontEntry* FindFont(int number) const {
    for (const FontEntry& f : fonts_)
      if (f.number == number) return &f;
    return nullptr;
  }

  RtfCharFormat Format() const {
    RtfCharFormat format = st_.chr;
    // A negative font number stands for the \deff font. If the number is not in the table, the
    // face stays empty, which in the document means its default face.
    if (const FontEntry* font = FindFont(st_.font < 0 ? deff_ : st_.font)) {
      format.face = font->name;
      format.charset = font->charset;
    }
    // Entry 0, an index outside the table and an entry without components all leave the text in
    // the automatic colour.
    if (st_.colour > 0 && static_cast<std::size_t>(st_.colour) < colours_.size() &&
        !colours_[st_.colour].automatic) {
      const Colour& c = colours_[st_.colour];
      format.autoColour = false;
      format.red = static_cast<std::uint8_t>(c.red);
      format.green = static_cast<std::uint8_t>(c.green);
      format.blue = static_cast<std::uint8_t>(c.blue);
    }
    return format;
  }

  // The paragraph format with the numbering of a list-table list filled in.
  RtfParaFormat ParagraphFormat() const {
    RtfParaFormat format = pf_;
    // Numbering set by an old-style \pn group takes precedence over the list table. A list number
    // of 0 or less means the paragraph is in no list.
    if (format.numbering != RtfNumbering::None || listNumber_ <= 0) return format;
    for (const auto& [listId, number] : overrides_) {
      if (number != listNumber_) continue;
      for (const ListInfo& list : lists_) {
        if (list.id != listId || list.levels.empty()) continue;
        // A level outside the list is moved to the nearest one it has: with a single level, \ilvl3
        // reads level 0.
        std::size_t level = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(listLevel_, 0)), 0,
                                                    list.levels.size() - 1);
        format.numbering = list.levels[level].numbering;
        format.numberStart = list.levels[level].start;
        return format;
      }
    }
    return format;
  }

  void EndParagraph() {
    // A \par inside a skipped group, a font table or a picture must not break the paragraph being
    // built.
    if (st_.dest != Dest::Text) return;
    sameFormat_ = false;
    // The format is taken at the end of the paragraph, so an alignment set midway applies to all
    // of it. pf_ is not reset here; the next paragraph inherits it until a \pard.
    para_.format = ParagraphFormat();
    doc_.paragraphs.push_back(std::move(para_));
    para_ = {};
  }

  std::string_view in_;
  // Never passes in_.size(); the subtractions in SkipBytes and Binary rely on that.
  std::size_t pos_ = 0;
  std::vector<GroupState> stack_;
  GroupState st_;
  int ignoredDepth_ = 0;
  bool skipNextDest_ = false;
  int pendingSkip_ = 0;
  RtfDocument doc_;
  RtfParagraph para_;
  RtfParaFormat pf_;
  int listNumber_ = 0;
  int listLevel_ = 0;
  int deff_ = 0;
  std::vector<FontEntry> fonts_;
  std::vector<Colour> colours_;
  Colour colour_;
  std::vector<ListInfo> lists_;
  std::vector<std::pair<int, int>> overrides_;  // list id, list number
  std::optional<RtfPicture> pict_;
  // The first digit of a byte whose second has not been read yet, or -1 when none is waiting.
  int hexHigh_ = -1;
  // Only a shortcut: it must be cleared wherever the format may change, or text would join a run
  // of another format.
  bool sameFormat_ = false;  // the last run has the current format
};

}  // namespace

// The reader only views the bytes and copies what it keeps, so the caller's buffer need not
// outlive the call.
RtfReadResult ReadRtf(std::string_view bytes) { return Reader(bytes).Run(); }
