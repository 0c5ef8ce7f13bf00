/*
 * Builds the fixed markup around a page's content from settings held by reference, so a changed
 * flag takes effect at the next call. The tag builders return text for the caller to write, the
 * script, font and colour operations pass theirs through Emit, and the layout wrappers write
 * straight to the file. IsPlainHtml chooses between the HTML and XML forms of the style-sheet
 * line, script wrappers and body colours. Opening and closing calls test the settings separately,
 * so those must not change between the two halves of a pair.
 */
#include "model/html/PageSkeleton.h"

#include "model/elements/ReportMode.h"
#include "model/html/TemplateTokens.h"
#include "model/text/AsciiLower.h"
#include "model/text/TextEncoding.h"
#include "platform/core/Resources.h"

#include <string_view>
#include <utility>

namespace {

constexpr UINT IDS_DOCTYPE = 106;
constexpr UINT IDS_DOCTYPE_FRAMESET = 107;

// Writes the text when a file is given; returns it either way.
CString Emit(FILE* file, CString text)
{
    if (file)
        WriteTextString(file, text);
    return text;
}

// A tag setting that switches its tag off: empty or "none".
bool IsOff(const CString& setting)
{
    CString trimmed = setting;
    trimmed.Trim();
    return trimmed.IsEmpty() || trimmed.CompareNoCase(u"none") == 0;
}

// The tag name of a setting: the text before its first blank.
CString TagName(const CString& setting)
{
    // A setting such as "body class=x" gives "body", so the closing tag carries no attributes.
    const int blank = setting.Find(u' ');
    return blank < 0 ? setting : setting.Left(blank);
}

// The result is a view into the caller's string and must not outlive it.
std::u16string_view TrimmedView(const CString& text)
{
    constexpr std::u16string_view kBlanks = u" \t\r\n\v\f";
    std::u16string_view view(text.str());
    const std::size_t first = view.find_first_not_of(kBlanks);
    if (first == std::u16string_view::npos)
        return {};
    view.remove_prefix(first);
    return view.substr(0, view.find_last_not_of(kBlanks) + 1);
}

// Whether the tag name of a setting (blanks around it not counting) is
// `name` (lower-case ASCII letters) in any letter case.
bool IsTagNamed(const CString& setting, std::u16string_view name)
{
    std::u16string_view tag = TrimmedView(setting);
    tag = tag.substr(0, tag.find(u' '));
    if (tag.size() != name.size())
        return false;
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (AsciiLower(tag[i]) != name[i])
            return false;
    }
    return true;
}

CString CloseTag(const CString& name)
{
    CString tag;
    tag.Format(u"</%s>", name);
    return tag;
}

} // namespace

PageSkeleton::PageSkeleton(const PageSettings& settings, LangMerger mergeLangAttrs)
    : m_set(settings), m_mergeLangAttrs(std::move(mergeLangAttrs))
{
}

void PageSkeleton::WriteDocType(FILE* file, int frameset) const
{
    if (!m_set.iPrint)
        WriteBom(file, m_set.iHtmlEnc);
    CString line;
    // A printable run ignores `frameset` and takes the ordinary document type.
    if (frameset && !m_set.iPrint) {
        line = LoadResString(IDS_DOCTYPE_FRAMESET);
    } else {
        line = LoadResString(IDS_DOCTYPE);
        if (m_set.tags.szDocType.GetLength() > 3)
            line = m_set.tags.szDocType;
    }
    // A line of one character or none counts as no document type, and nothing is written.
    if (line.GetLength() > 1)
        WriteTextString(file, line + u'\n');
}

CString PageSkeleton::HtmlOpenTag(const CString& pageAttrs, int level) const
{
    const CString& setting = m_set.tags.szHtml;
    if (IsOff(setting))
        return {};
    CString attrs = GetHtmlAttrs();
    // The merger runs only for pages that bring attributes; an empty std::function would throw
    // std::bad_function_call here.
    if (!pageAttrs.IsEmpty()) {
        CString merged;
        m_mergeLangAttrs(attrs, pageAttrs, merged);
        attrs = merged;
    }
    CString prefix;
    if (!IsPlainHtml() && level != 2) {
        // For a sheet "a.css" of mode 1, a page at level 1 gets "../a.css" in a normal run and
        // "a.css" in a preview.
        CString href = level == 1 && m_set.iSheetMode == 1 && !m_set.iPreview ? u"../" : u"";
        href += m_set.szSheetName;
        if (m_set.SheetInUse())
            prefix.Format(u"<?xml-stylesheet href=\"%s\" type=\"text/css\"?>\n", href);
    }
    CString tag;
    tag.Format(u"%s<%s %s>", prefix, setting, attrs);
    return tag;
}

CString PageSkeleton::HtmlCloseTag() const
{
    return IsOff(m_set.tags.szHtml) ? CString() : CloseTag(TagName(m_set.tags.szHtml));
}

