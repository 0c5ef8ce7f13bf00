// An element's HTML through both conversions as the rich-text control runs
// them: shown as rich text (the control's RTF of the HTML as plain text,
// the filter in RTF mode, the result loaded), then taken back (the loaded
// text's RTF, the filter in HTML mode, the clean-up, the result's plain
// text). The control is stood in for by the RTF reader and writer it loads
// and saves through.

#include "model/rtf/RichTextConversion.h"

#include "LxrTestPaths.h"
#include "imaging/RtfPictureGroup.h"
#include "model/rtf/cPict.h"
#include "platform/core/CObList.h"
#include "platform/core/CodePage.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "support/TestFolder.h"

#include "RichTextTestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {


// The control holding plain text in its default format.
std::string PlainTextRtf(const CString& text) {
  RtfDocument doc;
  doc.defaultFace = u"Arial";
  int start = 0;
  while (true) {
    const int end = text.Find(u"\r\n", start);
    RtfParagraph para;
    RtfRun run;
    run.format.halfPoints = 24;  // the control's size, which the filter scales to the base size
    run.text = text.Mid(start, end < 0 ? text.GetLength() - start : end - start).str();
    para.runs.push_back(run);
    doc.paragraphs.push_back(para);
    if (end < 0) break;
    start = end + 2;
  }
  return WriteRtf(doc);
}

// What the control streams out after loading an RTF text.
std::string Loaded(const CString& rtf) { return WriteRtf(ReadRtf(WideToMultiByte(CP_ACP, rtf.str())).document); }


class RichTextConversionTest : public WithTestFolder {
 protected:
  void SetUp() override {
    std::ifstream in(LXR_FIXTURES_DIR "/content/picture600x300.png", std::ios::binary);
    folder.WriteFile(u"Pic.png", std::string(std::istreambuf_iterator<char>(in), {}));
    filter.baseSize = 20;
    defaults.face = u"arial";
  }
  void TearDown() override {
    while (!pictures.IsEmpty()) delete static_cast<cPict*>(pictures.RemoveHead());
  }

  // The rich text the control shows for an HTML text, as it streams it out.
  std::string ToRich(const CString& html) {
    CString work;
    EXPECT_TRUE(HtmlTextToRtf(PlainTextRtf(html), filter, folder.Path(),
                              [](const CString& path, int& w, int& h, int& ww, int& wh) {
                                return MakeRtfPictureGroup(path, RtfPictureSettings(), w, h, ww, wh);
                              },
                              pictures, work));
    const std::string rich = Loaded(work + u"\r\n");
    RefreshPictureKeys(MultiByteToWide(CP_ACP, rich), pictures);
    return rich;
  }

  CString ToHtml(const std::string& rich) {
    PictureTagSettings tags;
    tags.rootPaths = 1;
    tags.newPicture = [this](const CString&) {
      ++newPictures;
      return newPictureTag;
    };
    return HtmlOfRtf(RtfToHtmlText(rich, pictures, tags, filter, defaults, ReadFilterFontTag));
  }

  RtfFilterSettings filter;
  CleanHtmlDefaults defaults;
  CObList pictures;
  int newPictures = 0;
  CString newPictureTag;
};

