/*
 * Converts an RTF stream in one pass, in either of two directions: HTML mode writes formats as
 * HTML tags within the RTF's text, the other mode turns markup in the text into RTF. Run reads
 * characters and passes them to Keyword, Push, Pop, ReadTag or Character; properties change chp_
 * and pap_, and the writers put out the difference from prevChp_ and prevPap_. Once the font table
 * closes, output goes to the side file, so fonts and colours met later can still join their
 * tables. End writes the colour table and appends the side file.
 */
#include "model/rtf/ConvertRtf.h"

#include "model/html/HtmlEntities.h"
#include "model/rtf/RtfFilter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

namespace rtf_filter {
namespace {

// Letters beyond this are read but not kept, so an overlong keyword is still consumed whole.
constexpr std::size_t kMaxKeyword = 32;
constexpr std::size_t kMaxFontName = 199;
// The longest reference name an '&' may start (as "&thetasym;" has).
constexpr std::size_t kMaxReferenceName = 8;
constexpr int kNoBreakSpace = 0xA0;

// Selects the branch in Keyword and with it the meaning of an entry's index: a character code, a
// Dest, a Prop or a Spec.
enum Kind : std::uint8_t { kChar, kDest, kProp, kSpec };

enum Prop : int {
  pBold, pUnderline, pItalic, pLeft, pRight, pFirst, pJust, pFont, pColour, pSize, pStrike,
  pSuper, pSub, pNoSuperSub, pRed, pGreen, pBlue, pCharset, pNumberFormat, pLevelKind,
  pListLevel, pListFont, pListFontSize, pIgnored, pDefaultFont, pSpaceAfter, pLiteral, pAbsoluteSize, pNamedFace,
  // special actions
  pPard, pPlain, pLtr, pRtl,
};

enum Spec : int { sBinary, sSkipUnknown, sHex };

// One keyword and its effect. def is the value when no parameter is given, and with useDefault it
// holds even against one: "\b" gives 1 and "\b0" gives 0, but "\qc" gives kCentre whatever follows
// it. htmlEcho says whether HTML mode copies the keyword itself to the output; the other mode
// copies keywords regardless of it.
struct KeywordEntry {
  const char* name;
  int def;
  bool useDefault;
  bool htmlEcho;
  Kind kind;
  int index;
};

// The keyword table; the characters of kChar entries are the HTML-mode ones.
const KeywordEntry kKeywordTable[] = {
    {"b", 1, false, false, kProp, pBold},
    {"ul", 1, false, false, kProp, pUnderline},
    {"ulnone", 0, false, false, kProp, pUnderline},
    {"i", 1, false, false, kProp, pItalic},
    {"li", 0, false, false, kProp, pLeft},
    {"ri", 0, false, true, kProp, pRight},
    {"fi", 0, false, false, kProp, pFirst},
    {"sa", 0, false, false, kProp, pSpaceAfter},
    {"cols", 1, false, true, kProp, pIgnored},
    {"sbknone", 0, true, true, kProp, pIgnored},
    {"sbkcol", 1, true, true, kProp, pIgnored},
    {"sbkeven", 2, true, true, kProp, pIgnored},
    {"sbkodd", 3, true, true, kProp, pIgnored},
    {"sbkpage", 4, true, true, kProp, pIgnored},
    {"pgnx", 0, false, true, kProp, pIgnored},
    {"pgny", 0, false, true, kProp, pIgnored},
    {"pgndec", 0, true, true, kProp, pIgnored},
    {"pgnucrm", 1, true, true, kProp, pIgnored},
    {"pgnlcrm", 2, true, true, kProp, pIgnored},
    {"pgnucltr", 3, true, true, kProp, pIgnored},
    {"pgnlcltr", 4, true, true, kProp, pIgnored},
    {"qc", kCentre, true, false, kProp, pJust},
    {"ql", kLeft, true, false, kProp, pJust},
    {"qr", kRight, true, false, kProp, pJust},
    {"qj", kJustified, true, false, kProp, pJust},
    {"paperw", 12240, false, true, kProp, pIgnored},
    {"paperh", 15480, false, true, kProp, pIgnored},
    {"margl", 1800, false, true, kProp, pIgnored},
    {"margr", 1800, false, true, kProp, pIgnored},
    {"margt", 1440, false, true, kProp, pIgnored},
    {"margb", 1440, false, true, kProp, pIgnored},
    {"pgnstart", 1, true, true, kProp, pIgnored},
    {"facingp", 1, true, true, kProp, pIgnored},
    {"landscape", 1, true, true, kProp, pIgnored},
    {"pndec", 1, true, false, kProp, pNumberFormat},
    {"pncard", 2, true, false, kProp, pNumberFormat},
    {"pnucltr", 3, true, false, kProp, pNumberFormat},
    {"pnucrmn", 4, true, false, kProp, pNumberFormat},
    {"pnlcltr", 5, true, false, kProp, pNumberFormat},
    {"pnlcrm", 6, true, false, kProp, pNumberFormat},
    {"pnord", 7, true, false, kProp, pNumberFormat},
    {"pnuldash", 9, true, false, kProp, pNumberFormat},
    {"pnuldashd", 10, true, false, kProp, pNumberFormat},
    {"pnulhair", 12, true, false, kProp, pNumberFormat},
    {"pnulthick", 13, true, false, kProp, pNumberFormat},
    {"pnulwave", 14, true, false, kProp, pNumberFormat},
    {"par", 0, false, true, kChar, 10},
    {"tab", 0, false, true, kChar, 9},
    {"ldblquote", 0, false, true, kChar, 34},
    {"rdblquote", 0, false, true, kChar, 34},
    {"bin", 0, false, true, kSpec, sBinary},
    {"*", 0, false, false, kSpec, sSkipUnknown},
    {"'", 0, false, false, kSpec, sHex},
    {"plain", 0, false, true, kProp, pPlain},
    {"pard", 0, false, true, kProp, pPard},
    {"colortbl", 0, false, false, kDest, kColourTable},
    {"fonttbl", 0, false, true, kDest, kFontTable},
    {"author", 0, false, true, kDest, kSkip},
    {"buptim", 0, false, true, kDest, kSkip},
    {"comment", 0, false, true, kDest, kSkip},
    {"creatim", 0, false, true, kDest, kSkip},
    {"doccomm", 0, false, true, kDest, kSkip},
    {"footer", 0, false, true, kDest, kSkip},
    {"footerf", 0, false, true, kDest, kSkip},
    {"footerl", 0, false, true, kDest, kSkip},
    {"footerr", 0, false, true, kDest, kSkip},
    {"footnote", 0, false, true, kDest, kSkip},
    {"ftncn", 0, false, true, kDest, kSkip},
    {"ftnsep", 0, false, true, kDest, kSkip},
    {"ftnsepc", 0, false, true, kDest, kSkip},
    {"header", 0, false, true, kDest, kSkip},
    {"headerf", 0, false, true, kDest, kSkip},
    {"headerl", 0, false, true, kDest, kSkip},
    {"headerr", 0, false, true, kDest, kSkip},
    {"info", 0, false, true, kDest, kSkip},
    {"keywords", 0, false, true, kDest, kSkip},
    {"operator", 0, false, true, kDest, kSkip},
    {"pict", 0, false, true, kDest, kSkip},
    {"printim", 0, false, true, kDest, kSkip},
    {"private1", 0, false, true, kDest, kSkip},
    {"revtim", 0, false, true, kDest, kSkip},
    {"rxe", 0, false, true, kDest, kSkip},
    {"stylesheet", 0, false, true, kDest, kSkip},
    {"subject", 0, false, true, kDest, kSkip},
    {"tc", 0, false, true, kDest, kSkip},
    {"title", 0, false, true, kDest, kSkip},
    {"txe", 0, false, true, kDest, kSkip},
    {"xe", 0, false, true, kDest, kSkip},
    {"pn", 0, false, false, kDest, kList},
    {"pntext", 0, false, false, kDest, kListText},
    {"pntxta", 0, false, false, kDest, kListTextAfter},
    {"pntxtb", 0, false, false, kDest, kListTextBefore},
    {"pnlvl", 1, false, false, kProp, pListLevel},
    {"pnlvlbody", 10, true, false, kProp, pLevelKind},
    {"pnlvlblt", 11, true, false, kProp, pLevelKind},
    {"pnf", 1, false, false, kProp, pListFont},
    {"pnfs", 0, false, false, kProp, pListFontSize},
    {"{", 0, false, true, kChar, '{'},
    {"}", 0, false, true, kChar, '}'},
    {"\\", 0, false, true, kChar, '\\'},
    {"red", 0, false, true, kProp, pRed},
    {"green", 0, false, true, kProp, pGreen},
    {"blue", 0, false, true, kProp, pBlue},
    {"fcharset", 0, false, true, kProp, pCharset},
    {"f", 0, false, true, kProp, pFont},
    {"deff", 0, false, true, kProp, pDefaultFont},
    {"cf", 0, false, true, kProp, pColour},
    {"fs", 0, false, false, kProp, pSize},
    {"~", 0, false, false, kChar, ' '},
    {"lxrliteral", 1, false, false, kProp, pLiteral},
    {"lxrabssize", 1, false, false, kProp, pAbsoluteSize},
    {"lxrface", 1, false, false, kProp, pNamedFace},
    {"strike", 1, false, false, kProp, pStrike},
    {"v", 0, false, true, kDest, kHidden},
    {"super", 1, false, false, kProp, pSuper},
    {"sub", 1, false, false, kProp, pSub},
    {"nosupersub", 0, false, false, kProp, pNoSuperSub},
    {"ltrch", 0, false, true, kProp, pLtr},
    {"rtlch", 0, false, true, kProp, pRtl},
    {"ltrpar", 0, false, true, kProp, pLtr},
    {"rtlpar", 0, false, true, kProp, pRtl},
};
constexpr int kEntries = sizeof kKeywordTable / sizeof kKeywordTable[0];

// The match is exact and minds case; -1 sends Keyword down its path for unknown keywords.
int Lookup(const std::string& name) {
  for (int i = 0; i < kEntries; ++i)
    if (name == kKeywordTable[i].name) return i;
  return -1;
}

}  // namespace

// Sets up the per-mode tables and the state that stands before the first keyword. The vectors
// fonts_, levels_ and colours_ start with one entry because the code reads and fills their back()
// without a check.
Filter::Filter(std::FILE* in, std::FILE* out, std::FILE* side, const RtfFilterSettings& settings)
    : in_(in), outFile_(out), side_(side), out_(out), settings_(settings) {
  bool rtf = !Html();
  echo_[kNormal] = echo_[kSkip] = echo_[kFontTable] = echo_[kHidden] = true;
  // HTML mode replaces the list groups by list tags, so keywords inside them are not copied there.
  echo_[kListText] = echo_[kList] = echo_[kListTextAfter] = echo_[kListTextBefore] = rtf;
  // Holds the character that a kChar keyword hands to Character. A 0 makes that call do nothing,
  // which is right where the copied keyword itself stands for the character.
  keywordChar_.resize(kEntries);
  for (int i = 0; i < kEntries; ++i) {
    const KeywordEntry& e = kKeywordTable[i];
    keywordChar_[i] = e.kind == kChar ? e.index : 0;
    if (rtf && (!std::strcmp(e.name, "par") || !std::strcmp(e.name, "tab") ||
                !std::strcmp(e.name, "ldblquote") || !std::strcmp(e.name, "rdblquote")))
      keywordChar_[i] = 0;
    if (rtf && !std::strcmp(e.name, "~")) keywordChar_[i] = '~';
    // The rich text's no-break space is the author's (a blank after a tag
    // comes to the rich text as a plain blank): HTML mode writes it as
    // "&nbsp;", as it does the code page's no-break space.
    if (!rtf && !std::strcmp(e.name, "~")) keywordChar_[i] = kNoBreakSpace;
  }
  pap_.just = settings_.rightToLeft ? kRight : kLeft;
  prevPap_ = pap_;
  fonts_.emplace_back();
  levels_.emplace_back();
  chp_.size = settings_.baseSize;
  prevChp_ = chp_;
  COLORREF c = settings_.defaultColour;
  // Colour 0 is the page's default colour. A colour table that opens with ';' adds entry 1 at that
  // point, so the numbers of the file's "\cf" keywords match the indexes here.
  colours_.push_back({GetRValue(c), GetGValue(c), GetBValue(c)});
}

// Characters put back come first, the last one put back before the others. The unsigned char keeps
// byte 0xFF apart from EOF.
int Filter::Get() {
  if (!pending_.empty()) {
    unsigned char c = static_cast<unsigned char>(pending_.back());
    pending_.pop_back();
    return c;
  }
  return std::getc(in_);
}

// To put back several characters, call this from the last to the first, as the look-ahead methods
// do.
void Filter::Unget(int c) {
  if (c != EOF) pending_.push_back(static_cast<char>(c));
}

void Filter::Put(const std::string& s) {
  if (s.empty()) return;
  std::fwrite(s.data(), 1, s.size(), out_);
  putCount_ += s.size();
  lastPut_ = s.back();
}

void Filter::Put(char c) {
  std::fputc(c, out_);
  ++putCount_;
  lastPut_ = c;
}

bool Filter::Echo() const { return echo_[dest_]; }

// The main loop; the first nonzero code from a step ends the conversion and skips End. Binary data
// is tested first, because its bytes may look like braces, backslashes or line ends.
int Filter::Run() {
  int c;
  while ((c = Get()) != EOF) {
    int r = 0;
    if (internal_ == kInBinary) {
      r = Character(c);
    } else if (c == '\r' || c == '\n') {
      lastKeyword_ = false;
      // Within a list a line end goes through Character, which takes it as the end of the current
      // item.
      if (listActive_) r = Character(c);
      else Put(static_cast<char>(c));
    } else if (c == '<') {
      r = Html() ? Character(c) : ReadTag();
    } else if (c == '\\') {
      r = Keyword();
    } else if (c == '{') {
      r = Push(false);
      // The brace is written by Character, as the destination decides whether it shows; Push
      // leaves the destination as it was.
      if (!r) r = Character('{');
    } else if (c == '}') {
      // The brace that closes the font table is held back: FindOrAddFont may still add entries to
      // it, and End writes the brace. The test needs the destination from before Pop, which
      // restores the outer one.
      bool leavingFonts = dest_ == kFontTable;
      r = Pop(false);
      if (!r && !(leavingFonts && dest_ != kFontTable) &&
          !(listActive_ && (depth_ == 0 || dest_ == kList)))
        Put('}');
    } else if (internal_ == kInHex) {
      bool listText = dest_ == kListText || dest_ == kListTextAfter || dest_ == kListTextBefore;
      // HTML mode did not copy the "\'" in Keyword, so it is written here, ahead of the first hex
      // digit. The second digit then comes through as an ordinary character.
      if (!(Html() && listText)) Put("\\'");
      r = Character(c);
      if (!r && Html() && listText) {
        // In a list's marker text the escape is dropped whole: this takes the second digit as
        // well, but gives a blank back.
        int next = Get();
        if (next == ' ') Unget(next);
      }
      internal_ = kInNormal;
    } else {
      r = Character(c);
    }
    if (r) return r;
  }
  return End();
}

// Reads one keyword after its backslash, copies it if the mode and destination call for it, then
// carries out its effect. The copy comes before the effect, so tags or keywords that the effect
// writes stand after it. Input that ends inside a keyword gives 7.
int Filter::Keyword() {
  int c = Get();
  if (c == EOF) return 7;
  std::string name;
  bool hasParam = false;
  long param = 0;
  if (!std::isalpha(c)) {
    // A symbol has no delimiter: a blank after it is text.
    name = static_cast<char>(c);
  } else {
    while (c != EOF && std::isalpha(c)) {
      if (name.size() < kMaxKeyword) name += static_cast<char>(c);
      c = Get();
    }
    bool negative = false;
    if (c == '-') {
      negative = true;
      c = Get();
    }
    while (c != EOF && std::isdigit(c)) {
      hasParam = true;
      if (param < 1000000000L) param = param * 10 + (c - '0');
      c = Get();
    }
    if (negative) param = -param;
    if (c == EOF) return 7;
    // One blank after a keyword is its delimiter and is swallowed; any other character belongs to
    // what follows.
    if (c != ' ') Unget(c);
  }
  // Sizes in the source are relative to 24, the size that stands for normal text, and are scaled
  // to the base size: "\fs48" with a base of 20 gives 48 * 20 / 24 = 40.
  if (!Html() && name == "fs" && hasParam)
    param = RoundHalfUp(static_cast<double>(param) * settings_.baseSize / 24.0);

  lastKeyword_ = true;
  int i = Lookup(name);
  // A keyword that writes a character of the text (a Unicode or hex escape,
  // a tab, a quote, an escaped brace) starts the paragraph's text: the
  // paragraph's tag goes before it, never between it and what it takes.
  const bool writesText = name == "u" || name == "'" ||
                          (i >= 0 && kKeywordTable[i].kind == kChar && name != "par");
  if (Html() && writesText && (dest_ == kNormal || dest_ == kHidden)) OpenBlock();
  if (i < 0) {
    // An unknown keyword after "\*" turns the rest of its group into a skipped one; Pop brings the
    // outer destination back at the closing brace.
    if (skipUnknown_) dest_ = kSkip;
    skipUnknown_ = false;
    if (Echo()) Put("\\" + name + (hasParam ? std::to_string(param) : "") + " ");
    return 0;
  }
  const KeywordEntry& e = kKeywordTable[i];
  if (Html() && name == "par") {
    // Closing comes before the "\par" is copied, so "</p>" stands on the line it ends.
    EndParagraph(true);
    lineTail_.clear();
  }
  // In a list StartListItem writes the line breaks, and the colour table is written anew by End,
  // so neither keyword is copied here.
  bool echo = (e.htmlEcho || !Html()) && Echo() && !(name == "par" && Html() && listActive_) &&
              name != "colortbl";
  if (echo) {
    if (hasParam) {
      long shown = param;
      // In HTML mode the colour is carried by a font tag, so the text itself keeps colour 0. The
      // real parameter still reaches ApplyProperty below.
      if (Html() && name == "cf") shown = 0;
      if (Html() && name == "f" && dest_ != kFontTable && param >= 0 &&
          static_cast<std::size_t>(param) < fonts_.size()) {
        // The face is carried by a font tag too, but the character set still decides how bytes are
        // read. The first font of the same set stands in: if fonts 0 and 3 share a set, "\f3" is
        // copied as "\f0".
        for (std::size_t k = 0; k < fonts_.size(); ++k)
          if (fonts_[k].charset == fonts_[param].charset) {
            shown = static_cast<long>(k);
            break;
          }
      }
      Put("\\" + name + std::to_string(shown) + " ");
    } else if (name == "\\") {
      Put("\\\\");
      lastKeyword_ = false;
    } else if (name == "~" && Html()) {
      Put(' ');
      lastKeyword_ = false;
    } else {
      if (name == "pard" && !Html()) spaced_ = spaceEnds_ = false;
      // A line of the source ends the paragraph's text; a block that ended
      // on it still parts what follows from it. A paragraph end changes no
      // character format: the text after it goes on in the format it had.
      if (name == "par" && !Html()) paraHasText_ = false;
      // A symbol stands alone: a blank after it would be text.
      bool symbol = !std::isalpha(static_cast<unsigned char>(name[0]));
      Put("\\" + name + (symbol ? "" : " "));
      // The paragraph a list's end left open was the list's last; the line
      // after it is not a list's.
      if (name == "par" && !Html() && listEnded_) {
        Put("\\pard ");
        listEnded_ = false;
      }
    }
    // The copied keyword already stands for the character; with 0 here the call to Character below
    // does not write it a second time.
    if (e.kind == kChar) keywordChar_[i] = 0;
  }
  skipUnknown_ = false;
  switch (e.kind) {
    case kChar: return Character(keywordChar_[i]);
    case kDest:
      // A parameter of 0 switches a destination off: "\v" starts hidden text and "\v0" goes back
      // to normal text without a closing brace.
      if (hasParam && param == 0) {
        dest_ = kNormal;
        return 0;
      }
      if (e.index == kList) {
        listActive_ = true;
        listIndentWritten_ = false;
      }
      dest_ = static_cast<Dest>(e.index);
      return 0;
    case kProp: return ApplyProperty(e.index, (e.useDefault || !hasParam) ? e.def : static_cast<int>(param));
    case kSpec:
      if (e.index == sBinary) {
        if (Html()) {
          internal_ = kInBinary;
          binaryLeft_ = param;
          // A count of 0 or less announces no bytes, and Character would only leave the binary
          // state after taking one.
          if (binaryLeft_ <= 0) internal_ = kInNormal;
        }
      } else if (dest_ != kSkip) {
        if (e.index == sHex && Html()) internal_ = kInHex;
        if (e.index == sSkipUnknown) skipUnknown_ = true;
      }
      return 0;
  }
  return 6;
}

// Applies one property to the state. Table parts, list settings and whole resets return from the
// first switch; character formats go through the second and, in HTML mode, end in WriteChars if
// something changed. The other mode has no need of that call, since Keyword has already copied the
// keyword. A result of 5 means a property that has no place in the current destination.
int Filter::ApplyProperty(int index, int value) {
  if (dest_ == kSkip) return 0;
  bool tables = dest_ == kFontTable || dest_ == kColourTable;
  switch (index) {
    // Colour parts and character sets fill the table entry being read.
    case pRed: if (dest_ == kColourTable) colours_.back().red = value; return 0;
    case pGreen: if (dest_ == kColourTable) colours_.back().green = value; return 0;
    case pBlue: if (dest_ == kColourTable) colours_.back().blue = value; return 0;
    case pCharset: if (dest_ == kFontTable) fonts_.back().charset = value; return 0;
    case pNumberFormat: numberFormat_ = value; return 0;
    case pLevelKind: levelKind_ = value; return 0;
    case pListLevel: case pListFont: case pListFontSize: case pIgnored: return 0;
    case pDefaultFont: defaultFont_ = value; return 0;
    case pLtr: rtlChars_ = false; return 0;
    case pRtl: rtlChars_ = true; return 0;
    case pPard:
      // The lists stay open until a paragraph shows that they end.
      if (Html()) EndParagraph(false);
      // The old format is kept for WriteParagraph to compare with, so it has to be saved before
      // the reset.
      prevPap_ = pap_;
      pap_ = {};
      pap_.just = settings_.rightToLeft ? kRight : kLeft;
      listActive_ = false;
      numberFormat_ = levelKind_ = 0;
      WriteParagraph();
      return 0;
    case pPlain:
      prevChp_ = chp_;
      // A font not yet set (below 0) counts as font 0, which is also the new value, so the reset
      // writes no font change for it.
      if (prevChp_.font < 0) prevChp_.font = 0;
      if (prevChp_.colour < 0) prevChp_.colour = 0;
      chp_ = {};
      chp_.font = 0;
      WriteChars(Form::Full);
      return 0;
    case pLeft: case pRight: case pFirst: case pJust: case pSpaceAfter: {
      prevPap_ = pap_;
      if (index == pSpaceAfter) pap_.spaceAfter = value;
      if (index == pLeft) pap_.left = value;
      if (index == pRight) pap_.right = value;
      if (index == pFirst) pap_.first = value;
      if (index == pJust) pap_.just = static_cast<std::uint8_t>(value);
      if (!(pap_ == prevPap_)) WriteParagraph();
      return 0;
    }
    default: break;
  }
  // Inside the tables only the font and colour numbers are let through; the other character
  // formats have no meaning there.
  if (tables && index != pFont && index != pColour) return 5;
  // Inside a table prevChp_ stays as it is, and no tags are written for the numbers of table
  // entries.
  if (!tables) prevChp_ = chp_;
  std::uint8_t flag = value ? 1 : 0;
  switch (index) {
    case pBold: chp_.bold = flag; break;
    case pUnderline: chp_.underline = flag; break;
    case pItalic: chp_.italic = flag; break;
    case pFont: chp_.font = value; break;
    case pColour: chp_.colour = value; break;
    case pSize: chp_.size = value; break;
    case pStrike: chp_.strike = flag; break;
    case pSuper: chp_.super = flag; break;
    case pSub: chp_.sub = flag; break;
    case pNoSuperSub: chp_.super = 0; chp_.sub = 0; break;
    case pLiteral: chp_.literal = flag; break;
    case pAbsoluteSize: chp_.absoluteSize = flag; break;
    case pNamedFace: chp_.namedFace = flag; break;
    default: return 5;
  }
  // The comparison keeps a repeated keyword, such as a second "\b" inside bold text, from writing
  // anything.
  if (!tables && !(chp_ == prevChp_) && Html()) WriteChars(Form::GroupEnd);
  return 0;
}

// Gives the name of the reference that follows an '&' already read, without consuming it: for
// "nbsp; x" it gives "nbsp". Up to nine characters are read, enough for "thetasym" and its ';',
// then put back. Without a ';' in reach, or with a blank, quote or markup character before it, the
// result is empty. The name is not looked up here, so an unknown one is returned too.
std::string Filter::PeekReference() {
  std::string read;
  for (int c; read.size() <= kMaxReferenceName && (c = Get()) != EOF;) {
    read += static_cast<char>(c);
    if (c == ';') break;
  }
  for (auto it = read.rbegin(); it != read.rend(); ++it) Unget(static_cast<unsigned char>(*it));
  const std::size_t end = read.find(';');
  if (end == std::string::npos || end == 0) return {};
  const std::string name = read.substr(0, end);
  for (const char c : name)
    if (std::isspace(static_cast<unsigned char>(c)) || c == '&' || c == '<' || c == '"' || c == '\\' || c == '{' ||
        c == '}')
      return {};
  return name;
}

void Filter::Skip(std::size_t count) {
  while (count-- > 0) Get();
}

// Looks ahead for "\par" as a whole keyword. The fifth character tells it from "\pard" and other
// longer names; at the end of the input four characters are enough.
bool Filter::ParagraphEndFollows() {
  std::string read;
  for (int c; read.size() < 5 && (c = Get()) != EOF;) read += static_cast<char>(c);
  for (auto it = read.rbegin(); it != read.rend(); ++it) Unget(static_cast<unsigned char>(*it));
  return read.starts_with("\\par") && (read.size() == 4 || !std::isalpha(static_cast<unsigned char>(read[4])));
}

// Looks past a '<' already read and gives the string that will end the tag or comment, or an empty
// one if none starts there. "b>" gives ">", "!-- x -->" gives "-->", and the blank in "a < b"
// gives nothing. Markup that does not end within the kMaxTag limit counts as text. The characters
// read are put back, so the caller still sees them one by one.
std::string Filter::TagFollows() {
  std::string read;
  std::string end;
  for (int c; read.size() <= kMaxTag && (c = Get()) != EOF;) {
    read += static_cast<char>(c);
    const char first = read[0];
    if (read.size() == 1 && !std::isalpha(c) && c != '/' && c != '!') break;
    // After "<!" a comment ("<!--") or a declaration ("<!DOCTYPE").
    if (first == '!' && read.size() == 2 && c != '-' && !std::isalpha(c)) break;
    if (first == '!' && read.size() == 3 && read[1] == '-' && c != '-') break;
    if (read.starts_with("!--")) {
      // A comment runs to "-->", whatever it holds.
      if (read.size() >= 5 && read.ends_with("-->")) {
        end = "-->";
        break;
      }
    } else if (c == '>') {
      if (read.size() > 1) end = ">";
      break;
    }
  }
  for (auto it = read.rbegin(); it != read.rend(); ++it) Unget(static_cast<unsigned char>(*it));
  return end;
}

// Gives the character a reference shows, or 0 if it should stay as written. "#8364" and "#x20AC"
// both give U+20AC; a name without '#' is looked up as an entity.
char32_t Filter::ReferenceChar(const std::string& name) {
  if (name.size() < 2 || name[0] != '#') return HtmlEntityChar(CString(name.c_str()));
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string digits = name.substr(hex ? 2 : 1);
  // Six digits reach past the last code point, 0x10FFFF, and keep the number well within what
  // stoul can return.
  if (digits.empty() || digits.size() > 6) return 0;
  for (const char c : digits)
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c)))) return 0;
  const unsigned long value = std::stoul(digits, nullptr, hex ? 16 : 10);
  // Controls and what is no character stay references.
  if (value < 0x20 || (value >= 0x7F && value < 0xA0) || (value >= 0xD800 && value < 0xE000) || value > 0x10FFFF)
    return 0;
  return static_cast<char32_t>(value);
}

