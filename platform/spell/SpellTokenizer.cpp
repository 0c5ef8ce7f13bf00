/*
 * Finds the words of a text and their positions. Next walks forward, passing over markup,
 * addresses and excluded words as the options ask; WordAt finds the word around a position without
 * those filters, and PreviousWord builds on it. They share IsWordChar and ReadWord, which keeps
 * their idea of a word's borders the same. Positions count characters of the raw text, while the
 * checked form has entity references decoded, so a word's span can be longer than its checked
 * form.
 */
#include "platform/spell/SpellTokenizer.h"

#include <QChar>

#include <algorithm>
#include <array>

namespace {

// The entity names of the Latin-1 letters U+00C0 to U+00FF; the two places
// of the multiplication and division signs are empty.
constexpr std::array<std::u16string_view, 64> kLatinLetterNames = {
    u"Agrave", u"Aacute", u"Acirc",  u"Atilde", u"Auml",   u"Aring",  u"AElig",  u"Ccedil",
    u"Egrave", u"Eacute", u"Ecirc",  u"Euml",   u"Igrave", u"Iacute", u"Icirc",  u"Iuml",
    u"ETH",    u"Ntilde", u"Ograve", u"Oacute", u"Ocirc",  u"Otilde", u"Ouml",   u"",
    u"Oslash", u"Ugrave", u"Uacute", u"Ucirc",  u"Uuml",   u"Yacute", u"THORN",  u"szlig",
    u"agrave", u"aacute", u"acirc",  u"atilde", u"auml",   u"aring",  u"aelig",  u"ccedil",
    u"egrave", u"eacute", u"ecirc",  u"euml",   u"igrave", u"iacute", u"icirc",  u"iuml",
    u"eth",    u"ntilde", u"ograve", u"oacute", u"ocirc",  u"otilde", u"ouml",   u"",
    u"oslash", u"ugrave", u"uacute", u"ucirc",  u"uuml",   u"yacute", u"thorn",  u"yuml",
};

// Counts the whole reference with '&' and ';'. The limit keeps a lone '&' from pairing with a
// semicolon far off in the text.
constexpr int kLongestEntity = 12;

bool IsApostrophe(char16_t c) { return c == u'\'' || c == 0x2019; }

// Works on single UTF-16 units. A surrogate half has no letter property of its own, so both halves
// are accepted here and such characters are not torn apart.
bool IsLetterLike(char16_t c)
{
    if (c >= 0xD800 && c <= 0xDFFF)
        return true;   // characters beyond the basic plane: taken as letters
    const QChar ch(c);
    return ch.isLetterOrNumber() || ch.isMark();
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

char16_t UnicodeLower(char16_t c) { return QChar(c).toLower().unicode(); }

bool StartsWithNoCase(std::u16string_view text, std::size_t pos, std::u16string_view part)
{
    // The min keeps the unsigned subtraction from wrapping when pos lies past the end; the
    // remaining length is then 0.
    if (text.size() - std::min(pos, text.size()) < part.size())
        return false;
    for (std::size_t i = 0; i < part.size(); ++i)
        if (UnicodeLower(text[pos + i]) != UnicodeLower(part[i]))
            return false;
    return true;
}

std::size_t FindNoCase(std::u16string_view text, std::size_t from, std::u16string_view part)
{
    for (std::size_t i = from; i + part.size() <= text.size(); ++i)
        if (StartsWithNoCase(text, i, part))
            return i;
    return std::u16string_view::npos;
}

// Names are case-sensitive: "eacute" is element 41 and gives 0xC0 + 41 = 0xE9, while "Eacute"
// gives the capital. Other names, such as "nbsp", give 0.
char16_t NamedEntity(std::u16string_view name)
{
    if (name == u"apos" || name == u"rsquo")
        return name == u"apos" ? u'\'' : char16_t(0x2019);
    for (std::size_t i = 0; i < kLatinLetterNames.size(); ++i)
        if (!kLatinLetterNames[i].empty() && kLatinLetterNames[i] == name)
            return char16_t(0xC0 + i);
    return 0;
}

// The character an entity reference at pos stands for (0 when none) and
// its length.
char16_t EntityIn(std::u16string_view text, std::size_t pos, int& length)
{
    // Length tells two failures apart. It stays 0 when there is no well-formed reference; for one
    // that is well formed but names no known character the result is 0 with the full length, so a
    // caller can step over it whole.
    length = 0;
    const std::size_t n = text.size();
    const std::size_t i = pos;
    if (i >= n || text[i] != u'&')
        return 0;
    const std::size_t semi = text.substr(i, kLongestEntity).find(u';');
    // A semicolon at index 1 would mean an empty body, and body[0] is read below.
    if (semi == std::u16string_view::npos || semi < 2)
        return 0;
    const std::u16string_view body = text.substr(i + 1, semi - 1);
    // For "&eacute;" semi is 7, the body has 6 characters and length becomes 8.
    length = static_cast<int>(semi + 1);
    if (body[0] != u'#') {
        for (char16_t c : body)
            if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
                return length = 0, 0;
        return NamedEntity(body);
    }
    const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
    const std::u16string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty())
        return length = 0, 0;
    unsigned value = 0;
    for (char16_t c : digits) {
        unsigned d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return length = 0, 0;
        value = value * (hex ? 16 : 10) + d;
        // Tested after each digit, so value cannot overflow however the digits go on. "&#233;"
        // runs through 2, 23, 233, and "&#xE9;" gives 14 * 16 + 9, the same letter.
        if (value > 0xFFFF)
            return 0;   // a well-formed reference, but to no letter we join
    }
    return static_cast<char16_t>(value);
}

}  // namespace

