// Format and ScanFormat are checked against the C library itself: every
// table row runs through snprintf / sscanf in the C locale and through our
// wide versions, first in the C locale and then with a German process locale
// whose decimal comma must never show.

#include "platform/core/CString.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// The formats and inputs of the tables are plain ASCII, so each byte becomes one UTF-16 unit and
// the wide text matches the narrow one position by position.
CString Wide(const char* ascii)
{
    return CString(ascii);
}

// Sets the process locale for one scope and puts the old one back.
class LocaleScope {
public:
    explicit LocaleScope(const char* name)
    {
        // The name is copied into a string because a later setlocale call may overwrite the text
        // that the returned pointer refers to.
        m_old = std::setlocale(LC_ALL, nullptr);
        // For a locale that is not installed setlocale returns null and leaves the current one in
        // force, so the destructor merely sets the same locale again.
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~LocaleScope() { std::setlocale(LC_ALL, m_old.c_str()); }
    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

// Holds the two runs as deferred calls, because they happen at different times: the reference
// under the C locale, ours later under the locale being tested. Each closure also keeps its
// arguments in their real types, which a variadic call needs.
struct FormatCase {
    std::string label;
    std::function<std::string()> reference;
    std::function<CString()> ours;
};

// Adds one case for each pair of format and value. T is named by the caller, so the variadic
// snprintf receives exactly that type; a format whose conversion has another size than T would
// make the reference itself meaningless.
template <class T>
void AddCross(std::vector<FormatCase>& cases, const std::vector<const char*>& formats, const std::vector<T>& values)
{
    for (const char* f : formats) {
        for (T v : values) {
            // The closures outlive both loops and therefore capture by value; the captured format
            // pointer stays good because the callers pass string literals. A char value is
            // promoted for the label, so 'A' is listed as "%c of 65".
            cases.push_back({std::string(f) + " of " + std::to_string(v),
                             [f, v] {
                                 // The longest output is DBL_MAX with "%.20f": 309 digits, the
                                 // point and 20 decimals, 330 characters before any sign, so 512
                                 // bytes cut nothing off.
                                 char buf[512];
                                 std::snprintf(buf, sizeof buf, f, v);
                                 return std::string(buf);
                             },
                             [f, v] {
                                 CString s;
                                 s.Format(Wide(f), v);
                                 return s;
                             }});
        }
    }
}

std::vector<FormatCase> FormatCases()
{
    std::vector<FormatCase> cases;
    // The values are picked to hit the length modifiers and the zero rules. 65543 is 65536 + 7, so
    // "%hd" prints 7, and 255 under "%hhd" prints -1. For the value 0, "%.0d" prints no digit at
    // all while "%#.0o" still prints one 0. The precisions of 90 demand far more digits than an
    // integer has.
    AddCross<int>(cases,
                  {"%d", "%i", "%5d", "[%-5d]", "%05d", "%+d", "% d", "% 05d", "[%-05d]", "%.3d", "%8.3d", "[%-+8.3d]",
                   "%.0d", "%+.0d", "%x", "%X", "%#x", "%#X", "%08x", "%#08x", "%#.3x", "%o", "%#o", "%#.0o", "%#.5o", "%#12o", "%.0x", "%.90d", "%#.90o", "%#.90X",
                   "%u", "%hd", "%hhd", "%hx", "%hu", "<%d>"},
                  {0, 1, -1, 7, 42, -42, 255, 65543, INT_MAX, INT_MIN});
    AddCross<long long>(cases, {"%lld", "%20lld", "[%-+20lld]", "%llx", "%llX", "%#llo", "%llu", "%.15lld"},
                        {0LL, -1LL, LLONG_MAX, LLONG_MIN, 1000000000000LL, -123456789012LL});
    // 4000000000 does not fit 32 bits, so this table counts on a 64-bit long, as does 1UL << 63
    // below.
    AddCross<long>(cases, {"%ld", "%lx", "%lu", "%+ld", "%012ld"}, {0L, -5L, LONG_MAX, LONG_MIN, 4000000000L});
    // The same bits are read as signed and unsigned: 0xFFFFFFFF prints 4294967295 with "%u" and -1
    // with "%d".
    AddCross<unsigned>(cases, {"%u", "%x", "%X", "%o", "%d", "%#x", "%10u", "%02x", "%.8X"},
                       {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0xDEADBEEFu});
    AddCross<unsigned long>(cases, {"%lu", "%lx", "%ld", "%#lo"}, {0UL, 12345UL, ULONG_MAX, 1UL << 63});
    // The reals sit on the edges of rounding and of the %g notation switch. "%.0f" turns the exact
    // ties 0.5 and 2.5 into 0 and 2, rounding to even. "%e" carries 9.9999996 over into
    // 1.000000e+01. "%g" writes 1e-4 as 0.0001 but 1e-5 as 1e-05, and 123456 in full but 1234567
    // as 1.23457e+06. Negative zero, the smallest subnormal, infinities and NaNs of both signs
    // complete the range.
    AddCross<double>(cases,
                     {"%f", "%lf", "%F", "%.0f", "%#.0f", "%.1f", "%10.3f", "[%-10.3f]", "%+f", "% f", "%010.2f",
                      "%.20f", "%e", "%E", "%.0e", "%#.0e", "%.10e", "%+012.3e", "%g", "%G", "%.0g", "%#g", "%#.3g",
                      "%.3g", "%10.4g", "[%-12g]", "%+g", "%.15g", "%.17g", "%#.0g"},
                     {0.0, -0.0, 1.0, -1.5, 0.5, 2.5, 0.125, 0.05, 1e-5, 1e-4, 0.1, 123456.0, 1234567.0, 99999.95,
                      9.9999996, 1e15, 1e16, 1e300, -1e-300, 5e-324, 3.14159265358979, DBL_MAX,
                      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()});
    AddCross<char>(cases, {"%c", "%3c", "[%-3c]"}, {'A', ' ', 'z'});

    const std::vector<const char*> texts = {"", "a", "hello world"};
    for (const char* f : {"%s", "%10s", "[%-10s]", "%.2s", "%10.2s", "%.0s", "%05s"}) {
        for (const char* t : texts) {
            cases.push_back({std::string(f) + " of \"" + t + "\"",
                             [f, t] {
                                 char buf[128];
                                 std::snprintf(buf, sizeof buf, f, t);
                                 return std::string(buf);
                             },
                             [f, t] {
                                 CString s;
                                 s.Format(Wide(f), t);
                                 return s;
                             }});
        }
    }

    // Several conversions in one format, and widths and precisions from
    // the argument list, negative ones included.
    struct Star {
        const char* format;
        int a;
        int b;
        int c;
        double d;   // taken in place of c when the format ends in a real
    };
    // A negative width from the argument list means left alignment, so -6 with 42 gives "42" and
    // four spaces. A negative precision counts as none given, so 9 and -2 with 3.14159 fall back
    // to six decimals and give " 3.141590".
    for (const Star& c : std::vector<Star>{{"%*d|%d", 6, 42, 115, 0},
                                          {"%-*d|%d", 6, 42, 100, 0},
                                          {"%*d|%d", -6, 42, 100, 0},
                                          {"%*.*f", 9, 2, 0, 3.14159},
                                          {"%*.*f", 9, -2, 0, 3.14159},
                                          {"%.*e", 3, 0, 0, 3.14159},
                                          {"%d%%%d|%d", 50, 3, 8, 0}}) {
        // An 'f' or 'e' anywhere in the format marks the case as a real one, so literal text in
        // these rows must not contain those letters. A real format with '.' right after the
        // percent sign has one star and takes a and d; other real formats take a, b and d. The
        // calls are kept apart because an int passed where a double is expected would be undefined
        // in snprintf.
        const bool real = std::strpbrk(c.format, "fe") != nullptr;
        cases.push_back({c.format,
                         [c, real] {
                             char buf[128];
                             if (real && c.format[1] == '.')
                                 std::snprintf(buf, sizeof buf, c.format, c.a, c.d);
                             else if (real)
                                 std::snprintf(buf, sizeof buf, c.format, c.a, c.b, c.d);
                             else
                                 std::snprintf(buf, sizeof buf, c.format, c.a, c.b, c.c);
                             return std::string(buf);
                         },
                         [c, real] {
                             CString s;
                             if (real && c.format[1] == '.')
                                 s.Format(Wide(c.format), c.a, c.d);
                             else if (real)
                                 s.Format(Wide(c.format), c.a, c.b, c.d);
                             else
                                 s.Format(Wide(c.format), c.a, c.b, c.c);
                             return s;
                         }});
    }
    // Mixes long, int, text, unsigned and double in one call, so an argument taken out of turn
    // spoils the rest. The expected text is "*ELE 42 -3 text #ff1001 0.88"; 0.875 is an exact tie
    // and rounds to the even digit.
    cases.push_back({"mixed record",
                     [] {
                         char buf[128];
                         std::snprintf(buf, sizeof buf, "*ELE %ld %d %s #%02x%02x%02x %.2f", 42L, -3, "text", 255u, 16u, 1u, 0.875);
                         return std::string(buf);
                     },
                     [] {
                         CString s;
                         s.Format(u"*ELE %ld %d %s #%02x%02x%02x %.2f", 42L, -3, u"text", 255u, 16u, 1u, 0.875);
                         return s;
                     }});
    return cases;
}

// The parameter is the name of the process locale in which our own formatting runs; the reference
// is made in the C locale either way.
class FormatAgainstC : public testing::TestWithParam<const char*> {};

TEST_P(FormatAgainstC, MatchesPrintfInTheCLocale)
{
    const std::vector<FormatCase> cases = FormatCases();
    // All references are produced first, in a block of their own, so the C locale is undone before
    // the tested locale is set. Entry i here belongs to case i in the loop below.
    std::vector<std::string> expected;
    {
        LocaleScope c("C");
        for (const FormatCase& fc : cases)
            expected.push_back(fc.reference());
    }
    LocaleScope scope(GetParam());
    if (!scope.ok())
        GTEST_SKIP() << GetParam() << " is not installed";
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].ours().ToUtf8(), expected[i]) << cases[i].label;
}

