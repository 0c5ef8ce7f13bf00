// The set operations of the graphics pages on a course's graphics set and
// working images/ folder, saving a set, the set-name cleaning, the element
// made for a course without one and the layout defaults.

#include "appearance/GraphicsSets.h"
#include "document/CTovrin1Doc.h"
#include "document/masters/MasterCopy.h"
#include "document/GraphicsSetList.h"
#include "document/project/ElemFactory.h"
#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cRegInfo.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "support/FileBytes.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the set operations on small program and course folders made on disk, then checks both the
// slot fields and the files left behind. A slot is a file name in szFile with a state in iFrom,
// and the numbered pictures have their own two fields, szNumbers and iNumbersFrom. Applying a set
// fills in names from its list, copying it in afterwards turns every slot into the course's own,
// and saving writes a set under the user's data folder. The last tests leave the folders for the
// document's element list and the layout defaults in the registry.
std::size_t At(int slot)
{
    return static_cast<std::size_t>(slot);
}

class GraphicsSetsTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        folders.progDir = folder(u"prog/");
        folders.workDir = folder(u"course/");
        folder.WriteFile(u"prog/images/backbtn0.png", "std");
        folder.WriteFile(u"prog/images/graphics.lst", "Standard\n0 0\n.png\n");
        // Writing a file and deleting it again leaves an images/ folder that exists but is empty.
        folder.WriteFile(u"course/images/.keep", "");
        DeleteFile(folder(u"course/images/.keep"));
        set.Reset();
    }
    // Writes the set's list: title, "0 0", a line of extensions, then one file name per slot. The
    // second extension, if given, is for the numbered pictures. Leading newlines in names skip
    // slots, so 16 of them put the next name on slot 16.
    void Sea(const std::string& third, const std::string& names = "")
    {
        folder.WriteFile(u"prog/images/sea/graphics.lst", "Sea\n0 0\n" + third + "\n" + names);
    }
    std::vector<std::string> WorkingImages()
    {
        std::vector<std::string> names;
        for (const CString& name : FolderFiles(folder(u"course/images/")))
            names.push_back(name.ToUtf8());
        // Sorted because a folder listing has no order to rely on.
        std::sort(names.begin(), names.end());
        return names;
    }
    GraphicsFolders folders;
    cGraphSet set;
    MessageBoxRecorder boxes;
};

TEST_F(GraphicsSetsTest, ApplyingASetNamesTheSlotsNotTheAuthorsOwn)
{
    // Forty-three blank lines leave slots 0 to 42 unnamed and put home1.gif on slot 43; the spaces
    // around it must be trimmed.
    Sea(".jpg .gif", std::string(43, '\n') + "  home1.gif  \n");
    // These two are the set's only pictures, yet slot 0 is still expected to be backbtn0.jpg: that
    // name is formed from the first extension without the file being there.
    folder.WriteFile(u"prog/images/sea/save.jpg", "x");
    folder.WriteFile(u"prog/images/sea/favicon.ico", "x");
    set.iFrom[At(23)] = cGraphSet::FROM_AUTHOR;
    set.szFile[At(23)] = u"mine.png";
    set.iFrom[At(40)] = cGraphSet::FROM_SET;
    set.szFile[At(40)] = u"old.png";
    ApplyGraphicsSet(set, folders, u"sea");

    // A pair's state lives on its first slot.
    const struct {
        int slot;
        const char16_t* name;
        int state;
    } expected[] = {
        {0, u"backbtn0.jpg", 0},  {24, u"q.jpg", 0},       {23, u"mine.png", 1},  {27, u"audio.jpg", 0},
        {28, u"sidebkg.jpg", 0},  {29, u"save.jpg", 0},    {30, u"", 0},          {40, u"", 2},
        {42, u"", 2},             {43, u"home1.gif", 0},   {54, u"", 0},          {56, u"favicon.ico", 0},
        {58, u"", 0},
    };
    // Slots 42 and 43 show the pair rule: home1.gif is named on 43, whose own state stays 0, while
    // 42 has no name but carries state 2.
    for (const auto& e : expected) {
        EXPECT_EQ(CString(e.name), set.szFile[At(e.slot)]) << "slot " << e.slot;
        EXPECT_EQ(e.state, set.iFrom[At(e.slot)]) << "slot " << e.slot;
    }
    EXPECT_EQ(CString(u"sea"), set.szSetName);
    EXPECT_EQ(2, set.iNumbersFrom);
    // Named within the set, as the slots are: the course names no folder of
    // this machine.
    EXPECT_EQ(CString(u"1.gif"), set.szNumbers);
    // The bare 1.gif needs this folder to become a path: images/ in the program folder plus the
    // set's name.
    EXPECT_EQ(folder(u"prog/images/sea/"), NumberedPicturesFolder(set, folders.progDir));
}

