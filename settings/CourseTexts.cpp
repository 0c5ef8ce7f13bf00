/*
 * Moves the course's texts between a flat form and the elements that hold them. Row i of
 * kCourseTextTable describes form.texts[i]: its owner, its place on the form and, for the two text
 * elements, the member it lives in. ReadCourseTexts and StoreCourseTexts both walk that table;
 * reading fills in for missing elements with temporaries, and storing creates them.
 * CourseTextDefaults resets the elements and returns a fresh form, while CopyCourseTexts works on
 * copies for the clipboard.
 */
#include "settings/CourseTexts.h"

#include "document/CTovrin1Doc.h"
#include "document/ElemClipboard.h"
#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cHead.h"
#include "model/elements/cHeaderFooter.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTxtList.h"
#include "platform/core/Resources.h"
#include "settings/CourseSettingElem.h"
#include "settings/RegistrationTexts.h"
#include "ui/WindowClipboard.h"

#include <algorithm>

namespace {

using O = CourseTextOwner;
using P = CourseTextPlace;
using B = CourseTextBox;

constexpr UINT kHomeWithServer = 14700;
constexpr UINT kRememberOwnPicture = 16811;
constexpr UINT kLoadLastOwnPicture = 16812;
// Indexes into the graph set's iFrom, used by CourseTextLabel.
constexpr int kRememberSlot = 29;
constexpr int kLoadLastSlot = 30;

// T and R each set the one member pointer that fits the owner they give the row. The read and
// store loops pick the pointer by owner, so a row with the wrong pair would go through a null
// member pointer.
CourseTextRow T(const char16_t* tag, UINT label, CString cTxtList::*txt, int top, P place, B box = B::E24)
{
    return {tag, label, O::TxtList, txt, nullptr, top, place, box};
}
CourseTextRow R(const char16_t* tag, UINT label, CString cRegInfo::*reg, int top, P place, B box = B::E24)
{
    return {tag, label, O::RegInfo, nullptr, reg, top, place, box};
}
// For rows whose text is not a member of the two text elements. Both pointers are null, and each
// such owner needs its own case in the read and store loops.
CourseTextRow Other(const char16_t* tag, UINT label, O owner, int top, P place, B box)
{
    return {tag, label, owner, nullptr, nullptr, top, place, box};
}

// The registration texts the defaults command resets, with their wording.
struct RegDefault {
    // A member pointer lets one loop reset the texts of whichever cRegInfo it is given.
    CString cRegInfo::*text;
    UINT wording;
};
const RegDefault kRegDefaults[] = {
    {&cRegInfo::score_txt, 14624}, {&cRegInfo::score_info, 14626}, {&cRegInfo::mastery, 14628},
    {&cRegInfo::failed, 25109},    {&cRegInfo::missed, 14630},     {&cRegInfo::last_txt, 14632},
    {&cRegInfo::first_txt, 14634}, {&cRegInfo::next_txt, 14644},   {&cRegInfo::back_txt, 14646},
    {&cRegInfo::grade_txt, 14648}, {&cRegInfo::false_txt, 191},    {&cRegInfo::true_txt, 190},
    {&cRegInfo::lang, 101},        {&cRegInfo::doctype, 106},      {&cRegInfo::hintshow, 25305},
    {&cRegInfo::hinthide, 25307},  {&cRegInfo::progauth, 1316},    {&cRegInfo::progexp, 1318},
};
// The page tags the form shows at their defaults; kept only by a store.
const RegDefault kTagDefaults[] = {{&cRegInfo::html, 961}, {&cRegInfo::head, 962}, {&cRegInfo::body, 963}};

// The course head: the document names it only once a run has walked the
// course.
cClassHead* HeadOf(const CTovrin1Doc& doc)
{
    // The cast lets a caller with a const document ask for the head; the head it gets is writable
    // all the same.
    return const_cast<CTovrin1Doc&>(doc).CourseHead();
}

bool Reporting(const CTovrin1Doc& doc)
{
    // Only the low 16 bits count: 0x10000 alone is not reporting, 0x10001 is.
    return doc.p_testInfo && (doc.p_testInfo->iServer & 0xFFFF) != 0;
}

// Fills both the temporary that ReadCourseTexts shows and the element that CourseSiteTexts
// creates, so a course without site texts shows the values that a new element would start with.
void NewSiteTexts(cTxtList& list, const CTovrin1Doc& doc)
{
    list.iSave = 1;
    list.iNew = 1;
    list.SetDefaults();
    // Comes after SetDefaults, so that the server wording is the one that stays.
    if (Reporting(doc))
        list.home = LoadResString(kHomeWithServer);
}

cTxtList& CourseSiteTexts(CTovrin1Doc& doc)
{
    // The filler runs only when the course has no text list yet; an existing one is returned
    // untouched.
    return CourseSetting(doc.lstElem, doc.p_txtList, [&doc](cTxtList& list) { NewSiteTexts(list, doc); });
}

// A text with something besides blanks and line breaks.
bool Meaningful(const CString& text)
{
    // Only these three characters count as blank. A lone line break is not a text, but a tab is.
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] != u' ' && text[i] != u'\r' && text[i] != u'\n')
            return true;
    return false;
}

