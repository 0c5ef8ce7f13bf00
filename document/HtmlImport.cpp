/*
 * Turns an HTML page into the elements of an import. DecodeHtmlPage makes text of the bytes,
 * ScanHtmlPage walks the tags once and sorts the text into title, head markup, body and
 * attributes, and MakeImportElems builds elements from these parts. During the scan, files named
 * in parentheses or in certain tag attributes are copied to the working folder and their
 * references rewritten by way of CopyReference; a refused reference stays as it was.
 * FreeImportKinds stands apart from this path: it tells which kinds the page around a place in the
 * list can still take.
 */
#include "document/HtmlImport.h"

#include "document/CTovrin1Doc.h"
#include "document/ElemTypeChecks.h"
#include "document/RelativeReference.h"
#include "document/project/ElemFactory.h"
#include "model/elements/ElemType.h"
#include "model/elements/cHead.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cSbsHead.h"
#include "model/html/CollapseScriptBlankLines.h"
#include "model/html/TagAttribute.h"
#include "platform/core/AsciiLower.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LittleEndian.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// The types whose heads take a kind, in the order of the availability flags.
constexpr int kFlagTypes[HtmlImportKinds::kCount] = {TRYHEAD, TMMHEAD, SBSHEAD, DDHEAD, TSTHEAD, QZHEAD};
// Index of DDHEAD in kFlagTypes; the two must change together.
constexpr int kDrillDownFlag = 3;
// A page holds at most this many drill-downs.
constexpr int kMaxDrillDowns = 6;

struct KindCounter {
    HtmlImportKinds kinds;
    int drillDowns = 0;

    // One element of a type uses up that type's flag. Drill-downs are only counted, so that
    // FreeImportKinds can compare their number with the limit.
    void Count(int type)
    {
        for (int i = 0; i < HtmlImportKinds::kCount; ++i)
            if (type == kFlagTypes[i] && i != kDrillDownFlag)
                kinds.iAvail[i] = 0;
        if (type == DDHEAD)
            ++drillDowns;
    }
};

