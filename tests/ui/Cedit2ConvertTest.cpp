// The element text control's two forms through the real control: an
// element's HTML shown as rich text and taken back, pictures of the course
// embedded and written again, pictures new in the text through a scripted
// web-picture dialog, and pastes of rich text, plain text and a web page's
// HTML in the source form.

#include "LxrTestPaths.h"
#include "ui/Cedit2.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cFont.h"
#include "model/rtf/cPict.h"
#include "platform/core/FileSystem.h"
#include "platform/window/Clipboard.h"
#include "platform/window/KeyState.h"
#include "support/GoldenFiles.h"
#include "support/OfficeConverter.h"
#include "support/TestFolder.h"
#include "support/platform/UserInput.h"
#include "ui/RichClipboardFormats.h"
#include "ui/WebPictureLaunch.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

class ConvertHost : public CWnd, public Cedit2Host {
 public:
  CWnd* GetFormTabs() override { return nullptr; }
  int GetScrollExtent() override { return 0; }
  BOOL WheelFromEdit(UINT, short, CPoint) override { return FALSE; }
};

// Answers the web-picture dialog's runs from a queue.
class ScriptedPictures : public WebPictureLauncher {
 public:
  ScriptedPictures() : previous_(SetWebPictureLauncher(this)) {}
  ~ScriptedPictures() override { SetWebPictureLauncher(previous_); }
  WebPictureAnswer Run(const WebPictureRequest& request) override {
    requests.push_back(request);
    WebPictureAnswer answer;
    if (!answers.empty()) {
      answer.result = answers.front();
      answers.pop_front();
    }
    return answer;
  }
  std::deque<CString> answers;
  std::vector<WebPictureRequest> requests;

 private:
  WebPictureLauncher* previous_;
};

class Cedit2ConvertTest : public ResourceModuleTest {
 protected:
  void SetUp() override {
    std::ifstream in(LXR_FIXTURES_DIR "/content/picture600x300.png", std::ios::binary);
    const std::string png(std::istreambuf_iterator<char>(in), {});
    std::ofstream(std::string((doc.szTempDir + u"/Pic.png").ToUtf8()), std::ios::binary) << png;
    ASSERT_TRUE(host.Create(u"Host", u"", WS_OVERLAPPED, CRect(0, 0, 600, 500), nullptr, 0));
    ASSERT_TRUE(edit.CreateEx(0, u"RICHEDIT", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 510, 310), &host,
                              100));
    // The course text font of a new course's kind: a face and no size.
    font.SetText(u"<font face=\"Verdana\">");
    doc.p_font = &font;
    edit.Setup(&doc, 1);
  }
  void TearDown() override { doc.p_font = nullptr; }

  CString RoundTrip(const CString& html) {
    edit.SetHTML(html);
    edit.HtmlToRtf();
    edit.iForm = 0;
    return edit.GetHTML();
  }

  TestFolder folder;
  CTovrin1Doc doc;
  cFont font;
  ConvertHost host;
  Cedit2 edit;
};

