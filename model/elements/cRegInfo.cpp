/*
 * Keeps the texts of the registration settings in one table that ties each to its tag, default,
 * label and passes. The archive, the text record, the defaults and the tag lookup walk the table
 * in row order; the plain text and the two passes follow order lists of their own and look up only
 * labels and marks in it. Both stored forms are read back by position, so inserting, moving or
 * removing a row changes what existing archives and records mean. The numbers stand outside the
 * table and are handled by hand in each method.
 */
#include "model/elements/cRegInfo.h"

#include "model/elements/CourseFacts.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cRegInfo, cElem, ELEM_SCHEMA)

namespace {

using RegInfoMember = CString cRegInfo::*;

// What SetDefaults and the reader put into a text besides string ids.
constexpr UINT kEmpty = 0;           // the text is emptied
constexpr UINT kKeep = 0xFFFFFFFF;   // the text is left as it is

// A row reaches its text through a pointer to member, so one loop can serve all the texts of an
// element. The two rule columns take a string id, kEmpty or kKeep, and they may differ: reg_tit
// gets string 14605 from SetDefaults but is left alone by a reader that finds no block for it.
struct RegInfoText {
    const char16_t* tag;
    RegInfoMember text;
    UINT defaultId;  // what SetDefaults gives it
    UINT olderId;    // what the reader gives it before looking for its block
    UINT labelId;    // its label in plain text and the passes; 0 for none
    bool spell;
    bool edit;
};

// In record order.
const RegInfoText kRegInfoTexts[cRegInfo::kTextCount] = {
    {u"*course_id", &cRegInfo::course_id, kKeep, kKeep, 1075, false, false},
    {u"*passwd", &cRegInfo::passwd, kEmpty, kKeep, 14601, false, false},
    {u"*reg_tit", &cRegInfo::reg_tit, 14605, kKeep, 14604, true, true},
    {u"*reg_instr", &cRegInfo::reg_instr, 14610, kKeep, 14660, true, true},
    {u"*reg_vertit", &cRegInfo::reg_vertit, 14607, kKeep, 14606, true, true},
    {u"*reg_verinstr", &cRegInfo::reg_verinstr, 14609, kKeep, 14608, true, true},
    {u"*fail_tit", &cRegInfo::fail_tit, 14612, kKeep, 14611, true, true},
    {u"*surv_tit", &cRegInfo::surv_tit, 14614, kKeep, 14613, true, true},
    {u"*surv_txt", &cRegInfo::surv_txt, 14616, kKeep, 14615, true, true},
    {u"*storetim_tit", &cRegInfo::storetim_tit, 14618, kKeep, 14617, true, true},
    {u"*storetim_txt", &cRegInfo::storetim_txt, 14620, kKeep, 14619, true, true},
    {u"*score_tit", &cRegInfo::score_tit, 14622, kKeep, 14621, true, true},
    {u"*score_txt", &cRegInfo::score_txt, 14624, kKeep, 14623, true, true},
    {u"*score_info", &cRegInfo::score_info, 14626, kKeep, 14625, true, true},
    {u"*mastery", &cRegInfo::mastery, 14628, kKeep, 14627, true, true},
    {u"*missed", &cRegInfo::missed, 14630, kKeep, 0, false, false},
    {u"*last_txt", &cRegInfo::last_txt, 14632, kKeep, 14631, true, true},
    {u"*first_txt", &cRegInfo::first_txt, 14634, kKeep, 14633, true, true},
    {u"*user_text", &cRegInfo::user_text, 14636, kKeep, 14635, true, true},
    {u"*pass_txt", &cRegInfo::pass_txt, 14638, kKeep, 14637, true, true},
    {u"*cook_txt", &cRegInfo::cook_txt, 14640, kKeep, 14639, true, true},
    {u"*reg_txt", &cRegInfo::reg_txt, 14650, kKeep, 14649, true, true},
    {u"*submit_txt", &cRegInfo::submit_txt, 14642, kKeep, 14641, true, true},
    {u"*next_txt", &cRegInfo::next_txt, 14644, kKeep, 14643, true, true},
    {u"*back_txt", &cRegInfo::back_txt, 14646, kKeep, 14645, true, true},
    {u"*grade_txt", &cRegInfo::grade_txt, 14648, kKeep, 14647, true, true},
    {u"*false_txt", &cRegInfo::false_txt, 191, kKeep, 25271, true, true},
    {u"*true_txt", &cRegInfo::true_txt, 190, kKeep, 25272, true, true},
    {u"*rep_pw", &cRegInfo::rep_pw, kEmpty, kKeep, 15828, false, false},
    {u"*lang", &cRegInfo::lang, 101, 101, 0, false, false},
    {u"*doctype", &cRegInfo::doctype, 106, 106, 0, false, false},
    {u"*questno", &cRegInfo::questno, 23903, 23903, 23904, true, true},
    {u"*youans", &cRegInfo::youans, 23905, 23905, 23906, true, true},
    {u"*corrans", &cRegInfo::corrans, 23907, 23907, 23908, true, true},
    {u"*feedback", &cRegInfo::feedback, 23909, 23909, 23910, true, true},
    {u"*reg_retitle", &cRegInfo::reg_retitle, 24334, 24334, 24333, true, true},
    {u"*reg_retext", &cRegInfo::reg_retext, 24336, 24336, 24335, true, true},
    {u"*reg_reinstr", &cRegInfo::reg_reinstr, 24338, 24338, 24337, true, true},
    {u"*reg_renew", &cRegInfo::reg_renew, 24340, 24340, 24339, true, true},
    {u"*failed", &cRegInfo::failed, 25109, 25109, 25110, true, true},
    {u"*charset", &cRegInfo::charset, 25130, 25130, 25131, false, true},
    {u"*gradebtn", &cRegInfo::gradebtn, 25303, 25303, 25302, true, true},
    {u"*hintshow", &cRegInfo::hintshow, 25305, 25305, 25304, true, true},
    {u"*hinthide", &cRegInfo::hinthide, 25307, 25307, 25306, true, true},
    {u"*survey", &cRegInfo::survey, 5628, 5628, 5628, true, true},
    {u"*szExt", &cRegInfo::szExt, 5608, 5608, 5607, false, true},
    {u"*resetOrder", &cRegInfo::resetOrder, 25344, 25344, 17434, true, true},
    {u"*timeLimit", &cRegInfo::timeLimit, 5610, 5610, 5609, true, true},
    {u"*attemptLimit", &cRegInfo::attemptLimit, 5615, 5615, 5614, true, true},
    {u"*html", &cRegInfo::html, 961, 961, 964, true, true},
    {u"*head", &cRegInfo::head, 962, 962, 965, true, true},
    {u"*body", &cRegInfo::body, 963, 963, 966, true, true},
    {u"*sidebktxt", &cRegInfo::sidebktxt, kKeep, kEmpty, 984, true, true},
    {u"*menubktxt", &cRegInfo::menubktxt, kKeep, kEmpty, 987, true, true},
    {u"*progauth", &cRegInfo::progauth, 1316, 1316, 1315, true, true},
    {u"*progexp", &cRegInfo::progexp, 1318, 1318, 1317, true, true},
    {u"*notauth", &cRegInfo::notauth, 25805, 25805, 25806, true, true},
    {u"*expauth", &cRegInfo::expauth, 25808, 25808, 25810, true, true},
    {u"*locale", &cRegInfo::locale, kEmpty, kEmpty, 25885, false, true},
};

// The texts in the order of the spelling and find-and-replace passes; each
// pass takes those its column of the table marks.
const RegInfoMember kPassOrder[] = {
    &cRegInfo::reg_tit, &cRegInfo::reg_instr, &cRegInfo::reg_vertit, &cRegInfo::reg_verinstr,
    &cRegInfo::reg_retitle, &cRegInfo::reg_retext, &cRegInfo::reg_reinstr, &cRegInfo::reg_renew,
    &cRegInfo::fail_tit, &cRegInfo::surv_tit, &cRegInfo::surv_txt, &cRegInfo::storetim_tit,
    &cRegInfo::storetim_txt, &cRegInfo::score_tit, &cRegInfo::score_txt, &cRegInfo::score_info,
    &cRegInfo::mastery, &cRegInfo::failed, &cRegInfo::last_txt, &cRegInfo::first_txt, &cRegInfo::user_text,
    &cRegInfo::pass_txt, &cRegInfo::cook_txt, &cRegInfo::reg_txt, &cRegInfo::submit_txt, &cRegInfo::next_txt,
    &cRegInfo::back_txt, &cRegInfo::grade_txt, &cRegInfo::false_txt, &cRegInfo::true_txt, &cRegInfo::questno,
    &cRegInfo::youans, &cRegInfo::corrans, &cRegInfo::feedback, &cRegInfo::charset, &cRegInfo::locale,
    &cRegInfo::gradebtn, &cRegInfo::hintshow, &cRegInfo::hinthide, &cRegInfo::survey, &cRegInfo::szExt,
    &cRegInfo::resetOrder, &cRegInfo::timeLimit, &cRegInfo::attemptLimit, &cRegInfo::html, &cRegInfo::head,
    &cRegInfo::body, &cRegInfo::sidebktxt, &cRegInfo::menubktxt, &cRegInfo::progauth, &cRegInfo::progexp,
    &cRegInfo::notauth, &cRegInfo::expauth,
};

// The texts of the plain text in their order: the label runs straight into
// the text up to locale, and from gradebtn on a blank stands between them.
const RegInfoMember kPlainJoined[] = {
    &cRegInfo::passwd, &cRegInfo::reg_tit, &cRegInfo::reg_instr, &cRegInfo::reg_vertit,
    &cRegInfo::reg_verinstr, &cRegInfo::reg_retitle, &cRegInfo::reg_retext, &cRegInfo::reg_reinstr,
    &cRegInfo::reg_renew, &cRegInfo::fail_tit, &cRegInfo::surv_tit, &cRegInfo::surv_txt,
    &cRegInfo::storetim_tit, &cRegInfo::storetim_txt, &cRegInfo::score_tit, &cRegInfo::score_txt,
    &cRegInfo::score_info, &cRegInfo::mastery, &cRegInfo::failed, &cRegInfo::last_txt, &cRegInfo::first_txt,
    &cRegInfo::user_text, &cRegInfo::pass_txt, &cRegInfo::cook_txt, &cRegInfo::reg_txt, &cRegInfo::submit_txt,
    &cRegInfo::next_txt, &cRegInfo::back_txt, &cRegInfo::grade_txt, &cRegInfo::false_txt, &cRegInfo::true_txt,
    &cRegInfo::rep_pw, &cRegInfo::questno, &cRegInfo::youans, &cRegInfo::corrans, &cRegInfo::feedback,
    &cRegInfo::charset, &cRegInfo::locale,
};
const RegInfoMember kPlainSpaced[] = {
    &cRegInfo::gradebtn, &cRegInfo::hintshow, &cRegInfo::hinthide, &cRegInfo::survey, &cRegInfo::szExt,
    &cRegInfo::resetOrder, &cRegInfo::timeLimit, &cRegInfo::attemptLimit, &cRegInfo::html, &cRegInfo::head,
    &cRegInfo::body, &cRegInfo::sidebktxt, &cRegInfo::menubktxt, &cRegInfo::progauth, &cRegInfo::progexp,
    &cRegInfo::notauth, &cRegInfo::expauth,
};

// The archive holds texts 1 to 56, then iRegOptB, then the last three.
constexpr int kArchivedBeforeOptB = 56;

// The server copies iSrvOpt1, 2 and 5 are meaningful only in this range.
constexpr int kSrvOptMin = -2;
constexpr int kSrvOptMax = 2;

// A short score_info runs into the score that follows it on the score page.
constexpr int kScoreInfoShort = 5;

// Eight stars whatever the password's length, so that the length does not show either.
const CString kMaskedPassword = u"********";

constexpr UINT IDS_LOGIN_FULL = 14597;
constexpr UINT IDS_LOGIN_ONLY = 14598;
constexpr UINT IDS_REG_OPT_A_OFF = 14599;
constexpr UINT IDS_REG_OPT_A_ON = 14600;
constexpr UINT IDS_REG_OPT_B = 25812;
constexpr UINT IDS_REG_VALUE = 5611;
constexpr UINT IDS_COURSE_ID = 1075;

// Finds the row of a text by comparing member pointers. The members in the order lists all have a
// row, so those lists do not reach the fallback; a member added to a list without a row would pick
// up the label and marks of course_id.
const RegInfoText& RegInfoEntry(RegInfoMember member)
{
    for (const RegInfoText& entry : kRegInfoTexts)
        if (entry.text == member)
            return entry;
    return kRegInfoTexts[0];
}

// Decides which texts GetPlainText masks. A further text that must not reach an export has to be
// named here, because the table has no column for it.
bool IsPassword(RegInfoMember member)
{
    return member == &cRegInfo::passwd || member == &cRegInfo::rep_pw;
}

bool BeginsWithStar(const CString& line)
{
    return line.GetAt(0) == u'*';
}

// Applies one rule column to a text. The two special values are tested before the loader is
// called, so 0 and 0xFFFFFFFF cannot serve as string ids here.
void ApplyTextRule(CString& text, UINT rule, CString (*load)(UINT))
{
    if (rule == kKeep)
        return;
    if (rule == kEmpty)
        text.Empty();
    else
        text = load(rule);
}

// Ends the current line only if there is text and it lacks a line end, so repeated calls add no
// blank lines and an empty output gets no leading one.
void StartItem(CString& out)
{
    if (!out.IsEmpty() && out[out.GetLength() - 1] != u'\n')
        out += u'\n';
}

// Between a label of the spaced texts and its text: a blank, after a colon
// when the label has none of its own ("Survey" is also the survey's word).
const char16_t* SpacedSeparator(const CString& label)
{
    // "Survey" gives "Survey: " and a label "Limit:" gives "Limit: "; the length is tested first
    // because an empty label has no last character.
    return !label.IsEmpty() && label[label.GetLength() - 1] == u':' ? u" " : u": ";
}

bool OutsideSrvRange(int value)
{
    return value < kSrvOptMin || value > kSrvOptMax;
}

} // namespace

