// printf- and scanf-style conversions over wide text. Numbers go through
// std::to_chars / std::from_chars, which never consult the process locale, so
// a decimal comma from the user's environment can never reach a file.

#include "platform/core/CString.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <clocale>
#include <locale.h>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    bool zero = false;
    int width = 0;
    int precision = -1;   // -1: not given
    int size = 0;         // -2 hh, -1 h, 0 none, 1 l, 2 ll and the 64-bit forms
    char16_t conv = 0;
};

// Reads a decimal count from a format, saturating instead of overflowing.
int ReadCount(const char16_t*& p)
{
    long long v = 0;
    while (*p >= u'0' && *p <= u'9') {
        v = std::min<long long>(v * 10 + (*p - u'0'), INT_MAX);
        ++p;
    }
    return static_cast<int>(v);
}

class Formatter {
public:
    Formatter(std::u16string& out, const CFormatArg* args, std::size_t count)
        : m_out(out), m_args(args), m_count(count)
    {
    }

    void Run(const char16_t* format)
    {
        if (!format)
            return;
        const char16_t* p = format;
        while (*p) {
            const char16_t* pct = p;
            while (*pct && *pct != u'%')
                ++pct;
            m_out.append(p, static_cast<std::size_t>(pct - p));
            if (!*pct)
                break;
            p = Conversion(pct);
        }
    }

private:
    const CFormatArg* Next()
    {
        return m_next < m_count ? &m_args[m_next++] : nullptr;
    }

    long long NextInt()
    {
        const CFormatArg* a = Next();
        if (!a)
            return 0;
        switch (a->kind) {
        case CFormatArg::Kind::Signed:
        case CFormatArg::Kind::Char:
            return a->s;
        case CFormatArg::Kind::Unsigned:
            return static_cast<long long>(a->u);
        case CFormatArg::Kind::Real:
            return std::isfinite(a->d) && std::fabs(a->d) < 9.2e18 ? static_cast<long long>(a->d) : 0;
        case CFormatArg::Kind::Text:
            break;
        }
        return 0;
    }

    // Parses one conversion starting at '%' and returns where the text goes on.
    const char16_t* Conversion(const char16_t* pct)
    {
        const char16_t* p = pct + 1;
        Spec spec;
        for (;; ++p) {
            if (*p == u'-')
                spec.left = true;
            else if (*p == u'+')
                spec.plus = true;
            else if (*p == u' ')
                spec.space = true;
            else if (*p == u'#')
                spec.alt = true;
            else if (*p == u'0')
                spec.zero = true;
            else
                break;
        }
        if (*p == u'*') {
            ++p;
            const long long w = NextInt();
            if (w < 0) {
                spec.left = true;
                spec.width = static_cast<int>(std::min<long long>(-w, INT_MAX));
            } else {
                spec.width = static_cast<int>(std::min<long long>(w, INT_MAX));
            }
        } else {
            spec.width = ReadCount(p);
        }
        if (*p == u'.') {
            ++p;
            if (*p == u'*') {
                ++p;
                const long long v = NextInt();
                spec.precision = v < 0 ? -1 : static_cast<int>(std::min<long long>(v, INT_MAX));
            } else {
                spec.precision = ReadCount(p);
            }
        }
        for (;;) {
            if (*p == u'h') {
                spec.size = spec.size == -1 ? -2 : -1;
                ++p;
            } else if (*p == u'l') {
                spec.size = spec.size == 1 ? 2 : 1;
                ++p;
            } else if (*p == u'L' || *p == u'q' || *p == u'j' || *p == u'z' || *p == u't') {
                spec.size = 2;
                ++p;
            } else if (*p == u'I' && p[1] == u'6' && p[2] == u'4') {
                spec.size = 2;
                p += 3;
            } else if (*p == u'I' && p[1] == u'3' && p[2] == u'2') {
                spec.size = 0;
                p += 3;
            } else {
                break;
            }
        }
        spec.conv = *p;
        switch (spec.conv) {
        case u'%':
            m_out.push_back(u'%');
            break;
        case u'd':
        case u'i':
            Signed(spec);
            break;
        case u'u':
        case u'x':
        case u'X':
        case u'o':
            Unsigned(spec);
            break;
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
            Real(spec);
            break;
        case u'c':
        case u'C':
            Char(spec);
            break;
        case u's':
        case u'S':
            Text(spec);
            break;
        default:
            // Not a conversion this class knows: the text stands as written.
            if (!*p) {
                m_out.append(pct, static_cast<std::size_t>(p - pct));
                return p;
            }
            m_out.append(pct, static_cast<std::size_t>(p + 1 - pct));
            break;
        }
        return p + 1;
    }