template <typename E> E* NewFrame(int)
{
    // The type is needed only by cHead, which takes it in its constructor; other elements are made
    // without it.
    return new E;
}
template <> cHead* NewFrame<cHead>(int type)
{
    return new cHead(type);
}

// Finds or makes the element for a header, footer or page-head text. An element the document
// already names is returned even for a blank text, so the caller can clear it. With no such
// element and a blank text the result is null and nothing is added.
template <typename E> E* FrameElement(CTovrin1Doc& doc, E* member, int type, const CString& text)
{
    if (member || !Meaningful(text))
        return member;
    // Trails the walk by one element, so that at the end it names the last element before the
    // fonts or the first head.
    POSITION after = nullptr;
    POSITION pos = doc.lstElem.GetHeadPosition();
    while (pos) {
        const POSITION at = pos;
        auto* e = static_cast<cElem*>(doc.lstElem.GetNext(pos));
        // An element of this type already in the list is adopted, so the course does not get a
        // second one.
        if (e->iType == type)
            return static_cast<E*>(e);
        // Fonts and chapter or page heads end the search, because the new element has to stand
        // before them.
        if (e->iType == FONT || e->iType == FONT2 || e->iType == FONT3 || e->iType == CHAPHEAD ||
            e->iType == PAGEHEAD)
            break;
        after = at;
    }
    E* made = NewFrame<E>(type);
    made->iSave = 1;
    made->iNew = 1;
    // Nothing was passed when the list is empty or starts with a font or a head; the element then
    // goes to the very front.
    if (after)
        doc.lstElem.InsertAfter(after, made);
    else
        doc.lstElem.AddHead(made);
    return made;
}

} // namespace

