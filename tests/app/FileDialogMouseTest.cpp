// Every file dialog the program opens takes the mouse: the window system's
// own dialog comes up, a click on an entry of its list chooses it, and a
// click on Cancel ends it. A dialog opened from a dialog that waits (the
// media dialog over the page editor or the title page) counts as much as
// one opened from the main window, with its added panel or without.

#include "SampleTestEditors.h"
#include "appearance/AppearanceLaunchers.h"
#include "document/CourseFolders.h"
#include "document/DocCommandTable.h"
#include "document/project/ProjectSideFiles.h"
#include "platform/core/FileSystem.h"
#include "editors/TitlePageDlg.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/mediadialog.h"
#include "support/platform/UserInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A way to a file dialog: `outer` answers the dialogs on the way (the one
// whose click opens the file dialog included), `open` starts it.
struct FileDialogRoute {
    const char* what;
    ModalKind kind;
    std::function<void(ModalScript&)> outer;
    std::function<void()> open;
};

class FileDialogMouseTest : public SampleTestEditors {
protected:
    void RegisterLaunchers(DocLaunchers& launchers) override
    {
        SampleTestEditors::RegisterLaunchers(launchers);
        RegisterAppearanceLaunchers(launchers);
        // Generate opens its folder dialog; each case cancels it.
        launchers.generate = [](CTovrin1Doc&, const CString&, GenMode) { return GenOutcome{}; };
    }

    // The media dialog of the page's first row, from its picture button.
    std::function<void()> FirstRowMedia(const char* page)
    {
        return [this, page] {
            const HTREEITEM node = FindNode(view.tree, view.tree.GetRootItem(), page);
            ASSERT_NE(node, nullptr) << page;
            view.tree.ClickItem(node);
            view.tree.DoubleClickItem(node);
            ASSERT_NE(doc->p_pageDlg, nullptr);
            UserInput::ClickShown(*doc->p_pageDlg, *doc->p_pageDlg->GetDlgItem(kFirstRowPicture));
            PumpMessages();
            UserInput::CloseBox(doc->p_pageDlg);
            PumpMessages();
        };
    }

    std::function<void()> Command(UINT id)
    {
        return [this, id] { EXPECT_TRUE(RunDocCommand(*doc, id)); };
    }

    std::function<void()> TitlePage()
    {
        return [this] {
            TitlePageDlg page(*doc);
            doc->p_titlePageDlg = &page;
            page.DoModal();
            doc->p_titlePageDlg = nullptr;
        };
    }

    static void Click(CWnd& dialog, UINT id)
    {
        CWnd* control = dialog.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(control, nullptr) << id;
        UserInput::ClickShown(dialog, *control);
    }

    // The media dialog's answer: `before` clicked, then the button that
    // opens the file dialog; left by Esc.
    static std::function<void(ModalScript&)> InMedia(UINT button, UINT before = 0)
    {
        return [button, before](ModalScript& script) {
            script.Expect(IDD_MEDIA).Do([button, before](CWnd& media) {
                if (before)
                    Click(media, before);
                Click(media, button);
                UserInput::Key(VK_ESCAPE);
            });
        };
    }

    static constexpr UINT kFirstRowPicture = 24450;
};

TEST_F(FileDialogMouseTest, AClickChoosesAnEntryAndCancelEndsEveryFileDialog)
{
    const FileDialogRoute routes[] = {
        {"a row's picture: Choose File", ModalKind::FileDialog, InMedia(IDC_MEDIA_FILE_BUTTON),
         FirstRowMedia("2.1 Before you lift")},
        {"a row's sound: Choose Sound", ModalKind::FileDialog, InMedia(IDC_MEDIA_SOUND_BUTTON, IDC_MEDIA_SOUND_CHECK),
         FirstRowMedia("2.1 Before you lift")},
        {"the title page's picture: Choose File", ModalKind::FileDialog,
         [](ModalScript& script) {
             script.Expect(IDD_TITLE_PAGE).Do([](CWnd& page) {
                 Click(page, IDC_TITLE_LOGO1);
                 UserInput::Key(VK_ESCAPE);
             });
             InMedia(IDC_MEDIA_FILE_BUTTON)(script);
         },
         TitlePage()},
        {"Generate's output folder", ModalKind::FileDialog, [](ModalScript&) {}, Command(15774)},
    };
    // The picture and sound dialogs start in a folder of a picture and a
    // sound; the output folder dialog in the site folder beside the
    // project, which holds an earlier folder.
    const CString site = ProjectSiteFolder(doc->GetPathName());
    ASSERT_TRUE(CreateDirectory(site));
    ASSERT_TRUE(CreateDirectory(site + u"earlier"));
    doc->szPictDir = site + u"earlier/";
    for (const char16_t* file : {u"box.png", u"disc.wav"})
        ASSERT_TRUE(CopyFile(doc->szTempDir + file, doc->szPictDir + file, FALSE)) << CString(file).ToUtf8();
    for (const FileDialogRoute& route : routes) {
        SCOPED_TRACE(route.what);
        ModalScript script;
        route.outer(script);
        script.Expect(route.kind).Live([] {
            const CString name = UserInput::ClickFirstFileDialogEntry();
            EXPECT_FALSE(name.IsEmpty()) << "the dialog lists nothing";
            EXPECT_EQ(UserInput::FileDialogName().ToUtf8(), name.ToUtf8()) << "the click chose no entry";
            EXPECT_TRUE(UserInput::ClickButton(u"Cancel"));
        });
        route.open();
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        for (const ModalScript::Record& run : script.Runs())
            if (run.kind == route.kind)
                EXPECT_EQ(run.result, IDCANCEL);
    }
}

} // namespace
