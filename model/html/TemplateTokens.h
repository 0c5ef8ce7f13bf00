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
// JsEscape), AddAttrText for a place inside a double-quoted attribute value
// (AttrEscape), AddText for markup the author wrote or a value the program
// itself made, which go in as they are.
//
//     TemplateTokens tokens;
//     tokens.AddNumber(u'a', iCoursePageNo);
//     tokens.AddScriptText(u'i', szChapText);
//     tokens.AddFlag(u'm', iNextIsSst);
//     tokens.Apply(line);

#include "platform/core/CString.h"

#include <utility>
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

    // The value as it is.
    void AddText(char16_t letter, const CString& value);
    // The value escaped for a script string literal in either quotes.
    void AddScriptText(char16_t letter, const CString& value);
    // The value escaped for a double-quoted attribute value.
    void AddAttrText(char16_t letter, const CString& value);
    // Numbers are written with "%ld".
    void AddNumber(char16_t letter, long value);
    // Yes/no values are written as "true" or "false".
    void AddFlag(char16_t letter, bool value);

    // Replaces every token in the line, in the order they were added.
    void Apply(CString& line) const;

private:
    std::vector<std::pair<CString, CString>> m_tokens;
};
