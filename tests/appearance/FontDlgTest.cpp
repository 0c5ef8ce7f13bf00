// The text-style dialog through the modal script: the lists it fills, the
// records OK leaves, Cancel and Escape putting the course back, Remove.

#include "appearance/FontDlg.h"
#include "document/CTovrin1Doc.h"
#include "document/project/ElemFactory.h"
#include "generator/ChapterPageParts.h"
#include "model/elements/ElemType.h"
#include "model/elements/cFont.h"
#include "platform/core/FileSystem.h"
#include "platform/window/ComboBox.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/stylesheets.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"
#include "support/platform/UserInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// These tests open the text-style dialog on a small course and compare what the course holds
// afterwards. Each test queues the dialog it expects and the steps to take in a ModalScript, and
// DoModal then plays them, so the script has to be complete before that call. SetUp puts one
// old-fashioned page style in front of a chapter head, so opening the dialog has both a style to
// rewrite and two missing ones to make. The element list holds plain pointers that TearDown
// deletes; a test that takes an element out must delete it itself.
class FontDlgTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        doc.lstElem.AddTail(CreateElem(CHAPHEAD));
        auto* font = static_cast<cFont*>(CreateElem(FONT));
        // Upper-case tags, a bare size and a colour inside the tag are all forms the dialog
        // rewrites, so a style it has handled can be told from one left alone.
        font->szOpen = u"<FONT FACE=\"Arial\" SIZE=2 COLOR=#FF0000><B>";
        font->szClose = u"</B></FONT>";
        doc.lstElem.AddHead(font);
    }
    void TearDown() override
    {
        // GetNext moves pos on before the element is deleted. The nodes still hold the dead
        // pointers until RemoveAll.
        for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;)
            delete doc.lstElem.GetNext(pos);
        doc.lstElem.RemoveAll();
    }
    // The records of the course's styles, as the project file holds them.
    std::string Records()
    {
        const CString path = folder(u"records.txt");
        FILE* file = OpenFile(path, "wb");
        for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;) {
            auto* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
            // The chapter head is passed over, so a course without styles gives an empty string.
            if (elem->iType == FONT || elem->iType == FONT2 || elem->iType == FONT3)
                elem->WriteText(file);
        }
        // Closing flushes the buffered records, which must happen before the file is read back.
        std::fclose(file);
        return folder.ReadFile(u"records.txt");
    }
    CTovrin1Doc doc;
};

TEST_F(FontDlgTest, OkKeepsTheStylesInTheDialogsForm)
{
    FontDlg dialog;
    dialog.pDoc = &doc;
    ModalScript script;
    script.Expect(IDD_FONTS)
        .Do([](CWnd& w) {
            auto* faces = static_cast<CComboBox*>(w.GetDlgItem(IDC_FONTS_FACE1));
            CString face;
            faces->GetLBText(faces->GetCurSel(), face);
            EXPECT_EQ(face.ToUtf8(), "\"arial\"");
            auto* sizes = static_cast<CComboBox*>(w.GetDlgItem(IDC_FONTS_SIZE1));
            CString size;
            sizes->GetLBText(sizes->GetCurSel(), size);
            EXPECT_EQ(size.ToUtf8(), "+2");
            // The lambda runs before the queued Check step, so it sees the box as the dialog
            // opened it.
            EXPECT_EQ(w.IsDlgButtonChecked(IDC_FONTS_USE_TAGS), BST_UNCHECKED);
        })
        .Check(IDC_FONTS_USE_TAGS)
        .Press(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.arrFaces.front().ToUtf8(), "");
    // The tag's COLOR=#FF0000 has moved into the record's first colour, ff, because a COLORREF
    // keeps red in its lowest byte. The ticked box gives the closing 1 on all three records, and
    // with it the two made styles are kept although their markup is empty.
    EXPECT_EQ(Records(), "*ELE 65 ff ee0000 8b1a55 ff 1\n<font size=\"+2\" face=\"arial\" ><b>\n</b></font>\n"
                         "*ELE 66 d7ff ffffff d7ff ff 1\n\n\n"
                         "*ELE 68 0 ee0000 8b1a55 ff 1\n\n\n");
    EXPECT_TRUE(doc.IsModified());
}

