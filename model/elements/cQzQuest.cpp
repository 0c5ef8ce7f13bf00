/*
 * Stores a quiz question and writes it, with its answers, as HTML for the course pages and the
 * printable version. WriteHtml opens the table and writes the question row, then walks the course
 * list from the question's position: WriteAnswer adds a row for each answer, and WriteRightAnswer
 * closes the table and writes the solution block. The two helpers share a QuizRun, so they agree
 * on files, question number and layout. The caller's position moves along with the walk, so the
 * elements written here are not met again.
 */
#include "model/elements/cQzQuest.h"

#include "model/elements/ActivityText.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/html/HtmlText.h"
#include "model/elements/SiteTextLabel.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/cQzAns.h"
#include "model/elements/cQzRight.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"
#include "platform/core/Resources.h"

LXR_IMPLEMENT_SERIAL(cQzQuest, cElem, ELEM_SCHEMA)

namespace {

constexpr UINT IDS_QUESTION = 600;
constexpr UINT IDS_QUIZ_QUESTION = 14785;
constexpr UINT IDS_ANSWER_LABEL = 14546;
constexpr UINT IDS_CLICK_FOR_ANSWER = 14469;

// Graphics-set slots of the picture beside each question and of the cover
// over each right answer.
constexpr int kQuestionPictureSlot = 24;
constexpr int kCoverPictureSlot = 25;

// The printable settings' answer placement; below 1 the answers are left out.
constexpr int kAnswerPlacementOption = 3;

// What the answer rows and right-answer blocks of one question share.
struct QuizRun {
    const GenContext& ctx;
    FILE* file;
    // Not null: WriteHtml puts the page file here when it is given no separate answer file.
    FILE* answerFile;
    // Also part of the element ids in the solution block, so it has to differ between the
    // questions of one page.
    int question;
    bool classes;
};

// Writes one table row: an empty cell under the question picture, the answer, and with two columns
// a second cell. The class layout puts number and letter in both cells, in mirrored order; the
// other layout has the number on the left and the letter on the right.
void WriteAnswer(const QuizRun& run, const cQzAns& answer, int k)
{
    const GenContext& ctx = run.ctx;
    FILE* file = run.file;
    CString number;
    number.Format(u"%ld. ", k);
    CString letter;
    // k counts from 1, and 64 is the code just before 'A': answer 1 gives 65, 'A', and answer 26
    // gives 90, 'Z'. Letters run out after that.
    letter.Format(u"%c. ", static_cast<char16_t>(64 + k));

    WriteHtmlText(file, u"<tr><td></td>\n");
    WriteHtmlText(file, answer.iTwoColumns == 1 ? u"<td>" : u"<td >");
    ctx.FontStart(file);
    CString html;
    if (run.classes)
        html = u"<span class=\"quizanum1\">" + number + u"</span><span class=\"quizalet1\">" + letter + u"</span>";
    else
        html = number;
    html += u"<span class=\"quizans1\">" + answer.szText + u"</span>";
    WriteHtmlText(file, html);
    ctx.FontEnd(file);
    WriteHtmlText(file, u"</td>");

    if (answer.iTwoColumns == 1) {
        WriteHtmlText(file, u"<td >");
        ctx.FontStart(file);
        if (run.classes)
            html = u"<span class=\"quizalet2\">" + letter + u"</span><span class=\"quizanum2\">" + number + u"</span>";
        else
            html = letter;
        html += u"<span class=\"quizans2\">" + answer.szText2 + u"</span>";
        WriteHtmlText(file, html);
        ctx.FontEnd(file);
        WriteHtmlText(file, u"</td>");
    }
    WriteHtmlText(file, u"</tr>");
}

// Closes the question's table, then writes the solution to the answer file. On a course page the
// solution is hidden behind a cover that is opened by mouse or keyboard; in print it is a plain
// line of text.
void WriteRightAnswer(const QuizRun& run, const cQzRight& right)
{
    const GenContext& ctx = run.ctx;
    CString r = right.szText;
    // The solution is set inside one line of markup, so its line breaks are taken out of a copy.
    r.Remove(u'\n');
    r.Remove(u'\r');
    // Comes before the placement check, because the table opened by WriteHtml must be closed even
    // when the answers are left out. It goes to the page file, where the table is, and not to the
    // answer file.
    WriteHtmlText(run.file, u"<tr></tr></table>\n");

    const bool print = ctx.iPrint != 0;
    // A course page always counts as 1. Values from 1 up are treated alike here; where the block
    // ends up depends on the answer file the caller chose.
    const int placement = print ? ctx.PrintOption(kAnswerPlacementOption) : 1;
    if (placement < 1)
        return;

    FILE* out = run.answerFile;
    CString label;
    label.LoadString(IDS_ANSWER_LABEL);
    label = FilterResString(label);
    const int n = run.question;
    CString html = u"<table class=\"quizright\"><tr><td class=\"quizright\">";
    if (!print) {
        // The number ties the hidden block to its cover: for question 3 the ids are quizright3,
        // quizcov3 and quizhot3, and the script calls pass 3.
        html.AppendFormat(u"<div><div class=\"quizright\" onMouseOut=\"hideStyle(%ld);\" id=\"quizright%ld\" "
                          u"style=\"display:none;\">\n",
            n, n);
        WriteHtmlText(out, html);
        ctx.FontStart(out);
        WriteHtmlText(out, r);
        ctx.FontEnd(out);
        const CString caption = AttrEscape(SiteTextLabel(ctx.doc, u"*clickforans", IDS_CLICK_FOR_ANSWER));
        html = u"</div>\n";
        // The cover is a button: it shows its caption beside the picture
        // (which says nothing more, so it is left out of what a screen
        // reader reads) and opens from the keyboard as well as the mouse.
        html.AppendFormat(u"<div class=\"quizcover\" id=\"quizcov%ld\" onClick=\"showStyle(%ld)\" "
                          u"onKeyDown=\"return quizKey(event, %ld)\" tabindex=\"0\" role=\"button\">\n"
                          u"  <div class=\"quizhot\" id=\"quizhot%ld\"  onMouseOver=\"showStyle(%ld)\"></div>\n"
                          u"    <img src=\"../images/%s\" title=\"%s\" alt=\"\"> <span class=\"quizcap\">%s</span>\n"
                          u"  </div>\n  </div>\n",
            n, n, n, n, n, AttrEscape(ctx.Picture(kCoverPictureSlot)), caption, caption);
        html += u"</div>\n";
    } else {
        html.AppendFormat(u"%ld %s: %s<br/>\n", n, label, r);
    }
    // Repeats the solution as plain text for browsers without scripting, where the cover cannot be
    // opened.
    html += u"<noscript>\n";
    if (run.classes)
        html += u"<span class=\"noscriptquiz\">";
    WriteHtmlText(out, html);
    ctx.FontStart(out);
    html.Format(u"    <b>%s: %s</b>\n", label, r);
    WriteHtmlText(out, html);
    ctx.FontEnd(out);
    WriteHtmlText(out, CString(run.classes ? u"</span>" : u"") + u"</noscript></td></tr></table>\n<br/>");
}

} // namespace