// Writes a decoded character as RTF text. The three markup characters go into a group marked
// literal, by which HTML mode later knows to write them as references again; RTF's own special
// characters get a backslash.
void Filter::PutShown(char32_t ch) {
  if (ch == U'<' || ch == U'>' || ch == U'&') {
    Put("{\\lxrliteral ");
    Put(static_cast<char>(ch));
    Put('}');
  } else if (ch == U'\\' || ch == U'{' || ch == U'}') {
    Put('\\');
    Put(static_cast<char>(ch));
  } else if (ch < 0x80) {
    Put(static_cast<char>(ch));
  } else if (ch == 0xA0) {
    Put("\\~");
  } else {
    auto unit = [this](unsigned u) { Put("\\u" + std::to_string(static_cast<std::int16_t>(u)) + "?"); };
    if (ch > 0xFFFF) {
      unit(0xD800 + ((ch - 0x10000) >> 10));
      unit(0xDC00 + ((ch - 0x10000) & 0x3FF));
    } else {
      unit(static_cast<unsigned>(ch));
    }
  }
}

// Handles characters that mean something in HTML. True means that the character has been dealt
// with; on false Character writes it unchanged. HTML mode turns stray markup characters into
// references and lets tags, comments and references pass; the other mode replaces a known
// reference by the character it shows.
bool Filter::MarkupCharacter(char ch) {
  if (Html()) {
    if (chp_.literal && (ch == '<' || ch == '>' || ch == '&')) {
      Put(ch == '<' ? "&lt;" : ch == '>' ? "&gt;" : "&amp;");
      return true;
    }
    // Inside a tag or comment everything passes until the last characters read equal keptEnd_.
    // keptTail_ holds just as many as that end has, so "-->" is recognised however long the
    // comment is.
    if (!keptEnd_.empty()) {
      keptTail_ += ch;
      if (keptTail_.size() > keptEnd_.size()) keptTail_.erase(0, keptTail_.size() - keptEnd_.size());
      if (keptTail_ == keptEnd_) keptEnd_.clear();
      return false;
    }
    if (ch == '<') {
      keptEnd_ = TagFollows();
      keptTail_.clear();
      if (!keptEnd_.empty()) return false;
    }
    if (ch == '<') Put("&lt;");
    else if (ch == '>') Put("&gt;");
    else if (ch == '&' && PeekReference().empty()) Put("&amp;");
    else return false;
    return true;
  }
  if (ch != '&') return false;
  const std::string name = PeekReference();
  if (name.empty()) return false;
  const char32_t shown = ReferenceChar(name);
  if (shown == 0) return false;
  // Takes the name and its ';'; the '&' itself was read before this call.
  Skip(name.size() + 1);
  PutShown(shown);
  return true;
}