TEST_F(RichTextConversionTest, RoundTrip) {
  struct Row {
    const char* name;
    const char16_t* html;
    const char16_t* back;
  };
  const Row rows[] = {
      {"text without tags", u"Plain text", u"Plain text"},
      {"character tags", u"<b>bold</b> <i>it</i> <u>un</u> <strike>st</strike> H<sub>2</sub>O x<sup>2</sup>",
       u"<b>bold</b> <i>it</i> <u>un</u> <strike>st</strike> H<sub>2</sub>O x<sup>2</sup>"},
      {"a link stays a visible tag", u"see <a href=\"http://example.org/\">this</a> page",
       u"see <a href=\"http://example.org/\">this</a> page"},
      {"a bulleted list", u"<ul class=\"list\"><li>one\r\n<li>two</ul>",
       u"<ul class=\"list\"><li>one</li>\r\n<li>two</li></ul>"},
      {"a numbered list", u"<ol class=\"numlist\"><li>one\r\n<li>two</ol>",
       u"<ol class=\"numlist\"><li>one</li>\r\n<li>two</li></ol>"},
      {"upper-case letters by the list style", u"<ol style=\"list-style-type: upper-alpha\"><li>a\r\n<li>b</ol>",
       u"<ol class=\"letlist\"><li>a</li>\r\n<li>b</li></ol>"},
      {"a font with face, size and colour name; the end tag restores the default",
       u"<font face=\"Courier New\" size=\"+2\" color=\"DARK BLUE\">x</font> y",
       u"<font size=\"+2\" color=\"#0000a0\" face=\"Courier New\">x</font> y"},
      {"right-aligned and centred paragraphs", u"<p align=\"right\">right\r\n</p><center>mid\r\n</center>end",
       u"<p align=\"right\">right</p>\r\n<center>mid\r\n</center>end"},
      {"a line break", u"a<br>b", u"a<br/>\r\nb"},
      {"a local picture keeps its attributes and gets the height it is shown at",
       u"<img src=\"graphics/Pic.png\" width=\"60\" alt=\"A\" title=\"A\"/>",
       u"<img src=\"graphics/Pic.png\" width=\"60\" height=\"30\" alt=\"A\" title=\"A\"  />"},
      {"a web picture stays as it was", u"<img src=\"http://example.org/w.png\" alt=\"w\"/>",
       u"<img src=\"http://example.org/w.png\" alt=\"w\"/>"},
      {"script and iframe", u"<script>var a = 1;</script><iframe src=\"x.htm\"></iframe>",
       u"<script>var a = 1;</script><iframe src=\"x.htm\"></iframe>"},
      {"a blank after a tag", u"<b>word</b> more", u"<b>word</b> more"},
      {"a right-to-left text", u"\u05e9\u05dc\u05d5\u05dd <b>\u05e2\u05d5\u05dc\u05dd</b>",
       u"\u05e9\u05dc\u05d5\u05dd <b>\u05e2\u05d5\u05dc\u05dd</b>"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const CString back = ToHtml(ToRich(r.html));
    EXPECT_EQ(back, CString(r.back)) << back.ToUtf8();
  }
}

// A course without a face of its own: the control shows its text in its
// own face, which is neither the course's nor the dialog's. Only looking
// at a text in rich text must not change it.
TEST_F(RichTextConversionTest, TextInTheControlsOwnFaceComesBackUnformatted) {
  defaults.face = u"sans serif";
  struct Row {
    const char* name;
    const char16_t* html;
  };
  const Row rows[] = {
      {"text without tags", u"FIRE101"},
      {"another face and back", u"a <font face=\"courier\">b</font> c"},
      {"a colour and back", u"<font color=\"#ff0000\">red</font> c"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const CString back = ToHtml(ToRich(r.html));
    EXPECT_EQ(back, CString(r.html)) << back.ToUtf8();
  }
}

TEST_F(RichTextConversionTest, FailedFilterRuns) {
  // A group closed that was never opened: the filter stops.
  CString work = u"left from an earlier run";
  EXPECT_FALSE(HtmlTextToRtf("{\\rtf1 a}} <b>b</b>}", filter, folder.Path(), nullptr, pictures, work));
  EXPECT_TRUE(work.IsEmpty()) << "no text of an earlier run is shown";

  PictureTagSettings tags;
  const CString back =
      HtmlOfRtf(RtfToHtmlText("{\\rtf1 {\\b words}} kept}", pictures, tags, filter, defaults, ReadFilterFontTag));
  EXPECT_EQ(back, CString(u"words")) << "the words stay, the formatting goes";
}

}  // namespace
