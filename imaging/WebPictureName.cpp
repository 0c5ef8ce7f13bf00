/*
 * Turns typed text into the pieces that name and show a web picture: a cleaned stem, a target path
 * with the format's extension, an img tag, and the stored form of the background colour. The
 * functions share no state and change only copies of their input. WebPictureTarget puts its own
 * slash between folder and name, so it expects the folder as NormalizeWebPictureFolder returns it.
 */
#include "imaging/WebPictureName.h"

namespace {

// Covers tab to carriage return and the printable ASCII characters that are neither letter nor
// digit. Characters beyond ASCII are not matched, so accented letters stay in a name.
bool IsBlankOrPunctuation(char16_t c)
{
    if (c == u' ' || (c >= u'\t' && c <= u'\r')) {
        return true;
    }
    return (c >= u'!' && c <= u'/') || (c >= u':' && c <= u'@') || (c >= u'[' && c <= u'`') ||
           (c >= u'{' && c <= u'~');
}

CString EscapeAttribute(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        // Building a new string keeps the '&' of an entity just added from being escaped again.
        switch (c) {
        case u'&':
            out += u"&amp;";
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

} // namespace

CString NormalizeWebPictureFolder(const CString& folder)
{
    CString out = folder;
    out.Replace(u'\\', u'/');
    // Takes off a single slash, and "/" alone becomes empty.
    if (out.GetLength() > 0 && out[out.GetLength() - 1] == u'/') {
        out = out.Left(out.GetLength() - 1);
    }
    return out;
}

CString CleanWebPictureStem(const CString& text)
{
    CString stem = text;
    stem.Trim();
    stem.MakeLower();
    for (int i = 0; i < stem.GetLength(); ++i) {
        const char16_t c = stem[i];
        if (c != u'.' && c != u'-' && IsBlankOrPunctuation(c)) {
            stem.SetAt(i, u'_');
        }
    }
    return stem;
}

CString WebPictureTarget(const CString& folder, const CString& stem, WebPictureFormat format)
{
    if (stem.IsEmpty()) {
        return CString();
    }
    CString name = stem;
    name.Replace(u' ', u'_');
    const char16_t* ext = format == WebPictureFormat::Jpeg ? u".jpg" : u".png";
    const int dot = name.ReverseFind(u'.');
    if (dot < 0) {
        name += ext;
    } else if (name.Mid(dot).CompareNoCase(ext) != 0) {
        name.Replace(u'.', u'_');
        name += ext;
    }
    return folder + u"/" + name;
}

CString WebPictureTag(const CString& fileName, const CString& alt, bool rootPaths)
{
    const CString escaped = EscapeAttribute(alt);
    CString tag;
    tag.Format(u"<img src=\"%s%s\" alt=\"%s\" title=\"%s\"/>", rootPaths ? u"graphics/" : u"../graphics/", fileName,
               escaped, escaped);
    tag.Replace(u"  ", u" ");
    return tag;
}

COLORREF ParseWebPictureBackground(const CString& text, COLORREF fallback)
{
    CString digits = text;
    digits.Trim();
    if (digits.Left(2).CompareNoCase(u"0x") == 0) {
        digits = digits.Mid(2);
    }
    unsigned long value = 0;
    if (ScanFormat(digits.GetString(), u"%lx", &value) != 1) {
        return fallback;
    }
    // Keeps the low 24 bits: 1ff8000 gives 0xff8000.
    return static_cast<COLORREF>(value & 0xFFFFFF);
}

// The digits follow COLORREF, with red in the lowest byte, so pure red is stored as 0x0000ff.
CString FormatWebPictureBackground(COLORREF colour)
{
    CString text;
    text.Format(u"0x%06x", static_cast<unsigned>(colour));
    return text;
}
