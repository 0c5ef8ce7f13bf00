// The standard script blocks at the top of every page: the style-sheet
// loader, the page position, the visibility and progress scripts, the course
// identifiers and the audio scripts.
//
// Values placed in the templates go through the escaper of the place they
// land in (each stock template names its tokens and their places), so a
// quote or "</script>" in a chapter title, a link or a file name cannot end
// the string or the script element it stands in.

#include "document/CTovrin1Doc.h"

#include "document/project/ProjectMessages.h"
#include "generator/CourseIdentity.h"
#include "generator/SiteScriptNames.h"
#include "generator/TemplateLines.h"
#include "model/elements/cPrintable.h"
#include "model/elements/cTestInfo.h"
#include "model/html/AppendPieces.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateReader.h"
#include "model/html/TemplateTokens.h"
#include "model/html/TokenText.h"
#include "platform/core/MessageBox.h"

namespace {

constexpr const char16_t* kPrintStyles = u"css/print.css";
constexpr const char16_t* kPagesScript = u"css/pages.js";
constexpr const char16_t* kPageVisScript = u"css/pagevis.js";
constexpr const char16_t* kPage2VisScript = u"css/page2vis.js";
constexpr const char16_t* kPageProgressScript = u"css/prog2.js";
constexpr const char16_t* kPlayItScript = u"css/playit.js";
constexpr const char16_t* kSoundScript = u"css/sound1.js";

// The printable settings' option that starts every page on a new sheet.

// Copies a template into the page with its tokens replaced; a template that
// cannot be opened is reported with its full path (message 14501) and gives
// -1.
int CopyScriptTemplate(FILE* file, const TemplateReader& reader, const CString& name, const TemplateTokens& tokens)
{
    // Kept from page to page, so that its room is allocated once a run.
    thread_local CString text;
    text.Empty();
    if (AppendTemplateText(reader, name, tokens, text.str())) {
        WriteHtmlText(file, text);
        return 0;
    }
    ReportFileProblem(reader.ProgDir() + name);
    return -1;
}

// The same for a template without tokens, which the run's cache hands over
// as it is.
int CopyScriptTemplate(FILE* file, const TemplateReader& reader, const CString& name)
{
    if (const TokenText* text = CachedTemplateText(reader, name)) {
        if (file)
            text->Write(file);
        return 0;
    }
    return CopyScriptTemplate(file, reader, name, TemplateTokens());
}

// The page-position tokens of css/pages.js. Pages outside the page sequence
// get -1 for every position and keep the course totals; for them the
// chapter number is tested right after the chapter text. Made for every
// page into the same set, which keeps its room.
const TemplateTokens& PagePositionTokens(const GenRunState& gen, int chapter, bool inSequence)
{
    const auto position = [inSequence](int value) { return inSequence ? value : -1L; };
    thread_local TemplateTokens tokens;
    tokens.Clear();
    tokens.AddNumber(u'a', position(gen.iCoursePageNo));
    tokens.AddNumber(u'b', gen.iPageTotal);
    tokens.AddNumber(u'c', position(gen.iItemNo));
    tokens.AddNumber(u'd', gen.iItemTotal);
    tokens.AddNumber(u'e', position(gen.iChapPageNo));
    tokens.AddNumber(u'f', position(gen.iChapPageTotal));
    if (inSequence)
        tokens.AddNumber(u'p', chapter);
    tokens.AddNumber(u'g', position(gen.iChapItemNo));
    tokens.AddNumber(u'h', position(gen.iChapItemTotal));
    tokens.AddScriptText(u'i', gen.szChapText);
    if (!inSequence)
        tokens.AddNumber(u'p', chapter);
    tokens.AddScriptText(u'j', gen.szChapTitle);
    tokens.AddNumber(u'k', gen.iPageKind);
    tokens.AddScriptText(u'l', gen.szNextLink);
    tokens.AddFlag(u'm', gen.iNextIsSst != 0);
    tokens.AddScriptText(u'n', gen.szPrevLink);
    tokens.AddFlag(u'o', gen.iPrevIsSst != 0);
    return tokens;
}

} // namespace

int CTovrin1Doc::WriteStyleLinks(FILE* file, int upOne)
{
    const PageSkeleton& page = Skeleton();
    const TemplateReader reader(szProgDir);
    const int plain = page.IsPlainHtml();
    // Only a generated sheet lies at the site root; a preview page is
    // written into the output folder itself.
    const CString prefix = upOne == 1 && cssGen.iSheetMode == 1 && iPreview == 0 ? u"../" : u"";
    const CString sheet = prefix + cssGen.GetSheetName();

    CString text;
    text.Format(plain ? u"<link rel=\"stylesheet\" href=\"%s\" type=\"text/css\"/>\n"
                      : u"<?xml-stylesheet href=\"%s\" type=\"text/css\"?>\n",
        AttrEscape(sheet));
    WriteHtmlText(file, text);

    page.ScriptOpen(file, 1);
    text.Format(u"/* To dynamically load a CSS file + vertical/horiz */\nvar css1 = \"%s\";\nvar iVert = %ld;\n"
                u"var iChild = %ld;\nvar bIsHtml = %ld;\n",
        JsEscape(sheet), cssGen.iVertical, upOne, plain);
    WriteHtmlText(file, text);
    // A missing loader is reported; the links below are still written.
    int result = CopyScriptTemplate(file, reader, kStyleLoader);
    page.ScriptClose(file, 1);

    CString portrait = cssGen.GetStyleJ();
    if (!portrait.Trim().IsEmpty()) {
        const CString escaped = AttrEscape(prefix);
        text.Format(plain ? u"<link rel=\"stylesheet\" media=\"only screen and (orientation:portrait) and "
                            u"(max-device-width:600px) \" href=\"%snv_portrait.css\"/>\n<link rel=\"stylesheet\" "
                            u"media=\"only screen and (orientation:landscape) and (max-device-width:600px) \" "
                            u"href=\"%snv_landscape.css\"/>\n"
                          : u"<?xml-stylesheet media=\"only screen and (orientation:portrait) \" "
                            u"href=\"%snv_portrait.css\"?>\n<?xml-stylesheet media=\"only screen and "
                            u"(orientation:landscape)\" href=\"%snv_landscape.css\"?>\n",
            escaped, escaped);
        WriteHtmlText(file, text);
    }

    if (iPrint) {
        TemplateTokens tokens;
        tokens.AddText(u'c', p_printable && p_printable->iOptions[kPrintPageBreak] ? u"always" : u"auto");
        if (CopyScriptTemplate(file, reader, kPrintStyles, tokens) < 0)
            result = -1;
    }
    return result;
}

