// Saving a course as a master course file: what the master holds for the
// parts ticked, the files gathered with it, what it must never carry, and
// the master record the course keeps afterwards.

#include "ProjectTestKit.h"

#include "document/masters/MasterSaveRequest.h"
#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cColors.h"
#include "model/elements/cFigure.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cMaster.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTxtList.h"
#include "document/project/ElemFactory.h"
#include "platform/core/FileSystem.h"

#include <algorithm>

using namespace projecttest;

namespace {

// Gives the tests a new course, a save request and a list for reading the master back. A test puts
// elements and files into the course, ticks options and calls SaveAndLoad, which leaves the file's
// raw bytes in `bytes` and its elements in `loaded`. The request's scratch folder stays until
// TearDown, so a test can look there for the files the save gathered.
class DocSaveMaster : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        doc->NewCourse();
        // An easily recognised colour: later tests look for it both in the master's colour element
        // and in the registration's title colour.
        doc->p_classHead->clrTitle = 0x123456;
        request.szScratchDir = doc->MakeImportFolder();
        // Paths in this folder are made by plain joining, so an empty name would turn them into
        // paths relative to the current folder.
        ASSERT_FALSE(request.szScratchDir.IsEmpty());
    }
    void TearDown() override
    {
        CTovrin1Doc::EmptyList(loaded);
        // The folder is emptied first, because RemoveDirectory takes an empty folder only.
        CTovrin1Doc::ClearScratchFolder(request.szScratchDir, 1);
        RemoveDirectory(request.szScratchDir);
    }

    // An element put among the course-wide settings, before the first chapter.
    template <class T>
    T* Add(int type)
    {
        // The cast is unchecked, so T must fit the class CreateElem makes for the code. Callers
        // that need no members of the class, as for FONT, pass plain cElem.
        auto* elem = static_cast<T*>(CreateElem(type));
        doc->lstElem.InsertBefore(doc->posChap[0], elem);
        return elem;
    }

    // A file of the course's working folder.
    void WorkFile(const CString& relative, std::string_view bytes)
    {
        // WriteFile wants a path relative to the test folder, so that folder's part is cut from
        // the front of the working folder's path. With /t/ and /t/work/, images/logo.png becomes
        // work/images/logo.png. This needs the working folder to lie below the test folder.
        folder.WriteFile(doc->szTempDir.Mid(folder.Path().GetLength()) + relative, bytes);
    }

    // Ticks add up: an option set by an earlier call stays set.
    void Tick(std::initializer_list<MasterOption> options)
    {
        for (MasterOption option : options)
            request.iOption[option] = 1;
    }

    // Saves the master to masters/<name> and reads it back into `loaded`.
    void SaveAndLoad(const CString& name = u"look.lxf")
    {
        CreateDirectory(folder(u"masters"));
        ASSERT_TRUE(doc->SaveAsMaster(folder(u"masters/") + name, request));
        bytes = folder.ReadFile(u"masters/" + name);
        // Reading gets a scratch folder of its own, so that whatever Scratch() finds afterwards
        // was put there by the save and not by the load.
        const CString readScratch = doc->MakeImportFolder();
        // The path comes from the request and not from `name`, because the save may have added the
        // ending to it.
        ASSERT_TRUE(doc->LoadMasterFile(request.szMasterPath, loaded, readScratch));
        CTovrin1Doc::ClearScratchFolder(readScratch, 1);
        RemoveDirectory(readScratch);
    }

    // Gives the first element with this code, or null if the master has none. As in Add, the
    // caller answers for T fitting the code.
    template <class T>
    T* Loaded(int type)
    {
        for (POSITION pos = loaded.GetHeadPosition(); pos;)
            if (auto* elem = static_cast<cElem*>(loaded.GetNext(pos)); elem->iType == type)
                return static_cast<T*>(elem);
        return nullptr;
    }

    CString Scratch(const CString& relative) const { return request.szScratchDir + relative; }

    MasterSaveRequest request;
    CObList loaded{10};
    // The file exactly as written, for checks on text that must or must not be in it wherever it
    // stands.
    std::string bytes;
};

