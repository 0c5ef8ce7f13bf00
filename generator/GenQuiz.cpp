// A quiz page: the quiz's title and introduction, then its questions, each
// with its answers and the right answer the learner uncovers on the page.
// The printable version puts the right answers at each question, after the
// quiz, or into the answer key the run gathers, as its settings choose.

#include "document/CTovrin1Doc.h"
#include "generator/ActivityPage.h"
#include "generator/GenStrings.h"
#include "generator/PageNames.h"
#include "generator/PrintBuffers.h"
#include "model/elements/ActivityText.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/elements/cFigure.h"
#include "model/elements/cHead.h"
#include "model/elements/cPrintable.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cQzQuest.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateReader.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

namespace {

constexpr UINT IDS_QUIZ_NOT_WRITTEN = 14818;

constexpr const char16_t* kQuizScript = u"css/quiz.js";
constexpr const char16_t* kFailSuffix = u"\nNorvale GenQuiz";

constexpr ActivityKind kQuiz{25, u"quiz", u">\n", u"if (document.images) { // Active Images\n"};

// Where the printable version puts a quiz's right answers.
enum Placement { kAtQuestion = 1, kAfterQuiz = 2, kGathered = 3 };

// Where a quiz's elements end.
bool EndsQuiz(int type)
{
    // QZHEAD is not among these, because the walk in GenQuiz reports a second quiz head where it
    // ends quietly at the kinds listed here. Code that looks for the quiz's end has to test for
    // QZHEAD as well.
    switch (type) {
    case CLASSHEAD: case CHAPHEAD: case PAGEHEAD: case TMMHEAD: case SBSHEAD: case GLOSSHEAD: case TRYHEAD:
    case TSTHEAD: case DDHEAD:
        return true;
    default:
        return false;
    }
}

// Kinds of other parts of a page that a quiz reports and passes over.
bool StrayInQuiz(int type)
{
    // The answer only chooses the wording of the message in GenQuiz; the walk goes on after either
    // one.
    switch (type) {
    case LINK: case NETLINK: case BULLET: case BULL1: case FIGBULL: case TMMTXT: case SBSTXT: case SBSMORE:
    case TIP: case ITSTRUE: case TRYTXT: case TSTQUEST: case TSTRIGHT: case TSTANS:
        return true;
    default:
        return false;
    }
}

// The questions the walk will write: answers and right answers directly
// after a question belong to it; one met elsewhere ends the quiz, as does a
// second quiz head.
int CountQuestions(const CObList& list, POSITION head)
{
    // Must stop where the walk in GenQuiz stops, or the total handed to the questions is wrong.
    // Question, answer, right answer, figure, question gives 2; with question, figure, answer,
    // question it stops at the stray answer and gives 1.
    int questions = 0;
    bool inQuestion = false;
    POSITION pos = head;
    list.GetNext(pos);
    while (pos) {
        const int type = static_cast<const cElem*>(list.GetNext(pos))->GetType();
        if (EndsQuiz(type) || type == QZHEAD)
            break;
        if (type == QZANS || type == QZRIGHT) {
            if (!inQuestion)
                break;
            continue;
        }
        // Any other element, a heading or a figure for instance, ends the question, so an answer
        // after it counts as misplaced.
        inQuestion = type == QZQUEST;
        if (inQuestion)
            ++questions;
    }
    return questions;
}

} // namespace