INSTANTIATE_TEST_SUITE_P(Locales, FormatAgainstC, testing::Values("C", "de_DE.UTF-8"));

TEST(FormatLocale, GermanLocaleReallyUsesTheComma)
{
    // Without this the German run above would prove nothing.
    LocaleScope scope("de_DE.UTF-8");
    if (!scope.ok())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    EXPECT_STREQ(buf, "1,5");
    CString s;
    // The German locale is still in force for this call, so the point in the result comes from
    // Format not following the C library.
    s.Format(u"%.1f", 1.5);
    EXPECT_EQ(s, u"1.5");
}

TEST(Format, TakesEveryKindOfText)
{
    const CString cs(u"cs");
    const std::u16string u16(u"u16");
    // The hex escape \xA9 takes in as many hex digits as follow; it ends here only because 't' is
    // not one.
    const std::string narrow("\xC3\xA9t\xC3\xA9");   // UTF-8
    CString s;
    s.Format(u"%s|%s|%s|%s|%S|%s", cs, u"lit", "utf8", u16, cs, narrow);
    EXPECT_EQ(s, u"cs|lit|utf8|u16|cs|\u00E9t\u00E9");
}

TEST(Format, WrongKindsAndMissingArgumentsNeverCrash)
{
    // The callable gets the format from its row so that each row can pass different argument
    // types. The last row ignores it and passes a null format instead.
    struct Case {
        const char16_t* format;
        std::function<void(CString&, const char16_t*)> run;
        const char16_t* expected;
    };
    // An argument of the wrong kind prints nothing, and even the width is dropped: "[%5d]" with
    // text gives "[]". A missing argument counts as zero for numbers, including a starred width,
    // and as nothing for %s and %c. An unknown conversion leaves the argument for the next one, so
    // "%y|%d" with 5 gives "%y|5". One int above U+FFFF, such as 0x1F600, becomes a surrogate pair
    // under %c.
    const Case cases[] = {
        {u"[%d]", [](CString& s, const char16_t* f) { s.Format(f, u"text"); }, u"[]"},
        {u"[%5d]", [](CString& s, const char16_t* f) { s.Format(f, u"text"); }, u"[]"},
        {u"[%s]", [](CString& s, const char16_t* f) { s.Format(f, 42); }, u"[]"},
        {u"[%f]", [](CString& s, const char16_t* f) { s.Format(f, "x"); }, u"[]"},
        {u"[%c]", [](CString& s, const char16_t* f) { s.Format(f, u"x"); }, u"[]"},
        {u"[%d|%s|%f|%c]", [](CString& s, const char16_t* f) { s.Format(f); }, u"[0||0.000000|]"},
        {u"[%s %d]", [](CString& s, const char16_t* f) { s.Format(f, u"only"); }, u"[only 0]"},
        {u"[%*d]", [](CString& s, const char16_t* f) { s.Format(f); }, u"[0]"},
        {u"[%s]", [](CString& s, const char16_t* f) { s.Format(f, static_cast<const char16_t*>(nullptr)); }, u"[]"},
        {u"[%s]", [](CString& s, const char16_t* f) { s.Format(f, static_cast<const char*>(nullptr)); }, u"[]"},
        // Numbers of the other kind are converted by value.
        {u"[%d]", [](CString& s, const char16_t* f) { s.Format(f, 2.9); }, u"[2]"},
        {u"[%.1f]", [](CString& s, const char16_t* f) { s.Format(f, 3); }, u"[3.0]"},
        {u"[%d]", [](CString& s, const char16_t* f) { s.Format(f, u'A'); }, u"[65]"},
        {u"[%c%c]", [](CString& s, const char16_t* f) { s.Format(f, 0x41, u'\u00E9'); }, u"[A\u00E9]"},
        {u"[%c]", [](CString& s, const char16_t* f) { s.Format(f, 0x1F600); }, u"[\U0001F600]"},
        // Unknown or cut-off conversions stand as written and take nothing.
        {u"[%y|%d]", [](CString& s, const char16_t* f) { s.Format(f, 5); }, u"[%y|5]"},
        {u"[%p|%d]", [](CString& s, const char16_t* f) { s.Format(f, 5); }, u"[%p|5]"},
        {u"[%n|%d]", [](CString& s, const char16_t* f) { s.Format(f, 5); }, u"[%n|5]"},
        {u"100%", [](CString& s, const char16_t* f) { s.Format(f); }, u"100%"},
        {u"100%-5", [](CString& s, const char16_t* f) { s.Format(f); }, u"100%-5"},
        {u"%I64d %I32d", [](CString& s, const char16_t* f) { s.Format(f, 1LL << 40, 7); }, u"1099511627776 7"},
        {u"%s", [](CString& s, const char16_t*) { s.Format(static_cast<const char16_t*>(nullptr)); }, u""},
    };
    for (const Case& c : cases) {
        // The old text must be gone afterwards in each row, also when the format is null and the
        // result is empty.
        CString s(u"previous");
        c.run(s, c.format);
        EXPECT_EQ(s, c.expected) << CString(c.format).ToUtf8();
    }
}

