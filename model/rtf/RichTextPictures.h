#pragma once
// The pictures of an element text on their way between the img tags of its
// HTML and the picture groups of its rich text. The texts are the RTF of
// the conversions (see ConvertRtf.h), as wide strings.

#include "platform/core/CString.h"

#include <functional>

class CObList;

// The img tag for a picture group that is new in the text (pasted into the
// rich form): the web-picture dialog writes it as a web picture. Empty when
// the author cancels; the picture is then dropped from the HTML.
using NewPictureTag = std::function<CString(const CString& group)>;

// Renders a picture file as a picture group (as MakeRtfPictureGroup does):
// the natural size comes back in width and height, the size used in the
// wanted ones (-1 on the way in: not given). Empty when it cannot be drawn.
using PictureGroupMaker =
    std::function<CString(const CString& path, int& width, int& height, int& wantedWidth, int& wantedHeight)>;

// From HTML to rich text, after the filter: each hidden img tag
// ("\v <img ...>" up to its "\v0") whose src names a plain file under
// "graphics/" becomes that file of `folder`, drawn as a picture group at
// the tag's width and height, and a cPict appended to `pictures` remembers
// the tag. A tag naming no such file, a web picture or a picture that
// cannot be drawn stays hidden text, and nothing is read for it. `pictures`
// is emptied (its cPict objects deleted) first.
void EmbedPictures(CString& work, CObList& pictures, const CString& folder, const PictureGroupMaker& make);

struct PictureTagSettings {
  int dpiX = 96;  // the control's pixels per inch, for the goal sizes
  int dpiY = 96;
  int rootPaths = 1;  // 1 "graphics/", 0 "../graphics/"
  NewPictureTag newPicture;
};

// After a text was loaded into the control: the entry of `pictures` at
// each picture group's position (counted from 0) takes that group's key, so
// that the pictures are found again in the control's own RTF.
void RefreshPictureKeys(const CString& rtf, CObList& pictures);

// From rich text to HTML, before the filter: each picture group is emptied
// and its img tag written inside its braces. The group's entry is the first
// of `pictures` with its key; its tag keeps the file name, the width and
// height texts and the other attributes, and gives the shown size when it
// differs from the picture's own by more than 10 pixels. A group without an
// entry is new: `newPicture` gives its tag. Afterwards `pictures` is empty (its
// cPict objects deleted). Tags are written as RTF text: "\", "{" and "}"
// escaped, characters beyond ASCII as \'hh or \uN.
void PicturesToTags(CString& work, CObList& pictures, const PictureTagSettings& settings);

// The RTF text of plain text, as PicturesToTags writes tags.
CString RtfEscapeText(const CString& text);
