/*
 * Moves the pictures of an RTF text between two forms, hidden img tags and \pict groups.
 * EmbedPictures replaces tags by drawn groups and records each replaced tag in a cPict,
 * RefreshPictureKeys takes new keys from the RTF it is given, and PicturesToTags uses the keys to
 * turn groups back into tags. The CObList is the state the three share; it owns its cPict objects,
 * which are deleted here when the list is refilled or used up. The last two walk the text through
 * ForEachPictureGroup, so both find and count the groups in the same way.
 */
#include "model/rtf/RichTextPictures.h"

#include "model/elements/cFigBull.h"
#include "model/rtf/ParseImgTag.h"
#include "model/rtf/cPict.h"
#include "platform/core/CObList.h"
#include "platform/rtf/RtfCodePage.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

constexpr char16_t kHiddenImg[] = u"\\v <img ";
constexpr char16_t kHiddenEnd[] = u"\\v0";
constexpr char16_t kPictStart[] = u"{\\pict";
constexpr long kMaxPictureSide = 32767;

// The first `lowerPattern` (ASCII, lower case) at or after `start`,
// ignoring the case of ASCII letters in the text; -1 when none.
int FindNoCase(const CString& text, const char16_t* lowerPattern, int start) {
  const std::u16string_view pattern(lowerPattern);
  const std::u16string& t = text.str();
  for (std::size_t i = static_cast<std::size_t>(std::max(start, 0)); i + pattern.size() <= t.size(); ++i) {
    std::size_t k = 0;
    while (k < pattern.size()) {
      char16_t c = t[i + k];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      if (c != pattern[k]) break;
      ++k;
    }
    if (k == pattern.size()) return static_cast<int>(i);
  }
  return -1;
}

void DeleteAll(CObList& pictures) {
  while (!pictures.IsEmpty()) delete static_cast<cPict*>(pictures.RemoveHead());
}

// A size text's number as "%ld" reads it, -1 unless the text is numeric;
// kept within what a picture can be shown at.
int NumberOrMinusOne(const CString& text) {
  if (!IsNumeric(text)) return -1;
  CString t = text;
  t.Trim();
  // The clamp works on the long, before the cast to int: a text of 40000 gives 32767.
  return static_cast<int>(std::clamp(std::strtol(t.ToUtf8().c_str(), nullptr, 10), -1L, kMaxPictureSide));
}

// The index after the "}" that closes the group opening at `open`, or the
// text's length when it never closes.
int GroupEnd(const CString& text, int open) {
  int depth = 0;
  for (int i = open; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if (c == u'\\') {
      // Steps over the character after a backslash, so that the escaped braces \{ and \} do not
      // change the depth.
      ++i;
    } else if (c == u'{') {
      ++depth;
    } else if (c == u'}' && --depth == 0) {
      return i + 1;
    }
  }
  return text.GetLength();
}

// The value of a keyword of the group, 0 when absent.
long KeywordValue(const CString& group, const char16_t* keyword) {
  const CString word(keyword);
  for (int at = group.Find(word); at >= 0; at = group.Find(word, at + 1)) {
    int i = at + word.GetLength();
    const bool negative = group[i] == u'-';
    if (negative) ++i;
    // Another character here means a longer keyword that merely starts like this one, so the
    // search goes on.
    if (group[i] < u'0' || group[i] > u'9') continue;
    long value = 0;
    // Only the first nine digits count, which keeps the value within a 32-bit long; later digits
    // are passed over.
    for (int digits = 0; group[i] >= u'0' && group[i] <= u'9'; ++i)
      if (++digits <= 9) value = value * 10 + (group[i] - u'0');
    return negative ? -value : value;
  }
  return 0;
}

// Calls visit(content, index) for each picture group, where content runs
// from "\pict" to before the closing "}"; visit returns what stands between
// the braces afterwards.
template <typename Visit>
void ForEachPictureGroup(CString& work, Visit visit) {
  int index = 0;
  for (int open = work.Find(kPictStart); open >= 0; open = work.Find(kPictStart, open + 1)) {
    const int end = GroupEnd(work, open);
    const bool closed = end > open && work[end - 1] == u'}';
    const int contentEnd = closed ? end - 1 : end;
    const CString content = work.Mid(open + 1, contentEnd - open - 1);
    const CString replacement = visit(content, index++);
    if (!(replacement == content)) work = work.Left(open + 1) + replacement + work.Mid(contentEnd);
    // Lands on the last character put in, so the next search starts at the closing brace and does
    // not read the replacement again.
    open += replacement.GetLength();
  }
}

// Builds the tag from the remembered entry and the shown size, w by h in pixels. A numeric width
// or height text is written back as it stands. Otherwise a side is written only when it is at
// least 11 pixels off the loaded size, so that small rounding differences add no attribute: with a
// loaded width of 200, a shown 205 writes no width and 211 writes 211.
CString ImgTag(const cPict& entry, long w, long h, int rootPaths) {
  CString tag = rootPaths ? u"<img src=\"graphics/" : u"<img src=\"../graphics/";
  tag += entry.szFileName + u"\" ";
  long width = entry.iWidth;
  long height = entry.iHeight;
  if (std::labs(w - entry.iLoadedWidth) > 10 || std::labs(h - entry.iLoadedHeight) > 10) {
    width = w;
    height = h;
  }
  if (IsNumeric(entry.szWidthText))
    tag += u"width=\"" + entry.szWidthText + u"\" ";
  else if (std::labs(entry.iLoadedWidth - w) >= 11)
    tag.AppendFormat(u"width=\"%ld\" ", width);
  if (IsNumeric(entry.szHeightText))
    tag += u"height=\"" + entry.szHeightText + u"\" ";
  else if (std::labs(entry.iLoadedHeight - h) >= 11)
    tag.AppendFormat(u"height=\"%ld\" ", height);
  tag += entry.szOther;
  tag += u"/>";
  return tag;
}

}  // namespace

