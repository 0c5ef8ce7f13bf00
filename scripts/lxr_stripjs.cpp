// Build tool: copies the program folder's page scripts without their
// comments. The generator writes these scripts into every page, so their
// comments, which explain them to us, would otherwise cost every learner
// the bytes on every page.
//
//   lxr_stripjs SOURCE_FOLDER DEST_FOLDER FILE...
//
// Each FILE (a path under SOURCE_FOLDER) is written under DEST_FOLDER. The
// code itself is kept byte for byte: strings, template literals and regular
// expression literals are read as such, so a "//" or "/*" inside one stays.
// A comment that holds a line break leaves one, so that no statement runs
// into the next one; a line left blank goes. Kept whole, because the
// generator or the page needs them: a line comment of one word (a place the
// generator fills in, "//test_jump_here"), a "//-->" or "//]]>" comment that
// closes an old HTML comment or a character-data section, a comment that
// holds a script's end tag, a line starting with '#' (an include line the
// generator expands) and a line starting with '<' (markup, such as a script
// element's tags, or "<!--").

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool IsIdentChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// After these words an expression starts, so a '/' opens a regular
// expression; after any other word or a number it divides.
bool WordPrecedesExpression(std::string_view word)
{
    for (std::string_view w : {"return", "typeof", "instanceof", "in", "of", "new", "delete", "void", "throw",
                               "case", "do", "else", "yield", "await"}) {
        if (word == w)
            return true;
    }
    return false;
}

class CommentStripper {
public:
    explicit CommentStripper(std::string_view in) : m_in(in) {}

    std::string Run()
    {
        while (m_pos < m_in.size())
            Step();
        EndLine(true);
        return m_out;
    }

private:
    std::string_view m_in;
    std::size_t m_pos = 0;
    std::string m_out;
    // Where the current output line starts, and whether it started in code
    // (not inside a template literal), so that a line left blank can go.
    std::size_t m_lineStart = 0;
    bool m_lineInCode = true;
    // A '/' here opens a regular expression rather than dividing.
    bool m_regexAllowed = true;
    // Open template literals: each entry is the brace depth of the
    // substitution ("${ ... }") the code is in, for the innermost last.
    std::vector<int> m_substitutions;
    bool m_inTemplate = false;

    char At(std::size_t offset = 0) const
    {
        return m_pos + offset < m_in.size() ? m_in[m_pos + offset] : '\0';
    }

    bool AtLineStart() const
    {
        for (std::size_t i = m_lineStart; i < m_out.size(); ++i) {
            if (!IsBlank(m_out[i]))
                return false;
        }
        return m_lineInCode;
    }

    void Put(char c) { m_out += c; }

    // Ends the output line: one left blank in code goes.
    void EndLine(bool atEnd)
    {
        bool blank = m_lineInCode;
        for (std::size_t i = m_lineStart; blank && i < m_out.size(); ++i)
            blank = IsBlank(m_out[i]);
        if (blank)
            m_out.resize(m_lineStart);
        else if (!atEnd)
            m_out += '\n';
        m_lineStart = m_out.size();
        m_lineInCode = !m_inTemplate;
    }

    void TrimTrailingBlanks()
    {
        while (m_out.size() > m_lineStart && IsBlank(m_out.back()))
            m_out.pop_back();
    }

    void CopyRestOfLine()
    {
        while (m_pos < m_in.size() && m_in[m_pos] != '\n')
            Put(m_in[m_pos++]);
    }

    void Step()
    {
        if (m_inTemplate) {
            TemplateText();
            return;
        }
        const char c = At();
        if (c == '\n') {
            ++m_pos;
            TrimTrailingBlanks();
            EndLine(false);
            return;
        }
        if (IsBlank(c)) {
            Put(m_in[m_pos++]);
            return;
        }
        if (AtLineStart() && (c == '#' || c == '<')) {
            CopyRestOfLine();
            m_regexAllowed = true;
            return;
        }
        if (c == '/' && At(1) == '/') {
            LineComment();
            return;
        }
        if (c == '/' && At(1) == '*') {
            BlockComment();
            return;
        }
        if (c == '\'' || c == '"') {
            Literal(c, false);
            m_regexAllowed = false;
            return;
        }
        if (c == '`') {
            Put(m_in[m_pos++]);
            m_inTemplate = true;
            return;
        }
        if (c == '/' && m_regexAllowed) {
            Literal('/', true);
            m_regexAllowed = false;
            return;
        }
        if (IsIdentChar(c)) {
            const std::size_t start = m_pos;
            while (m_pos < m_in.size() && IsIdentChar(m_in[m_pos]))
                Put(m_in[m_pos++]);
            m_regexAllowed = WordPrecedesExpression(m_in.substr(start, m_pos - start));
            return;
        }
        Punctuator(c);
    }

