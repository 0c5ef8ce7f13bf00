/*
 * Pins down the behaviour of a UTF-16 string class: cutting, searching, editing, trimming, case
 * mapping, comparing and converting to and from UTF-8. Most tests are tables whose rows hold a
 * call and its expected result, with the row number or the text shown on failure. Two tests
 * instead build strings of many lengths and offsets to catch mistakes at the edges of block-wise
 * processing. Out-of-range positions, negative counts and null pointers run through the tables as
 * ordinary input with defined results.
 */
#include "platform/core/CString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

TEST(CString, ExtractionClampsStartsAndCounts)
{
    const CString s(u"abcdef");
    struct Case {
        CString got;
        const char16_t* expected;
    };
    // A negative start is moved to 0 without shortening the count, so Mid(-3, 2) is "ab". Mid(3,
    // 2147483647) would overflow if start and count were added as ints; the count has to be
    // limited to the three units left. The Span calls treat their argument as a set, so "bac"
    // matches the leading "abc" in any order.
    const Case cases[] = {
        {s.Mid(2), u"cdef"},
        {s.Mid(2, 3), u"cde"},
        {s.Mid(-3, 2), u"ab"},
        {s.Mid(4, 100), u"ef"},
        {s.Mid(6), u""},
        {s.Mid(99, 2), u""},
        {s.Mid(1, -5), u""},
        {s.Mid(3, 2147483647), u"def"},
        {s.Left(2), u"ab"},
        {s.Left(0), u""},
        {s.Left(-1), u""},
        {s.Left(50), u"abcdef"},
        {s.Right(2), u"ef"},
        {s.Right(-4), u""},
        {s.Right(50), u"abcdef"},
        {s.SpanIncluding(u"bac"), u"abc"},
        {s.SpanIncluding(u"x"), u""},
        {s.SpanIncluding(u""), u""},
        {s.SpanIncluding(nullptr), u""},
        {s.SpanExcluding(u"dx"), u"abc"},
        {s.SpanExcluding(u"xyz"), u"abcdef"},
        {s.SpanExcluding(u"a"), u""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(CString, TokenizeWalksAllTokensAndEnds)
{
    struct Case {
        const char16_t* text;
        const char16_t* delimiters;
        int start;
        std::vector<std::u16string> tokens;
    };
    // Delimiters before a token are skipped and a run of them counts as one, so no empty tokens
    // appear. A start beyond the text, or a negative one, ends the walk at once; it is not moved
    // to 0 as in Mid. With an empty or null delimiter set the rest of the text is one token: "a,b"
    // from position 2 gives "b".
    const Case cases[] = {
        {u"a,b;;c", u",;", 0, {u"a", u"b", u"c"}},
        {u",,a,,", u",", 0, {u"a"}},
        {u"one two", u" ", 4, {u"two"}},
        {u"", u",", 0, {}},
        {u",,,", u",", 0, {}},
        {u"abc", u",", 5, {}},
        {u"abc", u",", -2, {}},
        {u"a,b", u"", 0, {u"a,b"}},
        {u"a,b", nullptr, 2, {u"b"}},
    };
    for (const Case& c : cases) {
        const CString s(c.text);
        int pos = c.start;
        std::vector<std::u16string> got;
        // The bound of ten calls turns a walk that does not end into a failed check instead of a
        // hanging test.
        for (int guard = 0; guard < 10; ++guard) {
            // The call moves pos past the token it returns. The end shows only on the call after
            // the last token, so three tokens take four calls, and pos is tested before the
            // returned text is kept.
            const CString token = s.Tokenize(c.delimiters, pos);
            if (pos == -1)
                break;
            got.push_back(token.str());
        }
        EXPECT_EQ(got, c.tokens) << s.ToUtf8();
        EXPECT_EQ(pos, -1) << s.ToUtf8();
    }
}

TEST(CString, SearchReturnsIndexOrMinusOne)
{
    const CString s(u"a/b/c.txt");
    struct Case {
        int got;
        int expected;
    };
    // The text has 9 units. An empty pattern is found at any start up to and including 9, but not
    // at 10, and ReverseFind gives -1 for it. FindOneOf reports the earliest position in the text,
    // not the first member of the set: ".c" gives 4 for the 'c', although '.' is named first.
    const Case cases[] = {
        {s.Find(u'/'), 1},
        {s.Find(u'/', 2), 3},
        {s.Find(u'/', 4), -1},
        {s.Find(u'/', -7), 1},
        {s.Find(u'a', 9), -1},
        {s.Find(u'a', 1000), -1},
        {s.Find(u"b/c"), 2},
        {s.Find(u"/", 2), 3},
        {s.Find(u"txt", 6), 6},
        {s.Find(u"txt", 7), -1},
        {s.Find(u"", 4), 4},
        {s.Find(u"", 9), 9},
        {s.Find(u"", 10), -1},
        {s.Find(u"zz"), -1},
        {s.Find(u"a", 100), -1},
        {s.ReverseFind(u'/'), 3},
        {s.ReverseFind(u'q'), -1},
        {s.ReverseFind(u"/"), 3},
        {s.ReverseFind(u"a/"), 0},
        {s.ReverseFind(u""), -1},
        {s.FindOneOf(u".c"), 4},
        {s.FindOneOf(u"qz!"), -1},
        {s.FindOneOf(nullptr), -1},
        {CString().Find(u'a'), -1},
        {CString().Find(u""), 0},
        {CString().ReverseFind(u'a'), -1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

// Text given by pointer is read up to its NUL in blocks: every length from
// every start within a block is taken whole and no further.
TEST(CString, PointerTextEndsAtItsNulFromAnyStart)
{
    // With 16-byte alignment and 2-byte units, starts 0 to 7 cover every offset within a block.
    // The highest index used is 7 + 40 = 47, which stays inside the buffer.
    alignas(16) char16_t buffer[64];
    for (int start = 0; start < 8; ++start) {
        for (int length = 0; length <= 40; ++length) {
            // Everything around the terminator is non-zero, so reading past it would show up as a
            // wrong length.
            std::fill(std::begin(buffer), std::end(buffer), u'x');
            buffer[start + length] = 0;
            const CString s(buffer + start);
            EXPECT_EQ(s.GetLength(), length) << start << " " << length;
            // Appending is checked apart from construction. The two units already present also
            // shift the copy's destination against its source.
            CString appended(u"ab");
            appended += buffer + start;
            EXPECT_EQ(appended.GetLength(), length + 2) << start << " " << length;
        }
    }
}

// Searches run over blocks of units: a match is found, replaced or removed
// wherever it falls against the block boundaries, and never past the end.
TEST(CString, SearchesAndEditsFindEveryPosition)
{
    for (int length = 0; length <= 40; ++length) {
        // Position -1 stands for a text without any slash, so the no-match case is checked at each
        // length as well.
        for (int at = -1; at < length; ++at) {
            std::u16string text(static_cast<std::size_t>(length), u'a');
            if (at >= 0)
                text[static_cast<std::size_t>(at)] = u'/';
            const CString s(text);
            const int found = at >= 0 ? at : -1;
            EXPECT_EQ(s.Find(u'/'), found) << length << " " << at;
            // Begins just behind the only slash. With the slash in last place the start equals the
            // length, which is still a valid call that finds nothing.
            EXPECT_EQ(s.Find(u'/', at + 1), -1) << length << " " << at;
            EXPECT_EQ(s.Find(u"/"), found) << length << " " << at;
            // A slash in last place matches only the first half of the pattern and must not be
            // completed by whatever lies behind the text.
            EXPECT_EQ(s.Find(u"/a"), at >= 0 && at + 1 < length ? at : -1) << length << " " << at;
            EXPECT_EQ(s.Find(u"a/"), at > 0 ? at - 1 : -1) << length << " " << at;
            CString replaced = s;
            EXPECT_EQ(replaced.Replace(u"/", u"<>"), at >= 0 ? 1 : 0);
            CString byUnit = s;
            EXPECT_EQ(byUnit.Replace(u'/', u'|'), at >= 0 ? 1 : 0);
            CString removed = s;
            EXPECT_EQ(removed.Remove(u'/'), at >= 0 ? 1 : 0);
            // The expected text comes from the standard library's own replace, so the check does
            // not lean on the class being tested.
            std::u16string expected = text;
            if (at >= 0) {
                expected.replace(static_cast<std::size_t>(at), 1, u"<>");
                EXPECT_EQ(byUnit.GetAt(at), u'|');
            }
            EXPECT_EQ(replaced.str(), expected) << length << " " << at;
            EXPECT_EQ(removed.GetLength(), at >= 0 ? length - 1 : length);
        }
    }
    CString many(u"x/y/z/w/v/u/t/s/r/q/p/");
    EXPECT_EQ(many.Remove(u'/'), 11);
    EXPECT_EQ(many, u"xyzwvutsrqp");
    // The replacement is shorter than the pattern, so the text after each match moves down and the
    // distance grows with every match, up to 6 units at the end.
    CString pairs(u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    EXPECT_EQ(pairs.Replace(u"\r\n", u"\n"), 6);
    EXPECT_EQ(pairs, u"1\n2\n3\n4\n5\n6\n");
}

TEST(CString, EditingReturnsCountsAndLengths)
{
    // The meaning of result depends on the call: Replace and Remove return how many matches they
    // handled, Insert and Delete return the new length.
    struct Case {
        const char16_t* before;
        std::function<int(CString&)> edit;
        int result;
        const char16_t* after;
    };
    // Matches are taken from left to right without overlap, and replaced text is not searched
    // again: "aaaa" with "aa" to "a" gives 2 and "aa", and "b" to "bbb" ends after one match.
    // Replacing a unit by itself counts 0. A null replacement deletes the match, and an empty or
    // null pattern does nothing. Insert and Delete move a negative position to 0; a Delete count
    // is limited to what follows the position.
    const Case cases[] = {
        {u"a-b-c", [](CString& s) { return s.Replace(u'-', u'+'); }, 2, u"a+b+c"},
        {u"abc", [](CString& s) { return s.Replace(u'x', u'y'); }, 0, u"abc"},
        {u"aaa", [](CString& s) { return s.Replace(u'a', u'a'); }, 0, u"aaa"},
        {u"one two one", [](CString& s) { return s.Replace(u"one", u"1"); }, 2, u"1 two 1"},
        {u"aaaa", [](CString& s) { return s.Replace(u"aa", u"a"); }, 2, u"aa"},
        {u"abc", [](CString& s) { return s.Replace(u"b", u"bbb"); }, 1, u"abbbc"},
        {u"abc", [](CString& s) { return s.Replace(u"b", nullptr); }, 1, u"ac"},
        {u"abc", [](CString& s) { return s.Replace(u"", u"x"); }, 0, u"abc"},
        {u"abc", [](CString& s) { return s.Replace(nullptr, u"x"); }, 0, u"abc"},
        {u"a\r\nb\r\n", [](CString& s) { return s.Replace(u"\r\n", u"<br>"); }, 2, u"a<br>b<br>"},
        {u"banana", [](CString& s) { return s.Remove(u'a'); }, 3, u"bnn"},
        {u"banana", [](CString& s) { return s.Remove(u'z'); }, 0, u"banana"},
        {u"\r\r\nline\r\n\r\n", [](CString& s) { return s.Remove(u'\r'); }, 4, u"\nline\n\n"},
        {u"abc", [](CString& s) { return s.Insert(1, u'X'); }, 4, u"aXbc"},
        {u"abc", [](CString& s) { return s.Insert(-5, u'X'); }, 4, u"Xabc"},
        {u"abc", [](CString& s) { return s.Insert(99, u"XY"); }, 5, u"abcXY"},
        {u"abc", [](CString& s) { return s.Insert(3, nullptr); }, 3, u"abc"},
        {u"abcdef", [](CString& s) { return s.Delete(1, 2); }, 4, u"adef"},
        {u"abcdef", [](CString& s) { return s.Delete(4, 100); }, 4, u"abcd"},
        {u"abcdef", [](CString& s) { return s.Delete(10, 1); }, 6, u"abcdef"},
        {u"abcdef", [](CString& s) { return s.Delete(-2, 1); }, 5, u"bcdef"},
        {u"abcdef", [](CString& s) { return s.Delete(2, -1); }, 6, u"abcdef"},
        {u"abcdef", [](CString& s) { return s.Delete(2, 2147483647); }, 2, u"ab"},
        {u"abc", [](CString& s) { return s.Delete(0); }, 2, u"bc"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        CString s(cases[i].before);
        EXPECT_EQ(cases[i].edit(s), cases[i].result) << "case " << i;
        EXPECT_EQ(s, cases[i].after) << "case " << i;
    }
}

TEST(CString, TrimFormsRemoveBlanksOrTheGivenSet)
{
    struct Case {
        const char16_t* before;
        std::function<void(CString&)> trim;
        const char16_t* after;
    };
    // The default set is the ASCII blanks including vertical tab and form feed, and leaves the
    // no-break space U+00A0 in place. A given set replaces the default, so an empty or null set
    // trims nothing and " a " keeps its spaces.
    const Case cases[] = {
        {u" \t\r\n\v\fabc \t\r\n", [](CString& s) { s.Trim(); }, u"abc"},
        {u"  a b  ", [](CString& s) { s.TrimLeft(); }, u"a b  "},
        {u"  a b  ", [](CString& s) { s.TrimRight(); }, u"  a b"},
        {u"\u00A0a\u00A0", [](CString& s) { s.Trim(); }, u"\u00A0a\u00A0"},
        {u"    ", [](CString& s) { s.Trim(); }, u""},
        {u"", [](CString& s) { s.Trim(); }, u""},
        {u"xxaxx", [](CString& s) { s.Trim(u'x'); }, u"a"},
        {u"xxaxx", [](CString& s) { s.TrimLeft(u'x'); }, u"axx"},
        {u"xxaxx", [](CString& s) { s.TrimRight(u'x'); }, u"xxa"},
        {u"\"'quoted'\"", [](CString& s) { s.Trim(u"'\""); }, u"quoted"},
        {u"<<a>>", [](CString& s) { s.TrimLeft(u"<>"); }, u"a>>"},
        {u"<<a>>", [](CString& s) { s.TrimRight(u"<>"); }, u"<<a"},
        {u"<<>>", [](CString& s) { s.Trim(u"<>"); }, u""},
        {u" a ", [](CString& s) { s.Trim(u""); }, u" a "},
        {u" a ", [](CString& s) { s.Trim(static_cast<const char16_t*>(nullptr)); }, u" a "},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        CString s(cases[i].before);
        cases[i].trim(s);
        EXPECT_EQ(s, cases[i].after) << "case " << i;
    }
}

TEST(CString, CaseMappingCoversTheProgramsScriptsWithoutTheLocale)
{
    // A Turkish process locale maps 'i' to a dotted capital in the C
    // library; our mapping must not follow it.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied at once, since the next setlocale call may overwrite the text behind the pointer.
    const std::string saved = old ? old : "C";
    // The result is not checked: where this locale is not installed the call changes nothing and
    // the table still runs in the current locale.
    std::setlocale(LC_ALL, "tr_TR.UTF-8");
    struct Case {
        const char16_t* lower;
        const char16_t* upper;
    };
    // The distance between the cases is not constant, which a change to the mapping must respect.
    // Cyrillic U+0430 goes down by 0x20 to U+0410, U+0451 by 0x50 to U+0401, and U+0461 by 1 to
    // U+0460. Nor does an even code always mean a capital: U+0100 is the capital of U+0101, but
    // U+0139 is the capital of U+013A.
    const Case roundTrips[] = {
        {u"hello, world 123 _[]", u"HELLO, WORLD 123 _[]"},
        {u"\u00E0\u00E9\u00EE\u00F5\u00FC\u00E7\u00F1\u00F8\u00FE", u"\u00C0\u00C9\u00CE\u00D5\u00DC\u00C7\u00D1\u00D8\u00DE"},
        {u"\u0101\u0107\u010D\u0111\u0119\u0142\u0144\u0151\u0159\u015B\u0161\u0165\u016F\u0171\u017A\u017C\u017E\u0133\u013A\u0148\u014B\u0177",
         u"\u0100\u0106\u010C\u0110\u0118\u0141\u0143\u0150\u0158\u015A\u0160\u0164\u016E\u0170\u0179\u017B\u017D\u0132\u0139\u0147\u014A\u0176"},
        {u"\u03B1\u03B2\u03B3\u03C9\u03AC\u03AD\u03AE\u03AF\u03CC\u03CD\u03CE\u03CA\u03CB",
         u"\u0391\u0392\u0393\u03A9\u0386\u0388\u0389\u038A\u038C\u038E\u038F\u03AA\u03AB"},
        {u"\u0430\u0431\u044F\u0451\u0454\u0456\u045F\u0461\u0491\u04D1\u04C2",
         u"\u0410\u0411\u042F\u0401\u0404\u0406\u040F\u0460\u0490\u04D0\u04C1"},
    };
    for (const Case& c : roundTrips) {
        CString up(c.lower);
        EXPECT_EQ(up.MakeUpper(), c.upper) << CString(c.lower).ToUtf8();
        CString down(c.upper);
        EXPECT_EQ(down.MakeLower(), c.lower) << CString(c.upper).ToUtf8();
    }
    // One-way mappings and characters without a single-character partner.
    const Case oneWay[] = {
        {u"\u00FF", u"\u0178"},       // y diaeresis capitalises outside Latin-1
        {u"\u03C2", u"\u03A3"},       // final sigma
        {u"\u00DF\u00B5\u00D7\u00F7\u0138\u0149", u"\u00DF\u00B5\u00D7\u00F7\u0138\u0149"},
        {u"\u4E2D\U0001F600", u"\u4E2D\U0001F600"},
    };
    // Only the way up is checked, because the way back can differ: final sigma becomes U+03A3,
    // which lowers to the ordinary sigma U+03C3.
    for (const Case& c : oneWay) {
        CString up(c.lower);
        EXPECT_EQ(up.MakeUpper(), c.upper) << CString(c.lower).ToUtf8();
    }
    CString sigma(u"\u03A3\u0178");
    EXPECT_EQ(sigma.MakeLower(), u"\u03C3\u00FF");
    // The checks above are EXPECT, which do not leave the function on failure, so the saved locale
    // is put back before other tests run.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(CString, ComparisonIsOrdinalOrCaseFolded)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int compare;
        int noCase;
    };
    // Compare goes by UTF-16 unit, not by character: U+1F600 begins with the surrogate 0xD83D and
    // so sorts before U+FFFF. For '_' (0x5F) against 'A' (0x41) the plain result is positive, but
    // against the folded 'a' (0x61) it is negative. A null pointer compares as empty text.
    const Case cases[] = {
        {u"abc", u"abc", 0, 0},
        {u"abc", u"ABC", 1, 0},
        {u"abc", u"abd", -1, -1},
        {u"ab", u"abc", -1, -1},
        {u"abc", u"ab", 1, 1},
        {u"", u"", 0, 0},
        {u"", nullptr, 0, 0},
        {u"a", nullptr, 1, 1},
        // Folding is to lower case, so '_' sorts before the letters.
        {u"_", u"A", 1, -1},
        {u"Stra\u00DFe", u"STRA\u00DFE", 1, 0},
        {u"\u00C9T\u00C9", u"\u00E9t\u00E9", -1, 0},
        {u"\u041C\u0438\u0440", u"\u043C\u0418\u0420", -1, 0},
        {u"\u0394\u03AD\u03BB\u03C4\u03B1", u"\u03B4\u0388\u039B\u03A4\u0391", -1, 0},
        {u"\uFFFF", u"\U0001F600", 1, 1},
    };
    for (const Case& c : cases) {
        const CString a(c.a);
        const int cmp = a.Compare(c.b);
        const int nc = a.CompareNoCase(c.b);
        // Reduces each result to -1, 0 or 1, so only its sign is part of the contract.
        EXPECT_EQ((cmp > 0) - (cmp < 0), c.compare) << a.ToUtf8();
        EXPECT_EQ((nc > 0) - (nc < 0), c.noCase) << a.ToUtf8();
    }
    EXPECT_TRUE(CString(u"x") == u"x");
    EXPECT_TRUE(u"x" != CString(u"y"));
    EXPECT_TRUE(CString(u"a") < CString(u"b"));
}

TEST(CString, Utf8ConversionBothWays)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // The rows cover sequences of one to four bytes, up to the last code point U+10FFFF. The row
    // with an embedded NUL gives its length explicitly, because a plain literal would end at the
    // NUL.
    const Case roundTrips[] = {
        {"", u""},
        {"plain ASCII\r\n", u"plain ASCII\r\n"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xE2\x82\xAC 5", u"\u20AC 5"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : roundTrips) {
        EXPECT_EQ(CString::FromUtf8(c.utf8).str(), c.utf16) << c.utf8;
        EXPECT_EQ(CString(c.utf16).ToUtf8(), c.utf8) << c.utf8;
    }

    // Ill-formed input: each maximal bad piece is one replacement character
    // and the text after it survives.
    const Case invalid[] = {
        {"a\x80z", u"a\uFFFDz"},
        {"\xC3", u"\uFFFD"},
        {"\xC3z", u"\uFFFDz"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                  // overlong '/'
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},        // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},        // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},   // beyond U+10FFFF
        {"\xF0\x9F\x98", u"\uFFFD"},                    // cut-off sequence
        {"\xF0\x9F\x98z", u"\uFFFDz"},
        {"\xFE\xFF", u"\uFFFD\uFFFD"},
        {"\xE2\x82\xACok\xE2", u"\u20ACok\uFFFD"},
    };
    // Both entry points must agree, the one with a length and the one that stops at a NUL; none of
    // these inputs contains a NUL. F0 9F 98 is the start of a valid sequence and gives one
    // replacement, whereas 80 can never follow E0, so E0 80 80 gives three.
    for (const Case& c : invalid) {
        EXPECT_EQ(CString::FromUtf8(c.utf8).str(), c.utf16) << c.utf8;
        EXPECT_EQ(CString(c.utf8.c_str()).str(), c.utf16) << c.utf8;
    }

    // Each surrogate without its partner becomes U+FFFD, the bytes EF BF BD. A low half before a
    // high half is no pair and gives two. The literals are split before "b" because b is a hex
    // digit and would be drawn into the escape.
    const Case unpaired[] = {
        {"\xEF\xBF\xBD", u"\xD800"},
        {"a\xEF\xBF\xBD" "b", u"a\xDC00" "b"},
        {"\xEF\xBF\xBD\xEF\xBF\xBD", u"\xDC00\xD800"},
        {"\xEF\xBF\xBD", u"\xD83D"},   // high half at the very end
    };
    for (const Case& c : unpaired)
        EXPECT_EQ(CString(c.utf16).ToUtf8(), c.utf8);
}

TEST(CString, ConstructionAssignmentAndConcatenation)
{
    EXPECT_EQ(CString(u'x', 3), u"xxx");
    // A negative count gives an empty string, for the repeated character as well as for the
    // pointer with a length.
    EXPECT_EQ(CString(u'x', -2), u"");
    EXPECT_EQ(CString(u"abcdef", 3), u"abc");
    EXPECT_EQ(CString(u"abc", -1), u"");
    EXPECT_EQ(CString(static_cast<const char16_t*>(nullptr)), u"");
    EXPECT_EQ(CString(static_cast<const char*>(nullptr)), u"");
    EXPECT_EQ(CString(std::string("caf\xC3\xA9")), u"caf\u00E9");

    CString s;
    s = u"ab";
    s += u'c';
    s += CString(u"d");
    s += u"e";
    // Narrow text is decoded as UTF-8 on the way in, so these two bytes add a single unit. The
    // null pointer on the next line adds nothing.
    s += "\xC3\xA9";
    s += static_cast<const char16_t*>(nullptr);
    EXPECT_EQ(s, u"abcde\u00E9");
    s = u'z';
    EXPECT_EQ(s, u"z");
    s = "\xE2\x82\xAC";
    EXPECT_EQ(s, u"\u20AC");

    const CString a(u"a");
    EXPECT_EQ(a + CString(u"b"), u"ab");
    EXPECT_EQ(a + u"b", u"ab");
    EXPECT_EQ(u"b" + a, u"ba");
    EXPECT_EQ(a + u'c', u"ac");
    EXPECT_EQ(u'c' + a, u"ca");
    EXPECT_EQ(a + "\xC3\xA9", u"a\u00E9");
    // Intermediate results are temporaries whose storage may be reused, but the named operand a
    // appears twice and must read the same each time.
    EXPECT_EQ(CString(u"x") + a + u"-" + u'y' + a, u"xa-ya");
    EXPECT_EQ(a, u"a");   // the left operand of a chain is never consumed
}

TEST(CString, CharacterAccessOutsideTheTextIsHarmless)
{
    CString s(u"abc");
    EXPECT_EQ(s.GetAt(0), u'a');
    EXPECT_EQ(s[2], u'c');
    // Index 3 is the length, already outside the text, and reads as NUL just like -1. Writes to
    // the same two indexes are ignored, so the terminator stays intact.
    EXPECT_EQ(s.GetAt(3), u'\0');
    EXPECT_EQ(s.GetAt(-1), u'\0');
    s.SetAt(1, u'X');
    s.SetAt(3, u'Y');
    s.SetAt(-1, u'Y');
    EXPECT_EQ(s, u"aXc");
    EXPECT_EQ(s.MakeReverse(), u"cXa");
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    // An emptied string still hands out a valid pointer to a terminated text.
    EXPECT_EQ(s.GetString()[0], u'\0');
}

TEST(CString, HashesAsItsText)
{
    // The lookups use new objects with equal text, so they succeed only if the hash depends on the
    // content and agrees with operator==, which tells upper from lower case.
    std::unordered_set<CString> set{CString(u"a"), CString(u"b")};
    EXPECT_EQ(set.count(CString(u"a")), 1u);
    EXPECT_EQ(set.count(CString(u"A")), 0u);
}

} // namespace