// The order of rows is the order of form.texts, so a form filled by index is valid only for this
// order. Rows with the same top share a line and must use places that do not overlap. Tags must be
// unique, since CourseTextRowOf returns the first match. The count must equal kCourseTextRows:
// std::array would fill missing rows with nulls, and their tags are compared as strings.
const std::array<CourseTextRow, kCourseTextRows> kCourseTextTable = {{
    R(u"*next_txt", 14643, &cRegInfo::next_txt, 85, P::L),
    R(u"*back_txt", 14645, &cRegInfo::back_txt, 85, P::R),
    T(u"*click", 14705, &cTxtList::click, 140, P::L),
    T(u"*tocontinue", 14706, &cTxtList::tocontinue, 140, P::R),
    T(u"*audio", 15844, &cTxtList::audio, 195, P::L),
    R(u"*szExt", 5607, &cRegInfo::szExt, 195, P::R),

    T(u"*remember", 14698, &cTxtList::remember, 330, P::L),
    T(u"*loadlast", 14699, &cTxtList::loadlast, 330, P::R),
    T(u"*home", 14701, &cTxtList::home, 385, P::L),
    T(u"*faq", 14702, &cTxtList::faq, 385, P::R),
    T(u"*help", 14703, &cTxtList::help, 440, P::L),
    T(u"*index", 14704, &cTxtList::index, 440, P::R),
    T(u"*glossary", 14721, &cTxtList::glossary, 495, P::L),
    T(u"*exitau", 15801, &cTxtList::exitau, 495, P::R),
    R(u"*menubktxt", 987, &cRegInfo::menubktxt, 550, P::F, B::C24),
    R(u"*sidebktxt", 984, &cRegInfo::sidebktxt, 605, P::F, B::C24),
    T(u"*copyright", 14707, &cTxtList::copyright, 660, P::Copyright),
    Other(u"years", 0, O::Years, 660, P::Years, B::Single),
    T(u"*by", 14708, &cTxtList::by, 660, P::By),
    T(u"*rightsreserved", 14709, &cTxtList::rightsreserved, 707, P::F),
    T(u"*noframes", 14711, &cTxtList::noframes, 762, P::F, B::E30),
    T(u"*commit", 15798, &cTxtList::commit, 822, P::F),
    T(u"*optional", 328, &cTxtList::optional, 877, P::F),
    T(u"*finished", 15822, &cTxtList::finished, 932, P::F),

    R(u"*html", 964, &cRegInfo::html, 995, P::L),
    R(u"*lang", 15849, &cRegInfo::lang, 995, P::R),
    R(u"*doctype", 27390, &cRegInfo::doctype, 1050, P::F),
    R(u"*head", 965, &cRegInfo::head, 1105, P::L),
    R(u"*body", 966, &cRegInfo::body, 1105, P::R),
    Other(u"header", 1164, O::Header, 1160, P::F, B::C50),
    Other(u"footer", 1166, O::Footer, 1240, P::F, B::C50),
    Other(u"htmlhead", 16823, O::HtmlHead, 1320, P::F, B::W50),

    T(u"*trythis", 14712, &cTxtList::trythis, 1425, P::L),
    T(u"*quiz", 14713, &cTxtList::quiz, 1425, P::R),
    T(u"*tellmore", 14714, &cTxtList::tellmore, 1480, P::L),
    T(u"*testpage", 14715, &cTxtList::testpage, 1480, P::R),
    T(u"*itstrue", 14719, &cTxtList::itstrue, 1535, P::L),
    R(u"*survey", 5606, &cRegInfo::survey, 1535, P::R),
    T(u"*netlink", 23912, &cTxtList::netlink, 1590, P::L),
    T(u"*tip", 14720, &cTxtList::tip, 1590, P::R),
    T(u"*stepbs", 14716, &cTxtList::stepbs, 1645, P::F),
    T(u"*sbs2", 14717, &cTxtList::sbs2, 1700, P::F, B::E30),
    T(u"*nojava", 14718, &cTxtList::nojava, 1760, P::F, B::E30),

    T(u"*glossinstr", 14722, &cTxtList::glossinstr, 1828, P::F, B::E30),
    T(u"*glossnofrm", 14723, &cTxtList::glossnofrm, 1888, P::F, B::E30),

    T(u"*clickforans", 14724, &cTxtList::clickforans, 1973, P::L),
    T(u"*quizans", 14725, &cTxtList::quizans, 1973, P::R),
    T(u"*tstnojs", 14726, &cTxtList::tstnojs, 2028, P::F, B::E30),
    R(u"*false_txt", 25271, &cRegInfo::false_txt, 2088, P::L),
    R(u"*true_txt", 25272, &cRegInfo::true_txt, 2088, P::R),
    T(u"*and", 14727, &cTxtList::and_, 2143, P::L),
    R(u"*grade_txt", 14647, &cRegInfo::grade_txt, 2143, P::R),
    R(u"*score_info", 14625, &cRegInfo::score_info, 2198, P::F),
    R(u"*mastery", 14627, &cRegInfo::mastery, 2253, P::F, B::E30),
    R(u"*failed", 25110, &cRegInfo::failed, 2313, P::F, B::E30),
    R(u"*missed", 14629, &cRegInfo::missed, 2373, P::F, B::E30),
    T(u"*tstenablejs", 14728, &cTxtList::tstenablejs, 2433, P::F, B::E30),
    R(u"*progauth", 1315, &cRegInfo::progauth, 2493, P::F, B::E30),
    R(u"*progexp", 1317, &cRegInfo::progexp, 2553, P::F, B::E30),
    T(u"*tstscorehere", 14729, &cTxtList::tstscorehere, 2613, P::F),

    T(u"*step", 14730, &cTxtList::step, 2676, P::Col1),
    T(u"*instruction", 14731, &cTxtList::instruction, 2676, P::Col2),
    T(u"*whatitlooks", 14732, &cTxtList::whatitlooks, 2676, P::Col3),
    T(u"*coursemap", 14733, &cTxtList::coursemap, 2731, P::F),

    T(u"*freqquest", 14734, &cTxtList::freqquest, 2811, P::F),
    T(u"*faqintro", 14735, &cTxtList::faqintro, 2866, P::F, B::E30),
    T(u"*categories", 14736, &cTxtList::categories, 2926, P::L),
    T(u"*faqquestions", 14737, &cTxtList::faqquestions, 2926, P::R),
    T(u"*faqanswers", 14738, &cTxtList::faqanswers, 2981, P::L),
    T(u"*answer", 14739, &cTxtList::answer, 2981, P::R),

    T(u"*contact", 14740, &cTxtList::contact, 3044, P::F),
    T(u"*constdtitle", 14741, &cTxtList::constdtitle, 3099, P::F, B::E30),
    T(u"*clickhere", 14742, &cTxtList::clickhere, 3159, P::F),
    R(u"*hintshow", 25304, &cRegInfo::hintshow, 3214, P::F),
    R(u"*hinthide", 25306, &cRegInfo::hinthide, 3274, P::F),
}};

