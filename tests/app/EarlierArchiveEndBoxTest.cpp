// A course generated into a folder with "Make a zip archive" ticked, then,
// edited, into the same folder without it: the pages change, the archive beside
// them stays the earlier run's, and the end box of each run without the
// archive (the site's offer to view it, the printable version's question)
// says so. The run that made the archive says nothing of it.

#include "SampleWindowSite.h"
#include "generator/EarlierArchive.h"
#include "generator/SiteArchive.h"
#include "platform/core/CurrentFolderScope.h"
#include "resources/menus/commands.h"
#include "ui/ControlCaption.h"

namespace {

class EarlierArchiveEndBox : public SampleWindowSite {
protected:
    // Publish > Printable Version into `site` without the archive; what its
    // question says, answered No so that the browser stays closed.
    CString PrintableInto(const CString& site)
    {
        CString question;
        ModalScript script;
        script.Expect(IDD_PRINTABLE).Do([](CWnd& w) { UserInput::ClickMiddle(w.GetDlgItem(IDC_PRINT_STORE)); });
        script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL).Check(IDC_OUT_ZIP, 0).Folder(site).Return(IDOK);
        script.Expect(IDD_MSGBOX).Do([&](CWnd& box) {
            question = box.GetDlgItem(IDC_MSGBOX_TEXT)->GetWindowText();
            UserInput::ClickMiddle(box.GetDlgItem(IDNO));
        });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Publish", u"&Printable Version..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        return question;
    }
};

TEST_F(EarlierArchiveEndBox, ARunWithoutTheArchiveSaysTheOneInTheFolderIsAnEarlierRuns)
{
    CTovrin1Doc& doc = OpenSample();
    const CString site = folder(u"site");
    CreateDirectory(site);
    const CString archive = SiteArchiveName(doc.CourseHead());
    const CString offer = ControlCaption(IDC_VIEW_NOW_LABEL);

    CString endBox;
    ASSERT_TRUE(GenerateInto(site, false, 1, &endBox));
    ASSERT_TRUE(PathExists(site + u"/" + archive));
    EXPECT_EQ(endBox, offer) << endBox.ToUtf8();
    CString note;
    {
        // The note names the archive as the run sees it, from the site.
        const CurrentFolderScope back;
        SetCurrentDirectory(site);
        note = EarlierArchiveNote(archive);
    }
    ASSERT_FALSE(note.IsEmpty());

    // The course changes: the next run's pages are not the archive's.
    doc.CourseHead()->szCourseName = u"Safe Lifting, second edition";
    doc.CourseHead()->szCopyOwner = u"Another owner";
    ASSERT_TRUE(GenerateInto(site, false, 0, &endBox));
    EXPECT_EQ(endBox, offer + u"\n\n" + note) << endBox.ToUtf8();

    // The printable version, into the same folder without the archive:
    // its question says the same, and No leaves the browser closed.
    const CString question = PrintableInto(site);
    EXPECT_NE(question.Find(note), -1) << question.ToUtf8();
    EXPECT_TRUE(PathExists(site + u"/print.htm"));
}

// The printable version into the folder of the site and its archive: the
// archive still holds the site (the printable page beside it, the pictures
// copied again as they were), so the question says nothing of it.
TEST_F(EarlierArchiveEndBox, APrintableVersionBesideTheSiteLeavesItsArchiveTheLastRuns)
{
    OpenSample();
    const CString site = folder(u"site");
    CreateDirectory(site);
    CString endBox;
    ASSERT_TRUE(GenerateInto(site, false, 1, &endBox));

    const CString question = PrintableInto(site);
    EXPECT_TRUE(PathExists(site + u"/print.htm"));
    EXPECT_FALSE(question.IsEmpty());
    EXPECT_EQ(question.Find(u"earlier run"), -1) << question.ToUtf8();
}

// F9 with "Make a zip archive" ticked, for a course whose title zip could
// take for its options: the run gets its archive like any other, holding
// the site, and the author's own file in the folder stays.
TEST_F(EarlierArchiveEndBox, ATitleThatLooksLikeOptionsGetsItsArchiveByF9)
{
    CTovrin1Doc& doc = OpenSample();
    const CString offer = ControlCaption(IDC_VIEW_NOW_LABEL);
    int n = 0;
    for (const char16_t* title : {u"-MN", u"--help", u"- draft"}) {
        SCOPED_TRACE(CString(title).ToUtf8());
        const CString site = folder(u"site") + CString::FromUtf8(std::to_string(++n));
        CreateDirectory(site);
        WriteBytes(site + u"/notes.txt", "the author's own");
        doc.CourseHead()->szTitle = title;
        const CString archive = SiteArchiveName(doc.CourseHead());
        CString endBox;
        ASSERT_TRUE(GenerateInto(site, false, 1, &endBox));
        EXPECT_EQ(endBox, offer) << endBox.ToUtf8();
        EXPECT_TRUE(PathExists(site + u"/" + archive)) << archive.ToUtf8();
        EXPECT_TRUE(PathExists(site + u"/index.htm"));
        EXPECT_EQ(ReadBytes(site + u"/notes.txt"), "the author's own");
    }
}

} // namespace
