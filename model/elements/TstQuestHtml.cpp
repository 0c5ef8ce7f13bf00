/*
 * Turns one test question into a row of the page's test table. WriteHtml builds a short-lived
 * writer, copies the question for the test server where that applies, gathers the elements that
 * follow the question, and then writes row start, head, answers and row end in that order. The
 * steps share state through members: the gathered lists feed the answer markup, while m_divOpen
 * and m_headClose tell the row end which tags an earlier step left open. The answer key and the
 * feedback table go to the page's key file if there is one, otherwise into the row itself.
 */
#include "model/elements/TstQuestHtml.h"

#include "model/elements/ReportMode.h"
#include "model/html/CollapseScriptBlankLines.h"
#include "model/elements/CourseSettingsLookup.h"
#include "model/elements/ElemLabelIds.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/html/HtmlText.h"
#include "model/elements/FeedbackPick.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstHint.h"
#include "model/elements/cTstPts.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "model/text/EncodingScope.h"
#include "model/text/StripTags.h"
#include "model/text/TextEncoding.h"

#include <algorithm>

namespace {

constexpr UINT IDS_KEY_LABEL = 14546;

// The printable settings' option that asks for the answer key.
constexpr int kKeyOption = 3;

// Elements that end a question's run: chapter, page, network link, quiz,
// tell-me-more, step-by-step, glossary, try-this, test head, test question
// and drill-down heads.
bool EndsRun(int type)
{
    // Types not named here, unknown ones included, leave the run going. A new kind of head has to
    // be added, or the elements behind it would be gathered into the question before it.
    switch (type) {
    case CHAPHEAD:
    case PAGEHEAD:
    case NETLINK:
    case QZHEAD:
    case TMMHEAD:
    case SBSHEAD:
    case GLOSSHEAD:
    case TRYHEAD:
    case TSTHEAD:
    case TSTQUEST:
    case DDHEAD:
        return true;
    default:
        return false;
    }
}

} // namespace

// The order of steps matters: the run is collected before the row is opened because the row height
// of a line question counts the collected targets, and the head comes before the answers because
// it decides what the row end has to close. A kind the switch does not know still gets its row,
// with the question and no answers, and the position still moves past its run.
void TstQuestHtml::WriteHtml(FILE* file, POSITION* position, const CObList& list, int index, cTstQuest& quest,
    const GenContext& ctx, const TstQuestPage& page)
{
    TstQuestHtml writer(file, index, quest, ctx, page);
    if (writer.m_toServer) {
        // The question is copied before its run, so it comes first in the definition file. That
        // copy carries the reserved height as its picture height; the question belongs to the
        // caller and the box styles read iPicHeight later, so the real value is put back at once.
        const int height = quest.iPicHeight;
        quest.iPicHeight = page.iReservedHeight;
        writer.CopyToServer(quest);
        quest.iPicHeight = height;
    }
    writer.CollectRun(position, list);
    writer.OpenRow();
    writer.WriteHead();
    switch (quest.iKind) {
    case TSTQ_CHOICE:
    case TSTQ_MULTISEL:
        writer.WriteChoices();
        break;
    case TSTQ_TRUEFALSE:
        writer.WriteTrueFalse();
        break;
    case TSTQ_TEXT:
        writer.WriteTextAnswer();
        break;
    case TSTQ_NUMBER:
        writer.WriteNumberAnswer();
        break;
    case TSTQ_SCALE:
        // OpenRow asks the same question before it opens the row; both have to take the same
        // branch, or a shared row would end up inside an ordinary one.
        if (writer.SharedScaleRow())
            writer.WriteSharedScaleRow();
        else
            writer.WriteScale();
        break;
    case TSTQ_PICCLICK:
        writer.WritePictureClick();
        break;
    case TSTQ_HOTSPOT:
        writer.WriteHotSpot();
        break;
    case TSTQ_RANKING:
        writer.WriteRanking();
        break;
    case TSTQ_MATCHING:
        writer.WriteMatching();
        break;
    case TSTQ_DRAG:
        writer.WriteDragging();
        break;
    case TSTQ_LINES:
        writer.WriteLines();
        break;
    case TSTQ_SCRIPT:
        writer.WriteCustomScript();
        break;
    case TSTQ_LISTMULTI:
    case TSTQ_LISTONE:
        writer.WriteList();
        break;
    default:
        break;
    }
    // A shared scale row gets no row end from here, so the feedback table, the hint and the
    // closing tags that WriteRowEnd writes are left out for it.
    if (!writer.SharedScaleRow())
        writer.WriteRowEnd();
}

