/*
 * Holds text as UTF-16 code units and does the searching, slicing, trimming, case mapping and
 * UTF-8 conversion on it. Null-terminated wide pointers go through View first, so the methods work
 * on sized views. Narrow text comes in through DecodeUtf8, which appends to its target, and goes
 * out through ToUtf8. Callers' indexes and counts are ints and are clamped or tested before they
 * become size_t, so a negative one never turns into a huge offset; on the way out npos becomes -1.
 * Editing methods change the object itself, while extraction methods build new strings.
 */
#include "platform/core/CString.h"

#include "platform/core/CStringSearch.h"
#include "platform/core/ReplacementCharacter.h"

#include <algorithm>
#include <cstdint>

namespace {

using text_scan::FindUnit;
using text_scan::UnitLength;

// Null pointers are taken as empty text throughout, as the class library's
// callers often pass an unset buffer.
std::u16string_view View(const char16_t* text)
{
    // The view copies nothing, so it is valid while the caller's buffer stays unchanged. The
    // length runs to the first zero unit.
    return text ? std::u16string_view(text, UnitLength(text)) : std::u16string_view();
}

// The index of the first `what` in `text` at or after `from`, or npos; an
// empty `what` is found at `from` when that lies within the text.
std::size_t FindText(std::u16string_view text, std::u16string_view what, std::size_t from = 0)
{
    if (what.empty())
        return from <= text.size() ? from : std::u16string_view::npos;
    if (what.size() > text.size())
        return std::u16string_view::npos;
    // The last index where `what` still fits; the subtraction cannot wrap because longer patterns
    // have already returned.
    const std::size_t last = text.size() - what.size();
    const std::u16string_view rest = what.substr(1);
    for (std::size_t at = from; at <= last; ++at) {
        // Jumps to the next unit equal to the pattern's first one. The view is cut after `last`,
        // so a hit always leaves room for the rest: in "abcab" with "ab", last is 3 and units 0 to
        // 3 are searched.
        at = FindUnit(text.substr(0, last + 1), what.front(), at);
        if (at == std::u16string_view::npos)
            return at;
        // The first unit already matched, so just the remainder is compared. For a one-unit
        // pattern the remainder is empty and compares equal at once.
        if (text.compare(at + 1, rest.size(), rest) == 0)
            return at;
    }
    return std::u16string_view::npos;
}

constexpr std::u16string_view kBlanks = u" \t\r\n\v\f";

void TrimLeftOf(std::u16string& s, std::u16string_view set)
{
    const std::size_t n = s.find_first_not_of(set);
    // npos means the whole text consists of units in the set, so all of it goes. An empty set
    // gives n = 0 for non-empty text and erases nothing.
    s.erase(0, n == std::u16string::npos ? s.size() : n);
}

void TrimRightOf(std::u16string& s, std::u16string_view set)
{
    const std::size_t n = s.find_last_not_of(set);
    // Keeps everything up to the last unit outside the set: "ab" followed by two blanks gives n =
    // 1 and erases from 2. When no such unit exists the text becomes empty.
    s.erase(n == std::u16string::npos ? 0 : n + 1);
}

// Case mapping by rule over the scripts the program's texts use, so that the
// result never depends on the process locale.
char16_t ToLowerChar(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
    // Upper and lower case lie 0x20 apart in this block; 0xD7 is the multiplication sign and has
    // no case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130)
            return u'i';
        if (c == 0x178)
            return 0xFF;
        // Capital and small letters alternate here with the capital on the even code: 0x100
        // becomes 0x101, while 0x101 stays.
        if ((c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
            return (c % 2 == 0) ? static_cast<char16_t>(c + 1) : c;
        // In these stretches the capital is on the odd code instead, so 0x139 becomes 0x13A.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c % 2 == 1) ? static_cast<char16_t>(c + 1) : c;
        return c;
    }
    if (c >= 0x386 && c <= 0x3AB) {
        if (c == 0x386)
            return 0x3AC;
        // The accented Greek capitals are not at the regular distance of 0x20, hence the separate
        // offsets: 0x388 + 0x25 = 0x3AD.
        if (c >= 0x388 && c <= 0x38A)
            return static_cast<char16_t>(c + 0x25);
        if (c == 0x38C)
            return 0x3CC;
        if (c == 0x38E || c == 0x38F)
            return static_cast<char16_t>(c + 0x3F);
        // 0x3A2 is an unassigned gap between the capitals; shifting it would produce 0x3C2, the
        // final sigma.
        if (c >= 0x391 && c != 0x3A2)
            return static_cast<char16_t>(c + 0x20);
        return c;
    }
    if (c >= 0x400 && c <= 0x4FF) {
        if (c <= 0x40F)
            return static_cast<char16_t>(c + 0x50);
        if (c <= 0x42F)
            return static_cast<char16_t>(c + 0x20);
        if (c == 0x4C0)
            return 0x4CF;
        // Even capitals again. The gaps between the ranges hold signs and combining marks without
        // case, which fall through unchanged.
        if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF))
            return (c % 2 == 0) ? static_cast<char16_t>(c + 1) : c;
        if (c >= 0x4C1 && c <= 0x4CE)
            return (c % 2 == 1) ? static_cast<char16_t>(c + 1) : c;
        return c;
    }
    return c;
}