CString PageSkeleton::HeadOpenTag() const
{
    if (IsOff(m_set.tags.szHead))
        return {};
    CString tag;
    tag.Format(u"<%s>", m_set.tags.szHead);
    return tag;
}

CString PageSkeleton::HeadCloseTag() const
{
    return IsOff(m_set.tags.szHead) ? CString() : CloseTag(TagName(m_set.tags.szHead));
}

CString PageSkeleton::BodyOpenTag() const
{
    // BodyCloseTag makes the same IsOff test, so a span opened here is also closed as a span.
    const CString setting = IsOff(m_set.tags.szBody) ? CString(u"span") : m_set.tags.szBody;
    CString tag;
    tag.Format(u"<%s ", setting);
    return tag;
}

CString PageSkeleton::BodyCloseTag() const
{
    return CloseTag(IsOff(m_set.tags.szBody) ? CString(u"span") : TagName(m_set.tags.szBody));
}

CString PageSkeleton::GetHtmlAttrs() const
{
    return m_set.tags.szLang;
}

// Asked several times for every page while the settings stay the same: the
// answer is worked out again only when one of them changed.
int PageSkeleton::IsPlainHtml() const
{
    const PageTagSettings& tags = m_set.tags;
    PlainHtmlAnswer& last = m_plainHtml;
    // Compares exactly the three settings the answer depends on; a setting added to the rule below
    // must be compared and stored here too. The method is const but writes m_plainHtml, so
    // concurrent calls on one skeleton need outside locking.
    if (last.known && tags.szExt.str() == last.ext.str() && tags.szHtml.str() == last.html.str() &&
        tags.szBody.str() == last.body.str())
        return last.plain;
    const std::u16string_view ext = TrimmedView(tags.szExt);
    // ".xhtml" and ".XML" count as XML, ".htm" does not. The size test comes first because it
    // guards ext[1].
    const bool xmlExt = ext.size() >= 2 && ext[0] == u'.' && AsciiLower(ext[1]) == u'x';
    // Attributes after the tag name do not matter, but a tag switched off with "none" fails the
    // name test and makes the answer 0.
    last.plain = !xmlExt && IsTagNamed(tags.szHtml, u"html") && IsTagNamed(tags.szBody, u"body");
    last.ext = tags.szExt;
    last.html = tags.szHtml;
    last.body = tags.szBody;
    last.known = true;
    return last.plain;
}

CString PageSkeleton::ScriptOpen(FILE* file, int force) const
{
    // ScriptClose makes the same test, so both calls need the same `force`; otherwise one half of
    // the wrapper would be missing.
    if (m_set.iSideJs && !force)
        return {};
    CString text = u"\n<script type=\"text/javascript\">\n";
    if (!IsPlainHtml())
        text += u"<![CDATA[\n";
    return Emit(file, std::move(text));
}

CString PageSkeleton::ScriptClose(FILE* file, int force) const
{
    if (m_set.iSideJs && !force)
        return {};
    CString text = IsPlainHtml() ? u"" : u"\n]]>\n";
    text += u"</script>\n";
    return Emit(file, std::move(text));
}

CString PageSkeleton::BodyColorAttrs(FILE* file, int upOne) const
{
    const char16_t* prefix = upOne == 1 ? u"../" : u"";
    CString attrs;
    if (IsPlainHtml()) {
        // Bit 0 suppresses the background picture along with the page colour, since the picture is
        // handled inside this branch.
        if (!(m_set.iPageColourOpts & 1)) {
            const COLORREF page = m_set.clrPage;
            // Red is the lowest byte of a COLORREF, so 0x0000FF is written as "#ff0000".
            attrs.Format(u"BGCOLOR=\"#%02x%02x%02x\" ", GetRValue(page), GetGValue(page), GetBValue(page));
            // A picture name of three characters or fewer counts as no picture.
            if (!m_set.iNoBackImage && m_set.szMainBackImage.GetLength() > 3)
                attrs.AppendFormat(u" BACKGROUND=\"%simages/%s\" ", prefix, m_set.szMainBackImage);
        }
        if (m_set.iFontMarkup) {
            if (m_set.font) {
                const PageFont& f = *m_set.font;
                attrs.AppendFormat(
                    u" LINK=\"#%02x%02x%02x\" VLINK=\"#%02x%02x%02x\"  ALINK=\"#%02x%02x%02x\" TEXT=\"#%02x%02x%02x\" ",
                    GetRValue(f.clrLink), GetGValue(f.clrLink), GetBValue(f.clrLink),
                    GetRValue(f.clrVisited), GetGValue(f.clrVisited), GetBValue(f.clrVisited),
                    GetRValue(f.clrHover), GetGValue(f.clrHover), GetBValue(f.clrHover),
                    GetRValue(f.clrText), GetGValue(f.clrText), GetBValue(f.clrText));
            } else {
                // Without a page-text font only fixed link and active-link colours are written;
                // visited links and text keep the browser's own.
                attrs += u"LINK=\"#1238D6\" ALINK=\"#1238D6\" ";
            }
        }
    }
    return Emit(file, std::move(attrs));
}