TEST_F(Cedit2ConvertTest, RoundTripThroughTheControl) {
  struct Row {
    const char* name;
    const char16_t* html;
    const char16_t* back;
  };
  const Row rows[] = {
      {"text without tags", u"Plain text", u"Plain text"},
      {"character tags and a blank after a tag", u"<b>bold</b> <i>it</i> H<sub>2</sub>O",
       u"<b>bold</b> <i>it</i> H<sub>2</sub>O"},
      {"a bulleted list", u"<ul class=\"list\"><li>one\r\n<li>two</ul>", u"<ul class=\"list\"><li>one\r\n<li>two</ul>"},
      {"upper-case letters", u"<ol style=\"list-style-type: upper-alpha\"><li>a\r\n<li>b</ol>",
       u"<ol class=\"letlist\"><li>a\r\n<li>b</ol>"},
      {"a right-aligned paragraph, then a left-aligned one", u"<p align=\"right\">right\r\n</p>end",
       u"<p align=\"right\">right\r\n</p><p>end</p>"},
      {"a line break", u"a<br>b", u"a<br/>\r\nb"},
      {"a course picture", u"<img src=\"graphics/Pic.png\" width=\"60\" alt=\"A\"/>",
       u"<img src=\"graphics/Pic.png\" width=\"60\" height=\"30\" alt=\"A\"  />"},
      {"a web picture and a script", u"<img src=\"http://example.org/w.png\"/><script>var a = 1;</script>",
       u"<img src=\"http://example.org/w.png\"/><script>var a = 1;</script>"},
      {"a right-to-left text", u"\u05e9\u05dc\u05d5\u05dd <b>\u05e2\u05d5\u05dc\u05dd</b>",
       u"\u05e9\u05dc\u05d5\u05dd <b>\u05e2\u05d5\u05dc\u05dd</b>"},
      {"markup characters stored as references", u"a &lt; b &amp; c &gt; <b>d</b>", u"a &lt; b &amp; c &gt; <b>d</b>"},
      {"references shown as written", u"caf&eacute; &amp;lt; &#38; &amp;", u"caf&eacute; &amp;lt; &#38; &amp;"},
      {"a script's comparisons", u"<script>if (a < b && c > 0) f();</script>",
       u"<script>if (a < b && c > 0) f();</script>"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(RoundTrip(r.html).ToUtf8(), CString(r.back).ToUtf8());
    EXPECT_TRUE(edit.IsRichMode()) << "the control stays in the rich form";
  }
}

// What the author types in the rich form is text: '<', '>' and '&' reach
// the stored HTML as references, so the page shows them as typed; stored
// references show as their characters.
TEST_F(Cedit2ConvertTest, MarkupCharactersTypedInTheRichFormAreText) {
  const struct {
    const char16_t* typed;
    const char16_t* stored;
  } cases[] = {
      {u"A<Bolt ZQU2", u"A&lt;Bolt ZQU2"},
      {u"a < b & c", u"a &lt; b &amp; c"},
      {u"x > y &amp; z", u"x &gt; y &amp; z"},
  };
  host.ShowWindow(SW_SHOW);
  for (const auto& c : cases) {
    SCOPED_TRACE(CString(c.typed).ToUtf8());
    edit.SetHTML(u"");
    edit.HtmlToRtf();
    edit.iForm = 0;
    UserInput::ClickMiddle(&edit);
    UserInput::Type(c.typed);
    const CString html = edit.GetHTML();
    EXPECT_NE(html.Find(c.stored), -1) << html.ToUtf8();
    EXPECT_EQ(html.Find(u"<B"), -1) << html.ToUtf8();
  }
  edit.SetHTML(u"1 &lt; 2 &amp;&amp; 3 &gt; 2");
  edit.HtmlToRtf();
  CString shown;
  edit.GetWindowText(shown);
  EXPECT_EQ(shown.ToUtf8(), "1 < 2 && 3 > 2") << "the rich form shows the characters";
}

TEST_F(Cedit2ConvertTest, CoursePicturesAreEmbeddedWithTheirKeys) {
  edit.SetHTML(u"<img src=\"graphics/Pic.png\"/> and <img src=\"graphics/Pic.png\" width=\"100\"/>");
  edit.HtmlToRtf();
  ASSERT_EQ(edit.lstPict.GetCount(), 2);
  const std::string rtf = edit.StreamOutBytes(SF_RTF);
  for (POSITION pos = edit.lstPict.GetHeadPosition(); pos;) {
    const auto* pict = static_cast<cPict*>(edit.lstPict.GetNext(pos));
    EXPECT_EQ(pict->iLoadedWidth, 600);
    EXPECT_NE(rtf.find(pict->szKey.Left(64).ToUtf8()), std::string::npos) << "the key is the control's own data";
  }
}

TEST_F(Cedit2ConvertTest, NewPicturesGoToTheWebPictureDialogAndCancelDropsThem) {
  ScriptedPictures pictures;
  pictures.answers = {u"<img src=\"graphics/new.png\" alt=\"new\"/>", u""};
  // Two pictures the text did not have: pasted ones.
  edit.SetHTML(u"a");
  edit.HtmlToRtf();
  edit.iForm = 0;
  RtfPicture p;
  p.kind = RtfPictureKind::Png;
  p.width = p.height = 4;
  p.data = {0x89, 0x50, 0x4e, 0x47, 1, 2, 3};
  edit.SetSel(1, 1);
  edit.InsertPicture(p);
  p.data.push_back(4);
  edit.InsertPicture(p);
  const CString html = edit.GetHTML();
  ASSERT_EQ(pictures.requests.size(), 2u);
  EXPECT_EQ(pictures.requests[0].outFolder.ToUtf8(), doc.szTempDir.ToUtf8());
  EXPECT_TRUE(pictures.requests[0].rootPaths);
  EXPECT_GE(pictures.requests[0].input.Find(u"\\pngblip"), 0);
  EXPECT_EQ(html.ToUtf8(), CString(u"a<img src=\"graphics/new.png\" alt=\"new\"/>").ToUtf8());
}

TEST_F(Cedit2ConvertTest, PastesInTheSourceForm) {
  const RichClipboardFormats& f = GetRichClipboardFormats();
  auto put = [](UINT format, const std::string& bytes) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(format, std::vector<BYTE>(bytes.begin(), bytes.end()));
    CloseClipboard();
  };
  struct Case {
    const char* name;
    std::function<void()> fill;
    const char16_t* shown;
  };
  const Case cases[] = {
      {"a web page's HTML with non-ASCII text",
       [&] {
         put(f.html, "<html><body><!--StartFragment--><b>Gr\xC3\xBC\xC3\x9F" "e</b>\xC2\xA0x<!--EndFragment--></body>");
       },
       u"<b>Gr&#252;&#223;e</b>&#160;x"},
      {"plain text without trailing white space",
       [] {
         ASSERT_TRUE(OpenClipboard(nullptr));
         EmptyClipboard();
         SetClipboardText(u"caf\u00e9 <i>x</i>  \r\n");
         CloseClipboard();
       },
       u"caf\u00e9 <i>x</i>"},
      {"rich text keeps its words", [&] { put(f.rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 \\b rich\\b0  text}"); },
       u"rich text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit.SetHTML(u"");
    c.fill();
    edit.Paste();
    edit.GetSourceText();
    EXPECT_EQ(edit.szHtml.ToUtf8(), CString(c.shown).ToUtf8());
  }
}

TEST_F(Cedit2ConvertTest, ADroppedTextIsTakenNotTheClipboards) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardText(u"on the clipboard");
  CloseClipboard();
  edit.SetHTML(u"");
  COleDataObject dropped;
  const std::string text = "dropped <b>x</b>\n";
  dropped.SetMediaData("text/plain", std::vector<BYTE>(text.begin(), text.end()));
  UINT format = 0;
  EXPECT_EQ(edit.QueryAcceptData(&dropped, &format, TRUE), S_FALSE) << "the control takes nothing itself";
  edit.GetSourceText();
  EXPECT_EQ(edit.szHtml.ToUtf8(), "dropped <b>x</b>");
}

TEST_F(Cedit2ConvertTest, BackspaceAfterARichPasteShowsPlainSource) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 \\b rich\\b0  text}";
  SetClipboardData(GetRichClipboardFormats().rtf, std::vector<BYTE>(rtf.begin(), rtf.end()));
  CloseClipboard();
  edit.SetHTML(u"");
  edit.Paste();
  auto anyBold = [&] {
    for (const RtfParagraph& p : edit.GetDocument(FALSE).paragraphs)
      for (const RtfRun& r : p.runs)
        if (r.format.bold) return true;
    return false;
  };
  ASSERT_TRUE(anyBold()) << "a rich paste keeps its formats in the source form";
  edit.SetSel(edit.GetTextLength(), edit.GetTextLength());
  PressKey(&edit, VK_BACK);
  EXPECT_FALSE(anyBold());
  EXPECT_EQ(edit.GetTextRange(0, -1).ToUtf8(), "rich tex");
}

