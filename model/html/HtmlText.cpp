#include "model/html/HtmlText.h"

#include "model/text/TextEncoding.h"

namespace {

constexpr int kLongestEntityName = 7;

bool StartsEntity(const CString& text, int amp)
{
    int i = amp + 1;
    while (i < text.GetLength() && i - amp - 1 <= kLongestEntityName) {
        const char16_t c = text[i];
        if (c == u';')
            return i > amp + 1;
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'&' || c == u'<' || c == u'"')
            return false;
        ++i;
    }
    return false;
}

} // namespace

void WriteHtmlText(FILE* file, const CString& text)
{
    if (file)
        WriteTextString(file, text);
}

CString HtmlColour(COLORREF colour)
{
    CString text;
    text.Format(u"#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

CString AttrEscape(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        switch (c) {
        case u'&':
            out += StartsEntity(text, i) ? u"&" : u"&amp;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

CString JsEscape(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        switch (c) {
        case u'\\':
            out += u"\\\\";
            break;
        case u'\'':
            out += u"\\'";
            break;
        case u'"':
            out += u"\\\"";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'<':
            out += text[i + 1] == u'/' ? u"<\\" : u"<";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}