    void Punctuator(char c)
    {
        Put(m_in[m_pos++]);
        if (!m_substitutions.empty() && c == '{') {
            ++m_substitutions.back();
        } else if (!m_substitutions.empty() && c == '}') {
            if (m_substitutions.back() == 0) {
                m_substitutions.pop_back();
                m_inTemplate = true;
                return;
            }
            --m_substitutions.back();
        }
        m_regexAllowed = !(c == ')' || c == ']' || c == '}');
    }

    void LineComment()
    {
        const std::size_t end = m_in.find('\n', m_pos);
        const std::string_view text = m_in.substr(m_pos + 2, end == std::string_view::npos ? end : end - m_pos - 2);
        bool word = !text.empty();
        for (char c : text)
            word = word && (IsIdentChar(c) || c == '\r');
        // A comment that closes markup ("-->", "]]>") or holds a script's
        // end tag is markup to the page: the HTML reader ends the script
        // element at "</script" wherever it stands.
        const bool markup =
            text.starts_with("-->") || text.starts_with("]]>") || text.find("</script") != std::string_view::npos;
        if (word || markup) {
            CopyRestOfLine();
            return;
        }
        m_pos = end == std::string_view::npos ? m_in.size() : end;
    }

    void BlockComment()
    {
        const std::size_t end = m_in.find("*/", m_pos + 2);
        const std::size_t stop = end == std::string_view::npos ? m_in.size() : end + 2;
        const bool breaksLine = m_in.substr(m_pos, stop - m_pos).find('\n') != std::string_view::npos;
        m_pos = stop;
        if (breaksLine) {
            TrimTrailingBlanks();
            EndLine(false);
        } else if (m_out.size() == m_lineStart || IsBlank(m_out.back())) {
            while (IsBlank(At()))
                ++m_pos;
        } else if (m_pos < m_in.size() && !IsBlank(At()) && At() != '\n') {
            // Two tokens the comment kept apart stay apart.
            Put(' ');
        }
    }

    // Copies a string or regular expression literal from its opening
    // character to its closing one, on one line: a backslash takes the next
    // character with it (in a string also a line break, which continues it),
    // and in a regular expression a class ("[...]") may hold a slash.
    void Literal(char close, bool regex)
    {
        Put(m_in[m_pos++]);
        bool inClass = false;
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos];
            if (c == '\n')
                return;
            Put(c);
            ++m_pos;
            if (c == '\\' && m_pos < m_in.size() && (!regex || m_in[m_pos] != '\n')) {
                Put(m_in[m_pos++]);
            } else if (regex && c == '[') {
                inClass = true;
            } else if (regex && c == ']') {
                inClass = false;
            } else if (c == close && !inClass) {
                return;
            }
        }
    }

    // Inside a template literal: text up to its end or a substitution.
    void TemplateText()
    {
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos];
            if (c == '\\' && m_pos + 1 < m_in.size()) {
                Put(c);
                Put(m_in[m_pos + 1]);
                m_pos += 2;
                continue;
            }
            if (c == '`') {
                Put(c);
                ++m_pos;
                m_inTemplate = false;
                m_regexAllowed = false;
                return;
            }
            if (c == '$' && At(1) == '{') {
                Put('$');
                Put('{');
                m_pos += 2;
                m_inTemplate = false;
                m_substitutions.push_back(0);
                m_regexAllowed = true;
                return;
            }
            if (c == '\n') {
                Put(c);
                ++m_pos;
                m_lineStart = m_out.size();
                m_lineInCode = false;
                continue;
            }
            Put(c);
            ++m_pos;
        }
    }
};

bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes beside the target and renames, so that a build stopped halfway
// never leaves a cut script in the program folder.
bool WriteFile(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: lxr_stripjs SOURCE_FOLDER DEST_FOLDER FILE...\n";
        return 2;
    }
    const std::string source = argv[1];
    const std::string dest = argv[2];
    int status = 0;
    for (int i = 3; i < argc; ++i) {
        std::string text;
        if (!ReadFile(source + "/" + argv[i], text)) {
            std::cerr << "lxr_stripjs: cannot read " << source << "/" << argv[i] << "\n";
            status = 1;
            continue;
        }
        if (!WriteFile(dest + "/" + argv[i], CommentStripper(text).Run())) {
            std::cerr << "lxr_stripjs: cannot write " << dest << "/" << argv[i] << "\n";
            status = 1;
        }
    }
    return status;
}
