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
#include "support/HtmlMeaning.h"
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

// The parent window the control needs: a real CWnd that can own a child, and the Cedit2Host
// interface in one object. Its answers are neutral (no form tabs, no scroll extent, wheel not
// handled), so what a test sees comes from the control and the document, not from a host dialog.
class ConvertHost : public CWnd, public Cedit2Host {
 public:
  CWnd* GetFormTabs() override { return nullptr; }
  int GetScrollExtent() override { return 0; }
  BOOL WheelFromEdit(UINT, short, CPoint) override { return FALSE; }
};

// Answers the web-picture dialog's runs from a queue.
class ScriptedPictures : public WebPictureLauncher {
 public:
  // The constructor installs this object and keeps the launcher it displaced; the destructor puts
  // that one back. A test must therefore keep the object alive until its last GetHTML call.
  // previous_ is declared after the queue and the request list, so both exist by the time the
  // object is installed.
  ScriptedPictures() : previous_(SetWebPictureLauncher(this)) {}
  ~ScriptedPictures() override { SetWebPictureLauncher(previous_); }
  // The request is copied before an answer is looked for, so a run beyond the scripted ones still
  // counts in requests. With the queue empty the answer stays default-constructed instead of
  // failing here; tests notice surplus runs by checking requests.size().
  WebPictureAnswer Run(const WebPictureRequest& request) override {
    requests.push_back(request);
    WebPictureAnswer answer;
    if (!answers.empty()) {
      answer.result = answers.front();
      answers.pop_front();
    }
    return answer;
  }
  // Taken from the front, one for each run. An empty string plays the cancelled dialog.
  std::deque<CString> answers;
  std::vector<WebPictureRequest> requests;

 private:
  WebPictureLauncher* previous_;
};

// Member order matters: members are destroyed in reverse, so the control goes first, then its
// parent window, then the font and the document. A new member that the control uses belongs above
// edit.
class Cedit2ConvertTest : public ResourceModuleTest {
 protected:
  // Setup comes last, when the windows exist and the document has its font. A fatal assertion here
  // makes GoogleTest skip the test body, so no test runs against a control that was not created.
  void SetUp() override {
    std::ifstream in(LXR_FIXTURES_DIR "/content/picture600x300.png", std::ios::binary);
    const std::string png(std::istreambuf_iterator<char>(in), {});
    // The picture gets the name that the tests' graphics/Pic.png tags use. Both streams are
    // binary, so the bytes arrive unchanged, and the output stream is a temporary that closes at
    // the end of this statement, so the file is complete before the control looks for it.
    std::ofstream(std::string((doc.szTempDir + u"/Pic.png").ToUtf8()), std::ios::binary) << png;
    ASSERT_TRUE(host.Create(u"Host", u"", WS_OVERLAPPED, CRect(0, 0, 600, 500), nullptr, 0));
    ASSERT_TRUE(edit.CreateEx(0, u"RICHEDIT", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 510, 310), &host,
                              100));
    // The course text font of a new course's kind: a face and no size.
    font.SetText(u"<font face=\"Verdana\">");
    // The document only points at the fixture's font, so a test can change the course font later
    // with font.SetText alone.
    doc.p_font = &font;
    edit.Setup(&doc, 1);
  }
  // The font is declared after the document and so is destroyed before it. Clearing the pointer
  // keeps the document from holding the address of a dead font while it is destroyed itself.
  void TearDown() override { doc.p_font = nullptr; }

  // One full switch: source in, converted to the rich form, then read back as HTML. The order is
  // fixed, and iForm is set between HtmlToRtf and GetHTML, as in the other tests that read the
  // rich form back. Since SetHTML replaces the text, calls can follow each other, and a result can
  // be fed in again to check that it is stable.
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
  // Where back differs from html, the control writes its own regular form: list items are closed,
  // upper-alpha becomes the class letlist, and a line break becomes <br/> with a new line. The
  // picture row also gains a height: the file is 600 by 300, so width 60 gives 300 * 60 / 600 =
  // 30. In the references row &amp;lt; has to stay as it is; resolving it twice would turn shown
  // text into a tag bracket.
  const Row rows[] = {
      {"text without tags", u"Plain text", u"Plain text"},
      {"character tags and a blank after a tag", u"<b>bold</b> <i>it</i> H<sub>2</sub>O",
       u"<b>bold</b> <i>it</i> H<sub>2</sub>O"},
      {"a bulleted list", u"<ul class=\"list\"><li>one\r\n<li>two</ul>",
       u"<ul class=\"list\"><li>one</li>\r\n<li>two</li></ul>"},
      {"upper-case letters", u"<ol style=\"list-style-type: upper-alpha\"><li>a\r\n<li>b</ol>",
       u"<ol class=\"letlist\"><li>a</li>\r\n<li>b</li></ol>"},
      {"a right-aligned paragraph, then text", u"<p align=\"right\">right\r\n</p>end",
       u"<p align=\"right\">right</p>\r\nend"},
      {"a line break", u"a<br>b", u"a<br/>\r\nb"},
      {"a course picture", u"<img src=\"graphics/Pic.png\" width=\"60\" alt=\"A\"/>",
       u"<img src=\"graphics/Pic.png\" width=\"60\" height=\"30\" alt=\"A\"  />"},
      {"a web picture and a script", u"<img src=\"http://example.org/w.png\"/><script>var a = 1;</script>",
       u"<img src=\"http://example.org/w.png\"/><script>var a = 1;</script>"},
      {"a right-to-left text", u"\u05e9\u05dc\u05d5\u05dd <b>\u05e2\u05d5\u05dc\u05dd</b>",
       u"\u05e9\u05dc\u05d5\u05dd <b>\u05e2\u05d5\u05dc\u05dd</b>"},
      {"markup characters stored as references", u"a &lt; b &amp; c &gt; <b>d</b>", u"a &lt; b &amp; c &gt; <b>d</b>"},
      {"references shown as their characters", u"caf&eacute; &amp;lt; &#38; &amp;", u"caf\u00e9 &amp;lt; &amp; &amp;"},
      {"a script's comparisons", u"<script>if (a < b && c > 0) f();</script>",
       u"<script>if (a < b && c > 0) f();</script>"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Both sides are compared as UTF-8 strings, so a failure prints the text itself. EXPECT, not
    // ASSERT, lets the remaining rows run.
    EXPECT_EQ(RoundTrip(r.html).ToUtf8(), CString(r.back).ToUtf8());
    EXPECT_TRUE(edit.IsRichMode()) << "the control stays in the rich form";
  }
}

