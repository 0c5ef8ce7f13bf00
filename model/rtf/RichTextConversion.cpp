/*
 * Runs the two conversions as fixed chains of text passes around the RTF filter. Pictures are
 * handled on the outer side of the filter both ways: embedded after it has turned tags into
 * formatting, and turned into tags before it runs in the other direction.
 */
#include "model/rtf/RichTextConversion.h"

#include "model/rtf/RunRtfFilter.h"
#include "platform/core/CodePage.h"

bool HtmlTextToRtf(std::string_view controlRtf, const RtfFilterSettings& filter, const CString& pictureFolder,
                   const PictureGroupMaker& makePicture, CObList& pictures, CString& work) {
  RtfFilterSettings settings = filter;
  // The caller's mode is overridden; the other settings pass through.
  settings.mode = kHtmlToRtf;
  const RtfFilterOutcome outcome = RunRtfFilter(controlRtf, settings);
  if (!outcome.Succeeded()) {
    work.Empty();
    return false;
  }
  work = MultiByteToWide(CP_ACP, outcome.output);
  // The filter leaves an empty group where the input's colour table stood.
  work.Replace(u"{}", u"");
  EmbedPictures(work, pictures, pictureFolder, makePicture);
  return true;
}

CString RtfToHtmlText(std::string_view controlRtf, CObList& pictures, const PictureTagSettings& pictureTags,
                      const RtfFilterSettings& filter, const CleanHtmlDefaults& defaults,
                      const FontTagReader& readFont) {
  CString work = MultiByteToWide(CP_ACP, controlRtf);
  PicturesToTags(work, pictures, pictureTags);
  work.TrimRight();
  // A line break typed as a tag at a paragraph end adds no paragraph.
  work.Replace(u"<BR>\r\n\\par", u"<BR/>");
  work.Replace(u"<br>\r\n\\par", u"<br/>");

  RtfFilterSettings settings = filter;
  settings.mode = kRtfToHtml;
  const RtfFilterOutcome outcome = RunRtfFilter(WideToMultiByte(CP_ACP, work.str()), settings);
  // On failure work still holds the unfiltered RTF with its picture tags, and the clean-up below
  // runs on that.
  if (outcome.Succeeded()) work = MultiByteToWide(CP_ACP, outcome.output);

  work.Replace(u"{}", u"");
  work = CleanHtmlText(work, defaults, readFont);
  // A line break tag between two tags goes.
  for (const char16_t* br : {u"><br><", u"><BR><", u"><br/><", u"><BR/><"}) work.Replace(br, u">\n<");
  work.TrimRight();
  return work;
}
