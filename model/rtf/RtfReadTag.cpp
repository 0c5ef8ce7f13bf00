// The HTML tags of the RTF filter's RTF mode: each "<" of the control's text
// becomes RTF formatting, hidden text or visible text.

#include "model/rtf/RtfFilter.h"
#include "model/rtf/RtfParseColour.h"
#include "platform/core/AsciiLower.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rtf_filter {
namespace {


std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\"");
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(" \t\"");
  return s.substr(b, e - b + 1);
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Attributes after the tag name: a name runs to a blank or "="; a value to an
// unquoted blank.
Pairs Attributes(const std::string& text) {
  Pairs out;
  std::size_t i = text.find(' ');
  while (i != std::string::npos && i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t b = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '=') ++i;
    std::string name = AsciiLower(text.substr(b, i - b));
    std::string value;
    if (i < text.size() && text[i] == '=') {
      ++i;
      char quote = 0;
      std::size_t v = i;
      for (; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == ' ') {
          break;
        }
      }
      value = Trim(text.substr(v, i - v));
    }
    if (!name.empty()) out.emplace_back(name, value);
  }
  return out;
}

// "name: value; ..." of a style attribute; parentheses and quotes protect
// the semicolon.
Pairs StylePairs(const std::string& style) {
  Pairs out;
  std::string part;
  int parens = 0;
  char quote = 0;
  auto flush = [&] {
    std::size_t colon = part.find(':');
    if (colon != std::string::npos)
      out.emplace_back(AsciiLower(Trim(part.substr(0, colon))), Trim(part.substr(colon + 1)));
    part.clear();
  };
  for (char c : style) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++parens;
    } else if (c == ')' && parens > 0) {
      --parens;
    } else if (c == ';' && parens == 0) {
      flush();
      continue;
    }
    part += c;
  }
  flush();
  return out;
}

}  // namespace

void Filter::ReadAttributes(const std::string& text) {
  attributes_.clear();
  tagAttributes_ = Attributes(text);
  for (const auto& [name, value] : tagAttributes_)
    if (name == "style") attributes_ = StylePairs(value);
}

int Filter::ReadTag() {
  int c = Get();
  if (c == EOF) return 7;
  if (c == '!') {
    // A comment or a declaration is the author's markup, shown as written
    // and taken back as it is.
    Unget(c);
    const std::string end = TagFollows();
    if (end.empty()) return Character('<');
    std::string text;
    for (int k; (k = Get()) != EOF;) {
      text += static_cast<char>(k);
      if (end == ">" ? k == '>' : text.size() >= 5 && text.ends_with(end)) break;
    }
    if (blockEnded_) BreakParagraph();
    paraHasText_ = true;
    Put("<" + text);
    return 0;
  }
  if (!std::isalpha(c) && c != '/') {
    Unget(c);
    return Character('<');
  }
  std::string text(1, static_cast<char>(c));
  for (;;) {
    c = Get();
    if (c == '>') break;
    if (c == EOF || text.size() >= kMaxTag) {
      // No end in reach: the "<" is text and what followed is read again.
      Unget(c);
      for (auto it = text.rbegin(); it != text.rend(); ++it) Unget(static_cast<unsigned char>(*it));
      return Character('<');
    }
    text += static_cast<char>(c);
  }
  std::string name = AsciiLower(text.substr(0, text.find(' ')));
  // An empty element's closing slash ("<br/>") is no part of its name.
  if (name.size() > 1 && name.back() == '/') name.pop_back();
  ReadAttributes(text);
  // A keyword the tag wrote takes a blank to end it; a tag that wrote none,
  // or whose last keyword has its blank, takes none: a blank would be text.
  const std::size_t before = putCount_;
  bool blank = false;
  if (name == "font") {
    FontTag();
    blank = true;
  } else if (name == "/font") {
    if (!stack_.empty() && stack_.back().fontLevel) Pop(true);
  } else if (name == "b") {
    Put("\\b");
    blank = true;
  } else if (name == "/b") {
    Put("\\b0 ");
  } else if (name == "strike" || name == "s") {
    Put("\\strike");
    blank = true;
  } else if (name == "/strike" || name == "/s") {
    Put("\\strike0 ");
  } else if (name == "u") {
    Put("\\ul");
    blank = true;
  } else if (name == "/u") {
    Put("\\ul0 ");
  } else if (name == "i" || name == "em") {
    Put("\\i");
    blank = true;
  } else if (name == "/i" || name == "/em") {
    // Like the other end tags: "\i0 " carries its own delimiter, and a
    // second blank would be text.
    Put("\\i0 ");
  } else if (name == "br") {
    // After a closed paragraph the break is outside it: a line of its own.
    if (spaceEnds_) BreakParagraph();
    // A break at the end of a line of the source ends the line it is on.
    Put(ParagraphEndFollows() ? "{\\v<br/>\\v0}" : "{\\v<br/>\\v0}\r\n\\par ");
    paraHasText_ = blockEnded_ = false;
  } else if (name == "ul" || name == "ol") {
    BreakParagraph();
    ListStart(name == "ol");
  } else if (name == "/ul" || name == "/ol") {
    ListEnd();
  } else if (name == "li") {
    BreakParagraph();
    ListItem();
  } else if (name == "/li") {
    blockEnded_ = true;
  } else if (name == "/p") {
    blockEnded_ = true;
    if (spaced_) spaceEnds_ = true;
    alignEnds_ = pap_.just != (centre_ ? kCentre : settings_.rightToLeft ? kRight : kLeft);
    if (keptOpen_) {
      keptOpen_ = false;
      Put("<" + text + ">");
      paraHasText_ = true;
    }
  } else if (name == "script" || name == "noscript") {
    Put("\\v <" + text + ">");
  } else if (name == "/script" || name == "/noscript") {
    Put("<" + text + ">\\v0");
    blank = true;
  } else if (name == "img" || name == "iframe") {
    Put("\\v <" + text + ">\\v0 ");
  } else if (name == "sup") {
    Put("{\\super");
    blank = true;
  } else if (name == "/sup" || name == "/sub") {
    Put("}");
  } else if (name == "sub") {
    Put("{\\sub");
    blank = true;
  } else if (name == "center") {
    BreakParagraph();
    centre_ = true;
    prevPap_ = pap_;
    pap_.just = kCentre;
    WriteParagraph();
    blank = true;
  } else if (name == "/center") {
    // The last line of the block stays centred: what follows starts a
    // paragraph of its own, aligned as plain text.
    centre_ = false;
    blockEnded_ = true;
    if (paraHasText_) alignEnds_ = true;
    else EndParagraphAlignment();
  } else if (name == "p") {
    ParagraphTag(text);
  } else {
    // A tag shown as written is text of the paragraph.
    if (blockEnded_) BreakParagraph();
    paraHasText_ = true;
    Put("<" + text + ">");
  }
  c = Get();
  if (c == EOF) return 0;
  if (c == ' ') {
    // The blank is text; as a character escape it cannot end the keyword
    // before it.
    Put("\\'20");
  } else {
    Unget(c);
    if (blank && putCount_ > before && lastPut_ != ' ') Put(' ');
  }
  return 0;
}

