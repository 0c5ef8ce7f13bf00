// The printable version as one page (golden bytes for the three answer
// placements, its buffers joined in order, no .tmp file left) and the
// preview pass that makes one element's page viewable on its own.

#include "LxrTestPaths.h"
#include "support/GoldenFiles.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "GenFixturePaths.h"
#include "SiteSnapshot.h"

#include "document/CTovrin1Doc.h"
#include "generator/GenerateCommand.h"
#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cPrintable.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using gentest::Bytes;

// Every file below `root` with its bytes.
bool AnyTmp(const fs::path& root)
{
    // Subfolders are walked as well, so a buffer left deeper down also counts. A root that does
    // not exist makes the iterator throw instead of giving false.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().extension() == ".tmp")
            return true;
    return false;
}

// Fixture that opens the sample course afresh for each test, so options and flags set on the
// document by one test do not reach the next. Its helpers drive either a whole run or one pass on
// that document.
class PrintablePreviewTest : public WithTestFolder {
protected:
    static void SetUpTestSuite() { gentest::LoadResources(); }

    void SetUp() override
    {
        doc = std::make_unique<CTovrin1Doc>();
        ASSERT_TRUE(doc->OnOpenDocument(CString::FromUtf8(kSample)));
        // Set after the open, so the fixture program folder is in force whatever opening the
        // course did to this member.
        doc->szProgDir = kProgDir;
        // The tests write to p_printable->iOptions without a null check, so a course without that
        // element gets one, entered both in the pointer and in the course list.
        if (!doc->p_printable) {
            doc->p_printable = new cPrintable;
            doc->lstElem.AddTail(doc->p_printable);
        }
    }

    CString Out(const char16_t* name)
    {
        // The trailing slash lets callers append a bare file name. The result of CreateDirectory
        // is not looked at, so asking for the same folder again is fine, as PassLines does for
        // each of its cases.
        const CString out = folder(name) + u"/";
        CreateDirectory(out);
        return out;
    }

    // The first element of the kind in the course list, or in the back matter.
    POSITION First(int type) const
    {
        for (const CObList* list : {&doc->lstElem, &doc->lstElem2})
            for (POSITION pos = list->GetHeadPosition(); pos;) {
                // GetNext moves pos on to the following element, so the position to return has to
                // be kept before the call.
                const POSITION here = pos;
                if (static_cast<cElem*>(list->GetNext(pos))->GetType() == type)
                    return here;
            }
        return nullptr;
    }

    // Gives the 1-based chapter of a position by counting chapter heads on the way to it: a page
    // after the second head gives 2, an element before the first head gives 0.
    int ChapterOf(POSITION target) const
    {
        int chapter = 0;
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            const POSITION here = pos;
            if (static_cast<cElem*>(doc->lstElem.GetNext(pos))->GetType() == CHAPHEAD)
                ++chapter;
            // Compared after the count is raised, so a chapter head belongs to the chapter it
            // opens and not to the one before.
            if (here == target)
                return chapter;
        }
        // Reached when the target is not in the main list, as with a back matter position from
        // lstElem2; such elements are previewed as chapter 1.
        return 1;
    }

    GenOutcome Preview(const CString& out, POSITION pos)
    {
        // Made on first use and then kept, so several previews in one test share one element and
        // do not add more to the list.
        if (!doc->p_lastGen) {
            doc->p_lastGen = new cLastGen;
            doc->lstElem.AddTail(doc->p_lastGen);
        }
        // The output folder reaches the run through this element, since RunGeneration is given an
        // empty folder name below.
        doc->p_lastGen->SetFolder(out);
        doc->iPreview = 1;
        doc->iGenChap = ChapterOf(pos);
        doc->iGenPage = 1;
        doc->posPreview = pos;
        const GenOutcome outcome = RunGeneration(*doc, CString(), GenMode::Preview);
        // Reset so that a later run on the same document does not start out marked as a preview;
        // posPreview keeps its last value.
        doc->iPreview = 0;
        return outcome;
    }

    // A preview page of the given lines run through the preview pass alone.
    std::string PassLines(const std::string& page, int previewedType)
    {
        const CString out = Out(u"pass");
        // The page is opened by its bare name, so the output folder has to be current until the
        // pass is done; the old folder is put back before returning.
        const CString saved = GetCurrentDirectory();
        SetCurrentDirectory(out);
        doc->iPreview = 1;
        // Just the kind of the previewed element matters here, not its content: the page text
        // comes from the caller. It decides, for instance, whether the links of a FAQ are kept.
        doc->posPreview = First(previewedType);
        // Mode "wb" empties the page left by the previous case. The handle is not closed here, so
        // reading the file back below relies on FinishPreview having finished with it.
        doc->gen.fpPrint = OpenFile(u"prvw.htm", "wb");
        std::fwrite(page.data(), 1, page.size(), doc->gen.fpPrint);
        EXPECT_EQ(0, doc->FinishPreview());
        doc->iPreview = 0;
        SetCurrentDirectory(saved);
        EXPECT_FALSE(fs::exists(fs::path(out.ToUtf8()) / "print.tmp"));
        return Bytes(fs::path(out.ToUtf8()) / "prvw.htm");
    }

    std::unique_ptr<CTovrin1Doc> doc;
    MessageBoxRecorder boxes;
};