cRegInfo::cRegInfo()
{
    iType = REGINFO;
    iSave = 1;
}

// Both branches must name the same members in the same order, since the archive holds bare values
// without tags. The five iSrvOpt numbers are not archived, so loading leaves them as they were.
void cRegInfo::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << clrRegTitle << iLoginOnly << iRegOptA << iRegValue;
        for (int i = 0; i < kTextCount; ++i) {
            // Index 56 is notauth, the first of the last three texts, so iRegOptB lands between
            // progexp and notauth, here and in the loading loop.
            if (i == kArchivedBeforeOptB)
                ar << iRegOptB;
            ar << this->*kRegInfoTexts[i].text;
        }
    } else {
        ar >> clrRegTitle >> iLoginOnly >> iRegOptA >> iRegValue;
        for (int i = 0; i < kTextCount; ++i) {
            if (i == kArchivedBeforeOptB)
                ar >> iRegOptB;
            ar >> this->*kRegInfoTexts[i].text;
        }
    }
}

void cRegInfo::GetPlainText(int, CString* out, CTovrin1Doc* doc)
{
    if (!out)
        return;
    const auto item = [out](const CString& text) {
        StartItem(*out);
        *out += text;
    };
    item(ResString(iLoginOnly == 0 ? IDS_LOGIN_FULL : IDS_LOGIN_ONLY));
    item(ResString(iRegOptA == 0 ? IDS_REG_OPT_A_OFF : IDS_REG_OPT_A_ON));
    if (iRegOptB > 0)
        item(ResString(IDS_REG_OPT_B));
    if (iRegValue > 0) {
        CString value;
        value.Format(u" %d\n", iRegValue);
        item(ResString(IDS_REG_VALUE) + value);
    }

    // The blanks are removed from a copy that only decides the case: " A 1" is shown with its
    // blanks, while a text of blanks and tabs gives way to CourseIdentifier.
    CString blankTest = course_id;
    blankTest.Remove(u' ');
    blankTest.Remove(u'\t');
    blankTest.Remove(u'\n');
    const CString courseId = !blankTest.IsEmpty() ? course_id : CourseIdentifier(doc);
    item(ResString(IDS_COURSE_ID) + u": " + courseId);

    // An empty password stays visibly empty, so the export still tells whether one is set.
    const auto labelled = [&](RegInfoMember member, bool spaced) {
        CString label = ResString(RegInfoEntry(member).labelId);
        label.Remove(u'\r');
        const CString& text = this->*member;
        // The passwords stay in the record for the test server, but a text
        // export or the clipboard must not carry them.
        item(label + (spaced ? SpacedSeparator(label) : u"") +
             (IsPassword(member) && !text.IsEmpty() ? kMaskedPassword : text));
    };
    for (RegInfoMember member : kPlainJoined)
        labelled(member, false);
    for (RegInfoMember member : kPlainSpaced)
        labelled(member, true);
    // The next element's text starts on a line of its own.
    StartItem(*out);
}