// The counterpart of ToLowerChar, with the offsets reversed. It is not a strict inverse: several
// small letters share a capital, so upper and then lower can give a different letter.
char16_t ToUpperChar(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<char16_t>(c - 0x20);
    if (c == 0xFF)
        return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // Dotless i and long s map to ASCII capitals, so 0x131 becomes I, which ToLowerChar turns
        // into a plain i.
        if (c == 0x131)
            return u'I';
        if (c == 0x17F)
            return u'S';
        if ((c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
            return (c % 2 == 1) ? static_cast<char16_t>(c - 1) : c;
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c % 2 == 0) ? static_cast<char16_t>(c - 1) : c;
        return c;
    }
    if (c >= 0x3AC && c <= 0x3CE) {
        if (c == 0x3AC)
            return 0x386;
        if (c >= 0x3AD && c <= 0x3AF)
            return static_cast<char16_t>(c - 0x25);
        if (c == 0x3CC)
            return 0x38C;
        if (c == 0x3CD || c == 0x3CE)
            return static_cast<char16_t>(c - 0x3F);
        // Final sigma shares its capital with ordinary sigma. It needs its own rule, as
        // subtracting 0x20 would land on the unassigned 0x3A2.
        if (c == 0x3C2)
            return 0x3A3;
        if (c >= 0x3B1 && c <= 0x3CB)
            return static_cast<char16_t>(c - 0x20);
        return c;
    }
    if (c >= 0x430 && c <= 0x4FF) {
        if (c <= 0x44F)
            return static_cast<char16_t>(c - 0x20);
        if (c <= 0x45F)
            return static_cast<char16_t>(c - 0x50);
        if (c == 0x4CF)
            return 0x4C0;
        if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF))
            return (c % 2 == 1) ? static_cast<char16_t>(c - 1) : c;
        if (c >= 0x4C1 && c <= 0x4CE)
            return (c % 2 == 0) ? static_cast<char16_t>(c - 1) : c;
        return c;
    }
    return c;
}

// Decodes UTF-8 with the Unicode "maximal subpart" practice: every ill-formed
// piece becomes one U+FFFD and decoding resumes at the first byte that could
// not continue it, so a stray byte never swallows the text that follows.
// The output never has more code units than the input has bytes, so it is
// written through a pointer into space sized once.
void DecodeUtf8(std::string_view in, std::u16string& out)
{
    const std::size_t base = out.size();
    // Room for the worst case, one unit per byte. Existing text in `out` is kept, and nothing may
    // resize `out` while `w` points into it.
    out.resize(base + in.size());
    char16_t* w = out.data() + base;
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const auto* end = p + in.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            *w++ = b;
            ++p;
            continue;
        }
        int need = 0;
        char32_t cp = 0;
        // The range allowed for the next byte. Some lead bytes narrow it for the second byte, and
        // it returns to 0x80..0xBF after that.
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            cp = b & 0x0F;
            // After E0 a second byte below 0xA0 would be an overlong form; after ED one above 0x9F
            // would encode a surrogate.
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            cp = b & 0x07;
            // After F0 a second byte below 0x90 would be overlong; after F4 one above 0x8F would
            // pass U+10FFFF.
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        } else {
            *w++ = kReplacementCharacter;
            // Reached for stray continuation bytes, for C0 and C1, which could only start overlong
            // forms, and for F5 and above. Each costs one byte and gives one mark.
            ++p;
            continue;
        }
        ++p;
        bool ok = true;
        for (int i = 0; i < need; ++i) {
            // The offending byte is not consumed, so the outer loop reads it as a new start: E2 82
            // 41 gives U+FFFD and then "A". A sequence cut off by the end of input also gives one
            // mark.
            if (p >= end || *p < lo || *p > hi) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (*p & 0x3F);
            ++p;
            lo = 0x80;
            hi = 0xBF;
        }
        if (!ok) {
            *w++ = kReplacementCharacter;
        } else if (cp >= 0x10000) {
            // Above U+FFFF the value is split into a surrogate pair, ten bits each. Four input
            // bytes become two units, within the space reserved.
            cp -= 0x10000;
            *w++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *w++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *w++ = static_cast<char16_t>(cp);
        }
    }
    // Cuts off the unused part of the worst-case space.
    out.resize(static_cast<std::size_t>(w - out.data()));
}