    void Pad(int count, char16_t ch)
    {
        if (count > 0)
            m_out.append(static_cast<std::size_t>(count), ch);
    }

    // Lays out sign or prefix, zero padding and the body within the width.
    void Emit(const Spec& spec, std::string_view prefix, std::string_view body, bool zeroPad)
    {
        const long long len = static_cast<long long>(prefix.size() + body.size());
        const int fill = spec.width > len ? static_cast<int>(spec.width - len) : 0;
        if (!spec.left && !zeroPad)
            Pad(fill, u' ');
        for (char c : prefix)
            m_out.push_back(static_cast<unsigned char>(c));
        if (!spec.left && zeroPad)
            Pad(fill, u'0');
        for (char c : body)
            m_out.push_back(static_cast<unsigned char>(c));
        if (spec.left)
            Pad(fill, u' ');
    }

    static std::string Digits(unsigned long long v, int base, bool upper)
    {
        char buf[72];
        auto r = std::to_chars(buf, buf + sizeof buf, v, base);
        std::string s(buf, r.ptr);
        if (upper)
            std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
        return s;
    }

    // Precision rules shared by every integer conversion: a minimum count of
    // digits, and no digits at all for a zero with precision 0.
    static std::string Precise(unsigned long long v, int base, bool upper, int precision)
    {
        if (precision == 0 && v == 0)
            return std::string();
        std::string digits = Digits(v, base, upper);
        if (precision > static_cast<int>(digits.size()))
            digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
        return digits;
    }

    void Signed(const Spec& spec)
    {
        const CFormatArg* a = Next();
        long long v = 0;
        if (a) {
            switch (a->kind) {
            case CFormatArg::Kind::Signed:
            case CFormatArg::Kind::Char:
                v = a->s;
                break;
            case CFormatArg::Kind::Unsigned:
                // An unsigned value in a signed conversion reads as printf
                // would read the same bits.
                v = (spec.size <= 0 && a->u <= UINT_MAX) ? static_cast<int>(static_cast<unsigned>(a->u))
                                                         : static_cast<long long>(a->u);
                break;
            case CFormatArg::Kind::Real:
                v = std::isfinite(a->d) && std::fabs(a->d) < 9.2e18 ? static_cast<long long>(a->d) : 0;
                break;
            case CFormatArg::Kind::Text:
                return;
            }
        }
        if (spec.size == -1)
            v = static_cast<short>(v);
        else if (spec.size == -2)
            v = static_cast<signed char>(v);
        const unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        std::string_view sign = v < 0 ? "-" : spec.plus ? "+" : spec.space ? " " : "";
        const std::string digits = Precise(mag, 10, false, spec.precision);
        Emit(spec, sign, digits, spec.zero && spec.precision < 0);
    }

    void Unsigned(const Spec& spec)
    {
        const CFormatArg* a = Next();
        unsigned long long v = 0;
        if (a) {
            switch (a->kind) {
            case CFormatArg::Kind::Signed:
            case CFormatArg::Kind::Char:
                // A negative value shows its bits at the conversion's size;
                // without a size that is an int, unless the value needs more.
                if (spec.size <= 0 && a->s >= INT_MIN && a->s <= UINT_MAX)
                    v = static_cast<unsigned>(a->s);
                else
                    v = static_cast<unsigned long long>(a->s);
                break;
            case CFormatArg::Kind::Unsigned:
                v = a->u;
                break;
            case CFormatArg::Kind::Real:
                v = std::isfinite(a->d) && a->d >= 0 && a->d < 1.8e19 ? static_cast<unsigned long long>(a->d) : 0;
                break;
            case CFormatArg::Kind::Text:
                return;
            }
        }
        if (spec.size == -1)
            v = static_cast<unsigned short>(v);
        else if (spec.size == -2)
            v = static_cast<unsigned char>(v);
        const int base = spec.conv == u'o' ? 8 : spec.conv == u'u' ? 10 : 16;
        std::string digits = Precise(v, base, spec.conv == u'X', spec.precision);
        std::string_view prefix;
        if (spec.alt && base == 8 && (digits.empty() || digits[0] != '0'))
            digits.insert(0, 1, '0');
        if (spec.alt && base == 16 && v != 0)
            prefix = spec.conv == u'X' ? "0X" : "0x";
        Emit(spec, prefix, digits, spec.zero && spec.precision < 0);
    }