int CTovrin1Doc::WritePagesScript(FILE* file)
{
    const PageSkeleton& page = Skeleton();
    const TemplateTokens& tokens = PagePositionTokens(gen, iGenChap, true);
    // Kept from page to page, so that its room is allocated once a run.
    thread_local CString script;
    script.Empty();
    // Read before the block opens: a missing template writes nothing.
    if (!AppendTemplateText(TemplateReader(szProgDir), kPagesScript, tokens, script.str())) {
        ReportFileProblem(szProgDir + kPagesScript);
        return -1;
    }
    page.ScriptOpen(file, 0);
    WriteHtmlText(file, script);
    page.ScriptClose(file, 0);
    return 0;
}

int CTovrin1Doc::WritePagesScriptNoPos(FILE* file)
{
    return CopyScriptTemplate(file, TemplateReader(szProgDir), kPagesScript, PagePositionTokens(gen, iGenChap, false));
}

int CTovrin1Doc::WritePageVisScript(FILE* file, int activity)
{
    const PageSkeleton& page = Skeleton();
    const TemplateReader reader(szProgDir);
    int result = 0;
    page.ScriptOpen(file, 0);
    if (activity == 0 && CopyScriptTemplate(file, reader, kPageVisScript) < 0)
        result = -1;
    if (CopyScriptTemplate(file, reader, kPage2VisScript) < 0)
        result = -1;
    page.ScriptClose(file, 0);
    return result;
}

int CTovrin1Doc::WriteProgReqScript(FILE* file)
{
    const PageSkeleton& page = Skeleton();
    int result = 0;
    page.ScriptOpen(file, 0);
    CString text;
    AppendPieces(text, {u"var scoreReq = ", static_cast<long long>(gen.iScoreReq), u";\nvar countReq = ",
                        static_cast<long long>(gen.iCountReq), u";\n"});
    WriteHtmlText(file, text);
    if (gen.iProgTrack > 0)
        result = CopyScriptTemplate(file, TemplateReader(szProgDir), kPageProgressScript);
    page.ScriptClose(file, 0);
    return result;
}

int CTovrin1Doc::WriteCourseIdScript(FILE* file)
{
    const PageSkeleton& page = Skeleton();
    page.ScriptOpen(file, 0);
    WriteHtmlText(file, CourseIdScriptLines(*this));
    page.ScriptClose(file, 0);
    return 0;
}

CString CTovrin1Doc::WritePlayItScript(FILE* file, const CString& graphicsPath)
{
    const PageSkeleton& page = Skeleton();
    TemplateTokens tokens;
    tokens.AddScriptText(u'r', graphicsPath);
    CString script;
    if (!ForEachTemplateLine(TemplateReader(szProgDir), kPlayItScript, [&](CString& line) {
            tokens.Apply(line);
            script += line + u" ";
        })) {
        TemplateReader::WarnMissing(szProgDir + kPlayItScript);
        return CString();
    }
    CString text = page.ScriptOpen(nullptr, 1) + script + page.ScriptClose(nullptr, 1);
    text.Replace(u"\r\n", u"\n");
    WriteHtmlText(file, text);
    return text;
}

CString CTovrin1Doc::WriteSoundScript(FILE* file, const CString& soundId, const CString& fileName,
                                      const CString& pathPrefix, int flag, const CString& caption, int isAddress)
{
    const PageSkeleton& page = Skeleton();
    // The block is opened forced, so the template closes it forced too:
    // while script parts go to separate files an unforced closing would be
    // empty and leave the page's script element open.
    const CString close = page.ScriptClose(nullptr, 1);
    const CString yToken = TemplateTokens::Token(u'y');
    TemplateTokens tokens;
    // The closing goes in first: a caption or name that holds the token
    // itself then stays text inside its string.
    tokens.AddText(u'y', close);
    tokens.AddScriptText(u'a', soundId);
    // A file beside the page is a path component; an address is used as it is.
    tokens.AddScriptText(u'b', isAddress ? fileName : UrlComponentEscape(fileName));
    tokens.AddScriptText(u'c', pathPrefix);
    tokens.AddFlag(u'd', flag != 0);
    tokens.AddNumber(u'e', isAddress);
    tokens.AddScriptText(u'f', caption);
    bool closedByTemplate = false;
    CString script;
    if (!ForEachTemplateLine(TemplateReader(szProgDir), kSoundScript, [&](CString& line) {
            if (line.Find(yToken.GetString()) >= 0)
                closedByTemplate = true;
            tokens.Apply(line);
            script += line;
        })) {
        TemplateReader::WarnMissing(szProgDir + kSoundScript);
        return CString();
    }
    CString text = page.ScriptOpen(nullptr, 1) + script;
    if (!closedByTemplate)
        text += close;
    text.Replace(u"\r\n", u"\n");
    WriteHtmlText(file, text);
    return text;
}
