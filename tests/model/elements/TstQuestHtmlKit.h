#pragma once
// Helpers of the test question writer's tests: a question with the elements
// that follow it in a course list of its own, and the markup the writer
// puts into a page for it in a given run.

#include "ContentTestKit.h"

#include "model/elements/CourseSettingsLookup.h"
#include "model/elements/TstQuestHtml.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstHint.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "platform/core/CObList.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace questtest {

// One question and the run of elements after it. Elements added later
// follow it in the list in the order they are added.
class Question {
public:
    explicit Question(int kind, const char16_t* text = u"Pick one")
    {
        quest.iKind = kind;
        quest.szText = text;
        list.AddTail(&quest);
    }
    ~Question() { list.RemoveAll(); }
    Question(const Question&) = delete;
    Question& operator=(const Question&) = delete;

    cTstAns& Answer(const char16_t* text, int second = 0)
    {
        auto& answer = Own<cTstAns>();
        answer.szText = text;
        answer.iList = second;
        return answer;
    }
    cTstAns& Region(int left, int top, int width, int height, int second = 0)
    {
        auto& answer = Answer(u"", second);
        answer.iLeft = left;
        answer.iTop = top;
        answer.iWidth = width;
        answer.iHeight = height;
        return answer;
    }
    cTstRight& Right()
    {
        auto& right = Own<cTstRight>();
        right.iKind = quest.iKind;
        return right;
    }
    cTstFdb& Feedback(const char16_t* text, int kind)
    {
        auto& feedback = Own<cTstFdb>();
        feedback.szText = text;
        feedback.iKind = kind;
        return feedback;
    }
    cTstHint& Hint(const char16_t* text, int off = 0)
    {
        auto& hint = Own<cTstHint>();
        hint.szHint = text;
        hint.iOff = off;
        return hint;
    }
    // Any element, such as one that ends the question's run.
    template <class T>
    T& Own()
    {
        auto elem = std::make_unique<T>();
        T& ref = *elem;
        list.AddTail(&ref);
        m_owned.push_back(std::move(elem));
        return ref;
    }

    // The markup of the question in `run`, written as question `index` of
    // the test; `position` is left where the writer leaves it.
    std::string Html(contenttest::PageRun& run, TstQuestPage page = {}, int index = 0)
    {
        if (!page.head)
            page.head = &head;
        if (!page.pTableState)
            page.pTableState = &tableState;
        if (page.iQuestCount == 0)
            page.iQuestCount = 1;
        position = list.GetHeadPosition();
        return run.Html([&](FILE* f) { TstQuestHtml::WriteHtml(f, &position, list, index, quest, run.ctx, page); });
    }

    cTstQuest quest;
    cTstHead head;
    CObList list;
    POSITION position = nullptr;
    int tableState = 0;

private:
    std::vector<std::unique_ptr<cElem>> m_owned;
};

// The course's registration texts while one lives; a tag it does not hold
// reads as empty, as it does for a registration element that lacks it.
class RegTexts {
public:
    RegTexts(std::initializer_list<std::pair<const std::u16string, std::u16string>> texts)
    {
        s_texts = texts;
        SetRegTextLookup([](CTovrin1Doc*, const CString& tag, CString& text) {
            auto it = s_texts.find(tag.str());
            text = it == s_texts.end() ? CString() : CString(it->second);
            return true;
        });
    }
    ~RegTexts() { SetRegTextLookup(nullptr); }
    RegTexts(const RegTexts&) = delete;
    RegTexts& operator=(const RegTexts&) = delete;

private:
    static inline std::map<std::u16string, std::u16string> s_texts;
};

// A run of the printable version with its answer key.
inline void MakePrintable(contenttest::PageRun& run)
{
    run.ctx.iPrint = 1;
    run.printable.iOptions[3] = 1;
}

// The markup of one line of the printable answer key.
inline std::string Key(const std::string& line)
{
    return "<table class=\"quizright\"><tr><td class=\"quizright\">" + line + "</td></tr></table>\n<br/>\n";
}

} // namespace questtest
