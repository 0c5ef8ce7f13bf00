#pragma once
// One picture embedded in a rich text, tied to the img tag it came from so
// that the way back to HTML writes the same file name, sizes and other
// attributes. The key is the start of the picture's hexadecimal data in the
// control's RTF, by which a picture is found again after editing.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"

// The key of a picture group: the text after its first blank or its first
// CR, whichever lies later, without trailing white space and a final "}",
// CR and LF removed, at most 400 characters.
CString RtfPictureKey(const CString& group);

class cPict : public CObject {
  LXR_DECLARE_SERIAL(cPict)

 public:
  cPict() = default;

  void Serialize(CArchive& ar) override;

  CString GetFileName() const { return szFileName; }
  void SetFileName(const CString& name) { szFileName = name; }
  void SetOtherAttributes(const CString& other) { szOther = other; }
  // LF and CR are removed.
  void SetKey(const CString& key);

  int iWidth = -1;         // to write in the img tag; -1 unknown
  int iHeight = -1;
  int iLoadedHeight = -1;  // the picture file's own size
  int iLoadedWidth = -1;
  CString szFileName;      // after "graphics/", case kept
  CString szOther;         // name="value" items, each followed by a blank
  CString szKey;
  CString szWidthText;     // as written in the HTML
  CString szHeightText;
};