// The writer keeps references to the question, the context and the page, so these must outlive it;
// WriteHtml holds it for a single call.
TstQuestHtml::TstQuestHtml(FILE* file, int index, cTstQuest& quest, const GenContext& ctx, const TstQuestPage& page)
    : m_file(file), m_quest(quest), m_ctx(ctx), m_page(page)
{
    m_classes = ctx.ClassLayout();
    m_print = ctx.iPrint > 0;
    // Outside the printable version no key is wanted. Within it, either the settings ask for one
    // or the page already supplies a file to put it in.
    m_keyWanted = m_print && (ctx.PrintOption(kKeyOption) == 1 || page.keyFile);
    m_toServer = page.serverFile && OwnServerInUse(page.iReportMode, page.iSst)
        && page.iOffServer == 0;
    // With 10 questions printed before this test, the question at index 0 gets m_n 11 for its
    // names and ids, so they stay distinct in the one document, while the reader sees number 1. On
    // an ordinary page both numbers are 1.
    const int offset = m_print ? page.iQuestOffset : 0;
    m_n = index + 1 + offset;
    m_shown = m_n - offset;
    m_reserved = page.iReservedHeight;
}

void TstQuestHtml::CopyToServer(cElem& elem) const
{
    // The definition file is written as UTF-8, whatever encoding the page around it uses, so the
    // encoding is set just around this one call.
    OutEncodingScope utf8(ENC_UTF8);
    elem.WriteText(m_page.serverFile);
}

// Walks the run twice: once to count the answers, once to sort the elements into members. Answers
// with iList 1 go to m_second and the others to m_first, in list order. If there are several
// scoring or hint elements, the last one met is kept.
void TstQuestHtml::CollectRun(POSITION* position, const CObList& list)
{
    // GetNext hands out the element at the position and moves on, so this steps over the question
    // itself. The caller's position is not touched until the end.
    POSITION pos = *position;
    if (pos)
        list.GetNext(pos);
    // Feedback texts the setting or the kind does not use stay out of the
    // page and the server's copy; per-answer texts need the answer count,
    // and answers and texts may come in any order.
    int answers = 0;
    // This walk uses a copy of the position, so pos still stands at the start of the run for the
    // second walk.
    for (POSITION look = pos; look;) {
        const auto* elem = dynamic_cast<const cElem*>(list.GetNext(look));
        if (!elem)
            continue;
        if (EndsRun(elem->GetType()))
            break;
        // Counts just the answers that the second walk puts into m_first; those of the second list
        // do not take part in the choice of feedback.
        const auto* answer = dynamic_cast<const cTstAns*>(elem);
        if (answer && elem->GetType() == TSTANS && answer->iList != 1)
            ++answers;
    }
    // The count is capped like the lists: 25 answers are passed on as 20, the number that can
    // appear on the page.
    FeedbackPick pick(FeedbackMode(), m_quest.iKind, std::min(answers, kMaxItems));
    while (pos) {
        // By the time the type is known, GetNext has moved pos past the element. The saved
        // position puts it back on the element that ends the run; without it the caller would miss
        // the next question.
        const POSITION here = pos;
        auto* elem = dynamic_cast<cElem*>(list.GetNext(pos));
        if (!elem)
            continue;
        const int type = elem->GetType();
        if (EndsRun(type)) {
            pos = here;
            break;
        }
        if (auto* answer = dynamic_cast<cTstAns*>(elem); answer && type == TSTANS) {
            auto& answers = answer->iList == 1 ? m_second : m_first;
            // The limit concerns the page's lists. An answer beyond it is not stored, yet it still
            // reaches the server copy at the end of the loop.
            if (static_cast<int>(answers.size()) < kMaxItems)
                answers.push_back(answer);
        } else if (auto* feedback = dynamic_cast<cTstFdb*>(elem); feedback && type == TSTFDB) {
            // Take is asked about each feedback element in list order, before the limit is looked
            // at. A refused text leaves the loop here, ahead of both the list and the server copy.
            if (pick.Take(feedback->GetKind()).array == FeedbackPick::Array::None)
                continue;
            if (static_cast<int>(m_feedback.size()) < kMaxItems)
                m_feedback.push_back(feedback);
        } else if (auto* right = dynamic_cast<cTstRight*>(elem); right && type == TSTRIGHT) {
            m_right = right;
        } else if (auto* hint = dynamic_cast<cTstHint*>(elem); hint && type == TSTHINT) {
            m_hint = hint;
            // A hint has its own condition for the copy, so it is copied here and must not reach
            // the general copy below, which would write it twice or write one that is switched
            // off.
            if (m_toServer && hint->iOff == 0)
                CopyToServer(*hint);
            continue;
        } else if (type != TSTPTS) {
            // A TSTPTS element passes on to the server copy without being stored for the page; the
            // remaining types are dropped from both.
            continue;
        }
        if (m_toServer)
            CopyToServer(*elem);
    }
    *position = pos;
}

