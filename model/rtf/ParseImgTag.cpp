/*
 * Splits an img tag into its attributes and sorts them into file name, height, width and the rest.
 * Decode resolves the RTF escapes first and flags the characters that came from them; ReadItems
 * then cuts the text at unflagged delimiters, and ParseImgTag distributes the items. When height
 * or width is repeated, the later one wins.
 */
#include "model/rtf/ParseImgTag.h"

#include "platform/core/HexDigit.h"
#include "platform/core/PlainFileName.h"
#include "platform/rtf/RtfCodePage.h"

#include <vector>

namespace {

struct Item {
  CString name;
  CString value;
  bool hasValue = false;
};

// The tag text with the RTF escapes the control writes decoded (\'hh in
// Windows-1252, \uN with its one fallback character, \\, \{, \}); a
// decoded character is never a quote or a delimiter.
struct Decoded {
  std::u16string text;
  // Runs parallel to text, one flag per character; Add keeps the two the same length.
  std::vector<bool> escaped;
  void Add(char16_t c, bool e) {
    text += c;
    escaped.push_back(e);
  }
};

Decoded Decode(const CString& tag) {
  Decoded d;
  const int n = tag.GetLength();
  for (int i = 0; i < n; ++i) {
    const char16_t c = tag[i];
    // The lookahead needs tag[n] to read as a terminator; further positions are read after the
    // nearer one has matched.
    const char16_t next = tag[i + 1];
    if (c == u'\\' && next == u'\'' && HexDigitValue(tag[i + 2]) >= 0 && HexDigitValue(tag[i + 3]) >= 0) {
      d.Add(RtfByteToChar(static_cast<std::uint8_t>(HexDigitValue(tag[i + 2]) * 16 + HexDigitValue(tag[i + 3]))), true);
      i += 3;
    } else if (c == u'\\' && next == u'u' && (tag[i + 2] == u'-' || (tag[i + 2] >= u'0' && tag[i + 2] <= u'9'))) {
      int j = i + 2;
      const bool negative = tag[j] == u'-';
      if (negative) ++j;
      long value = 0;
      // Digits after the sixth are consumed but not added, so the value cannot overflow.
      for (int digits = 0; tag[j] >= u'0' && tag[j] <= u'9'; ++j)
        if (++digits <= 6) value = value * 10 + (tag[j] - u'0');
      if (negative) value = -value;
      if (tag[j] == u' ') ++j;
      if (j < n && tag[j] != u'\\' && tag[j] != u'{' && tag[j] != u'}') ++j;  // the fallback
      // RTF writes codes above 32767 as negative numbers; the mask brings them back: -3913 becomes
      // 61623 (0xF0B7).
      d.Add(static_cast<char16_t>(value & 0xFFFF), true);
      // The loop's own increment then lands on j.
      i = j - 1;
    } else if (c == u'\\' && (next == u'\\' || next == u'{' || next == u'}')) {
      d.Add(next, true);
      ++i;
    } else {
      d.Add(c, false);
    }
  }
  return d;
}

std::vector<Item> ReadItems(const CString& tag) {
  const Decoded d = Decode(tag);
  const std::u16string& text = d.text;
  std::vector<Item> items;
  bool dquote = false;
  bool squote = false;
  std::size_t start = 0;
  Item cur;
  // Closes the item running from start up to at: a value if "=" was seen, else a bare name.
  auto endItem = [&](std::size_t at) {
    CString piece(text.substr(start, at - start));
    if (cur.hasValue) {
      // The quotes around the value go; an apostrophe inside it stays.
      const char16_t first = piece[0];
      if (first == u'"' || first == u'\'') {
        piece.Delete(0);
        if (piece.GetLength() > 0 && piece[piece.GetLength() - 1] == first) piece.Delete(piece.GetLength() - 1);
      }
      // ParseImgTag puts values between double quotes again, so none may remain inside.
      piece.Remove(u'"');
      cur.value = piece;
    } else {
      cur.name = piece;
      cur.value.Empty();
    }
    // The tag's own name arrives as the first item and is dropped.
    if (cur.name.CompareNoCase(u"img") != 0) items.push_back(cur);
    cur = Item();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (d.escaped[i]) continue;
    const char16_t c = text[i];
    if (c == u'"' && !squote) {
      dquote = !dquote;
      continue;
    }
    if (c == u'\'' && !dquote) {
      squote = !squote;
      continue;
    }
    if (dquote || squote) continue;
    if (c == u'<') {
      start = i + 1;
    } else if (c == u'=') {
      cur.name = CString(text.substr(start, i - start));
      cur.hasValue = true;
      start = i + 1;
    } else if (c == u' ' || c == u'>' || (c == u'/' && i + 1 < text.size() && text[i + 1] == u'>')) {
      // A slash ends an item just before ">", so slashes in a path stay in the value. In <img
      // src="a"/> the slash closes src, and ">" then closes an empty item.
      endItem(i);
      if (c == u'>') return items;
      start = i + 1;
    }
  }
  return items;
}

}  // namespace

int ParseImgTag(const CString& tag, ImgTagParts& parts) {
  parts = ImgTagParts();
  int result = 1;
  for (const Item& item : ReadItems(tag)) {
    if (item.name.CompareNoCase(u"src") == 0) {
      CString lower = item.value;
      lower.MakeLower();
      if (lower.Find(u"http://") >= 0) {
        result = 0;
      } else if (lower.Left(9) == u"graphics/" || lower.Left(12) == u"../graphics/") {
        // The position found in the lower-case copy is used on the original to keep its case: in
        // "../graphics/Cat.png" it is 3, plus 9 for "graphics/", leaving "Cat.png".
        const CString name = item.value.Mid(lower.Find(u"graphics/") + 9);
        // A refused name leaves fileName empty while the result stays 1.
        if (IsPlainFileName(name)) parts.fileName = name;
      }
    } else if (item.name.CompareNoCase(u"height") == 0) {
      parts.heightText = item.value;
    } else if (item.name.CompareNoCase(u"width") == 0) {
      parts.widthText = item.value;
    } else {
      parts.other += item.name;
      if (item.hasValue) {
        CString value = item.value;
        value.Trim();
        parts.other += u"=\"" + value + u"\"";
      }
      parts.other += u' ';
    }
  }
  return result;
}