// A course without styles: the author picks another size for the page text
// and clicks OK. Only that style is made, and the pages keep the colours
// they had: the generator's colours without a style are a new style's.
TEST_F(FontDlgTest, OkAfterOnlyASizeMakesThatStyleAloneAndKeepsThePagesColours)
{
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;) {
        // RemoveAt needs the element's own position, and GetNext has already moved pos past it, so
        // the walk survives the removal.
        const POSITION at = pos;
        auto* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
        if (elem->iType == FONT) {
            doc.lstElem.RemoveAt(at);
            delete elem;
        }
    }
    doc.gen.iFontMarkup = 1;
    doc.PreparePageSkeleton();
    // Taken while the course has no style, as the measure for the same call after OK.
    const CString before = ChapterBodyAttrs(doc, nullptr);
    FontDlg dialog;
    dialog.pDoc = &doc;
    ModalScript script;
    script.Expect(IDD_FONTS).Do([](CWnd& w) {
        UserInput::Pick(*static_cast<CComboBox*>(w.GetDlgItem(IDC_FONTS_SIZE1)), 4);
        UserInput::ClickMiddle(w.GetDlgItem(IDOK));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE(doc.p_font, nullptr);
    EXPECT_NE(doc.p_font->szOpen.Find(u"size="), -1) << doc.p_font->szOpen.ToUtf8();
    EXPECT_EQ(doc.p_font2, nullptr) << "the side bar's style, left as made, is not kept";
    EXPECT_EQ(doc.p_font3, nullptr);
    doc.PreparePageSkeleton();
    EXPECT_EQ(ChapterBodyAttrs(doc, nullptr).ToUtf8(), before.ToUtf8()) << "the pages' colours stay";
}

TEST_F(FontDlgTest, CancelAndEscapePutTheCourseBack)
{
    const std::string before = Records();
    // Both runs share one course and one set of expected records, so anything Cancel left behind
    // would also show in the Escape run.
    for (bool escape : {false, true}) {
        FontDlg dialog;
        dialog.pDoc = &doc;
        ModalScript script;
        auto& answer = script.Expect(IDD_FONTS);
        if (escape)
            answer.Key(VK_ESCAPE);
        else
            answer.Press(IDCANCEL);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(Records(), before);
        EXPECT_EQ(doc.p_font2, nullptr);
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(FontDlgTest, RemoveAsksThenTakesTheStylesOut)
{
    // The refusal has to come first, since the second run needs the style still there to remove.
    for (int answer : {IDCANCEL, IDOK}) {
        FontDlg dialog;
        dialog.pDoc = &doc;
        MessageBoxRecorder boxes;
        boxes.Answer(answer);
        ModalScript script;
        auto& run = script.Expect(IDD_FONTS).Press(IDC_FONTS_REMOVE);
        // After a refused Remove the dialog stays open and needs OK to close it. An accepted
        // Remove ends the dialog, so no further step is queued.
        if (answer == IDCANCEL)
            run.Press(IDOK);
        dialog.DoModal();
        EXPECT_EQ(boxes.Count(), 1);
        // Compares two truth values: the page style must be gone after IDOK and still there after
        // IDCANCEL.
        EXPECT_EQ(doc.p_font == nullptr, answer == IDOK);
    }
    EXPECT_EQ(Records(), "");
}

TEST_F(FontDlgTest, AShortWindowScrollsOverWhatItLacks)
{
    FontDlg dialog;
    dialog.pDoc = &doc;
    ModalScript script;
    script.Expect(IDD_FONTS)
        .Do([&dialog](CWnd& w) {
            const CRect initial = dialog.rcInitial;
            w.MoveWindow(initial.left, initial.top, initial.Width(), initial.Height() - 200);
            CRect client;
            w.GetClientRect(&client);
            // What the client area lacks of the full height. The window frame counts too, so this
            // is at least the 200 taken off.
            const int extent = initial.Height() - client.Height();
            int low = 0, high = 0;
            w.GetScrollRange(SB_VERT, &low, &high);
            EXPECT_EQ(high, extent);
            // The wheel step below expects position 80, which has to lie within the range.
            ASSERT_GE(extent, 200);
            // The steps build on each other. With an extent of 200 the positions are 2, 22, 22,
            // 50, 80, 0 and 200: a line is a hundredth of the extent, a page a tenth, and a wheel
            // notch of 120 moves 30. Ten notches up and a hundred down overshoot and stop at the
            // ends.
            const struct {
                const char* what;
                std::function<void()> act;
                int position;
            } steps[] = {
                {"line down", [&] { dialog.OnVScroll(SB_LINEDOWN, 0, nullptr); }, extent / 100},
                {"page down", [&] { dialog.OnVScroll(SB_PAGEDOWN, 0, nullptr); }, extent / 100 + extent / 10},
                {"tracking is ignored", [&] { dialog.OnVScroll(SB_THUMBTRACK, 50, nullptr); }, extent / 100 + extent / 10},
                {"thumb", [&] { dialog.OnVScroll(SB_THUMBPOSITION, 50, nullptr); }, 50},
                {"wheel notch down", [&] { dialog.OnMouseWheel(0, -120, CPoint()); }, 80},
                {"wheel far up", [&] { dialog.OnMouseWheel(0, 1200, CPoint()); }, 0},
                {"wheel far down", [&] { dialog.OnMouseWheel(0, -12000, CPoint()); }, extent},
            };
            for (const auto& s : steps) {
                s.act();
                EXPECT_EQ(dialog.iScrollPos, s.position) << s.what;
                EXPECT_EQ(w.GetScrollPos(SB_VERT), s.position) << s.what;
            }
            // A resize takes the content back to the top.
            CRect before;
            // Measured while scrolled to the very end, so the return to the top must move the
            // frame down by the whole extent.
            w.GetDlgItem(IDC_FONTS_FRAME_STYLES)->GetWindowRect(&before);
            w.MoveWindow(initial.left, initial.top, initial.Width(), initial.Height() - 100);
            CRect after;
            w.GetDlgItem(IDC_FONTS_FRAME_STYLES)->GetWindowRect(&after);
            EXPECT_EQ(dialog.iScrollPos, 0);
            EXPECT_EQ(after.top - before.top, extent);
        })
        .Press(IDCANCEL);
    dialog.DoModal();
}

} // namespace