// Just a final .lxf, in any case of letters, counts as the ending and is left out of the title.
// Other dots belong to the name: "Safety v1.5" keeps its ".5" and gets .lxf added. A backslash
// separates folders like a slash.
TEST_F(DocSaveMaster, TheFileNameGivesTheMastersName)
{
    struct Case {
        const char16_t* typed;
        const char16_t* written;
        const char16_t* title;
    };
    const Case cases[] = {
        {u"masters/intro", u"masters/intro.lxf", u"intro"},
        {u"masters/intro.old.lxf", u"masters/intro.old.lxf", u"intro.old"},
        {u"masters/Safety v1.5", u"masters/Safety v1.5.lxf", u"Safety v1.5"},
        {u"masters/notes.txt", u"masters/notes.txt.lxf", u"notes.txt"},
        {u"masters\\blue.LXF", u"masters/blue.LXF", u"blue"},
    };
    CreateDirectory(folder(u"masters"));
    // One course and one request go through all the cases, so path, title and record must be set
    // anew by each save and not kept from the one before.
    for (const Case& c : cases) {
        EXPECT_TRUE(doc->SaveAsMaster(folder(c.typed), request)) << NativePath(c.typed);
        EXPECT_EQ(folder(c.written), request.szMasterPath);
        EXPECT_TRUE(PathExists(folder(c.written))) << NativePath(c.written);
        EXPECT_EQ(CString(c.title), request.szMasterTitle);
        ASSERT_NE(nullptr, doc->p_master);
        EXPECT_EQ(CString(c.title), doc->p_master->szMasterName);
    }
    EXPECT_EQ(0, boxes.Count());
    // The master record is an element of the course, so the course has to count as modified and be
    // saved itself to keep it.
    EXPECT_TRUE(doc->IsModified());
    // The record stands among the settings, before the first chapter.
    const auto codes = Codes(doc->lstElem);
    // Five saves leave one record: a later save must not add another beside it.
    EXPECT_EQ(1, std::ranges::count(codes, MASTER));
    EXPECT_EQ(CHAPHEAD, codes.back());
}

// A picture set holds both colours and file names. With colours ticked and graphics not, the set
// must travel with its colours and options but without its files.
TEST_F(DocSaveMaster, ColoursAloneGiveColourElementsOnly)
{
    // Set on the class head, yet expected in a COLORS element: a master takes the colours over
    // without carrying the class head.
    doc->p_classHead->clrSide = 0x00AA00;
    doc->p_classHead->iSideWidth = 177;
    auto* set = Add<cGraphSet>(GRAPHSET);
    set->clrBack = 0x0000FF;
    set->iOpt[3] = 7;
    set->szFile[0] = u"mine.png";
    set->iFrom[0] = 1;
    // The font and registration elements are there to be left out, since their options are not
    // ticked.
    Add<cElem>(FONT);
    Add<cRegInfo>(REGINFO);
    Tick({MO_COLORS});
    request.szDescription = u"Green";

    SaveAndLoad();

    // The whole list is compared, order included, so an extra element fails the test as surely as
    // a missing one.
    EXPECT_EQ((std::vector<int>{VERSION, MASTER, COLORS, GRAPHSET}), Codes(loaded));
    const auto* colours = Loaded<cColors>(COLORS);
    EXPECT_EQ(0x00AA00u, colours->clrSide);
    EXPECT_EQ(0x123456u, colours->clrTitle);
    EXPECT_EQ(177, colours->iSideWidth);
    const auto* saved = Loaded<cGraphSet>(GRAPHSET);
    EXPECT_EQ(0x0000FFu, saved->clrBack);
    EXPECT_EQ(7, saved->iOpt[3]);
    EXPECT_TRUE(saved->szFile[0].IsEmpty());
    const auto* record = Loaded<cMaster>(MASTER);
    EXPECT_EQ(CString(u"look"), record->szMasterName);
    EXPECT_EQ(CString(u"Green\r\n"), record->szDescription);  // a multi-line text
}

