// The preference scale (alone or in a table shared with the scale
// questions after it), the custom script question and the two list kinds.

#include "model/elements/TstQuestHtml.h"

#include "model/html/CollapseScriptBlankLines.h"
#include "model/elements/GenContext.h"
#include "model/html/HtmlText.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHint.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "model/text/StripTags.h"

#include <algorithm>

namespace {

// The custom script's five expressions, in answer order: the learner's
// answer, the right answer, whether the answer is right, the interaction
// type and the feedback.
constexpr const char16_t* kScriptFields[] = {u"ans", u"corrans", u"bRight", u"scormtype", u"feed"};

// An answer's page text as plain words: an option text or a script
// expression.
CString TrimmedPlainText(const CString& html)
{
    CString trimmed = html;
    trimmed.Trim();
    CString plain;
    StripTags(trimmed, &plain, 0);
    return plain;
}

// The words that name a point of a scale, whose radio button has no text
// of its own: its number, and the label of the heading above its column
// when it has one.
CString PointWords(int point, const CString& heading)
{
    // Point 1 under the heading "Agree" gives "1 Agree"; with an empty heading it gives just "1".
    CString words;
    words.Format(u"%d", point);
    return heading.IsEmpty() ? words : words + u" " + heading;
}

} // namespace

// Writes the scale as a table of two rows, labels above radio buttons. The first two entries of
// m_first name the two ends, and a third, when present, adds one more column with its own button.
// With m_classes off, the cells get fixed widths and an outer bordered table instead of the styled
// wrapper.
void TstQuestHtml::WriteScale()
{
    const int points = m_quest.iCount;
    const int labels = static_cast<int>(m_first.size());
    auto label = [&](int i) { return i < labels ? AnswerText(m_first[static_cast<std::size_t>(i)]) : CString(); };
    auto writeLabel = [&](int i, const char16_t* span, const char16_t* spanEnd) {
        m_ctx.FontStart(m_file);
        if (m_classes)
            Write(span);
        Write(label(i));
        if (m_classes)
            Write(spanEnd);
        m_ctx.FontEnd(m_file);
    };

    if (m_classes)
        Write(u"<span class=\"testprefdiv\"><div class=\"testansgrp\">\n");
    Write(m_classes ? u"  <table class=\"testpref\"><tr><td class=\"testpref\">\n"
                    : u"  <table border=\"1\" width=\"80%\"><tr><td>\n    <table border=\"0\">\n    <tr><td width=\"50\">");
    writeLabel(0, u"<span class=\"testans\"><span class=\"testpref0\">", u"</span></span>");
    CString html;
    // The filler spans the points between the two ends, so both rows have equal columns: 5 points
    // give 1 + 3 + 1. The doubled percent sign is how Format writes a single one.
    html.Format(u"</td>\n<td style=\"width:80%%\" colspan=\"%ld\" class=\"testansfill\"></td>\n", points - 2);
    Write(html);
    const char16_t* labelCell = m_classes ? u"<td class=\"testpref\">" : u"<td width=\"50\">";
    Write(labelCell);
    writeLabel(1, u"<span class=\"testans\"><span class=\"testpref1\">", u"</span></span>\n");
    Write(u"</td>\n");
    if (labels >= 3) {
        Write(labelCell);
        writeLabel(2, u"<span class=\"testans\"><span class=\"testpref2\">", u"</span></span>");
        Write(u"</td>\n");
    }
    Write(u"    </tr><tr>\n");
    // The end labels stand above the first and the last point.
    for (int c = 1; c <= points; ++c) {
        html = m_classes ? u"<td class=\"testans\">" : u"<td width=\"50\">";
        // The buttons of a question share one name, so the browser allows one choice. Point 2 of
        // question 3 has name ans3, value 2 and id q3a2.
        html.AppendFormat(u"<input type=\"radio\" class=\"radio\" name=\"ans%ld\" value=\"%ld\" id=\"q%da%d\" ", m_n, c, m_n, c);
        html += NameAttr(PointWords(c, c == 1 ? label(0) : c == points ? label(1) : CString()));
        if (m_page.iAnswerMemory > 0)
            html.AppendFormat(u" OnClick=\"SetTstCookie(%ld, %ld,%ld)\"", m_n, 5, c);
        html += u"/></td>\n";
        Write(html);
    }
    // The third label's button posts 0, a value no point uses because points count from 1.
    if (labels > 2) {
        html = m_classes ? u"<td class=\"testpref2\">" : u"<td width=\"50\">";
        html.AppendFormat(u"<input type=\"radio\" class=\"radio\" name=\"ans%ld\" value=\"0\" id=\"q%da%d\" ", m_n, m_n, labels);
        html += NameAttr(label(2));
        if (m_page.iAnswerMemory > 0)
            html.AppendFormat(u" OnClick=\"SetTstCookie(%ld, %ld,%ld)\"", m_n, 5, 0);
        html += u"/></td>\n";
        Write(html);
    }
    Write(u"</tr></table>\n");
    if (!m_classes)
        Write(u"</td></tr></table>\n<br/>\n");
    m_ctx.FontEnd(m_file);
    if (m_classes)
        Write(u"</span></div>\n");
}

