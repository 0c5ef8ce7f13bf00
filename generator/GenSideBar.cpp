// The side-bar page: its head and the top of its body before the run's
// first walk, the course title and one row (or tree entry) per chapter
// during it, the bookmark buttons and the closing part after it. Every piece
// of markup also goes, root-relative, into gen.szSideHtml for frameless
// pages; with the side-bar script option the scripts go into sidebar.js.

#include "document/ProgramFolder.h"
#include "document/CTovrin1Doc.h"

#include "generator/CourseIdentity.h"
#include "generator/GenStrings.h"
#include "generator/GraphSetSlots.h"
#include "generator/LmsProfileLines.h"
#include "generator/PageNames.h"
#include "generator/RunModes.h"
#include "generator/SiteTagText.h"
#include "generator/SoundPlayer.h"
#include "generator/StoredMarkup.h"
#include "model/elements/GenContext.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cAudio.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cFont.h"
#include "model/elements/cHead.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTxtList.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/SafeFileId.h"
#include "model/html/TemplateReader.h"
#include "model/html/TemplateTokens.h"
#include "model/text/StripTags.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"

#include <functional>

namespace {

constexpr UINT IDS_SAVE_LABEL = 14457;
constexpr UINT IDS_REPORT_LABEL = 15796;

// Graphics-set options and slots of the side bar.
constexpr int kOptTree = 5;        // 1: the chapters form an expandable tree
// These numbers index both graphSetGen.szFile, the picture's name, and graphSetGen.iFrom, which
// tells whether the slot is in use.
constexpr int kSlotMarker = 19;
constexpr int kSlotSave = 29;
constexpr int kSlotGoto = 30;
constexpr int kSlotClosed = 36;
constexpr int kSlotOpen = 37;
constexpr int kSlotReport = 55;

// The logo's width when its own is not a usable number.
constexpr const char16_t* kDefaultLogoWidth = u"51";

// These paths are relative to the program folder. The layer script alone is also looked for in the
// course's temporary folder and in the user's folder.
constexpr const char16_t* kCookieScript = u"css/cookie.js";
constexpr const char16_t* kLayerScript = u"css/sidens4.js";
constexpr const char16_t* kTreeScript = u"css/side.js";

// The profile's file in `slot`, line by line, when the profile names one.
bool ForEachSlotLine(const CTovrin1Doc& doc, LmsSlot slot, const std::function<void(CString&)>& each)
{
    const CString& name = doc.lmsProf.szLmsFile.at(static_cast<std::size_t>(slot));
    // When the profile names no file for the slot, the result is false and the callback is not
    // run, so a caller can tell that there is nothing to write.
    return !LmsFileOff(name) && ForEachLmsLine(doc, name, LmsTargetLabel(doc), each);
}

CString ColourAttr(const char16_t* name, COLORREF colour)
{
    CString text;
    text.Format(u"%s=\"%s\"", name, HtmlColour(colour));
    return text;
}

// The course name on one line: its line breaks become blanks, its tags go.
CString PlainCourseName(const cClassHead& head)
{
    CString name = head.szCourseName;
    // Done before the tags are stripped, because the break mark has the form of a tag: it would
    // vanish with them and join the words on both sides.
    name.Replace(u"<CR>", u" ");
    CString plain;
    StripTags(name, &plain, 0);
    return plain;
}

// The run's writers of the side bar: the page, sidebar.js and the stored
// markup.
class SideWriter : public RunModes {
public:
    // Takes the page file as it is now, so a writer must be made after gen.fpSide is set. It does
    // not own the file. The start, each chapter and the end make a writer of their own, and what
    // links them is the open file and gen.szSideHtml.
    explicit SideWriter(CTovrin1Doc& doc)
        : RunModes(doc), m_doc(doc), m_page(doc.gen.fpSide.get()), m_head(doc.CourseHead())
    {
    }

    // Null when the course has no header, so callers test it first.
    const cClassHead* Head() const { return m_head; }

