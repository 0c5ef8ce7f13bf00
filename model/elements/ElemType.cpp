/*
 * Keeps one constant table with a row for each element type code and answers lookups in it.
 * FindElemType goes through kByCode, an index over the same rows, and ElemKindName builds on
 * FindElemType, while ElemTypeTable hands out the rows for walking. Nothing here changes at run
 * time, so no set-up call is needed and a row pointer stays valid for the whole run.
 */
#include "model/elements/ElemType.h"

#include "model/elements/CodeIndex.h"

#include <algorithm>

namespace {

// A code added to ElemType needs a row here, at its place in the order, or lookups treat it as no
// element type. Class names repeat, so they cannot lead back to a code: LOGO1, LOGO2, FIGURE and
// GLOSSFIG all carry cFigure, yet GLOSSFIG belongs to the back matter and the other three to the
// course list. BULL1 has a row as well, which gives it a kind name although it has no class and no
// list.
constexpr ElemTypeInfo kTable[] = {
    {VERSION, u"VERSION", "cVersion", ElemList::Course},
    {COLORS, u"COLORS", "cColors", ElemList::Course},
    {TSTCOLORS, u"TSTCOLORS", "cTstColors", ElemList::Course},
    {TSTPTS, u"TSTPTS", "cTstPts", ElemList::Course},
    {CLASSHEAD, u"CLASSHEAD", "cClassHead", ElemList::Course},
    {GRAPHSET, u"GRAPHSET", "cGraphSet", ElemList::Course},
    {LOGOS, u"LOGOS", "cLogos", ElemList::Course},
    {LOGO1, u"LOGO1", "cFigure", ElemList::Course},
    {LOGO2, u"LOGO2", "cFigure", ElemList::Course},
    {LASTGEN, u"LASTGEN", "cLastGen", ElemList::Course},
    {REGINFO, u"REGINFO", "cRegInfo", ElemList::Course},
    {HEADER, u"HEADER", "cHeader", ElemList::Course},
    {HEAD, u"HEAD", "cHead", ElemList::Either},
    {HTMLHEAD, u"HTMLHEAD", "cHead", ElemList::Course},
    {FOOTER, u"FOOTER", "cFooter", ElemList::Course},
    {FONT, u"FONT", "cFont", ElemList::Course},
    {FONT2, u"FONT2", "cFont", ElemList::Course},
    {LMSINFO, u"LMSINFO", "cLmsInfo", ElemList::Course},
    {FONT3, u"FONT3", "cFont", ElemList::Course},
    {AUTHOR, u"AUTHOR", "cAuthor", ElemList::Course},
    {PRINTABLE, u"PRINTABLE", "cPrintable", ElemList::Course},
    {CHAPHEAD, u"CHAPHEAD", "cChapHead", ElemList::Course},
    {PAGEHEAD, u"PAGEHEAD", "cPageHead", ElemList::Course},
    {LINK, u"LINK", "cLink", ElemList::Course},
    {NETLINK, u"NETLINK", "cNetLink", ElemList::Course},
    {BULLET, u"BULLET", "cBullet", ElemList::Course},
    {BULL1, u"BULL1", "", ElemList::None},
    {FIGBULL, u"FIGBULL", "cFigBull", ElemList::Course},
    {FIGURE, u"FIGURE", "cFigure", ElemList::Course},
    {AUDIO, u"AUDIO", "cAudio", ElemList::Course},
    {QZHEAD, u"QZHEAD", "cQzHead", ElemList::Course},
    {QZQUEST, u"QZQUEST", "cQzQuest", ElemList::Course},
    {QZRIGHT, u"QZRIGHT", "cQzRight", ElemList::Course},
    {QZANS, u"QZANS", "cQzAns", ElemList::Course},
    {TMMHEAD, u"TMMHEAD", "cTmmHead", ElemList::Course},
    {TMMTXT, u"TMMTXT", "cTmmTxt", ElemList::Course},
    {SBSHEAD, u"SBSHEAD", "cSbsHead", ElemList::Course},
    {SBSTXT, u"SBSTXT", "cSbsTxt", ElemList::Course},
    {SBSMORE, u"SBSMORE", "cSbsMore", ElemList::Course},
    {GLOSSHEAD, u"GLOSSHEAD", "cGlossHead", ElemList::BackMatter},
    {GLOSSFIG, u"GLOSSFIG", "cFigure", ElemList::BackMatter},
    {TIP, u"TIP", "cTip", ElemList::Course},
    {ITSTRUE, u"ITSTRUE", "cItsTrue", ElemList::Course},
    {TRYHEAD, u"TRYHEAD", "cTryHead", ElemList::Course},
    {TRYTXT, u"TRYTXT", "cTryTxt", ElemList::Course},
    {TSTHEAD, u"TSTHEAD", "cTstHead", ElemList::Course},
    {TSTQUEST, u"TSTQUEST", "cTstQuest", ElemList::Course},
    {TSTRIGHT, u"TSTRIGHT", "cTstRight", ElemList::Course},
    {TSTFDB, u"TSTFDB", "cTstFdb", ElemList::Course},
    {TSTANS, u"TSTANS", "cTstAns", ElemList::Course},
    {TSTHINT, u"TSTHINT", "cTstHint", ElemList::Course},
    {TESTINFO, u"TESTINFO", "cTestInfo", ElemList::Course},
    {TESTINFO2, u"TESTINFO2", "cTestInfo2", ElemList::Course},
    {TSTPARM, u"TSTPARM", "cTstParm", ElemList::Course},
    {TSTJUMP, u"TSTJUMP", "cTstJump", ElemList::Course},
    {CERTIF, u"CERTIF", "cCertif", ElemList::Course},
    {GRAPHIC, u"GRAPHIC", "cGraphic", ElemList::FileList},
    {GRAPHIC2, u"GRAPHIC2", "cGraphic2", ElemList::FileList},
    {GRAPHIC3, u"GRAPHIC3", "cGraphic3", ElemList::FileList},
    {GRACSS, u"GRACSS", "cGraCss", ElemList::FileList},
    {GRAPHIC4, u"GRAPHIC4", "cGraphic4", ElemList::FileList},
    {FAQHEAD, u"FAQHEAD", "cFaqHead", ElemList::BackMatter},
    {FAQQUEST, u"FAQQUEST", "cFaqQuest", ElemList::BackMatter},
    {FAQCAT, u"FAQCAT", "cFaqCat", ElemList::BackMatter},
    {CONHEAD, u"CONHEAD", "cConHead", ElemList::BackMatter},
    {CONTACT, u"CONTACT", "cContact", ElemList::BackMatter},
    {USRLIST, u"USRLIST", "cUsrList", ElemList::Course},
    {TXTLIST, u"TXTLIST", "cTxtList", ElemList::Course},
    {GLOSSAUDIO, u"GLOSSAUDIO", "cAudio", ElemList::BackMatter},
    {AUDIO1, u"AUDIO1", "cAudio", ElemList::Course},
    {AUDIO2, u"AUDIO2", "cAudio", ElemList::Course},
    {DDHEAD, u"DDHEAD", "cDDHead", ElemList::Course},
    {DDTXT, u"DDTXT", "cDDTxt", ElemList::Course},
    {CSS, u"CSS", "cCSS", ElemList::Course},
    {MASTER, u"MASTER", "cMaster", ElemList::Course},
};

// A row put in the wrong place, such as code 66 after 67, stops the build here, so the order needs
// no check at run time.
static_assert(std::ranges::is_sorted(kTable, {}, &ElemTypeInfo::code), "the table is kept in code order");

// Being constexpr, the index is ready before any static initialiser of the program runs.
constexpr CodeIndex kByCode(kTable, &ElemTypeInfo::code);

} // namespace

// The span views kTable itself, whose static storage outlives the call.
std::span<const ElemTypeInfo> ElemTypeTable()
{
    return kTable;
}

// Callers must test for null: 149 gives the row of BULL1, but 150 falls between two rows and gives
// null.
const ElemTypeInfo* FindElemType(int code)
{
    return kByCode.Find(code);
}

CString ElemKindName(int code)
{
    const ElemTypeInfo* info = FindElemType(code);
    // The null row of an unknown code is caught here, so a message can be built from any number:
    // 102 gives CHAPHEAD, 103 an empty text.
    return info ? CString(info->kind) : CString();
}