    void Real(const Spec& spec)
    {
        const CFormatArg* a = Next();
        double v = 0.0;
        if (a) {
            switch (a->kind) {
            case CFormatArg::Kind::Real:
                v = a->d;
                break;
            case CFormatArg::Kind::Signed:
            case CFormatArg::Kind::Char:
                v = static_cast<double>(a->s);
                break;
            case CFormatArg::Kind::Unsigned:
                v = static_cast<double>(a->u);
                break;
            case CFormatArg::Kind::Text:
                return;
            }
        }
        const bool upper = spec.conv == u'F' || spec.conv == u'E' || spec.conv == u'G';
        const char lower = static_cast<char>(upper ? spec.conv + 32 : spec.conv);
        const int precision = spec.precision < 0 ? 6 : spec.precision;
        const bool negative = std::signbit(v);
        const double mag = std::fabs(v);
        std::string body;
        if (!std::isfinite(mag)) {
            body = std::isnan(mag) ? "nan" : "inf";
        } else if (lower == 'f') {
            body = Fixed(mag, precision);
            if (spec.alt && body.find('.') == std::string::npos)
                body.push_back('.');
        } else if (lower == 'e') {
            body = Scientific(mag, precision);
            if (spec.alt && body.find('.') == std::string::npos)
                body.insert(body.find('e'), 1, '.');
        } else {
            body = General(mag, precision == 0 ? 1 : precision, spec.alt);
        }
        if (upper)
            std::transform(body.begin(), body.end(), body.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
        std::string_view sign = negative ? "-" : spec.plus ? "+" : spec.space ? " " : "";
        Emit(spec, sign, body, spec.zero && std::isfinite(mag));
    }

    static std::string ToChars(double v, std::chars_format fmt, int precision)
    {
        // Room for 309 integer digits, the fraction and an exponent.
        std::vector<char> buf(static_cast<std::size_t>(precision) + 330);
        auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, fmt, precision);
        return std::string(buf.data(), r.ptr);
    }

    static std::string Fixed(double v, int precision) { return ToChars(v, std::chars_format::fixed, precision); }
    static std::string Scientific(double v, int precision) { return ToChars(v, std::chars_format::scientific, precision); }

    // %g: scientific when the exponent is below -4 or not below the
    // precision, fixed otherwise; trailing zeros go unless '#' keeps them.
    static std::string General(double v, int precision, bool keepZeros)
    {
        const std::string sci = Scientific(v, precision - 1);
        const int exponent = std::atoi(sci.c_str() + sci.find('e') + 1);
        std::string body;
        std::string exp;
        if (exponent < -4 || exponent >= precision) {
            const std::size_t e = sci.find('e');
            body = sci.substr(0, e);
            exp = sci.substr(e);
        } else {
            body = Fixed(v, precision - 1 - exponent);
        }
        if (keepZeros) {
            if (body.find('.') == std::string::npos)
                body.push_back('.');
        } else if (body.find('.') != std::string::npos) {
            body.erase(body.find_last_not_of('0') + 1);
            if (body.back() == '.')
                body.pop_back();
        }
        return body + exp;
    }

    void Char(const Spec& spec)
    {
        const CFormatArg* a = Next();
        long long v = 0;
        if (a) {
            switch (a->kind) {
            case CFormatArg::Kind::Signed:
            case CFormatArg::Kind::Char:
                v = a->s;
                break;
            case CFormatArg::Kind::Unsigned:
                v = static_cast<long long>(std::min<unsigned long long>(a->u, LLONG_MAX));
                break;
            case CFormatArg::Kind::Real:
            case CFormatArg::Kind::Text:
                return;
            }
        }
        std::u16string ch;
        if (v > 0 && v <= 0xFFFF) {
            ch.push_back(static_cast<char16_t>(v));
        } else if (v > 0xFFFF && v <= 0x10FFFF) {
            ch.push_back(static_cast<char16_t>(0xD800 + ((v - 0x10000) >> 10)));
            ch.push_back(static_cast<char16_t>(0xDC00 + ((v - 0x10000) & 0x3FF)));
        } else if (v != 0) {
            ch.push_back(0xFFFD);
        }
        EmitText(spec, ch);
    }