TEST_F(GraphicsSetsTest, TheListDecidesNumbersAndTheAuthorsPairsStay)
{
    // Numbers follow the second extension: without one, a state of 2 falls back to 0; with one, it
    // stays 2 and the name becomes 1.gif. The author's own numbers, state 1, stay even though the
    // set offers some.
    const struct {
        const char* third;
        int numbersBefore;
        int numbersAfter;
        bool numbered;
    } cases[] = {
        {".jpg", 2, 0, false},
        {".jpg .gif", 2, 2, true},
        {".jpg .gif", 1, 1, false},
        {"", 0, 0, false},
    };
    for (const auto& c : cases) {
        // After 42 blank lines the set names both halves of the pair 42 and 43, the very pair the
        // author owns below.
        Sea(c.third, std::string(42, '\n') + "home0.gif\nhome1.gif\n");
        set.Reset();
        set.iNumbersFrom = c.numbersBefore;
        set.szNumbers = c.numbersBefore == 1 ? CString(u"/pics/1.bmp") : CString(u"/old/1.png");
        // Only the first slot is marked as the author's, while the file is on the second; the mark
        // has to protect both from the set's home1.gif.
        set.iFrom[At(42)] = cGraphSet::FROM_AUTHOR;
        set.szFile[At(43)] = u"mine1.png";
        ApplyGraphicsSet(set, folders, u"sea");
        EXPECT_EQ(c.numbersAfter, set.iNumbersFrom) << c.third;
        if (c.numbered)
            EXPECT_EQ(CString(u"1.gif"), set.szNumbers);
        EXPECT_EQ(CString(u"mine1.png"), set.szFile[At(43)]) << c.third;
        EXPECT_EQ(1, set.iFrom[At(42)]);
        // An empty extension line gives no default names, so slot 0 stays blank and not "backbtn0"
        // with nothing after it.
        EXPECT_EQ(CString(*c.third ? u"backbtn0.jpg" : u""), set.szFile[At(0)]) << c.third;
    }
}

TEST_F(GraphicsSetsTest, TheStandardSetAndAMissingSetLeaveOnlyOwnSlots)
{
    // The empty name means the standard set, "gone" has no folder, and the last one has path parts
    // in it. All three must end alike, with the set name emptied too, so that the course doesn't
    // go on naming a set that wasn't applied.
    for (const char16_t* name : {u"", u"gone", u"../prog"}) {
        set.Reset();
        set.szSetName = u"before";
        set.iFrom[At(0)] = cGraphSet::FROM_SET;
        set.szFile[At(0)] = u"x.png";
        // Slot 1 has a name but no state of its own; it is cleared along with slot 0, which holds
        // the state for the pair.
        set.szFile[At(1)] = u"y.png";
        set.iFrom[At(38)] = cGraphSet::FROM_AUTHOR;
        set.szFile[At(38)] = u"own.png";
        set.iNumbersFrom = 2;
        set.szNumbers = u"/a/1.gif";
        ApplyGraphicsSet(set, folders, name);
        EXPECT_TRUE(set.szSetName.IsEmpty());
        EXPECT_TRUE(set.szFile[At(0)].IsEmpty());
        EXPECT_TRUE(set.szFile[At(1)].IsEmpty());
        EXPECT_EQ(0, set.iFrom[At(0)]);
        EXPECT_EQ(CString(u"own.png"), set.szFile[At(38)]);
        EXPECT_EQ(0, set.iNumbersFrom);
        EXPECT_TRUE(set.szNumbers.IsEmpty());
    }
}