TEST(Format, AppendFormatKeepsTheTextAndMayReadIt)
{
    CString s(u"abc");
    s.AppendFormat(u"-%d-", 7);
    EXPECT_EQ(s, u"abc-7-");
    // The string is both target and argument, so its text has to be read as it was before the
    // append: "abc-7-" is doubled exactly once.
    s.AppendFormat(u"%s", s);
    EXPECT_EQ(s, u"abc-7-abc-7-");
    s.Format(u"[%s]", s);
    EXPECT_EQ(s, u"[abc-7-abc-7-]");
    // The format may be the text itself, and formatting again reuses it.
    s = u"<%d|%s>";
    // The format pointer leads into the buffer that is about to receive the result. Overwriting
    // that buffer before the format is fully read would garble the output.
    s.Format(s.GetString(), 12, u"x");
    EXPECT_EQ(s, u"<12|x>");
    // The text "<12|x>" holds no percent sign, so used as a format it is copied unchanged behind
    // itself.
    s.AppendFormat(s.GetString());
    EXPECT_EQ(s, u"<12|x><12|x>");
    s.Format(u"%s%s", CString(u'y', 40), u"z");
    EXPECT_EQ(s, CString(u'y', 40) + u"z");
    // The text is 41 units long here, 40 times 'y' and one 'z', so Mid(38) is "yyz" and the result
    // ends in "zyyz".
    s.AppendFormat(u"%s", s.Mid(38));
    EXPECT_EQ(s, CString(u'y', 40) + u"zyyz");
}

