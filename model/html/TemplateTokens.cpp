/*
 * Holds an ordered set of letter tokens with their values and puts them into template text. The
 * adders all end in Add, which also records what is needed to tell whether values can affect one
 * another. Apply and AppendTo first try FillInOnePass, which copies the text once and fills the
 * slots found by TokenText; where its result might differ from replacing token after token, they
 * fall back to ReplaceInTurn, which defines the right outcome.
 */
#include "model/html/TemplateTokens.h"

#include "model/html/HtmlText.h"

#include <algorithm>
#include <charconv>

namespace {

std::uint32_t LetterBit(char16_t c)
{
    return c >= u'a' && c <= u'z' ? 1u << (c - u'a') : 0;
}

// The letters that stand at least five times in a row in the text.
std::uint32_t RunLetters(std::u16string_view text)
{
    std::uint32_t letters = 0;
    for (std::size_t i = 0, run = 0; i < text.size(); ++i) {
        run = i > 0 && text[i] == text[i - 1] ? run + 1 : 1;
        // Testing for equality marks a longer run once, when its fifth letter is reached.
        if (run == TokenText::kTokenLength)
            letters |= LetterBit(text[i]);
    }
    return letters;
}

} // namespace

CString TemplateTokens::Token(char16_t letter)
{
    return CString(letter, static_cast<int>(TokenText::kTokenLength));
}

void TemplateTokens::Clear()
{
    m_count = 0;
    m_first = MakeNoTokens();
}

void TemplateTokens::Add(char16_t letter, std::u16string_view text)
{
    // Tokens already present learn that this letter is replaced after them; the new one starts
    // with no later letters.
    for (std::size_t i = 0; i < m_count; ++i)
        m_tokens[i].later |= LetterBit(letter);
    // When a letter is added twice the first value counts, since its replacement has already used
    // up the tokens in the text.
    if (letter >= u'a' && letter <= u'z' && m_first[letter - u'a'] < 0)
        m_first[letter - u'a'] = static_cast<int>(m_count);
    // Clear leaves old elements in the vector, so a new one is made only when all are in use. A
    // reused element holds stale data, and every field must be set below.
    if (m_count == m_tokens.size())
        m_tokens.emplace_back();
    Value& value = m_tokens[m_count++];
    value.letter = letter;
    value.text.str().assign(text);
    value.runs = RunLetters(text);
    value.later = 0;
}

void TemplateTokens::AddText(char16_t letter, const CString& value)
{
    // A replacement takes the value up to a NUL.
    Add(letter, std::u16string_view(value.GetString()));
}

void TemplateTokens::AddScriptText(char16_t letter, const CString& value)
{
    AddText(letter, JsEscape(value));
}

void TemplateTokens::AddNumber(char16_t letter, long value)
{
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    char16_t wide[24];
    const std::size_t length = static_cast<std::size_t>(end.ptr - digits);
    std::copy(digits, end.ptr, wide);
    Add(letter, std::u16string_view(wide, length));
}

void TemplateTokens::AddFlag(char16_t letter, bool value)
{
    Add(letter, value ? u"true" : u"false");
}

void TemplateTokens::Apply(CString& line) const
{
    if (m_count == 0)
        return;
    thread_local std::vector<TokenText::Slot> slots;
    TokenText::FindSlots(line.str(), slots);
    if (slots.empty())
        return;
    thread_local std::u16string out;
    out.clear();
    // The swap hands the line's old buffer to out, where the next call on this thread can use its
    // room again.
    if (FillInOnePass(line.str(), slots, out))
        line.str().swap(out);
    else
        ReplaceInTurn(line);
}

void TemplateTokens::AppendTo(const TokenText& text, std::u16string& out) const
{
    if (FillInOnePass(text.Text().str(), text.Slots(), out))
        return;
    // The shared TokenText must stay unchanged, so the replacements work on a copy.
    CString replaced = text.Text();
    ReplaceInTurn(replaced);
    out += replaced.str();
}

bool TemplateTokens::FillInOnePass(std::u16string_view text, const std::vector<TokenText::Slot>& slots,
                                   std::u16string& out) const
{
    // Filling a slot gives what the replacements in turn give unless a later
    // replacement would find a token that takes in letters of the value:
    // one inside the value, or one across its edge, where the value's first
    // or last letter meets the same letter beside the slot. Values next to
    // each other are left to the replacements in turn.
    const std::size_t before = out.size();
    const std::size_t size = text.size();
    std::size_t done = 0;
    for (const TokenText::Slot& slot : slots) {
        const int token = m_first[slot.letter - u'a'];
        // A slot whose letter has no value stays as text: done does not move, so the next append
        // copies it along.
        if (token < 0)
            continue;
        const Value& value = m_tokens[static_cast<std::size_t>(token)];
        const std::u16string_view fill = value.text.str();
        const std::size_t at = slot.at;
        const std::size_t after = at + TokenText::kTokenLength;
        const auto meets = [&](char16_t edge, std::size_t beside) {
            return beside < size && text[beside] == edge && (LetterBit(edge) & value.later) != 0;
        };
        // In "aaaaabbbbb" with both tokens set, the second slot starts at 5, where the first
        // ended; done > 0 keeps a slot at the very start from counting as joined.
        const bool joined = done > 0 && at == done;
        // With a = "xb" and a later b = "1", "aaaaabbbb" becomes "xbbbbb" and then "x1". One pass
        // would give "xbbbb", so the b beside the slot makes it unfit. An empty value brings its
        // two neighbours together, so these are compared with each other instead.
        const bool fits = !joined && (value.runs & value.later) == 0
                          && (fill.empty() ? !(at > 0 && meets(text[at - 1], after))
                                           : !(at > 0 && meets(fill.front(), at - 1)) && !meets(fill.back(), after));
        if (!fits) {
            // Slots filled before this one are already in out; cutting it back leaves the caller's
            // earlier text alone for the fallback.
            out.resize(before);
            return false;
        }
        out.append(text.substr(done, at - done));
        out.append(fill);
        done = after;
    }
    out.append(text.substr(done));
    return true;
}

void TemplateTokens::ReplaceInTurn(CString& text) const
{
    // The order of adding matters: each step also searches the values put in by earlier steps.
    for (std::size_t i = 0; i < m_count; ++i) {
        const Value& value = m_tokens[i];
        const CString token = Token(value.letter);
        if (text.Find(token.GetString()) >= 0)
            text.Replace(token.GetString(), value.text.GetString());
    }
}