const cTstRight& TstQuestHtml::Right() const
{
    // One shared default object stands in for missing scoring, so callers can read fields without
    // a null test. The reference is const, which keeps one question from changing it for the next.
    static const cTstRight unscored;
    return m_right ? *m_right : unscored;
}

int TstQuestHtml::FeedbackMode() const
{
    return m_page.head ? m_page.head->iFeedback : 0;
}

bool TstQuestHtml::PerAnswerFeedback() const
{
    // Texts stand beside their answers just when the key is printed in the page itself. With a key
    // file this is false, and WriteFeedbackTable sends the texts there instead.
    return m_keyWanted && !m_page.keyFile && FeedbackMode() == cTstFdb::kPerAnswerMode && !m_feedback.empty();
}

CString TstQuestHtml::KeyLabel() const
{
    return RegText(m_ctx.doc, u"*corrans", IDS_KEY_LABEL);
}

CString TstQuestHtml::LabeledFeedback(cTstFdb* feedback, int questKind) const
{
    CString text;
    feedback->GetLabeledText(0, &text, m_ctx.doc, questKind, FeedbackMode());
    return text;
}

void TstQuestHtml::Write(const CString& text) const
{
    WriteHtmlText(m_file, text);
}

CString TstQuestHtml::AnswerText(const cTstAns* answer) const
{
    return answer->GetHtmlText(m_ctx);
}

CString TstQuestHtml::NameAttr(const CString& words)
{
    CString plain;
    // Trimming after the tags are gone also catches text made of nothing but tags and blanks; it
    // then yields no attribute rather than an empty name.
    StripTags(words, &plain, 1);
    plain.Trim();
    return plain.IsEmpty() ? CString() : u"aria-label=\"" + plain + u"\" ";
}

CString TstQuestHtml::QuestionText() const
{
    // Works on a copy, so the course's own text keeps its line ends and paths. Carriage returns go
    // first: a blank line stored as two CR LF pairs becomes two line feeds, which the paragraph
    // replacement below can find.
    CString text = m_quest.szText;
    text.Remove(u'\r');
    CollapseScriptBlankLines(text);
    text.Replace(u"\n\n", m_classes && m_ctx.IsPlainHtml() ? u"\n<p>" : u"<br/><br/>\n");
    // The printable page reaches its pictures from its own folder instead of one level up, so
    // ../images/a.gif becomes images/a.gif.
    if (m_print) {
        text.Replace(u"../images/", u"images/");
        text.Replace(u"../graphics/", u"graphics/");
    }
    return text;
}

bool TstQuestHtml::SharedScaleRow() const
{
    // A scale joins the open table either by its own option, if the question before it was a scale
    // too, or because the page says so. The first question of a test has a previous kind of -1, so
    // its option alone cannot make it join a table that does not exist.
    return m_quest.iKind == TSTQ_SCALE
        && ((m_quest.iOption == 1 && m_page.iPrevKind == TSTQ_SCALE) || m_page.iTableContinues != 0);
}

