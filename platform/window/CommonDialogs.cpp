/*
 * Shows the colour, font and folder choosers. The colour and font dialogs fill a ModalRun with
 * their starting values and give ModalDispatcher::Run a function that shows the Qt dialog. That
 * function writes the choice into the record, and the members change only when the result is IDOK,
 * so a cancelled dialog keeps its old values. Folder browsing goes through SHBrowseForFolder
 * instead.
 */
#include "platform/window/CommonDialogs.h"
#include "platform/window/Dialog.h"
#include "platform/window/FolderBrowser.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/ToolkitDialogOwner.h"
#include "platform/window/WndImpl.h"

#include "platform/core/MessageBox.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd*)
{
    m_cc.Flags = flags;
    m_cc.rgbResult = initial;
}

INT_PTR CColorDialog::DoModal()
{
    ModalRun run;
    run.kind = ModalKind::ColorDialog;
    run.color = m_cc.rgbResult;
    const INT_PTR result = ModalDispatcher::Run(run, [this](ModalRun& r) -> INT_PTR {
        const ToolkitDialogOver owner(nullptr);
        QColorDialog qd(ToQColor(m_cc.rgbResult), owner.Widget());
        qd.setOption(QColorDialog::DontUseNativeDialog, true);
        // Qt keeps its custom colours for the whole process, so the caller's are loaded before
        // each run and copied back only on acceptance. lpCustColors must point to 16 entries.
        if (m_cc.lpCustColors)
            for (int i = 0; i < 16; ++i)
                QColorDialog::setCustomColor(i, ToQColor(m_cc.lpCustColors[i]));
        if (qd.exec() != QDialog::Accepted)
            return IDCANCEL;
        r.color = FromQColor(qd.selectedColor());
        if (m_cc.lpCustColors)
            for (int i = 0; i < 16; ++i)
                m_cc.lpCustColors[i] = FromQColor(QColorDialog::customColor(i));
        return IDOK;
    });
    if (result == IDOK)
        m_cc.rgbResult = run.color;
    return result;
}

CFontDialog::CFontDialog(const LOGFONT* initial, DWORD flags, CDC*, CWnd*)
{
    if (initial)
        m_lf = *initial;
    else
        GetDialogFont()->GetLogFont(&m_lf);
    m_cf.Flags = flags;
    // Points into this object, not at the caller's font, which stays unchanged; the choice is read
    // from here or through GetCurrentFont.
    m_cf.lpLogFont = &m_lf;
}

INT_PTR CFontDialog::DoModal()
{
    ModalRun run;
    run.kind = ModalKind::FontDialog;
    run.font = m_lf;
    run.color = m_cf.rgbColors;
    const INT_PTR result = ModalDispatcher::Run(run, [this](ModalRun& r) -> INT_PTR {
        CFont initial;
        initial.CreateFontIndirect(&m_lf);
        bool ok = false;
        const ToolkitDialogOver owner(nullptr);
        const QFont chosen =
            QFontDialog::getFont(&ok, ToQFont(&initial), owner.Widget(), QString(), QFontDialog::DontUseNativeDialog);
        if (!ok)
            return IDCANCEL;
        // Starting from a copy keeps the fields the dialog does not offer.
        LOGFONT lf = m_lf;
        const std::u16string face = chosen.family().toStdU16String();
        std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
        // Stops one short of LF_FACESIZE, so a long name is cut and the zeros filled in above end
        // it.
        for (std::size_t i = 0; i < face.size() && i + 1 < static_cast<std::size_t>(LF_FACESIZE); ++i)
            lf.lfFaceName[i] = face[i];
        // Qt gives a point size of -1 for a font set in pixels, hence the conversion.
        const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : chosen.pixelSize() * 72.0 / 96.0;
        // A negative height means character height without internal leading. At 96 pixels per
        // inch, 12 points give -16, and 10 points give 13.33, rounded to -13.
        lf.lfHeight = -static_cast<LONG>(points * 96.0 / 72.0 + 0.5);
        lf.lfWeight = chosen.bold() ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = chosen.italic() ? 1 : 0;
        lf.lfUnderline = chosen.underline() ? 1 : 0;
        lf.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
        r.font = lf;
        return IDOK;
    });
    if (result == IDOK) {
        m_lf = run.font;
        // The font dialog sets no colour, so after it this is the value put in before the run.
        m_cf.rgbColors = run.color;
        // Tenths of a point at 96 pixels per inch.
        const LONG pixels = m_lf.lfHeight < 0 ? -m_lf.lfHeight : m_lf.lfHeight;
        // Adding 48, half the divisor, rounds to the nearest tenth: 13 pixels give 9408 / 96 = 98,
        // or 9.8 points.
        m_cf.iPointSize = static_cast<int>((pixels * 720 + 48) / 96);
    }
    return result;
}

void CFontDialog::GetCurrentFont(LOGFONT* font) const
{
    if (font)
        *font = m_lf;
}

CString CFontDialog::GetFaceName() const { return CString(m_lf.lfFaceName); }

namespace {

int SelectInitialFolder(HWND browser, UINT message, LPARAM, LPARAM data)
{
    // The selection can be set only once the browser exists, hence the wait for this message. TRUE
    // says that `data` is a path string and not an item list.
    if (message == BFFM_INITIALIZED)
        CWnd::FromHandle(browser)->SendMessage(BFFM_SETSELECTION, TRUE, data);
    return 0;
}

} // namespace

BOOL BrowseForFolder(CWnd* owner, const CString& title, const CString& initial, CString& folder)
{
    BROWSEINFO info;
    info.hwndOwner = owner;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    if (!initial.IsEmpty()) {
        info.lpfn = SelectInitialFolder;
        // The pointer is borrowed from `initial`, which outlives the call below. With an empty
        // path no callback is set.
        info.lParam = reinterpret_cast<LPARAM>(initial.GetString());
    }
    return SHBrowseForFolder(info, folder);
}
