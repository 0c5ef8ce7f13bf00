#pragma once
// The state of one run of the RTF filter (ConvertRtf.h), shared by its
// keyword reader and its HTML tag reader. Not for use outside model/rtf.

#include "model/rtf/ConvertRtf.h"
#include "platform/core/RoundHalfUp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace rtf_filter {

enum Dest : std::uint8_t {
  kNormal = 0, kSkip = 1, kListText = 3, kFontTable = 4, kColourTable = 5, kList = 6,
  kListTextAfter = 7, kListTextBefore = 8, kHidden = 9, kDestCount = 10
};

enum Internal : std::uint8_t { kInNormal, kInBinary, kInHex };

// The longest tag the filter reads as one; a "<" with no ">" in reach is
// text.
constexpr std::size_t kMaxTag = 4000;

enum Just : std::uint8_t { kLeft = 0, kRight = 1, kCentre = 2, kJustified = 3 };

struct CharProps {
  std::uint8_t bold = 0, underline = 0, italic = 0;
  int font = -1;
  int colour = 0;
  int size = 0;  // half-points; 0 the base size
  std::uint8_t strike = 0, super = 0, sub = 0;
  // Characters the HTML held as references; a size it gave as absolute; a
  // face it named.
  std::uint8_t literal = 0, absoluteSize = 0, namedFace = 0;
  bool operator==(const CharProps&) const = default;
};

struct ParaProps {
  int left = 0, right = 0, first = 0;
  int spaceAfter = 0;  // twips; above 0 an HTML paragraph (`<p>`)
  std::uint8_t just = kLeft;
  bool operator==(const ParaProps&) const = default;
};

struct Saved {
  CharProps chp;
  ParaProps pap;
  Dest dest;
  Internal internal;
  bool fontLevel;  // opened by a font tag, closed by its end tag
};

struct Font {
  std::string name;
  int charset = 0;
};

struct Colour {
  int red = 0, green = 0, blue = 0;
  bool operator==(const Colour&) const = default;
};

// One level of an HTML list in RTF mode.
struct ListLevel {
  int level = 0;
  bool started = false;
  int kind = 0;  // 0 bullet, 1 decimal, 3 upper letter, 4 upper roman, 5 lower letter
  int counter = 0;
  int parent = -1;
};

enum class Form { Full, GroupEnd };

// HTML mode: the block tag around the paragraphs being written.
enum class Block : std::uint8_t { None, Paragraph, Centre };

struct OpenList {
  std::string open, end;
  int indent = 0;  // twips: a list indented deeper than another is inside it
  bool itemOpen = false;
};

class Filter {
 public:
  Filter(std::FILE* in, std::FILE* out, std::FILE* side, const RtfFilterSettings& settings);
  int Run();

  // The tag reader: called after a "<" in RTF mode.
  int ReadTag();

 private:
  bool Html() const { return settings_.mode == kRtfToHtml; }
  int Get();
  void Unget(int c);
  void Put(const std::string& s);
  void Put(char c);

  int Keyword();
  int Character(int c);
  // The text an author sees in the rich form is text. In HTML mode a '<'
  // that starts no whole tag, a '>' that ends none and an '&' that starts
  // no reference are written as references; a whole tag (one the RTF mode
  // shows as it is, as it reads tags) goes out as it is. In RTF mode
  // "&lt;", "&gt;" and an "&amp;" whose '&' would start no reference are
  // shown as their characters. True when `ch` was written.
  bool MarkupCharacter(char ch);
  // The name of the reference ("lt", "#38") that the input goes on with
  // after an '&', or "" when it starts none; the input stays as it was.
  std::string PeekReference();
  // RTF mode: the character a reference name stands for ("eacute", "#233",
  // "#xE9"), or 0 when the rich text keeps the reference as written.
  static char32_t ReferenceChar(const std::string& name);
  // RTF mode: writes a character a reference stood for; '<', '>' and '&'
  // marked as the HTML's own text.
  void PutShown(char32_t ch);
  // The end of the tag that the input goes on with after a '<', when the
  // RTF mode would read one there ("-->" for a comment, ">" for another
  // tag), else ""; the input stays as it was.
  std::string TagFollows();
  // Whether the input goes on with a paragraph end (\par); the input stays
  // as it was.
  bool ParagraphEndFollows();
  void Skip(std::size_t count);
  int Push(bool fontLevel);
  int Pop(bool fullForm);
  int ApplyProperty(int index, int value);
  void WriteChars(Form form);
  void WriteParagraph();
  int End();
  bool Echo() const;

