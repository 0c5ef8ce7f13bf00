#pragma once
// The course FAQ as the FAQ editor edits it: the title and introduction,
// then the questions and categories in the order the FAQ page lists them,
// at most 40 of each shown (the others keep their texts and places). The
// texts are what the controls show; Store writes them into the elements.
// Every command that changes the rows stores first, then changes the list
// at once and reads the rows anew.

#include "platform/core/CObList.h"
#include "platform/core/CString.h"

#include <vector>

class CTovrin1Doc;
class cHead;

class FaqCtl {
public:
    static constexpr int kMaxQuestions = 40;
    static constexpr int kMaxCategories = 40;

    struct Question {
        POSITION pos = nullptr;
        CString question;  // HTML on one line
        CString answer;    // HTML
    };
    struct Category {
        POSITION pos = nullptr;
        CString title;  // HTML
    };
    // One row in list order: a question or a category (index into its kind).
    struct Row {
        bool category = false;
        int index = 0;
    };

    explicit FaqCtl(CTovrin1Doc& doc);

    // Finds the FAQ head (making one after the glossary when there is none)
    // and reads the rows.
    void Open();
    // The rows anew from the elements.
    void ReadRows();
    void Store();

    // One question more (appended at the end of the FAQ) or one less (the
    // last empty one silently, else the last after asking with string
    // 14568); false when the author refused or the limit stops it.
    bool ChangeQuestionCount(int delta);
    // Steps the count towards `count` (cut to 0..40) until it is reached
    // or a removal is refused.
    void SetQuestionCount(int count);
    void AddQuestion(int k);
    bool DeleteQuestion(int k);
    void AddCategory(int k);
    bool DeleteCategory(int j);
    // Asks (string 17365), then removes the whole FAQ; true when it went.
    bool Delete();
    // The FAQ's page head, made when missing.
    cHead& PageHead();
    // Removes the page head (the page-head dialog's remove).
    void RemovePageHead();

    CTovrin1Doc& doc;
    POSITION posFaqHead = nullptr;
    POSITION posFaqPage = nullptr;
    CString szTitle;
    CString szIntro;
    std::vector<Question> questions;
    std::vector<Category> categories;
    std::vector<Row> rows;

private:
    POSITION FaqEnd() const;
};