char16_t SpellTokenizer::EntityAt(int pos, int& length) const
{
    return EntityIn(m_text, static_cast<std::size_t>(pos), length);
}

// Tells whether a letter, digit or mark begins at pos, written directly or as a reference. Length
// can be 0 on a false result, when '&' starts no reference, so a caller that steps on must move by
// at least 1.
bool SpellTokenizer::IsWordChar(int pos, int& length, char16_t& decoded) const
{
    const char16_t c = m_text[static_cast<std::size_t>(pos)];
    if (c == u'&') {
        decoded = EntityAt(pos, length);
        // An apostrophe written as a reference is no word character of its own; ReadWord treats it
        // as a joiner.
        return decoded != 0 && !IsApostrophe(decoded) && IsLetterLike(decoded);
    }
    length = 1;
    decoded = c;
    return IsLetterLike(c);
}

// Expects pos on a word character, which its callers test first. For "caf&eacute;s" the span is 12
// characters and the checked form "cafés" has 5.
void SpellTokenizer::ReadWord(int pos, SpellWord& word) const
{
    word.start = pos;
    word.checked.clear();
    const int n = static_cast<int>(m_text.size());
    int i = pos;
    while (i < n) {
        int length = 0;
        char16_t decoded = 0;
        if (IsWordChar(i, length, decoded)) {
            word.checked += decoded;
            i += length;
            continue;
        }
        // An apostrophe, or a hyphen unless the parts are checked apart,
        // joins two runs of letters into one word.
        const char16_t c = m_text[static_cast<std::size_t>(i)];
        int joinLength = 0;
        char16_t joiner = 0;
        if (IsApostrophe(c) || (c == u'-' && !(m_options & SpellOption::SplitHyphenated))) {
            joinLength = 1;
            joiner = c;
        } else if (c == u'&') {
            joiner = EntityAt(i, joinLength);
            if (!IsApostrophe(joiner))
                joinLength = 0;
        }
        int nextLength = 0;
        char16_t next = 0;
        // A joiner counts only with a word character right behind it: "don't" is one word, the
        // apostrophe in "dogs' " stays outside, and "rock--roll" falls into two words because the
        // first hyphen is followed by another.
        if (joinLength == 0 || i + joinLength >= n || !IsWordChar(i + joinLength, nextLength, next))
            break;
        word.checked += joiner;
        i += joinLength;
    }
    word.end = i;
}

