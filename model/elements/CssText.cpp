/*
 * Rewrites style-sheet text by running tables of plain substring replacements over it, without
 * parsing the CSS. Both functions share one pair type, and in both the order of the replacements
 * matters, because each pass works on what the earlier ones left behind. The selector upgrade
 * edits the caller's string, while the mirroring changes its own copy and returns that. Comments
 * and file names in a sheet are matched just like selectors, so a new table entry has to be
 * specific enough not to hit them.
 */
#include "model/elements/CssText.h"

#include <iterator>

namespace {

// One step of a rewrite. The tables hold pointers to string literals, so they are built at compile
// time and nothing has to be freed.
struct CssReplacement {
    // Matched as a bare substring, also at the start of a longer name. A trailing blank or brace
    // limits that: "#title " and "#title{" leave "#titlebar" alone, whereas "#quizq" without one
    // would also match "#quizqx".
    const char16_t* from;
    // Later entries see this text too. Some rely on it: "SPAN#titletxt" first becomes
    // "SPAN.titletxt" and the next entry makes that ".titletxt". Others must avoid it:
    // "#netlinkgrp" becomes "#groupnetlink", which no longer contains "#netlink" and so stays an
    // id when that entry runs.
    const char16_t* to;
};

// Applied in this order, each to the result of the one before. Qualified
// selectors come before the general ones that would otherwise take their
// ids first (".chapter #titleimg" before "#titleimg"), and "#upbtntop" and
// "#upbtnbot", which stay ids, are moved out of the way of "#upbtn" and put
// back afterwards.
constexpr CssReplacement kUpgrades[] = {
    {u".chapter #titleimg", u"BODY.chapter .titleimg"},
    {u".bulletpage #titleimg", u"BODY.bulletpage .titleimg"},
    {u".gloss #titleimg", u"BODY.gloss SPAN.titleimg"},
    {u".sst #titleimg", u"BODY.sst SPAN.titleimg"},
    {u".instr #titleimg", u"BODY.instr SPAN.titleimg"},
    {u"#titleshadow", u"SPAN.titleshadow"},
    {u"#titleline", u".titleline"},
    {u"#titletable", u".titletable"},
    {u"#titlenum", u"SPAN.titlenum"},
    {u"#titletxt", u".titletxt"},
    {u"SPAN.titletxt", u".titletxt"},
    {u"#titleimg", u"SPAN.titleimg"},
    {u"#coursetitle", u".coursetitle"},
    {u"#title ", u".title "},
    {u"#title{", u".title{"},
    {u"TD.sidetri", u".sidetri"},
    {u"SPAN.sidetri", u".sidetri"},
    {u"#glossidx.sidetri", u"BODY.glossidx SPAN.sidetri"},
    {u"\n.glossidx .sidetri", u"\nBODY.glossidx SPAN.sidetri"},
    {u"SPAN.sidetitle", u".sidetitle"},
    {u"#savegoto", u".savegoto"},
    {u"SPAN.savegoto", u".savegoto"},
    {u".sndx", u"#sndx"},
    {u"#tstinstr", u".tstinstr"},
    {u"#header", u".header"},
    {u"#footer", u".footer"},
    {u"#linkimg.netlink", u"SPAN.linkimg SPAN.netlink"},
    {u"#linkimg.test", u"SPAN.linkimg SPAN.test"},
    {u"#linkdiv2.netlink", u"SPAN.netlink DIV.linkdiv2"},
    {u"#linkdiv.step", u"SPAN.step DIV.linkdiv"},
    {u"#linktabl.step", u".linktablstep"},
    {u"#linkimg.step", u"SPAN.linkimg SPAN.step"},
    {u"#linkalt.step", u"SPAN.linkalt SPAN.step"},
    {u"#link.step", u"SPAN.link SPAN.step"},
    {u"#linkdiv.test", u"SPAN.test DIV.linkdiv"},
    {u"#linktabl.test", u".linktabltest"},
    {u"#linkimg.test", u"SPAN.linkimg SPAN.test"},
    {u"#linkalt.test", u"SPAN.linkalt SPAN.test"},
    {u"#link.test", u"SPAN.link SPAN.test"},
    {u"#linkdiv.try", u"SPAN.try DIV.linkdiv"},
    {u"#linktabl.try", u".linktabltry"},
    {u"#linkimg.try", u"SPAN.linkimg SPAN.try"},
    {u"#linkalt.try", u"SPAN.linkalt SPAN.try"},
    {u"#link.try", u"SPAN.link SPAN.try"},
    {u"#linkdiv.true", u"SPAN.true DIV.linkdiv"},
    {u"#linktabl.true", u"SPAN.true .linktabl"},
    {u"#linkimg.true", u"SPAN.linkimg SPAN.true"},
    {u"#linkalt.true", u"SPAN.linkalt SPAN.true"},
    {u"#link.true", u"SPAN.link SPAN.true"},
    {u"#linkdiv.tip", u"SPAN.tip DIV.linkdiv"},
    {u"#linktabl.tip", u"SPAN.tip .linktabl"},
    {u"#linkimg.tip", u"SPAN.linkimg SPAN.tip"},
    {u"#linkalt.tip", u"SPAN.linkalt SPAN.tip"},
    {u"#link.tip", u"SPAN.link SPAN.tip"},
    {u"#linktabl.netlink", u"SPAN.netlink .linktabl"},
    {u"#linkalt.netlink", u"SPAN.linkalt SPAN.netlink"},
    {u"#netlinkgrp", u"#groupnetlink"},
    {u"#netlink", u".netlink"},
    {u"#glossidxitem", u".glossidxitem"},
    {u"#glossidx", u".glossidx"},
    {u"#linkdiv2.quiz", u"SPAN.quiz DIV.linkdiv2"},
    {u"#linktabl.quiz", u"SPAN.quiz .linktabl"},
    {u"#linkimg.quiz", u"SPAN.linkimg SPAN.quiz"},
    {u"#linkalt.quiz", u"SPAN.linkalt SPAN.quiz"},
    {u"#link.quiz", u"SPAN.link SPAN.quiz"},
    {u"#linkdiv2.tell", u"SPAN.tell DIV.linkdiv2"},
    {u"#linktabl.tell", u"SPAN.tell .linktabl"},
    {u"#linkimg.tell", u"SPAN.linkimg SPAN.tell"},
    {u"#linkalt.tell", u"SPAN.linkalt SPAN.tell"},
    {u"#link.tell", u"SPAN.link SPAN.tell"},
    {u"#linkdiv2.subbtn", u"SPAN.subbtn DIV.linkdiv2"},
    {u"#linktabl.subbtn", u"SPAN.subbtn .linktabl"},
    {u"#linkimg.subbtn", u"SPAN.linkimg SPAN.subbtn"},
    {u"#linkalt.subbtn", u"SPAN.linkalt SPAN.subbtn"},
    {u"#link.subbtn", u"SPAN.link SPAN.subbtn"},
    {u"#linkdiv.subtext", u"SPAN.subtext DIV.linkdiv"},
    {u"#linktabl.subtext", u"SPAN.subtext .linktabl"},
    {u"#linkimg.subtext", u"SPAN.linkimg SPAN.subtext"},
    {u"#linkalt.subtext", u"SPAN.linkalt SPAN.subtext"},
    {u"#link.subtext", u"SPAN.link SPAN.subtext"},
    {u"#linkdiv2 ", u".linkdiv2 "},
    {u"#linkdiv ", u".linkdiv "},
    {u"#linkimg2 ", u".linkimg2 "},
    {u"#linkimg ", u".linkimg "},
    {u"#linkalt ", u".linkalt "},
    {u"#link ", u".link "},
    {u"#bulletimg", u".bulletimg"},
    {u"#bullet", u".bullet"},
    {u"#quiztable", u".quiztable"},
    {u"#quizimg", u".quizimg"},
    {u"#quiznum", u".quiznum"},
    {u"#quizquest", u".quizquest"},
    {u"#quizanum1", u".quizanum1"},
    {u"#quizalet1", u".quizalet1"},
    {u"#quizans1", u".quizans1"},
    {u"#quizanum2", u".quizanum2"},
    {u"#quizalet2", u".quizalet2"},
    {u"#quizans2", u".quizans2"},
    {u"#quizq", u".quizq"},
    {u"#noscriptquiz", u".noscriptquiz"},
    {u"#sbsheadnum", u".sbsheadnum"},
    {u"#sbsheadinstr", u".sbsheadinstr"},
    {u"#sbsheadgraphic", u".sbsheadgraphic"},
    {u"#sbsgraphictxt", u".sbsgraphictxt"},
    {u"#sbsmore", u".sbsmore"},
    {u"#sbsgraphic", u".sbsgraphic"},
    {u"#trueimg", u".trueimg"},
    {u"#truediv", u".truediv"},
    {u"#tipimg", u".tipimg"},
    {u"#tipdiv", u".tipdiv"},
    {u"#trueimg", u".trueimg"},
    {u"#linktabl", u".linktabl"},
    {u"#baseline", u".baseline"},
    {u".menu #pagediv", u".menu #menupagediv"},
    {u"#noscriptglosslink", u".noscriptglosslink"},
    {u"#noscripttest", u".noscripttest"},
    {u"#submit.test", u"SPAN.submit SPAN.test"},
    {u"#submit.survey", u"SPAN.submit SPAN.survey"},
    {u"#testqnum", u".testqnum"},
    {u"#testquest", u".testquest"},
    {u"#fwdbackbtns", u".fwdbackbtns"},
    {u"#clickhere", u".clickhere"},
    {u"#formtitle", u".formtitle"},
    {u"#upbtntop", u"#2upbtntop"},
    {u"#upbtnbot", u"#2upbtnbot"},
    {u"#upbtn", u".upbtn"},
    {u"#2upbtntop", u"#upbtntop"},
    {u"#2upbtnbot", u"#upbtnbot"},
    {u"#cookiemsg", u".cookiemsg"},
    {u"#continue", u".continue"},
    {u"#copyright", u".copyright"},
    {u"#copyyears", u".copyyears"},
    {u"#copyby", u".copyby"},
    {u"#copyco", u".copyco"},
    {u"#copyres", u".copyres"},
    {u"#noscriptframe", u".noscriptframe"},
    {u"#coursename", u".coursename"},
    {u".help #txtblk", u"BODY.help DIV.txtblk"},
    {u".help #txtleft", u"BODY.help DIV.txtleft"},
    {u".help #txtright", u"BODY.help DIV.txtright"},
    {u".help #txtcenter", u"BODY.help DIV.txtcenter"},
    {u".gloss #txtblk", u"BODY.gloss DIV.txtblk"},
    {u".gloss #txtleft", u"BODY.gloss DIV.txtleft"},
    {u".gloss #txtright", u"BODY.gloss DIV.txtright"},
    {u".gloss #txtcenter", u"BODY.gloss DIV.txtcenter"},
    {u".instr #txtblk", u"BODY.instr SPAN.txtblk"},
    {u"#txtblk ", u".txtblk "},
    {u"#txtcenter", u".txtcenter"},
    {u"#txtright", u".txtright"},
    {u"#txtleft", u".txtleft"},
    {u"#graphicleft", u".graphicleft"},
    {u"#graphiccenter", u".graphiccenter"},
    {u"#graphicright", u".graphicright"},
    {u"#tocdiv", u".tocdiv"},
    {u"#toc ", u".toc "},
    {u"#sub1 ", u".sub1 "},
    {u"#sub2 ", u".sub2 "},
    {u"#sub3 ", u".sub3 "},
    {u"#nm0", u".nm0"},
    {u"#nm1", u".nm1"},
    {u"#nm2", u".nm2"},
    {u"#nm3", u".nm3"},
    {u"#outer1", u".outer1"},
    {u"#pagetext", u".pagetext"},
    {u"#testans.truefalse", u"SPAN.truefalse DIV.testans"},
    {u"#testans.textfill", u"SPAN.testans SPAN.textfill"},
    {u"#testans.numfill", u"SPAN.testans SPAN.numfill"},
    {u"#testans.multchoice", u"SPAN.testans SPAN.multchoice"},
    {u"#testans.multsel", u"SPAN.testans SPAN.multsel"},
    {u"#testans.testpref", u"SPAN.testansgrp SPAN.testpref"},
    {u"#testansgrp", u".testansgrp"},
    {u"#testalet", u".testalet"},
    {u"#testanum", u".testanum"},
    {u"#testans", u".testans"},
    {u"#testa ", u".testa "},
    {u"#testq ", u".testq "},
    {u"#anstxt ", u".anstxt "},
    {u"#ans ", u".ans "},
    {u"#instrimg ", u".instrimg "},
    {u"#instralt ", u".instralt "},
    {u"#linktxt ", u".linktxt "},
    {u"vertical-align:center;", u"vertical-align:middle;"},
};

// The same comment as CSS_RTL_MARKER in the header, plus CR LF; the two have to be changed
// together. It must contain neither "left" nor "right", because it is inserted before the swap and
// would be rewritten with the rest.
constexpr const char16_t* kMarkerLine = u"/* css_rtl */\r\n";

// Names holding "left" or "right" that must survive the swap, with their
// stand-ins while it runs.
constexpr CssReplacement kProtected[] = {
    {u"txtleft", u"txt&&LFT&&"},
    {u"graphicleft", u"graphic&&LFT&&"},
    {u"txtright", u"txt&&RGT&&"},
    {u"graphicright", u"graphic&&RGT&&"},
    {u"quizright", u"quiz&&RGT&&"},
    {u"copyright", u"copy&&RGT&&"},
    {u"rightans", u"&&RGT&&ans"},
};

} // namespace