cQzQuest::cQzQuest()
{
    iType = QZQUEST;
    iSave = 1;
}

void cQzQuest::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szText << iTwoColumns;
    else
        ar >> szText >> iTwoColumns;
}

void cQzQuest::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (out)
        out->Format(u" %s\n", szText);
}

BOOL cQzQuest::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_QUIZ_QUESTION, szText});
    return TRUE;
}

void cQzQuest::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %ld\n", iType, iTwoColumns);
    WriteTextString(file, header);
    WriteTextBlock(file, szText);
}

int cQzQuest::ReadText(FILE* file, CString& line)
{
    // Reads the column switch from the header line the caller already holds, before ReadOneText
    // goes on to the lines after it.
    ScanRecordNumbers(line, u"%ld", &iTwoColumns);
    return ReadOneText(file, line, szText);
}

int cQzQuest::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    if (!RunTextPassStep(dlg, prefix + ResString(IDS_QUESTION), szText))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cQzQuest::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cQzQuest::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

// The question's table is left open here and closed by WriteRightAnswer, so the answers in the
// list must be followed by a right-answer element.
void cQzQuest::WriteHtml(FILE* file, POSITION* position, int* questionNumber, const GenContext& ctx,
    int questionCount, FILE* answerFile) const
{
    const bool classes = ctx.ClassLayout();
    const bool print = ctx.iPrint != 0;
    // Counts up before use: a counter at 2 becomes 3 and this is question 3. Without a counter the
    // question is number 1.
    const int n = questionNumber ? ++*questionNumber : 1;

    CString html;
    CString attributes = classes ? u"class=\"quiztable\"" : u"";
    if (iTwoColumns == 1 && !classes)
        attributes += u" cellspacing=\"6\"";
    html.Format(u"<table %s>", attributes);
    html += classes ? u"<tr><td><span class=\"quizimg\">" : u"<tr><td style=\"vertical-align:top\">";
    // The printable version refers to the images folder beside it, the course pages to the one a
    // level up.
    html.AppendFormat(print ? u"<img src=\"images/%s\"  alt=\"\"/>\n" : u"<img src=\"../images/%s\" alt=\"\"/>\n",
        AttrEscape(ctx.Picture(kQuestionPictureSlot)));
    if (classes)
        html += u"</span>";
    // Spans the answer cells next to the picture column: 0 gives one column, 1 gives two, matching
    // the rows of WriteAnswer.
    html.AppendFormat(u"</td><td colspan=\"%ld\" %s>", iTwoColumns + 1, u"");
    WriteHtmlText(file, html);

    ctx.FontStart(file);
    html = classes ? u"<span class=\"quizq\">" : u"";
    // A lone question shows no number, though n is still used for its solution block.
    if (questionCount > 1) {
        html += classes ? u"<span class=\"quiznum\">" : u"<b>";
        html.AppendFormat(u"%ld ", n);
        html += classes ? u"</span>" : u"</b>";
    }
    if (classes)
        html += u"<span class=\"quizquest\">";
    html += ParagraphText(szText, ctx.IsPlainHtml() ? u"\n<p>" : u"\n<br/><br/>");
    // The class layout closes two spans here, quizquest and the quizq around number and question.
    html += classes ? u"</span></span>" : u"<br/>\n";
    WriteHtmlText(file, html);
    ctx.FontEnd(file);
    WriteHtmlText(file, u"</td></tr>");

    if (!position || !ctx.courseList)
        return;
    const QuizRun run{ctx, file, answerFile ? answerFile : file, n, classes};
    const CObList& list = *ctx.courseList;
    POSITION pos = *position;
    // Steps over the question itself, so the walk starts at the element after it.
    list.GetNext(pos);
    int k = 0;
    while (pos) {
        auto* elem = static_cast<const cElem*>(list.GetAt(pos));
        if (!elem)
            break;
        // The run of answers has no stored length; the first element of another type, such as the
        // next question, ends it. Answer numbers start at 1 again for each question.
        if (elem->GetType() == QZANS)
            WriteAnswer(run, *static_cast<const cQzAns*>(elem), ++k);
        else if (elem->GetType() == QZRIGHT)
            WriteRightAnswer(run, *static_cast<const cQzRight*>(elem));
        else
            break;
        *position = pos;
        // The caller's position was set before this step, so it names the last element written and
        // not the one that ends the loop. With the question at place 4, answers at 5 to 7 and the
        // solution at 8, it stays on 8; without answers it stays on the question.
        list.GetNext(pos);
    }
}