// Writes the table's start and heading row for the first question only, told by a table state of
// 0, then starts this question's row. The question cell stays open for its text, and
// WriteSharedScaleRow must follow to close it and add the buttons. With no table state no heading
// is written.
void TstQuestHtml::OpenSharedScaleTable()
{
    const int points = m_quest.iCount;
    const int labels = static_cast<int>(m_first.size());
    if (m_page.pTableState && *m_page.pTableState == 0) {
        const CString picture = m_ctx.Picture(kQuestionPictureSlot);
        CString html;
        if (m_classes) {
            html.Format(u"<tr id=\"testgroup%d\"><td class=\"testqimg\"><img src=\"../images/%s\"  alt=\"\"/>\n</td><td "
                        u"class=\"testgroup\">",
                m_n, picture);
            html += u"<span class=\"testprefgroup\"><div class=\"testansgrp\">\n<table class=\"testprefgroup\">\n<col "
                    u"class=\"testprefquest\">";
            // One column per point, plus tpc0 for the third label. The cells of
            // WriteSharedScaleRow carry the same class names, so both must change together.
            for (int c = 1; c <= points; ++c)
                html.AppendFormat(u"<col class=\"tpc%d\">", c);
            if (labels == 3)
                html += u"<col class=\"tpc0\">\n";
            html += u"<thead><tr class=\"testprefhead\"><td></td>\n";
        } else {
            html.Format(u"<tr id=\"testgroup%d\"><td style=\"vertical-align:top\" class=\"testqimg\" ><img "
                        u"src=\"../images/%s\"  alt=\"\"/>\n</td>\n<td class=\"testgroup\">",
                m_n, picture);
            html += u"<table class=\"testprefgroup\"><thead><tr class=\"testprefhead\"><td width=\"80%\"></td>\n";
        }
        Write(html);
        // The opening tag is a parameter because it must be written before the font markup. A
        // missing label leaves an empty cell, which keeps the headings over their columns.
        auto headerCell = [&](const CString& open, int i) {
            Write(open);
            m_ctx.FontStart(m_file);
            if (m_classes)
                Write(u"<span class=\"testans\"><span class=\"testpref\">");
            if (i < labels)
                Write(AnswerText(m_first[static_cast<std::size_t>(i)]));
            if (m_classes)
                Write(u"</span></span>");
            m_ctx.FontEnd(m_file);
            Write(u"</td>");
        };
        // Rounding up here and down for the second heading makes the spans add up to the number of
        // points: 5 gives 3 and 2, 4 gives 2 and 2.
        html.Format(u"<td class=\"testpref0\" colspan=\"%d\">", (points + 1) / 2);
        headerCell(html, 0);
        html.Format(u"<td class=\"testpref1\" colspan=\"%d\">", points / 2);
        headerCell(html, 1);
        if (labels == 3)
            headerCell(u"<td class=\"testprefno\">", 2);
        Write(u"</tr>\n");
    }
    CString row;
    row.Format(u" <tr id=\"test%d\" class=\"%s\"><td class=\"testquest\" id=\"test%ld\">", m_n,
        m_n % 2 ? u"likertodd" : u"likerteven", m_n);
    Write(row);
}