void TstQuestHtml::OpenRow()
{
    if (SharedScaleRow()) {
        OpenSharedScaleTable();
        return;
    }
    // Reached for ordinary rows only: no shared scale table is open any more, so its row count
    // starts again at 0.
    if (m_page.pTableState)
        *m_page.pTableState = 0;
    const CString picture = m_ctx.Picture(kQuestionPictureSlot);
    const bool lines = m_quest.iKind == TSTQ_LINES;
    CString html;
    if (!m_classes && lines) {
        html.Format(u" <tr id=\"test%d\" style=\"height:50px\">\n<td valign=\"top\" >\n    <img src=\"../images/%s\"  "
                    u"alt=\"\"/>\n  </td>\n  <td>",
            m_n, picture);
    } else if (!m_classes) {
        html.Format(u" <tr id=\"test%d\">\n   <td style=\"vertical-align:top;\">\n    <img src=\"../images/%s\"  "
                    u"alt=\"\"/>\n  </td>\n  <td>",
            m_n, picture);
    } else if (lines) {
        // A fixed row height replaces the reserved height: 5 targets at 40 pixels give 200. The
        // new value stays in the member, so the answer box and the drawing script of the line
        // question use it as well. This needs the collected targets.
        if (m_quest.iRowHeight > 0)
            m_reserved = m_quest.iRowHeight * static_cast<int>(m_second.size());
        html.Format(u"<tr id=\"test%d\" style=\"height:%dpx\"><td class=\"testqimg\" ><img src=\"../images/%s\"  "
                    u"alt=\"\"/>\n</td>\n<td class=\"testquest\">",
            m_n, m_reserved, picture);
    } else {
        html.Format(u"<tr id=\"test%d\"><td class=\"testqimg\" ><img src=\"../images/%s\"  alt=\"\"/>\n</td>\n<td "
                    u"class=\"testquest\">",
            m_n, picture);
    }
    Write(html);
}

bool TstQuestHtml::AnswersLabelThemselves() const
{
    const int kind = m_quest.iKind;
    return kind == TSTQ_CHOICE || kind == TSTQ_MULTISEL || kind == TSTQ_TRUEFALSE;
}

void TstQuestHtml::WriteHead()
{
    m_ctx.FontStart(m_file);
    // The label opened for the other kinds points at the id ending in a1, for question 4 at q4a1,
    // so the answer writer has to give its first input that id.
    const bool label = !AnswersLabelThemselves();
    CString html;
    if (m_classes)
        html = u"<span class=\"testq\">";
    if (label)
        html.AppendFormat(u"<label for=\"q%da%d\">", m_n, 1);
    // A test with a single question shows no number.
    if (m_page.iQuestCount > 1) {
        html += m_classes ? u"<span class=\"testqnum\">" : u"<b>";
        html.AppendFormat(u"%ld. ", m_shown);
        html += m_classes ? u"</span>" : u"</b>";
    }
    if (m_classes)
        html += u"<span class=\"testquest\">";
    html += QuestionText();
    Write(html);
    // The two list kinds leave with the font, the spans and the label still open and with no
    // m_headClose set, so their closing is not done in this method.
    if (m_quest.iKind == TSTQ_LISTMULTI || m_quest.iKind == TSTQ_LISTONE)
        return;
    if (m_classes) {
        // The tags close in the reverse order of opening: question text, then the label if there
        // is one, then the outer span.
        Write(label ? u"\n</span></label></span>\n" : u"\n</span></span>\n");
    } else if (!SharedScaleRow()) {
        // Answers that label themselves stand in list items, without the
        // items' bullets, in a list that only lays them out (the question's
        // font closes inside it); a single field or answer group is not a
        // list and only takes the list's indent.
        if (label) {
            Write(u"</label><br/>\n<div style=\"padding-inline-start:40px\">\n");
            // Both values given to m_headClose are string literals, so the pointer stays valid
            // until the row end writes it. The tag must match the one just opened.
            m_headClose = u"</div>\n";
        } else {
            Write(u"<br/>\n<ul role=\"presentation\" style=\"list-style-type:none\">\n");
            m_headClose = u"</ul>\n";
        }
    }
    m_ctx.FontEnd(m_file);
}

