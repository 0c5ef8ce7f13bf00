// The project writer: which list and code are written, the version stamp,
// and round trips through the reader.

#include "ProjectTestKit.h"

#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cLogos.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cVersion.h"
#include "platform/core/FileSystem.h"

using namespace projecttest;

namespace {

// The version element goes in as "3.0" and both the record and the element come out as 8.3.0, so a
// save changes the document in memory as well as the bytes.
TEST_F(ProjectTest, SavingStampsTheProgramsVersion)
{
    auto* version = new cVersion;
    version->text = u"3.0";
    doc->lstElem.AddTail(version);
    EXPECT_EQ("*ELE 10 8.3.0\n", Save());
    EXPECT_EQ(CString(u"8.3.0"), version->text);
}

// Each list takes its own kinds: a glossary head (220) is refused in lstElem but written from
// lstElem2, where a chapter head (102) is refused. A refused element costs one message and no
// record, and the walk goes on.
TEST_F(ProjectTest, ElementsInTheWrongListAreReportedAndLeftOut)
{
    doc->lstElem.AddTail(new cLogos);
    doc->lstElem.AddTail(new cGlossHead);
    doc->lstElem.AddTail(new cPageHead(u"Page", CString()));
    doc->lstElem2.AddTail(new cChapHead(u"Chapter", CString(), CString()));
    doc->lstElem2.AddTail(new cGlossHead);

    // The 220 record is the one from lstElem2; its empty term still takes a line.
    EXPECT_EQ("*ELE 105\nPage\n*ELE 220\n\n", Save());
    ASSERT_EQ(3, boxes.Count());
    EXPECT_EQ(CString(u"SaveFile:Element 53 not found"), boxes[0].text);
    EXPECT_EQ(CString(u"SaveFile:Element 220 not found"), boxes[1].text);
    EXPECT_EQ(CString(u"SaveFile:List 2 Element 102 not found"), boxes[2].text);
}

// A second walk, as list 2, would write the glossary head and refuse the page with another
// message.
TEST_F(ProjectTest, OneListPassedTwiceIsWrittenOnce)
{
    CObList list;
    list.AddTail(new cPageHead(u"Page", CString()));
    list.AddTail(new cGlossHead);
    EXPECT_EQ("*ELE 105\nPage\n", Save(&list, &list));
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ(CString(u"SaveFile:Element 220 not found"), boxes[0].text);
    // This list is the test's own and not the document's, so its elements are deleted here.
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

TEST_F(ProjectTest, UnsavedElementsAndEmptyListsWriteNothing)
{
    EXPECT_EQ("", Save());
    auto* page = new cPageHead(u"Hidden", CString());
    // The page's type belongs in this list, so iSave alone keeps it out.
    page->iSave = 0;
    doc->lstElem.AddTail(page);
    EXPECT_EQ("", Save());
}

// Every kind the program knows, written by the program, read back and
// written again: the same bytes.
TEST_F(ProjectTest, WrittenRecordsReadBackUnchanged)
{
    const std::string records =
        "*ELE 10 8.3.0\n"
        "*ELE 40 ff 0 ff 150 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
        "*ELE 50 123456 abcdef 654321 150 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nName\nTitle\nOwner\n2001\n<p>intro</p>\n"
        "*ELE 51 59 16777215 0 0 0 0 0 0 0 0\nset\n0 \n"
        "*ELE 54 -1 -1 0 1 0 0 0\nlogo.png\n\n"
        "*ELE 65 0 ee0000 8b1a55 ff 0\n<font>\n</font>\n"
        "*ELE 340 0 2 10 0\nsite.css\nnva\nnvb\n"
        "*ELE 343\nm1.png\nm2.png\nMaster\n<p>about</p>\n"
        "*ELE 102 0 0 0 0 0\nHeading\nChapter\n<p>intro</p>\n"
        "*ELE 105\nPage\n<p>text</p>\n"
        "*ELE 143 2 0\n<p>bullet</p>\n"
        "*ELE 172 400 -1 0 1 0 5 0\nfig.png\ncaption\n"
        "*ELE 179 1 0 0\nsound.mp3\nplay\n\n"
        "*ELE 120 0 0\nhttp://example.org/\nExample\n"
        "*ELE 230\n<p>tip</p>\n"
        "*ELE 233\n<p>true</p>\n"
        "*ELE 220\nTerm\n<p>meaning</p>\n"
        "*ELE 305\n<p>faq</p>\n"
        "*ELE 308\nQuestion\n<p>answer</p>\n"
        "*ELE 314\n<p>contacts</p>\n"
        "*ELE 317 1\nmailto:a@b.c\n<p>Anna</p>\n";
    Load(records);
    // The comparison is between two saves, so the records above need only be readable, not byte
    // for byte what the writer produces.
    const std::string first = Save();
    // A fresh document keeps elements of the first load out of the second save.
    doc = std::make_unique<CTovrin1Doc>();
    Load(first);
    EXPECT_EQ(first, Save());
    EXPECT_EQ(0, boxes.Count()) << NativePath(boxes.Count() ? boxes[0].text : CString());
}

} // namespace
