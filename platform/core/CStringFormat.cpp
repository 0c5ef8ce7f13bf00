// printf-style formatting over wide text. Numbers go through std::to_chars,
// which never consults the process locale, so a decimal comma from the
// user's environment can never reach a file.

#include "platform/core/CString.h"
#include "platform/core/CStringSearch.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// One conversion as Conversion parsed it, passed read-only to the method that prints it. Flags are
// recorded as written; conflicts such as '-' with '0' or '+' with a space are settled by the
// printing methods.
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
    // A long long lets a value already at INT_MAX be multiplied by ten before the clamp. Without
    // digits the result is 0 and p stays put, so "%d" has width 0 and "%.f" has precision 0.
    long long v = 0;
    while (*p >= u'0' && *p <= u'9') {
        v = std::min<long long>(v * 10 + (*p - u'0'), INT_MAX);
        ++p;
    }
    return static_cast<int>(v);
}

// Walks a format once and appends the result to a string it doesn't own. Run copies plain text and
// hands each '%' to Conversion, which fills a Spec and calls the method for the conversion letter;
// that method takes its value from Next and lays it out through Emit or EmitText. The argument's
// kind, not the letter, decides which member is read. The output must not share a buffer with the
// format or a text argument; FormatV and AppendFormatV see to that.
class Formatter {
public:
    Formatter(std::u16string& out, const CFormatArg* args, std::size_t count)
        : m_out(out), m_args(args), m_count(count)
    {
    }

    // `format` views NUL-terminated text, which Conversion reads up to.
    void Run(std::u16string_view format)
    {
        const char16_t* begin = format.data();
        std::size_t at = 0;
        while (at < format.size()) {
            const std::size_t pct = text_scan::FindUnit(format, u'%', at);
            if (pct == std::u16string_view::npos) {
                m_out.append(format.substr(at));
                break;
            }
            m_out.append(format.substr(at, pct - at));
            // Turns the returned pointer back into an index. In "a%db" the '%' is at 1, Conversion
            // returns the address of 'b', and the loop goes on at 3.
            at = static_cast<std::size_t>(Conversion(begin + pct) - begin);
        }
    }

private:
    // Hands out arguments strictly in order. Once they run out it keeps returning null, and the
    // callers print a zero or empty text instead.
    const CFormatArg* Next()
    {
        return m_next < m_count ? &m_args[m_next++] : nullptr;
    }