TEST_F(PrintablePreviewTest, PrintableVersionForEachAnswerPlacement)
{
    // The three runs share one document, so this also covers repeated printable runs where nothing
    // but the placement changes.
    for (int placement = 1; placement <= 3; ++placement) {
        SCOPED_TRACE(placement);
        doc->p_printable->iOptions[kPrintAnswerPlacement] = placement;
        const CString name = CString(u"print") + CString(std::to_string(placement).c_str());
        const CString out = Out(name.GetString());
        const GenOutcome outcome = RunGeneration(*doc, out, GenMode::Printable);
        EXPECT_EQ(1, outcome.result);
        const fs::path root = out.ToUtf8();
        EXPECT_FALSE(AnyTmp(root));
        const std::string print = Bytes(root / "print.htm");
        // One page: one root, closed once at its very end, with the
        // printable question script after the last page.
        EXPECT_EQ(0u, print.find("\xEF\xBB\xBF"));
        // The first and the last match being the same place means there is one closing tag.
        EXPECT_EQ(print.find("</html>"), print.rfind("</html>"));
        // The tag and its newline take 7 + 1 = 8 bytes, so in a page of 1000 bytes the match has
        // to start at 992, with nothing after it.
        EXPECT_EQ(print.size() - 8, print.rfind("</html>\n"));
        EXPECT_LT(print.find("fixture testquest.js"), print.rfind("</body>"));
        // The page lies in the root of the output folder, so a path that steps up one folder,
        // right for a page in a chapter folder, would miss the pictures from here.
        EXPECT_EQ(std::string::npos, print.find("../graphics/"));
        EXPECT_EQ(std::string::npos, print.find("../images/"));
        // The back matter follows the pages.
        const std::size_t glossary = print.find("class=\"gloss");
        // This must stop the test: npos is the largest size_t, so a missing glossary would make
        // the order check below pass.
        ASSERT_NE(std::string::npos, glossary);
        EXPECT_LT(print.rfind("01che03"), glossary);

        // The page is copied to a folder of its own so that the golden comparison covers print.htm
        // and not the rest of the run's output.
        const CString picked = folder(u"golden-") + name + u"/";
        CreateDirectory(picked);
        ASSERT_TRUE(CopyFile(out + u"print.htm", picked + u"print.htm", FALSE));
        ExpectGoldenFolder(picked, u"print-answers" + CString(std::to_string(placement).c_str()));
    }
}