// What the author types in the rich form is text: '<', '>' and '&' reach
// the stored HTML as references, so the page shows them as typed; stored
// references show as their characters.
TEST_F(Cedit2ConvertTest, MarkupCharactersTypedInTheRichFormAreText) {
  // The last row types a reference that is already written out: &amp; is expected once in the
  // stored HTML, not escaped again to &amp;amp;.
  const struct {
    const char16_t* typed;
    const char16_t* stored;
  } cases[] = {
      {u"A<Bolt ZQU2", u"A&lt;Bolt ZQU2"},
      {u"a < b & c", u"a &lt; b &amp; c"},
      {u"x > y &amp; z", u"x &gt; y &amp; z"},
  };
  // The control has WS_VISIBLE, but a child window is visible only when its parent is, and the
  // simulated mouse and keyboard input needs a window on screen.
  host.ShowWindow(SW_SHOW);
  for (const auto& c : cases) {
    SCOPED_TRACE(CString(c.typed).ToUtf8());
    edit.SetHTML(u"");
    edit.HtmlToRtf();
    edit.iForm = 0;
    // Type names no window, so the click has to come first to direct the keys to the control.
    UserInput::ClickMiddle(&edit);
    UserInput::Type(c.typed);
    const CString html = edit.GetHTML();
    // A search instead of an equality, so that markup around the typed words does not matter. The
    // next check catches the first case going wrong: an unescaped "A<Bolt" would contain "<B".
    EXPECT_NE(html.Find(c.stored), -1) << html.ToUtf8();
    EXPECT_EQ(html.Find(u"<B"), -1) << html.ToUtf8();
  }
  // The opposite direction: only what the control shows is read, so this part needs neither iForm
  // nor GetHTML.
  edit.SetHTML(u"1 &lt; 2 &amp;&amp; 3 &gt; 2");
  edit.HtmlToRtf();
  CString shown;
  edit.GetWindowText(shown);
  EXPECT_EQ(shown.ToUtf8(), "1 < 2 && 3 > 2") << "the rich form shows the characters";
}

