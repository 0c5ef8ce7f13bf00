/*
 * Maps an element's numeric code to the functions that make it, read it from a project file, hang
 * it into the document, repair what older versions wrote, supply a default and write it. All of
 * this sits in one constant table, sorted by code and searched through an index built from it.
 * FindElemCreator hands out the whole row, while CreateElem only makes the element. Elements
 * travel as cElem pointers and the row's functions cast them back unchecked, so an element must go
 * only to functions of the row that made it. A repair judges fields that reading fills in, so it
 * belongs after the read.
 */
#include "document/project/ElemFactory.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/CodeIndex.h"
#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cAuthor.h"
#include "model/elements/cCertif.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cDDTxt.h"
#include "model/elements/cHeaderFooter.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cQzAns.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cQzQuest.h"
#include "model/elements/cQzRight.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cSbsHead.h"
#include "model/elements/cSbsMore.h"
#include "model/elements/cSbsTxt.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTmmHead.h"
#include "model/elements/cTmmTxt.h"
#include "model/elements/cTryHead.h"
#include "model/elements/cTryTxt.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstColors.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstHint.h"
#include "model/elements/cTstJump.h"
#include "model/elements/cTstPts.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "model/elements/cTxtList.h"
#include "model/elements/cUsrList.h"
#include "model/elements/cBullet.h"
#include "model/elements/cCSS.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cColors.h"
#include "model/elements/cConHead.h"
#include "model/elements/cContact.h"
#include "model/elements/cFaqCat.h"
#include "model/elements/cFaqHead.h"
#include "model/elements/cFaqQuest.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cFigure.h"
#include "model/elements/cFont.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cHead.h"
#include "model/elements/cItsTrue.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cLink.h"
#include "model/elements/cLogos.h"
#include "model/elements/cMaster.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cPrintable.h"
#include "model/elements/cTip.h"
#include "model/elements/cVersion.h"
#include "document/project/cGraphic.h"

#include <algorithm>
#include <limits>
#include <array>