// Finishes the row that OpenSharedScaleTable began: the hint, the end of the question cell, one
// button cell per point, then the table's end after the last question.
void TstQuestHtml::WriteSharedScaleRow()
{
    if (m_hint && m_hint->iOff == 0)
        m_hint->WriteHintSpans(m_file, m_n, m_ctx.doc);
    Write(u"</td>");
    const int labels = static_cast<int>(m_first.size());
    const int points = m_quest.iCount;
    auto heading = [&](int i) { return i < labels ? AnswerText(m_first[static_cast<std::size_t>(i)]) : CString(); };
    // `column` picks the style class, `value` is what the form posts and the click handler passes
    // on, and `answerId` only completes the element id.
    auto cell = [&](int column, int value, int answerId, const CString& words) {
        CString html;
        if (m_classes)
            html.Format(u"<td class=\"tpc%ld\"><span class=\"testans\">", column);
        else
            html = u"<td width=\"50\">";
        html.AppendFormat(u"<input type=\"radio\" class=\"radio\" name=\"ans%ld\" value=\"%ld\" id=\"q%da%d\" ", m_n,
            value, m_n, answerId);
        html += NameAttr(words);
        if (m_page.iAnswerMemory > 0)
            html.AppendFormat(u" OnClick=\"SetTstCookie(%ld, %ld,%ld)\"", m_n, 5, value);
        html += u"/>";
        if (m_classes)
            html += u"</span>";
        html += u"</td>\n";
        Write(html);
    };
    // The table's first heading spans the left half of the points, the
    // second the right half.
    for (int c = 1; c <= points; ++c)
        cell(c, c, c, PointWords(c, heading(c <= (points + 1) / 2 ? 0 : 1)));
    if (labels > 2)
        cell(0, 0, labels, heading(2));
    Write(u"</tr>\n");
    // A count above 0 tells OpenSharedScaleTable that the heading exists. Neither method sets it
    // back to 0, so a new table relies on the caller for that.
    if (m_page.pTableState)
        ++*m_page.pTableState;
    // A nonzero iTableContinues leaves the table open for the next question's row.
    if (m_page.iTableContinues == 0) {
        Write(u"</table>\n");
        if (!m_classes)
            Write(u"</td></tr>\n<br/>\n");
        m_ctx.FontEnd(m_file);
        if (m_classes)
            Write(u"</div></span>\n");
    }
}

// Writes five hidden fields and a function, named Custom plus the question number, that fills them
// from the expressions in m_first. The function is only defined here, not called. The answer key
// follows when it is wanted.
void TstQuestHtml::WriteCustomScript()
{
    CString html;
    html.Format(u"<input type=\"hidden\" name=\"ans%d\" value=\" \" id=\"q%da%d\" /><input type=\"hidden\" "
                u"name=\"feed%d\" value=\" \"/><input type=\"hidden\" name=\"bRight%d\" value=\"0\"/><input "
                u"type=\"hidden\" name=\"scormtype%d\" value=\"P\"/><input type=\"hidden\" name=\"corrans%d\" "
                u"value=\" \"/>",
        m_n, m_n, 1, m_n, m_n, m_n, m_n);
    Write(html);
    Write(u"<div class=\"testansgrp\">\n");
    // The div just written stays open when this method returns, and the flag records that.
    m_divOpen = true;
    m_ctx.ScriptOpen(m_file);
    html.Format(u"function Custom%d() {\n", m_n);
    // The 5 is the length of kScriptFields and must follow it. For question 4 a second entry `x+1`
    // becomes `document.test.corrans4.value = x+1;`, so the page's form has to be named test.
    for (int i = 0; i < 5; ++i) {
        // A missing or empty expression would leave the assignment without
        // a right-hand side and stop the whole page's script.
        CString expression = i < static_cast<int>(m_first.size())
            ? TrimmedPlainText(AnswerText(m_first[static_cast<std::size_t>(i)]))
            : CString();
        if (expression.IsEmpty())
            expression = u"''";
        html.AppendFormat(u"document.test.%s%d.value = %s;\n", kScriptFields[i], m_n, expression);
    }
    html += u"}\n";
    Write(html);
    m_ctx.ScriptClose(m_file);

    if (!m_keyWanted)
        return;
    // Entry 1 is the right-answer expression, as in kScriptFields. The key shows its text and does
    // not evaluate it.
    CString right = m_first.size() > 1 ? m_first[1]->szText : CString();
    right.Trim();
    // The text ends up inside a quoted script string, which a line break would cut off with a
    // syntax error.
    right.Remove(u'\r');
    right.Remove(u'\n');
    html.Format(u"\ndocument.write('%d. %s ", m_shown, JsEscape(KeyLabel()));
    html += JsEscape(right) + u"');";
    WriteKey(m_ctx.ScriptOpen(nullptr) + html + m_ctx.ScriptClose(nullptr));
}

