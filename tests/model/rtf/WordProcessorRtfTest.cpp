// Rich text from a word processor, both ways: committed documents converted
// to RTF by the office suite's headless converter are read as the control
// reads a paste and taken to HTML; the control's own RTF converted to HTML
// by the same converter keeps its formatting. Skipped when the converter is
// not installed.

#include "LxrTestPaths.h"
#include "model/rtf/RichTextConversion.h"

#include "model/rtf/cPict.h"
#include "platform/core/CObList.h"
#include "platform/core/CodePage.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "support/FileBytes.h"
#include "support/GoldenFiles.h"
#include "support/OfficeConverter.h"
#include "support/TestFolder.h"

#include "RichTextTestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

const std::string kWordProcDir = LXR_FIXTURES_DIR "/wordproc/";

// Skipping in SetUp keeps the test body from running, so the tests can take the converter for
// granted.
class WordProcessorRtfTest : public WithTestFolder {
 protected:
  void SetUp() override {
    if (!HaveOfficeConverter()) GTEST_SKIP() << "soffice is not installed";
  }
};

// The document goes through the converter, the RTF reader and the RTF writer before the filter
// sees it, so the filter gets the control's kind of RTF and not the word processor's.
TEST_F(WordProcessorRtfTest, PastedDocumentBecomesHtml) {
  folder.WriteFile(u"formatted.fodt", ReadBytes(kWordProcDir + "formatted.fodt"));
  ASSERT_TRUE(ConvertWithOffice(folder, u"formatted.fodt", u"rtf"));
  const RtfReadResult read = ReadRtf(folder.ReadFile(u"formatted.rtf"));
  ASSERT_TRUE(read.ok);
  // The control holds what it read and streams it out in its own RTF.
  const std::string controlRtf = WriteRtf(read.document);

  // Left empty on purpose: with no entry to match, the pasted picture counts as new and newPicture
  // is called for it.
  CObList pictures;
  PictureTagSettings tags;
  int asked = 0;
  tags.newPicture = [&](const CString& group) {
    ++asked;
    // The picture must arrive as PNG data, whatever form the converter wrote it in.
    EXPECT_GE(group.Find(u"\\pngblip"), 0);
    return CString(u"<img src=\"graphics/pasted.png\" alt=\"pasted\"/>");
  };
  RtfFilterSettings filter;
  filter.baseSize = 24;
  CleanHtmlDefaults defaults;
  defaults.face = u"liberation serif";
  const CString html = HtmlOfRtf(RtfToHtmlText(controlRtf, pictures, tags, filter, defaults, ReadFilterFontTag));
  EXPECT_EQ(asked, 1) << "the picture goes to the web-picture dialog once";

  const std::string golden = kWordProcDir + "formatted.html";
  // An update run writes the current result as the new expectation and returns before the
  // comparison, so it can't reveal a changed output. The checks above still count.
  if (UpdateGoldenRequested()) {
    std::ofstream(golden, std::ios::binary) << html.ToUtf8();
    return;
  }
  EXPECT_EQ(html.ToUtf8(), ReadBytes(golden));
}

// Builds a document by hand with bold and italic runs, two kinds of list and a picture, then looks
// for each of them in the converter's HTML.
TEST_F(WordProcessorRtfTest, ControlRtfKeepsItsFormattingInTheWordProcessor) {
  RtfDocument doc;
  doc.defaultFace = u"Arial";
  // Appends one paragraph to doc, so the order of the calls is the order in the document.
  auto para = [&](RtfNumbering numbering, std::initializer_list<RtfRun> runs) {
    RtfParagraph p;
    p.format.numbering = numbering;
    p.runs = runs;
    doc.paragraphs.push_back(p);
  };
  auto text = [](const char16_t* t, bool bold = false, bool italic = false) {
    RtfRun run;
    run.text = t;
    run.format.bold = bold;
    run.format.italic = italic;
    return run;
  };
  para(RtfNumbering::None, {text(u"bold", true), text(u" and "), text(u"italic", false, true)});
  para(RtfNumbering::Bullet, {text(u"bullet one")});
  para(RtfNumbering::Bullet, {text(u"bullet two")});
  para(RtfNumbering::Arabic, {text(u"number one")});
  RtfRun picture;
  // The picture is optional in a run and has to be created before its fields are set.
  picture.picture.emplace();
  picture.picture->kind = RtfPictureKind::Png;
  picture.picture->width = 600;
  picture.picture->height = 300;
  // Goal sizes are in twips, 15 a pixel: 600 pixels make 9000 and 300 make 4500.
  picture.picture->goalWidth = 9000;
  picture.picture->goalHeight = 4500;
  const std::string png = ReadBytes(LXR_FIXTURES_DIR "/content/picture600x300.png");
  picture.picture->data.assign(png.begin(), png.end());
  para(RtfNumbering::None, {picture});
  folder.WriteFile(u"control.rtf", WriteRtf(doc));

  ASSERT_TRUE(ConvertWithOffice(folder, u"control.rtf", u"html"));
  const std::string html = folder.ReadFile(u"control.html");
  // "<i>" and "italic" are looked for separately, which allows the converter to put other tags
  // between them.
  for (const char* part : {"<b>bold</b>", "<i>", "italic", "<ul>", "<ol>", "<img "}) {
    SCOPED_TRACE(part);
    EXPECT_NE(html.find(part), std::string::npos) << html;
  }
  int items = 0;
  // Two bullets and one number make three items; a higher count would mean that a plain paragraph
  // had become one. The search goes on one character further each time, or it would find the same
  // item forever.
  for (std::size_t at = html.find("<li>"); at != std::string::npos; at = html.find("<li>", at + 1)) ++items;
  EXPECT_EQ(items, 3);
}

}  // namespace