TEST(Format, WideTextCountsCodeUnitsForWidthAndPrecision)
{
    // Two accented letters fill two of the five places and get three spaces. Counted in UTF-8
    // bytes they would fill four and get one, which is why these results are written out and not
    // taken from snprintf.
    CString s;
    s.Format(u"[%5s][%.1s][%-3s]", u"\u00E9\u00E9", u"\u03B1\u03B2", u"\u0416");
    EXPECT_EQ(s, u"[   \u00E9\u00E9][\u03B1][\u0416  ]");
}

// ---- ScanFormat -----------------------------------------------------------

// One destination of a scan, in both the narrow and the wide form.
struct Slot {
    char type;   // i int, l long, u unsigned, U unsigned long, f float, d double, s text
    // Both runs begin with the same marker values, so a destination that C leaves alone compares
    // equal only if our scan leaves it alone too.
    int i = -7777;
    long l = -7777;
    unsigned u = 7777;
    unsigned long ul = 7777;
    float f = -77.0f;
    double d = -77.0;
    // Zero-filled because %c stores no terminator. The widest such conversion in the table,
    // "%10c", leaves plenty of zeros behind it.
    char text[64] = {};
    // Starts from other content than the narrow array; the reference run puts the word "untouched"
    // in for text fields that were not reached.
    CString wide = CString(u"untouched");