void cRegInfo::WriteText(FILE* file) const
{
    WriteText(file, nullptr);
}

// Writes the number line and then the tagged blocks. ReadText expects the line without the pair:
// with it, the first count would land where the reader looks for iRegValue.
void cRegInfo::WriteText(FILE* file, const int* pair) const
{
    if (iSave != 1)
        return;
    // The substitution touches only the output, as the method is const: 2 is written as 2, 3 and
    // -3 as 0, and the member keeps its value.
    const auto inRange = [](int value) { return OutsideSrvRange(value) ? 0 : value; };

    CString header;
    header.Format(u"*ELE %ld %x %ld %ld 1 %ld %ld", iType, clrRegTitle, iLoginOnly, iRegOptA, inRange(iSrvOpt1),
        inRange(iSrvOpt2));
    if (pair)
        header.AppendFormat(u" %ld %ld", pair[0], pair[1]);
    header.AppendFormat(u" %ld", iRegValue);
    header.AppendFormat(u" %d %d %d %d\n", iSrvOpt3, iSrvOpt4, inRange(iSrvOpt5), iRegOptB);
    WriteTextString(file, header);

    for (const RegInfoText& entry : kRegInfoTexts) {
        const CString& text = this->*entry.text;
        // Leaving out a block works only for the last row: the reader goes by position, so a gap
        // further up would shift the later texts by one. A record without this block reads back as
        // an empty locale through the row's kEmpty rule.
        if (entry.text == &cRegInfo::locale && text.IsEmpty())
            continue;
        WriteTextString(file, CString(entry.tag) + u"\n");
        // Every line that begins with "*" ends a block on reading; a stored
        // one gets a leading blank so that the later texts keep their places.
        WriteTextBlock(file, text, u"*");
    }
}