// The last two numbers enclose the tops of a run of table rows: 275 to 992 takes in the rows from
// 330 to 932. Rows at 85, 995 or 2676 lie in no group. Moving rows in the table means moving these
// bounds too.
const std::array<CourseTextGroup, kCourseTextGroupCount> kCourseTextGroups = {{
    {14745, 275, 992},
    {14748, 1400, 1825},
    {14747, 1948, 2673},
    {14746, 2786, 3041},
}};

// An order of its own, tied to the table by tag and not by index: *next_txt opens the table but
// comes after *finished here. The label can differ from the table's, as for header with 1164 there
// and 14834 here. The rows *html, *head, *body, *progauth and *progexp are not in it. The array
// size is written out, so it changes with the entries.
const std::array<CourseTextStep, 70> kCourseTextSpelling = {{
    {u"*remember", 14698},     {u"*loadlast", 14699},     {u"*home", 14701},       {u"*faq", 14702},
    {u"*help", 14703},         {u"*index", 14704},        {u"*menubktxt", 987},    {u"*sidebktxt", 984},
    {u"*glossary", 14721},     {u"*exitau", 15801},       {u"*copyright", 14707},  {u"years", 0},
    {u"*by", 14708},           {u"*rightsreserved", 14709}, {u"*noframes", 14711}, {u"*commit", 15798},
    {u"*optional", 328},       {u"*finished", 15822},     {u"*next_txt", 14643},   {u"*back_txt", 14645},
    {u"*click", 14705},        {u"*tocontinue", 14706},   {u"*lang", 15849},       {u"*doctype", 27390},
    {u"*audio", 15844},        {u"*szExt", 5607},         {u"*trythis", 14712},    {u"*quiz", 14713},
    {u"*tellmore", 14714},     {u"*testpage", 14715},     {u"*survey", 5606},      {u"*netlink", 23912},
    {u"*itstrue", 14719},      {u"*tip", 14720},          {u"*stepbs", 14716},     {u"*sbs2", 14717},
    {u"*nojava", 14718},       {u"*glossinstr", 14722},   {u"*glossnofrm", 14723}, {u"*clickforans", 14724},
    {u"*quizans", 14725},      {u"*tstnojs", 14726},      {u"*false_txt", 25271},  {u"*true_txt", 25272},
    {u"*and", 14727},          {u"*grade_txt", 14647},    {u"*score_info", 14625}, {u"*mastery", 14627},
    {u"*failed", 25110},       {u"*missed", 14629},       {u"*tstenablejs", 14728}, {u"*tstscorehere", 14729},
    {u"*step", 14730},         {u"*instruction", 14731},  {u"*whatitlooks", 14732}, {u"*coursemap", 14733},
    {u"*freqquest", 14734},    {u"*faqintro", 14735},     {u"*categories", 14736}, {u"*faqquestions", 14737},
    {u"*faqanswers", 14738},   {u"*answer", 14739},       {u"*contact", 14746},    {u"*constdtitle", 14741},
    {u"*clickhere", 14742},    {u"*hintshow", 25304},     {u"*hinthide", 25306},   {u"header", 14834},
    {u"footer", 14835},        {u"htmlhead", 16823},
}};