CString RtfEscapeText(const CString& text) {
  CString out;
  for (char16_t c : text.str()) {
    if (c == u'\\' || c == u'{' || c == u'}') {
      out += u'\\';
      out += c;
    } else if (c < 0x80) {
      out += c;
    } else if (const int byte = RtfCharToByte(c); byte >= 0) {
      out.AppendFormat(u"\\'%02x", byte);
    } else {
      // RTF takes the number as a signed 16-bit value, so a unit of 0xFFFD becomes -3. The
      // question mark is the one-character fallback for readers without Unicode.
      out.AppendFormat(u"\\u%d?", static_cast<int>(static_cast<std::int16_t>(c)));
    }
  }
  return out;
}

void EmbedPictures(CString& work, CObList& pictures, const CString& folder, const PictureGroupMaker& make) {
  DeleteAll(pictures);
  CString dir = folder;
  dir.Replace(u'\\', u'/');
  // The file name is appended directly, so the folder has to end in a slash.
  if (dir.IsEmpty() || dir[dir.GetLength() - 1] != u'/') dir += u'/';
  for (int p = FindNoCase(work, kHiddenImg, 0); p >= 0; p = FindNoCase(work, kHiddenImg, p + 1)) {
    int end = work.Find(kHiddenEnd, p + 1);
    if (end < 0) end = work.GetLength();
    // Passes over the four characters "\v <", so that the text to parse starts at "img".
    const CString tagText = work.Mid(p + 4, end - p - 4);
    ImgTagParts parts;
    ParseImgTag(tagText, parts);
    if (parts.fileName.GetLength() < 2) continue;
    auto* pict = new cPict;
    pict->SetFileName(parts.fileName);
    pict->szHeightText = parts.heightText;
    pict->szWidthText = parts.widthText;
    pict->SetOtherAttributes(parts.other);
    pict->iHeight = NumberOrMinusOne(parts.heightText);
    pict->iWidth = NumberOrMinusOne(parts.widthText);
    int width = -1, height = -1;
    int wantedWidth = pict->iWidth, wantedHeight = pict->iHeight;
    // Without a maker the group is empty, which the length test below treats like a picture that
    // cannot be drawn.
    CString group = make ? make(dir + parts.fileName, width, height, wantedWidth, wantedHeight) : CString();
    // The blank a group may end with would be text after the picture, one
    // more on every way through the rich form.
    group.TrimRight();
    if (group.GetLength() <= 1) {
      delete pict;
      continue;
    }
    pict->iWidth = wantedWidth;
    pict->iHeight = wantedHeight;
    pict->iLoadedWidth = width;
    pict->iLoadedHeight = height;
    // The key comes from the trimmed group, the same text that goes between the braces, because
    // PicturesToTags computes its key from what stands there.
    pict->SetKey(RtfPictureKey(group));
    pictures.AddTail(pict);
    const CString replacement = u"{" + group + u"}";
    // Cuts from the "\v" up to but not including the "\v0", which stays in the text after the
    // picture.
    work = work.Left(p) + replacement + work.Mid(end);
    // Leaves p on the new group's closing brace; the loop's p + 1 then searches on behind it.
    p += replacement.GetLength() - 1;
  }
}

void RefreshPictureKeys(const CString& rtf, CObList& pictures) {
  CString work = rtf;
  // The visitor hands the content back, so the copy stays unchanged and the walk serves only to
  // number the groups.
  ForEachPictureGroup(work, [&](const CString& content, int index) {
    const CString key = RtfPictureKey(content);
    int position = 0;
    for (POSITION pos = pictures.GetHeadPosition(); pos; ++position) {
      auto* entry = static_cast<cPict*>(pictures.GetNext(pos));
      if (position == index) {
        entry->SetKey(key);
        break;
      }
      if (entry->szKey.CompareNoCase(key) == 0) break;
    }
    return content;
  });
}

void PicturesToTags(CString& work, CObList& pictures, const PictureTagSettings& settings) {
  ForEachPictureGroup(work, [&](const CString& content, int) {
    const CString key = RtfPictureKey(content);
    // Goal sizes are in twips, 1440 to the inch: 3000 at 96 dpi gives 200 pixels. Multiplying
    // first matters, since 3000 / 1440 in whole numbers would already be cut to 2.
    const long w = KeywordValue(content, u"\\picwgoal") * settings.dpiX / 1440;
    const long h = KeywordValue(content, u"\\pichgoal") * settings.dpiY / 1440;
    CString tag;
    POSITION found = nullptr;
    for (POSITION pos = pictures.GetHeadPosition(); pos;) {
      POSITION here = pos;
      auto* entry = static_cast<cPict*>(pictures.GetNext(pos));
      if (entry->szKey.CompareNoCase(key) == 0) {
        found = here;
        break;
      }
    }
    if (found) {
      auto* entry = static_cast<cPict*>(pictures.GetAt(found));
      tag = ImgTag(*entry, w, h, settings.rootPaths);
      // A used entry leaves the list, so that a later group with the same key, a second copy of
      // the picture, takes the next entry with that key and its attributes.
      pictures.RemoveAt(found);
      delete entry;
    } else if (settings.newPicture) {
      tag = settings.newPicture(u"{" + content + u"}");
    }
    // With neither an entry nor a newPicture the tag is empty, and the group shrinks to "{}".
    return RtfEscapeText(tag);
  });
  // Entries still in the list matched no group, as when their picture was removed from the text.
  DeleteAll(pictures);
}
