#pragma once
// The media dialog (template 188) over MediaCtl: the figure section (kind,
// file, description, size, alignment, span, up to 20 parameter rows, the
// picture window, the accompanying files) and the sound section below it.
// A host fills a MediaRun, runs the dialog through MediaDialogSlot() and
// follows the protocol MediaRun.h describes. Done (1033) writes back and
// ends with 0; Cancel and the close box (IDCANCEL) and Enter (IDOK) write
// nothing.

#include "editors/MediaCtl.h"
#include "platform/window/Button.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "platform/window/SpinButtonCtrl.h"
#include "platform/window/Static.h"
#include "platform/window/ToolTipCtrl.h"
#include "ui/BDlg.h"
#include "ui/GroupBox.h"
#include "ui/PictWnd.h"
#include "ui/PictureBtn.h"
#include "ui/TextButton.h"

#include <array>
#include <memory>

struct MediaRun;
class MediaDlg;

// The spin of the parameter rows: each step shows or hides one row and
// moves the sound section after it.
class MediaRowSpin : public CSpinButtonCtrl {
public:
    MediaDlg* p_dialog = nullptr;
    // The position moved: the rows follow it.
    void OnStepped();
};

class MediaDlg : public BDlg {
public:
    explicit MediaDlg(MediaRun& run, CWnd* parent = nullptr);
    ~MediaDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPaint() override;

    // Shows the first `rows` parameter rows and places the sound section.
    void ShowRows(int rows);
    // The offset of the sound section below the file button for the kind
    // and rows shown: 20, plus 25 for each applet, object or video row
    // beyond the second.
    int SoundOffset() const;

    MediaCtl ctl;

protected:
    void OnDone();
    void OnChooseFile();
    void OnKindChange();
    void OnShowHelpPage();
    void OnFigureCheck();
    void OnRemoveFigure();
    void OnAlign(UINT id);
    void OnOtherFiles();
    void OnSoundCheck();
    void OnSoundLinkCheck();
    void OnSoundOnPictureCheck();
    void OnSoundSource(UINT id);
    void OnChooseSound();
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct Row {
        CStatic nameLabel;
        CEdit name;
        CStatic valueLabel;
        CEdit value;
    };

    void CreateRunTimeControls();
    void LayOutKind();
    void EnableFigure(bool on);
    void EnableSound(bool on);
    void ShowSoundOptions();
    void PlaceSoundSection(int offset);
    void MarkOtherFiles(const CString& list);
    // Copies the controls into the controller.
    void Collect();
    CRect FileButtonRect() const;

    std::array<Row, MediaCtl::kRows> m_rows;
    CStatic m_prompt;
    CButton m_newWindow;
    CStatic m_rowsLabel;
    CEdit m_rowsCount;
    MediaRowSpin m_rowSpin;
    PictWnd m_picture;
    std::unique_ptr<CEdit> m_html;
    PictureBtn m_otherFiles;
    GroupBox m_figureGroup;
    GroupBox m_soundGroup;
    std::array<TextButton, 5> m_buttons;
    std::unique_ptr<CToolTipCtrl> m_tips;
    CString m_shownFile;
    int m_laidOutKind = -1;
    int m_soundOffset = 20;
    int m_scrollPos = 0;
    bool m_otherFilesOffered = false;
};

// Puts the dialog into MediaDialogSlot().
void RegisterMediaDialog();