    const PageSkeleton& Skeleton() const { return m_doc.Skeleton(); }
    bool Tree() const { return m_doc.graphSetGen.iOpt[kOptTree] == 1; }
    // The frame mode and side-table number both set: the chapters share one
    // table in the stored markup.
    bool SideTable() const { return m_head && m_head->iFrameless && m_head->iFramelessMode; }
    // One table holds every chapter row; else each chapter has its own.
    bool OuterTable() const { return !SideTable() || (!Tree() && !Sheet()); }
    // The tree's table is the same with and without a style sheet. GenSideBarEnd closes whichever
    // table was opened.
    CString OuterTableOpen() const
    {
        if (Tree())
            return u"<table class=\"side1\">";
        return Sheet() ? u"<table class=\"side\" >\n"
                       : u"<table cellspacing=\"0\" cellpadding=\"1\" width=\"100%\" class=\"side\" >\n";
    }
    FILE* Page() const { return m_page; }
    // The file that receives the scripts.
    FILE* Scripts() const { return m_doc.gen.fpSideJs ? m_doc.gen.fpSideJs.get() : m_page; }
    bool ScriptsInFile() const { return m_doc.gen.fpSideJs != nullptr; }
    CString Picture(int slot) const { return m_doc.graphSetGen.szFile[static_cast<std::size_t>(slot)]; }
    bool SlotInUse(int slot) const { return m_doc.graphSetGen.iFrom[static_cast<std::size_t>(slot)] != 0; }
    CString FontStart() const { return Skeleton().FontStart(nullptr, 1); }
    CString FontEnd() const { return Skeleton().FontEnd(nullptr, 1); }

    // To the page and, root-relative, to the stored markup.
    void Both(const CString& text)
    {
        // The page and the stored copy must get their pieces in the same order, so shared markup
        // goes through here. They differ in their paths, since the stored copy is shown inside
        // pages that may lie in another folder.
        WriteHtmlText(m_page, text);
        m_doc.gen.szSideHtml += RootRelative(text);
    }
    void PageOnly(const CString& text) { WriteHtmlText(m_page, text); }
    // Appends the text as it stands, so the caller must have made its paths root-relative already.
    void StoredOnly(const CString& text) { m_doc.gen.szSideHtml += text; }

    // A script part: into sidebar.js when there is one, else into the page
    // and the stored markup.
    void Script(const CString& script)
    {
        const PageSkeleton& page = Skeleton();
        const CString text = page.ScriptOpen(nullptr, 0) + script + page.ScriptClose(nullptr, 0);
        WriteHtmlText(Scripts(), text);
        // With sidebar.js the stored markup gets no copy of the script, as it loads that file by a
        // link instead.
        if (!ScriptsInFile())
            m_doc.gen.szSideHtml += PicturesRootRelative(text);
    }

private:
    CTovrin1Doc& m_doc;
    FILE* m_page;
    const cClassHead* m_head;
};

} // namespace