  int FindOrAddFont(const std::string& name, int charset);
  int FindOrAddColour(const Colour& c);
  int SizeStep(int size) const;

  // Tags (RtfReadTag.cpp).
  void ReadAttributes(const std::string& text);
  void FontTag();
  void ParagraphTag(const std::string& text);
  void ListStart(bool ordered);
  void ListItem();
  void ListEnd();
  // RTF mode: a block of the HTML (a paragraph, a list, an item) starts on
  // a paragraph of its own, so that no two blocks' words join; a break goes
  // out only after text of the paragraph being written.
  void BreakParagraph();
  // An HTML paragraph is a rich paragraph with space after it: a property
  // of the paragraph, so that whatever the author types anywhere in it, or
  // on a new line started from it, stays inside. RTF mode writes the space
  // for a "<p>" with no attribute but its alignment; HTML mode opens "<p>"
  // (with the paragraph's alignment) before the first text of such a
  // paragraph, or of one aligned to neither side of plain text, and closes
  // it where the paragraph ends. Centred paragraphs without space after
  // share one "<center>".
  void EndParagraphSpace();
  // RTF mode: after an aligned paragraph's end tag, what follows outside
  // a paragraph tag goes back to the plain alignment.
  void EndParagraphAlignment();
  void EndTextAfterList();
  void OpenBlock();
  void CloseBlock();
  void EndParagraph(bool atBreak);
  // HTML mode: a numbered paragraph starts an item of the list at its
  // left indent, inside the item before it when it is indented deeper;
  // lists end where a paragraph that is not numbered starts. Every item
  // and list is closed.
  void StartListItem();
  void CloseLists(std::size_t depth);

  std::FILE* in_;
  std::FILE* outFile_;
  std::FILE* side_;
  std::FILE* out_;
  RtfFilterSettings settings_;
  std::string pending_;  // bytes given back to the input, read before it
  std::size_t putCount_ = 0;  // bytes written so far
  char lastPut_ = 0;          // the last of them

  Dest dest_ = kNormal;
  Internal internal_ = kInNormal;
  bool skipUnknown_ = false;
  int depth_ = 0;
  long binaryLeft_ = 0;
  bool lastKeyword_ = false;
  bool echo_[kDestCount] = {};
  std::vector<int> keywordChar_;  // per keyword: the character it writes

  CharProps chp_, prevChp_;
  ParaProps pap_, prevPap_;

  // The list of the input's numbering groups.
  bool listActive_ = false;
  int numberFormat_ = 0;
  int levelKind_ = 0;  // 10 numbered, 11 bullet
  bool itemStarted_ = false;
  // HTML mode: the tag of the list the paragraphs being read belong to.
  std::string listOpen_, listEnd_;
  bool listIndentWritten_ = false;

  // HTML lists of RTF mode, innermost last.
  std::vector<ListLevel> levels_;
  // HTML mode: the lists written and still open, innermost last.
  std::vector<OpenList> openLists_;
  bool centre_ = false;
  bool paraHasText_ = false;    // RTF mode: the paragraph being written shows text
  bool blockEnded_ = false;     // RTF mode: a block closed; text after it is a new paragraph
  bool spaced_ = false;         // RTF mode: the paragraph being written has space after it
  bool spaceEnds_ = false;      // RTF mode: its "<p>" closed; the next paragraph has none
  bool keptOpen_ = false;       // RTF mode: a "<p>" shown as written, its end tag to come
  bool alignEnds_ = false;      // RTF mode: an aligned paragraph's "</p>" read
  bool listEnded_ = false;      // RTF mode: a list ended; the next paragraph is plain
  Block block_ = Block::None;   // HTML mode: the block tag open
  std::string lineTail_;        // HTML mode: the last characters of text, shown or hidden
  std::string keptEnd_;   // HTML mode: within a whole tag of the text, the end it waits for
  std::string keptTail_;  // its last characters
  bool rtlChars_ = false;

  std::vector<Font> fonts_;
  int defaultFont_ = 0;  // \deff: the font of text that names none
  std::vector<Colour> colours_;
  std::vector<std::pair<std::string, std::string>> tagAttributes_;  // of the last tag
  std::vector<std::pair<std::string, std::string>> attributes_;     // its style pairs
  std::vector<Saved> stack_;
};

}  // namespace rtf_filter
