/*
 * Holds a fixed set of texts and drives their storage, editing and lookup from two tables of
 * member pointers. kSiteTexts gives the order of the text record and ties each text to its tag and
 * string resources; kEditOrder gives the order of the archive and of the spelling and editing
 * passes. ReadText assigns blocks by position and not by tag, so the order of kSiteTexts is part
 * of the file format. The constructor does not fill in the default wording; that takes a call to
 * SetDefaults.
 */
#include "model/elements/cTxtList.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cTxtList, cElem, ELEM_SCHEMA)

namespace {

using SiteTextMember = CString cTxtList::*;

// One row of the table. The text is named by a pointer to member, so one constant table serves
// every object: this->*entry.text picks the field of the object at hand. A new text needs a row in
// kSiteTexts and an entry in kEditOrder; if either held fewer than kTextCount entries, it would
// end in null member pointers, which the loops would then follow.
struct SiteText {
    const char16_t* tag;
    SiteTextMember text;
    // TextPass also uses this wording as the caption of the text's step.
    UINT defaultId;  // the wording SetDefaults gives it
    UINT olderId;    // what the reader gives it before looking for its block; 0 for nothing
    UINT labelId;    // its plain-text label; 0 for none
};

// In record order. Files written before the last six texts existed end
// earlier; those texts then keep the wording the reader gave them.
const SiteText kSiteTexts[cTxtList::kTextCount] = {
    {u"*remember", &cTxtList::remember, 14457, 0, 14698},
    {u"*loadlast", &cTxtList::loadlast, 14458, 0, 14699},
    {u"*home", &cTxtList::home, 4185, 0, 14701},
    {u"*faq", &cTxtList::faq, 4188, 0, 14702},
    {u"*help", &cTxtList::help, 4195, 0, 14703},
    {u"*index", &cTxtList::index, 4099, 0, 14704},
    {u"*click", &cTxtList::click, 14459, 0, 14705},
    {u"*tocontinue", &cTxtList::tocontinue, 14460, 0, 14706},
    {u"*copyright", &cTxtList::copyright, 14461, 0, 14707},
    {u"*by", &cTxtList::by, 14462, 0, 14708},
    {u"*rightsreserved", &cTxtList::rightsreserved, 14463, 0, 14709},
    {u"*noframes", &cTxtList::noframes, 14453, 0, 14711},
    {u"*trythis", &cTxtList::trythis, 14456, 0, 14712},
    {u"*quiz", &cTxtList::quiz, 14450, 0, 14713},
    {u"*tellmore", &cTxtList::tellmore, 14449, 0, 14714},
    {u"*testpage", &cTxtList::testpage, 14547, 0, 14715},
    {u"*stepbs", &cTxtList::stepbs, 14451, 0, 14716},
    {u"*sbs2", &cTxtList::sbs2, 14452, 0, 14717},
    {u"*nojava", &cTxtList::nojava, 14543, 0, 14718},
    {u"*itstrue", &cTxtList::itstrue, 14454, 0, 14719},
    {u"*tip", &cTxtList::tip, 14455, 0, 14720},
    {u"*glossary", &cTxtList::glossary, 4187, 0, 14721},
    {u"*glossinstr", &cTxtList::glossinstr, 14578, 0, 14722},
    {u"*glossnofrm", &cTxtList::glossnofrm, 14579, 0, 14723},
    {u"*clickforans", &cTxtList::clickforans, 14469, 0, 14724},
    {u"*quizans", &cTxtList::quizans, 14470, 0, 14725},
    {u"*tstnojs", &cTxtList::tstnojs, 14476, 0, 14726},
    {u"*and", &cTxtList::and_, 14477, 0, 14727},
    {u"*tstenablejs", &cTxtList::tstenablejs, 14478, 0, 14728},
    {u"*tstscorehere", &cTxtList::tstscorehere, 14480, 0, 14729},
    {u"*step", &cTxtList::step, 14481, 0, 14730},
    {u"*instruction", &cTxtList::instruction, 14482, 0, 14731},
    {u"*whatitlooks", &cTxtList::whatitlooks, 14483, 0, 14732},
    {u"*coursemap", &cTxtList::coursemap, 14576, 0, 14733},
    {u"*freqquest", &cTxtList::freqquest, 14570, 0, 14734},
    {u"*faqintro", &cTxtList::faqintro, 14575, 0, 0},
    {u"*categories", &cTxtList::categories, 14571, 0, 14736},
    {u"*faqquestions", &cTxtList::faqquestions, 14572, 0, 14737},
    {u"*faqanswers", &cTxtList::faqanswers, 14573, 0, 14738},
    {u"*answer", &cTxtList::answer, 14546, 0, 14739},
    {u"*contact", &cTxtList::contact, 4189, 0, 14740},
    {u"*constdtitle", &cTxtList::constdtitle, 14582, 0, 14741},
    {u"*clickhere", &cTxtList::clickhere, 14583, 0, 14742},
    {u"*mousehere", &cTxtList::mousehere, 14743, 0, 14744},
    {u"*commit", &cTxtList::commit, 15796, 15796, 15798},
    {u"*optional", &cTxtList::optional, 15797, 15797, 328},
    {u"*exitau", &cTxtList::exitau, 329, 329, 15801},
    {u"*finished", &cTxtList::finished, 15821, 15821, 15822},
    {u"*audio", &cTxtList::audio, 15848, 15848, 15844},
    {u"*netlink", &cTxtList::netlink, 14518, 14518, 23912},
};

// The order of the spelling and find-and-replace passes and of the archive.
const SiteTextMember kEditOrder[cTxtList::kTextCount] = {
    &cTxtList::remember, &cTxtList::loadlast, &cTxtList::home, &cTxtList::faq, &cTxtList::help,
    &cTxtList::index, &cTxtList::click, &cTxtList::tocontinue, &cTxtList::copyright, &cTxtList::by,
    &cTxtList::rightsreserved, &cTxtList::noframes, &cTxtList::trythis, &cTxtList::quiz, &cTxtList::tellmore,
    &cTxtList::testpage, &cTxtList::stepbs, &cTxtList::sbs2, &cTxtList::nojava, &cTxtList::itstrue,
    &cTxtList::tip, &cTxtList::glossary, &cTxtList::glossinstr, &cTxtList::glossnofrm, &cTxtList::clickforans,
    &cTxtList::quizans, &cTxtList::mousehere, &cTxtList::tstnojs, &cTxtList::and_, &cTxtList::tstenablejs,
    &cTxtList::tstscorehere, &cTxtList::step, &cTxtList::instruction, &cTxtList::whatitlooks,
    &cTxtList::coursemap, &cTxtList::freqquest, &cTxtList::faqintro, &cTxtList::categories,
    &cTxtList::faqquestions, &cTxtList::faqanswers, &cTxtList::answer, &cTxtList::contact,
    &cTxtList::constdtitle, &cTxtList::clickhere, &cTxtList::commit, &cTxtList::optional, &cTxtList::exitau,
    &cTxtList::finished, &cTxtList::audio, &cTxtList::netlink,
};

constexpr UINT IDS_INSTR_PAGE = 1172;
constexpr UINT IDS_FLAG_MAIN_PAGE = 1110;
constexpr UINT IDS_FLAG_TITLE_BLOCK = 1112;
// iTxtFlags is a set of bits, so 5 means both of these, 1 + 4. The whole number is written and
// read, and bits without a name here are carried along.
constexpr int kFlagMainPage = 1;
constexpr int kFlagTitleBlock = 4;

// Finds the row for an entry of kEditOrder, which is needed because the orders differ: mousehere
// is 27th there and 44th in kSiteTexts. The first row is a fallback that keeps the returned
// reference valid; a member present in both tables does not reach it.
const SiteText& SiteTextEntry(SiteTextMember member)
{
    for (const SiteText& entry : kSiteTexts)
        if (entry.text == member)
            return entry;
    return kSiteTexts[0];
}

// Adds a line break before the text if out has content that does not end in one, and another after
// it if the result does not. "a" plus "b" gives two full lines, and a text that brings its own
// line end gets no blank line after it.
void AppendOnOwnLine(CString& out, const CString& text)
{
    if (!out.IsEmpty() && out[out.GetLength() - 1] != u'\n')
        out += u'\n';
    out += text;
    if (out.IsEmpty() || out[out.GetLength() - 1] != u'\n')
        out += u'\n';
}

} // namespace