    // Hands sscanf the bare address of the member chosen by type. The address points into this
    // object, so the slot must not be moved between this call and the scan.
    void* Narrow()
    {
        switch (type) {
        case 'i': return &i;
        case 'l': return &l;
        case 'u': return &u;
        case 'U': return &ul;
        case 'f': return &f;
        case 'd': return &d;
        default: return text;
        }
    }
    // Chooses the same member as Narrow but wraps it in an argument that knows the destination's
    // type. Text is the exception: it goes to the CString, not to the char array.
    CScanArg Wide()
    {
        switch (type) {
        case 'i': return CScanArg(&i);
        case 'l': return CScanArg(&l);
        case 'u': return CScanArg(&u);
        case 'U': return CScanArg(&ul);
        case 'f': return CScanArg(&f);
        case 'd': return CScanArg(&d);
        default: return CScanArg(&wide);
        }
    }
    std::string Show(bool narrow) const
    {
        // Reals are shown in their shortest exact form, whatever the locale.
        char buf[64];
        // The float case uses the float overload of to_chars, so a scanned 0.1 shows as "0.1" and
        // not as the digits of its double value. to_chars writes no terminator; the string ends at
        // the pointer it returns.
        switch (type) {
        case 'i': return std::to_string(i);
        case 'l': return std::to_string(l);
        case 'u': return std::to_string(u);
        case 'U': return std::to_string(ul);
        case 'f': return std::string(buf, std::to_chars(buf, buf + sizeof buf, f).ptr);
        case 'd': return std::string(buf, std::to_chars(buf, buf + sizeof buf, d).ptr);
        default: return narrow ? std::string(text) : wide.ToUtf8();
        }
    }
};

// The types string has one Slot letter for each conversion that stores something, in order; a
// suppressed one such as "%*d" has none. The letters must fit the conversions in size, because
// sscanf writes through the addresses unchecked.
struct ScanCase {
    const char* input;
    const char* format;
    const char* types;
};

