#pragma once
// The course layout options: side-bar width and placement, service-bar
// height, frame layout, glossary width, frame borders, the lower link bar
// and the frameless layout, with little pictures of the layout chosen. OK
// stores into the course head and marks the course modified; Cancel
// leaves it as it was.

#include "settings/ClassLayout.h"
#include "settings/DialogTips.h"
#include "ui/BDlg.h"
#include "ui/BitmapStatic.h"
#include "ui/GroupBox.h"
#include "ui/TextButton.h"

class CTovrin1Doc;

class ClassOptDlg : public BDlg {
public:
    explicit ClassOptDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    CTovrin1Doc* pDoc = nullptr;
    // The bitmap each picture shows, for tests and the renderer.
    int PictureId(int index) const { return m_pictures[index].iBitmapId; }
    static constexpr int kPictures = 11;

protected:
    void OnOK() override;
    // The sign radios: exactly the clicked one is selected.
    void OnSignPlus();
    void OnSignMinus();
    void OnFrameless();
    void OnLayoutPictures();
    DECLARE_MESSAGE_MAP()

private:
    void SetSign(bool minus);
    ClassLayoutForm ReadForm() const;
    void ShowForm(const ClassLayoutForm& form);

    BitmapStatic m_pictures[kPictures];
    GroupBox m_group;
    TextButton m_ok;
    TextButton m_cancel;
    DialogTips m_tips;
};
