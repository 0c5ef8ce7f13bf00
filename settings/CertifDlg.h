#pragma once
// The certificate settings: the rule under which the site offers a
// certificate, the texts of the certificate page, the score and date it
// shows, the learner fields printed on it, and the page itself (made from
// the program's page, imported, or edited outside). OK stores into the
// course's certificate element (making it when the course has none) and
// marks the course modified; Cancel stores nothing. The page operations
// act on the course's files at once.

#include "settings/CertificateForm.h"
#include "ui/BDlg.h"
#include "ui/GroupBox.h"
#include "ui/TextButton.h"

class CTovrin1Doc;
class cCertif;

class CertifDlg : public BDlg {
public:
    explicit CertifDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    CTovrin1Doc* pDoc = nullptr;
    // The course's element on entry (may be null), the stored one after OK.
    cCertif* pCertif = nullptr;

protected:
    void OnOK() override;
    void OnCertKind();
    void OnRule(UINT id);
    void OnTextMode();
    void OnShowScore();
    void OnEditCertPage();
    void OnImportCertPage();
    void OnSpellCheck();
    void OnCopy();
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CertificateForm ReadForm() const;
    void Enable(UINT id, bool on);
    int Rule() const;

    CertificateForm m_form;
    bool m_userFields = false;
    int m_fieldCount = 0;   // user-field boxes in use
    int m_scroll = 0;
    TextButton m_buttons[6];
    GroupBox m_group;
};