bool IsBlankOrLineBreak(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Nothing but carriage returns, line feeds and blanks.
bool IsEmptyText(std::u16string_view text)
{
    for (const char16_t c : text)
        if (c != u'\r' && c != u'\n' && c != u' ')
            return false;
    return true;
}

bool IsPlainFileBelow(const CString& root, const CString& relative)
{
    FILE* file = OpenFileBeneath(root, relative, "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

// Copies the file a reference names into the working folder. The new
// reference, "../graphics/" and the name as the reference writes it, or
// nothing when the reference is refused.
std::optional<CString> CopyReference(const CString& value, const HtmlImportFolders& folders)
{
    // Without a working folder there is nowhere to copy to, so the reference is refused and the
    // page keeps it.
    if (folders.szWorkFolder.IsEmpty())
        return std::nullopt;
    const std::optional<CString> relative = RelativeReference(value);
    if (!relative || !IsPlainFileBelow(folders.szPageFolder, *relative))
        return std::nullopt;
    CString written = value;
    written.Replace(u'\\', u'/');
    // The page keeps its own spelling of the name, while the copy is named from the resolved path.
    // A value without a slash gives -1 + 1 = 0 and is taken whole; "pics\a.gif" leads to
    // "../graphics/a.gif".
    const CString writtenName = written.Mid(written.ReverseFind(u'/') + 1);
    const CString name = relative->Mid(relative->ReverseFind(u'/') + 1);
    // A copy that fails keeps the new reference: the site then lacks one
    // picture rather than pointing outside its folders.
    CopyFileBeneath(folders.szPageFolder, *relative, folders.szWorkFolder, name);
    return u"../graphics/" + writtenName;
}

CString ReplaceValue(const CString& tag, const TagAttributeValue& at, const CString& value)
{
    return tag.Left(at.start) + value + tag.Mid(at.start + at.length);
}

// The characters that end a file name inside parentheses on its left; the
// right side also stops at folder separators.
constexpr std::u16string_view kLeftDelims = u"'\"<;>{}*$#=@!`|,:[]";

bool IsLeftDelim(char16_t c) { return kLeftDelims.find(c) != std::u16string_view::npos; }
bool IsRightDelim(char16_t c) { return IsLeftDelim(c) || c == u'/' || c == u'\\'; }

// No file name a page refers to is longer; longer candidates are not tried.
constexpr std::size_t kMaxCandidate = 1024;

// Looks for a file name around each dot of one group. A name reaches left to a delimiter, across
// folder separators, but right only to a delimiter or separator. In "'../pics/a.gif'" the leading
// dots give "..", which is passed over, and the last dot gives "../pics/a.gif".
std::u16string CopyGroupFiles(std::u16string group, const HtmlImportFolders& folders)
{
    // The dots of one name share its ends: each is found once, from where
    // the previous dot's search stopped, so a long run of dots stays linear.
    constexpr std::size_t kNone = std::u16string::npos;
    std::size_t lastDot = kNone;
    std::size_t lastFirst = 0;
    std::size_t lastEnd = 0;
    for (std::size_t dot = group.find(u'.', 1); dot != kNone; dot = group.find(u'.', dot + 1)) {
        std::size_t first = dot;
        while (first > 0 && !IsLeftDelim(group[first - 1])) {
            // Reaching the previous dot means that no delimiter lies between, so that dot's left
            // end holds for this one too.
            if (first - 1 == lastDot) {
                first = lastFirst;
                break;
            }
            --first;
        }
        std::size_t end = dot + 1;
        if (lastDot != kNone && dot < lastEnd) {
            end = lastEnd;
        } else {
            while (end < group.size() && !IsRightDelim(group[end]))
                ++end;
        }
        // Both dots of "a.b.gif" span the same name, which is tried only for the first of them.
        const bool tried = lastDot != kNone && first == lastFirst && end == lastEnd;
        lastDot = dot;
        lastFirst = first;
        lastEnd = end;
        if (tried || end - first > kMaxCandidate)
            continue;
        CString candidate(std::u16string_view(group).substr(first, end - first));
        candidate.Trim();
        if (candidate == u"." || candidate == u"..")
            continue;
        const std::optional<CString> reference = CopyReference(candidate, folders);
        if (!reference)
            continue;
        // Trimming may have moved the candidate's start to the right of first, so its place is
        // looked up again.
        const std::size_t at = group.find(candidate.str(), first);
        group.replace(at, static_cast<std::size_t>(candidate.GetLength()), reference->str());
        // The search goes on behind the inserted reference, whose own dots would otherwise be
        // tried. The remembered ends are dropped because the replacement can shift the text.
        dot = at + static_cast<std::size_t>(reference->GetLength()) - 1;
        lastDot = kNone;
    }
    return group;
}

CString AttributesAfterName(const CString& tag, int nameLength)
{
    // nameLength includes the '<', so "<html lang=en>" with 5 gives " lang=en", its leading blank
    // kept. An unclosed tag has no '>' to drop.
    CString attributes = tag.Mid(nameLength);
    if (attributes.Right(1) == u">")
        attributes = attributes.Left(attributes.GetLength() - 1);
    attributes.Replace(u'\r', u' ');
    attributes.Replace(u'\n', u' ');
    return attributes;
}

// Works in one pass over the old text, so inserted text is not searched again. An empty `from`
// must not be passed: the search would never advance.
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start, std::u16string::npos);
    text = std::move(out);
}

// The file references of a tag with attributes, by tag name.
CString CopyTagFiles(const CString& tag, const std::u16string& name, const HtmlImportFolders& folders)
{
    // The name was cut from the lower-cased page, so plain comparison is enough.
    if (name == u"link")
        return CopyAttrFile(tag, u"href", folders);
    if (name == u"object")
        return CopyAttrFile(tag, u"data", folders);
    if (name == u"img" || name == u"frame" || name == u"iframe" || name == u"script")
        return CopyAttrFile(tag, u"src", folders);
    if (name == u"body")
        return CopyAttrFile(tag, u"background", folders);
    if (name == u"param")
        return CopyParamFile(tag, folders);
    return tag;
}

void EmptyBlank(CString& text)
{
    if (IsEmptyText(text.str()))
        text.Empty();
}

// The vector owns the new element and the returned pointer only borrows it; it stays valid when
// the vector grows, as the element itself does not move. The cast is unchecked, so T must fit what
// CreateElem makes for the type.
template <class T>
T* AppendElem(std::vector<std::unique_ptr<cElem>>& elems, int type)
{
    elems.emplace_back(CreateElem(type));
    return static_cast<T*>(elems.back().get());
}

} // namespace