namespace {

// Versions before these wrote bullet levels and figure row spans that mean
// something else now.
constexpr float kLevelsAndSpansFrom = 3.15f;
// Up to this version a white title bar meant the graphics set's third
// display option.
constexpr float kTitleOptionUpTo = 3.3f;
constexpr COLORREF kWhite = 0xFFFFFF;
// Levels 0 to 7 are accepted as read; RepairBullet replaces others by 1.
constexpr int kHighestLevel = 7;
// Row spans 1 to 20 are accepted as read; RepairFigBull works out others from the figure's height.
constexpr int kLongestRowSpan = 20;

// Gives each class a plain function that fits the table's create column. The element comes from
// new and belongs to the caller, and its iType is whatever the constructor set.
template <class T>
cElem* Make()
{
    return new T;
}

// For a class that serves several codes, such as cFigure for LOGO1, LOGO2 and GLOSSFIG. The code
// is written over the constructor's own, since code that looks at iType could not tell these
// elements apart otherwise.
template <class T, int Code>
cElem* MakeAs()
{
    T* elem = new T;
    elem->iType = Code;
    return elem;
}

// The cast is unchecked, so elem must really be a T. The result of ReadText goes back to the
// caller unchanged.
template <class T>
int Read(cElem* elem, FILE* file, CString& line)
{
    return static_cast<T*>(elem)->ReadText(file, line);
}

// Member is fixed at compile time, which gives each document pointer its own function. Only the
// pointer is overwritten: an element it held before is not deleted here, and with two elements of
// one code the later one stays.
template <class T, T* CTovrin1Doc::*Member>
void Store(CTovrin1Doc& doc, cElem* elem)
{
    doc.*Member = static_cast<T*>(elem);
}

cElem* MakeGraphSet()
{
    auto* set = new cGraphSet;
    // Given before Reset, so that Reset already finds the full slot count. Keep this order unless
    // Reset is known not to read it.
    set->iCount = cGraphSet::kSlotCount;
    set->Reset();
    return set;
}

// Colours are COLORREF values, with red in the lowest byte: 0x00D7FF is red 255, green 215, blue
// 0, a gold, and 0x0000FF is pure red. Read as web colours they would come out wrong. These values
// hold until a file's own are read over them.
cElem* MakeFont2()
{
    auto* font = new cFont(FONT2);
    font->clrText = 0x00D7FF;
    font->clrLink = 0xFFFFFF;
    font->clrVisited = 0x00D7FF;
    font->clrHover = 0x0000FF;
    font->iMarkup = 0;
    return font;
}

// A new style element starts with the full part count and with every part empty, so it can be used
// without having been read from a file.
cElem* MakeCss()
{
    auto* css = new cCSS;
    css->iPartCount = cCSS::kPartCount;
    for (CString& part : css->szPart)
        part.Empty();
    return css;
}

// Both conditions must hold. Version 3.2 with a white title bar gets the third option, iOpt[2],
// set to 1; version 3.4, or another title colour, leaves it as read. The title colour comes in
// with the version data, so it has to be known before this runs.
void RepairGraphSet(cElem* elem, const LoadVersion& version)
{
    if (version.number <= kTitleOptionUpTo && version.titleColour == kWhite)
        static_cast<cGraphSet*>(elem)->iOpt[2] = 1;
}

// A file from version 3.1 gets level 1 whatever it holds, because its number had another meaning.
// From 3.15 on, level 0 or 7 is kept, while -1 or 9 becomes 1.
void RepairBullet(cElem* elem, const LoadVersion& version)
{
    auto* bullet = static_cast<cBullet*>(elem);
    if (version.number < kLevelsAndSpansFrom || bullet->iLevel < 0 || bullet->iLevel > kHighestLevel)
        bullet->iLevel = 1;
}

// Before version 3.15 the stored span is ignored and worked out from the height. Later files keep
// a span of 1 to 20, while 0 or 21 is worked out anew.
void RepairFigBull(cElem* elem, const LoadVersion& version)
{
    auto* figure = static_cast<cFigBull*>(elem);
    if (version.number < kLevelsAndSpansFrom || figure->iRowSpan < 1 || figure->iRowSpan > kLongestRowSpan)
        figure->iRowSpan = RowSpanFromHeight(figure->szHeight);
}

void RepairScoring(cElem* elem, const LoadVersion& version)
{
    // Older versions left these kinds unscored by default.
    constexpr float kMultiSelScoredFrom = 5.4f;
    constexpr float kScaleAndAppletScoredFrom = 6.1f;
    constexpr float kScaleAndAppletScoredBuild = 8.0f;
    auto* right = static_cast<cTstRight*>(elem);
    // A multiple-selection question from version 5.0 is set to 1 here, whatever was read; from 5.4
    // on the file's own value counts.
    if (version.number < kMultiSelScoredFrom && right->iKind == TSTQ_MULTISEL)
        right->iParam = 1;
    // Version and build must both be older. Version 6.0 with build 7.0 sets the value to 1, but
    // the same version with build 8.0 keeps what the file says.
    if (version.number < kScaleAndAppletScoredFrom && version.build < kScaleAndAppletScoredBuild &&
        (right->iKind == TSTQ_SCALE || right->iKind == TSTQ_APPLET))
        right->iParam = 1;
}

// TSTPTS and TSTCOLORS are the only rows that have both a store function and a true last flag.
// This test tells the record that applies to the course, mode 0, from others with the same code.
bool PointsOfTheCourse(const cElem* elem)
{
    return static_cast<const cTstPts*>(elem)->iPtsMode == 0;
}

// The counterpart for colours: level 0 marks the course's own record.
bool ColoursOfTheCourse(const cElem* elem)
{
    return static_cast<const cTstColors*>(elem)->iTestLevel == 0;
}

// The document goes unused; the parameter is there because the table needs one signature for this
// and DefaultColours. The new element belongs to the caller.
cElem* DefaultPoints(CTovrin1Doc&)
{
    auto* points = new cTstPts;
    points->SetDefaults();
    return points;
}

// Unlike the points, the colours need the document, because LoadColorScripts is given it. The
// caller owns the result.
cElem* DefaultColours(CTovrin1Doc& doc)
{
    auto* colours = new cTstColors;
    colours->LoadColorScripts(&doc);
    return colours;
}

// Fits cRegInfo's WriteText, which takes a second argument, to the table's signature. The document
// is not used.
void WriteRegistration(const cElem* elem, FILE* file, const CTovrin1Doc&)
{
    static_cast<const cRegInfo*>(elem)->WriteText(file, nullptr);
}

// The same adapter for a test head. Rows other than this one and REGINFO have no write function,
// so the column must be tested for null.
void WriteTestHead(const cElem* elem, FILE* file, const CTovrin1Doc&)
{
    static_cast<const cTstHead*>(elem)->WriteText(file, nullptr);
}

// Sorted by code; a code without a row is not an element of a project file.
constexpr ElemCreator kCreators[] = {
    {VERSION, Make<cVersion>, Read<cVersion>, Store<cVersion, &CTovrin1Doc::p_version>, nullptr, nullptr, nullptr, nullptr, false},
    {COLORS, Make<cColors>, Read<cColors>, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {TSTCOLORS, Make<cTstColors>, Read<cTstColors>, Store<cTstColors, &CTovrin1Doc::p_tstColors>, nullptr, ColoursOfTheCourse, DefaultColours, nullptr, true},
    {TSTPTS, Make<cTstPts>, Read<cTstPts>, Store<cTstPts, &CTovrin1Doc::p_tstPts>, nullptr, PointsOfTheCourse, DefaultPoints, nullptr, true},
    {CLASSHEAD, Make<cClassHead>, Read<cClassHead>, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {GRAPHSET, MakeGraphSet, Read<cGraphSet>, Store<cGraphSet, &CTovrin1Doc::p_graphSet>, RepairGraphSet, nullptr,
        nullptr, nullptr, false},
    {LOGOS, Make<cLogos>, Read<cLogos>, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {LOGO1, MakeAs<cFigure, LOGO1>, Read<cFigure>, Store<cFigure, &CTovrin1Doc::p_logo1>, nullptr, nullptr, nullptr, nullptr, false},
    {LOGO2, MakeAs<cFigure, LOGO2>, Read<cFigure>, Store<cFigure, &CTovrin1Doc::p_logo2>, nullptr, nullptr, nullptr, nullptr, false},
    {LASTGEN, Make<cLastGen>, Read<cLastGen>, Store<cLastGen, &CTovrin1Doc::p_lastGen>, nullptr, nullptr, nullptr, nullptr, false},
    {REGINFO, Make<cRegInfo>, Read<cRegInfo>, Store<cRegInfo, &CTovrin1Doc::p_regInfo>, nullptr, nullptr, nullptr, WriteRegistration, false},
    {HEADER, Make<cHeader>, Read<cHeader>, Store<cHeader, &CTovrin1Doc::p_header>, nullptr, nullptr, nullptr, nullptr, false},
    {HEAD, Make<cHead>, Read<cHead>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {HTMLHEAD, MakeAs<cHead, HTMLHEAD>, Read<cHead>, Store<cHead, &CTovrin1Doc::p_htmlHead>, nullptr, nullptr,
        nullptr, nullptr, false},
    {FOOTER, Make<cFooter>, Read<cFooter>, Store<cFooter, &CTovrin1Doc::p_footer>, nullptr, nullptr, nullptr, nullptr, false},
    {FONT, Make<cFont>, Read<cFont>, Store<cFont, &CTovrin1Doc::p_font>, nullptr, nullptr, nullptr, nullptr, false},
    {FONT2, MakeFont2, Read<cFont>, Store<cFont, &CTovrin1Doc::p_font2>, nullptr, nullptr, nullptr, nullptr, false},
    {LMSINFO, Make<cLmsInfo>, Read<cLmsInfo>, Store<cLmsInfo, &CTovrin1Doc::p_lmsInfo>, nullptr, nullptr, nullptr, nullptr, false},
    {FONT3, MakeAs<cFont, FONT3>, Read<cFont>, Store<cFont, &CTovrin1Doc::p_font3>, nullptr, nullptr, nullptr, nullptr, false},
    {AUTHOR, Make<cAuthor>, Read<cAuthor>, Store<cAuthor, &CTovrin1Doc::p_author>, nullptr, nullptr, nullptr, nullptr, false},
    {PRINTABLE, Make<cPrintable>, Read<cPrintable>, Store<cPrintable, &CTovrin1Doc::p_printable>, nullptr, nullptr,
        nullptr, nullptr, false},
    {CHAPHEAD, Make<cChapHead>, Read<cChapHead>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {PAGEHEAD, Make<cPageHead>, Read<cPageHead>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {LINK, Make<cLink>, Read<cLink>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {NETLINK, Make<cNetLink>, Read<cNetLink>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {BULLET, Make<cBullet>, Read<cBullet>, nullptr, RepairBullet, nullptr, nullptr, nullptr, true},
    {FIGBULL, Make<cFigBull>, Read<cFigBull>, nullptr, RepairFigBull, nullptr, nullptr, nullptr, true},
    {FIGURE, Make<cFigure>, Read<cFigure>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {AUDIO, Make<cAudio>, Read<cAudio>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {QZHEAD, Make<cQzHead>, Read<cQzHead>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {QZQUEST, Make<cQzQuest>, Read<cQzQuest>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {QZRIGHT, Make<cQzRight>, Read<cQzRight>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {QZANS, Make<cQzAns>, Read<cQzAns>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {TMMHEAD, Make<cTmmHead>, Read<cTmmHead>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {TMMTXT, Make<cTmmTxt>, Read<cTmmTxt>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {SBSHEAD, Make<cSbsHead>, Read<cSbsHead>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {SBSTXT, Make<cSbsTxt>, Read<cSbsTxt>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {SBSMORE, Make<cSbsMore>, Read<cSbsMore>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {GLOSSHEAD, Make<cGlossHead>, Read<cGlossHead>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {GLOSSFIG, MakeAs<cFigure, GLOSSFIG>, Read<cFigure>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {TIP, Make<cTip>, Read<cTip>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {ITSTRUE, Make<cItsTrue>, Read<cItsTrue>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {TRYHEAD, Make<cTryHead>, Read<cTryHead>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {TRYTXT, Make<cTryTxt>, Read<cTryTxt>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {TSTHEAD, Make<cTstHead>, Read<cTstHead>, nullptr, nullptr, nullptr, nullptr, WriteTestHead, true},
    {TSTQUEST, Make<cTstQuest>, Read<cTstQuest>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {TSTRIGHT, Make<cTstRight>, Read<cTstRight>, nullptr, RepairScoring, nullptr, nullptr, nullptr, true},
    {TSTFDB, Make<cTstFdb>, Read<cTstFdb>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {TSTANS, Make<cTstAns>, Read<cTstAns>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {TSTHINT, Make<cTstHint>, Read<cTstHint>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {TESTINFO, Make<cTestInfo>, Read<cTestInfo>, Store<cTestInfo, &CTovrin1Doc::p_testInfo>, nullptr, nullptr, nullptr, nullptr, false},
    {TESTINFO2, Make<cTestInfo2>, Read<cTestInfo2>, Store<cTestInfo2, &CTovrin1Doc::p_testInfo2>, nullptr, nullptr, nullptr, nullptr, false},
    {TSTPARM, Make<cTstParm>, Read<cTstParm>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {TSTJUMP, Make<cTstJump>, Read<cTstJump>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {CERTIF, Make<cCertif>, Read<cCertif>, Store<cCertif, &CTovrin1Doc::p_certif>, nullptr, nullptr, nullptr, nullptr, false},
    {GRAPHIC, Make<cGraphic>, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {GRAPHIC2, Make<cGraphic2>, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {GRAPHIC3, Make<cGraphic3>, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {GRACSS, Make<cGraCss>, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {GRAPHIC4, Make<cGraphic4>, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {FAQHEAD, Make<cFaqHead>, Read<cFaqHead>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {FAQQUEST, Make<cFaqQuest>, Read<cFaqQuest>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {FAQCAT, Make<cFaqCat>, Read<cFaqCat>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {CONHEAD, Make<cConHead>, Read<cConHead>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {CONTACT, Make<cContact>, Read<cContact>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {USRLIST, Make<cUsrList>, Read<cUsrList>, Store<cUsrList, &CTovrin1Doc::p_usrList>, nullptr, nullptr, nullptr, nullptr, false},
    {TXTLIST, Make<cTxtList>, Read<cTxtList>, Store<cTxtList, &CTovrin1Doc::p_txtList>, nullptr, nullptr, nullptr, nullptr, false},
    {GLOSSAUDIO, MakeAs<cAudio, GLOSSAUDIO>, Read<cAudio>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {AUDIO1, MakeAs<cAudio, AUDIO1>, Read<cAudio>, Store<cAudio, &CTovrin1Doc::p_audio1>, nullptr, nullptr, nullptr, nullptr, false},
    {AUDIO2, MakeAs<cAudio, AUDIO2>, Read<cAudio>, Store<cAudio, &CTovrin1Doc::p_audio2>, nullptr, nullptr, nullptr, nullptr, false},
    {DDHEAD, Make<cDDHead>, Read<cDDHead>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {DDTXT, Make<cDDTxt>, Read<cDDTxt>, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {CSS, MakeCss, Read<cCSS>, Store<cCSS, &CTovrin1Doc::p_css>, nullptr, nullptr, nullptr, nullptr, false},
    {MASTER, Make<cMaster>, Read<cMaster>, Store<cMaster, &CTovrin1Doc::p_master>, nullptr, nullptr, nullptr, nullptr, false},
};

// A row put in the wrong place stops the build. The order is that of the numeric codes, not of
// names or topics: LMSINFO stands between FONT2 and FONT3. Look up a new code's value before
// placing its row. Equal neighbours count as sorted, so this check does not notice a code entered
// twice.
static_assert(std::ranges::is_sorted(kCreators, {}, &ElemCreator::code), "the table is kept in code order");

// Built at compile time from the finished table, so it needs no setup at run time and has to stay
// below kCreators.
constexpr CodeIndex kByCode(kCreators, &ElemCreator::code);

} // namespace

// Gives null for a code without a row. A row found belongs to the constant table, stays valid for
// the whole run and must not be deleted. Its code and create are filled in every row, but the
// other functions may be null: GRAPHIC to GRAPHIC4 and GRACSS have no reader, for instance. Test a
// pointer before calling it.
const ElemCreator* FindElemCreator(int code)
{
    return kByCode.Find(code);
}

// Makes the element with its row's starting values, such as the FONT2 colours, but does not read,
// store or repair it. The caller owns the result and must expect null for an unknown code.
cElem* CreateElem(int code)
{
    const ElemCreator* creator = FindElemCreator(code);
    return creator ? creator->create() : nullptr;
}

// Counts one row for every 80 pixels and drops the fraction: 240 gives 3, 200 gives 2.5 and so 2,
// and 40 gives 0.5, which is raised to 1. Text that is not a number gives the default of 3, the
// same as 240 pixels.
int RowSpanFromHeight(const CString& height)
{
    constexpr float kRowsPerPixel = 0.0125f;
    constexpr int kDefaultSpan = 3;
    if (!IsNumeric(height))
        return kDefaultSpan;
    CString trimmed = height;
    trimmed.Trim();
    // Starts at 0, so a scan that stores nothing ends in a span of 1.
    long pixels = 0;
    ScanFormat(trimmed.GetString(), u"%ld", &pixels);
    // A height too large for the span's type gives the largest span rather
    // than an undefined conversion.
    const double rows = static_cast<float>(pixels) * kRowsPerPixel;
    // The limits are compared as doubles because a double holds the largest int exactly; as a
    // float it would round up to 2147483648, which no longer fits an int. The lower limit also
    // turns zero and negative heights into 1.
    return static_cast<int>(std::clamp(rows, 1.0, static_cast<double>(std::numeric_limits<int>::max())));
}