TEST_F(Cedit2ConvertTest, CoursePicturesAreEmbeddedWithTheirKeys) {
  // The same file twice, once with a width of its own: each tag must get its own entry in lstPict,
  // not share one.
  edit.SetHTML(u"<img src=\"graphics/Pic.png\"/> and <img src=\"graphics/Pic.png\" width=\"100\"/>");
  edit.HtmlToRtf();
  ASSERT_EQ(edit.lstPict.GetCount(), 2);
  const std::string rtf = edit.StreamOutBytes(SF_RTF);
  // GetNext returns the entry and moves pos on; pos is null after the last one, which ends the
  // loop.
  for (POSITION pos = edit.lstPict.GetHeadPosition(); pos;) {
    const auto* pict = static_cast<cPict*>(edit.lstPict.GetNext(pos));
    // The loaded width is that of the file, so it is 600 for the second picture too, although its
    // tag says 100.
    EXPECT_EQ(pict->iLoadedWidth, 600);
    EXPECT_NE(rtf.find(pict->szKey.Left(64).ToUtf8()), std::string::npos) << "the key is the control's own data";
  }
}

TEST_F(Cedit2ConvertTest, NewPicturesGoToTheWebPictureDialogAndCancelDropsThem) {
  ScriptedPictures pictures;
  // The first picture gets a tag, the second is cancelled.
  pictures.answers = {u"<img src=\"graphics/new.png\" alt=\"new\"/>", u""};
  // Two pictures the text did not have: pasted ones.
  edit.SetHTML(u"a");
  edit.HtmlToRtf();
  edit.iForm = 0;
  RtfPicture p;
  p.kind = RtfPictureKind::Png;
  p.width = p.height = 4;
  p.data = {0x89, 0x50, 0x4e, 0x47, 1, 2, 3};
  // The caret goes behind the "a", which is why the expected HTML starts with that letter.
  edit.SetSel(1, 1);
  edit.InsertPicture(p);
  // One more byte makes the second picture's data differ from the first, so the test inserts two
  // distinct pictures.
  p.data.push_back(4);
  edit.InsertPicture(p);
  const CString html = edit.GetHTML();
  // Fatal, because the lines below index the first request.
  ASSERT_EQ(pictures.requests.size(), 2u);
  EXPECT_EQ(pictures.requests[0].outFolder.ToUtf8(), doc.szTempDir.ToUtf8());
  EXPECT_TRUE(pictures.requests[0].rootPaths);
  EXPECT_GE(pictures.requests[0].input.Find(u"\\pngblip"), 0);
  // The cancelled picture leaves nothing behind, neither a tag nor a blank.
  EXPECT_EQ(html.ToUtf8(), CString(u"a<img src=\"graphics/new.png\" alt=\"new\"/>").ToUtf8());
}

TEST_F(Cedit2ConvertTest, PastesInTheSourceForm) {
  const RichClipboardFormats& f = GetRichClipboardFormats();
  // Empties the clipboard before filling it, so the given format is the only one put there and
  // Paste cannot pick another. The assertion leaves only this lambda; the calling test carries on
  // with its own checks.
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
         // The bytes are UTF-8: C3 BC is character 252, C3 9F is 223 and C2 A0 is 160, which are
         // the numeric references expected below. The literal is split before the "e" because a
         // hex escape would otherwise take that letter as another digit. Only what stands between
         // the fragment markers may reach the control.
         put(f.html, "<html><body><!--StartFragment--><b>Gr\xC3\xBC\xC3\x9F" "e</b>\xC2\xA0x<!--EndFragment--></body>");
       },
       u"<b>Gr&#252;&#223;e</b>&#160;x"},
      {"plain text without trailing white space",
       [] {
         ASSERT_TRUE(OpenClipboard(nullptr));
         EmptyClipboard();
         // The blanks and the line break at the end must go, while the tags stay as typed, since
         // plain text pasted into the source form is source.
         SetClipboardText(u"caf\u00e9 <i>x</i>  \r\n");
         CloseClipboard();
       },
       u"caf\u00e9 <i>x</i>"},
      {"rich text keeps its words", [&] { put(f.rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 \\b rich\\b0  text}"); },
       u"rich text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a call of HtmlToRtf after this, the control stays in the source form, which is the
    // form under test.
    edit.SetHTML(u"");
    c.fill();
    edit.Paste();
    // GetSourceText goes before the look at szHtml, so that the member reflects what the paste put
    // into the control.
    edit.GetSourceText();
    EXPECT_EQ(edit.szHtml.ToUtf8(), CString(c.shown).ToUtf8());
  }
}

