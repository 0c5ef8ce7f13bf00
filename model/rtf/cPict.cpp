/*
 * Derives the key of a picture group by trimming its text, and stores or loads a picture's fields
 * through an archive.
 */
#include "model/rtf/cPict.h"

#include "platform/core/CArchive.h"

#include <algorithm>

LXR_IMPLEMENT_SERIAL(cPict, CObject, VERSIONABLE_SCHEMA | 0)

namespace {
constexpr int kMaxKey = 400;
}  // namespace

CString RtfPictureKey(const CString& group) {
  const int blank = group.Find(u' ');
  const int cr = group.Find(u'\r');
  // With neither a blank nor a CR both searches give -1, so the key starts at 0.
  CString key = group.Mid(std::max(blank, cr) + 1);
  // Trailing line ends must go first, or they would hide the final brace.
  key.TrimRight();
  if (key.GetLength() > 0 && key[key.GetLength() - 1] == u'}') key = key.Left(key.GetLength() - 1);
  key.Remove(u'\r');
  key.Remove(u'\n');
  return key.Left(kMaxKey);
}

void cPict::SetKey(const CString& key) {
  szKey = key;
  szKey.Remove(u'\n');
  szKey.Remove(u'\r');
}

void cPict::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << szWidthText << szHeightText << iWidth << iHeight << iLoadedWidth << iLoadedHeight << szFileName
       << szOther << szKey;
  } else {
    // The order must match the storing branch field for field.
    ar >> szWidthText >> szHeightText >> iWidth >> iHeight >> iLoadedWidth >> iLoadedHeight >> szFileName >>
        szOther >> szKey;
  }
}