    // Fetches a '*' width or precision. A text argument counts as 0 but is still consumed, so
    // later conversions keep their place in the list.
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
            // Casting a double beyond the range of long long is undefined, so NaN, infinities and
            // magnitudes from 9.2e18, just under 2^63, become 0.
            return std::isfinite(a->d) && std::fabs(a->d) < 9.2e18 ? static_cast<long long>(a->d) : 0;
        case CFormatArg::Kind::Text:
            break;
        }
        return 0;
    }

    // Parses one conversion starting at '%' and returns where the text goes on.
    const char16_t* Conversion(const char16_t* pct)
    {
        // Most conversions are a bare %s or %d: no flags, width or size.
        if (pct[1] == u's' || pct[1] == u'S') {
            // Gives what Text would give without width or precision: an argument of another kind
            // is consumed and prints nothing, and a missing one prints nothing either.
            const CFormatArg* a = Next();
            if (a && a->kind == CFormatArg::Kind::Text)
                m_out.append(a->text);
            return pct + 2;
        }
        const char16_t* p = pct + 1;
        Spec spec;
        // Flags may come in any order and repeat. Leading zeros are taken here as a flag, so
        // "%-05d" sets left and zero and leaves the 5 for ReadCount.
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
        // '*' arguments precede the value: "%*.*f" takes width, precision and number in that
        // order. A negative width acts as the '-' flag, so -8 means left-aligned in 8.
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
                // A negative precision from an argument counts as not given, so the conversion's
                // default applies.
                spec.precision = v < 0 ? -1 : static_cast<int>(std::min<long long>(v, INT_MAX));
            } else {
                spec.precision = ReadCount(p);
            }
        }
        // A repeated letter moves to the next size: 'h' gives -1 and "hh" -2, 'l' gives 1 and "ll"
        // 2. The look-ahead tests stop at the first mismatch, so they don't read past the
        // terminating NUL.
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
            // Takes no argument, and a width or flag in front has no effect: "%5%" prints a single
            // '%'.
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
                // The format ended inside the conversion, as in "50%". Returning the terminator's
                // address makes Run's index equal the format's length, which ends its loop.
                m_out.append(pct, static_cast<std::size_t>(p - pct));
                return p;
            }
            // The unknown letter takes no argument of its own, so in "%y %d" the first argument
            // still goes to %d.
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

    // Appends ASCII bytes as the same code units.
    void AppendAscii(std::string_view bytes)
    {
        const std::size_t at = m_out.size();
        m_out.resize(at + bytes.size());
        std::copy(bytes.begin(), bytes.end(), m_out.begin() + static_cast<std::ptrdiff_t>(at));
    }

    // Lays out sign or prefix, zero padding and the body within the width.
    void Emit(const Spec& spec, std::string_view prefix, std::string_view body, bool zeroPad)
    {
        // For -42 in width 6 the fill is 3: three spaces before the sign by default, "-00042" with
        // zeroPad, since zeros belong between sign and digits, or three spaces after the digits
        // when left is set, which overrides zeroPad.
        const long long len = static_cast<long long>(prefix.size() + body.size());
        const int fill = spec.width > len ? static_cast<int>(spec.width - len) : 0;
        if (!spec.left && !zeroPad)
            Pad(fill, u' ');
        AppendAscii(prefix);
        if (!spec.left && zeroPad)
            Pad(fill, u'0');
        AppendAscii(body);
        if (spec.left)
            Pad(fill, u' ');
    }

    // The digits of an integer conversion, kept in place: room for 64 octal
    // digits behind a precision that asks for more zeros is made on demand.
    class IntDigits {
    public:
        // Precision rules shared by every integer conversion: a minimum
        // count of digits, and no digits at all for a zero with precision 0.
        IntDigits(unsigned long long v, int base, bool upper, int precision)
        {
            // m_view stays empty, which both PrependZero and Emit accept.
            if (precision == 0 && v == 0)
                return;
            char buf[72];
            char* end = std::to_chars(buf, buf + sizeof buf, v, base).ptr;
            const std::size_t count = static_cast<std::size_t>(end - buf);
            // Precision 5 for 42 gives count 2 and zeros 3, so "00042". The comparison is made in
            // int because an absent precision of -1 would turn into a huge unsigned value.
            const std::size_t zeros = precision > static_cast<int>(count) ? static_cast<std::size_t>(precision) - count : 0;
            // The extra 1 is the spare byte at m_inline[0], so up to 79 digits stay in place. A
            // longer result makes m_long non-empty, and that is how the code below and PrependZero
            // tell which buffer is in use.
            if (zeros + count + 1 > sizeof m_inline) {
                m_long.assign(zeros, '0');
                m_long.append(buf, count);
                m_view = m_long;
            } else {
                std::fill_n(m_inline + 1, zeros, '0');
                std::copy(buf, end, m_inline + 1 + zeros);
                m_view = std::string_view(m_inline + 1, zeros + count);
            }
            if (upper) {
                char* p = m_long.empty() ? m_inline + 1 : m_long.data();
                // to_chars writes hexadecimal letters in lower case. Plain ASCII arithmetic raises
                // them without toupper, which depends on the locale.
                std::transform(p, p + m_view.size(), p, [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
            }
        }
        // m_view points into this object's own buffers, so a member-wise copy would still view the
        // digits of its source.
        IntDigits(const IntDigits&) = delete;
        IntDigits& operator=(const IntDigits&) = delete;

        std::string_view view() const { return m_view; }
        bool empty() const { return m_view.empty(); }
        char front() const { return m_view.front(); }
        // Puts a '0' before the digits (octal's '#').
        void PrependZero()
        {
            if (!m_long.empty()) {
                m_long.insert(0, 1, '0');
                m_view = m_long;
            } else if (m_view.empty()) {
                // Zero with precision 0 has no digits, so "%#.0o" prints a lone '0' from here.
                m_inline[1] = '0';
                m_view = std::string_view(m_inline + 1, 1);
            } else {
                // Steps the view back onto the spare byte, so the digits needn't move. There is
                // one such byte, so this is done at most once per object.
                m_view = std::string_view(m_view.data() - 1, m_view.size() + 1);
                m_inline[0] = '0';
            }
        }

    private:
        // One spare byte in front for the octal '0'.
        char m_inline[80];
        std::string m_long;
        // The digits in use, whichever buffer holds them. It must be set again after a change to
        // m_long, whose characters may move.
        std::string_view m_view;
    };

    // Widens the value to long long, narrows it to the size asked for, then prints sign and
    // magnitude separately. A text argument is consumed and prints nothing, not even padding; a
    // missing argument prints as 0.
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
            // 4294967295 prints as -1 with %d, but in full with %lld.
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
        // Narrowing keeps the low bits: 70000 prints as 4464 with %hd, and 200 as -56 with %hhd.
        if (spec.size == -1)
            v = static_cast<short>(v);
        else if (spec.size == -2)
            v = static_cast<signed char>(v);
        // Unsigned negation also gives the right magnitude for LLONG_MIN, whose positive
        // counterpart doesn't fit in a long long.
        const unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        std::string_view sign = v < 0 ? "-" : spec.plus ? "+" : spec.space ? " " : "";
        const IntDigits digits(mag, 10, false, spec.precision);
        // A given precision switches the '0' flag off: 5 with "%08.3d" is five spaces and "005".
        Emit(spec, sign, digits.view(), spec.zero && spec.precision < 0);
    }

    void Unsigned(const Spec& spec)
    {
        const CFormatArg* a = Next();
        unsigned long long v = 0;
        if (a) {
            switch (a->kind) {
            case CFormatArg::Kind::Signed:
            // So -1 prints as eight f's with %x and as sixteen with %llx.
            case CFormatArg::Kind::Char:
                // A negative value shows its bits at the conversion's size;
                // without a size that is an int, unless the value needs more.
                if (spec.size <= 0 && a->s >= INT_MIN && a->s <= UINT_MAX)
                    v = static_cast<unsigned>(a->s);
                else
                    v = static_cast<unsigned long long>(a->s);
                break;
            // Not cut to 32 bits when no size is given: 4294967296 prints in full with %u.
            case CFormatArg::Kind::Unsigned:
                v = a->u;
                break;
            case CFormatArg::Kind::Real:
                // The limit lies just under 2^64. Negative values give 0, as do NaN and infinity,
                // because the cast would be undefined for them.
                v = std::isfinite(a->d) && a->d >= 0 && a->d < 1.8e19 ? static_cast<unsigned long long>(a->d) : 0;
                break;
            case CFormatArg::Kind::Text:
                return;
            }
        }
        // Low bits again: 300 prints as 44 with %hhu, and -1 as 65535 with %hu.
        if (spec.size == -1)
            v = static_cast<unsigned short>(v);
        else if (spec.size == -2)
            v = static_cast<unsigned char>(v);
        const int base = spec.conv == u'o' ? 8 : spec.conv == u'u' ? 10 : 16;
        IntDigits digits(v, base, spec.conv == u'X', spec.precision);
        std::string_view prefix;
        // '#' asks for a leading zero in octal, and one made by the precision is enough: 8 gives
        // "010" with "%#o" and "00010" with "%#.5o".
        if (spec.alt && base == 8 && (digits.empty() || digits.front() != '0'))
            digits.PrependZero();
        // Zero gets no prefix. The prefix stays apart from the digits so that zero padding falls
        // between them: 255 with "%#08x" gives "0x0000ff".
        if (spec.alt && base == 16 && v != 0)
            prefix = spec.conv == u'X' ? "0X" : "0x";
        Emit(spec, prefix, digits.view(), spec.zero && spec.precision < 0);
    }

    // Formats the magnitude as text first and adds the sign in Emit, so zero padding can go
    // between the two. Integers are converted to double; a text argument prints nothing.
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
        // signbit also sees the sign of -0.0, which a test for v < 0 would miss.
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
            // The point belongs before the exponent: 3 with "%#.0e" gives "3.e+00".
            if (spec.alt && body.find('.') == std::string::npos)
                body.insert(body.find('e'), 1, '.');
        } else {
            // %g counts significant digits, so at least one is needed; General asks Scientific for
            // one digit fewer after the point.
            body = General(mag, precision == 0 ? 1 : precision, spec.alt);
        }
        if (upper)
            std::transform(body.begin(), body.end(), body.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
        std::string_view sign = negative ? "-" : spec.plus ? "+" : spec.space ? " " : "";
        // Unlike for integers, a precision leaves '0' in force: 3.14159 with "%08.2f" gives
        // "00003.14". Infinity and NaN are padded with spaces.
        Emit(spec, sign, body, spec.zero && std::isfinite(mag));
    }

    static std::string ToChars(double v, std::chars_format fmt, int precision)
    {
        // Room for 309 integer digits, the fraction and an exponent.
        std::vector<char> buf(static_cast<std::size_t>(precision) + 330);
        auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, fmt, precision);
        // to_chars writes no terminating NUL, so its end pointer gives the length.
        return std::string(buf.data(), r.ptr);
    }

    static std::string Fixed(double v, int precision) { return ToChars(v, std::chars_format::fixed, precision); }
    static std::string Scientific(double v, int precision) { return ToChars(v, std::chars_format::scientific, precision); }

    // %g: scientific when the exponent is below -4 or not below the
    // precision, fixed otherwise; trailing zeros go unless '#' keeps them.
    static std::string General(double v, int precision, bool keepZeros)
    {
        // The exponent is taken after rounding, since rounding can raise it: 999999.7 at precision
        // 6 becomes "1.00000e+06", so the exponent is 6 and the result "1e+06".
        const std::string sci = Scientific(v, precision - 1);
        // The exponent as to_chars writes it: 'e', a sign, then digits.
        const std::size_t e = sci.find('e');
        int exponent = 0;
        // from_chars doesn't accept a '+', so parsing starts behind the sign, which is applied
        // separately.
        std::from_chars(sci.data() + e + 2, sci.data() + sci.size(), exponent);
        if (sci[e + 1] == '-')
            exponent = -exponent;
        std::string body;
        std::string exp;
        if (exponent < -4 || exponent >= precision) {
            body = sci.substr(0, e);
            exp = sci.substr(e);
        } else {
            // Leaves `precision` significant digits in all. At precision 6, 1234.5 has exponent 3
            // and gets 2 decimals, "1234.50"; 0.0001234 has exponent -4 and gets 9.
            body = Fixed(v, precision - 1 - exponent);
        }
        if (keepZeros) {
            if (body.find('.') == std::string::npos)
                body.push_back('.');
        } else if (body.find('.') != std::string::npos) {
            // Stripping needs a point in the body, or 100000 would lose its own zeros. "1234.50"
            // becomes "1234.5", and "1.00000" becomes "1." and then "1". The exponent is held
            // apart so that its zeros stay.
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
                // Clamped so that the cast to signed stays in range; such a value ends as the
                // replacement character below.
                v = static_cast<long long>(std::min<unsigned long long>(a->u, LLONG_MAX));
                break;
            case CFormatArg::Kind::Real:
            case CFormatArg::Kind::Text:
                return;
            }
        }
        // Value 0, which also stands for a missing argument, leaves this empty, so padding may
        // appear but no NUL gets into the text.
        std::u16string ch;
        if (v > 0 && v <= 0xFFFF) {
            ch.push_back(static_cast<char16_t>(v));
        } else if (v > 0xFFFF && v <= 0x10FFFF) {
            // Code points above 0xFFFF take a surrogate pair. For 0x1F600 the offset is 0xF600:
            // its upper bits, 0x3D, give 0xD83D and its low ten bits, 0x200, give 0xDE00.
            ch.push_back(static_cast<char16_t>(0xD800 + ((v - 0x10000) >> 10)));
            ch.push_back(static_cast<char16_t>(0xDC00 + ((v - 0x10000) & 0x3FF)));
        } else if (v != 0) {
            // U+FFFD, the replacement character, stands for negative values and those beyond the
            // last code point.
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
        // Precision is an upper limit in UTF-16 code units, applied before the width: "abcdef"
        // with "%5.3s" gives two spaces and "abc".
        if (spec.precision >= 0 && static_cast<std::size_t>(spec.precision) < text.size())
            text = text.substr(0, static_cast<std::size_t>(spec.precision));
        EmitText(spec, text);
    }

    // Shared by Char and Text. The '0' flag has no effect here; the fill is spaces.
    void EmitText(const Spec& spec, std::u16string_view text)
    {
        // The signed comparison comes first, so the unsigned subtraction can't wrap when the text
        // is wider than the field.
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

namespace {

// Room for a number's conversion with a modest width; a wider one grows the
// text as it goes.
constexpr std::size_t kNumberRoom = 24;

// The formatted length when no width or precision goes beyond the usual:
// the format's own characters and every argument's text or a number's room.
std::size_t ExpectedSize(std::u16string_view format, const CFormatArg* args, std::size_t count)
{
    // An estimate for reserve. If it is too low the string grows while formatting, so the result
    // doesn't depend on it.
    std::size_t size = format.size();
    for (std::size_t i = 0; i < count; ++i)
        size += args[i].kind == CFormatArg::Kind::Text ? args[i].text.size() : kNumberRoom;
    return size;
}

// Whether the format or an argument's text lies within `text`'s buffer, so
// that formatting into it would overwrite what is still to be read.
bool ReadsFrom(const std::u16string& text, const char16_t* format, const CFormatArg* args, std::size_t count)
{
    // std::less_equal orders unrelated pointers consistently, which a bare <= doesn't promise. The
    // upper bound is inclusive, so a pointer to the terminator at full capacity counts as inside.
    const auto within = [&](const char16_t* p) {
        return std::less_equal<const char16_t*>()(text.data(), p) &&
               std::less_equal<const char16_t*>()(p, text.data() + text.capacity());
    };
    if (within(format))
        return true;
    for (std::size_t i = 0; i < count; ++i) {
        // Nothing is read through an empty view, so its address doesn't matter.
        if (args[i].kind == CFormatArg::Kind::Text && !args[i].text.empty() && within(args[i].text.data()))
            return true;
    }
    return false;
}

} // namespace

// Replaces the text with the formatted result; a null format empties it. The string may itself be
// the format or one of the arguments.
void CString::FormatV(const char16_t* format, const CFormatArg* args, std::size_t count)
{
    if (!format) {
        m_str.clear();
        return;
    }
    const std::u16string_view view(format, text_scan::UnitLength(format));
    const std::size_t expected = ExpectedSize(view, args, count);
    if (ReadsFrom(m_str, format, args, count)) {
        // Built apart and swapped in after the last read, so the old characters stay intact while
        // the format and arguments still view them.
        std::u16string out;
        out.reserve(expected);
        Formatter(out, args, count).Run(view);
        m_str.swap(out);
        return;
    }
    // The text's own buffer is reused: a string formatted line after line
    // allocates once.
    m_str.clear();
    // Reserving after clear() means a new buffer has no old characters to carry over.
    m_str.reserve(expected);
    Formatter(m_str, args, count).Run(view);
}

// Keeps the present text and adds the formatted result behind it. A null format leaves the text as
// it is, where FormatV empties it.
void CString::AppendFormatV(const char16_t* format, const CFormatArg* args, std::size_t count)
{
    if (!format)
        return;
    const std::u16string_view view(format, text_scan::UnitLength(format));
    const std::size_t expected = m_str.size() + ExpectedSize(view, args, count);
    if (ReadsFrom(m_str, format, args, count)) {
        std::u16string out;
        // Reserved before the copy, so the old text and the addition share one allocation.
        out.reserve(expected);
        out = m_str;
        Formatter(out, args, count).Run(view);
        m_str.swap(out);
        return;
    }
    // Growth at least doubles the capacity, so a long run of short appends reallocates rarely:
    // with capacity 100 and 110 needed, 200 is reserved.
    if (m_str.capacity() < expected)
        m_str.reserve(std::max(expected, 2 * m_str.capacity()));
    Formatter(m_str, args, count).Run(view);
}