TEST_F(PrintablePreviewTest, BufferThatCannotBeCreatedEndsTheRunCleanly)
{
    doc->p_printable->iOptions[kPrintAnswerPlacement] = 3;
    for (const char* blocked : {"gloss.tmp", "print.tmp"}) {
        SCOPED_TRACE(blocked);
        boxes.Clear();
        const CString out = Out(CString::FromUtf8(std::string("blocked-") + blocked).GetString());
        // A folder in the buffer's place in the run's private folder cannot
        // be opened as a file.
        const CString scratch = Out(CString::FromUtf8(std::string("scratch-") + blocked).GetString());
        fs::create_directory(fs::path(scratch.ToUtf8()) / blocked);
        const CString saved = GetCurrentDirectory();
        SetCurrentDirectory(out);
        // OpenPrintFiles is called directly, without RunGeneration, so the state it works from is
        // set by hand: the print flag, the extension and the private folder.
        doc->iPrint = 1;
        doc->gen.szExt = u".htm";
        doc->gen.szScratch = scratch;
        EXPECT_EQ(-1, doc->OpenPrintFiles());
        // Called after the failed open on purpose: the checks below expect the handles to be null
        // and the other buffer to be gone once the run has ended.
        doc->EndRun();
        doc->gen.szScratch.Empty();
        doc->iPrint = 0;
        SetCurrentDirectory(saved);
        // Asserted, because boxes[0] is read next.
        ASSERT_EQ(1, boxes.Count());
        CString message;
        message.Format(gentest::Res(14501), CString::FromUtf8(blocked));
        EXPECT_EQ(message, boxes[0].text);
        EXPECT_EQ(nullptr, doc->gen.fpPrint);
        EXPECT_EQ(nullptr, doc->gen.fpGloss);
        EXPECT_EQ(nullptr, doc->gen.fpPrintAnswers);
        // Whichever buffer was not blocked must be gone too, whether or not it had been opened
        // before the failure.
        const char* other = std::string(blocked) == "gloss.tmp" ? "print.tmp" : "gloss.tmp";
        EXPECT_FALSE(fs::exists(fs::path(scratch.ToUtf8()) / other));
        EXPECT_TRUE(fs::is_empty(out.ToUtf8()));
    }
}

// Without a temporary folder the run's own files go to the program's data
// folder; with neither, the run says so and writes nothing.
TEST_F(PrintablePreviewTest, WithoutAPrivateFolderTheRunWritesNothing)
{
    // Copied into strings because setenv may invalidate what getenv returned. Both variables have
    // to be set beforehand, as a std::string cannot be built from a null pointer.
    const std::string temp = std::getenv("TMPDIR");
    const std::string data = std::getenv("XDG_DATA_HOME");
    const CString missing = folder(u"no-such-folder/");
    ::setenv("TMPDIR", NativePath(missing).c_str(), 1);
    {
        SCOPED_TRACE("data folder");
        const CString out = Out(u"fallback");
        EXPECT_EQ(1, RunGeneration(*doc, out, GenMode::Printable).result);
        // Falling back has to be silent about the private folder: a message naming it would mean
        // that the failed first choice was reported. Other messages are allowed.
        for (int i = 0; i < boxes.Count(); ++i)
            EXPECT_EQ(-1, boxes[i].text.Find(u"lxr-run")) << boxes[i].text.ToUtf8();
        EXPECT_TRUE(fs::exists(fs::path(out.ToUtf8()) / "print.htm"));
        EXPECT_FALSE(AnyTmp(out.ToUtf8()));
    }
    {
        SCOPED_TRACE("none");
        // A data folder below a plain file cannot be made.
        folder.WriteFile(u"plain", "x");
        ::setenv("XDG_DATA_HOME", NativePath(folder(u"plain/data")).c_str(), 1);
        const CString out = Out(u"none");
        for (const GenMode mode : {GenMode::Site, GenMode::Printable}) {
            boxes.Clear();
            EXPECT_EQ(-1, RunGeneration(*doc, out, mode).result);
            ASSERT_EQ(1, boxes.Count());
            CString message;
            // The message names the folder that was tried first, below the temporary folder,
            // although the data folder failed as well.
            message.Format(gentest::Res(23921), missing + u"lxr-run0001/");
            EXPECT_EQ(message, boxes[0].text);
            EXPECT_TRUE(fs::is_empty(out.ToUtf8()));
        }
    }
    ::setenv("TMPDIR", temp.c_str(), 1);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    // The run must not create the missing temporary folder itself to get its private folder.
    EXPECT_FALSE(fs::exists(NativePath(missing)));
}