int CTovrin1Doc::GenSideBar()
{
    const CString name = u"sidebar" + gen.szExt;
    FILE* page = OpenRunFile(name, "wb");
    // OpenRunFile has already reported the failure and marked the run as failed.
    if (!page)
        return -1;
    // Handed to gen at once, which keeps the file open for the later chapter and end calls and
    // still holds it if sidebar.js cannot be opened.
    gen.fpSide.reset(page);
    if (iSideJs == 1) {
        FILE* script = OpenRunFile(u"sidebar.js", "wb");
        if (!script)
            return -1;
        gen.fpSideJs.reset(script);
        WriteBom(script, iHtmlEnc);
    }
    gen.iPageKind = 10;
    // Made only after the page file is stored in gen, because its constructor reads the pointer
    // from there.
    SideWriter side(*this);
    const PageSkeleton& skeleton = Skeleton();
    const int plain = skeleton.IsPlainHtml();

    // Head.
    skeleton.WriteDocType(page, 0);
    CString text;
    text.Format(u"%s\n%s\n<title>%s</title>\n", skeleton.HtmlOpenTag(CString(), 0), skeleton.HeadOpenTag(),
                FramePageTitle(*this, IDS_FRAME_SIDE));
    side.PageOnly(text);
    WriteHeadBlock(page);
    if (side.Sheet()) {
        WriteStyleLinks(page, 0);
    } else {
        // Forced: while the scripts go to sidebar.js the head keeps this one.
        text.Format(u"/* Some default values */\nvar iChild = %ld;\nvar bIsHtml = %ld;\n", 0L,
                    static_cast<long>(plain));
        side.PageOnly(skeleton.ScriptOpen(nullptr, 1) + text + skeleton.ScriptClose(nullptr, 1));
    }
    // Must come before the head's closing tag below. The stored markup gets none of the head, as
    // it becomes part of another page's body.
    if (p_htmlHead)
        side.PageOnly(p_htmlHead->szText);

    // The body tag, left open for its attributes.
    text.Format(u"%s\n%s class=\"side\" ", skeleton.HeadCloseTag(), skeleton.BodyOpenTag());
    if (plain) {
        // Bit 0 of the option keeps both the colour and the picture off: a value of 1 writes
        // neither, while 2 leaves the bit clear and writes the colour. The picture's own option
        // matters only when the colour is written.
        if (!(graphSetGen.iOpt[kOptSideColour] & 1)) {
            text += ColourAttr(u"bgcolor", clrSide) + u" ";
            if (!graphSetGen.iOpt[kOptNoSideBack])
                text += u"background=\"images/" + AttrEscape(side.Picture(kSlotSideBack)) + u"\" ";
        }
        if (gen.iFontMarkup) {
            // The second font's colours go first, then the main font's; without either, fixed
            // colours are written.
            const cFont* font = p_font2 ? p_font2 : p_font;
            if (font)
                text += u" " + ColourAttr(u"link", font->clrLink) + u" " + ColourAttr(u"vlink", font->clrVisited) +
                        u"  " + ColourAttr(u"alink", font->clrHover) + u" " + ColourAttr(u"text", font->clrText) +
                        u" ";
            else
                text += u"text=\"#ffd700\" link=\"#ffffff\" vlink=\"#ffd700\" alink=\"#ff0000\" ";
        }
    }
    side.PageOnly(text);
    // An assignment, not an addition: it drops what an earlier run of this method stored, so it
    // must come before the first call that writes to the stored markup. This block stands in for
    // the page's body element and is closed at the end of GenSideBarEnd.
    gen.szSideHtml = u"<div class=\"side\">\n";
    // The profile may add attributes to the body tag, so its lines must come before the closing
    // bracket written next.
    if (UsesLmsProfile(gen.iReportMode))
        ForEachSlotLine(*this, kLmsSideAttrs, [&](CString& line) { side.PageOnly(line); });
    side.PageOnly(u">\n");

    GenSideBkg();

    // Scripts: bookmarks, the profile's side script, the course identity
    // and the tree's scripts.
    if (side.ScriptsInFile()) {
        side.PageOnly(u"<script type=\"text/javascript\" src=\"sidebar.js\"></script>\n");
        // The stored link carries the $path mark in place of a fixed folder, because the pages
        // that take in this markup do not all lie where sidebar.js does.
        side.StoredOnly(u"<script type=\"text/javascript\" src=\"$pathsidebar.js\"></script>\n");
    }
    const TemplateReader templates(szProgDir);
    CString script;
    templates.ReadTemplate(kCookieScript, script);
    side.Script(script);
    if (UsesLmsProfile(gen.iReportMode)) {
        // The profile's lines are appended, so the bookmark script still held here would otherwise
        // be written a second time.
        script.Empty();
        if (ForEachSlotLine(*this, kLmsSideScript, [&](CString& line) { script += line; }))
            side.Script(script);
    }
    if (PagesNameCourse(gen.iReportMode))
        side.Script(CourseIdScriptLines(*this));
    if (side.Tree()) {
        // The course's own layer script before the user's default and the program's.
        const CString user = UserProgramFolder();
        // The first folder that has the script wins and the others are not read. The tree script
        // below has no such choice and comes from the program folder.
        if (PathExists(szTempDir + kLayerScript))
            TemplateReader(szTempDir).ReadTemplate(kLayerScript, script);
        else if (!user.IsEmpty() && PathExists(user + kLayerScript))
            TemplateReader(user).ReadTemplate(kLayerScript, script);
        else
            templates.ReadTemplate(kLayerScript, script);
        CString tree;
        templates.ReadTemplate(kTreeScript, tree);
        TemplateTokens tokens;
        tokens.AddScriptText(u'r', side.Picture(kSlotClosed));
        tokens.AddScriptText(u's', side.Picture(kSlotOpen));
        // Applied to the tree script alone, before it is joined to the layer script, so nothing in
        // the layer script can be taken for a token.
        tokens.Apply(tree);
        script += tree;
        // Goes last in the block, because it sets properties of openImg and closedImg and reads
        // extra, which the scripts before it have to declare.
        text.Format(u"openImg.src = extra+\"images/%s\";\nclosedImg.src = extra+\"images/%s\";\n",
                    JsEscape(side.Picture(kSlotOpen)), JsEscape(side.Picture(kSlotClosed)));
        side.Script(script + text);
    }

    // The logo, a link to the start page.
    if (p_logo2) {
        // The logo element belongs to the document, so its width is changed only while it is
        // written and is put back below.
        const CString savedWidth = p_logo2->szWidth;
        CString width = savedWidth;
        width.Trim();
        // The trimmed copy serves only for this test. A width of 120 is kept, while -5 contains a
        // minus sign and gives way to the default of 51.
        if (!IsNumeric(width) || width.Find(u'-') >= 0)
            p_logo2->szWidth = kDefaultLogoWidth;
        const CString start = HomeLink(gen.szStartPage, gen.iSst, gen.iReportMode);
        if (side.Sheet())
            side.Both(u"<span id=\"logo\">");
        if (side.Sheet())
            text.Format(u"<a href=\"%s\" target=\"hub\" accesskey=\"h\" >", AttrEscape(start));
        else
            text.Format(u"<center><a href=\"%s\" target=\"hub\" style=\"vertical-align:top;border:none;\" "
                        u"accesskey=\"h\" >",
                        AttrEscape(start));
        side.Both(text);
        const GenContext ctx = PageContext();
        // The element writes to a file rather than returning text, so it is written twice:
        // straight to the page, and through CaptureHtml for the stored markup. The last argument,
        // 1 or 2, tells the two apart.
        p_logo2->WriteHtml(page, ctx, 0, 1);
        side.StoredOnly(CaptureHtml([&](FILE* file) { p_logo2->WriteHtml(file, ctx, 0, 2); }));
        side.Both(side.Sheet() ? u"</a>\n</span>" : u"</a>\n</center>");
        p_logo2->szWidth = savedWidth;
    }

    // The side-bar sound under it.
    if (p_audio2 && p_audio2->iKind != 0 && (!p_logo2 || p_audio2->PlayKind() == 1)) {
        // Under a logo the sound appears here only when its PlayKind is 1; without a logo any kind
        // but 0 does. The script or embed that plays it is written by GenSideBarEnd.
        side.Both(side.Sheet() ? u"<div id=\"audiologo\">" : u"<div id=\"audiologo\"><center><div id=\"logo\">");
        const GenContext ctx = PageContext();
        p_audio2->WriteHtml(page, ctx, 0, 1);
        side.StoredOnly(CaptureHtml([&](FILE* file) { p_audio2->WriteHtml(file, ctx, 0, 2); }));
        side.Both(side.Sheet() ? u"</div>" : u"</div></center></div>");
    }
    if (!side.Sheet())
        side.Both(u"<br/>\n<br>\n");
    if (p_regInfo && !p_regInfo->sidebktxt.IsEmpty())
        side.Both(u"<div id=\"sidebktxt\">" + p_regInfo->sidebktxt + u"</div>\n");

    // The course title, here rather than when the walk meets the course
    // header: nothing comes between the two in the side bar.
    if (side.Head()) {
        // The form through which a chapter's link asks the server for a test. GenSideBarChapter
        // writes click handlers that fill in action and lesson_id and submit it, so the form's
        // name and those of its fields must match there.
        if (OwnServerMakesTests(gen.iReportMode, gen.iSst)) {
            // Left open here, since the style sheet field below must also lie inside the form.
            // Without test information the address is empty.
            text.Format(u"<!-- Form to request test --><form name=\"sidetest\" action=\"%s\" method=\"post\" "
                        u"target=\"hub\">\n<input type=\"hidden\" name=\"action\" value=\"gentest\"/>\n",
                        AttrEscape(p_testInfo ? p_testInfo->ScriptAddress() : CString()));
            // The empty values are places to be filled in the browser: the chapter link sets
            // lesson_id, and the script after the form sets curr_url and, when the parent frame
            // has them, student_id and au_password.
            const struct {
                const char16_t* name;
                CString value;
            } fields[] = {
                {u"course_id", SafeFileId(szCourseName)}, {u"lesson_id", CString()}, {u"curr_url", CString()},
                {u"student_id", CString()}, {u"au_password", CString()}, {u"this_file", name},
                {u"next_file2", CString()}, {u"next_file", CString()},
            };
            for (const auto& field : fields)
                text.AppendFormat(u"<input type=\"hidden\" name=\"%s\" value=\"%s\"/>\n", field.name,
                                  AttrEscape(field.value));
            side.Both(text);
            if (side.Sheet()) {
                const CString sheet = AttrEscape(cssGen.GetSheetName());
                text.Format(u"<input type=\"hidden\" name=\"css1\"  value=\"%s\"/>\n", sheet);
                side.PageOnly(text);
                CString stored = text;
                stored.Replace(u"./", kUpOneToken);
                side.StoredOnly(stored);
                templates.ReadTemplate(u"css/sstcss1.js", script);
                // The template addresses a form called test, while the one on this page is called
                // sidetest.
                script.Replace(u"document.test", u"document.sidetest");
                side.Both(skeleton.ScriptOpen(nullptr, 1) + script + skeleton.ScriptClose(nullptr, 1));
            }
            side.Both(u"</form>\n");
            templates.ReadTemplate(u"css/browser.js", script);
            // Stands after the form, because it sets fields as soon as it runs and they must exist
            // by then.
            side.Both(skeleton.ScriptOpen(nullptr, 1) + script +
                      u"if (parent.student_id) document.sidetest.student_id.value = parent.student_id;\n"
                      u"if (parent.au_password) document.sidetest.au_password.value = parent.au_password;\n"
                      u"document.sidetest.curr_url.value = document.URL;\n" +
                      skeleton.ScriptClose(nullptr, 1));
        }
        const CString title = PlainCourseName(*side.Head());
        side.Both(side.FontStart() + (side.Sheet() ? u"<span class=\"sidetitle\" id=\"sidetitle\">" : u"<center>") +
                  title + (side.Sheet() ? u"</span>\n" : u"</center>\n"));
    }
    // There is no outer table only when the side table is on together with the tree or a style
    // sheet. With the side table on but neither of those, one table is still opened here.
    // GenSideBarEnd closes it under the same condition, so these options must not change in
    // between.
    if (side.OuterTable())
        side.Both(side.OuterTableOpen());
    return 0;
}