// Each entry goes over the whole text once, so the work grows with the table size times the text
// length. The entries that write "SPAN.sidetri" stand after the one that strips SPAN from it;
// placed earlier, their result would be cut back to ".sidetri" within the same run.
int UpgradeCssSelectors(CString* text)
{
    // Taken from the table itself, so adding or removing an entry changes the returned number
    // without further edits.
    constexpr int count = static_cast<int>(std::size(kUpgrades));
    // A null text is allowed and changes nothing; the caller still gets the table size.
    if (!text)
        return count;
    // Keep this a forward walk in table order. For ".chapter #titleimg" the first entry gives
    // "BODY.chapter .titleimg"; the later "#titleimg" entry then finds no "#" to match. In reverse
    // order it would give ".chapter SPAN.titleimg", and the chapter rule would never apply.
    for (const CssReplacement& r : kUpgrades)
        text->Replace(r.from, r.to);
    return count;
}

// The flag decides only about the marker line; the words are swapped either way. Passing zero for
// a sheet that is already left-to-right therefore turns it round, so the caller must know which
// direction the text has now.
CString MirrorCssRtl(CString text, int rtl)
{
    if (rtl)
        text.Insert(0, kMarkerLine);
    else
        text.Replace(kMarkerLine, u"");

    for (const CssReplacement& r : kProtected)
        text.Replace(r.from, r.to);
    // A protected "left" is held as &&LFT&&, a protected "right" as &&RGT&&:
    // every free "left" joins the protected "right"s on their way to
    // "right", and the protected "left"s come back last.
    text.Replace(u"left", u"&&RGT&&");
    // Safe from mixing the two directions only because no free "left" remains at this point;
    // otherwise old and new ones could not be told apart.
    text.Replace(u"right", u"left");
    text.Replace(u"&&RGT&&", u"right");
    // Must come after the swap, or the restored names would be turned as well. The example above
    // ends as ".txtleft{float:right}".
    text.Replace(u"&&LFT&&", u"left");
    return text;
}