void Filter::FontTag() {
  Colour colour = colours_[0];
  if (chp_.colour >= 0 && static_cast<std::size_t>(chp_.colour) < colours_.size()) colour = colours_[chp_.colour];
  std::string face;
  if (chp_.font >= 0 && static_cast<std::size_t>(chp_.font) < fonts_.size()) face = fonts_[chp_.font].name;
  int charset = 0;
  int size = chp_.size;
  std::uint8_t absoluteSize = chp_.absoluteSize;
  std::uint8_t namedFace = chp_.namedFace;
  for (const auto& [name, value] : tagAttributes_) {
    if (name == "face") {
      face = value;
      namedFace = !value.empty();
    } else if (name == "color") {
      RtfParseColour(value, colour.red, colour.green, colour.blue);
    } else if (name == "size") {
      float step = 0;
      if (std::sscanf(value.c_str(), "%f", &step) == 1 && std::isfinite(step) && std::fabs(step) < 100) {
        // A size with no sign is absolute, 3 the base: the rich text shows
        // it as that step and marks it, so that it goes back as written.
        const bool absolute = value[0] != '+' && value[0] != '-';
        int s = static_cast<int>(step) - (absolute ? 3 : 0);
        size = RoundHalfUp(settings_.baseSize * std::pow(1.1, s));
        absoluteSize = absolute;
      }
    } else if (name == "charset") {
      charset = std::atoi(value.c_str());
    }
  }
  Push(true);
  prevChp_ = chp_;
  chp_.colour = FindOrAddColour(colour);
  if (!face.empty()) chp_.font = FindOrAddFont(face, charset);
  chp_.size = size;
  chp_.absoluteSize = absoluteSize;
  chp_.namedFace = namedFace;
  WriteChars(Form::Full);
}

void Filter::BreakParagraph() {
  if (paraHasText_) Put("\r\n\\par ");
  if (listEnded_) Put("\\pard ");
  paraHasText_ = blockEnded_ = listEnded_ = false;
  if (spaceEnds_) EndParagraphSpace();
  if (alignEnds_) EndParagraphAlignment();
}

void Filter::EndParagraphAlignment() {
  alignEnds_ = false;
  prevPap_ = pap_;
  pap_.just = centre_ ? kCentre : settings_.rightToLeft ? kRight : kLeft;
  WriteParagraph();
}

void Filter::EndParagraphSpace() {
  if (spaced_) Put("\\sa0 ");
  spaced_ = spaceEnds_ = false;
}