// Returns the position behind the tag or comment at pos, or pos itself when none starts there;
// Next relies on that to tell "a < b" from a tag. Markup that is not closed runs to the end of the
// text.
int SpellTokenizer::SkipMarkup(int pos) const
{
    const std::size_t n = m_text.size();
    const std::size_t i = static_cast<std::size_t>(pos);
    if (i + 1 >= n || m_text[i] != u'<')
        return pos;
    if (m_text.substr(i, 4) == u"<!--") {
        const std::size_t close = m_text.find(u"-->", i + 4);
        return close == std::u16string_view::npos ? static_cast<int>(n) : static_cast<int>(close + 3);
    }
    const char16_t first = m_text[i + 1];
    const bool tagStart = first == u'/' || first == u'!' || first == u'?' || (first < 0x80 && QChar(first).isLetter());
    if (!tagStart)
        return pos;
    for (std::u16string_view block : {std::u16string_view(u"script"), std::u16string_view(u"style")}) {
        const std::size_t after = i + 1 + block.size();
        // The character behind the name is tested so that a longer name such as "<scripted>" is
        // not taken for a script. For a real one the contents are skipped up to the end of the
        // closing tag, since they are not prose.
        if (StartsWithNoCase(m_text, i + 1, block) && (after >= n || !QChar(m_text[after]).isLetterOrNumber())) {
            const std::u16string closing = std::u16string(u"</") + std::u16string(block);
            const std::size_t end = FindNoCase(m_text, after, closing);
            if (end == std::u16string_view::npos)
                return static_cast<int>(n);
            const std::size_t gt = m_text.find(u'>', end);
            return gt == std::u16string_view::npos ? static_cast<int>(n) : static_cast<int>(gt + 1);
        }
    }
    char16_t quote = 0;
    for (std::size_t j = i + 1; j < n; ++j) {
        const char16_t c = m_text[j];
        // A '>' inside quotes does not end the tag, as in <a title="x > y">. Only the same kind of
        // quote closes the value.
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return static_cast<int>(j + 1);
        }
    }
    return static_cast<int>(n);
}

int SpellTokenizer::SkipAddress(int pos) const
{
    const std::u16string_view marks = u"-._~:/?#@!$&*+,;=%\\";
    const std::size_t n = m_text.size();
    std::size_t end = static_cast<std::size_t>(pos);
    while (end < n && (IsLetterLike(m_text[end]) || marks.find(m_text[end]) != std::u16string_view::npos))
        ++end;
    // Punctuation at the end belongs to the sentence: in "report.txt," the comma is left off
    // before the run is judged.
    while (end > static_cast<std::size_t>(pos) && std::u16string_view(u".,;:!?").find(m_text[end - 1]) != std::u16string_view::npos)
        --end;
    const std::u16string_view run = m_text.substr(pos, end - pos);
    if (m_options & SpellOption::IgnoreAddresses) {
        const std::size_t at = run.find(u'@');
        // A mail address needs something before the '@' and a dot somewhere after it.
        const bool mail = at != std::u16string_view::npos && at > 0 && run.find(u'.', at) != std::u16string_view::npos;
        if (run.find(u"://") != std::u16string_view::npos || StartsWithNoCase(run, 0, u"www.") ||
            StartsWithNoCase(run, 0, u"mailto:") || mail)
            return static_cast<int>(end);
    }
    if (m_options & SpellOption::IgnoreFileNames) {
        if (run.find(u'/') != std::u16string_view::npos || run.find(u'\\') != std::u16string_view::npos)
            return static_cast<int>(end);
        const std::size_t dot = run.rfind(u'.');
        const bool plainName = std::all_of(run.begin(), run.end(), [](char16_t c) {
            return IsLetterLike(c) || c == u'-' || c == u'_' || c == u'.';
        });
        const std::size_t extension = dot == std::u16string_view::npos ? 0 : run.size() - dot - 1;
        // In "report.txt" the dot is at 6 and the extension has 10 - 6 - 1 = 3 characters, so it
        // counts as a file name. A leading dot or an extension over 4 characters does not.
        if (plainName && dot != std::u16string_view::npos && dot > 0 && extension >= 1 && extension <= 4)
            return static_cast<int>(end);
    }
    return pos;
}

bool SpellTokenizer::Excluded(const SpellWord& word) const
{
    int letters = 0, digits = 0, upper = 0, upperAfterFirst = 0;
    for (std::size_t i = 0; i < word.checked.size(); ++i) {
        const QChar c(word.checked[i]);
        if (c.isDigit()) {
            ++digits;
            continue;
        }
        if (!c.isLetter())
            continue;
        ++letters;
        if (c.isUpper()) {
            ++upper;
            if (i > 0)
                ++upperAfterFirst;
        }
    }
    // This also drops words made of surrogate pairs alone, since their halves count neither as
    // letters nor as digits.
    if (letters == 0)
        return true;   // numbers are not words
    if (digits > 0 && (m_options & SpellOption::IgnoreDigits))
        return true;
    // More than one letter is asked for, so "I" is still checked; "NATO" with 4 capitals of 4
    // letters is passed over.
    if ((m_options & SpellOption::IgnoreCapitals) && letters > 1 && upper == letters)
        return true;
    // "OpenGL" has capitals after the first letter and 3 capitals among 6 letters, so it is mixed.
    // A word wholly in capitals is left to the option above, and "Paris" matches neither.
    if ((m_options & SpellOption::IgnoreMixedCase) && upperAfterFirst > 0 && upper < letters)
        return true;
    return false;
}

