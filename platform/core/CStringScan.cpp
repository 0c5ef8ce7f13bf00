// scanf-style reading of wide text in the C locale, with the C library's
// rules for white space, partial numbers, widths and the result count.

#include "platform/core/AsciiLower.h"
#include "platform/core/CString.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

// Reads fields out of NUL-terminated wide text as a scanf-style format directs and stores them
// through an array of typed destinations. ScanFormatV first tries ScanHeaderFields, a single pass
// for simple formats, and when that gives kGeneral it runs a Scanner from the start of the same
// text. Scanner::Run walks the format and hands each conversion to a reader that moves the shared
// input position forward, then takes the next destination. Both routes share the blank test and
// StoreWord, and both give the count of stored fields, or -1 when input ends before anything is
// stored.
bool IsSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Letters give 10 to 35 whatever the base, and the caller's comparison with the base ends the
// number: in base 8 the text "19" stops at the 9, in base 16 a 'g' gives 16 and stops too.
int DigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    // Larger than any base used here, so a NUL or a punctuation mark ends the digit loop without a
    // test of its own.
    return 99;
}

// Moves the caller's own pointer. NUL is not a blank, so the loop cannot run past the end of the
// text; nor is U+00A0 or any other blank beyond ASCII.
void SkipSpaces(const char16_t*& p)
{
    while (IsSpace(*p))
        ++p;
}