// Some results worth knowing when adding rows: an empty input gives -1 while "x" for "%d" gives 0.
// A width counts the sign, so "-12345" with "%2d%d" gives -1 and 2345. "3000000000" into an int is
// first read as a long and then cut to 32 bits, giving -1294967296, and "4294967296" into an
// unsigned gives 0. "12345.678" with "%5lf%lf" gives 12345 and 0.678. "a=1;b=2" stops at the
// semicolon with one field stored.
const ScanCase kScanCases[] = {
    // Counts, end of input and matching failures.
    {"12 34", "%d %d", "ii"},
    {"", "%d", "i"},
    {"   ", "%d", "i"},
    {"x", "%d", "i"},
    {"-", "%d", "i"},
    {"+", "%d", "i"},
    {"- 5", "%d", "i"},
    {"1", "%d %d", "ii"},
    {"5", "%*d %d", "i"},
    {"12", "%*d", ""},
    {"", "%*d", ""},
    {"1 2 3 4 5", "%d %d %d %d %d", "iiiii"},
    {"1 2 x 4", "%d %d %d %d", "iiii"},
    // Partial numbers and widths.
    {"12ab", "%d%s", "is"},
    {"+7", "%d", "i"},
    {"  -0012", "%ld", "l"},
    {"12345", "%3d%d", "ii"},
    {"-12345", "%2d%d", "ii"},
    {"1\t\n2", "%d%d", "ii"},
    {"1\r\n", "%d%s", "is"},
    // Bases and prefixes.
    {"0x1F", "%x", "u"},
    {"1f", "%x", "u"},
    {"0X1f", "%lx", "U"},
    {"0xg", "%x%s", "us"},
    {"0x", "%x", "u"},
    {"-0x10", "%x", "u"},
    {"0x1F", "%2x%s", "us"},
    {"ff", "%x", "i"},
    {"0x1A", "%i", "i"},
    {"017", "%i", "i"},
    {"09", "%i%d", "ii"},
    {"-017", "%i", "i"},
    {"0x", "%i%s", "is"},
    {"777", "%o", "u"},
    // Ranges: strtol / strtoul saturation, then the destination's size.
    {"-1", "%u", "u"},
    {"-1", "%lu", "U"},
    {"4294967296", "%u", "u"},
    {"3000000000", "%d", "i"},
    {"99999999999999999999", "%ld", "l"},
    {"-99999999999999999999", "%ld", "l"},
    {"99999999999999999999", "%lu", "U"},
    {"-99999999999999999999", "%lu", "U"},
    // The edges of each type: least, greatest, one beyond each, "-0", a
    // sign alone and 20 digits, on both paths of the scanner.
    {"-2147483648 2147483647 -2147483649 2147483648", "%d %d %d %d", "iiii"},
    {"-9223372036854775808 9223372036854775807", "%ld %ld", "ll"},
    {"-9223372036854775809 9223372036854775808", "%ld %ld", "ll"},
    {"-9223372036854775808", "%d", "i"},
    {"-9223372036854775808", "%lx", "U"},
    {"-0 -0 -0 -0", "%d %ld %u %lu", "iluU"},
    {"4294967295 4294967296 18446744073709551615 18446744073709551616", "%u %u %lu %lu", "uuUU"},
    {"-4294967295 -18446744073709551615 -18446744073709551616", "%u %lu %lu", "uUU"},
    {"+ 5", "%ld", "l"},
    {"- 5", "%lu", "U"},
    {"12345678901234567890 -12345678901234567890", "%ld %ld", "ll"},
    {"12345678901234567890", "%d", "i"},
    {"-0.0 -0 -", "%lf %f %lf", "dfd"},
    {"0x8000000000000000 -0x8000000000000000", "%lx %x", "Uu"},
    // Floating point.
    {"3.5 -2e3", "%lf %lf", "dd"},
    {"1e", "%lf%s", "ds"},
    {"1e+", "%lf%s", "ds"},
    {"1.5E-3x", "%lf%s", "ds"},
    {".5", "%f", "f"},
    {".", "%f", "f"},
    {"-.e5", "%lf", "d"},
    {"e5", "%lf", "d"},
    {"1.2.3", "%lf%s", "ds"},
    {"3,5", "%lf%s", "ds"},
    {"inf nan", "%lf %lf", "dd"},
    {"-Infinity", "%lf", "d"},
    {"infin", "%lf", "d"},
    {"nano", "%lf%s", "ds"},
    {"0x1p4", "%lf", "d"},
    {"0x", "%lf%s", "ds"},
    {"1e999", "%lf", "d"},
    {"1e-999", "%lf", "d"},
    {"12.5e2x", "%g%s", "fs"},
    {"7", "%e", "f"},
    {"0.1", "%f", "f"},
    {"12345.678", "%5lf%lf", "dd"},
    {"  42", "%lf", "d"},
    // Text, characters and literals.
    {"  hello world", "%s %s", "ss"},
    {"abcdef", "%3s%s", "ss"},
    {"abcdef", "%3c%c", "ss"},
    {"ab", "%4c", "s"},
    {" a", "%c", "s"},
    {" a", " %c", "s"},
    {"a=1,b=2", "a=%d,b=%d", "ii"},
    {"a=1;b=2", "a=%d,b=%d", "ii"},
    {"", "abc", ""},
    {"abc", "abc%d", "i"},
    {"abd", "abc%d", "i"},
    {"  x5", " x%d", "i"},
    {"x   5", "x%d", "i"},
    {"x5", "x %d", "i"},
    {"5 %", "%d %%", "i"},
    {"5  %6", "%d%%%d", "ii"},
    {"5 x", "%d%%", "i"},
    {"5", "%d abc", "i"},
    // Record lines as the project readers meet them.
    {"*ELE 12 title", "%4c %ld %s", "sls"},
    {"*ELE   7 3", "%4c %ld %d", "sli"},
    {"*ELE 7", "%4c %ld %d", "sli"},
    {"*ELE 300 1 0 2 1", "%4c %d %d %d %d %d", "siiiii"},
    {"*IMAGELINK 1 0 16777215", "%10c %ld %ld %ld", "slll"},
    {"*IMAGE 320 -1", "%6c %d %d %d %d", "siiii"},
    {"12.5 7.25", "%lf %lf", "dd"},
    {"4 ", "%ld", "l"},
    // Header fields: decimal numbers and words, the readers' common case.
    {"-12 +34 0", "%ld %d %ld", "lil"},
    {"123456789012345678 -123456789012345678", "%ld %ld", "ll"},
    {"1234567890123456789 9223372036854775808", "%ld %ld", "ll"},
    {"1 2\r\n", "%d %d %d", "iii"},
    {"12 -", "%d %d", "ii"},
    {"7 x", "%*d %d", "i"},
    {"172 -1 100% 2 0 0 3 1", "%*ld %s %s %ld %ld %ld %ld %d", "sslllli"},
    {"172 -1", "%*ld %s %s %ld", "ssl"},
    {"a b c", "%*s %s %*s", "s"},
    {"   ", "%s", "s"},
    {"5 word", "%d %d", "ii"},
    {"5 word", "%s %lf", "sd"},
};