TEST_F(Cedit2ConvertTest, ADroppedTextIsTakenNotTheClipboards) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // A text unlike the dropped one, so that reading from the wrong source shows in the result.
  SetClipboardText(u"on the clipboard");
  CloseClipboard();
  edit.SetHTML(u"");
  COleDataObject dropped;
  const std::string text = "dropped <b>x</b>\n";
  // The line break at the end is there to be trimmed; the expected text ends with the closing tag.
  dropped.SetMediaData("text/plain", std::vector<BYTE>(text.begin(), text.end()));
  UINT format = 0;
  // TRUE marks a real drop, not a mere query. S_FALSE tells the rich edit control not to insert
  // the data, because the text has been put in already.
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
  // Walks the runs of every paragraph afresh at each call, so the same lambda serves before and
  // after the key press.
  auto anyBold = [&] {
    for (const RtfParagraph& p : edit.GetDocument(FALSE).paragraphs)
      for (const RtfRun& r : p.runs)
        if (r.format.bold) return true;
    return false;
  };
  // Guards the later check: had the paste brought no bold, the EXPECT_FALSE after the Backspace
  // would pass without proving anything.
  ASSERT_TRUE(anyBold()) << "a rich paste keeps its formats in the source form";
  // Equal ends mean a caret and no selection, so Backspace removes a single character: "rich text"
  // becomes "rich tex".
  edit.SetSel(edit.GetTextLength(), edit.GetTextLength());
  PressKey(&edit, VK_BACK);
  EXPECT_FALSE(anyBold());
  EXPECT_EQ(edit.GetTextRange(0, -1).ToUtf8(), "rich tex");
}

TEST_F(Cedit2ConvertTest, WordProcessorRichTextPastedIntoTheRichForm) {
  if (!HaveOfficeConverter()) GTEST_SKIP() << "soffice is not installed";
  std::ifstream in(LXR_FIXTURES_DIR "/wordproc/formatted.fodt", std::ios::binary);
  // The conversion works on a copy in the test's own folder, so the converter writes nothing
  // beside the fixtures.
  folder.WriteFile(u"formatted.fodt", std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(ConvertWithOffice(folder, u"formatted.fodt", u"rtf"));
  const std::string rtf = folder.ReadFile(u"formatted.rtf");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(GetRichClipboardFormats().rtf, std::vector<BYTE>(rtf.begin(), rtf.end()));
  CloseClipboard();

  ScriptedPictures pictures;
  // A single answer is enough for the one picture; a second run would get an empty answer and show
  // in the request count below.
  pictures.answers = {u"<img src=\"graphics/pasted.png\" alt=\"pasted\"/>"};
  edit.SetHTML(u"");
  edit.HtmlToRtf();
  edit.iForm = 0;
  edit.Paste();
  const std::string html = edit.GetHTML().ToUtf8();
  EXPECT_EQ(pictures.requests.size(), 1u) << "the picture goes to the web-picture dialog once";

  const std::string golden = LXR_FIXTURES_DIR "/wordproc/formatted-control.html";
  // In update mode the golden file is overwritten with what the control has just written and
  // nothing is compared, so such a run says nothing about whether the HTML is right.
  if (UpdateGoldenRequested()) {
    std::ofstream(golden, std::ios::binary) << html;
    return;
  }
  // Read as binary, because the HTML holds carriage returns and the comparison is byte for byte.
  std::ifstream expected(golden, std::ios::binary);
  EXPECT_EQ(html, std::string(std::istreambuf_iterator<char>(expected), {}));
}

}  // namespace