// The course gets no registration or text list here, so the save has to supply both elements
// itself, with default texts but the course's own title colour.
TEST_F(DocSaveMaster, ACourseWithoutRegistrationGivesTheDefaultTexts)
{
    Tick({MO_COLORS, MO_REGTEXTS});

    SaveAndLoad();

    // The expected texts are taken from SetDefaults and not typed out, so the test still holds
    // when a default text is reworded.
    cRegInfo defaults;
    defaults.SetDefaults();
    cTxtList texts;
    texts.SetDefaults();
    const auto* reg = Loaded<cRegInfo>(REGINFO);
    ASSERT_NE(nullptr, reg);
    EXPECT_EQ(defaults.reg_tit, reg->reg_tit);
    EXPECT_EQ(0x123456u, reg->clrRegTitle);
    ASSERT_NE(nullptr, Loaded<cTxtList>(TXTLIST));
    // The glossary text is stored as a multi-line text and comes back with a line end added.
    EXPECT_EQ(texts.glossary + u"\r\n", Loaded<cTxtList>(TXTLIST)->glossary);
}

TEST_F(DocSaveMaster, AMasterNeverCarriesIdentitiesPasswordsOrContent)
{
    auto* reg = Add<cRegInfo>(REGINFO);
    reg->course_id = u"course-ident";
    reg->passwd = u"secret-pass";
    reg->rep_pw = u"report-pass";
    reg->reg_tit = u"Sign in here";
    auto* parms = Add<cTestInfo2>(TESTINFO2);
    parms->szText = u"Test note";
    parms->SetPair(0, u"pairname", u"pairvalue");
    Add<cElem>(AUTHOR);
    // With all options ticked, nothing can be missing merely because its option was off.
    std::ranges::fill(request.iOption, 1);

    SaveAndLoad();

    // The raw file is searched, not the loaded elements, so a secret would be found even in a
    // place the reader skips.
    for (const char* hidden : {"course-ident", "secret-pass", "report-pass", "pairname", "pairvalue"})
        EXPECT_EQ(std::string::npos, bytes.find(hidden)) << hidden;
    const auto codes = Codes(loaded);
    for (int type : {AUTHOR, CHAPHEAD, PAGEHEAD, CLASSHEAD, TSTCOLORS, TSTPTS})
        EXPECT_EQ(0, std::ranges::count(codes, type)) << type;
    EXPECT_EQ(CString(u"Sign in here"), Loaded<cRegInfo>(REGINFO)->reg_tit);
    EXPECT_EQ(CString(u"Test note\r\n"), Loaded<cTestInfo2>(TESTINFO2)->szText);
    // The test adds no CSS element of its own; the ticked option must still give exactly one.
    EXPECT_EQ(1, std::ranges::count(codes, CSS));
    // The course itself keeps its secrets.
    EXPECT_EQ(CString(u"secret-pass"), reg->passwd);
}

// Files come along in two ways: the logo because an element names it, the certificate and style
// sheet because their elements are in the course, without naming them here.
TEST_F(DocSaveMaster, FilesTheMasterUsesTravelWithIt)
{
    auto* logo = Add<cFigure>(LOGO1);
    logo->szFile = u"images/logo.png";
    WorkFile(u"images/logo.png", "logo");
    WorkFile(u"cert/cert.htm", "<html>certificate</html>");
    // Windows' thumbnail cache, which can turn up in a folder of pictures and is no part of a
    // certificate.
    WorkFile(u"cert/Thumbs.db", "x");
    WorkFile(u"css/own.css", "body {}");
    // Lies beside the logo, but no element names it, so the images folder cannot simply be copied
    // whole.
    WorkFile(u"images/unused.png", "unused");
    Add<cElem>(CERTIF);
    Add<cElem>(CSS);
    Tick({MO_LOGOS, MO_CERTIF, MO_CSS});

    SaveAndLoad();

    EXPECT_TRUE(PathExists(Scratch(u"images/logo.png")));
    EXPECT_TRUE(PathExists(Scratch(u"cert/cert.htm")));
    EXPECT_FALSE(PathExists(Scratch(u"cert/Thumbs.db")));
    EXPECT_TRUE(PathExists(Scratch(u"css/own.css")));
    EXPECT_FALSE(PathExists(Scratch(u"images/unused.png")));
    // The files are embedded in the master file itself.
    EXPECT_NE(std::string::npos, bytes.find("<html>certificate</html>"));
    ASSERT_NE(nullptr, Loaded<cFigure>(LOGO1));
    // The name stays relative to the working folder, so it fits wherever the master is unpacked.
    EXPECT_EQ(CString(u"images/logo.png"), Loaded<cFigure>(LOGO1)->szFile);
}