// The tag must match exactly, with its asterisk where the table has one. An unknown tag gives -1,
// which has to be tested before it is used as an index.
int CourseTextRowOf(const CString& tag)
{
    for (int i = 0; i < kCourseTextRows; ++i)
        if (tag == kCourseTextTable[static_cast<std::size_t>(i)].tag)
            return i;
    return -1;
}

// Computes the label and edit rectangles of a row from its top and the form's width. The place
// decides the left and right edges, the box kind only the height, so the two can be combined
// freely.
CourseTextRects PlaceCourseText(const CourseTextRow& row, int width)
{
    const int w = width;
    const int h = w / 2;
    // The first three rows stand beside the button column.
    const int right = row.top <= 195 ? w - 165 : w - 15;
    const int t = row.top;
    // The box starts 25 below the row's top, 2 below the end of the 23-high label.
    const int e = t + 25;
    int height = 24;
    switch (row.box) {
    case B::E30: height = 30; break;
    case B::W50: case B::C50: height = 50; break;
    default: break;
    }
    // At width 800 the *remember row, top 330 and place L, gets the label (5, 330, 395, 353) and
    // the box (15, 355, 395, 379).
    const auto rects = [&](int labelLeft, int labelRight, int editLeft, int editRight) {
        return CourseTextRects{CRect(labelLeft, t, labelRight, t + 23), CRect(editLeft, e, editRight, e + height)};
    };
    switch (row.place) {
    case P::L: return rects(5, h - 5, 15, h - 5);
    case P::R: return rects(h + 5, right, h + 5, right);
    case P::Copyright: return rects(5, 300, 15, 300);
    case P::Years: return CourseTextRects{CRect(), CRect(305, e, 395, e + height)};
    case P::By: return rects(400, 450, 400, w - 255);
    case P::Col1: return rects(5, 150, 15, 150);
    case P::Col2: return rects(155, 260, 160, 260);
    case P::Col3: return rects(265, right, 270, right);
    case P::F: break;
    }
    // Full-width rows leave the switch and end here, as would a place without a case.
    return rects(5, right, 15, right);
}

// Packs three options into bits. The content-pages bit is inverted, so it is set when that option
// is off: title block and main page on with content pages off gives 4 + 1 + 2 = 7, and content
// pages alone gives 0.
int TextFlagsOf(const CourseTextOptions& options)
{
    return (options.titleBlock ? 4 : 0) + (options.contentPages ? 0 : 2) + (options.mainPage ? 1 : 0);
}

// The reverse of TextFlagsOf, with the same inversion: flags of 0 show content pages on and the
// other two off. Bits other than these three are not carried into the options.
void ShowTextFlags(int flags, CourseTextOptions& options)
{
    options.mainPage = (flags & 1) != 0;
    options.titleBlock = (flags & 4) != 0;
    options.contentPages = (flags & 2) == 0;
}