// Sends one character of content to the current destination. Before that it starts whatever the
// character needs in front of it: a list item or block in HTML mode, a paragraph break in the
// other. A character of 0 does nothing, which Keyword relies on for keywords it has copied.
int Filter::Character(int c) {
  if (c == 0) return 0;
  if (internal_ == kInBinary && --binaryLeft_ <= 0) internal_ = kInNormal;
  if (listActive_ && dest_ == kNormal) {
    if (c == '\n') {
      // The next visible character starts a new item. Blanks and a closing brace do not, so an
      // empty line makes no item.
      itemStarted_ = false;
    } else if (!itemStarted_ && !std::isspace(c) && c != '}') {
      itemStarted_ = true;
      if (Html()) StartListItem();
    }
  }
  char ch = static_cast<char>(c);
  if (Html() && (dest_ == kNormal || dest_ == kHidden) && c != '\r' && c != '\n' && c != '{') {
    OpenBlock();
    // The last five characters in lower case are enough for EndParagraph to recognise "<br>" and
    // "<br/>".
    lineTail_ += static_cast<char>(std::tolower(c));
    if (lineTail_.size() > 5) lineTail_.erase(0, lineTail_.size() - 5);
  }
  if (!Html() && (dest_ == kNormal || dest_ == kList) && !std::isspace(c) && c != '{') {
    // A block that ended breaks the paragraph only when more text comes, so one at the very end
    // leaves no empty line. An opening brace or a blank does not count as text.
    if (blockEnded_) BreakParagraph();
    paraHasText_ = true;
  }
  switch (dest_) {
    case kNormal:
      // A no-break space inside hex or binary input is raw data and is not replaced.
      if (Html() && c == kNoBreakSpace && internal_ == kInNormal) Put("&nbsp;");
      else if (internal_ != kInNormal || !MarkupCharacter(ch)) Put(ch);
      break;
    case kHidden: Put(ch); break;
    case kSkip:
      // HTML mode drops skipped content but keeps its opening brace, because Run writes the
      // closing one.
      if (!Html() || ch == '{') Put(ch);
      break;
    case kListText: case kListTextAfter: case kListTextBefore:
      if (!Html()) Put(ch);
      break;
    case kFontTable:
      // A ';' ends the entry and starts the next, so back() is the entry being read and, after the
      // table, an empty spare that FindOrAddFont fills. Blanks before the name are left out.
      if (ch == ';') {
        fonts_.emplace_back();
      } else if (ch != '{' && !(ch == ' ' && fonts_.back().name.empty()) &&
                 fonts_.back().name.size() < kMaxFontName) {
        fonts_.back().name += ch;
      }
      Put(ch);
      break;
    case kColourTable:
      // Nothing is copied from the colour table, as End writes it from colours_.
      if (ch == ';') colours_.emplace_back();
      break;
    case kList:
      if (Html()) break;
      if (!listIndentWritten_ && !std::isspace(c)) {
        // The indent goes once before the first visible character of the list's description: level
        // 2 gives "\li400", with the first line set back by 200.
        Put("\\fi-200\\li" + std::to_string(200 * levels_.back().level));
        listIndentWritten_ = true;
      }
      Put(ch);
      break;
    default: break;
  }
  return 0;
}

