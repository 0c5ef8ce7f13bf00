#pragma once
// What the modeless back-matter editors (glossary, FAQ, contacts) share: a
// window the document creates from the editor's template on first use,
// shows, focuses and destroys, with the created and closing flags. Each
// editor supplies its show routine (ShowDlg: SW_SHOW builds and fills the
// editor, anything else takes its controls down and hides it).

#include "ui/BaseDlg.h"
#include "ui/CourseEditor.h"

class CTovrin1Doc;

template <class Editor>
class BackMatterDlg : public BaseDlg, public Editor, public CourseEditor {
public:
    BackMatterDlg(UINT templateId, CTovrin1Doc& doc) : BaseDlg(templateId, nullptr), m_templateId(templateId)
    {
        p_doc = &doc;
    }
    ~BackMatterDlg() override
    {
        if (m_hWnd)
            DestroyWindow();
    }

    bool WindowCreated() const override { return iCreated == 1; }
    bool CreateFor(CTovrin1Doc& doc) override
    {
        p_doc = &doc;
        if (!Create(m_templateId, nullptr))
            return false;
        iCreated = 1;
        return true;
    }
    bool IsVisible() const override { return m_hWnd && IsWindowVisible(); }
    void ShowEditor() override { ShowDlg(SW_SHOW); }
    void HideEditor() override { ShowDlg(SW_HIDE); }
    void Focus() override
    {
        if (m_hWnd && SetForegroundWindow())
            SetFocus();
    }
    void DestroyEditor() override
    {
        DestroyControls();
        if (m_hWnd)
            DestroyWindow();
        iCreated = 0;
    }

    virtual BOOL ShowDlg(int command) = 0;

    CTovrin1Doc* EditedCourse() const override { return p_doc; }

    int iCreated = 0;
    int iClosing = 0;

protected:
    // The controls the editor made when it was shown.
    virtual void DestroyControls() {}

private:
    UINT m_templateId;
};