CourseTextForm ReadCourseTexts(const CTovrin1Doc& doc)
{
    // Local elements hold the starting values when the course lacks its own, so reading adds no
    // element to the course.
    cRegInfo freshReg;
    cTxtList freshList;
    if (!doc.p_regInfo)
        NewRegistration(freshReg, doc);
    if (!doc.p_txtList)
        NewSiteTexts(freshList, doc);
    const cRegInfo& reg = doc.p_regInfo ? *doc.p_regInfo : freshReg;
    const cTxtList& list = doc.p_txtList ? *doc.p_txtList : freshList;
    const cClassHead* head = HeadOf(doc);
    CourseTextForm form;
    for (std::size_t i = 0; i < form.texts.size(); ++i) {
        const CourseTextRow& row = kCourseTextTable[i];
        CString& text = form.texts[i];
        switch (row.owner) {
        case O::TxtList: text = list.*row.txt; break;
        case O::RegInfo: text = reg.*row.reg; break;
        // A course without a head shows an empty text here, and StoreCourseTexts skips the years
        // for it.
        case O::Years: text = head ? head->szCopyYears : CString(); break;
        case O::Header: text = doc.p_header ? doc.p_header->szText : CString(); break;
        case O::Footer: text = doc.p_footer ? doc.p_footer->szText : CString(); break;
        case O::HtmlHead: text = doc.p_htmlHead ? doc.p_htmlHead->szText : CString(); break;
        }
    }
    form.options.noInstructions = list.iInstrPage == 1;
    ShowTextFlags(list.iTxtFlags, form.options);
    form.options.sideButtonsOff = head && head->iSideOption == 1;
    return form;
}

// Writes the whole form back. Fetching the two text elements first creates any that are missing,
// so the loop can store through plain references. The course head is not created: without one the
// side option and the years are left out.
void StoreCourseTexts(CTovrin1Doc& doc, const CourseTextForm& form)
{
    cRegInfo& reg = CourseRegistration(doc);
    cTxtList& list = CourseSiteTexts(doc);
    list.iInstrPage = form.options.noInstructions ? 1 : 0;
    list.iTxtFlags = TextFlagsOf(form.options);
    cClassHead* course = HeadOf(doc);
    if (course)
        course->iSideOption = form.options.sideButtonsOff ? 1 : 0;
    // The three frame texts are collected in the loop and stored after it, because FrameElement
    // needs the finished text to decide whether an element is to be made.
    CString header, footer, head;
    for (std::size_t i = 0; i < form.texts.size(); ++i) {
        const CourseTextRow& row = kCourseTextTable[i];
        const CString& text = form.texts[i];
        switch (row.owner) {
        case O::TxtList: list.*row.txt = text; break;
        case O::RegInfo: reg.*row.reg = text; break;
        case O::Years:
            if (course)
                course->SetCopyYears(text);
            break;
        case O::Header: header = text; break;
        case O::Footer: footer = text; break;
        case O::HtmlHead: head = text; break;
        }
    }
    // The document's pointer is updated before the text is set, so a newly made element is
    // registered at once. A null result means there is neither an element nor a text worth one.
    if ((doc.p_header = FrameElement(doc, doc.p_header, HEADER, header)))
        doc.p_header->SetText(header);
    if ((doc.p_footer = FrameElement(doc, doc.p_footer, FOOTER, footer)))
        doc.p_footer->SetText(footer);
    if ((doc.p_htmlHead = FrameElement(doc, doc.p_htmlHead, HTMLHEAD, head)))
        doc.p_htmlHead->SetText(head);
    doc.SetModifiedFlag();
}