void TstQuestHtml::WriteRowEnd()
{
    m_ctx.FontEnd(m_file);
    // Table layout closes only what the answers and the head left open: a
    // division some kinds leave for the row end, then the head's list or
    // indent.
    if (m_classes || m_divOpen)
        Write(u"</div>\n");
    if (!m_classes && m_headClose)
        Write(m_headClose);
    WriteFeedbackTable();
    if (m_hint && m_hint->iOff == 0)
        m_hint->WriteHintSpans(m_file, m_n, m_ctx.doc);
    Write(u"</td>");
    if (m_quest.iKind == TSTQ_LINES)
        Write(u"</div>");
    Write(u"</tr>\n");
}

// Writes the texts as one table in two cases: in mode 1, and in per-answer mode if the key stands
// apart or the kind has no texts per answer. In per-answer mode without a key file, the kinds with
// such texts show them beside the answers, so the table is skipped to avoid printing them twice.
void TstQuestHtml::WriteFeedbackTable()
{
    const int mode = FeedbackMode();
    if (!m_keyWanted || m_feedback.empty())
        return;
    // Beside a key of its own the table holds every answer's feedback.
    const bool keyApart = m_page.keyFile != nullptr;
    if (mode != 1 && !(mode == cTstFdb::kPerAnswerMode && (keyApart || !cTstFdb::PerAnswerKind(m_quest.iKind))))
        return;
    CString table = u"<table class=\"tstfdb\">";
    for (cTstFdb* feedback : m_feedback)
        table.AppendFormat(u"<tr><td class=\"tstfdb\">%s</td></tr>\n", LabeledFeedback(feedback, m_quest.iKind));
    table += u"</table>\n";
    if (keyApart)
        WriteHtmlText(m_page.keyFile, table);
    else
        Write(table);
}

// Callers build their key line without asking whether a key is wanted; the decision, and the
// choice between key file and page, is made here.
void TstQuestHtml::WriteKey(const CString& line) const
{
    // A survey's questions, and a question that counts for nothing, have no
    // right answer to print.
    if (!m_keyWanted || m_page.iSurvey != 0 || Right().iParam == 1)
        return;
    const CString table =
        u"<table class=\"quizright\"><tr><td class=\"quizright\">" + line + u"</td></tr></table>\n<br/>\n";
    if (m_page.keyFile)
        WriteHtmlText(m_page.keyFile, table);
    else
        Write(table);
}