    void Text(const Spec& spec)
    {
        const CFormatArg* a = Next();
        std::u16string_view text;
        if (a) {
            if (a->kind != CFormatArg::Kind::Text) {
                return;
            }
            text = a->text;
        }
        if (spec.precision >= 0 && static_cast<std::size_t>(spec.precision) < text.size())
            text = text.substr(0, static_cast<std::size_t>(spec.precision));
        EmitText(spec, text);
    }

    void EmitText(const Spec& spec, std::u16string_view text)
    {
        const int fill = spec.width > static_cast<long long>(text.size()) ? static_cast<int>(spec.width - text.size()) : 0;
        if (!spec.left)
            Pad(fill, u' ');
        m_out.append(text);
        if (spec.left)
            Pad(fill, u' ');
    }

    std::u16string& m_out;
    const CFormatArg* m_args;
    std::size_t m_count;
    std::size_t m_next = 0;
};

} // namespace

void CString::FormatV(const char16_t* format, const CFormatArg* args, std::size_t count)
{
    std::u16string out;
    Formatter(out, args, count).Run(format);
    m_str.swap(out);
}

void CString::AppendFormatV(const char16_t* format, const CFormatArg* args, std::size_t count)
{
    // Formatting into a side buffer lets an argument view this very string.
    std::u16string out;
    Formatter(out, args, count).Run(format);
    m_str.append(out);
}

namespace {

bool IsSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

int DigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    return 99;
}

char16_t Lower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

// The "C" locale as an object, for the one conversion std::from_chars does
// not cover the way scanf does (hexadecimal, infinities, out-of-range values).
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

class Scanner {
public:
    Scanner(const char16_t* text, const CScanArg* args, std::size_t count)
        : m_p(text ? text : u""), m_args(args), m_count(count)
    {
    }

    int Run(const char16_t* format)
    {
        if (!format)
            return 0;
        const char16_t* f = format;
        bool skipSpace = false;
        while (*f) {
            if (IsSpace(*f)) {
                skipSpace = true;
                ++f;
                continue;
            }
            if (*f != u'%') {
                if (skipSpace)
                    SkipSpace();
                skipSpace = false;
                if (!*m_p)
                    return InputFailure();
                if (*m_p != *f)
                    return m_assigned;
                ++m_p;
                ++f;
                continue;
            }
            ++f;
            bool suppress = false;
            if (*f == u'*') {
                suppress = true;
                ++f;
            }
            long long width = 0;
            while (*f >= u'0' && *f <= u'9') {
                width = std::min<long long>(width * 10 + (*f - u'0'), INT_MAX);
                ++f;
            }
            if (width == 0)
                width = -1;
            while (*f == u'h' || *f == u'l' || *f == u'L' || *f == u'q' || *f == u'j' || *f == u'z' || *f == u't')
                ++f;
            const char16_t conv = *f;
            if (!conv)
                return m_assigned;
            ++f;
            if (skipSpace || (conv != u'c' && conv != u'C'))
                SkipSpace();
            skipSpace = false;
            if (!*m_p)
                return InputFailure();
            bool matched = false;
            switch (conv) {
            case u'%':
                if (*m_p != u'%')
                    return m_assigned;
                ++m_p;
                continue;
            case u'c':
            case u'C':
                matched = Chars(width < 0 ? 1 : width, suppress);
                break;
            case u's':
            case u'S':
                matched = Word(width, suppress);
                break;
            case u'd':
                matched = Integer(width, 10, true, suppress);
                break;
            case u'i':
                matched = Integer(width, 0, true, suppress);
                break;
            case u'u':
                matched = Integer(width, 10, false, suppress);
                break;
            case u'x':
            case u'X':
                matched = Integer(width, 16, false, suppress);
                break;
            case u'o':
                matched = Integer(width, 8, false, suppress);
                break;
            case u'f':
            case u'F':
            case u'e':
            case u'E':
            case u'g':
            case u'G':
            case u'a':
            case u'A':
                matched = Real(width, suppress);
                break;
            default:
                break;
            }
            if (!matched || m_stop)
                return m_assigned;
        }
        return m_assigned;
    }

private:
    // Input ran out: the result is -1 only when nothing was stored yet.
    int InputFailure() const { return m_assigned ? m_assigned : -1; }