// Saves what the group's closing brace restores. Binary or hex reading does not carry into the new
// group.
int Filter::Push(bool fontLevel) {
  stack_.push_back({chp_, pap_, dest_, internal_, fontLevel});
  internal_ = kInNormal;
  ++depth_;
  return 0;
}

// Restores the state saved at the matching brace and writes what changed; in HTML mode this gives
// the end tags of formats that began inside the group. Without a matching brace it returns 1.
int Filter::Pop(bool fullForm) {
  if (stack_.empty()) {
    --depth_;
    return 1;
  }
  Saved s = stack_.back();
  stack_.pop_back();
  // From here on output goes to the side file, while the main file stays at the open end of the
  // font table.
  if (dest_ == kFontTable && s.dest != kFontTable) out_ = side_;
  if (dest_ != s.dest && dest_ == kList && Html()) {
    // The list's description is complete only when its group ends, so the tags are chosen here:
    // level kind 11, from "\pnlvlblt", is a bulleted list, and number format 3, from "\pnucltr", a
    // lettered one; the rest are numbered.
    listOpen_ = levelKind_ == 11      ? "<ul class=\"list\">"
                : numberFormat_ == 3 ? "<ol class=\"letlist\">"
                                     : "<ol class=\"numlist\">";
    listEnd_ = levelKind_ == 11 ? "</ul>" : "</ol>";
    itemStarted_ = false;
  }
  prevChp_ = chp_;
  prevPap_ = pap_;
  chp_ = s.chp;
  pap_ = s.pap;
  dest_ = s.dest;
  internal_ = s.internal;
  --depth_;
  WriteChars(fullForm ? Form::Full : Form::GroupEnd);
  // The end of the document's group restores no paragraph format: written
  // there, it would be the last paragraph's.
  if (!(pap_ == prevPap_) && (Html() || depth_ > 0)) WriteParagraph();
  // Runs before the document's closing brace is written, so the end tags stay inside its group.
  if (depth_ == 0 && Html()) {
    CloseBlock();
    CloseLists(0);
  }
  if (depth_ == 0 && !Html()) EndTextAfterList();
  return 0;
}