class ScanAgainstC : public testing::TestWithParam<const char*> {};

TEST_P(ScanAgainstC, MatchesSscanfInTheCLocale)
{
    struct Result {
        int count;
        std::vector<std::string> fields;
    };
    std::vector<Result> expected;
    {
        LocaleScope c("C");
        for (const ScanCase& sc : kScanCases) {
            std::vector<Slot> slots;
            for (const char* t = sc.types; *t; ++t)
                slots.push_back(Slot{*t});
            // The call below passes a fixed eight addresses, so short rows are padded with spare
            // ints that the format does not reach. A row may have at most eight types. Padding
            // comes before any address is taken, since growing the vector can move the slots.
            slots.resize(8, Slot{'i'});
            const int n = std::sscanf(sc.input, sc.format, slots[0].Narrow(), slots[1].Narrow(), slots[2].Narrow(),
                                      slots[3].Narrow(), slots[4].Narrow(), slots[5].Narrow(), slots[6].Narrow(),
                                      slots[7].Narrow());
            Result r{n, {}};
            // sscanf returns -1 at the end of input, hence the clamp to 0 before the comparison.
            // Text fields beyond the count are recorded as "untouched", the start value of the
            // wide side. Numbers are shown as they stand, because both sides start from the same
            // markers.
            for (std::size_t k = 0; k < std::strlen(sc.types); ++k)
                r.fields.push_back(k < static_cast<std::size_t>(std::max(n, 0)) || slots[k].type != 's'
                                       ? slots[k].Show(true)
                                       : std::string("untouched"));
            expected.push_back(r);
        }
    }
    LocaleScope scope(GetParam());
    if (!scope.ok())
        GTEST_SKIP() << GetParam() << " is not installed";
    for (std::size_t c = 0; c < std::size(kScanCases); ++c) {
        const ScanCase& sc = kScanCases[c];
        std::vector<Slot> slots;
        for (const char* t = sc.types; *t; ++t)
            slots.push_back(Slot{*t});
        // The arguments point into the slots, so they are built only after the slot vector has its
        // final size. There is no padding here: the scan is told the exact number of destinations.
        std::vector<CScanArg> args;
        for (Slot& s : slots)
            args.push_back(s.Wide());
        // The array form takes its destinations at run time, which lets one call serve rows with
        // any number of fields, none included.
        const int n = ScanFormatV(Wide(sc.input), Wide(sc.format), args.data(), args.size());
        const std::string label = std::string("\"") + sc.input + "\" with \"" + sc.format + "\"";
        EXPECT_EQ(n, expected[c].count) << label;
        for (std::size_t k = 0; k < slots.size(); ++k)
            EXPECT_EQ(slots[k].Show(false), expected[c].fields[k]) << label << " field " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, ScanAgainstC, testing::Values("C", "de_DE.UTF-8"));

TEST(ScanFormat, ReadsALongRecordHeader)
{
    long v[17] = {};
    CString tag;
    const int n = ScanFormat(u"*ELE 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17",
                             u"%4c %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", &tag, &v[0],
                             &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12],
                             &v[13], &v[14], &v[15], &v[16]);
    // The tag and the 17 numbers each count as one stored field.
    EXPECT_EQ(n, 18);
    EXPECT_EQ(tag, u"*ELE");
    for (long i = 0; i < 17; ++i)
        EXPECT_EQ(v[i], i + 1);
}

