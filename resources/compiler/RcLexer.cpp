/*
 * Turns the text of a resource script into a list of tokens, each with its kind, its line and the
 * range of bytes it came from. Run skips to the next token, picks a reader by the first character,
 * and the reader leaves m_pos just behind what it took. The position and line count are shared by
 * all the steps, so a step that passes a line break must count it. The first error ends the work
 * with an RcError naming the file and line; no partial list is returned.
 */
#include "resources/compiler/RcLexer.h"

namespace rc {

namespace {

bool IsNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Good for one pass: Run leaves the position at the end of the text, so a second call would find
// no tokens. It refers to the caller's file name and text without copying them, so both must
// outlive it.
class Lexer {
public:
    Lexer(const std::string& fileName, std::string_view text) : m_file(fileName), m_text(text) {}

    std::vector<Token> Run()
    {
        std::vector<Token> tokens;
        int lastTokenLine = 0;
        while (SkipSpaceAndComments()) {
            Token token;
            token.line = m_line;
            token.offset = m_pos;
            // Lines count from 1 and lastTokenLine begins at 0, so the first token always starts a
            // line. Comparing with the previous token's line is enough because no token can span
            // two lines.
            token.startsLine = m_line != lastTokenLine;
            const char c = m_text[m_pos];
            if (IsNameStart(c)) {
                token.kind = TokenKind::Name;
                while (m_pos < m_text.size() && (IsNameStart(m_text[m_pos]) || IsDigit(m_text[m_pos]))) {
                    ++m_pos;
                }
                token.text = std::string(m_text.substr(token.offset, m_pos - token.offset));
            } else if (IsDigit(c)) {
                token.kind = TokenKind::Number;
                token.number = ReadNumber();
            } else if (c == '"') {
                token.kind = TokenKind::String;
                // The minus is a token of its own, so "-1" arrives as a Punct followed by a Number
                // and the sign is left to the reader of the tokens.
                token.string = ReadString();
            } else if (std::string_view("#,|()+-{}").find(c) != std::string_view::npos) {
                token.kind = TokenKind::Punct;
                token.text = std::string(1, c);
                ++m_pos;
            } else {
                Fail(std::string("unexpected character '") + c + "'");
            }
            // The end is one past the token's last byte, so offset and end delimit its source
            // text, including the quotes of a string.
            token.end = m_pos;
            lastTokenLine = token.line;
            tokens.push_back(std::move(token));
        }
        return tokens;
    }

private:
    [[noreturn]] void Fail(const std::string& message) const
    {
        throw RcError(Location{m_file, m_line}, message);
    }