// A set is known to the course by name and its pictures lie in the program's folder. The master
// must carry the pictures and name them one by one, so that it no longer depends on that set.
TEST_F(DocSaveMaster, AProgramPictureSetBecomesSelfContained)
{
    doc->szProgDir = folder(u"prog/");
    // listed0.gif, the first name after the three head lines, must end up in slot 0.
    folder.WriteFile(u"prog/images/sea/graphics.lst", "Sea\nversion\n.gif .jpg\nlisted0.gif\n\n");
    for (const char* name : {"listed0.gif", "nextbtn0.gif", "3.gif", "audio.gif"})
        folder.WriteFile(CString(u"prog/images/sea/") + CString::FromUtf8(name), name);
    WorkFile(u"images/mine2.gif", "mine");
    auto* set = Add<cGraphSet>(GRAPHSET);
    set->szSetName = u"sea";
    // A full path into the program folder; of this the master may keep just the ending, .gif.
    set->szNumbers = folder(u"prog/images/sea/1.gif");
    set->iFrom[0] = 2;  // the "back" pair comes from the set
    set->iFrom[2] = 1;  // the course decides the "next" pair itself
    set->szFile[2] = u"mine2.gif";
    Tick({MO_GRAPHICS});

    SaveAndLoad();

    const auto* saved = Loaded<cGraphSet>(GRAPHSET);
    ASSERT_NE(nullptr, saved);
    EXPECT_TRUE(saved->szSetName.IsEmpty());
    EXPECT_EQ(3, saved->iNumbersFrom);
    EXPECT_EQ(CString(u".gif"), saved->szNumbers);
    EXPECT_EQ(CString(u"listed0.gif"), saved->szFile[0]);  // from the set's list
    EXPECT_EQ(CString(u"mine2.gif"), saved->szFile[2]);    // the course's own
    // Neither the set's list nor its folder has this picture, so the slot falls back to the stock
    // name without a file.
    EXPECT_EQ(CString(u"tellbtn0.gif"), saved->szFile[4]); // stock name
    EXPECT_EQ(CString(u"audio.gif"), saved->szFile[27]);
    EXPECT_TRUE(saved->szFile[42].IsEmpty());  // bar buttons get number 0: no picture
    // nextbtn0.gif is gathered from the set although the course's mine2.gif holds the "next" slot.
    for (const char16_t* name : {u"images/listed0.gif", u"images/nextbtn0.gif", u"images/3.gif", u"images/mine2.gif"})
        EXPECT_TRUE(PathExists(Scratch(name))) << NativePath(name);
}

TEST_F(DocSaveMaster, AFileThatCannotBeWrittenIsReportedAndTheRecordStillChanges)
{
    request.szDescription = u"Described";

    // The folder missing/dir was never made, so the file cannot be opened for writing.
    EXPECT_FALSE(doc->SaveAsMaster(folder(u"missing/dir/look.lxf"), request));

    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(-1, boxes[0].text.Find(u"look.lxf"));
    ASSERT_NE(nullptr, doc->p_master);
    EXPECT_EQ(CString(u"look"), doc->p_master->szMasterName);
    // No line end is added here, unlike in the tests that load a master: this text has not been
    // through a file.
    EXPECT_EQ(CString(u"Described"), doc->p_master->szDescription);
}

TEST_F(DocSaveMaster, ASecondSaveReplacesTheWholeFile)
{
    CreateDirectory(folder(u"masters"));
    // The old file is far longer than the new one. If the save wrote over it without cutting it
    // off, a tail of x's would remain.
    folder.WriteFile(u"masters/look.lxf", std::string(100000, 'x'));
    request.szDescription = u"First";
    Tick({MO_FONTS});
    Add<cElem>(FONT);

    SaveAndLoad();

    EXPECT_EQ(std::string::npos, bytes.find("xxxx"));
    // rfind with position 0 can match at the very start only, so this asks whether the file begins
    // with the UTF-8 byte order mark.
    EXPECT_EQ(0, bytes.rfind("\xEF\xBB\xBF", 0));
    EXPECT_EQ(CString(u"First\r\n"), Loaded<cMaster>(MASTER)->szDescription);
    EXPECT_NE(nullptr, Loaded<cElem>(FONT));
}

} // namespace