// The "C" locale as an object: with it strtod_l and strtof_l read a number
// exactly as scanf does in that locale (hexadecimal forms, infinities,
// out-of-range values), whatever locale the process has been given.
locale_t CLocale()
{
    // Made once, on the first call, and kept for the life of the process, so converting a number
    // does not build a locale each time.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Stores a %s or %c field into a text or a character array; false when the
// destination takes no text.
bool StoreWord(const CScanArg& a, std::u16string_view text, bool terminated)
{
    if (a.kind == CScanArg::Kind::Text) {
        *static_cast<CString*>(a.ptr) = CString(text);
        return true;
    }
    if (a.kind == CScanArg::Kind::Chars && a.capacity > 0) {
        auto* out = static_cast<char16_t*>(a.ptr);
        // Text that is too long is cut. With a capacity of 4, "abcdef" read by %s leaves "abc" and
        // a NUL, while %6c leaves "abcd" and no NUL, because %c fills the whole array and is
        // terminated only when there is room.
        const std::size_t n = std::min(text.size(), terminated ? a.capacity - 1 : a.capacity);
        std::copy_n(text.data(), n, out);
        if (n < a.capacity)
            out[n] = u'\0';
        return true;
    }
    return false;
}

// Holds the state of one scan. The input position and the destination index only move forward and
// nothing resets them, so each object serves a single Run. The text and the destinations are
// borrowed and must outlive it.
class Scanner {
public:
    Scanner(const char16_t* text, const CScanArg* args, std::size_t count)
        : m_p(text ? text : u""), m_args(args), m_count(count)
    {
    }

    // Each turn of the loop handles one format item: a blank, a literal that must match exactly,
    // or a conversion. A mismatch ends the scan with the count so far; input that has run out goes
    // through InputFailure instead, which is how -1 can arise.
    int Run(const char16_t* format)
    {
        if (!format)
            return 0;
        const char16_t* f = format;
        // A blank in the format is only remembered here and acted on by the next item. It matches
        // any run of blanks in the input, an empty one included.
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
                // The clamp keeps a long run of width digits from overflowing.
                width = std::min<long long>(width * 10 + (*f - u'0'), INT_MAX);
                ++f;
            }
            // No width, or a width of 0, becomes -1. The readers count down and stop at exactly 0,
            // so a negative start means no limit, while "%3d" on "12345" reads 123 and leaves "45"
            // for the next conversion.
            if (width == 0)
                width = -1;
            // Size modifiers are passed over without effect: the kind recorded in the destination
            // decides what type is written.
            while (*f == u'h' || *f == u'l' || *f == u'L' || *f == u'q' || *f == u'j' || *f == u'z' || *f == u't')
                ++f;
            const char16_t conv = *f;
            if (!conv)
                return m_assigned;
            ++f;
            // Only %c keeps leading blanks. On "7 x", "%d%c" stores the blank, while "%d %c"
            // stores the x because the format asked for a skip.
            if (skipSpace || (conv != u'c' && conv != u'C'))
                SkipSpace();
            skipSpace = false;
            // From here on at least one character is left, and for %s it is not a blank, which is
            // why Chars and Word can report a match unconditionally.
            if (!*m_p)
                return InputFailure();
            bool matched = false;
            switch (conv) {
            case u'%':
                if (*m_p != u'%')
                    return m_assigned;
                ++m_p;
                // Continues the format loop, not the switch, so a matched percent sign bypasses
                // the test of matched below.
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
                // Base 0 lets the prefix choose: "12" gives 12, "012" gives 10 and "0x12" gives
                // 18.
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

    void SkipSpace() { SkipSpaces(m_p); }

    // The destination of the next stored field; past the last one the scan
    // ends instead of writing through a missing pointer.
    const CScanArg* Destination()
    {
        if (m_next >= m_count) {
            m_stop = true;
            return nullptr;
        }
        const CScanArg* a = &m_args[m_next++];
        // A null pointer in the list still uses up its place: the field is read and dropped, is
        // not counted, and the scan goes on. Only running past the end of the list sets m_stop.
        return a->ptr ? a : nullptr;
    }

    void StoreText(std::u16string_view text, bool terminated)
    {
        const CScanArg* a = Destination();
        if (a && StoreWord(*a, text, terminated))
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
        // The sign counts towards the width, so "%2d" on "-12" reads -1 and leaves the 2.
        if (width != 0 && (*m_p == u'-' || *m_p == u'+')) {
            negative = *m_p == u'-';
            ++m_p;
            --width;
        }
        // The leading zero is a digit in its own right, so "0" alone is a number. An x after it is
        // taken only for base 16 or base 0; %d on "0x1F" reads 0 and leaves "x1F".
        if (width != 0 && *m_p == u'0') {
            any = true;
            ++m_p;
            --width;
            if (width != 0 && AsciiLower(*m_p) == u'x' && (base == 0 || base == 16)) {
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
            unsigned long long next = 0;
            // Once set, overflow stays set even if a later digit would fit. The remaining digits
            // are still consumed, so the next conversion starts after the whole number and not in
            // its middle.
            if (__builtin_mul_overflow(magnitude, static_cast<unsigned>(base), &next) ||
                __builtin_add_overflow(next, d, &next))
                overflow = true;
            else
                magnitude = next;
            any = true;
            ++m_p;
            --width;
        }
        if (!any)
            return false;
        // Leaves before Destination is called: a suppressed field uses no destination and is not
        // counted.
        if (suppress)
            return true;
        long long sv = 0;
        unsigned long long uv = 0;
        // The negative range reaches one further than the positive, so a magnitude of 2^63 is
        // still exact after a minus sign. Negating in unsigned arithmetic avoids signed overflow
        // for that value.
        if (isSigned) {
            if (!negative)
                sv = (overflow || magnitude > LLONG_MAX) ? LLONG_MAX : static_cast<long long>(magnitude);
            else
                sv = (overflow || magnitude > static_cast<unsigned long long>(LLONG_MAX) + 1) ? LLONG_MIN : static_cast<long long>(0ULL - magnitude);
            uv = static_cast<unsigned long long>(sv);
        } else {
            // An overflowing number gives the maximum whatever its sign; otherwise a minus wraps,
            // so "-1" read by %u also gives ULLONG_MAX.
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
        // A number is not written into a text destination. The destination is used up, the field
        // is not counted, and the scan continues.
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

    // Signed kinds take sv and unsigned kinds take uv, two views of the same bits. Narrower types
    // keep the low bits: 4294967297 stored in a 32-bit int becomes 1.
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
        // Every character collected goes through here, so the text, the input position and the
        // remaining width stay in step.
        auto take = [&]() {
            collected.push_back(static_cast<char>(*m_p));
            ++m_p;
            --width;
        };
        if (width != 0 && (*m_p == u'-' || *m_p == u'+'))
            take();
        if (width != 0 && (AsciiLower(*m_p) == u'n' || AsciiLower(*m_p) == u'i')) {
            const std::u16string_view word = AsciiLower(*m_p) == u'n' ? u"nan" : u"infinity";
            std::size_t n = 0;
            while (n < word.size() && width != 0 && AsciiLower(*m_p) == word[n]) {
                take();
                ++n;
            }
            // Accepts "nan", "inf" and "infinity" in any letter case. A word that breaks off
            // elsewhere, such as "infin", fails the conversion.
            if (n != 3 && n != word.size())
                return false;
        } else {
            bool hex = false;
            bool digits = false;
            if (width != 0 && *m_p == u'0') {
                take();
                digits = true;
                if (width != 0 && AsciiLower(*m_p) == u'x') {
                    take();
                    hex = true;
                    // The zero belonged to the prefix, so "0x" needs a digit of its own to count
                    // as a number.
                    digits = false;
                }
            }
            bool point = false;
            bool exponent = false;
            while (width != 0 && *m_p) {
                const char16_t c = AsciiLower(*m_p);
                // Tested before the exponent mark, because in a hexadecimal number 'e' is a digit
                // and 'p' starts the exponent. The exponent itself is decimal, hence the letters
                // are refused once it has begun.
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
            // Rejects a lone sign, a lone point and a bare "0x".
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
            // Converting a double that long long cannot hold is undefined, so infinities, NaN and
            // magnitudes from 9.2e18 up, just under the limit of about 9.22e18, are stored as 0.
            // Other values lose their fraction: "2.9" gives 2.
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
    // Counts destinations used up, while m_assigned counts fields really stored. They part when a
    // destination is null or does not suit the conversion.
    std::size_t m_next = 0;
    int m_assigned = 0;
    bool m_stop = false;
};

// The project reader scans a header line for every record it reads: formats
// of nothing but blanks and %d, %ld, %s conversions (each may be skipped
// with "*"), over short decimal numbers, take this path. Anything else
// (another conversion, a width, a number that could overflow, a field that
// is not a number, a missing destination) gives kGeneral, and the general
// scanner starts over: whatever was stored by then it stores again, with
// the same values.
constexpr int kGeneral = -2;

// Must agree with Scanner wherever it gives a result. It advances its own copies of the pointers,
// so the caller still holds the starting positions when it has to fall back.
int ScanHeaderFields(const char16_t* p, const char16_t* f, const CScanArg* args, std::size_t count)
{
    // Up to 18 digits cannot overflow a long long.
    constexpr int kSafeDigits = 18;
    int assigned = 0;
    std::size_t next = 0;
    for (;;) {
        // Blanks in the format need no matching here, since each conversion taken on this path
        // skips leading blanks anyway.
        while (*f == u' ')
            ++f;
        if (!*f)
            return assigned;
        if (*f++ != u'%')
            return kGeneral;
        const bool suppress = *f == u'*';
        if (suppress)
            ++f;
        const bool word = *f == u's';
        if (!word && *f == u'l')
            ++f;
        if (!word && *f != u'd')
            return kGeneral;
        ++f;
        SkipSpaces(p);
        if (!*p)
            return assigned ? assigned : -1;
        if (word) {
            const char16_t* start = p;
            while (*p && !IsSpace(*p))
                ++p;
            if (suppress)
                continue;
            // The order matters: the index and the pointer are checked before the destination is
            // used and next moves on.
            if (next >= count || !args[next].ptr ||
                !StoreWord(args[next++], std::u16string_view(start, static_cast<std::size_t>(p - start)), true))
                return kGeneral;
            ++assigned;
            continue;
        }
        const bool negative = *p == u'-';
        if (*p == u'-' || *p == u'+')
            ++p;
        long long magnitude = 0;
        int digits = 0;
        for (; *p >= u'0' && *p <= u'9'; ++p, ++digits) {
            // Counts leading zeros as well, so a nineteenth digit falls back even when the value
            // is small.
            if (digits == kSafeDigits)
                return kGeneral;
            magnitude = magnitude * 10 + (*p - u'0');
        }
        if (digits == 0)
            return kGeneral;
        if (suppress)
            continue;
        if (next >= count || !args[next].ptr)
            return kGeneral;
        const CScanArg& a = args[next++];
        const long long value = negative ? -magnitude : magnitude;
        // Other kinds, unsigned and floating among them, are left to the general scanner, which
        // knows how to convert to them.
        if (a.kind == CScanArg::Kind::Int)
            *static_cast<int*>(a.ptr) = static_cast<int>(value);
        else if (a.kind == CScanArg::Kind::Long)
            *static_cast<long*>(a.ptr) = static_cast<long>(value);
        else
            return kGeneral;
        ++assigned;
    }
}

} // namespace

int ScanFormatV(const char16_t* text, const char16_t* format, const CScanArg* args, std::size_t count)
{
    if (text && format) {
        // A real result is -1 or more, so kGeneral cannot be mistaken for one.
        const int fields = ScanHeaderFields(text, format, args, count);
        if (fields != kGeneral)
            return fields;
    }
    // Also reached with a null argument: a null format gives 0, and a null text is scanned as an
    // empty one.
    return Scanner(text, args, count).Run(format);
}