// Writes one chapter's entry between GenSideBar and GenSideBarEnd, in the order of the calls. The
// position must be that of the chapter's header, as the cast does not check it. Once past the
// first test, the chapter's folder is made whether or not the chapter is shown.
void CTovrin1Doc::GenSideBarChapter(int chapter, POSITION head)
{
    // In print, or with no side bar open, nothing at all is done, and the chapter's folder is not
    // made here either.
    if (iPrint || !gen.fpSide)
        return;
    SideWriter side(*this);
    const cChapHead* chapHead = static_cast<const cChapHead*>(lstElem.GetAt(head));

    // A heading marked hidden before the chapter's first page or activity
    // keeps the chapter out of the side bar; its folder is still made.
    bool hidden = false;
    POSITION pos = head;
    // Starts behind the chapter's own header, which would otherwise end the search at once.
    lstElem.GetNext(pos);
    while (pos) {
        const cElem* elem = static_cast<const cElem*>(lstElem.GetNext(pos));
        const int type = elem->GetType();
        if (type == CHAPHEAD || type == PAGEHEAD || type == QZHEAD || type == TMMHEAD || type == SBSHEAD ||
            type == TRYHEAD || type == TSTHEAD || type == DDHEAD)
            break;
        // A hidden heading directly after the chapter header counts. One that follows the first
        // page header does not, because the search has stopped at that page: it concerns the page,
        // not the chapter.
        if (type == HEAD && static_cast<const cHead*>(elem)->iOption2 != 0) {
            hidden = true;
            break;
        }
    }

    if (!hidden && side.Tree()) {
        if (!side.OuterTable())
            side.Both(u"<table class=\"side1\">");
        WriteSideTree(chapter, head, side.Page());
        if (!side.OuterTable())
            side.Both(u"</table><!-- class=\"side1\" -->\n");
    } else if (!hidden) {
        const bool sheet = side.Sheet();
        // With a style sheet and the side table the page has no outer table:
        // each chapter row gets one of its own.
        const bool ownTable = !side.OuterTable();
        // Tree entries and rows each need a table around them, so without an outer table every
        // shown chapter opens and closes its own.
        if (ownTable)
            side.Both(u"<table class=\"side1\">");
        // With a style sheet, or without the side table, each chapter has its own row. With the
        // side table and no style sheet, chapter 1 opens a row and the later chapters add their
        // cells to it: chapters 1 to 3 make one row of six cells. The row's end below is left out
        // in the same case.
        if (sheet)
            side.Both(u"<tr class=\"side1\">");
        else if (chapter == 1 || !side.SideTable())
            side.Both(u"<tr style=\"vertical-align:top;\" class=\"side1\">");

        CString text = u"<td class=\"sidetd\"><span class=\"sidetri\">\n";
        // The row starts either with the chapter's number or with the marker picture, never both.
        if (p_lastGen && p_lastGen->iTextNumbers == 1) {
            text += side.FontStart();
            // The number shown comes from iChapDispNo and need not equal the chapter's index. An
            // unnumbered chapter keeps its empty cell, so the titles still line up. For number 3
            // the cell holds a plain 3 with a style sheet, and a bold 3 with a full stop without
            // one.
            if (!gen.iChapUnnumbered[chapter])
                text.AppendFormat(sheet ? u"%ld" : u"&nbsp;<b>%ld.</b>", static_cast<long>(gen.iChapDispNo[chapter]));
            text += side.FontEnd() + u"</span></td>";
        } else {
            CString plainTitle;
            StripTags(chapHead->szTitle, &plainTitle, 0);
            // The marker is left out only for a test chapter whose title is blank once its tags
            // are gone; a title made of nothing but formatting therefore counts as blank.
            if (!(chapHead->iTestChap && plainTitle.Trim().IsEmpty()))
                text += u"<img src=\"images/" + AttrEscape(side.Picture(kSlotMarker)) + u"\" alt=\"\" />";
            text += u"</span></td>\n";
        }

        // The chapter's first page, or a test the server is asked for.
        const int savedChapter = iGenChap;
        // GetNavLinks is not given the chapter, so the document's current one is switched for the
        // call. It is put back at once, because the rest of the run works with it, for instance
        // when a test's definition file is written.
        iGenChap = chapter;
        NavLinks links;
        GetNavLinks(head, 5, u"sidebar" + gen.szExt, links);
        iGenChap = savedChapter;
        CString handler;
        // Needs both conditions: the next item is a test for the server, and the server makes the
        // tests. The handler ends with return false, so the browser does not also follow the
        // link's own address.
        if (links.nextIsSst && ServerMakesTests(gen.iReportMode, gen.iSst))
            handler.Format(u" onClick=\"document.sidetest.action.value='gentest';document.sidetest.lesson_id.value="
                           u"'%s';document.sidetest.submit(); return false;\" ",
                           ScriptAttrEscape(links.testName));
        text += sheet ? u"<td><span class=\"sidebut\">" : u"<td style=\"vertical-align:top;\"><span class=\"sidebut\">";
        // The request stands on the link itself, so that Enter asks for the
        // test as a click does; the test's name is no page to link to.
        if (handler.IsEmpty())
            text.AppendFormat(u"<a href=\"%s\" target=\"hub\">", AttrEscape(links.next));
        else
            text += u"<a href=\"#\"" + handler + u"target=\"hub\">";
        // The title keeps its formatting here; the stripped copy above served only to test for a
        // blank title.
        text += side.FontStart() + (sheet ? u"" : u"<b>") + chapHead->szTitle;
        text += CString(sheet ? u"" : u"</b>") + side.FontEnd() + u"</a></span></td>\n";
        // Matches the row opened above: with the side table and no style sheet the shared row
        // stays open for the next chapter's cells.
        if (sheet || !side.SideTable())
            text += u"</tr>\n";
        side.Both(text);
        if (ownTable)
            side.Both(u"</table><!-- class=\"side1\" -->\n");
    }
    MakeChapterFolder(chapter);
}

