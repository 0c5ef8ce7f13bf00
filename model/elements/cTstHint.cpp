/*
 * Keeps a hint with its show and hide captions, stores them in the archive and the text record,
 * and writes the page markup that reveals the hint. In the text record the captions come first and
 * the hint last, because the hint is read as a block of lines up to the record's end.
 * WriteHintSpans does not look at iOff; its caller has to decide whether a hint appears.
 */
#include "model/elements/cTstHint.h"

#include "model/elements/CourseSettingsLookup.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

#include <utility>

LXR_IMPLEMENT_SERIAL(cTstHint, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_SHOW_LABEL = 25304;
constexpr UINT IDS_SHOW_DEFAULT = 25305;
constexpr UINT IDS_HIDE_LABEL = 25306;
constexpr UINT IDS_HINT_LABEL = 25384;
} // namespace

cTstHint::cTstHint()
{
    iType = TSTHINT;
    iSave = 1;
}

void cTstHint::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << iOff << szShow << szHide << szHint;
    else
        ar >> iOff >> szShow >> szHide >> szHint;
}

void cTstHint::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (!out)
        return;
    CString& text = *out;
    text.Empty();
    if (!szHint.IsEmpty())
        text.AppendFormat(u"\n%s: %s\n", ResString(IDS_HINT_LABEL), szHint);
    // Hint and show caption each start with a blank line, while the hide caption follows the show
    // caption directly.
    if (!szShow.IsEmpty())
        text.AppendFormat(u"\n%s: %s\n", ResString(IDS_SHOW_LABEL), szShow);
    if (!szHide.IsEmpty())
        text.AppendFormat(u"%s: %s\n", ResString(IDS_HIDE_LABEL), szHide);
}

void cTstHint::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    // The switch is written as a number and the texts follow either way, so a switched-off hint
    // survives saving.
    header.Format(u"*ELE %ld %d\n", iType, iOff);
    WriteTextString(file, header);
    for (const CString* text : {&szShow, &szHide, &szHint})
        WriteLineField(file, CString(*text).TrimRight());
}

// The order of the reads must match the loop in WriteText; an exchange would swap the captions
// without an error.
int cTstHint::ReadText(FILE* file, CString& line)
{
    ScanRecordNumbers(line, u"%d", &iOff);
    szShow.Empty();
    szHide.Empty();
    int status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, szShow);
    status = ReadLineField(file, line, status, szHide);
    return ReadTextBlock(file, line, status, szHint);
}

void cTstHint::WriteHintSpans(FILE* file, int quest, CTovrin1Doc* doc) const
{
    const CString caption = szShow.IsEmpty() ? RegText(doc, u"*hintshow", IDS_SHOW_DEFAULT) : szShow;
    CString markup;
    // The question number ties the two spans together: for question 3 a click on hintReset3 calls
    // clickHint(3), and the text stands in hint3. The numbers must therefore be unique on a page.
    markup.Format(u"<span class=\"hintReset\" id=\"hintReset%d\" onclick=\"javascript:clickHint(%d);\">%s</span>",
        quest, quest, caption);
    markup.AppendFormat(u"<span class=\"hint\" id=\"hint%d\">%s</span>\n", quest, szHint);
    WriteTextString(file, markup);
}

int cTstHint::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    const std::pair<UINT, CString*> texts[] = {
        {IDS_SHOW_LABEL, &szShow}, {IDS_HIDE_LABEL, &szHide}, {IDS_HINT_LABEL, &szHint}};
    // Empty texts are skipped, so a hint with no text at all ends as done without a step.
    for (const auto& [label, text] : texts)
        if (!text->IsEmpty() && !RunTextPassStep(dlg, ResString(label), *text))
            return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cTstHint::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    // Unlike the spelling pass, the hint itself is offered even when empty; empty captions are
    // still skipped.
    if ((!szShow.IsEmpty() && !RunTextPassStep(dlg, ResString(IDS_SHOW_LABEL), szShow))
        || (!szHide.IsEmpty() && !RunTextPassStep(dlg, ResString(IDS_HIDE_LABEL), szHide))
        || !RunTextPassStep(dlg, ResString(IDS_HINT_LABEL), szHint))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}