// The number of 10 percent steps between a size and the base size, rounded to the nearest and
// halves away from zero. With a base of 24, size 48 gives ln 2 / ln 1.1 = 7.27, so 7, and size 20
// gives -1.91, so -2.
int Filter::SizeStep(int size) const {
  double base = settings_.baseSize > 0 ? settings_.baseSize : 24;
  // A size of 0 or below (a damaged \fs) counts as the base size: its
  // logarithm has no value, and a step must stay within an int.
  double v = std::log((size > 0 ? size : base) / base) / std::log(1.1);
  v = std::clamp(v, -1000.0, 1000.0);
  double whole = std::trunc(v);
  double frac = v - whole;
  if (v >= 0) return static_cast<int>(frac >= 0.5 ? whole + 1 : whole);
  return static_cast<int>(-frac >= 0.5 ? whole - 1 : whole);
}

// Writes what differs between prevChp_ and chp_, so the caller sets prevChp_ to the old format
// first. HTML mode writes start and end tags, but for face, colour and size just a new font tag
// with the new value and no end tag. The form matters only in the other mode.
void Filter::WriteChars(Form form) {
  const CharProps& p = prevChp_;
  const CharProps& c = chp_;
  std::string w;
  char buf[64];
  if (Html()) {
    bool inGroup = depth_ > 0;
    // In the font table and in list marker text a tag would be out of place, so the font stays a
    // keyword there.
    bool rtfFont = dest_ == kFontTable || dest_ == kListText;
    if (c.bold != p.bold) w += p.bold ? "</b>" : "<b>";
    if (c.italic != p.italic) w += p.italic ? "</i>" : "<i>";
    if (c.underline != p.underline) w += p.underline ? "</u>" : "<u>";
    if ((c.font != p.font || c.namedFace != p.namedFace) && inGroup) {
      if (rtfFont) {
        w += "\\f" + std::to_string(c.font < 0 ? 0 : c.font);
      } else if (c.font >= 0 && static_cast<std::size_t>(c.font) < fonts_.size()) {
        // Text in the control's own face has no face of its own, unless
        // the author named it: an empty face goes back to the page's.
        const bool own = c.font == defaultFont_ && !c.namedFace;
        w += "<font face=\"" + (own ? std::string() : fonts_[c.font].name) + "\">";
      }
    }
    if (c.colour != p.colour && inGroup && c.colour >= 0 &&
        static_cast<std::size_t>(c.colour) < colours_.size()) {
      const Colour& k = colours_[c.colour];
      std::snprintf(buf, sizeof buf, "<font color=\"#%02x%02x%02x\">", k.red & 0xFF, k.green & 0xFF,
                    k.blue & 0xFF);
      w += buf;
    }
    if ((c.size != p.size || c.absoluteSize != p.absoluteSize) && inGroup) {
      const int step = SizeStep(c.size);
      // On the absolute scale the base size is 3. Step 7 would give 10 and is held at 7, while the
      // relative form writes "+7".
      if (c.absoluteSize) std::snprintf(buf, sizeof buf, "<font size=\"%d\">", std::clamp(3 + step, 1, 7));
      else std::snprintf(buf, sizeof buf, "<font size=\"%+d\">", step);
      w += buf;
    }
    if (c.strike != p.strike) w += p.strike ? "</strike>" : "<strike>";
    if (c.super != p.super) w += p.super ? "</sup>" : "<sup>";
    if (c.sub != p.sub) w += p.sub ? "</sub>" : "<sub>";
    // Within right-to-left text the tags are marked as left-to-right, and the direction is
    // switched back after them.
    if (!w.empty() && rtlChars_) w = "\\ltrch" + w + "\\rtlch ";
    Put(w);
    return;
  }
  // At a group's end nothing is written in this mode: the closing brace itself brings the outer
  // format back.
  if (form == Form::Full) {
    if (c.bold != p.bold) w += c.bold ? "\\b" : "\\b0";
    if (c.italic != p.italic) w += c.italic ? "\\i" : "\\i0";
    if (c.underline != p.underline) w += c.underline ? "\\ul" : "\\ul0";
    if (c.font != p.font) w += "\\f" + std::to_string(c.font < 0 ? 0 : c.font);
    if (c.colour != p.colour) w += "\\cf" + std::to_string(c.colour);
    if (c.size != p.size) w += "\\fs" + std::to_string(c.size);
    if (c.absoluteSize != p.absoluteSize) w += c.absoluteSize ? "\\lxrabssize" : "\\lxrabssize0";
    if (c.namedFace != p.namedFace) w += c.namedFace ? "\\lxrface" : "\\lxrface0";
    if (c.strike != p.strike) w += c.strike ? "\\strike" : "\\strike0";
    if (c.super != p.super) w += c.super ? "{\\super " : "}";
    if (c.sub != p.sub) w += c.sub ? "{\\sub " : "\\sub0}";
    Put(w);
  }
  prevChp_ = chp_;
}