// Walks back from place (the list's head when it is null) to the nearest page, chapter or class
// head, then forward to the end of the page, counting what it meets. If the walk back finds no
// page head, the first one ahead opens the page instead; with none there either, all flags end as
// 0.
HtmlImportKinds FreeImportKinds(const CObList& list, POSITION place)
{
    KindCounter counter;
    for (int& avail : counter.kinds.iAvail)
        avail = 1;
    if (!place)
        place = list.GetHeadPosition();
    int inPage = 0;
    for (POSITION pos = place; pos;) {
        const int type = TypeAt(list, pos);
        if (type == PAGEHEAD || type == CHAPHEAD || type == CLASSHEAD) {
            inPage = type == PAGEHEAD ? 1 : 0;
            break;
        }
        counter.Count(type);
        list.GetPrev(pos);
    }
    POSITION pos = place;
    // The walk back has already dealt with the element at place, so the forward walk starts behind
    // it and nothing is counted twice.
    if (pos)
        list.GetNext(pos);
    while (pos) {
        const int type = TypeAt(list, pos);
        list.GetNext(pos);
        if (type == CHAPHEAD && inPage)
            break;
        if (type == PAGEHEAD) {
            if (inPage)
                break;
            inPage = 1;
            continue;
        }
        counter.Count(type);
    }
    HtmlImportKinds kinds = counter.kinds;
    // Five drill-downs leave the flag set; from the sixth on it is cleared.
    if (counter.drillDowns >= kMaxDrillDowns)
        kinds.iAvail[kDrillDownFlag] = 0;
    kinds.bInPage = inPage;
    if (!inPage)
        for (int& avail : kinds.iAvail)
            avail = 0;
    return kinds;
}

CString DecodeHtmlPage(std::string_view bytes)
{
    // Byte-order marks are tested first, so a mark wins over the charset the page declares.
    if (bytes.starts_with("\xFF\xFE"))
        return LittleEndianUnits(bytes, 2);
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return MultiByteToWide(CP_UTF8, bytes.substr(3));
    std::string lower(bytes);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    UINT codePage = CP_ACP;
    if (const std::size_t at = lower.find("charset"); at != std::string::npos) {
        const std::size_t start = std::min(at + 7, lower.size());
        // Takes the text from behind the first "charset" to the next '>', or to the end without
        // one. From charset="UTF-8"> this leaves ="utf-8", and the steps below reduce it to utf-8.
        // Any other charset leaves the ANSI code page in force.
        std::string declared = lower.substr(start, lower.find('>', start) - start);
        if (const std::size_t equals = declared.find('='); equals != std::string::npos)
            declared = declared.substr(equals + 1);
        std::erase_if(declared, [](char c) { return c == '\'' || c == '"' || c == ' '; });
        if (declared.find("utf-8") != std::string::npos)
            codePage = CP_UTF8;
    }
    return MultiByteToWide(codePage, bytes);
}

CString CopyAttrFile(const CString& tag, const CString& attribute, const HtmlImportFolders& folders)
{
    const TagAttributeValue at = FindTagAttribute(tag, attribute, UnclosedQuote::RunsToTagEnd);
    if (at.start < 0)
        return tag;
    const std::optional<CString> reference = CopyReference(tag.Mid(at.start, at.length), folders);
    return reference ? ReplaceValue(tag, at, *reference) : tag;
}

CString CopyParamFile(const CString& tag, const HtmlImportFolders& folders)
{
    const TagAttributeValue name = FindTagAttribute(tag, u"name", UnclosedQuote::RunsToTagEnd);
    // The name only has to contain "file" in any case, so both FileName and srcfile lead on to the
    // value.
    if (name.start < 0 || tag.Mid(name.start, name.length).MakeLower().Find(u"file") < 0)
        return tag;
    return CopyAttrFile(tag, u"value", folders);
}

CString CopyParenFiles(const CString& text, const HtmlImportFolders& folders)
{
    const std::u16string& in = text.str();
    std::u16string out;
    out.reserve(in.size());
    std::size_t done = 0;
    for (std::size_t open = in.find(u'('); open != std::u16string::npos;) {
        const std::size_t close = in.find(u')', open + 1);
        if (close == std::u16string::npos)
            break;
        const std::size_t next = in.find(u'(', open + 1);
        // A nested '(' ends the group early and opens the next: "f(a.gif, g(b.gif))" gives the
        // groups "a.gif, g" and "b.gif". When no further '(' follows, next is npos, the largest
        // value, and the ')' is taken.
        const std::size_t end = next < close ? next : close;
        out.append(in, done, open + 1 - done);
        out += CopyGroupFiles(in.substr(open + 1, end - open - 1), folders);
        done = end;
        open = next < close ? next : in.find(u'(', close + 1);
    }
    out.append(in, done, std::u16string::npos);
    return out;
}