cTxtList::cTxtList()
{
    iType = TXTLIST;
    iSave = 1;
}

void cTxtList::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << iInstrPage;
        // The archive holds no tags, so a changed kEditOrder would load older archives into the
        // wrong members.
        for (SiteTextMember member : kEditOrder)
            ar << this->*member;
        ar << iTxtFlags;
    } else {
        ar >> iInstrPage;
        for (SiteTextMember member : kEditOrder)
            ar >> this->*member;
        ar >> iTxtFlags;
    }
}

void cTxtList::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (!out)
        return;
    // The lines are appended to what out already holds; nothing is cleared first.
    if (iInstrPage != 0)
        AppendOnOwnLine(*out, ResString(IDS_INSTR_PAGE));
    if (iTxtFlags & kFlagMainPage)
        AppendOnOwnLine(*out, ResString(IDS_FLAG_MAIN_PAGE));
    if (iTxtFlags & kFlagTitleBlock)
        AppendOnOwnLine(*out, ResString(IDS_FLAG_TITLE_BLOCK));
    // faqintro is the one row whose label is 0, so it does not appear in the listing.
    for (const SiteText& entry : kSiteTexts)
        if (entry.labelId != 0)
            AppendOnOwnLine(*out, ResString(entry.labelId) + u": " + this->*entry.text);
}