// Letters, numbers and ids all follow the position in m_first. For the third answer of question 4
// the value is 3, the id q4a3 and the letter C, whereas a radio button passes the 0-based 2 to
// SetTstCookie. A checkbox passes the result of GetChoices, since several boxes can be ticked.
void TstQuestHtml::WriteChoices()
{
    const int kind = m_quest.iKind;
    const bool choice = kind == TSTQ_CHOICE;
    if (m_classes) {
        Write(u"<div class=\"testansgrp\">\n");
        m_divOpen = true;
    }
    std::size_t nextFeedback = 0;
    for (int i = 0; i < static_cast<int>(m_first.size()); ++i) {
        CString html = m_classes ? u"<span class=\"testa\">\n" : u"<li>";
        if (choice) {
            html.AppendFormat(
                u"<input type=\"radio\" class=\"radio\" name=\"ans%ld\" value=\"%ld\" id=\"q%da%d\" ", m_n, i + 1, m_n, i + 1);
            if (m_page.iAnswerMemory > 0)
                html.AppendFormat(u" OnClick=\"SetTstCookie(%ld, %ld,%ld)\"", m_n, kind, i);
        } else {
            html.AppendFormat(u"<input type=\"checkbox\" class=\"checkbox\" name=\"ans%ld\" value=\"%ld\" id=\"q%da%d\" ",
                m_n, i + 1, m_n, i + 1);
            if (m_page.iAnswerMemory > 0)
                html.AppendFormat(u" OnClick=\"SetTstCookie(%ld, %ld, GetChoices(%ld))\"", m_n, kind, m_n);
        }
        html.AppendFormat(u"/><label for=\"q%da%d\">", m_n, i + 1);
        if (m_classes) {
            html += choice ? u"<span class=\"multchoice\">" : u"<span class=\"multsel\">";
            html.AppendFormat(u"<span class=\"testanum\">%ld. </span><span class=\"testalet\">", i + 1);
        } else {
            html += u"<b>";
        }
        html.AppendFormat(u"%c. ", static_cast<char16_t>(u'A' + i));
        html += m_classes ? u"</span><span class=\"testans\">" : u"</b>";
        html.AppendFormat(u" %s\n", AnswerText(m_first[static_cast<std::size_t>(i)]));
        html += m_classes ? u"</span></span></label>\n</span>\n" : u"</label>";
        Write(html);

        if (PerAnswerFeedback()) {
            // With radio buttons the text at an index belongs to the answer at the same index, so
            // answers beyond the last text show none.
            if (choice) {
                if (i < static_cast<int>(m_feedback.size()))
                    Write(u"<br/><span class=\"tstfdb\">"
                        + LabeledFeedback(m_feedback[static_cast<std::size_t>(i)], kind) + u"</span>\n");
            } else if (nextFeedback < m_feedback.size()) {
                // Checkbox answers consume the texts in order, each taking one and also the next
                // if that is of kind 3. With kinds 2, 3, 2 the first answer shows two texts and
                // the second answer the third.
                Write(u"<br/><span class=\"tstfdb\">" + LabeledFeedback(m_feedback[nextFeedback++], kind)
                    + u"</span>\n");
                if (nextFeedback < m_feedback.size() && m_feedback[nextFeedback]->GetKind() == 3)
                    Write(u"<br/><span class=\"tstfdb\">" + LabeledFeedback(m_feedback[nextFeedback++], kind)
                        + u"</span>\n");
            }
        }
        if (!m_classes)
            Write(u"</li>\n");
    }
    if (m_first.size() == 1) {
        // A group of one would leave the learner nothing to change: a hidden
        // second member keeps it a choice, with an id of its own.
        CString hidden;
        // The hidden input cannot clash with the visible one: that has value 1 and an id ending in
        // a1, this one value 0 and an id ending in a2.
        if (choice)
            hidden.Format(u"<input type=\"radio\" class=\"radio\" name=\"ans%ld\" value=\"%ld\" id=\"q%da%d\" "
                          u"style=\"display:none\" />",
                m_n, 0, m_n, 2);
        else
            hidden.Format(u"<input type=\"checkbox\" class=\"checkbox\" name=\"ans%ld\" value=\"%ld\" "
                          u"style=\"display:none;\" id=\"q%da%d\" />",
                m_n, 0, m_n, 2);
        Write(m_classes ? hidden : u"<li style=\"display:none\">" + hidden + u"</li>\n");
    }
    CString key;
    // For a single choice iRight is a 0-based index, so 2 prints as C; for multiple select the
    // scoring already holds the answer as text.
    if (choice)
        key.Format(u"%ld %s %c<br/>\n", m_shown, KeyLabel(), static_cast<char16_t>(u'A' + Right().iRight));
    else
        key.Format(u"%ld %s %s<br/>\n", m_shown, KeyLabel(), Right().szRight);
    WriteKey(key);
}

void TstQuestHtml::WriteTrueFalse()
{
    const CString words[2] = {RegText(m_ctx.doc, u"*true_txt", IDS_TRUE), RegText(m_ctx.doc, u"*false_txt", IDS_FALSE)};
    if (m_classes) {
        Write(u"<div class=\"testansgrp\">\n");
        m_divOpen = true;
    }
    for (int k = 0; k < 2; ++k) {
        // True comes first with value 1 and an id ending in a1, false second with value 0 and an
        // id ending in a2. The cookie call gets the same 1 or 0.
        const int value = k == 0 ? 1 : 0;
        CString html = m_classes ? u"<span class=\"testa\">\n" : u"<li>";
        html.AppendFormat(k == 0 ? u"<input type=\"radio\" class=\"radio\" name=\"ans%ld\" value=\"%ld\" id=\"q%da%d\" "
                                 : u"<input type=\"radio\" class=\"radio\" name=\"ans%ld\" value=\"%ld\" id=\"q%da%d\"",
            m_n, value, m_n, k + 1);
        if (m_page.iAnswerMemory > 0)
            html.AppendFormat(u" OnClick=\"SetTstCookie(%ld, %ld,%ld)\"", m_n, TSTQ_TRUEFALSE, value);
        html.AppendFormat(u"/><label for=\"q%da%d\">", m_n, k + 1);
        if (m_classes)
            html += u"<span class=\"testans\"><span class=\"truefalse\">";
        html.AppendFormat(u" %s\n", words[k]);
        html += m_classes ? u"</span></span></label>\n</span>\n" : u"</label></li>\n";
        Write(html);
    }
    CString key;
    // The words are stored true first, so a nonzero iRight has to pick index 0 and a zero index 1.
    key.Format(u"%ld %s %s<br/>\n", m_shown, KeyLabel(), words[Right().iRight != 0 ? 0 : 1]);
    WriteKey(key);
}