// Enters with line holding the tag, which is dropped unread, and leaves with line holding the next
// starred line, so that calls can follow one another. Lines are joined with the ends they came
// with; the second loop then strips CR and LF from the tail, so empty lines at the end of a text
// are lost while those inside it stay.
int cRegInfo::ReadTaggedText(FILE* file, CString& line, CString& text)
{
    text.Empty();
    int status = ReadTextLine(file, line);
    while (status != RECORD_EOF && !BeginsWithStar(line)) {
        text += line;
        status = ReadTextLine(file, line);
    }
    while (!text.IsEmpty()) {
        const char16_t last = text[text.GetLength() - 1];
        if (last != u'\r' && last != u'\n')
            break;
        text.Delete(text.GetLength() - 1);
    }
    return status;
}

int cRegInfo::ReadText(FILE* file, CString& line)
{
    // Cleared first, so that a number line too short to reach these two fields does not leave the
    // values of an earlier read in place.
    iRegValue = 0;
    iRegOptB = 0;
    int dropped = 0;
    // Fields are matched by place: the fourth to sixth and the eighth to tenth are read only to
    // reach iRegValue and iRegOptB behind them.
    ScanRecordNumbers(line, u"%x %ld %ld %ld %ld %ld %ld %d %d %d %d", &clrRegTitle, &iLoginOnly, &iRegOptA,
        &dropped, &dropped, &dropped, &iRegValue, &dropped, &dropped, &dropped, &iRegOptB);

    int status = ReadTextLine(file, line);
    for (const RegInfoText& entry : kRegInfoTexts) {
        CString& text = this->*entry.text;
        // The older value is set before the end test, and the loop goes on after the record has
        // ended, so the remaining rows still get their rule. A block that is present replaces the
        // value, even when the block is empty.
        ApplyTextRule(text, entry.olderId, &cElem::ResString);
        if (AtRecordEnd(status, line))
            continue;
        status = ReadTaggedText(file, line, text);
        if (entry.text == &cRegInfo::score_info) {
            const int length = text.GetLength();
            // An empty text becomes one blank, "is" becomes "is ", and "Score:" with its six
            // characters stays. A text of two to five characters that already ends in a blank is
            // left alone, so rereading it adds nothing.
            if (length <= 1 || (length <= kScoreInfoShort && text[length - 1] != u' '))
                text += u' ';
        }
    }
    return status;
}