    void SkipSpace()
    {
        while (IsSpace(*m_p))
            ++m_p;
    }

    // The destination of the next stored field; past the last one the scan
    // ends instead of writing through a missing pointer.
    const CScanArg* Destination()
    {
        if (m_next >= m_count) {
            m_stop = true;
            return nullptr;
        }
        const CScanArg* a = &m_args[m_next++];
        return a->ptr ? a : nullptr;
    }

    void StoreText(std::u16string_view text, bool terminated)
    {
        const CScanArg* a = Destination();
        if (!a)
            return;
        if (a->kind == CScanArg::Kind::Text) {
            *static_cast<CString*>(a->ptr) = CString(text);
        } else if (a->kind == CScanArg::Kind::Chars && a->capacity > 0) {
            auto* out = static_cast<char16_t*>(a->ptr);
            const std::size_t n = std::min(text.size(), terminated ? a->capacity - 1 : a->capacity);
            std::copy_n(text.data(), n, out);
            if (n < a->capacity)
                out[n] = u'\0';
        } else {
            return;
        }
        ++m_assigned;
    }

    bool Chars(long long width, bool suppress)
    {
        const char16_t* start = m_p;
        while (width-- > 0 && *m_p)
            ++m_p;
        if (!suppress)
            StoreText(std::u16string_view(start, static_cast<std::size_t>(m_p - start)), false);
        return true;
    }

    bool Word(long long width, bool suppress)
    {
        const char16_t* start = m_p;
        while (width-- != 0 && *m_p && !IsSpace(*m_p))
            ++m_p;
        if (!suppress)
            StoreText(std::u16string_view(start, static_cast<std::size_t>(m_p - start)), true);
        return true;
    }

    // Collects sign, base prefix and digits as the C library does, then
    // converts with strtol / strtoul semantics: saturating at the range of
    // long, a minus sign negating an unsigned value.
    bool Integer(long long width, int base, bool isSigned, bool suppress)
    {
        bool negative = false;
        bool any = false;
        if (width != 0 && (*m_p == u'-' || *m_p == u'+')) {
            negative = *m_p == u'-';
            ++m_p;
            --width;
        }
        if (width != 0 && *m_p == u'0') {
            any = true;
            ++m_p;
            --width;
            if (width != 0 && Lower(*m_p) == u'x' && (base == 0 || base == 16)) {
                base = 16;
                ++m_p;
                --width;
            } else if (base == 0) {
                base = 8;
            }
        }
        if (base == 0)
            base = 10;
        unsigned long long magnitude = 0;
        bool overflow = false;
        while (width != 0 && DigitValue(*m_p) < base) {
            const unsigned d = static_cast<unsigned>(DigitValue(*m_p));
            if (magnitude > (ULLONG_MAX - d) / static_cast<unsigned>(base))
                overflow = true;
            else
                magnitude = magnitude * static_cast<unsigned>(base) + d;
            any = true;
            ++m_p;
            --width;
        }
        if (!any)
            return false;
        if (suppress)
            return true;
        long long sv = 0;
        unsigned long long uv = 0;
        if (isSigned) {
            if (!negative)
                sv = (overflow || magnitude > LLONG_MAX) ? LLONG_MAX : static_cast<long long>(magnitude);
            else
                sv = (overflow || magnitude > static_cast<unsigned long long>(LLONG_MAX) + 1) ? LLONG_MIN : static_cast<long long>(0ULL - magnitude);
            uv = static_cast<unsigned long long>(sv);
        } else {
            uv = overflow ? ULLONG_MAX : negative ? 0ULL - magnitude : magnitude;
            sv = static_cast<long long>(uv);
        }
        const CScanArg* a = Destination();
        if (!a)
            return true;
        switch (a->kind) {
        case CScanArg::Kind::Float:
            *static_cast<float*>(a->ptr) = isSigned ? static_cast<float>(sv) : static_cast<float>(uv);
            break;
        case CScanArg::Kind::Double:
            *static_cast<double*>(a->ptr) = isSigned ? static_cast<double>(sv) : static_cast<double>(uv);
            break;
        case CScanArg::Kind::Text:
        case CScanArg::Kind::Chars:
            return true;
        default:
            StoreInteger(*a, sv, uv);
            break;
        }
        ++m_assigned;
        return true;
    }