TEST_F(GraphicsSetsTest, CopyingASetInMakesEverySlotTheCourses)
{
    Sea(".gif .gif", std::string(16, '\n') + "link.gif\n");
    // Just seven of the set's pictures exist, each with its own name as content, so the folder
    // listing below shows what was really copied.
    for (const char* name : {"backbtn0.gif", "backbtn1.gif", "link.gif", "1.gif", "2.gif", "lcap.gif", "pl.gif"})
        folder.WriteFile(u"prog/images/sea/" + CString::FromUtf8(name), name);
    folder.WriteFile(u"course/images/own.png", "own");
    set.iFrom[At(38)] = cGraphSet::FROM_AUTHOR;
    set.szFile[At(38)] = u"own.png";
    ApplyGraphicsSet(set, folders, u"sea");
    // Comes after applying, which has put the set's names on the slots.
    CopyGraphicsSetIn(set, folders, u"sea");

    // Every slot counts as the course's own now, including those whose picture the set didn't
    // have.
    for (int slot = 0; slot < cGraphSet::kSlotCount; ++slot)
        EXPECT_EQ(1, set.iFrom[At(slot)]) << "slot " << slot;
    EXPECT_EQ(CString(u"link.gif"), set.szFile[At(16)]);
    EXPECT_EQ(CString(u"pl.gif"), set.szFile[At(36)]);
    EXPECT_EQ(CString(u"own.png"), set.szFile[At(38)]);
    // Numbers copied into the course have state 3 and keep just the extension, since 1.gif and
    // 2.gif now lie in its images/ folder.
    EXPECT_EQ(3, set.iNumbersFrom);
    EXPECT_EQ(CString(u".gif"), set.szNumbers);
    EXPECT_TRUE(set.szSetName.IsEmpty());
    EXPECT_EQ((std::vector<std::string>{"1.gif", "2.gif", "backbtn0.gif", "backbtn1.gif", "lcap.gif", "link.gif",
                                        "own.png", "pl.gif"}),
              WorkingImages());
    EXPECT_EQ("own", folder.ReadFile(u"course/images/own.png"));
}

TEST_F(GraphicsSetsTest, ResettingEmptiesTheWorkingImagesButThePreviews)
{
    for (const char* name : {"own.png", "preview.png", "1.gif"})
        folder.WriteFile(u"course/images/" + CString::FromUtf8(name), "x");
    folder.WriteFile(u"outside.png", "x");
    // The link itself must go with the other working images, but the file it points to lies
    // outside the folder and must survive.
    std::filesystem::create_symlink(NativePath(folder(u"outside.png")), NativePath(folder(u"course/images/link.png")));
    // Names listed in keep are spared when the folder is emptied.
    folders.keep.push_back(u"preview.png");
    set.iFrom[At(38)] = cGraphSet::FROM_AUTHOR;
    set.szFile[At(38)] = u"own.png";
    set.iNumbersFrom = 1;
    // Unlike applying the standard set, which keeps slot 38, this drops the author's own slots and
    // numbers as well.
    ResetAllSlots(set, folders, u"");
    EXPECT_EQ(0, set.iFrom[At(38)]);
    EXPECT_TRUE(set.szFile[At(38)].IsEmpty());
    EXPECT_EQ(0, set.iNumbersFrom);
    EXPECT_EQ((std::vector<std::string>{"preview.png"}), WorkingImages());
    EXPECT_TRUE(PathExists(folder(u"outside.png")));
}

