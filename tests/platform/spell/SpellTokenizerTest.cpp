/*
 * Checks how text is cut into words for spelling: which spans count as words under each option,
 * how a position leads to a word, and which entities are decoded. A table of texts runs through
 * one helper that walks the tokenizer from word to word. A word has two forms, a start and end in
 * the raw text and the decoded string that is checked, and the tests look at both.
 */
#include "platform/spell/SpellTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace SpellOption;

constexpr std::uint32_t kHtml = SkipMarkup;

struct WordsCase {
    const char* name;
    std::u16string text;
    std::uint32_t options;
    std::vector<std::u16string> words;   // the raw spans, in order
};

// Next gives the first word from a position on and returns false when none is left, so going on
// from each word's end visits them in order. The spans are cut from the raw text, which keeps
// entities as written.
std::vector<std::u16string> Spans(const std::u16string& text, std::uint32_t options)
{
    const SpellTokenizer tokenizer(text, options);
    std::vector<std::u16string> spans;
    SpellWord word;
    for (int pos = 0; tokenizer.Next(pos, word); pos = word.end)
        spans.push_back(text.substr(word.start, word.end - word.start));
    return spans;
}

TEST(SpellTokenizer, FindsTheWordsEachOptionLeavesToCheck)
{
    // "abc123" is a word while "2024" is not, and IgnoreDigits drops it too. IgnoreCapitals drops
    // "NASA" but leaves the single letter "A".
    const WordsCase cases[] = {
        {"tags hold no words", u"<p class=\"intro\">Hello <b>world</b></p>", kHtml, {u"Hello", u"world"}},
        {"without skipping, tag names are words", u"<b>bold</b>", 0, {u"b", u"bold", u"b"}},
        {"a quoted > stays inside the tag", u"<img alt=\"a > b\">after", kHtml, {u"after"}},
        {"script, style and comments", u"<script>var tekst = 1;</script>one<style>p{}</style><!-- zz -->two",
         kHtml, {u"one", u"two"}},
        {"a lone less-than is no tag", u"a < b", kHtml, {u"a", u"b"}},
        {"letter entities belong to the word", u"r&eacute;sum&eacute; &amp; caf&#233;", kHtml,
         {u"r&eacute;sum&eacute;", u"caf&#233;"}},
        {"apostrophes inside words", u"don't won&rsquo;t 'quoted'", kHtml, {u"don't", u"won&rsquo;t", u"quoted"}},
        {"hyphenated words whole", u"well-known -dash", kHtml, {u"well-known", u"dash"}},
        {"hyphenated words apart", u"well-known", kHtml | SplitHyphenated, {u"well", u"known"}},
        {"numbers are never words", u"in 2024 abc123", kHtml, {u"in", u"abc123"}},
        {"words with digits ignored", u"in 2024 abc123 x1", kHtml | IgnoreDigits, {u"in"}},
        {"capitals ignored", u"NASA says A", kHtml | IgnoreCapitals, {u"says", u"A"}},
        {"mixed case ignored", u"iPhone McDonald Word", kHtml | IgnoreMixedCase, {u"Word"}},
        {"addresses ignored", u"see www.example.com, http://x.y/z?q=1 or me@host.org now", kHtml | IgnoreAddresses,
         {u"see", u"or", u"now"}},
        {"addresses checked when not ignored", u"me@host.org", kHtml, {u"me", u"host", u"org"}},
        {"file names ignored", u"open report.pdf in /tmp/x today.", kHtml | IgnoreFileNames,
         {u"open", u"in", u"today"}},
        {"other scripts", u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 \u043c\u0438\u0440", kHtml,
         {u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1", u"\u043c\u0438\u0440"}},
        {"an unclosed tag ends the words", u"one <b two", kHtml, {u"one"}},
    };
    for (const WordsCase& c : cases)
        EXPECT_EQ(Spans(c.text, c.options), c.words) << c.name;
}

TEST(SpellTokenizer, ChecksTheDecodedWordAndFindsWordsAroundAPosition)
{
    // The first word runs from 3 to 13: two letters, six units of entity and two more letters. The
    // closing tag ends at 17, and the two later words start at 18 and 23.
    const std::u16string text = u"<b>na&iuml;ve</b> the  the";
    const SpellTokenizer tokenizer(text, kHtml);
    SpellWord word;
    ASSERT_TRUE(tokenizer.Next(0, word));
    EXPECT_EQ(word.checked, u"na\u00efve");

    ASSERT_TRUE(tokenizer.WordAt(8, word));   // inside the entity
    EXPECT_EQ(word.start, 3);
    EXPECT_EQ(word.end, 13);

    SpellWord second, previous;
    ASSERT_TRUE(tokenizer.WordAt(23, second));
    EXPECT_EQ(second.start, 23);
    // Only the two spaces at 21 and 22 lie between these words, so the earlier one counts as the
    // previous word.
    ASSERT_TRUE(tokenizer.PreviousWord(second.start, previous));
    EXPECT_EQ(previous.checked, u"the");
    EXPECT_FALSE(tokenizer.PreviousWord(18, previous)) << "a tag comes between";
}

TEST(SpellTokenizer, DecodesOnlyEntitiesThatStandForLetters)
{
    // The named and the hexadecimal entity become letters. The ampersand and the no-break space
    // are not letters, and the last name has no semicolon, so those three stay as written.
    EXPECT_EQ(DecodeSpellEntities(u"caf&eacute; &amp; &#x3b1;&nbsp;&bogus"), u"caf\u00e9 &amp; \u03b1&nbsp;&bogus");
}

}  // namespace
