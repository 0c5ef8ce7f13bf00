#pragma once
// The plain form of a rich text that the RTF reader fills and the RTF writer
// writes: paragraphs of formatted runs, some hidden, some pictures. Free of
// any toolkit, so the rich-text control, the converters and the tests share
// it without a display.
//
// Text is UTF-16. A paragraph end is not stored in the text: a document of n
// paragraphs had n - 1 paragraph ends. A line break inside a paragraph is
// U+000B, a tab U+0009.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class RtfScript : std::uint8_t { Normal, Super, Sub };

struct RtfCharFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool hidden = false;  // \v: kept in both directions, never shown
  // Marks of the HTML a rich text was made from, kept in both directions
  // and never shown. \lxrliteral: characters the HTML held as references
  // ("&lt;"), which go back as references, never as markup. \lxrabssize: a
  // size the HTML gave as an absolute font size, which goes back as one.
  // \lxrface: a face the HTML named, which goes back named even where it is
  // the face that text of no font shows in.
  bool literal = false;
  bool absoluteSize = false;
  bool namedFace = false;
  RtfScript script = RtfScript::Normal;
  std::u16string face;  // empty: the document's default face
  int charset = 0;
  int halfPoints = 24;
  bool autoColour = true;  // the red, green and blue below count only when false
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  bool operator==(const RtfCharFormat&) const = default;
};

enum class RtfPictureKind : std::uint8_t { Png, Jpeg, Metafile, Emf, Other };

// One \pict group with its data as read (never decoded here), so a picture
// written back carries the same bytes.
struct RtfPicture {
  RtfPictureKind kind = RtfPictureKind::Other;
  int metafileMode = 8;  // the N of \wmetafileN
  int width = 0;         // \picw, \pich: pixels, or metafile units
  int height = 0;
  int goalWidth = 0;     // \picwgoal, \pichgoal: twips, 0 unknown
  int goalHeight = 0;
  int scaleX = 100;      // per cent
  int scaleY = 100;
  std::vector<std::uint8_t> data;

  bool operator==(const RtfPicture&) const = default;
};

// Text of one format, or one picture (text empty).
struct RtfRun {
  RtfCharFormat format;
  std::u16string text;
  std::optional<RtfPicture> picture;

  bool operator==(const RtfRun&) const = default;
};

enum class RtfAlign : std::uint8_t { Left, Right, Centre, Justify };

enum class RtfNumbering : std::uint8_t {
  None, Bullet, Arabic, LowerLetter, UpperLetter, LowerRoman, UpperRoman
};

struct RtfParaFormat {
  RtfAlign align = RtfAlign::Left;
  int leftIndent = 0;   // twips
  int rightIndent = 0;
  int firstIndent = 0;  // relative to the left indent, negative hangs
  int spaceAfter = 0;   // \sa: twips below the paragraph
  RtfNumbering numbering = RtfNumbering::None;
  int numberStart = 1;
  int numberOffset = 0;  // \pnindent: twips between number and text

  bool operator==(const RtfParaFormat&) const = default;
};

struct RtfParagraph {
  RtfParaFormat format;
  std::vector<RtfRun> runs;

  bool operator==(const RtfParagraph&) const = default;
};

struct RtfDocument {
  std::u16string defaultFace;  // the face of runs whose face is empty
  int defaultCharset = 0;
  std::vector<RtfParagraph> paragraphs;  // never empty once read

  bool operator==(const RtfDocument&) const = default;
};