// Only a change of alignment is written here, and only outside HTML mode. There OpenBlock reads
// the alignment from pap_ when text comes, so a format without text leaves no empty tag.
void Filter::WriteParagraph() {
  // HTML mode writes a paragraph's alignment with its first text.
  if (pap_.just == prevPap_.just || Html()) {
    prevPap_ = pap_;
    return;
  }
  std::string w = prevPap_.just == kLeft ? "\\ql0 " : prevPap_.just == kRight ? "\\qr0 " : "\\qc0 ";
  if (pap_.just == kCentre) w += "\\qc ";
  else if (pap_.just == kLeft) w += "\\ql ";
  else if (pap_.just == kRight) w += "\\qr ";
  else if (pap_.just == kJustified) w += "\\qj ";
  prevPap_ = pap_;
  Put(w);
}

namespace {

const char* AlignName(std::uint8_t just) {
  switch (just) {
    case kRight: return "right";
    case kCentre: return "center";
    case kJustified: return "justify";
    default: return "left";
  }
}

}  // namespace

void Filter::EndTextAfterList() {
  // A line after a list that ends the text, where the author can type.
  if (listEnded_) Put("\\par\\pard ");
  listEnded_ = false;
}

// Called ahead of each piece of text in HTML mode, it makes the open block fit the paragraph's
// format. Text outside a list ends the lists still open; inside one the items take the place of
// blocks. With space after, left-aligned text gets "<p>" and right-aligned text "<p
// align="right">"; centred text without it gets "<center>".
void Filter::OpenBlock() {
  if (listActive_) return;
  CloseLists(0);
  // The side text starts from needs no align attribute: right in a right-to-left course, left
  // otherwise.
  const std::uint8_t plain = settings_.rightToLeft ? kRight : kLeft;
  // A centred paragraph without space after goes on in a "<center>"; one
  // with space after, or aligned to another side, is a paragraph.
  const Block wanted = pap_.spaceAfter > 0 || (pap_.just != plain && pap_.just != kCentre) ? Block::Paragraph
                       : pap_.just == kCentre                                             ? Block::Centre
                                                                                          : Block::None;
  // A fitting block goes on. That is how successive centred lines share one "<center>", while a
  // "<p>" is normally closed by EndParagraph before the next text asks for one.
  if (wanted == block_) return;
  CloseBlock();
  std::string tag;
  if (wanted == Block::Centre) tag = "<center>";
  else if (wanted == Block::Paragraph && pap_.just == plain) tag = "<p>";
  else if (wanted == Block::Paragraph) tag = std::string("<p align=\"") + AlignName(pap_.just) + "\">";
  if (!tag.empty()) Put(rtlChars_ ? "\\ltrch" + tag + "\\rtlch " : tag);
  block_ = wanted;
}