void TstQuestHtml::WriteTextAnswer()
{
    if (m_classes) {
        Write(u"<div class=\"testansgrp\">\n<span class=\"testa\"><span class=\"testans\"><span class=\"textfill\">");
        m_divOpen = true;
    }
    const cTstRight& right = Right();
    // For a typed answer iRight holds the greatest length of the input, not an answer.
    const int m = right.iRight;
    CString html;
    // A long answer that is not scored gets a box of several lines. A limit of 200 in a survey of
    // mode 1 or 2 gives a text area; the same limit in a scored question, or a limit of 49, gives
    // the single line below.
    if ((right.iParam == 1 || m_page.iSurvey == 1 || m_page.iSurvey == 2) && m >= 50) {
        html.Format(u"<textarea name=\"ans%ld\" value=\"\" rows=\"5\" cols=\"50\" maxlength=\"%ld\" "
                    u"id=\"q%da%d\"></textarea>\n",
            m_n, m, m_n, 1);
    } else {
        // A limit of zero or less means none was set, and 50 characters are allowed instead.
        html.Format(u"<input type=\"text\" class=\"text\" name=\"ans%ld\" value=\"\" size=\"30\" maxlength=\"%ld\" "
                    u"id=\"q%da%d\"\n",
            m_n, m > 0 ? m : 50, m_n, 1);
        if (m_page.iAnswerMemory > 0)
            html.AppendFormat(u" OnBlur=\"SetTstCookie(%ld, %ld, document.test.ans%ld.value)\"", m_n, TSTQ_TEXT, m_n);
        html += u"/>";
    }
    html += m_classes ? u"</span></span>\n</span>" : u"<br/>\n";
    Write(html);
    // The accepted answer may hold picture paths. They are changed without asking for the
    // printable version, because WriteKey prints nothing outside it.
    CString accepted = right.szRight;
    accepted.Replace(u"../images/", u"images/");
    accepted.Replace(u"../graphics/", u"graphics/");
    CString key;
    key.Format(u"%ld %s %s<br/>\n", m_shown, KeyLabel(), accepted);
    WriteKey(key);
}

void TstQuestHtml::WriteNumberAnswer()
{
    if (m_classes) {
        Write(u"<div class=\"testansgrp\">\n<span class=\"testa\"><span class=\"testans\"><span class=\"numfill\">");
        m_divOpen = true;
    }
    CString html;
    html.Format(u"<input type=\"text\" class=\"text\" name=\"ans%ld\" value=\"\" size=\"20\" id=\"q%da%d\" ", m_n, m_n, 1);
    if (m_page.iAnswerMemory > 0)
        html.AppendFormat(u" OnBlur=\"SetTstCookie(%ld, %ld, document.test.ans%ld.value)\"", m_n, TSTQ_NUMBER, m_n);
    html += u"/><br/>\n";
    html += m_classes ? u"</span></span>\n</span>" : u"<br/>\n";
    Write(html);
    CString key;
    // The key shows the accepted range, not one number. With the default precision of %f, bounds
    // of 1.5 and 2 print as 1.500000 - 2.000000.
    key.Format(u"%ld %s %f - %f<br/>\n", m_shown, KeyLabel(), Right().dLow, Right().dHigh);
    WriteKey(key);
}