    // Moves to the next token; false at the end of the text.
    bool SkipSpaceAndComments()
    {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++m_pos;
            } else if (m_text.substr(m_pos, 2) == "//") {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n') {
                    ++m_pos;
                }
            } else if (m_text.substr(m_pos, 2) == "/*") {
                // Kept because m_line moves on inside the comment; an unterminated one is reported
                // where it opens and not at the end of the text.
                const int startLine = m_line;
                m_pos += 2;
                while (m_pos < m_text.size() && m_text.substr(m_pos, 2) != "*/") {
                    if (m_text[m_pos] == '\n') {
                        ++m_line;
                    }
                    ++m_pos;
                }
                if (m_pos >= m_text.size()) {
                    throw RcError(Location{m_file, startLine}, "unterminated comment");
                }
                m_pos += 2;
            } else {
                return true;
            }
        }
        return false;
    }

    // Decimal or 0x hexadecimal, with the C suffixes U and L allowed.
    std::uint64_t ReadNumber()
    {
        std::uint64_t value = 0;
        // A leading zero does not mean octal: "010" is read as 10.
        int base = 10;
        if (m_text.substr(m_pos, 2) == "0x" || m_text.substr(m_pos, 2) == "0X") {
            base = 16;
            m_pos += 2;
        }
        const std::size_t digitsStart = m_pos;
        while (m_pos < m_text.size()) {
            const int digit = base == 16 ? HexValue(m_text[m_pos]) : (IsDigit(m_text[m_pos]) ? m_text[m_pos] - '0' : -1);
            if (digit < 0) {
                break;
            }
            value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
            // The value must fit in 32 bits: 4294967295 passes and 4294967296 fails. Checking
            // after each digit keeps the 64-bit sum from overflowing, however many digits follow.
            if (value > 0xFFFFFFFFull) {
                Fail("number too large");
            }
            ++m_pos;
        }
        // Only reachable after "0x", since a decimal number is entered on a digit.
        if (m_pos == digitsStart) {
            Fail("hexadecimal number without digits");
        }
        // Suffix letters are skipped in any number and order and do not affect the value.
        while (m_pos < m_text.size() && std::string_view("uUlL").find(m_text[m_pos]) != std::string_view::npos) {
            ++m_pos;
        }
        // Without this test "12ab" would fall apart into the number 12 and the name "ab".
        if (m_pos < m_text.size() && (IsNameStart(m_text[m_pos]) || IsDigit(m_text[m_pos]))) {
            Fail("malformed number");
        }
        return value;
    }

    // A string in double quotes: "" stands for one quote; the escapes are
    // \n, \t, \\, \" and \x with one to four hexadecimal digits.
    std::u16string ReadString()
    {
        std::u16string out;
        ++m_pos;
        for (;;) {
            // A string must close on the line it opens, which also lets this loop leave m_line
            // alone.
            if (m_pos >= m_text.size() || m_text[m_pos] == '\n') {
                Fail("unterminated string");
            }
            const char c = m_text[m_pos];
            if (c == '"') {
                // Must be tested before the closing quote. It also means that two strings written
                // with nothing between them, as in "a""b", are read as one string holding a quote.
                if (m_text.substr(m_pos, 2) == "\"\"") {
                    out += u'"';
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return out;
            }
            if (c == '\\') {
                ReadEscape(out);
                continue;
            }
            AppendUtf8Character(out);
        }
    }

    void ReadEscape(std::u16string& out)
    {
        ++m_pos;
        // The end of the text is read as a null character, which falls to the default case and is
        // reported as an unterminated string.
        const char c = m_pos < m_text.size() ? m_text[m_pos] : '\0';
        switch (c) {
        case 'n': out += u'\n'; ++m_pos; return;
        case 't': out += u'\t'; ++m_pos; return;
        case '\\': out += u'\\'; ++m_pos; return;
        case '"': out += u'"'; ++m_pos; return;
        case 'x': {
            ++m_pos;
            unsigned value = 0;
            int digits = 0;
            // Takes as many digits as it can, up to four: "\x41g" is "A" and then "g", but "\x41b"
            // is the single character 0x41B. To end the escape before another hexadecimal digit,
            // write all four, as in "\x0041b".
            while (digits < 4 && m_pos < m_text.size() && HexValue(m_text[m_pos]) >= 0) {
                value = value * 16 + static_cast<unsigned>(HexValue(m_text[m_pos]));
                ++digits;
                ++m_pos;
            }
            if (digits == 0) {
                Fail("\\x without hexadecimal digits");
            }
            // Added as one UTF-16 unit without a surrogate check, so a character above 0xFFFF
            // takes two escapes, one for each half.
            out += static_cast<char16_t>(value);
            return;
        }
        default:
            Fail(c == '\n' || c == '\0' ? std::string("unterminated string")
                                        : std::string("unknown escape \\") + c);
        }
    }

    // Reads one UTF-8 character and adds it as UTF-16. The first byte tells how many follow and
    // each of those adds six bits: 0xC3 0xA9 gives 3, then 3 * 64 + 41 = 233. The position moves
    // only once the whole character has passed its checks.
    void AppendUtf8Character(std::u16string& out)
    {
        const auto lead = static_cast<unsigned char>(m_text[m_pos]);
        int extra = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            Fail("text is not UTF-8");
        }
        // Has to come before the loop, which reads the following bytes without looking at the
        // length.
        if (m_pos + static_cast<std::size_t>(extra) >= m_text.size()) {
            Fail("text is not UTF-8");
        }
        for (int i = 1; i <= extra; ++i) {
            const auto next = static_cast<unsigned char>(m_text[m_pos + static_cast<std::size_t>(i)]);
            if ((next & 0xC0) != 0x80) {
                Fail("text is not UTF-8");
            }
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code that needs this many extra bytes. A lower one is an overlong form,
        // such as 0xC0 0x80 for zero, and is refused along with surrogates and codes above
        // 0x10FFFF.
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            Fail("text is not UTF-8");
        }
        m_pos += static_cast<std::size_t>(extra) + 1;
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }

    const std::string& m_file;
    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
};

}  // namespace

std::vector<Token> Tokenize(const std::string& fileName, std::string_view text)
{
    return Lexer(fileName, text).Run();
}

}  // namespace rc