    static void StoreInteger(const CScanArg& a, long long sv, unsigned long long uv)
    {
        switch (a.kind) {
        case CScanArg::Kind::Int:
            *static_cast<int*>(a.ptr) = static_cast<int>(sv);
            break;
        case CScanArg::Kind::Long:
            *static_cast<long*>(a.ptr) = static_cast<long>(sv);
            break;
        case CScanArg::Kind::UInt:
            *static_cast<unsigned*>(a.ptr) = static_cast<unsigned>(uv);
            break;
        case CScanArg::Kind::ULong:
            *static_cast<unsigned long*>(a.ptr) = static_cast<unsigned long>(uv);
            break;
        default:
            break;
        }
    }

    // Takes the longest prefix that can begin a floating-point number, the
    // way the C library collects it, and converts that prefix in the C locale.
    bool Real(long long width, bool suppress)
    {
        std::string collected;
        auto take = [&]() {
            collected.push_back(static_cast<char>(*m_p));
            ++m_p;
            --width;
        };
        if (width != 0 && (*m_p == u'-' || *m_p == u'+'))
            take();
        if (width != 0 && (Lower(*m_p) == u'n' || Lower(*m_p) == u'i')) {
            const std::u16string_view word = Lower(*m_p) == u'n' ? u"nan" : u"infinity";
            std::size_t n = 0;
            while (n < word.size() && width != 0 && Lower(*m_p) == word[n]) {
                take();
                ++n;
            }
            if (n != 3 && n != word.size())
                return false;
        } else {
            bool hex = false;
            bool digits = false;
            if (width != 0 && *m_p == u'0') {
                take();
                digits = true;
                if (width != 0 && Lower(*m_p) == u'x') {
                    take();
                    hex = true;
                    digits = false;
                }
            }
            bool point = false;
            bool exponent = false;
            while (width != 0 && *m_p) {
                const char16_t c = Lower(*m_p);
                if ((c >= u'0' && c <= u'9') || (hex && !exponent && c >= u'a' && c <= u'f')) {
                    digits = true;
                    take();
                } else if (c == u'.' && !point && !exponent) {
                    point = true;
                    take();
                } else if (digits && !exponent && c == (hex ? u'p' : u'e')) {
                    exponent = true;
                    take();
                    if (width != 0 && (*m_p == u'-' || *m_p == u'+'))
                        take();
                } else {
                    break;
                }
            }
            if (!digits)
                return false;
        }
        char* end = nullptr;
        const double value = strtod_l(collected.c_str(), &end, CLocale());
        if (end == collected.c_str())
            return false;
        if (suppress)
            return true;
        const CScanArg* a = Destination();
        if (!a)
            return true;
        switch (a->kind) {
        case CScanArg::Kind::Float:
            // Straight to float: rounding through double could differ.
            *static_cast<float*>(a->ptr) = strtof_l(collected.c_str(), nullptr, CLocale());
            break;
        case CScanArg::Kind::Double:
            *static_cast<double*>(a->ptr) = value;
            break;
        case CScanArg::Kind::Int:
        case CScanArg::Kind::Long:
        case CScanArg::Kind::UInt:
        case CScanArg::Kind::ULong: {
            const long long sv = std::isfinite(value) && std::fabs(value) < 9.2e18 ? static_cast<long long>(value) : 0;
            StoreInteger(*a, sv, static_cast<unsigned long long>(sv));
            break;
        }
        case CScanArg::Kind::Text:
        case CScanArg::Kind::Chars:
            return true;
        }
        ++m_assigned;
        return true;
    }

    const char16_t* m_p;
    const CScanArg* m_args;
    std::size_t m_count;
    std::size_t m_next = 0;
    int m_assigned = 0;
    bool m_stop = false;
};

} // namespace

int ScanFormatV(const char16_t* text, const char16_t* format, const CScanArg* args, std::size_t count)
{
    return Scanner(text, args, count).Run(format);
}