CString GetBodyAttrs(const CString& tag)
{
    int name = 1;
    while (name < tag.GetLength() && !IsBlankOrLineBreak(tag[name]) && tag[name] != u'>')
        ++name;
    return AttributesAfterName(tag, name);
}

HtmlPageParts ScanHtmlPage(CString text, const HtmlImportFolders& folders)
{
    CollapseScriptBlankLines(text);
    // This is a reference, so the replacements below change text itself before CopyParenFiles gets
    // it.
    std::u16string& normal = text.str();
    ReplaceAll(normal, u"</p>\r\n\r\n", u"</p>\r\n");
    ReplaceAll(normal, u"</P>\r\n\r\n", u"</P>\r\n");
    ReplaceAll(normal, u"\r\n\r\n<p>", u"<p>");
    ReplaceAll(normal, u"\r\n\r\n<P>", u"<P>");
    ReplaceAll(normal, u"</p>\n\n", u"</p>\r\n");
    ReplaceAll(normal, u"</P>\n\n", u"</P>\r\n");
    ReplaceAll(normal, u"\n\n<p>", u"<p>");
    ReplaceAll(normal, u"\n\n<P>", u"<P>");
    const std::u16string page = CopyParenFiles(text, folders).str();

    // Must be made after the copying above, which can change lengths: the loop uses offsets found
    // in page to cut tag names out of lower.
    const std::u16string lower = AsciiLower(page);
    // A page may lack opening tags. With "</head" but no "<head" it starts inside the head, and
    // without "<body" it counts as body from the start.
    bool headMode = lower.find(u"</head") != std::u16string::npos && lower.find(u"<head") == std::u16string::npos;
    bool bodyMode = lower.find(u"<body") == std::u16string::npos;
    bool titleMode = false;
    HtmlPageParts parts;
    std::u16string title;
    std::u16string output;
    // Text goes to the title while one is open, else to the output when inside head or body.
    // Elsewhere it is dropped, as are runs of nothing but blanks and line breaks.
    const auto keep = [&](std::u16string_view run) {
        if (IsEmptyText(run))
            return;
        if (titleMode)
            title += run;
        else if (headMode || bodyMode)
            output += run;
    };
    std::size_t i = 0;
    while (i < page.size()) {
        const std::size_t open = page.find(u'<', i);
        if (open == std::u16string::npos) {
            keep(std::u16string_view(page).substr(i));
            break;
        }
        // A '<' before a blank is text, as in "a < b"; it is kept with the run before it and the
        // scan resumes just behind it.
        if (open + 1 < page.size() && page[open + 1] == u' ') {
            keep(std::u16string_view(page).substr(i, open + 1 - i));
            i = open + 1;
            continue;
        }
        keep(std::u16string_view(page).substr(i, open - i));
        const std::size_t close = page.find(u'>', open);
        // A tag that is never closed takes the rest of the page, so i still advances and the loop
        // ends.
        const std::size_t end = close == std::u16string::npos ? page.size() : close + 1;
        CString tag(page.substr(open, end - open));
        i = end;
        std::size_t nameEnd = open + 1;
        while (nameEnd < end && !IsBlankOrLineBreak(page[nameEnd]) && page[nameEnd] != u'>')
            ++nameEnd;
        const std::u16string name = lower.substr(open + 1, nameEnd - open - 1);
        const bool attributes = nameEnd < end && IsBlankOrLineBreak(page[nameEnd]);
        if (attributes) {
            tag = CopyTagFiles(tag, name, folders);
            if (name == u"body")
                parts.szBodyAttrs = GetBodyAttrs(tag);
        }
        if (name == u"head") {
            headMode = true;
        } else if (name == u"/head") {
            headMode = false;
            // Head and body share one output: what was gathered up to here becomes the head
            // markup, and clearing it lets the body start empty.
            parts.szHeadMarkup = output;
            output.clear();
        } else if (name == u"title") {
            titleMode = true;
        } else if (name == u"/title") {
            titleMode = false;
            std::erase_if(title, [](char16_t c) { return c == u'\r' || c == u'\n'; });
            parts.szTitle = CString(title).Trim();
            // The trimmed title is stored back, so the text of a further title element is appended
            // to it.
            title = parts.szTitle.str();
        } else if (name == u"body") {
            bodyMode = true;
        } else if (name == u"/body") {
            bodyMode = false;
        } else if (name == u"html" || name == u"/html") {
            if (attributes && name == u"html")
                parts.szHtmlAttrs = AttributesAfterName(tag, 5);
        } else {
            if (headMode || bodyMode)
                output += tag.str();
            if (titleMode && attributes)
                title += tag.str();
        }
    }
    // A title still open at the end of the page is taken as far as it was gathered.
    if (titleMode)
        parts.szTitle = CString(title).Trim();
    parts.szBody = output;
    return parts;
}

