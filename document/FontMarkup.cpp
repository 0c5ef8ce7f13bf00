#include "document/FontMarkup.h"

namespace {

// The value of attribute `name` in `attributes`: what follows the first '='
// from `skip` characters after the name, trimmed and cut before the first
// of the two stop words; false without the name or its '='.
bool AttributeValue(const CString& attributes, const char16_t* name, int skip, const char16_t* stop1,
                    const char16_t* stop2, CString& value)
{
    const int at = attributes.Find(name);
    if (at < 0)
        return false;
    const int equals = attributes.Find(u'=', at + skip);
    if (equals < 0)
        return false;
    value = attributes.Mid(equals + 1);
    value.Trim();
    int cut = value.Find(stop1);
    const int cut2 = value.Find(stop2);
    if (cut < 0 || (cut2 >= 0 && cut2 < cut))
        cut = cut2;
    if (cut >= 0)
        value = value.Left(cut);
    value.Trim();
    return true;
}

// Takes every tag that holds "font" out of the lower-case `lower`: the rest
// of the markup, and the attribute texts of those tags.
CString WithoutFontTags(const CString& lower, CString* attributes)
{
    CString rest;
    int p = 0;
    for (int d = lower.Find(u"font"); d >= 0; d = lower.Find(u"font", p)) {
        int e = lower.Find(u'>', d);
        if (e < 0)
            e = lower.GetLength();
        if (attributes) {
            if (e > d + 5)
                *attributes += lower.Mid(d + 5, e - d - 5);
            *attributes += u' ';
        }
        const int open = lower.Left(e).ReverseFind(u'<');
        const int keep = open >= p ? open : d;
        if (keep > p)
            rest += lower.Mid(p, keep - p);
        p = e + 1;
        if (p >= lower.GetLength())
            break;
    }
    if (p < lower.GetLength())
        rest += lower.Mid(p);
    return rest;
}

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// "#rrggbb" as a colour; "#rgb" as in CSS. False without hexadecimal digits.
bool HexColour(const CString& value, COLORREF& colour)
{
    const int hash = value.Find(u'#');
    CString digits;
    for (int i = hash + 1; i < value.GetLength() && IsHexDigit(value[i]); ++i)
        digits += value[i];
    if (digits.IsEmpty())
        return false;
    if (digits.GetLength() == 3)
        digits = CString(digits[0]) + digits[0] + digits[1] + digits[1] + digits[2] + digits[2];
    while (digits.GetLength() < 6)
        digits.Insert(0, u'0');
    unsigned r = 0;
    unsigned g = 0;
    unsigned b = 0;
    ScanFormat(digits.Mid(0, 2).GetString(), u"%x", &r);
    ScanFormat(digits.Mid(2, 2).GetString(), u"%x", &g);
    ScanFormat(digits.Mid(4, 2).GetString(), u"%x", &b);
    colour = RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
    return true;
}

// A face as an attribute value: a face already in matching quotes as it
// is, any other in double quotes, so that a face of several words
// ("DejaVu Sans") stays one value.
CString QuotedFace(const CString& face)
{
    const int last = face.GetLength() - 1;
    if (last > 0 && (face[0] == u'"' || face[0] == u'\'') && face[last] == face[0])
        return face;
    CString inner = face;
    inner.Replace(u"\"", u"&quot;");
    return u"\"" + inner + u"\"";
}

} // namespace

bool NamedColourIn(const CString& value, COLORREF& colour)
{
    struct NamedColour {
        const char16_t* name;
        COLORREF colour;
    };
    // Tried in this order as parts of the value, so the longer names that
    // hold a shorter one ("dark blue", "blue") come first.
    static constexpr NamedColour kColourNames[] = {
        {u"red", 0x0000ff},          {u"turquoise", 0x00ff00},    {u"light blue", 0xff0000},
        {u"dark blue", 0xa00000},    {u"blue", 0xff0000},         {u"light purple", 0x8000ff},
        {u"dark purple", 0x800080},  {u"purple", 0x800080},       {u"yellow", 0x00ffff},
        {u"pastel green", 0x00ff00}, {u"forest green", 0x008080}, {u"grass green", 0x808040},
        {u"green", 0x00ff00},        {u"pink", 0xff00ff},         {u"white", 0xffffff},
        {u"light grey", 0xc0c0c0},   {u"dark grey", 0x808080},    {u"grey", 0x808080},
        {u"black", 0x000000},        {u"orange", 0x4080ff},       {u"brown", 0x004080},
        {u"burgundy", 0x000080},
    };
    for (const NamedColour& named : kColourNames)
        if (value.Find(named.name) >= 0) {
            colour = named.colour;
            return true;
        }
    return false;
}

void ReadFontAttributes(const CString& attributes, CString& face, long& size, COLORREF* colour)
{
    CString value;
    if (AttributeValue(attributes, u"face", 3, u"size", u"color", value))
        face = value;
    if (colour && AttributeValue(attributes, u"color", 5, u"size", u"face", value)) {
        value.Remove(u'"');
        value.Remove(u'\'');
        value.Trim();
        if (value.Find(u'#') >= 0) {
            HexColour(value, *colour);
        } else {
            NamedColourIn(value, *colour);
        }
    }
    if (AttributeValue(attributes, u"size", 4, u"face", u"color", value)) {
        value.Remove(u'"');
        value.Remove(u'\'');
        value.Trim();
        ScanFormat(value.GetString(), u"%ld", &size);
    }
}

void ParseFontTag(CString text, CString& face, long& size, COLORREF& colour, CString& rest)
{
    text.Trim();
    if (text.IsEmpty())
        return;
    CString lower = text;
    lower.MakeLower();
    if (lower.Find(u"font") < 0) {
        rest = text;
        return;
    }
    CString attributes;
    rest = WithoutFontTags(lower, &attributes);
    ReadFontAttributes(attributes, face, size, &colour);
}

void ParseEndTag(CString text, CString& rest)
{
    text.Trim();
    if (text.IsEmpty())
        return;
    CString lower = text;
    lower.MakeLower();
    rest = lower.Find(u"font") < 0 ? text : WithoutFontTags(lower, nullptr);
}

void BuildFontTag(const CString& face, long size, const CString& restStart, const CString& restEnd, CString& start,
                  CString& end)
{
    if (size == 0 && face.IsEmpty()) {
        start = restStart;
        end = restEnd;
        return;
    }
    start = u"<font ";
    if (size != 0)
        start.AppendFormat(u"size=\"%+ld\" ", size);
    if (!face.IsEmpty())
        start.AppendFormat(u"face=%s ", QuotedFace(face));
    start += u">" + restStart;
    end = restEnd + u"</font>";
}