TEST(GraphicsSetNames, TypedNamesAreCleaned)
{
    // Only blanks at the front are dropped. Later ones become underscores, even at the end, and so
    // do both kinds of slash, so a typed name can't reach into another folder.
    const struct {
        const char16_t* typed;
        const char16_t* cleaned;
    } cases[] = {
        {u" my set/one", u"my_set_one"},
        {u"a\\b", u"a_b"},
        {u"\tplain", u"plain"},
        {u"end ", u"end_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.cleaned), CleanSetName(c.typed)) << CString(c.typed).ToUtf8();
}

class SavingASet : public GraphicsSetsTest {
protected:
    // Saving must write here and leave the program's own images/ folder as it was.
    CString UserSet(const CString& name) { return folder.DataHome() + u"/norvale/prog/images/" + name + u"/"; }
};

TEST_F(SavingASet, ANewSetGetsTheStandardPicturesTheOwnOnesAndItsList)
{
    folder.WriteFile(u"course/images/mine0.png", "m0");
    folder.WriteFile(u"course/images/mine1.png", "m1");
    // The mark on slot 0 covers the pair, so mine1.png on slot 1 has to be copied as well.
    set.iFrom[At(0)] = cGraphSet::FROM_AUTHOR;
    set.szFile[At(0)] = u"mine0.png";
    set.szFile[At(1)] = u"mine1.png";
    const SaveSetResult result = SaveCourseAsSet(set, folders, u"blue", false);
    // Stops here on failure, since the reads below need the saved files; the message gives the
    // path that failed.
    ASSERT_TRUE(result.saved) << result.failedPath.ToUtf8();

    EXPECT_EQ("std", ReadBytes(UserSet(u"blue") + u"backbtn0.png"));
    EXPECT_EQ("m0", ReadBytes(UserSet(u"blue") + u"mine0.png"));
    EXPECT_EQ("m1", ReadBytes(UserSet(u"blue") + u"mine1.png"));
    GraphicsSetList list;
    ASSERT_TRUE(ReadGraphicsSetList(UserSet(u"blue") + u"graphics.lst", list));
    // Titled by the name it was saved as, not by the set it started from.
    EXPECT_EQ(CString(u"blue"), list.description);
    EXPECT_EQ(CString(u"mine0.png"), list.names[0]);
    EXPECT_EQ(CString(u"mine1.png"), list.names[1]);
    // Slots the author left alone are written out with the standard name and extension, even where
    // no such picture was there to copy: nextbtn0.png is named but was never in prog/images/.
    EXPECT_EQ(CString(u"nextbtn0.png"), list.names[2]);
    EXPECT_EQ(CString(u"bullet2.png"), list.names[31]);
    EXPECT_TRUE(list.names[42].IsEmpty());
    // The course keeps its pictures: they are copied into the set, not moved.
    EXPECT_EQ("m0", folder.ReadFile(u"course/images/mine0.png"));
    EXPECT_FALSE(PathExists(folder(u"prog/images/blue")));
}

TEST_F(SavingASet, AnExistingProgramSetIsSavedAsTheUsersCopy)
{
    Sea(".gif", "back.gif\n");
    folder.WriteFile(u"prog/images/sea/back.gif", "sea");
    folder.WriteFile(u"course/images/q.png", "q");
    // The course starts from "sea", so the other pictures come from that set; backbtn0.png from
    // the standard folder must not turn up in the copy.
    set.szSetName = u"sea";
    set.iFrom[At(24)] = cGraphSet::FROM_AUTHOR;
    set.szFile[At(24)] = u"q.png";
    // The last argument is true for a name that already exists, false above for a new one.
    const SaveSetResult result = SaveCourseAsSet(set, folders, u"sea", true);
    ASSERT_TRUE(result.saved);
    EXPECT_EQ("sea", ReadBytes(UserSet(u"sea") + u"back.gif"));
    EXPECT_FALSE(PathExists(UserSet(u"sea") + u"backbtn0.png"));
    GraphicsSetList list;
    ASSERT_TRUE(ReadGraphicsSetList(UserSet(u"sea") + u"graphics.lst", list));
    // The saved list mixes both sources: slot 0 keeps the name from sea's list, slot 24 takes the
    // author's q.png.
    EXPECT_EQ(CString(u"back.gif"), list.names[0]);
    EXPECT_EQ(CString(u"q.png"), list.names[24]);
    EXPECT_EQ(CString(u".gif"), list.extension);
    // Saved under its existing name, the set keeps the title from its list, "Sea"; a new set is
    // titled by the name it was given.
    EXPECT_EQ(CString(u"Sea"), list.description);
    EXPECT_EQ(std::string("Sea\n0 0\n.gif\nback.gif\n"), folder.ReadFile(u"prog/images/sea/graphics.lst"));
}

TEST_F(SavingASet, FailuresAreReportedWithThePath)
{
    folder.WriteFile(u"course/images/mine.png", "m");
    set.iFrom[At(38)] = cGraphSet::FROM_AUTHOR;
    set.szFile[At(38)] = u"mine.png";
    // None of these can name a set folder: nothing, the two dot names, and a name with a dot
    // inside. Each must still report some path.
    for (const char16_t* refused : {u"", u".", u"..", u"a.b"}) {
        const SaveSetResult result = SaveCourseAsSet(set, folders, refused, false);
        EXPECT_FALSE(result.saved) << CString(refused).ToUtf8();
        EXPECT_FALSE(result.failedPath.IsEmpty());
    }
    // A list that cannot be replaced, and a set folder that cannot be made.
    folder.WriteFile(u"data/norvale/prog/images/locked/graphics.lst/old", "old");
    const SaveSetResult locked = SaveCourseAsSet(set, folders, u"locked", true);
    EXPECT_FALSE(locked.saved);
    // Position 0 means the path starts with the set's folder; which file in it failed is left
    // open.
    EXPECT_EQ(0, locked.failedPath.Find(UserSet(u"locked")));
    folder.WriteFile(u"data/norvale/prog/images/file", "x");
    const SaveSetResult blocked = SaveCourseAsSet(set, folders, u"file", false);
    EXPECT_FALSE(blocked.saved);
    // The folder couldn't be made, yet the path reported is that of the list inside it.
    EXPECT_EQ(UserSet(u"file") + u"graphics.lst", blocked.failedPath);
    EXPECT_EQ("m", folder.ReadFile(u"course/images/mine.png"));
}

class GraphicsSetElement : public WithTestFolder {
protected:
    // The list holds plain pointers, so the elements are deleted here by hand. GetNext moves pos
    // on before the delete, and RemoveAll then drops the dead pointers. The test below also calls
    // this between its cases, so it has to leave a list that can be filled again.
    void TearDown() override
    {
        for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;)
            delete doc.lstElem.GetNext(pos);
        doc.lstElem.RemoveAll();
    }
    std::vector<int> Types()
    {
        std::vector<int> types;
        for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;)
            types.push_back(static_cast<cElem*>(doc.lstElem.GetNext(pos))->iType);
        return types;
    }
    CTovrin1Doc doc;
};