TEST(ScanFormat, CharacterArraysAreFilledWithinTheirSize)
{
    char16_t tag[5];
    // Filled with '#' so that a terminator written by the scan can be told from memory that was
    // zero anyway.
    std::fill(std::begin(tag), std::end(tag), u'#');
    long type = 0;
    EXPECT_EQ(ScanFormat(u"*ELE 42", u"%4c %ld", tag, &type), 2);
    EXPECT_EQ(std::u16string_view(tag, 4), u"*ELE");
    EXPECT_EQ(tag[4], u'\0');
    EXPECT_EQ(type, 42);

    char16_t small[3];
    std::fill(std::begin(small), std::end(small), u'#');
    // The size of the array limits the text: three units hold "ov" and the terminator. The field
    // still counts as stored although it was shortened.
    EXPECT_EQ(ScanFormat(u"overlong", u"%s", small), 1);
    EXPECT_EQ(std::u16string_view(small, 3), std::u16string_view(u"ov\0", 3));
    std::fill(std::begin(small), std::end(small), u'#');
    // With %c the text may use the whole array, so three characters leave no terminator. That is
    // why the check below compares by length and not as a NUL-terminated string.
    EXPECT_EQ(ScanFormat(u"overlong", u"%3c", small), 1);
    EXPECT_EQ(std::u16string_view(small, 3), u"ove");
}

TEST(ScanFormat, WideInputAndOddDestinations)
{
    CString word;
    int number = 0;
    EXPECT_EQ(ScanFormat(u"\u00E9t\u00E9 \u0661 5", u"%s %d", &word, &number), 1);
    EXPECT_EQ(word, u"\u00E9t\u00E9");   // Arabic-Indic digits are not digits here

    // More conversions than destinations: the scan stops, nothing is written wild.
    int a = 0;
    EXPECT_EQ(ScanFormat(u"1 2 3", u"%d %d %d", &a), 1);
    EXPECT_EQ(a, 1);

    // A null destination is skipped and not counted; the next one still fills.
    int b = 0;
    EXPECT_EQ(ScanFormat(u"1 2", u"%d %d", static_cast<int*>(nullptr), &b), 1);
    EXPECT_EQ(b, 2);

    // Text into a number and a number into text are not stored.
    int n = -1;
    CString t(u"keep");
    // The result is 0 and not -1: there was input to read, only no destination that could take it.
    EXPECT_EQ(ScanFormat(u"abc 12", u"%s %d", &n, &t), 0);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(t, u"keep");

    // Integers into floating destinations and back convert by value.
    double d = 0;
    int i = 0;
    // The conversion letter governs how the input is read, the destination how it is stored: 12 is
    // read as an integer and kept as 12.0, while 7.9 is read as a real and cut to 7.
    EXPECT_EQ(ScanFormat(u"12 7.9", u"%d %lf", &d, &i), 2);
    EXPECT_EQ(d, 12.0);
    EXPECT_EQ(i, 7);

    // A null input behaves like an input that has already ended, and a null format, on the next
    // line, like one that asks for nothing.
    EXPECT_EQ(ScanFormat(nullptr, u"%d", &i), -1);
    EXPECT_EQ(ScanFormat(u"5", nullptr, &i), 0);
}

} // namespace