TEST_F(PrintablePreviewTest, StoppedPrintableRunLeavesNoBuffers)
{
    // No private folder is set in this test, so the buffers are looked for in the current folder,
    // which is why the output folder is made current first.
    doc->p_printable->iOptions[kPrintAnswerPlacement] = 3;
    const CString out = Out(u"stopped");
    const CString saved = GetCurrentDirectory();
    SetCurrentDirectory(out);
    doc->iPrint = 1;
    doc->gen.szExt = u".htm";
    ASSERT_EQ(0, doc->OpenPrintFiles());
    EXPECT_TRUE(fs::exists(fs::path(out.ToUtf8()) / "print.tmp"));
    EXPECT_TRUE(fs::exists(fs::path(out.ToUtf8()) / "gloss.tmp"));
    // Stands in for a stop in mid-run: the buffers are open and nothing has joined them yet.
    // EndRun must remove them but leave print.htm in place.
    doc->gen.iStopped = 1;
    doc->EndRun();
    doc->iPrint = 0;
    SetCurrentDirectory(saved);
    EXPECT_FALSE(AnyTmp(out.ToUtf8()));
    EXPECT_TRUE(fs::exists(fs::path(out.ToUtf8()) / "print.htm"));
}

TEST_F(PrintablePreviewTest, PreviewPassRewritesOnlyWhatLeadsAway)
{
    struct Case {
        const char* name;
        std::string in;
        std::string out;
        int previewed;
    };
    // A relative href becomes "#" whatever its quoting, so "../quiz/q.js" is replaced whole, while
    // a src such as "../images/a.png" merely loses its "../". Handlers keep their text under
    // another attribute name, and a line ending in "\r\n" comes out with "\n".
    const Case cases[] = {
        {"handlers in every letter case",
         "<a href=\"http://x.example/\" onclick=\"a()\" OnClick=\"b()\" onClick=\"c()\" ONCLICK=\"d()\">x</a>\n",
         "<a href=\"http://x.example/\" OnNothing=\"a()\" OnNothing=\"b()\" OnNothing=\"c()\" OnNothing=\"d()\">x</a>\n",
         PAGEHEAD},
        {"relative targets go, the same target elsewhere in the line stays",
         "<a href=\"02why01.htm\">next</a> see 02why01.htm <a href='02why01.htm'>again</a>\n",
         "<a href=\"#\">next</a> see 02why01.htm <a href='#'>again</a>\n", PAGEHEAD},
        {"addresses with a scheme or from the root stay; unquoted values end at a blank",
         "<a href=\"mailto:a@b.example\">m</a><a href=/x.htm>r</a><A HREF=page.htm target=_x>u</A>\r\n",
         "<a href=\"mailto:a@b.example\">m</a><a href=/x.htm>r</a><A HREF=# target=_x>u</A>\n", PAGEHEAD},
        {"only href values: a src of the same name stays",
         "<a href=\"pic.png\"><img src=\"pic.png\"></a>\n", "<a href=\"#\"><img src=\"pic.png\"></a>\n", PAGEHEAD},
        {"paths one folder up lead down", "<img src=\"../images/a.png\"><a href=\"../quiz/q.js\">q</a>\n",
         "<img src=\"images/a.png\"><a href=\"#\">q</a>\n", PAGEHEAD},
        {"a FAQ keeps its in-page links", "<a href=\"#q1\">Q</a><a href=\"faqs.htm#q2\">Q2</a>\n",
         "<a href=\"#q1\">Q</a><a href=\"faqs.htm#q2\">Q2</a>\n", FAQHEAD},
        {"a tag without its end", "<a href=\"x.htm\" class=\"y\"\n", "<a href=\"#\" class=\"y\"\n", PAGEHEAD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The byte order mark is put before both texts, so the pass has to carry it through once
        // and still handle the line that follows it directly.
        EXPECT_EQ("\xEF\xBB\xBF" + c.out, PassLines("\xEF\xBB\xBF" + c.in, c.previewed));
    }
}

TEST_F(PrintablePreviewTest, PreviewOfEachKindWritesOnlyItsPageAndPictures)
{
    const CString out = Out(u"site");
    // The whole site is written first, so the pictures a preview needs are already there and
    // prvw.htm is the one file a preview may add.
    ASSERT_EQ(1, RunGeneration(*doc, out, GenMode::Site).result);
    const fs::path root = out.ToUtf8();
    const std::map<std::string, std::string> before = Snapshot(root);

    const CString picked = folder(u"golden-preview") + u"/";
    CreateDirectory(picked);
    const int kinds[] = {CLASSHEAD, CHAPHEAD, PAGEHEAD, QZHEAD, TMMHEAD, SBSHEAD, TRYHEAD,
                         TSTHEAD,   DDHEAD,   GLOSSHEAD, FAQHEAD, CONHEAD};
    for (const int kind : kinds) {
        SCOPED_TRACE(kind);
        const POSITION pos = First(kind);
        // A kind that the sample course lacks is skipped, and then has no page in the golden
        // comparison either.
        if (!pos)
            continue;
        boxes.Clear();
        const GenOutcome outcome = Preview(out, pos);
        EXPECT_EQ(1, outcome.result);
        EXPECT_FALSE(AnyTmp(root));
        std::map<std::string, std::string> after = Snapshot(root);
        ASSERT_EQ(1u, after.count("prvw.htm"));
        const std::string page = after["prvw.htm"];
        EXPECT_EQ(std::string::npos, page.find("../graphics/"));
        EXPECT_EQ(std::string::npos, page.find("onclick=")) << "handlers neutralised";
        // Taken out so that the rest can be compared with the snapshot from before; the next kind
        // overwrites the file on disk.
        after.erase("prvw.htm");
        EXPECT_EQ(before, after) << "only the preview page is new";
        char name[32];
        // Each preview has the same file name, so the copy is named by its kind, padded to three
        // digits: 7 would give kind007.htm.
        std::snprintf(name, sizeof name, "kind%03d.htm", kind);
        ASSERT_TRUE(CopyFile(out + u"prvw.htm", picked + CString::FromUtf8(name), FALSE));
    }
    ExpectGoldenFolder(picked, u"preview-kinds");
}

TEST_F(PrintablePreviewTest, PreviewCopiesItsPicturesIntoAFreshFolder)
{
    // No site run comes first here, so a picture found in this folder was put there by the preview
    // itself.
    const CString out = Out(u"fresh");
    const POSITION pos = First(PAGEHEAD);
    ASSERT_NE(nullptr, pos);
    ASSERT_EQ(1, Preview(out, pos).result);
    const fs::path root = out.ToUtf8();
    const std::string page = Bytes(root / "prvw.htm");
    const std::size_t src = page.find("src=\"graphics/");
    ASSERT_NE(std::string::npos, src);
    // The searched text is 14 characters long, so this is where the file name starts. With a match
    // at 100 and the name a.png, the name starts at 114, the closing quote is at 119 and 5
    // characters are taken.
    const std::size_t start = src + 14;
    const std::string picture = page.substr(start, page.find('"', start) - start);
    EXPECT_TRUE(fs::exists(root / "graphics" / picture)) << picture;
    EXPECT_FALSE(AnyTmp(root));
}

} // namespace
