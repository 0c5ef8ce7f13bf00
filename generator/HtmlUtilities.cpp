/*
 * Finds references in HTML by plain text search, without parsing tags. One path puts kPathToken
 * before relative href values, leaving those that IsAbsoluteRef accepts; the other copies pictures
 * named in img tags from szTempDir to ./graphics/. That target is relative, so the output folder
 * must be the current one by then.
 */
#include "generator/HtmlUtilities.h"

#include "document/CTovrin1Doc.h"
#include "model/html/TemplateTokens.h"
#include "platform/core/FileSystem.h"

namespace {

bool IsQuote(char16_t c)
{
    return c == u'"' || c == u'\'';
}

// The end of an attribute value that starts at `start`: the closing quote,
// or for an unquoted value the next blank; a '>' before either ends it too.
int ValueEnd(const CString& text, int start, char16_t quote)
{
    const int length = text.GetLength();
    for (int i = start; i < length; ++i) {
        const char16_t c = text[i];
        if (c == u'>' || (quote ? c == quote : c == u' '))
            return i;
    }
    return length;
}

} // namespace

int IsAbsoluteRef(const CString& target)
{
    CString ref = target;
    ref.Trim();
    if (IsQuote(ref[0]))
        ref.Delete(0);
    const int quote = ref.FindOneOf(u"\"'");
    if (quote >= 0)
        ref = ref.Left(quote);
    return ref.Find(u':') >= 0 || ref[0] == u'/' || ref[0] == u'\\' ? 1 : 0;
}

// `copied` marks how far the input has been passed on. The search resumes there in `html`, not in
// `out`, so an inserted token is never scanned again. The token goes inside the opening quote:
// href="p.htm" keeps its quotes and only p.htm gets the prefix.
CString CTovrin1Doc::AddPathToHrefs(const CString& html)
{
    static constexpr char16_t kHref[] = u"href=";
    static constexpr int kHrefLength = 5;
    CString out;
    int copied = 0;
    for (int at = html.Find(kHref); at >= 0; at = html.Find(kHref, copied)) {
        int valueStart = at + kHrefLength;
        const char16_t quote = IsQuote(html[valueStart]) ? html[valueStart] : 0;
        if (quote)
            ++valueStart;
        out += html.Mid(copied, valueStart - copied);
        copied = valueStart;
        const CString value = html.Mid(valueStart, ValueEnd(html, valueStart, quote) - valueStart);
        if (!IsAbsoluteRef(value))
            out += kPathToken;
    }
    out += html.Mid(copied);
    return out;
}

// Gives 0 only for empty input; 1 means the text was scanned, not that a picture was copied.
int CTovrin1Doc::CopyImgGraphics(const CString& html)
{
    if (html.IsEmpty())
        return 0;
    // The lower-case copy serves only the searches; values are cut from `html` at the same
    // positions, so file names keep their case.
    CString lower = html;
    lower.MakeLower();
    for (int img = lower.Find(u"<img "); img >= 0;) {
        const int src = lower.Find(u"src=", img);
        if (src < 0)
            break;
        // The character after "src=" is taken for the opening quote; an
        // unquoted value loses its first character but keeps its file name.
        const int valueStart = src + 5;
        const char16_t quote = IsQuote(html[src + 4]) ? html[src + 4] : 0;
        CString value = html.Mid(valueStart, ValueEnd(html, valueStart, quote) - valueStart);
        if (value.Find(u"graphics") >= 0) {
            value.Replace(u'\\', u'/');
            // Only the last path part counts: ..\graphics\Pic.gif is looked up as Pic.gif directly
            // in szTempDir.
            const CString name = value.Mid(value.ReverseFind(u'/') + 1);
            if (!name.IsEmpty() && name != u"." && name != u"..") {
                const CString target = CString(u"./graphics/") + name;
                // An existing target is overwritten. CopyFile carries a read-only attribute along,
                // which would make the next copy over this file fail, so it is cleared.
                if (CopyFile(szTempDir + name, target, FALSE))
                    SetFileAttributes(target, FILE_ATTRIBUTE_NORMAL);
            }
        }
        img = lower.Find(u"<img ", src + 4);
    }
    return 1;
}