const PageFont* PageSkeleton::FontOfKind(int kind) const
{
    // A missing side-bar or menu font falls back to the page-text font; the result is null only
    // when that is missing as well.
    if (kind == 1 && m_set.font2)
        return &*m_set.font2;
    if (kind == 2 && m_set.font3)
        return &*m_set.font3;
    return m_set.font ? &*m_set.font : nullptr;
}

CString PageSkeleton::FontStart(FILE* file, int kind) const
{
    // FontEnd looks the font up again, so it must be given the same kind for the start and end
    // markup to match.
    const PageFont* font = m_set.iFontMarkup ? FontOfKind(kind) : nullptr;
    return Emit(file, font ? font->szOpen : CString());
}

CString PageSkeleton::FontEnd(FILE* file, int kind) const
{
    const PageFont* font = m_set.iFontMarkup ? FontOfKind(kind) : nullptr;
    return Emit(file, font ? font->szClose : CString());
}

void PageSkeleton::WriteOuterDiv(FILE* file, int open, const CString& pageFile, int atRoot) const
{
    if (!m_set.SheetInUse())
        return;
    if (open) {
        WriteTextString(file, u"<div class=\"outer1\">\n");
        return;
    }
    if (m_set.iFrameless == 1 && !m_set.iPrint) {
        const char16_t* path = atRoot ? u"" : u"../";
        // With every chapter a unit of its own the side bar is hidden, as
        // the style sheet hides it.
        const bool chapterUnits = m_set.iChapUnits > 0 && ReportsThroughRunTime(m_set.iReportMode);
        if (!chapterUnits) {
            // The replacements work on a copy, because the settings' markup still holds "$path"
            // for the next page.
            CString side = m_set.szSideHtml;
            side.Replace(kPathToken, path);
            // With the extension ".htm" and the page file "p3.htm", "sidebar.htm" in the markup
            // becomes "p3.htm".
            side.Replace((u"sidebar" + m_set.szExt).GetString(), pageFile.GetString());
            WriteTextString(file, side + u'\n');
        }
        CString menu = m_set.szMenuHtml;
        menu.Replace(kPathToken, path);
        WriteTextString(file, menu + u'\n');
    }
    WriteTextString(file, u"</div>\n");
}

void PageSkeleton::WriteBanner(FILE* file, const std::optional<CString>& text, const char16_t* divOpen,
                               int atRoot) const
{
    // Only a printable run without iPrintHeader leaves the banner out, and even then a call with
    // `atRoot` set writes it.
    const bool shown = !m_set.iPrint || m_set.iPrintHeader || atRoot;
    if (!shown || !text)
        return;
    const bool sheet = m_set.SheetInUse();
    CString out = sheet ? divOpen : u"";
    CString body = *text;
    // The banner is written as for a chapter page; pages at the root and the
    // printable version (one file at the root) reach the pictures directly.
    if (atRoot || m_set.iPrint) {
        // For example, "../graphics/a.gif" becomes "graphics/a.gif".
        body.Replace(u"../graphics/", u"graphics/");
        body.Replace(u"../images/", u"images/");
    }
    out += body;
    out += u'\n';
    if (sheet)
        out += u"</div>";
    WriteTextString(file, out);
}

void PageSkeleton::WriteHeaderDiv(FILE* file, int atRoot) const
{
    // This div is opened even when there is no header or style sheet. WriteFooterDiv closes it
    // under the same test, so a printable run must call both.
    if (m_set.iPrint)
        WriteTextString(file, u"<div class=\"pagetext\">\n");
    WriteBanner(file, m_set.header, u"<div class=\"header\">", atRoot);
}

void PageSkeleton::WriteFooterDiv(FILE* file, int atRoot) const
{
    WriteBanner(file, m_set.footer, u"<div class=\"footer\">", atRoot);
    if (m_set.iPrint)
        WriteTextString(file, u"</div>\n");
}

void PageSkeleton::ClosePage(FILE* file, const CString& pageFile, int atRoot, bool wrapperOpen, bool endTags) const
{
    // Closes from the inside out: the footer belongs within the wrapper, and the wrapper must end
    // before WriteOuterDiv adds the side bar and menu inside the outer div.
    WriteFooterDiv(file, atRoot);
    if (wrapperOpen)
        WriteTextString(file, u"</div>\n");
    WriteOuterDiv(file, 0, pageFile, atRoot);
    if (endTags)
        WriteEndTags(file);
}

void PageSkeleton::WriteEndTags(FILE* file) const
{
    // With the root tag switched off HtmlCloseTag is empty, which leaves a blank line after the
    // body's end tag.
    WriteTextString(file, BodyCloseTag() + u"\n" + HtmlCloseTag() + u"\n");
}