// A switch of form never joins two words nor two blocks: paragraphs and
// list items written on one line stay apart in the rich form and come back
// apart; a paragraph tag the rich form shows only as a paragraph of its own
// comes back as written, and so do tags it cannot show. Twice round, the
// text stays as the first round left it.
TEST_F(Cedit2ConvertTest, RoundTripKeepsBlocksApart) {
  struct Row {
    const char* name;
    const char16_t* html;
    const char16_t* back;
  };
  // Paragraphs and list items written on one line come back with a line break between them, but
  // text after a closing list follows it directly, as in "</ol>after". Tags that the rich form
  // cannot show, such as span and div, come back as written and gain no break among themselves.
  const Row rows[] = {
      {"a paragraph, then a list", u"<p>intro line one</p><ul><li>item one</li><li>item two</li></ul>",
       u"<p>intro line one</p>\r\n<ul class=\"list\"><li>item one</li>\r\n<li>item two</li></ul>"},
      {"two paragraphs on one line", u"<p>one</p><p>two</p>", u"<p>one</p>\r\n<p>two</p>"},
      {"two paragraphs on two lines", u"<p>one</p>\r\n<p>two</p>", u"<p>one</p>\r\n<p>two</p>"},
      {"paragraphs that start with letters beyond ASCII", u"<p>\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac</p><p>\u00e9t\u00e9</p>",
       u"<p>\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac</p>\r\n<p>\u00e9t\u00e9</p>"},
      {"a paragraph with attributes", u"<p class=\"note\">one</p>two",
       u"<p class=\"note\">one</p>\r\ntwo"},
      {"text, then a list", u"before<ul><li>x</li></ul>", u"before\r\n<ul class=\"list\"><li>x</li></ul>"},
      {"a numbered list, then text", u"<ol><li>one</li><li>two</li></ol>after",
       u"<ol class=\"numlist\"><li>one</li>\r\n<li>two</li></ol>after"},
      {"a nested list", u"<ul><li>a<ul><li>b</li></ul></li><li>c</li></ul>",
       u"<ul class=\"list\"><li>a\r\n<ul class=\"list\"><li>b</li></ul></li>\r\n<li>c</li></ul>"},
      {"a right-aligned paragraph, then two", u"<p align=\"right\">r</p><p>x</p><p>y</p>",
       u"<p align=\"right\">r</p>\r\n<p>x</p>\r\n<p>y</p>"},
      {"a line break", u"a<br>b<br/>\r\nc", u"a<br/>\r\nb<br/>\r\nc"},
      {"a paragraph, then a tag shown as written", u"<p>a</p><span>b</span>", u"<p>a</p>\r\n<span>b</span>"},
      {"a heading, then a paragraph", u"<h1>Head</h1><p>text</p>", u"<h1>Head</h1>\r\n<p>text</p>"},
      {"bold across words", u"<b>bold across</b> words", u"<b>bold across</b> words"},
      {"references", u"caf&eacute; &nbsp;x &amp; y", u"caf\u00e9 &nbsp;x &amp; y"},
      {"unknown tags", u"<span class=\"x\">kept</span> word <div>a</div><div>b</div>",
       u"<span class=\"x\">kept</span> word <div>a</div><div>b</div>"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const CString once = RoundTrip(r.html);
    EXPECT_EQ(once.ToUtf8(), CString(r.back).ToUtf8());
    // The first result is already in the control's regular form, so it must pass through
    // unchanged; a difference here means that the text would drift with each switch.
    EXPECT_EQ(RoundTrip(once).ToUtf8(), once.ToUtf8()) << "a second round";
  }
}

// Typed into an empty field in the rich form, the words take the field's
// own size, wherever the caret is put (a click, Ctrl+End): no size markup
// reaches the HTML, with a course font or none.
TEST_F(Cedit2ConvertTest, WordsTypedIntoAnEmptyRichFieldTakeItsOwnSize) {
  host.ShowWindow(SW_SHOW);
  // The empty string stands for a course without a font.
  const char16_t* courseFonts[] = {u"<font face=\"Verdana\">", u""};
  for (const char16_t* courseFont : courseFonts) {
    SCOPED_TRACE(CString(courseFont).ToUtf8());
    font.SetText(courseFont);
    // An empty field comes in two shapes, with no text at all and with a lone line break; both
    // must behave alike.
    for (const char16_t* before : {u"", u"\r\n"}) {
      edit.SetHTML(before);
      edit.HtmlToRtf();
      edit.iForm = 0;
      UserInput::ClickMiddle(&edit);
      // After the click, Ctrl+End moves the caret to the end of the field, so the words are typed
      // after two caret placements in a row.
      UserInput::Key(VK_END, FCONTROL);
      UserInput::Type(u"Lift with care");
      const CString html = edit.GetHTML();
      EXPECT_NE(html.Find(u"Lift with care"), -1) << html.ToUtf8();
      // A plain search for the word is enough: the typed text does not contain it, so a hit can
      // only come from markup.
      EXPECT_EQ(html.Find(u"size"), -1) << html.ToUtf8();
    }
  }
}

// Typed in the rich form where a paragraph ends (Ctrl+End, End) or starts
// (Home), the words go inside it; Return there starts a paragraph of its
// own. Round the two forms again, the text stays.
TEST_F(Cedit2ConvertTest, WordsTypedAtAParagraphsEdgeStayInside) {
  host.ShowWindow(SW_SHOW);
  struct Row {
    const char* name;
    const char16_t* html;
    std::vector<std::pair<UINT, UINT>> keys;  // virtual key, modifiers
    const char16_t* typed;
    const char16_t* back;
  };
  // The keys are pressed in order. Ctrl+Home and then End, for example, lands behind "one" in the
  // first paragraph, so " more" gives <p>one more</p> and the second paragraph is untouched.
  // Blanks in the typed text count: "more " is typed in front of "two".
  const Row rows[] = {
      {"Ctrl+End in the last paragraph", u"<p>one</p><p>two</p>", {{VK_END, FCONTROL}}, u" more",
       u"<p>one</p>\r\n<p>two more</p>"},
      {"End of the first paragraph", u"<p>one</p><p>two</p>", {{VK_HOME, FCONTROL}, {VK_END, 0}}, u" more",
       u"<p>one more</p>\r\n<p>two</p>"},
      {"Home of the last paragraph", u"<p>one</p><p>two</p>", {{VK_END, FCONTROL}, {VK_HOME, 0}}, u"more ",
       u"<p>one</p>\r\n<p>more two</p>"},
      {"End of a paragraph before a list", u"<p>intro</p><ul><li>item</li></ul>",
       {{VK_HOME, FCONTROL}, {VK_END, 0}}, u" more", u"<p>intro more</p>\r\n<ul class=\"list\"><li>item</li></ul>"},
      {"Return at the end, then words", u"<p>one</p>", {{VK_END, FCONTROL}, {VK_RETURN, 0}}, u"two",
       u"<p>one</p>\r\n<p>two</p>"},
      {"a line break inside a paragraph", u"<p>one<br>two</p>", {{VK_END, FCONTROL}}, u" more",
       u"<p>one<br/>\r\ntwo more</p>"},
      {"a line break after a paragraph", u"<p>one</p><br>two", {{VK_END, FCONTROL}}, u" more",
       u"<p>one</p>\r\n<br/>\r\ntwo more"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    edit.SetHTML(r.html);
    edit.HtmlToRtf();
    edit.iForm = 0;
    // The click only gives the control the keyboard. Each row's first key is Ctrl+Home or
    // Ctrl+End, so where the click put the caret does not matter.
    UserInput::ClickMiddle(&edit);
    for (const auto& [key, modifiers] : r.keys) UserInput::Key(key, modifiers);
    UserInput::Type(r.typed);
    const CString html = edit.GetHTML();
    EXPECT_EQ(html.ToUtf8(), CString(r.back).ToUtf8());
    // RoundTrip replaces the control's text, so the typed result has to be fetched before this.
    EXPECT_EQ(RoundTrip(html).ToUtf8(), html.ToUtf8()) << "round again";
  }
}

// Switched from source to rich text and back again and again, a text in
// the course font, whatever its size, keeps its words after the first
// switch: no font element is added at each.
TEST_F(Cedit2ConvertTest, SwitchesOfFormLeaveTheTextAsTheFirstLeftIt) {
  const char16_t* courseFonts[] = {u"<font face=\"Verdana\" size=\"+1\">", u"<font size=\"-1\">",
                                   u"<font face=\"Verdana\">"};
  const char16_t* texts[] = {u"<p>intro line one</p><ul><li>item one</li><li>item two</li></ul>",
                             u"plain <b>bold</b> words", u"<font size=\"+2\">big</font> and small"};
  for (const char16_t* courseFont : courseFonts) {
    font.SetText(courseFont);
    for (const char16_t* text : texts) {
      SCOPED_TRACE(CString(courseFont).ToUtf8() + " " + CString(text).ToUtf8());
      // The first result is the yardstick, not the source text, because the first switch may
      // rewrite the markup into the control's own form.
      const CString first = RoundTrip(text);
      CString again = first;
      // Three more rounds, each starting from the last result, so that something added at every
      // switch piles up and shows.
      for (int i = 0; i < 3; ++i) again = RoundTrip(again);
      EXPECT_EQ(again.ToUtf8(), first.ToUtf8());
      // Only texts without a font element of their own are checked; the third text brings one and
      // may keep it.
      if (CString(text).Find(u"<font") < 0) EXPECT_EQ(first.Find(u"<font"), -1) << first.ToUtf8();
    }
  }
}


// What the rich form can show (each paragraph's alignment, lists within
// lists, bold, italic, underline, faces) comes back from a switch to rich
// text and back meaning the same, read back as a tree; the HTML written is
// well formed, whatever the author wrote; a second round writes exactly
// what the first did. An author's malformed text is read as the rich form
// shows it.
TEST_F(Cedit2ConvertTest, BothSwitchesKeepWhatTheRichFormShows) {
  struct Row {
    const char* name;
    const char16_t* html;
    const char16_t* meaning = nullptr;  // the same meaning, well formed, where the HTML is not
  };
  // A row has a meaning of its own where the HTML is malformed or wraps blocks in a character tag.
  // In the crossed tags, D1 is bold, D2 bold and underlined, and D3 only underlined, so the
  // well-formed version closes the underline with the bold and opens it again for D3.
  const Row rows[] = {
      {"two centred paragraphs", u"<p align=center>A1</p><p align=center>A2</p>"},
      {"two right-aligned paragraphs, then text", u"<p align=\"right\">R1</p><p align=\"right\">R2</p>R3"},
      {"a centred block of two lines, then text", u"<center>A1\r\nA2</center>A3"},
      {"a bold paragraph", u"<p><b>B1</b></p>"},
      {"a paragraph in another face", u"<p><font face=\"Arial\">B2</font></p>"},
      {"italic and underlined words", u"<p><i>I1</i> and <u>U1</u> <em>E1</em></p>"},
      {"bold around two paragraphs", u"<b><p>X1</p><p>X2</p></b>", u"<p><b>X1</b></p><p><b>X2</b></p>"},
      {"a list in a list", u"<ul><li>C1<ul><li>C2</li></ul></li><li>C3</li></ul>"},
      {"numbers in numbers", u"<ol><li>a<ol><li>b</li><li>c</li></ol></li><li>d</li></ol>"},
      {"three levels", u"<ul><li>a<ul><li>b<ul><li>c</li></ul></li></ul></li><li>d</li></ul>"},
      {"numbers in bullets", u"<ul><li>a<ol><li>b</li></ol></li><li>c</li></ul>"},
      {"italic items", u"<ul><li><i>a</i></li><li><i>b</i></li></ul>"},
      {"bold around a list", u"<b><ul><li>a</li><li>b</li></ul></b>after",
       u"<ul><li><b>a</b></li><li><b>b</b></li></ul>after"},
      {"the issue's page",
       u"<p align=center>A1</p><p align=center>A2</p><p><b>B1</b></p><p><font face=\"Arial\">B2</font></p>"
       u"<ul><li>C1<ul><li>C2</li></ul></li><li>C3</li></ul>"},
      {"crossed tags", u"<p><b>D1 <u>D2</b> D3</u></p>", u"<p><b>D1 <u>D2</u></b><u> D3</u></p>"},
      {"a format that ends in the next paragraph", u"<p><i>E1</p><p>E2</i></p>",
       u"<p><i>E1</i></p><p><i>E2</i></p>"},
      {"end tags with nothing to end", u"<p>F1</b></u></p>F2</li>", u"<p>F1</p>F2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const HtmlMeaning meant = ReadHtmlMeaning(CString(r.meaning ? r.meaning : r.html).ToUtf8());
    // Checks the table, not the control: a row whose HTML is not well formed needs a meaning, and
    // without one the test stops here.
    ASSERT_TRUE(meant.wellFormed) << meant.fault;
    const CString once = RoundTrip(r.html);
    const HtmlMeaning back = ReadHtmlMeaning(once.ToUtf8());
    EXPECT_TRUE(back.wellFormed) << back.fault << "\n" << once.ToUtf8();
    // Only the meaning is compared with the author's text, so the control may write it with other
    // markup. The exact bytes count between the first and the second round.
    EXPECT_EQ(back.meaning, meant.meaning) << once.ToUtf8();
    EXPECT_EQ(RoundTrip(once).ToUtf8(), once.ToUtf8()) << "a second round";
  }
}