int ImportHeadType(int kind)
{
    switch (kind) {
    case kImportTryThis: return TRYHEAD;
    case kImportTellMore: return TMMHEAD;
    case kImportStepByStep: return SBSHEAD;
    case kImportTest: return TSTHEAD;
    case kImportQuiz: return QZHEAD;
    case kImportDrillDown: return DDHEAD;
    default: return PAGEHEAD;
    }
}

// Blank parts are emptied first, so that they alone do not call for a HEAD element. Each kind puts
// its own head element first, then the HEAD element if there is one, then its remaining elements;
// the kinds differ in which element and text take the title and body.
std::vector<std::unique_ptr<cElem>> MakeImportElems(int kind, const HtmlPageParts& parts, const HtmlImportOmit& omit)
{
    std::unique_ptr<cElem> heading;
    CString head = parts.szHeadMarkup;
    CString bodyAttrs = parts.szBodyAttrs;
    CString htmlAttrs = parts.szHtmlAttrs;
    EmptyBlank(head);
    EmptyBlank(bodyAttrs);
    EmptyBlank(htmlAttrs);
    const bool allOmitted = omit.bHead && omit.bBodyAttrs && omit.bHtmlAttrs;
    if (!allOmitted && (!head.IsEmpty() || !bodyAttrs.IsEmpty() || !htmlAttrs.IsEmpty())) {
        auto* extra = static_cast<cHead*>(CreateElem(HEAD));
        // Owns the element from here until addHeading moves it into elems, behind the kind's own
        // head.
        heading.reset(extra);
        extra->iNoTopNav = 0;
        extra->iOption2 = 0;
        extra->SetText(omit.bHead ? CString() : head);
        extra->SetText2(omit.bBodyAttrs ? CString() : bodyAttrs);
        extra->SetText3(omit.bHtmlAttrs ? CString() : htmlAttrs);
    }
    std::vector<std::unique_ptr<cElem>> elems;
    const auto addHeading = [&] {
        if (heading)
            elems.push_back(std::move(heading));
    };
    switch (kind) {
    case kImportTryThis:
    case kImportTellMore:
    case kImportDrillDown: {
        const int headType = ImportHeadType(kind);
        cElem* first = AppendElem<cElem>(elems, headType);
        first->SetText(parts.szTitle);
        addHeading();
        // These three kinds keep only the title in their head element; the body goes into a text
        // element of the matching type.
        const int textType = kind == kImportTryThis ? TRYTXT : kind == kImportTellMore ? TMMTXT : DDTXT;
        AppendElem<cElem>(elems, textType)->SetText(parts.szBody);
        break;
    }
    case kImportStepByStep: {
        auto* steps = AppendElem<cSbsHead>(elems, SBSHEAD);
        steps->SetText2(parts.szTitle);
        steps->SetTitle(CString());
        steps->SetText3(parts.szBody);
        addHeading();
        // The body already sits in the head's third text, so these two elements are added without
        // setting a text.
        AppendElem<cElem>(elems, SBSTXT);
        AppendElem<cElem>(elems, SBSMORE);
        break;
    }
    case kImportTest: {
        AppendElem<cElem>(elems, TSTHEAD)->SetText(parts.szTitle);
        addHeading();
        AppendElem<cElem>(elems, TSTPARM)->SetText(parts.szBody);
        break;
    }
    case kImportQuiz: {
        auto* quiz = AppendElem<cQzHead>(elems, QZHEAD);
        quiz->SetTitle(parts.szTitle);
        quiz->SetText(parts.szBody);
        addHeading();
        break;
    }
    default: {
        // Like a quiz, a page holds both title and body in its head element. A kind without a case
        // of its own also ends here, in line with the PAGEHEAD default of ImportHeadType.
        auto* page = AppendElem<cPageHead>(elems, PAGEHEAD);
        page->SetTitle(parts.szTitle);
        page->SetText(parts.szBody);
        addHeading();
        break;
    }
    }
    return elems;
}