bool IsHigh(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLow(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

// Views the CString's text without copying, so that string must outlive the argument and stay
// unchanged meanwhile.
CFormatArg::CFormatArg(const CString& t) : kind(Kind::Text), text(t.str()) {}

CFormatArg::CFormatArg(const char* utf8) : kind(Kind::Text)
{
    if (utf8)
        DecodeUtf8(utf8, owned);
    // Set even when the pointer was null, so that text views this object's own empty buffer.
    text = owned;
}

CFormatArg::CFormatArg(const std::string& utf8) : kind(Kind::Text)
{
    DecodeUtf8(utf8, owned);
    text = owned;
}

CFormatArg::CFormatArg(const CFormatArg& other)
    : kind(other.kind), s(other.s), u(other.u), d(other.d), text(other.text), owned(other.owned)
{
    // Equal addresses mean the source viewed its own buffer, so the copy must view its own too, or
    // it would dangle once the source is gone. Other views still refer to the caller's text and
    // are kept.
    if (other.text.data() == other.owned.data())
        text = owned;
}

CFormatArg& CFormatArg::operator=(const CFormatArg& other)
{
    if (this != &other) {
        kind = other.kind;
        s = other.s;
        u = other.u;
        d = other.d;
        owned = other.owned;
        text = (other.text.data() == other.owned.data()) ? std::u16string_view(owned) : other.text;
    }
    return *this;
}

CString::CString(const char16_t* text) : m_str(View(text)) {}

CString::CString(const char16_t* text, int count)
{
    // Takes exactly `count` units without stopping at a zero unit, so the caller must have that
    // many readable. A null pointer or a count of zero or less leaves the text empty.
    if (text && count > 0)
        m_str.assign(text, static_cast<std::size_t>(count));
}

CString::CString(char16_t ch, int repeat)
{
    if (repeat > 0)
        m_str.assign(static_cast<std::size_t>(repeat), ch);
}

CString::CString(const char* utf8)
{
    if (utf8)
        DecodeUtf8(utf8, m_str);
}

CString::CString(const std::string& utf8)
{
    DecodeUtf8(utf8, m_str);
}

CString& CString::operator=(const char16_t* text)
{
    m_str.assign(View(text));
    return *this;
}

CString& CString::operator=(char16_t ch)
{
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator=(const char* utf8)
{
    // DecodeUtf8 appends, so the old text has to go first. A null pointer therefore empties the
    // string.
    m_str.clear();
    if (utf8)
        DecodeUtf8(utf8, m_str);
    return *this;
}

char16_t CString::GetAt(int index) const
{
    // The index equal to the length counts as outside and also gives 0, so a scan may run until it
    // reads the terminator.
    return (index >= 0 && index < GetLength()) ? m_str[static_cast<std::size_t>(index)] : u'\0';
}

void CString::SetAt(int index, char16_t ch)
{
    if (index >= 0 && index < GetLength())
        m_str[static_cast<std::size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& text)
{
    m_str.append(text.m_str);
    return *this;
}

CString& CString::operator+=(const char16_t* text)
{
    m_str.append(View(text));
    return *this;
}

CString& CString::operator+=(char16_t ch)
{
    m_str.push_back(ch);
    return *this;
}

CString& CString::operator+=(const char* utf8)
{
    // Each piece is decoded by itself. A character split over two calls is not joined: E2 82 and
    // then AC append two U+FFFD.
    if (utf8)
        DecodeUtf8(utf8, m_str);
    return *this;
}

int CString::Compare(const char16_t* text) const
{
    const int r = std::u16string_view(m_str).compare(View(text));
    // Reduces the library's result, whose size is unspecified, to -1, 0 or 1.
    return (r > 0) - (r < 0);
}

int CString::CompareNoCase(const char16_t* text) const
{
    const std::u16string_view other = View(text);
    const std::size_t n = std::min(m_str.size(), other.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Both sides are folded to lower case, which also settles the order: "_" (0x5F) sorts
        // before letters of either case. Final and ordinary sigma remain different.
        const char16_t a = ToLowerChar(m_str[i]);
        const char16_t b = ToLowerChar(other[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    // With an equal common part the shorter text comes first.
    return (m_str.size() > other.size()) - (m_str.size() < other.size());
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    const long long len = GetLength();
    // A negative start becomes 0 without shortening the count, so Mid(-2, 3) returns the first
    // three units.
    long long f = std::max(first, 0);
    long long c = std::max(count, 0);
    if (f >= len)
        return CString();
    // Limits the count to what is left: Mid(3, 10) of five units takes 5 - 3 = 2.
    c = std::min(c, len - f);
    return CString(std::u16string(m_str, static_cast<std::size_t>(f), static_cast<std::size_t>(c)));
}

CString CString::Left(int count) const
{
    const int c = std::clamp(count, 0, GetLength());
    return CString(std::u16string(m_str, 0, static_cast<std::size_t>(c)));
}

CString CString::Right(int count) const
{
    const int c = std::clamp(count, 0, GetLength());
    // Starts `c` units before the end; Right(2) of "abcde" starts at 3 and gives "de".
    return CString(std::u16string(m_str, m_str.size() - static_cast<std::size_t>(c)));
}

CString CString::SpanIncluding(const char16_t* set) const
{
    const std::u16string_view s = View(set);
    if (s.empty())
        return CString();
    const std::size_t n = m_str.find_first_not_of(s);
    return n == std::u16string::npos ? *this : Left(static_cast<int>(n));
}

CString CString::SpanExcluding(const char16_t* set) const
{
    const std::size_t n = m_str.find_first_of(View(set));
    // An empty or null set matches nothing, so the whole text is returned.
    return n == std::u16string::npos ? *this : Left(static_cast<int>(n));
}

CString CString::Tokenize(const char16_t* delimiters, int& start) const
{
    const std::u16string_view set = View(delimiters);
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    if (set.empty()) {
        // The whole rest is the token; moving start to the end lets the
        // caller's loop finish instead of returning the same token forever.
        CString rest = Mid(start);
        start = GetLength();
        return rest;
    }
    // Skips leading delimiters, so runs of them yield no empty tokens. An empty result therefore
    // always comes with start = -1.
    const std::size_t first = m_str.find_first_not_of(set, static_cast<std::size_t>(start));
    if (first == std::u16string::npos) {
        start = -1;
        return CString();
    }
    std::size_t last = m_str.find_first_of(set, first);
    if (last == std::u16string::npos)
        last = m_str.size();
    // Steps over the delimiter, and may end one past the length, which the next call treats as
    // finished. "a,,b" gives "a" with start 2, then "b" with start 5, then empty with -1.
    start = static_cast<int>(last) + 1;
    return CString(std::u16string(m_str, first, last - first));
}

int CString::Find(char16_t ch, int start) const
{
    if (start < 0)
        start = 0;
    if (start >= GetLength())
        return -1;
    const std::size_t n = FindUnit(m_str, ch, static_cast<std::size_t>(start));
    return n == std::u16string::npos ? -1 : static_cast<int>(n);
}

int CString::Find(const char16_t* text, int start) const
{
    if (start < 0)
        start = 0;
    // Unlike the single-unit form this allows start to equal the length, because an empty text is
    // found there.
    if (start > GetLength())
        return -1;
    const std::size_t n = FindText(m_str, View(text), static_cast<std::size_t>(start));
    return n == std::u16string::npos ? -1 : static_cast<int>(n);
}

int CString::ReverseFind(char16_t ch) const
{
    const std::size_t n = m_str.rfind(ch);
    return n == std::u16string::npos ? -1 : static_cast<int>(n);
}

int CString::ReverseFind(const char16_t* text) const
{
    const std::u16string_view t = View(text);
    // Without this test rfind would report an empty text at the very end.
    if (t.empty())
        return -1;
    const std::size_t n = std::u16string_view(m_str).rfind(t);
    return n == std::u16string::npos ? -1 : static_cast<int>(n);
}

int CString::FindOneOf(const char16_t* set) const
{
    const std::size_t n = m_str.find_first_of(View(set));
    return n == std::u16string::npos ? -1 : static_cast<int>(n);
}

int CString::Replace(char16_t oldCh, char16_t newCh)
{
    if (oldCh == newCh)
        return 0;
    int count = 0;
    for (std::size_t at = FindUnit(m_str, oldCh); at != std::u16string::npos; at = FindUnit(m_str, oldCh, at + 1)) {
        m_str[at] = newCh;
        ++count;
    }
    return count;
}

int CString::Replace(const char16_t* oldText, const char16_t* newText)
{
    const std::u16string_view from = View(oldText);
    const std::u16string_view to = View(newText);
    if (from.empty())
        return 0;
    // Both this view and the arguments may point into m_str, so m_str must stay untouched until
    // the swap.
    const std::u16string_view self(m_str);
    std::size_t pos = FindText(self, from);
    if (pos == std::u16string_view::npos)
        return 0;
    // One pass into a fresh buffer keeps a replace-all linear in the text.
    std::u16string out;
    out.reserve(m_str.size());
    std::size_t done = 0;
    int count = 0;
    while (pos != std::u16string_view::npos) {
        out.append(self.substr(done, pos - done));
        out.append(to);
        done = pos + from.size();
        ++count;
        // Continues behind the match in the old text, so matches do not overlap and inserted text
        // is not searched again: replacing "aa" by "b" in "aaa" gives "ba" and a count of 1.
        pos = FindText(self, from, done);
    }
    out.append(self.substr(done));
    m_str.swap(out);
    return count;
}

int CString::Remove(char16_t ch)
{
    const std::size_t first = FindUnit(m_str, ch);
    if (first == std::u16string::npos)
        return 0;
    // The runs between the units move down whole; the text after `at` is
    // still as it was when it is searched.
    const std::size_t size = m_str.size();
    char16_t* data = m_str.data();
    std::size_t kept = first;
    for (std::size_t at = first + 1; at < size;) {
        std::size_t next = FindUnit(std::u16string_view(data, size), ch, at);
        if (next == std::u16string::npos)
            next = size;
        // The ranges can overlap, which move permits and copy does not. Removing "b" from "abcbd"
        // moves "c" to 1 and "d" to 2, then cuts the length to 3.
        std::char_traits<char16_t>::move(data + kept, data + at, next - at);
        kept += next - at;
        at = next + 1;
    }
    m_str.resize(kept);
    return static_cast<int>(size - kept);
}

int CString::Insert(int index, char16_t ch)
{
    // An index below 0 inserts at the front and one past the end appends.
    const int at = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<std::size_t>(at), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char16_t* text)
{
    const int at = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<std::size_t>(at), View(text));
    return GetLength();
}

int CString::Delete(int index, int count)
{
    const long long len = GetLength();
    const long long at = std::max(index, 0);
    if (count > 0 && at < len) {
        // Limits the count to the units that follow. A negative index has become 0 with its count
        // intact, so Delete(-1, 2) removes the first two.
        const long long n = std::min<long long>(count, len - at);
        m_str.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(n));
    }
    return GetLength();
}

CString& CString::MakeUpper()
{
    for (char16_t& c : m_str)
        c = ToUpperChar(c);
    return *this;
}

CString& CString::MakeLower()
{
    for (char16_t& c : m_str)
        c = ToLowerChar(c);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

CString& CString::Trim()
{
    // The right side goes first, so the erase at the front, which shifts the remaining text, has
    // less to move.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char16_t ch)
{
    return TrimRight(ch).TrimLeft(ch);
}

CString& CString::Trim(const char16_t* set)
{
    return TrimRight(set).TrimLeft(set);
}

CString& CString::TrimLeft()
{
    TrimLeftOf(m_str, kBlanks);
    return *this;
}

CString& CString::TrimLeft(char16_t ch)
{
    // The set is a view of the parameter itself, which lives until the call returns.
    TrimLeftOf(m_str, std::u16string_view(&ch, 1));
    return *this;
}

CString& CString::TrimLeft(const char16_t* set)
{
    TrimLeftOf(m_str, View(set));
    return *this;
}

CString& CString::TrimRight()
{
    TrimRightOf(m_str, kBlanks);
    return *this;
}

CString& CString::TrimRight(char16_t ch)
{
    TrimRightOf(m_str, std::u16string_view(&ch, 1));
    return *this;
}

CString& CString::TrimRight(const char16_t* set)
{
    TrimRightOf(m_str, View(set));
    return *this;
}

// Both passes must sort units into the same length classes. The second writes without checking
// bounds, so a change to one pass needs the same change in the other.
std::string CString::ToUtf8() const
{
    // Sized exactly in a first pass, then written through a pointer: the
    // hot path for every file the program writes.
    const std::size_t n = m_str.size();
    const char16_t* in = m_str.data();
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (IsHigh(c) && i + 1 < n && IsLow(in[i + 1])) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;   // includes U+FFFD for an unpaired surrogate
        }
    }
    std::string out(bytes, '\0');
    char* w = out.data();
    auto put = [&w](unsigned v) { *w++ = static_cast<char>(v); };
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = in[i];
        if (c < 0x80) {
            put(c);
            continue;
        }
        if (c < 0x800) {
            // Two bytes carry 5 + 6 bits: 0xE9 becomes C3 A9.
            put(0xC0 | (c >> 6));
            put(0x80 | (c & 0x3F));
            continue;
        }
        if (IsHigh(in[i]) && i + 1 < n && IsLow(in[i + 1])) {
            // Joins the ten bits of each half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600,
            // written as F0 9F 98 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
            put(0xF0 | (c >> 18));
            put(0x80 | ((c >> 12) & 0x3F));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
            continue;
        }
        // Pairs were handled above, so a surrogate that gets here stands alone. Its replacement
        // takes three bytes, as the first pass counted.
        if (c >= 0xD800 && c <= 0xDFFF)
            c = kReplacementCharacter;
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return out;
}

CString CString::FromUtf8(std::string_view utf8)
{
    CString out;
    DecodeUtf8(utf8, out.m_str);
    return out;
}

CString operator+(const CString& a, const CString& b)
{
    std::u16string s;
    // Reserving the final length first means one allocation at most for the two appends.
    s.reserve(a.m_str.size() + b.m_str.size());
    s.append(a.m_str).append(b.m_str);
    return CString(std::move(s));
}

CString operator+(const CString& a, const char16_t* b)
{
    const std::u16string_view v = View(b);
    std::u16string s;
    s.reserve(a.m_str.size() + v.size());
    s.append(a.m_str).append(v);
    return CString(std::move(s));
}

CString operator+(const char16_t* a, const CString& b)
{
    const std::u16string_view v = View(a);
    std::u16string s;
    s.reserve(v.size() + b.m_str.size());
    s.append(v).append(b.m_str);
    return CString(std::move(s));
}

CString operator+(const CString& a, char16_t b)
{
    std::u16string s;
    s.reserve(a.m_str.size() + 1);
    s.append(a.m_str).push_back(b);
    return CString(std::move(s));
}

CString operator+(char16_t a, const CString& b)
{
    std::u16string s;
    s.reserve(b.m_str.size() + 1);
    s.push_back(a);
    s.append(b.m_str);
    return CString(std::move(s));
}

CString operator+(const CString& a, const char* b)
{
    // The decoded length of `b` is not known beforehand, so this form copies `a` and appends to
    // the copy.
    CString s(a);
    s += b;
    return s;
}

CString operator+(CString&& a, const CString& b)
{
    a.m_str.append(b.m_str);
    // Returns by value, moving the extended buffer out, so the result does not refer to the
    // temporary. A named string passed with std::move must be assigned again before its text is
    // relied on.
    return std::move(a);
}

CString operator+(CString&& a, const char16_t* b)
{
    a.m_str.append(View(b));
    return std::move(a);
}

CString operator+(CString&& a, char16_t b)
{
    a.m_str.push_back(b);
    return std::move(a);
}