void Filter::ParagraphTag(const std::string& text) {
  // The space of an earlier paragraph goes on to this one; its alignment
  // is this one's to set.
  spaceEnds_ = alignEnds_ = false;
  keptOpen_ = false;
  BreakParagraph();
  std::uint8_t before = pap_.just;
  prevPap_ = pap_;
  pap_.just = settings_.rightToLeft ? kRight : kLeft;
  if (centre_) pap_.just = kCentre;
  bool aligned = false;
  auto align = [&](const std::string& value) {
    aligned = true;
    std::string v = AsciiLower(value);
    if (v == "left") pap_.just = kLeft;
    else if (v == "right") pap_.just = kRight;
    else if (v == "center") pap_.just = kCentre;
    else if (v == "justify") pap_.just = kJustified;
    else return;
    WriteParagraph();
  };
  for (const auto& [name, value] : tagAttributes_)
    if (name == "align") align(value);
  for (const auto& [name, value] : attributes_)
    if (name == "align") align(value);
  if (pap_.just != before) WriteParagraph();
  // A paragraph with nothing but its alignment is a paragraph of the rich
  // text: it has the space after that parts it from the next.
  const bool onlyAlignment = std::all_of(tagAttributes_.begin(), tagAttributes_.end(),
                                         [](const auto& attribute) { return attribute.first == "align"; });
  if (onlyAlignment) {
    if (!spaced_) Put("\\sa" + std::to_string(settings_.baseSize * 10) + " ");
    spaced_ = true;
    return;
  }
  EndParagraphSpace();
  // Other attributes the rich text cannot show: the tag, and its end tag,
  // stay as the author wrote them.
  if (!aligned) {
    keptOpen_ = true;
    Put("<" + text + ">");
    paraHasText_ = true;
  }
}

void Filter::ListStart(bool ordered) {
  if (levels_.back().level > 0) {
    ListLevel inner;
    inner.level = levels_.back().level;
    inner.parent = static_cast<int>(levels_.size() - 1);
    levels_.push_back(inner);
  }
  ListLevel& level = levels_.back();
  ++level.level;
  dest_ = kList;
  listActive_ = true;
  listIndentWritten_ = false;
  level.kind = ordered ? 1 : 0;
  for (const auto& [name, value] : tagAttributes_) {
    if (name != "class") continue;
    std::string v = AsciiLower(value);
    level.kind = v == "list" ? 0 : v == "letlist" ? 3 : 1;
  }
  for (const auto& [name, value] : attributes_) {
    if (name != "list-style-type") continue;
    std::string v = AsciiLower(value);
    if (v == "upper-alpha" || v == "upper-latin") level.kind = 3;
    else if (v == "decimal" || v == "decimal-leading-zero") level.kind = 1;
    else if (v == "lower-alpha" || v == "lower-latin") level.kind = 5;
    else if (v == "upper-roman") level.kind = 4;
  }
}

void Filter::ListItem() {
  ListLevel& level = levels_.back();
  if (!level.started) {
    Put("\\pard ");
    spaced_ = spaceEnds_ = false;
  }
  ++level.counter;
  int font = chp_.font < 0 ? 0 : chp_.font;
  int symbol = level.kind == 0 ? FindOrAddFont("Symbol", 0) : 0;
  std::string f = std::to_string(font);
  switch (level.kind) {
    case 0: Put("{\\pntext\\f" + std::to_string(symbol) + "\\'B7\\tab}"); break;
    case 1: Put("{\\pntext\\f" + f + " " + std::to_string(level.counter) + ".\\tab}"); break;
    case 3: Put("{\\pntext\\f" + f + " " + std::string(1, static_cast<char>('A' + (level.counter - 1) % 26)) + "\\tab}"); break;
    case 5: Put("{\\pntext\\f" + f + " " + std::string(1, static_cast<char>('a' + (level.counter - 1) % 26)) + "\\tab}"); break;
    default: break;
  }
  if (level.started) return;
  level.started = true;
  // The number hangs one step left of the text, which a level of nesting
  // moves a step right.
  std::string tail = "\\fi-200\\li" + std::to_string(level.level * 200);
  std::string outline = std::to_string(level.level - 1);
  switch (level.kind) {
    case 0:
      Put("{\\*\\pn\\pnlvlblt\\pnf" + std::to_string(symbol) + "\\pnindent" + outline + "{\\pntxtb\\'B7}}" + tail);
      break;
    case 1:
      Put("{\\*\\pn\\pnlvlbody\\pnf" + f + "\\pnindent" + outline + "\\pnstart" + std::to_string(level.counter) + "\\pndec{\\pntxta.}}" + tail);
      break;
    case 3:
      Put("{\\*\\pn\\pnlvlbody\\pnf" + f + "\\pnindent" + outline + "\\pnstart0\\pnucltr{\\pntxta.}}" + tail);
      break;
    case 5:
      Put("{\\*\\pn\\pnlvlbody\\pnf" + f + "\\pnindent" + outline + "\\pnstart0\\pnlcltr{\\pntxta.}}" + tail);
      break;
    default: break;
  }
}

void Filter::ListEnd() {
  ListLevel& level = levels_.back();
  if (level.started) {
    // The list's last paragraph ends where what follows starts: a line end
    // of the source after the end tag ends it as well as any tag would.
    blockEnded_ = listEnded_ = true;
    spaced_ = spaceEnds_ = false;
  }
  if (level.parent >= 0) {
    levels_.pop_back();
    // The outer list's next item opens its numbering again, from where
    // its count stands: the inner list's paragraphs ended it.
    levels_.back().started = false;
    return;
  }
  level = {};
  listActive_ = false;
  dest_ = kNormal;
}

}  // namespace rtf_filter
