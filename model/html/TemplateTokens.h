#pragma once
// Placeholder tokens of the program-folder templates.
//
// A token is five repetitions of one lower-case letter ("aaaaa" to "zzzzz").
// Each template user owns a fixed, ordered set of tokens with their values
// and applies it to one template line at a time, after include lines have
// been expanded, so a token never spans lines. Tokens are replaced in the
// order they were added, each at every occurrence in the line; a value that
// holds a token added later is therefore replaced again by that later step,
// one that holds an earlier token is not.
//
// Each token of a template stands in one context, which the template's
// header names, and the user adds its value with the adder of that context:
// AddScriptText for a place inside a script string literal (escaped with
// JsEscape), AddText for markup the author wrote or a value the program
// itself made, which go in as they are.
//
//     TemplateTokens tokens;
//     tokens.AddNumber(u'a', iCoursePageNo);
//     tokens.AddScriptText(u'i', szChapText);
//     tokens.AddFlag(u'm', iNextIsSst);
//     tokens.Apply(line);

#include "model/html/TokenText.h"
#include "platform/core/CString.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Texts that stand for paths in stored markup and templates; the code that
// uses the text replaces them.
inline constexpr const char16_t* kPathToken = u"$path";       // page to site root: "" or "../"
inline constexpr const char16_t* kUpOneToken = u"$upone";     // always "../"
inline constexpr const char16_t* kSstPostToken = u"$sstpost"; // the test-server address
inline constexpr const char16_t* kFileToken = u"$file";       // a page file name in LMS files

class TemplateTokens {
public:
    // The token of a letter 'a' to 'z': the letter five times.
    static CString Token(char16_t letter);

    // Forgets every token; the room of their values is kept for the next
    // ones, so that a set made again for every page allocates nothing.
    void Clear();

    // The value as it is.
    void AddText(char16_t letter, const CString& value);
    // The value escaped for a script string literal in either quotes.
    void AddScriptText(char16_t letter, const CString& value);
    // Numbers are written with "%ld".
    void AddNumber(char16_t letter, long value);
    // Yes/no values are written as "true" or "false".
    void AddFlag(char16_t letter, bool value);

    // Replaces every token in the line, in the order they were added.
    void Apply(CString& line) const;
    // Appends the text with its tokens replaced, as Apply leaves each of
    // its lines, to `out`.
    void AppendTo(const TokenText& text, std::u16string& out) const;

private:
    struct Value {
        char16_t letter;
        CString text;          // up to a NUL, as a replacement takes it
        std::uint32_t runs;    // letters that stand five times in a row in the text
        std::uint32_t later;   // letters of the tokens added after this one
    };

    // Fills every slot in one pass, each with the value of its letter's
    // first token; false (with `out` as it was) where that may differ from
    // replacing the tokens one after the other, which a value that holds or
    // touches a later token's letters can make.
    bool FillInOnePass(std::u16string_view text, const std::vector<TokenText::Slot>& slots,
                       std::u16string& out) const;
    // Replaces each token in turn through the whole text.
    void ReplaceInTurn(CString& text) const;
    void Add(char16_t letter, std::u16string_view text);

    std::vector<Value> m_tokens;   // the first m_count are the tokens
    std::size_t m_count = 0;
    std::array<int, 26> m_first = MakeNoTokens();  // per letter, its first token or -1

    static constexpr std::array<int, 26> MakeNoTokens()
    {
        std::array<int, 26> none{};
        none.fill(-1);
        return none;
    }
};
