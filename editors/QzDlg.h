#pragma once
// The quiz editor of a page over QuizCtl: the title and introduction, the
// question count, and per question its text, its kind (one text per answer
// or answer pairs), its answer count, its answers (with letters and second
// texts for pairs) and its right-answer text. Every widget is held per
// question and answer. Closing, Enter and the close box store; Esc asks
// before it drops what was typed (ActivityDlg); counts act on the course at
// once; Delete ends with 3.

#include "editors/ActivityDlg.h"
#include "editors/QuizCtl.h"
#include "platform/window/Button.h"
#include "platform/window/Edit.h"
#include "platform/window/SpinButtonCtrl.h"
#include "platform/window/Static.h"
#include "ui/Cedit2.h"

#include <array>
#include <memory>

class QzDlg : public ActivityDlg {
public:
    explicit QzDlg(CWnd* parent = nullptr);
    ~QzDlg() override;

    BOOL OnInitDialog() override;
    void OnDelete() override;
    void OnPageHead() override;
    void OnPagePreview() override;
    void OnSpellCheck() override;

    QuizCtl& Ctl() { return *m_ctl; }

    // The widgets of question q (from 0), answer a (from 0).
    Cedit2& QuestionText(int q);
    Cedit2& AnswerText(int q, int a);
    Cedit2& AnswerText2(int q, int a);
    Cedit2& RightText(int q);
    CWnd& Letter(int q, int a);
    CSpinButtonCtrl& AnswerSpin(int q);

    static constexpr int kQuestHeight = 75;
    static constexpr int kAnsHeight = 50;
    static constexpr int kRightHeight = 60;
    static constexpr int kFirstQuest = 190;

protected:
    void OnQuestCount();
    void OnAnsCount(UINT id);
    void OnKind0(UINT id);
    void OnKind1(UINT id);
    void OnTemplateButton(UINT id);
    void Collect() override;
    void Store() override { m_ctl->StoreTexts(); }
    bool Unstored() const override { return m_ctl->Unstored(); }
    ActivityRun& Run() override { return m_ctl->run; }

    DECLARE_MESSAGE_MAP()

private:
    struct AnswerRow {
        CStatic label;
        Cedit2 text;
        CStatic letter;
        Cedit2 text2;
    };
    struct QuestBlock {
        CStatic label;
        Cedit2 text;
        CButton frame;
        CButton kind0;
        CButton kind1;
        CStatic countLabel;
        CEdit count;
        CSpinButtonCtrl spin;
        std::array<AnswerRow, QuizCtl::kMaxAns> answers;
        CStatic rightLabel;
        Cedit2 right;
    };

    void CreateBlock(int q);
    void ShowAll(Cedit2::Showing how);
    void Layout();
    void SetSpins();
    Cedit2* SpellTarget(int text);

    std::unique_ptr<QuizCtl> m_ctl;
    CStatic m_titleLabel;
    Cedit2 m_title;
    CStatic m_textLabel;
    Cedit2 m_text;
    CStatic m_countLabel;
    TextButton m_heading;
    std::array<QuestBlock, QuizCtl::kMaxQuest> m_blocks;
    int m_dy = 0;
    int m_ready = 0;
};
