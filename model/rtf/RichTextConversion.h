#pragma once
// The two conversions of an element text between the rich-text control's
// forms, without the control: what goes in is the RTF the control streams
// out, what comes out is the RTF it is to stream in.
//
// HTML to rich text: the control holds the HTML as plain text; its RTF
// passes the filter in RTF mode (tags become formatting or hidden text),
// and hidden img tags of local pictures become picture groups.
// Rich text to HTML: picture groups become img tags, the filter in HTML
// mode writes the formats as tags, the clean-up tidies them; the result's
// plain text is the element's HTML.

#include "model/rtf/CleanHtml.h"
#include "model/rtf/ConvertRtf.h"
#include "model/rtf/RichTextPictures.h"

#include <string>
#include <string_view>

class CObList;

// The RTF to load for the control's RTF of an HTML text, the tags made
// formatting, pictures embedded (`pictures` describes them in order); "{}"
// removed. False, with `work` empty, when the filter failed: the text is
// then to stay as it is.
bool HtmlTextToRtf(std::string_view controlRtf, const RtfFilterSettings& filter, const CString& pictureFolder,
                   const PictureGroupMaker& makePicture, CObList& pictures, CString& work);

// The RTF to load for the control's RTF of a rich text: its plain text is
// the HTML. `pictures` is emptied. When the filter fails the text keeps its
// words and loses its formatting.
CString RtfToHtmlText(std::string_view controlRtf, CObList& pictures, const PictureTagSettings& pictureTags,
                      const RtfFilterSettings& filter, const CleanHtmlDefaults& defaults,
                      const FontTagReader& readFont);