TEST_F(GraphicsSetElement, IsMadeOnceBeforeTheFirstCourseSetting)
{
    // The new element goes after the class head and any CSS, before the first REGINFO or PAGEHEAD
    // that follows. With no class head it goes to the end, even past a PAGEHEAD, and an empty list
    // gets it as its single element.
    const struct {
        std::vector<int> before;
        std::vector<int> after;
    } cases[] = {
        {{CLASSHEAD, CSS, REGINFO, CHAPHEAD}, {CLASSHEAD, CSS, GRAPHSET, REGINFO, CHAPHEAD}},
        {{CLASSHEAD, PAGEHEAD}, {CLASSHEAD, GRAPHSET, PAGEHEAD}},
        {{CHAPHEAD, PAGEHEAD}, {CHAPHEAD, PAGEHEAD, GRAPHSET}},
        {{}, {GRAPHSET}},
    };
    for (const auto& c : cases) {
        TearDown();
        // The elements of the last case are gone, so the document's shortcuts to them are cleared
        // too; a p_graphSet left over would stand for an element no longer in the list.
        doc.p_graphSet = nullptr;
        doc.p_regInfo = nullptr;
        for (int type : c.before) {
            cElem* elem = CreateElem(type);
            doc.lstElem.AddTail(elem);
            if (type == REGINFO)
                doc.p_regInfo = static_cast<cRegInfo*>(elem);
        }
        doc.clrTitle = 0x123456;
        cGraphSet& made = EnsureGraphicsSet(doc);
        // A second call must return the same element; the type list below would show a duplicate.
        EXPECT_EQ(&made, &EnsureGraphicsSet(doc));
        EXPECT_EQ(c.after, Types());
        EXPECT_EQ(0xFFFFFFu, made.clrBack);
        EXPECT_TRUE(std::all_of(made.iFrom.begin(), made.iFrom.end(), [](int state) { return state == 0; }));
        // Making the element also carries the document's title colour over to the registration
        // element, which only the first case has.
        if (doc.p_regInfo)
            EXPECT_EQ(0x123456u, doc.p_regInfo->clrRegTitle);
    }
}

TEST_F(WithTestFolder, LayoutDefaultsAreReadBackByNewCourses)
{
    // The registry key's name is built from resource strings, so these have to be loaded first.
    ASSERT_TRUE(LoadResources());
    cClassHead head;
    head.clrTitle = 0x0a0b0c;
    // A negative width has to come back with its sign.
    head.iSideWidth = -200;
    head.iServHeight = 40;
    head.clrTry = 0x123456;
    head.iFrame = 0;
    WriteLayoutDefaults(head);

    HKEY key = nullptr;
    // An assert, since the reads below need an open key.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER,
                                          u"Software\\" + LoadResString(134) + u"\\" + LoadResString(57344), &key));
    CString side, title;
    RegQueryStringValue(key, u"side", side);
    RegQueryStringValue(key, u"title", title);
    RegCloseKey(key);
    // Colours are stored as text, "0x" and six hex digits with leading zeros kept, as in 0x0a0b0c.
    // The side colour was never set on head, so it shows that untouched values are written too.
    EXPECT_EQ(CString(u"0xad5a00"), side);
    EXPECT_EQ(CString(u"0x0a0b0c"), title);

    // Made after the write, so its constructor picks up the stored values; nothing is assigned to
    // it here.
    cClassHead fresh;
    EXPECT_EQ(0x0a0b0cu, fresh.clrTitle);
    EXPECT_EQ(-200, fresh.iSideWidth);
    EXPECT_EQ(40, fresh.iServHeight);
    EXPECT_EQ(0x123456u, fresh.clrTry);
    EXPECT_EQ(0, fresh.iFrame);
    EXPECT_EQ(head.clrSide, fresh.clrSide);
}

} // namespace