void Filter::CloseBlock() {
  if (block_ == Block::None) return;
  const std::string tag = block_ == Block::Centre ? "</center>" : "</p>";
  Put(rtlChars_ ? "\\ltrch" + tag + "\\rtlch " : tag);
  block_ = Block::None;
}

// Ends a "<p>" at "\par" (atBreak) or "\pard". A "<center>" stays open, since the next line may go
// on in it. The line break exception holds only for "\par"; "\pard" ends the paragraph in any
// case.
void Filter::EndParagraph(bool atBreak) {
  // A paragraph that a line break ends goes on in the next: the break is
  // within the HTML paragraph.
  const bool lineBreak = lineTail_ == "<br/>" || lineTail_.ends_with("<br>");
  if (block_ != Block::Paragraph || (atBreak && lineBreak)) return;
  CloseBlock();
}

// Writes the tags before an item's first character, comparing its left indent with the open lists,
// outermost first in openLists_. A deeper indent opens a list inside the item still open. Going
// back from indent 400 to a list at 200 writes "</li></ul>" for an inner bulleted list, "</li>"
// for the outer item, a line end and "<li>".
void Filter::StartListItem() {
  const int indent = pap_.left;
  // Taken before the loop, which may close all lists: the new item needs its line end even then.
  const bool afterItem = !openLists_.empty();
  std::string w;
  // Lists indented deeper than this paragraph end, and so does one of
  // another kind at its indent.
  while (!openLists_.empty() && (openLists_.back().indent > indent ||
                                 (openLists_.back().indent == indent && openLists_.back().open != listOpen_))) {
    w += (openLists_.back().itemOpen ? "</li>" : "") + openLists_.back().end;
    openLists_.pop_back();
  }
  const bool sameList = !openLists_.empty() && openLists_.back().indent == indent;
  if (sameList && openLists_.back().itemOpen) w += "</li>";
  // Each item starts a line of the HTML.
  if (afterItem) w += "\r\n\\par";
  if (!sameList) {
    w += listOpen_;
    openLists_.push_back({listOpen_, listEnd_, indent, false});
  }
  w += "<li>";
  openLists_.back().itemOpen = true;
  Put(w);
}