void cRegInfo::SetDefaults()
{
    clrRegTitle = 0xFFFFFF;
    iLoginOnly = iRegOptA = iSrvOpt1 = iSrvOpt2 = iRegValue = iSrvOpt3 = iSrvOpt4 = iSrvOpt5 = iRegOptB = 0;
    for (const RegInfoText& entry : kRegInfoTexts)
        ApplyTextRule(this->*entry.text, entry.defaultId, &cElem::ResString);
}

// The tag must match a row exactly, star included; text is written only on a match, so on false
// the caller's value stands.
bool cRegInfo::GetTagText(const CString& tag, CString& text) const
{
    for (const RegInfoText& entry : kRegInfoTexts) {
        if (tag == entry.tag) {
            text = this->*entry.text;
            return true;
        }
    }
    return false;
}

// Runs one dialog step for each text marked for the pass. A cancelled step ends the pass at once,
// and nothing here takes back what earlier steps changed. charset, szExt and locale are marked for
// editing only, so the spelling pass skips them.
int cRegInfo::TextPass(TextPassDlg* dlg, bool spelling)
{
    for (RegInfoMember member : kPassOrder) {
        const RegInfoText& entry = RegInfoEntry(member);
        if (!(spelling ? entry.spell : entry.edit))
            continue;
        if (!RunTextPassStep(dlg, ResString(entry.labelId), this->*member))
            return TEXTPASS_CANCELLED;
    }
    return TEXTPASS_DONE;
}

int cRegInfo::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg, true);
}

int cRegInfo::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg, false);
}
