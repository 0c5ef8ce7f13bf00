#pragma once
// Splits one resource script into tokens: names, numbers, strings (already
// decoded to UTF-16) and single punctuation characters. Comments are
// dropped; every token keeps its line, and '#' remembers whether it opens a
// line, which is what makes it a preprocessor directive.

#include "resources/compiler/RcScript.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

enum class TokenKind { Name, Number, String, Punct };

struct Token {
    TokenKind kind = TokenKind::Punct;
    std::string text;          // a name, or the punctuation character
    std::uint64_t number = 0;  // a Number's value
    std::u16string string;     // a String's decoded text
    int line = 0;
    std::size_t offset = 0;    // byte offset of the token in the script
    std::size_t end = 0;       // byte offset just past it
    bool startsLine = false;   // first token on its line
};

// Throws RcError for an unterminated string or comment, a bad escape, a
// number too large for 32 bits, text that is not UTF-8 or a character that
// cannot start a token.
std::vector<Token> Tokenize(const std::string& fileName, std::string_view text);

}  // namespace rc
