// Every dialog template of the resource module on a dialog of its own, at
// the template's font: each label, check box, radio button, push button and
// group box shows its whole caption: the template's text, the string the
// program gives the control by its id, and the other texts some controls
// switch to.

#include "UiTestSupport.h"

#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/graphics.h"
#include "resources/dialogs/linkdialog.h"
#include "support/CaptionFit.h"

#include <map>
#include <string>

namespace {

using TemplateCaptionsTest = ResourceModuleTest;

// Controls that show another string at times: the manifest box's second
// caption, the output-folder note for a target that reads no manifest, and
// the drill-down editor's own title for the link frame it shares a number
// with.
const std::multimap<int, UINT> kOtherTexts = {
    {16820, 16821},
    {23913, 14529},
    {16203, 16201},
};

// Controls whose number's string is not their caption: the graphics
// pages' picture buttons show the chosen file's name, and the link
// editor's spelling button shares its number with a question.
bool CaptionedOtherwise(int id)
{
    return (id >= IDC_GRAPH_SLOT_BUTTON && id <= IDC_GRAPH_SLOT_BUTTON + 56) || id == IDC_LINK_SPELL;
}

TEST_F(TemplateCaptionsTest, EveryTemplatesCaptionFitsItsControl)
{
    const DialogTemplate* shownTemplate = nullptr;
    const ShownTexts texts = [&shownTemplate](CWnd& control) {
        const int id = control.GetDlgCtrlID();
        // A control the template leaves without a size is placed by its
        // dialog's class, and measured where that dialog is.
        for (const DialogItemTemplate& item : shownTemplate->items)
            if (item.id == id && (item.cx < 4 || item.cy < 4))
                return std::vector<CString>{};
        // Drawn by their dialog's class: a picture, or a text measured where
        // that dialog is.
        if (CaptionedOtherwise(id) || (control.GetStyle() & BS_TYPEMASK) == BS_OWNERDRAW)
            return std::vector<CString>{};
        // The template's text, and the string with the control's id that
        // the dialogs' classes caption their controls with.
        std::vector<CString> shown = CurrentCaption(control);
        if (const CString own = id > 0 ? LoadResString(static_cast<UINT>(id)) : CString(); !own.IsEmpty())
            shown.push_back(own);
        const auto others = kOtherTexts.equal_range(control.GetDlgCtrlID());
        for (auto o = others.first; o != others.second; ++o)
            shown.push_back(LoadResString(o->second));
        return shown;
    };
    int templates = 0;
    for (UINT id = 1; id < 0x10000; ++id) {
        const std::optional<DialogTemplate> t = ResourceModule::Current().GetDialog(id);
        if (!t)
            continue;
        shownTemplate = &*t;
        ++templates;
        CDialog dialog(id, nullptr);
        ModalScript script;
        script.Expect(id).Do([&](CWnd& w) {
            for (const std::string& cut : CutCaptions(w, texts, true))
                ADD_FAILURE() << "template " << id << ", " << cut;
            // Nothing runs under the dialog's own scroll bar.
            CRect client;
            w.GetClientRect(&client);
            for (CWnd* control : w.Children()) {
                CRect r;
                control->GetWindowRect(&r);
                w.ScreenToClient(&r);
                if (r.Width() > 0 && r.right > client.right)
                    ADD_FAILURE() << "template " << id << ", control " << control->GetDlgCtrlID() << " ends at " << r.right
                                  << ", past the client area's " << client.right;
            }
        }).Return(IDCANCEL);
        dialog.DoModal();
    }
    EXPECT_GT(templates, 50);
}

} // namespace
