// Applying a master course to the open course: what reaches the course,
// what never does, and applying twice.

#include "ProjectTestKit.h"

#include "document/masters/MasterSaveRequest.h"
#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cColors.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cMaster.h"
#include "model/elements/cRegInfo.h"
#include "document/project/ElemFactory.h"
#include "platform/core/FileSystem.h"

#include <algorithm>

using namespace projecttest;

namespace {

// Each test builds a master by hand: InMaster puts elements on a list, LoadMaster applies that
// list to the open course, and the test then compares the course's own elements, through Codes or
// InCourse, with what was there before.
class DocApplyMaster : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        doc->NewCourse();
        // TheCourseKeepsItsIdentityAndPasswords relies on this name: it expects course_id to come
        // out as "ourcourse", the same name in lower case.
        doc->szCourseName = u"OurCourse";
        scratch = doc->MakeImportFolder();
        ASSERT_FALSE(scratch.IsEmpty());
        // With each option set to 1, whatever stays out of the course in these tests is held back
        // by the rules of LoadMaster and not by an option that is off.
        std::ranges::fill(doc->iMasterOpt, 1);
    }
    void TearDown() override
    {
        CTovrin1Doc::EmptyList(master);
        // The folder is emptied first because RemoveDirectory removes only an empty one.
        CTovrin1Doc::ClearScratchFolder(scratch, 1);
        RemoveDirectory(scratch);
    }

    template <class T = cElem>
    T* InMaster(int type)
    {
        // The cast is unchecked, so T must be the class that CreateElem builds for this type code.
        auto* elem = static_cast<T*>(CreateElem(type));
        master.AddTail(elem);
        return elem;
    }

    template <class T>
    T* InCourse(int type)
    {
        // GetNext returns the element at pos and moves pos on, so the loop ends when pos becomes
        // null. The first match wins.
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;)
            if (auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos)); elem->iType == type)
                return static_cast<T*>(elem);
        return nullptr;
    }

    // The 10 is the block size by which the list allocates its nodes; the list starts empty.
    CObList master{10};
    CString scratch;
};

TEST_F(DocApplyMaster, ChaptersAndPagesOfAMasterNeverReachTheCourse)
{
    InMaster(CHAPHEAD);
    InMaster(PAGEHEAD);
    InMaster(FIGURE);
    const auto before = Codes(doc->lstElem);

    doc->LoadMaster(master, scratch);

    // One message for each refused element, so three elements give three boxes.
    EXPECT_EQ(3, boxes.Count());
    for (const auto& box : boxes.Boxes())
        EXPECT_NE(-1, box.text.Find(u"unexpected element")) << NativePath(box.text);
    EXPECT_EQ(before, Codes(doc->lstElem));
    EXPECT_EQ(1, doc->iChapCnt);
}

TEST_F(DocApplyMaster, ColoursChangeOnlyThroughAColourElement)
{
    doc->p_classHead->clrSide = 0x111111;
    InMaster(FONT);
    // The list holds only a FONT here. The second call below applies the same list again with the
    // COLORS element added to it.
    doc->LoadMaster(master, scratch);
    EXPECT_EQ(0x111111u, doc->p_classHead->clrSide);

    auto* colours = InMaster<cColors>(COLORS);
    colours->clrSide = 0x222222;
    colours->iSideWidth = 155;
    doc->LoadMaster(master, scratch);
    EXPECT_EQ(0x222222u, doc->p_classHead->clrSide);
    EXPECT_EQ(0x222222u, doc->clrSide);
    EXPECT_EQ(155, doc->p_classHead->iSideWidth);
}