// Resets the wording in the course itself and marks it modified, so the change holds even if the
// returned form is never stored. Only the page tags differ: their defaults appear in the form
// alone.
CourseTextForm CourseTextDefaults(CTovrin1Doc& doc)
{
    cRegInfo& reg = CourseRegistration(doc);
    cTxtList& list = CourseSiteTexts(doc);
    // Both options are saved around SetDefaults, so the command resets texts and not the choices
    // made beside them.
    const int instr = list.iInstrPage;
    const int flags = list.iTxtFlags;
    list.SetDefaults();
    list.iInstrPage = instr;
    list.iTxtFlags = flags;
    // SetDefaults knows nothing of the document, so the server wording is put in again, as
    // NewSiteTexts does for a new list.
    if (Reporting(doc))
        list.home = LoadResString(kHomeWithServer);
    for (const RegDefault& d : kRegDefaults)
        reg.*d.text = LoadResString(d.wording);
    doc.SetModifiedFlag();
    // Read back after the reset, so the form also carries the texts that the command leaves alone,
    // such as the years, header and footer.
    CourseTextForm form = ReadCourseTexts(doc);
    for (const RegDefault& d : kTagDefaults)
        for (std::size_t i = 0; i < form.texts.size(); ++i)
            if (kCourseTextTable[i].reg == d.text)
                form.texts[i] = LoadResString(d.wording);
    return form;
}

// Puts the registration and site texts on the clipboard, both as elements and as plain text.
// Returns false when the course has neither element, when the copies cannot be made or when the
// clipboard write fails.
bool CopyCourseTexts(CTovrin1Doc& doc, CWnd* owner)
{
    CObList found;
    int type = 0;
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;) {
        auto* e = static_cast<cElem*>(doc.lstElem.GetNext(pos));
        // Course-level elements stand before the first chapter or page head, so the search can end
        // there.
        if (e->iType == CHAPHEAD || e->iType == PAGEHEAD)
            break;
        if (e->iType == REGINFO || e->iType == TXTLIST) {
            found.AddTail(e);
            // REGINFO wins when both kinds are found, in either order: TXTLIST followed by REGINFO
            // gives REGINFO, and a later TXTLIST does not change it back.
            type = e->iType == REGINFO || type == REGINFO ? REGINFO : TXTLIST;
        }
    }
    if (!type)
        return false;
    // A copy of the elements through their archive image, the passwords
    // blanked: the clipboard is open to every program of the session.
    CObList copies;
    // A non-zero result from LoadElemList is taken as failure.
    if (LoadElemList(StoreElemList(found), copies))
        return false;
    CString text;
    for (POSITION pos = copies.GetHeadPosition(); pos;) {
        auto* e = static_cast<cElem*>(copies.GetNext(pos));
        if (auto* reg = dynamic_cast<cRegInfo*>(e)) {
            // Emptied before GetPlainText is called, so the plain text and the element image are
            // both made from blanked copies, while the course's own element keeps its passwords.
            reg->passwd.Empty();
            reg->rep_pw.Empty();
        }
        e->GetPlainText(0, &text, &doc);
    }
    const BOOL placed = WriteElemClipboard(owner, copies, type, doc.szTempDir, doc.szCourseDir, text);
    // The copies belong to this function and are deleted whether or not the write succeeded. The
    // elements in found are still the document's, and the list does not delete them.
    for (POSITION pos = copies.GetHeadPosition(); pos;)
        delete static_cast<cElem*>(copies.GetNext(pos));
    return placed != FALSE;
}

// Gives the row's own label, except for *remember and *loadlast when their slot in the graph set
// holds 1; they then get the own-picture wording. The two rows are recognised by member pointer,
// not by tag.
UINT CourseTextLabel(const CTovrin1Doc& doc, const CourseTextRow& row)
{
    const bool remember = row.txt == &cTxtList::remember;
    const bool loadLast = row.txt == &cTxtList::loadlast;
    if (doc.p_graphSet && (remember || loadLast)) {
        const int slot = remember ? kRememberSlot : kLoadLastSlot;
        if (doc.p_graphSet->iFrom[static_cast<std::size_t>(slot)] == 1)
            return remember ? kRememberOwnPicture : kLoadLastOwnPicture;
    }
    return row.label;
}