TEST_F(Cedit2ConvertTest, WordProcessorRichTextPastedIntoTheRichForm) {
  if (!HaveOfficeConverter()) GTEST_SKIP() << "soffice is not installed";
  std::ifstream in(LXR_FIXTURES_DIR "/wordproc/formatted.fodt", std::ios::binary);
  folder.WriteFile(u"formatted.fodt", std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(ConvertWithOffice(folder, u"formatted.fodt", u"rtf"));
  const std::string rtf = folder.ReadFile(u"formatted.rtf");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(GetRichClipboardFormats().rtf, std::vector<BYTE>(rtf.begin(), rtf.end()));
  CloseClipboard();

  ScriptedPictures pictures;
  pictures.answers = {u"<img src=\"graphics/pasted.png\" alt=\"pasted\"/>"};
  edit.SetHTML(u"");
  edit.HtmlToRtf();
  edit.iForm = 0;
  edit.Paste();
  const std::string html = edit.GetHTML().ToUtf8();
  EXPECT_EQ(pictures.requests.size(), 1u) << "the picture goes to the web-picture dialog once";

  const std::string golden = LXR_FIXTURES_DIR "/wordproc/formatted-control.html";
  if (UpdateGoldenRequested()) {
    std::ofstream(golden, std::ios::binary) << html;
    return;
  }
  std::ifstream expected(golden, std::ios::binary);
  EXPECT_EQ(html, std::string(std::istreambuf_iterator<char>(expected), {}));
}

}  // namespace