// Runs after the last chapter. It closes what GenSideBar left open, adds the bookmark buttons and
// the sound's player, and hands the finished stored markup to the page settings. Without an open
// side bar it returns 0 and changes nothing.
int CTovrin1Doc::GenSideBarEnd()
{
    if (!gen.fpSide)
        return 0;
    SideWriter side(*this);
    const bool sheet = side.Sheet();
    const CString save = SiteFieldText(p_txtList, &cTxtList::remember, IDS_SAVE_LABEL);
    const CString go = SiteFieldText(p_txtList, &cTxtList::loadlast, IDS_RESUME);
    const CString report = SiteFieldText(p_txtList, &cTxtList::commit, IDS_REPORT_LABEL);
    // Set by the course header. It drops the plain buttons and the picture buttons, and also those
    // profile lines that carry one of the label tokens.
    const bool noBookmarks = side.Head() && side.Head()->iSideOption;
    const CString borderless = sheet ? CString() : CString(u"style=\"border:none;\"");

    if (side.OuterTable())
        side.Both(u"</table>\n");
    side.Both(sheet ? u"<span class=\"savegoto\">\n" : u"<center><br/><br/>\n");

    // A picture button: its image with the label as alt and title.
    const auto pictureButton = [&](const char16_t* open, int slot, const CString& label, const char16_t* close,
                                   const char16_t* span) {
        CString button;
        // With a style sheet the button gets a named span to be styled by; without one the image
        // carries its own style that removes the border.
        if (sheet)
            button.Format(u"<span id=\"%s\">", span);
        button.AppendFormat(u"%s<img src=\"images/%s\" alt=\"%s\" title=\"%s\" %s />%s", open,
                            AttrEscape(side.Picture(slot)), AttrEscape(label), AttrEscape(label), borderless, close);
        if (sheet)
            button += u"</span>";
        button += u"\n";
        return button;
    };

    if (UsesLmsProfile(gen.iReportMode)) {
        // The labels are held by reference, so the three strings above must live as long as this
        // table does. Each letter is the token that stands for its label in the profile's lines.
        const struct {
            char16_t letter;
            const CString& label;
            int slot;
            const char16_t* span;
        } labels[] = {
            {u'x', save, kSlotSave, u"save"}, {u'y', go, kSlotGoto, u"goto"}, {u'q', report, kSlotReport, u"report"}};
        const CString scriptClose = Skeleton().ScriptClose(nullptr, 1);
        ForEachSlotLine(*this, kLmsSideBottom, [&](CString& line) {
            for (const auto& label : labels) {
                const CString token = TemplateTokens::Token(label.letter);
                // A line without any of the three tokens passes through this loop unchanged and is
                // still written.
                if (line.Find(token.GetString()) < 0)
                    continue;
                // Leaves the callback, so the whole line is dropped and not just its token. This
                // happens when the label is empty, bookmarks are off or the slot has a picture.
                // With a save picture in use, for example, the line with the x token goes and the
                // picture button after the loop takes its place.
                if (label.label.IsEmpty() || noBookmarks || side.SlotInUse(label.slot))
                    return;
                CString value = AttrEscape(label.label);
                if (sheet)
                    value = u"<span id=\"" + CString(label.span) + u"\">" + value + u"</span>";
                line.Replace(token.GetString(), value.GetString());
            }
            // In these lines the r token means the end of a script, unlike in the tree script,
            // where the same letter stands for a picture's name.
            line.Replace(TemplateTokens::Token(u'r').GetString(), scriptClose.GetString());
            side.Both(line);
        });
        // One picture in use is enough for all three buttons to be written, after the profile's
        // own lines.
        if (!noBookmarks && (side.SlotInUse(kSlotSave) || side.SlotInUse(kSlotGoto) || side.SlotInUse(kSlotReport))) {
            side.Both(pictureButton(u"<a href=\"#\" OnClick=\"SidSetBookmark();return false;\">", kSlotSave, save,
                                    u"</a>", u"save"));
            side.Both(pictureButton(u"<a href=\"#\" OnClick=\"SidGetBookmark();return false;\">", kSlotGoto, go,
                                    u"</a>", u"goto"));
            side.Both(pictureButton(u"<span OnClick=\"SidReport();return false;\">", kSlotReport, report,
                                    u"</span><br/>", u"report"));
        }
    } else if (!noBookmarks) {
        const bool savePicture = side.SlotInUse(kSlotSave);
        const bool goPicture = side.SlotInUse(kSlotGoto);
        // The form holds a text button for each action that has no picture, so it is left out
        // altogether when both have one.
        if (!(savePicture && goPicture)) {
            CString form = u"<form name=\"jnk\">\n";
            const auto textButton = [&](const char16_t* name, const CString& label, const char16_t* call,
                                        const char16_t* span) {
                if (sheet)
                    form.AppendFormat(u"<span id=\"%s\">", span);
                // The label wraps within the side bar's width rather than
                // widening the side bar past its frame.
                form.AppendFormat(u"<input type=\"button\" class=\"button\" width=\"40\" name=\"%s\" value=\"%s\" "
                                  u"style=\"white-space:normal;max-width:100%%\" OnClick=\"%s();\"/>\n",
                                  name, AttrEscape(label), call);
                if (sheet)
                    form += u"</span>";
            };
            if (!savePicture)
                textButton(u"Set", save, u"SetNorvCookie", u"save");
            if (!goPicture)
                textButton(u"Load", go, u"GetNorvCookie", u"goto");
            side.Both(form + u"</form>\n");
        }
        if (savePicture || goPicture) {
            side.Both(pictureButton(u"<a href=\"#\" OnClick=\"SetNorvCookie();return false;\">", kSlotSave, save,
                                    u"</a>", u"save"));
            side.Both(pictureButton(u"<a href=\"#\" OnClick=\"GetNorvCookie();return false;\">", kSlotGoto, go,
                                    u"</a>", u"goto"));
        }
    }

    // The side-bar sound's player.
    if (p_audio2) {
        // The writer puts the script into the page and also returns it, so the same text can go
        // into the stored markup once its picture paths are root-relative.
        const CString playIt = WritePlayItScript(side.Page(), u"graphics/");
        side.StoredOnly(PicturesRootRelative(playIt));
        const int kind = p_audio2->iKind;
        // Kinds 0, 5 and 6 get a script player. Any other kind gets a hidden embed, unless iHtml5
        // is set, in which case nothing more is written here.
        if (kind == 0 || kind == 5 || kind == 6) {
            const CString sound = WriteSoundScript(side.Page(), u"x", p_audio2->szFile, u"graphics/", 1,
                                                   p_audio2->szCaption.IsEmpty() ? CString()
                                                                                 : u" " + p_audio2->szCaption + u" ",
                                                   0);
            side.StoredOnly(PicturesRootRelative(sound));
        } else if (!p_audio2->iHtml5) {
            // The file name is escaped for the address first and for the attribute second, since
            // the address is what stands inside the attribute.
            side.Both(HiddenSoundEmbed(u"x", 0L, u"graphics/", AttrEscape(UrlComponentEscape(p_audio2->szFile)),
                                       p_audio2->szAttr));
        }
    }

    // Ends the span or centred block opened before the buttons, so it must follow the sound's
    // player as well.
    side.Both((sheet ? u"</span>\n" : u"</center>\n") + side.FontEnd());
    // Closes the block that GenSideBar began the stored markup with; the page has its body's
    // closing tag for this.
    side.StoredOnly(u"</div>\n");
    const PageSkeleton& skeleton = Skeleton();
    CString text;
    text.Format(u"%s\n%s\n", skeleton.BodyCloseTag(), skeleton.HtmlCloseTag());
    side.PageOnly(text);

    // Later pages carry their scripts inline, and frameless ones this side bar.
    iSideJs = 0;
    // PreparePageSkeleton copied this value into gen.page, so clearing the document's own is not
    // enough.
    gen.page.iSideJs = 0;
    // The stored markup is complete only now; whatever gen.page received when the skeleton was
    // prepared did not yet hold this side bar.
    gen.page.szSideHtml = gen.szSideHtml;
    // CloseRunFile closes the files itself, so gen must give them up first or they would be closed
    // twice. From here on gen.fpSide is null, and a further chapter or end call does nothing.
    FILE* page = gen.fpSide.release();
    FILE* script = gen.fpSideJs.release();
    // Both files are closed before either result is looked at, so a failure on the page does not
    // leave sidebar.js open. Without a script file the second call gets null and returns 0.
    const int pageResult = CloseRunFile(page, u"sidebar" + gen.szExt);
    const int scriptResult = CloseRunFile(script, u"sidebar.js");
    return pageResult < 0 || scriptResult < 0 ? -1 : 0;
}