// Writes the quiz at gen.posGen and moves the walk past what it used. A refused second quiz
// returns 0, so it does not count as a failure; -1 means that the page or its answers could not be
// written in full.
int CTovrin1Doc::GenQuiz()
{
    if (RefuseSecondActivity(*this, QZHEAD, IDS_QUIZ_NAME))
        return 0;
    const POSITION headPos = gen.posGen;
    const auto* head = static_cast<const cQzHead*>(lstElem.GetAt(headPos));
    ActivityPage page(*this, kQuiz, kQuizLetter);
    // On these early failures the walk is left on the quiz's head, since none of its elements has
    // been used.
    const auto fail = [&] {
        LeaveWalkOn(*this, headPos);
        return -1;
    };
    if (!page.Open(IDS_QUIZ_NOT_WRITTEN, kFailSuffix))
        return fail();

    // Where the right answers go.
    const int placement = iPrint ? (p_printable ? p_printable->iOptions[kPrintAnswerPlacement] : kAtQuestion) : 0;
    // The page itself is the default: for answers at the question, for the online version, and for
    // gathered answers when no answer file is open.
    FILE* answers = page.File();
    FILE* buffer = nullptr;
    if (placement == kAfterQuiz) {
        // OpenPrintFiles uses this same buffer name for the gathered answers. The two do not meet,
        // because one setting chooses either 2 or 3.
        buffer = CreatePrintBuffer(kPrintPageBuffer);
        if (!buffer) {
            CString message;
            message.Format(LoadResString(IDS_QUIZ_NOT_WRITTEN), page.PathName());
            AfxMessageBox(message + kFailSuffix);
            // CreatePrintBuffer reports nothing itself, so the message and the failure mark are
            // given here.
            gen.iFailed = 1;
            return fail();
        }
        answers = buffer;
    } else if (placement == kGathered && gen.fpPrintAnswers) {
        answers = gen.fpPrintAnswers;
    }

    // The page's heading, before the first question or after the last.
    const cHead* heading = nullptr;
    // The heading may stand after the questions, yet the page's head needs it first, so the quiz
    // is searched ahead of the writing. With several headings the last one counts.
    POSITION scan = headPos;
    lstElem.GetNext(scan);
    while (scan) {
        const auto* elem = static_cast<const cElem*>(lstElem.GetNext(scan));
        if (EndsQuiz(elem->GetType()) || elem->GetType() == QZHEAD)
            break;
        if (elem->GetType() == HEAD)
            heading = static_cast<const cHead*>(elem);
    }
    const int noNavigation = heading && heading->iNoTopNav ? 1 : 0;
    const int questions = CountQuestions(lstElem, headPos);
    const PageSkeleton& sk = Skeleton();

    page.Head(head->szTitle, heading);
    // The script serves the uncovering of answers on the page, which paper does not have. It goes
    // between the page's head and the start of the body.
    if (!iPrint) {
        sk.ScriptOpen(page.File(), 0);
        TemplateReader(szProgDir).CopyTemplate(page.File(), kQuizScript);
        sk.ScriptClose(page.File(), 0);
    }
    page.BodyStart();
    WriteSubPageTop(page.File(), head->szTitle, page.Parent(), noNavigation);
    // The gathered key holds the answers of many quizzes, so each set needs its quiz's title.
    // Answers that fall back to the page already stand under it.
    if (placement == kGathered && answers != page.File()) {
        CString title;
        title.Format(u"<br/><b>%s</b><br/>\n", head->szTitle);
        WriteHtmlText(answers, title);
    }
    page.Put(u"<!-- begin main content -->\n");

    // The introduction.
    const CString intro = ParagraphText(head->szText, sk.IsPlainHtml() ? u"\n<p>" : u"\n<br/><br/>");
    // The printable document can hold several quizzes, and an id may occur once in a document, so
    // the printed form uses classes instead.
    if (page.Sheet())
        page.Put((iPrint ? CString(u"<div class=\"summarydiv\"><div class=\"summaryspan\">")
                         : CString(u"<div id=\"summarydiv\" tabindex=\"0\"><div id=\"summaryspan\">")) +
                 intro + u"\n</div></div>\n");
    else
        page.Put(intro + u"\n<br/><br/>\n");

    // The questions.
    const GenContext ctx = PageContext();
    // Passed by address, so that the numbering carries on from one question to the next.
    int questionNo = 0;
    // The last element this quiz has used. It starts at the head, so a quiz without content leaves
    // the walk there, and an element that ends the quiz is not included.
    POSITION last = headPos;
    POSITION pos = headPos;
    lstElem.GetNext(pos);
    while (pos) {
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(lstElem.GetNext(pos));
        const int type = elem->GetType();
        if (EndsQuiz(type))
            break;
        if (type == QZHEAD) {
            AfxMessageBox(u"GenQz2 - Found QZHEAD in wrong place");
            break;
        }
        if (type == QZANS || type == QZRIGHT) {
            AfxMessageBox(u"GenQz2 - Found QZANS or QZRIGHT in wrong place");
            break;
        }
        last = here;
        // Already taken up by the search above; moving `last` first makes sure the heading is
        // still counted as used.
        if (type == HEAD)
            continue;
        if (type == FIGURE) {
            static_cast<cFigure*>(elem)->WriteHtml(page.File(), ctx, 0, 0);
        } else if (type == QZQUEST) {
            // WriteHtml writes the question with its answers and moves this position along them.
            // The walk resumes after it; going on from the question itself would meet its answers
            // again and end the quiz as misplaced.
            POSITION question = here;
            static_cast<const cQzQuest*>(elem)->WriteHtml(page.File(), &question, &questionNo, ctx, questions,
                                                          answers);
            last = question;
            pos = question;
            lstElem.GetNext(pos);
        } else {
            CString message;
            message.Format(StrayInQuiz(type) ? u"GenQuiz - Found Element %ld in wrong place"
                                             : u"GENQUIZ2:Element %ld not found",
                           static_cast<long>(type));
            AfxMessageBox(message);
        }
    }

    page.Put(u"\n<!-- end content -->\n\n");
    int result = 0;
    // Closes the buffer, copies it into the printable document and deletes it. This has to come
    // after the last question and before the page's bottom, so that the answers stand between
    // them. A failure is kept in `result` while the page is still finished and closed.
    if (buffer && AppendPrintBuffer(buffer, kPrintPageBuffer) < 0)
        result = -1;
    WriteSubPageBottom(page.File(), page.Parent(), noNavigation);
    page.End(EndOrder::FontFirst, u"\n</ul><!-- end footer -->\n\n");
    if (page.Close(IDS_QUIZ_NOT_WRITTEN, kFailSuffix) < 0)
        result = -1;
    LeaveWalkOn(*this, last);
    return result;
}