TEST_F(DocApplyMaster, ACourseWithoutAGraphicsSetGetsOneBeforeItsFirstChapter)
{
    auto* set = InMaster<cGraphSet>(GRAPHSET);
    set->clrBack = 0x00FF00;
    // Slots 40 and 41 form a pair governed by the iFrom entry of the first one. With 0 there both
    // names must stay behind, while iFrom[0] = 1 lets back1.png in slot 1 through.
    set->iFrom[40] = 0;  // the "up" pair is not in use
    set->szFile[40] = u"up0.png";
    set->szFile[41] = u"up1.png";
    set->iFrom[0] = 1;
    set->szFile[0] = u"back0.png";
    set->szFile[1] = u"back1.png";

    doc->LoadMaster(master, scratch);

    const auto codes = Codes(doc->lstElem);
    const auto at = std::ranges::find(codes, GRAPHSET);
    ASSERT_NE(codes.end(), at);
    EXPECT_EQ(CHAPHEAD, *(at + 1));
    const auto* courseSet = InCourse<cGraphSet>(GRAPHSET);
    EXPECT_EQ(0x00FF00u, courseSet->clrBack);
    EXPECT_TRUE(courseSet->szFile[40].IsEmpty());
    EXPECT_TRUE(courseSet->szFile[41].IsEmpty());
    EXPECT_EQ(CString(u"back1.png"), courseSet->szFile[1]);
}

TEST_F(DocApplyMaster, ApplyingTwiceUpdatesInPlace)
{
    InMaster(FONT);
    InMaster(HEADER)->SetText(u"Head line");
    InMaster(CSS);
    InMaster<cRegInfo>(REGINFO)->reg_tit = u"Welcome";

    doc->LoadMaster(master, scratch);
    // The type codes after the first run are the yardstick: a second run that appended instead of
    // updating would make the list longer.
    const auto once = Codes(doc->lstElem);
    doc->LoadMaster(master, scratch);

    EXPECT_EQ(once, Codes(doc->lstElem));
    EXPECT_EQ(1, std::ranges::count(once, FONT));
    EXPECT_EQ(CString(u"Head line"), InCourse<cElem>(HEADER)->GetText());
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(DocApplyMaster, TheCourseKeepsItsIdentityAndPasswords)
{
    auto* own = static_cast<cRegInfo*>(CreateElem(REGINFO));
    own->passwd = u"ours";
    own->rep_pw = u"our-report";
    // The element goes straight into the list, without setting p_regInfo. The last check of this
    // test wants p_regInfo to point at this same object after the master is applied, so it must be
    // filled in and not replaced.
    doc->lstElem.InsertBefore(doc->posChap[0], own);
    auto* from = InMaster<cRegInfo>(REGINFO);
    from->course_id = u"theirs";
    from->passwd = u"their-pass";
    from->rep_pw = u"their-report";
    from->reg_tit = u"Welcome";

    doc->LoadMaster(master, scratch);

    EXPECT_EQ(CString(u"ourcourse"), own->course_id);
    EXPECT_EQ(CString(u"ours"), own->passwd);
    EXPECT_EQ(CString(u"our-report"), own->rep_pw);
    EXPECT_EQ(CString(u"Welcome"), own->reg_tit);
    EXPECT_EQ(own, doc->p_regInfo);
}

TEST_F(DocApplyMaster, AMasterSavedFromOneCourseDressesAnother)
{
    doc->p_classHead->clrSide = 0x445566;
    MasterSaveRequest request;
    request.szScratchDir = scratch;
    request.iOption[MO_COLORS] = 1;
    request.iOption[MO_FONTS] = 1;
    doc->lstElem.InsertBefore(doc->posChap[0], CreateElem(FONT));
    ASSERT_TRUE(doc->SaveAsMaster(folder(u"look"), request));

    CTovrin1Doc other;
    other.NewCourse();
    // This second course does not come from SetUp, so its options have to be switched on here.
    std::ranges::fill(other.iMasterOpt, 1);
    // SaveAsMaster was given the bare name "look"; the file it leaves is look.lxf, and that bare
    // name comes back as szMasterName.
    ASSERT_TRUE(other.LoadMasterFile(folder(u"look.lxf"), master, scratch));
    other.LoadMaster(master, scratch);

    EXPECT_EQ(0x445566u, other.p_classHead->clrSide);
    EXPECT_EQ(1, std::ranges::count(Codes(other.lstElem), FONT));
    ASSERT_NE(nullptr, other.p_master);
    EXPECT_EQ(CString(u"look"), other.p_master->szMasterName);
}

} // namespace