void cTxtList::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %ld %ld\n", iType, iInstrPage, iTxtFlags);
    WriteTextString(file, header);
    for (const SiteText& entry : kSiteTexts) {
        // The tag line is written even for an empty text. Leaving one out would move the texts
        // after it up one place on reading.
        WriteTextString(file, CString(entry.tag) + u"\n");
        // Every line that begins with "*" ends a block on reading; a stored
        // one gets a leading blank so that the later texts keep their places.
        WriteTextBlock(file, this->*entry.text, u"*");
    }
}

// On entry line holds a tag line, which is passed over without a check of which tag it is. What
// follows becomes the text, line ends included, up to the next line that starts with an asterisk
// or the end of the file. That line, a tag or a record header, stays in line for the caller.
int cTxtList::ReadTaggedText(FILE* file, CString& line, CString& text)
{
    text.Empty();
    int status = ReadTextLine(file, line);
    while (status != RECORD_EOF && line.GetAt(0) != u'*') {
        text += line;
        status = ReadTextLine(file, line);
    }
    return status;
}

int cTxtList::ReadText(FILE* file, CString& line)
{
    // Cleared first so that a header without the second number gives no flags.
    iTxtFlags = 0;
    ScanRecordNumbers(line, u"%d %d", &iInstrPage, &iTxtFlags);

    int status = ReadTextLine(file, line);
    // The loop runs on through the table after the record has ended, so that the last rows still
    // get their wording: a record that stops after mousehere gives commit string 15796. A row with
    // olderId 0 then keeps what it held before the call.
    for (const SiteText& entry : kSiteTexts) {
        CString& text = this->*entry.text;
        if (entry.olderId != 0)
            text = ResString(entry.olderId);
        // Without this test the header of the next record would be passed over as if it were a tag
        // line.
        if (!AtRecordEnd(status, line))
            status = ReadTaggedText(file, line, text);
    }
    return status;
}

void cTxtList::SetDefaults()
{
    iInstrPage = 0;
    iTxtFlags = 0;
    // In the rows that have an olderId it equals defaultId, so a list with defaults and a short
    // record agree on those texts.
    for (const SiteText& entry : kSiteTexts)
        this->*entry.text = ResString(entry.defaultId);
}

// The tag must match a row in full, asterisk included: "*home" finds a text, "home" does not.
// Without a match, text is left untouched.
bool cTxtList::GetTagText(const CString& tag, CString& text) const
{
    for (const SiteText& entry : kSiteTexts) {
        if (tag == entry.tag) {
            text = this->*entry.text;
            return true;
        }
    }
    return false;
}

int cTxtList::TextPass(TextPassDlg* dlg)
{
    for (SiteTextMember member : kEditOrder) {
        // The caption quotes the default wording, not the present one, so a step keeps its name
        // however the text has been changed.
        const CString caption = u"\"" + ResString(SiteTextEntry(member).defaultId) + u"\"";
        // The first refused step ends the pass, and the texts later in kEditOrder are not visited.
        if (!RunTextPassStep(dlg, caption, this->*member))
            return TEXTPASS_CANCELLED;
    }
    return TEXTPASS_DONE;
}

// The caller's prefix is ignored here and in EditText, as the captions stand on their own.
int cTxtList::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}

int cTxtList::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}
