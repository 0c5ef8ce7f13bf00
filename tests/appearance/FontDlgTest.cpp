// The text-style dialog through the modal script: the lists it fills, the
// records OK leaves, Cancel and Escape putting the course back, Remove.

#include "appearance/FontDlg.h"
#include "document/CTovrin1Doc.h"
#include "document/project/ElemFactory.h"
#include "model/elements/ElemType.h"
#include "model/elements/cFont.h"
#include "platform/core/FileSystem.h"
#include "platform/window/ComboBox.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/stylesheets.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FontDlgTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        doc.lstElem.AddTail(CreateElem(CHAPHEAD));
        auto* font = static_cast<cFont*>(CreateElem(FONT));
        font->szOpen = u"<FONT FACE=\"Arial\" SIZE=2 COLOR=#FF0000><B>";
        font->szClose = u"</B></FONT>";
        doc.lstElem.AddHead(font);
    }
    void TearDown() override
    {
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
            if (elem->iType == FONT || elem->iType == FONT2 || elem->iType == FONT3)
                elem->WriteText(file);
        }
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
            EXPECT_EQ(w.IsDlgButtonChecked(IDC_FONTS_USE_TAGS), BST_UNCHECKED);
        })
        .Check(IDC_FONTS_USE_TAGS)
        .Press(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.arrFaces.front().ToUtf8(), "");
    EXPECT_EQ(Records(), "*ELE 65 ff ee0000 8b1a55 ff 1\n<font size=\"+2\" face=\"arial\" ><b>\n</b></font>\n"
                         "*ELE 66 d7ff ffffff d7ff ff 1\n\n\n"
                         "*ELE 68 0 ee0000 8b1a55 ff 1\n\n\n");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(FontDlgTest, CancelAndEscapePutTheCourseBack)
{
    const std::string before = Records();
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
    for (int answer : {IDCANCEL, IDOK}) {
        FontDlg dialog;
        dialog.pDoc = &doc;
        MessageBoxRecorder boxes;
        boxes.Answer(answer);
        ModalScript script;
        auto& run = script.Expect(IDD_FONTS).Press(IDC_FONTS_REMOVE);
        if (answer == IDCANCEL)
            run.Press(IDOK);
        dialog.DoModal();
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_EQ(doc.p_font == nullptr, answer == IDOK);
    }
    EXPECT_EQ(Records(), "");
}

} // namespace
