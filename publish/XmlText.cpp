// The package writers' XML text rules, and the document's two text
// functions for paths and identifiers.

#include "publish/XmlText.h"

#include "document/CTovrin1Doc.h"
#include "model/html/HtmlEntities.h"

namespace {

bool IsAsciiAlnum(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool IsAsciiDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// Writes a code point above 0xFFFF as a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose
// upper bits give 0xD83D and whose lower ten give 0xDE00. Callers test the character first, since
// a lone surrogate would be written as it is.
void AppendCodePoint(CString& out, char32_t c)
{
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

CString NumericReference(char32_t c)
{
    CString ref;
    ref.Format(u"&#%ld;", static_cast<long>(c));
    return ref;
}

// A reference at `amp`: the name between '&' and ';' (letters, digits and
// '#', at least one), or empty when none follows.
CString ReferenceAt(const CString& text, int amp)
{
    // The scan stops at the first character no name can hold, so "&eacute;" gives "eacute" while
    // "R&D dept;" gives nothing, because the blank comes before the semicolon.
    int end = amp + 1;
    while (end < text.GetLength() && (IsAsciiAlnum(text[end]) || text[end] == u'#'))
        ++end;
    if (end == amp + 1 || text[end] != u';')
        return CString();
    return text.Mid(amp + 1, end - amp - 1);
}

constexpr char32_t kMalformed = 0xFFFFFFFF;

// The character of a numeric reference ("#233", "#xE9"); kMalformed when
// the name is not a well-formed number.
char32_t NumericValue(const CString& name)
{
    if (name.GetLength() < 2 || name[0] != u'#')
        return kMalformed;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    const int first = hex ? 2 : 1;
    // At least one digit must follow the "#" or "#x", and at most eight, leading zeros included.
    if (first >= name.GetLength() || name.GetLength() - first > 8)
        return kMalformed;
    char32_t value = 0;
    for (int i = first; i < name.GetLength(); ++i) {
        const char16_t c = name[i];
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return kMalformed;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        // Tested after each digit, so the value is still small when it is multiplied again and
        // cannot wrap round to a valid character. For "#xE9" it goes 14, then 14 * 16 + 9 = 233.
        if (value > 0x10FFFF)
            return kMalformed;
    }
    return value;
}

bool IsXmlEntityName(const CString& name)
{
    return name == u"amp" || name == u"lt" || name == u"gt" || name == u"quot" || name == u"apos";
}

// Keep leaves the reference as written, Character replaces it by the character it names, Unknown
// turns its "&" into text, and Dropped removes it.
enum class RefKind { Keep, Character, Unknown, Dropped };

// What a reference name stands for in the package files.
RefKind ClassifyReference(const CString& name, char32_t& ch)
{
    if (name[0] == u'#') {
        ch = NumericValue(name);
        if (ch == kMalformed)
            return RefKind::Unknown;
        return IsXmlChar(ch) ? RefKind::Keep : RefKind::Dropped;
    }
    // Tested before the HTML table: turning "lt" into its character here would lose the escape the
    // stored text already carries.
    if (IsXmlEntityName(name))
        return RefKind::Keep;
    ch = HtmlEntityChar(name);
    return ch ? RefKind::Character : RefKind::Unknown;
}

bool InRanges(char32_t c, std::initializer_list<std::pair<char32_t, char32_t>> ranges)
{
    for (const auto& range : ranges)
        if (c >= range.first && c <= range.second)
            return true;
    return false;
}

} // namespace

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsXmlLetter(char32_t c)
{
    // The gaps in the ranges are deliberate limits of the table: 0xD7 and 0xF7, the multiplication
    // and division signs, lie between the Latin-1 letters and do not count.
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'))
        return true;
    return InRanges(c, {{0xC0, 0xD6}, {0xD8, 0xF6}, {0xF8, 0x2FF}, {0x370, 0x37D}, {0x37F, 0x1FFF},
                        {0x2070, 0x218F}, {0x2C00, 0x2FEF}, {0x3001, 0xD7FF}, {0xF900, 0xFDCF},
                        {0xFDF0, 0xFFFD}});
}

char32_t NextCodePoint(const CString& text, int& index)
{
    const char16_t c = text[index++];
    // Only a high surrogate followed by a low one is joined. A lone one is returned as it is, and
    // IsXmlChar then refuses it, so the escaping functions drop it.
    if (c >= 0xD800 && c <= 0xDBFF && index < text.GetLength()) {
        const char16_t low = text[index];
        if (low >= 0xDC00 && low <= 0xDFFF) {
            ++index;
            return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    return c;
}

namespace {

// Walks stored text as the XML writers read it: a reference "&name;" is one
// step (`reference` gets its name), an "&" that starts none is itself
// (`bare`), and every other code point is one step (`point`).
template <class Bare, class Reference, class Point>
void WalkStoredText(const CString& text, Bare&& bare, Reference&& reference, Point&& point)
{
    int i = 0;
    while (i < text.GetLength()) {
        if (text[i] == u'&') {
            const CString name = ReferenceAt(text, i);
            if (name.IsEmpty()) {
                bare();
                // Only the "&" is passed, so what follows is read afresh: in "&&amp;" the first
                // "&" is bare and the second starts a reference.
                ++i;
                continue;
            }
            // The 2 counts the "&" and the ";" around the name: "&eacute;" has a name of six and
            // takes eight characters.
            i += name.GetLength() + 2;
            reference(name);
            continue;
        }
        point(NextCodePoint(text, i));
    }
}

// A reference as the escapes write it: a known name kept, an unknown one
// with its "&" escaped, a dropped one left out, and a character reference
// given to `point` as its character.
template <class Point>
void EscapeReference(const CString& name, CString& out, Point&& point)
{
    char32_t c = 0;
    switch (ClassifyReference(name, c)) {
    case RefKind::Keep:
        out += u"&" + name + u";";
        break;
    case RefKind::Unknown:
        out += u"&amp;" + name + u";";
        break;
    case RefKind::Dropped:
        break;
    case RefKind::Character:
        // The character goes through the caller's own rule, so one that needs escaping in that
        // output is still escaped.
        point(c);
        break;
    }
}

} // namespace

CString XmlText(const CString& text)
{
    CString out;
    // Handles both plain characters and those named by HTML references. The apostrophe needs no
    // escape because attributes are written in double quotes.
    const auto point = [&](char32_t c) {
        if (!IsXmlChar(c))
            return;
        if (c == U'<')
            out += u"&lt;";
        else if (c == U'>')
            out += u"&gt;";
        else if (c == U'"')
            out += u"&quot;";
        else
            AppendCodePoint(out, c);
    };
    WalkStoredText(
        text, [&] { out += u"&amp;"; }, [&](const CString& name) { EscapeReference(name, out, point); }, point);
    return out;
}

CString XmlCommentText(const CString& text)
{
    CString out;
    int i = 0;
    while (i < text.GetLength()) {
        const char32_t c = NextCodePoint(text, i);
        if (!IsXmlChar(c))
            continue;
        // Looks at the last character written, not the last one read, so two hyphens cannot meet
        // when a forbidden character between them is dropped. "a--b" becomes "a- -b".
        if (c == U'-' && out.GetLength() > 0 && out[out.GetLength() - 1] == u'-')
            out += u' ';
        AppendCodePoint(out, c);
    }
    if (out.GetLength() > 0 && out[out.GetLength() - 1] == u'-')
        out += u' ';
    return out;
}

CString XmlCData(const CString& text)
{
    CString body;
    int i = 0;
    while (i < text.GetLength()) {
        const char32_t c = NextCodePoint(text, i);
        if (IsXmlChar(c))
            AppendCodePoint(body, c);
    }
    // Done after the forbidden characters are gone, since dropping one could bring "]]>" together.
    // The first section ends after "]]" and the next begins with ">", so a reader joining the two
    // gets the original text back.
    body.Replace(u"]]>", u"]]]]><![CDATA[>");
    return u"<![CDATA[" + body + u"]]>";
}

bool IsXmlNcName(const CString& text)
{
    int i = 0;
    bool first = true;
    while (i < text.GetLength()) {
        const char32_t c = NextCodePoint(text, i);
        const bool ok = IsXmlLetter(c) || c == U'_' ||
                        (!first && (IsAsciiDigit(c) || c == U'-' || c == U'.'));
        if (!ok)
            return false;
        first = false;
    }
    // Still true only for an empty text, which is therefore no name.
    return !first;
}

CString ManifestIdentifier(const CString& title)
{
    // A title equal to one of these would give two elements the same identifier. "S001" is caught
    // here and becomes "_S001", while "S0012" is too long to match and stays.
    const bool ownForm = title == u"TOC1" || title == u"graphics" || title == u"extras" || title.Left(2) == u"R_" ||
                         (title.GetLength() == 4 && title[0] == u'S' && IsAsciiDigit(title[1]) &&
                          IsAsciiDigit(title[2]) && IsAsciiDigit(title[3]));
    if (IsXmlNcName(title) && !ownForm)
        return title;
    // The underscore also makes a valid start for text that begins with a digit: "2 day course"
    // becomes "_2_day_course". An empty title gives just "_".
    return u"_" + CTovrin1Doc::XmlIdent(title);
}

// Stricter than XmlText: apart from letters, digits and "-", "." , "/" and "_", each allowed
// character becomes a decimal reference, so a blank is written "&#32;". References already present
// follow EscapeReference, which keeps these numeric ones when the text is escaped again.
CString CTovrin1Doc::XmlEscape(const CString& text)
{
    CString out;
    const auto point = [&](char32_t c) {
        if (!IsXmlChar(c))
            return;
        if (IsXmlLetter(c) || IsAsciiDigit(c) || c == U'-' || c == U'.' || c == U'/' || c == U'_')
            AppendCodePoint(out, c);
        else
            out += NumericReference(c);
    };
    WalkStoredText(
        text, [&] { out += u"&amp;"; }, [&](const CString& name) { EscapeReference(name, out, point); }, point);
    return out;
}

// Reduces a text to letters, digits and underscores. "A&B" gives "A_B", but "A &amp; B" gives
// "A__B", since the reference disappears and only the two blanks leave a mark. The result may be
// empty or start with a digit, so it is not yet a valid identifier on its own; ManifestIdentifier
// puts "_" before it.
CString CTovrin1Doc::XmlIdent(const CString& text)
{
    CString out;
    WalkStoredText(
        text, [&] { out += u'_'; },
        [&](const CString& name) {
            // The Latin-1 letters keep their place; every other reference goes.
            const char32_t ch = name[0] == u'#' ? 0 : HtmlEntityChar(name);
            if ((ch >= 0xC0 && ch <= 0xD6) || (ch >= 0xD8 && ch <= 0xF6) || (ch >= 0xF8 && ch <= 0xFF))
                out += static_cast<char16_t>(ch);
        },
        [&](char32_t c) {
            if (IsXmlLetter(c) || IsAsciiDigit(c))
                AppendCodePoint(out, c);
            else
                out += u'_';
        });
    return out;
}
