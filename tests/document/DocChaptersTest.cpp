// Adding chapters and inserting pasted elements.

#include "ProjectTestKit.h"

#include "model/elements/ElemType.h"
#include "model/elements/cBullet.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cPageHead.h"

using namespace projecttest;

namespace {

class DocChapters : public ProjectTest {
protected:
    // A course of three chapters: VERSION, CLASSHEAD, the defaults, then
    // each chapter with one page.
    void ThreeChapters()
    {
        Load("*ELE 10 8.3.0\n*ELE 102 0 0 0 0 0\nH\nOne\n*ELE 105\nP1\n*ELE 102 0 0 0 0 0\nH\nTwo\n*ELE 105\nP2\n"
             "*ELE 102 0 0 0 0 0\nH\nThree\n*ELE 105\nP3\n");
    }
    CString ChapterTitle(int chapter) const
    {
        // posChap holds list positions, not indexes, so this cast is right only while each entry
        // still points at a chapter head.
        return static_cast<cChapHead*>(doc->lstElem.GetAt(doc->posChap[chapter]))->szTitle;
    }
};

TEST_F(DocChapters, AddingAChapterBeforeTheFirstShiftsTheOthers)
{
    ThreeChapters();
    doc->AddChap(0);
    ASSERT_EQ(4, doc->iChapCnt);
    EXPECT_EQ(4, doc->posChap.GetSize());
    EXPECT_EQ(CString(u"New Chapter"), ChapterTitle(0));
    EXPECT_EQ(CString(u"One"), ChapterTitle(1));
    EXPECT_EQ(CString(u"Three"), ChapterTitle(3));
    // The new head stands after the course-level elements.
    POSITION pos = doc->posChap[0];
    // GetPrev returns the head itself and steps pos back; only the moved pos is used.
    doc->lstElem.GetPrev(pos);
    EXPECT_EQ(TSTCOLORS, static_cast<cElem*>(doc->lstElem.GetAt(pos))->iType);
}

TEST_F(DocChapters, AnIndexAtOrPastTheCountAppends)
{
    ThreeChapters();
    // With three chapters, 7 is past the end and the new one becomes index 3. Then iCurChap = 4
    // equals the count, and OnInsertChap appends index 4, which gives five.
    doc->AddChap(7);
    doc->iCurChap = doc->iChapCnt;
    doc->OnInsertChap();
    ASSERT_EQ(5, doc->iChapCnt);
    EXPECT_EQ(doc->lstElem.GetTailPosition(), doc->posChap[4]);
    EXPECT_EQ(CString(u"Three"), ChapterTitle(2));
}

TEST_F(DocChapters, PastingWithoutAChapterMakesOne)
{
    Load("*ELE 10 8.3.0\n");
    POSITION pos = nullptr;
    // The null entry must be skipped: the page head ends up as the last element, with the new
    // chapter head right before it. The position is passed by reference and comes back pointing at
    // the last pasted element.
    EXPECT_TRUE(doc->InsertElems(pos, {new cPageHead(u"Pasted", CString()), nullptr}, nullptr));
    const auto codes = Codes(doc->lstElem);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(CHAPHEAD, codes[codes.size() - 2]);
    EXPECT_EQ(CString(u"Pasted Chapter"), At<cChapHead>(doc->lstElem, static_cast<int>(codes.size()) - 2)->szTitle);
    EXPECT_EQ(doc->lstElem.GetTailPosition(), pos);

    POSITION none = nullptr;
    EXPECT_FALSE(doc->InsertElems(none, {}, nullptr));
}

TEST_F(DocChapters, PastingOnAPageHeadGoesAfterThePage)
{
    Load("*ELE 102 0 0 0 0 0\nH\nOne\n*ELE 105\nP1\n*ELE 143 1 0\nb\n*ELE 105\nP2\n");
    // Index 3 is the first page head, after two default elements and the chapter head. The pasted
    // bullet must land at index 5, behind the page's own bullet at 4 and before the second page
    // head, not directly after the head at 3.
    POSITION pos = doc->lstElem.Find(At(doc->lstElem, 3));
    ASSERT_EQ(PAGEHEAD, static_cast<cElem*>(doc->lstElem.GetAt(pos))->iType);
    doc->InsertElems(pos, {new cBullet(u"pasted")}, nullptr);
    EXPECT_EQ((std::vector<int>{TSTPTS, TSTCOLORS, CHAPHEAD, PAGEHEAD, BULLET, BULLET, PAGEHEAD}),
              Codes(doc->lstElem));
    EXPECT_EQ(CString(u"pasted"), At<cBullet>(doc->lstElem, 5)->szText);
}

} // namespace