// Pos should lie outside tags and at a word border, as nothing before it is looked at: from inside
// a tag, attribute text would be read as words. On false, word may still hold the last excluded
// word.
bool SpellTokenizer::Next(int pos, SpellWord& word) const
{
    const int n = static_cast<int>(m_text.size());
    int i = std::max(pos, 0);
    while (i < n) {
        if ((m_options & SpellOption::SkipMarkup) && m_text[static_cast<std::size_t>(i)] == u'<') {
            const int after = SkipMarkup(i);
            if (after != i) {
                i = after;
                continue;
            }
        }
        int length = 0;
        char16_t decoded = 0;
        if (IsWordChar(i, length, decoded)) {
            if (m_options & (SpellOption::IgnoreAddresses | SpellOption::IgnoreFileNames)) {
                // Addresses are tried before the word is read, because ReadWord would stop at the
                // first dot or slash and report the pieces.
                const int after = SkipAddress(i);
                if (after != i) {
                    i = after;
                    continue;
                }
            }
            ReadWord(i, word);
            if (!Excluded(word))
                return true;
            i = word.end;
            continue;
        }
        // A known form of reference that is no letter, such as "&nbsp;", is stepped over in full,
        // so its name is not read as a word. The max keeps the loop moving past a lone '&'.
        i += std::max(length, 1);
    }
    return false;
}

// Returns the first word that ends after pos, which may also begin after it; callers that need the
// word at pos compare its start. At a position right behind a word the next one is found.
bool SpellTokenizer::WordAt(int pos, SpellWord& word) const
{
    const int n = static_cast<int>(m_text.size());
    pos = std::clamp(pos, 0, n);
    // Back to where the word holding pos can start: letters, apostrophes,
    // hyphens and the characters of entity references.
    int start = pos;
    while (start > 0) {
        const char16_t c = m_text[static_cast<std::size_t>(start - 1)];
        if (!(IsLetterLike(c) || IsApostrophe(c) || c == u'-' || c == u'&' || c == u'#' || c == u';'))
            break;
        --start;
    }
    // The walk back can pass over several words, so they are read again from the left. In
    // "one;two" with pos 5 it goes to 0; "one" ends at 3 and is passed, then "two" from 4 to 7
    // holds pos.
    for (int i = start; i < n;) {
        int length = 0;
        char16_t decoded = 0;
        if (!IsWordChar(i, length, decoded)) {
            i += std::max(length, 1);
            continue;
        }
        ReadWord(i, word);
        if (word.end > pos)
            return true;
        i = word.end;
    }
    return false;
}

bool SpellTokenizer::PreviousWord(int pos, SpellWord& word) const
{
    int j = pos;
    while (j > 0 && IsBlank(m_text[static_cast<std::size_t>(j - 1)]))
        --j;
    // Words that touch without a blank, and blanks at the start of the text, give no previous
    // word.
    if (j == pos || j == 0)
        return false;
    // The end must meet the blanks exactly. In "the. the" with pos 5, j is 4 and WordAt(3) starts
    // on the full stop, so it finds the second "the" ending at 8; a sentence border is thus not a
    // doubled word.
    return WordAt(j - 1, word) && word.end == j;
}

std::u16string DecodeSpellEntities(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        int length = 0;
        const char16_t decoded = text[i] == u'&' ? EntityIn(text, i, length) : 0;
        // Only references to letters, digits, marks and apostrophes are decoded, matching what
        // ReadWord puts into the checked form. Others, such as "&amp;", are copied as they stand.
        if (decoded != 0 && (IsLetterLike(decoded) || IsApostrophe(decoded))) {
            out += decoded;
            i += static_cast<std::size_t>(length);
        } else {
            out += text[i++];
        }
    }
    return out;
}