// Closes from the innermost list outwards until only depth lists are left; 0 closes them all.
void Filter::CloseLists(std::size_t depth) {
  std::string w;
  for (; openLists_.size() > depth; openLists_.pop_back())
    w += (openLists_.back().itemOpen ? "</li>" : "") + openLists_.back().end;
  Put(w);
}

// Puts the output together after the last character. Returns 0 when the braces match, 1 when there
// was one closing brace too many and 3 when groups were left open; the missing braces are then
// added.
int Filter::End() {
  if (Html()) {
    CloseBlock();
    CloseLists(0);
  } else {
    EndTextAfterList();
  }
  // The end tags above belong to the text and had to go to the current output. From here writing
  // goes to the main file, starting with the brace of the font table that Run held back.
  out_ = outFile_;
  Put('}');
  Put("\n{\\colortbl ");
  for (const Colour& c : colours_)
    Put("\\red" + std::to_string(c.red) + "\\green" + std::to_string(c.green) + "\\blue" +
        std::to_string(c.blue) + ";");
  Put('}');
  if (side_) {
    std::fflush(side_);
    // A stream that has been written must be flushed or repositioned before it is read; the rewind
    // also takes the copy back to the first byte.
    std::rewind(side_);
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, side_)) > 0) std::fwrite(buf, 1, n, outFile_);
  }
  for (int i = 0; i < depth_; ++i) Put('}');
  if (depth_ < 0) return 1;
  return depth_ > 0 ? 3 : 0;
}

// Gives the index of a font with this name, ignoring case, and this character set, adding one if
// there is none. The search leaves out the last entry, the empty spare. A new font fills that
// spare and a fresh one follows it.
int Filter::FindOrAddFont(const std::string& name, int charset) {
  for (std::size_t i = 0; i + 1 < fonts_.size(); ++i)
    if (fonts_[i].charset == charset && fonts_[i].name.size() == name.size() &&
        std::equal(name.begin(), name.end(), fonts_[i].name.begin(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                               std::tolower(static_cast<unsigned char>(b)); }))
      return static_cast<int>(i);
  fonts_.back() = {name.substr(0, kMaxFontName), charset};
  int index = static_cast<int>(fonts_.size() - 1);
  std::string entry = "{\\f" + std::to_string(index) + "\\fnil\\fcharset" + std::to_string(charset) + " " +
                      fonts_.back().name + ";}";
  // Goes straight to the main file, where the font table is still open, and not through Put, which
  // may be writing to the side file by now.
  std::fwrite(entry.data(), 1, entry.size(), outFile_);
  fonts_.emplace_back();
  return index;
}

// Nothing is written here, as End puts out the whole table from colours_, with colours added
// during the run.
int Filter::FindOrAddColour(const Colour& c) {
  for (std::size_t i = 0; i < colours_.size(); ++i)
    if (colours_[i] == c) return static_cast<int>(i);
  colours_.push_back(c);
  return static_cast<int>(colours_.size() - 1);
}

}  // namespace rtf_filter

// Runs one conversion with a filter of its own, so no state passes between calls. Running out of
// memory gives 2; other codes come from Run, where 0 means success. The three streams stay open
// for the caller.
int ConvertRtf(std::FILE* in, std::FILE* out, std::FILE* side, const RtfFilterSettings& settings) {
  try {
    rtf_filter::Filter filter(in, out, side, settings);
    return filter.Run();
  } catch (const std::bad_alloc&) {
    return 2;
  }
}
