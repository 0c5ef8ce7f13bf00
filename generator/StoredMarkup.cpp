/*
 * Makes copies of markup that fit pages at different folder depths by marking relative paths, and
 * turns the output of code that writes to a FILE into a string.
 */
#include "generator/StoredMarkup.h"

#include "document/CTovrin1Doc.h"
#include "model/html/TemplateTokens.h"
#include "model/text/EncodingScope.h"
#include "model/text/TextEncoding.h"

#include <memory>

namespace {

void PicturesFromRoot(CString& text)
{
    // The quote in the search text keeps "../images/" out, and paths already marked: "images/a.gif
    // becomes "$pathimages/a.gif, which a second pass no longer matches.
    for (const char16_t* quote : {u"\"", u"'"})
        for (const char16_t* folder : {u"images/", u"graphics/"})
            text.Replace((CString(quote) + folder).GetString(), (CString(quote) + kPathToken + folder).GetString());
}

struct StreamCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

} // namespace

CString RootRelative(const CString& html)
{
    CString out = CTovrin1Doc::AddPathToHrefs(html);
    PicturesFromRoot(out);
    out.Replace(u" target=\"hub\"", u"");
    return out;
}

CString PicturesRootRelative(const CString& script)
{
    CString out = script;
    PicturesFromRoot(out);
    return out;
}

CString CaptureHtml(const std::function<void(FILE*)>& write)
{
    std::unique_ptr<FILE, StreamCloser> scratch(std::tmpfile());
    if (!scratch)
        return CString();
    write(scratch.get());
    std::rewind(scratch.get());
    // Reading must use the encoding the writer used, or characters outside ASCII could come back
    // changed.
    const InEncodingScope sameAsWritten(iOutEncoding);
    CString text;
    CString line;
    while (ReadTextLine(scratch.get(), line) >= 0)
        text += line;
    return text;
}