// Writes a drop-down list, or a list box with several choices for TSTQ_LISTMULTI, then the
// question's remaining text, any feedback per answer and the key. The order of m_first matters,
// because the stored right answer refers to options by position.
void TstQuestHtml::WriteList()
{
    const bool several = m_quest.iKind == TSTQ_LISTMULTI;
    CString html;
    if (several)
        html.Format(u"<span class=\"testans\"><span class=\"selmult\">\n<select name=\"ans%d\" id=\"ans%d\" size=\"%d\" "
                    u"multiple=\"multiple\">\n",
            m_n, m_n, m_quest.iCount);
    else
        html.Format(u"<span class=\"testans\"><span class=\"select\">\n<select name=\"ans%d\" id=\"ans%d\">\n", m_n, m_n);
    for (int i = 0; i < static_cast<int>(m_first.size()); ++i) {
        const CString text = TrimmedPlainText(AnswerText(m_first[static_cast<std::size_t>(i)]));
        // With iSst at 0 the form posts the option's text; otherwise the second option posts "B"
        // in a multiple list and "2" in a single one.
        if (m_page.iSst == 0)
            html.AppendFormat(u"<option value=\"%s\">%s</option>\n", AttrEscape(text), text);
        else if (several)
            html.AppendFormat(u"<option value=\"%c\">%s</option>\n", static_cast<char16_t>(u'A' + i), text);
        else
            html.AppendFormat(u"<option value=\"%d\">%s</option>\n", i + 1, text);
    }
    html += u"</select>\n</span></span>\n";
    CString rest = m_quest.szText2;
    // Carriage returns go first: a blank line stored as CR LF CR LF holds no two adjacent LFs, so
    // the paragraph replacement below would miss it.
    rest.Remove(u'\r');
    CollapseScriptBlankLines(rest);
    rest.Replace(u"\n\n", m_ctx.IsPlainHtml() ? u"\n<p>" : u"\n<br/><br/>");
    if (m_print)
        rest.Replace(u"../graphics/", u"graphics/");
    html += rest + u"\n</span></label></span>\n";
    Write(html);
    m_ctx.FontEnd(m_file);

    if (!several && PerAnswerFeedback()) {
        // At most two texts per option, and never past the end of m_feedback: 3 options with 8
        // feedbacks write 6 lines, lettered A to F.
        const int positions = std::min(2 * static_cast<int>(m_first.size()), static_cast<int>(m_feedback.size()));
        for (int i = 0; i < positions; ++i) {
            html.Format(u"<br/><span class=\"tstfdb\">%c %s</span>\n", static_cast<char16_t>(u'A' + i),
                LabeledFeedback(m_feedback[static_cast<std::size_t>(i)], m_quest.iKind));
            Write(html);
        }
    }
    Write(u"<div class=\"testansgrp\">\n");
    const cTstRight& right = Right();
    CString key;
    auto storedText = [&](int i) {
        CString text = m_first[static_cast<std::size_t>(i)]->szText;
        return text.Trim();
    };
    if (several) {
        key.Format(u"%d. %s ", m_shown, KeyLabel());
        // A flag rather than the loop index decides on the comma, because the first letters may be
        // skipped.
        bool first = true;
        for (int c = 0; c < right.szRight.GetLength(); ++c) {
            // Letters count from A: "AC" picks entries 0 and 2. A character that matches no option
            // is skipped, so the index stays inside m_first.
            const int i = right.szRight[c] - u'A';
            if (i < 0 || i >= static_cast<int>(m_first.size()))
                continue;
            if (!first)
                key += u", ";
            key += storedText(i);
            first = false;
        }
    } else {
        key.Format(u"%d: ", m_shown);
        // iRight counts from 0. When it is out of range, the key shows the question number alone.
        if (right.iRight >= 0 && right.iRight < static_cast<int>(m_first.size()))
            key += storedText(right.iRight);
    }
    WriteKey(key);
    Write(u"</div>\n");
}
