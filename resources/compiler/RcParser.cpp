/*
 * Turns the text of a resource script into dialogs, menus, strings, accelerators, toolbars and
 * pictures. A file is tokenized whole, then a cursor walks its tokens while recursive methods
 * consume them statement by statement and append each finished resource to the parser's script.
 * #include re-enters the same path with the same table of names, so a name counts from its #define
 * onward, whichever file that stood in. The parser itself keeps the ids already taken, so they
 * stay unique over everything it parses. The first fault throws RcError, and resources added
 * before it remain in the script.
 */
#include "resources/compiler/RcParser.h"

#include "platform/core/WindowStyles.h"
#include "resources/compiler/RcLexer.h"
#include "resources/compiler/RcNames.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <unordered_map>

namespace rc {

namespace {

constexpr int kMaxIncludeDepth = 16;
// Values of expressions stay far inside 64 bits however a script nests its
// names; anything beyond this is a fault of the script, not a number.
constexpr std::int64_t kExpressionLimit = std::int64_t{1} << 40;

std::string Utf8(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600, written below as F0 9F 98 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // The low half is used up too, or the next turn would encode it a second time.
            ++i;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4 + 6 + 6 bits: 0x20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Describe(const Token& token)
{
    switch (token.kind) {
    case TokenKind::Name:
    case TokenKind::Punct:
        return "'" + token.text + "'";
    case TokenKind::Number:
        return "number " + std::to_string(token.number);
    case TokenKind::String:
        return "string \"" + Utf8(token.string) + "\"";
    }
    return "token";
}

// A run of tokens: a whole script, or the rest of one directive line.
class Cursor {
public:
    // The cursor copies neither the tokens nor the file name, so both must outlive it. It covers
    // begin up to, but not including, end. For a directive the vector goes on beyond end, which is
    // why the tests use m_end and not just the vector's size.
    Cursor(const std::vector<Token>& tokens, std::size_t begin, std::size_t end, const std::string& file)
        : m_tokens(tokens), m_pos(begin), m_end(end), m_file(file)
    {
    }

    bool AtEnd() const { return m_pos >= m_end; }
    std::size_t Position() const { return m_pos; }
    void MoveTo(std::size_t pos) { m_pos = pos; }
    const std::string& File() const { return m_file; }

    // Throws at the end, so callers that want their own message, or that may stop there, test
    // AtEnd() first.
    const Token& Peek() const
    {
        if (AtEnd()) {
            Fail("unexpected end of script");
        }
        return m_tokens[m_pos];
    }

    // The reference points into the token vector, not into the cursor, so it stays valid after the
    // cursor moves on.
    const Token& Next()
    {
        const Token& token = Peek();
        ++m_pos;
        return token;
    }

    // Gives false at the end instead of throwing, so optional parts can be probed there. A
    // punctuation token is a single character, so text[0] is all of it.
    bool PeekPunct(char c) const
    {
        return !AtEnd() && m_tokens[m_pos].kind == TokenKind::Punct && m_tokens[m_pos].text[0] == c;
    }

    bool PeekName(std::string_view name) const
    {
        return !AtEnd() && m_tokens[m_pos].kind == TokenKind::Name && m_tokens[m_pos].text == name;
    }

    bool PeekString() const { return !AtEnd() && m_tokens[m_pos].kind == TokenKind::String; }

    // Moves only on a match, so callers can try one alternative after another from the same place.
    bool AcceptPunct(char c)
    {
        if (!PeekPunct(c)) {
            return false;
        }
        ++m_pos;
        return true;
    }

    bool AcceptName(std::string_view name)
    {
        if (!PeekName(name)) {
            return false;
        }
        ++m_pos;
        return true;
    }

    void ExpectPunct(char c)
    {
        if (!AcceptPunct(c)) {
            Fail(std::string("expected '") + c + "' but found " + (AtEnd() ? "the end" : Describe(Peek())));
        }
    }

    std::u16string ExpectString(std::string_view what)
    {
        if (!PeekString()) {
            Fail("expected " + std::string(what) + " in double quotes but found " +
                 (AtEnd() ? "the end" : Describe(Peek())));
        }
        return Next().string;
    }

    const Token& ExpectName(std::string_view what)
    {
        if (AtEnd() || Peek().kind != TokenKind::Name) {
            Fail("expected " + std::string(what) + " but found " + (AtEnd() ? "the end" : Describe(Peek())));
        }
        return Next();
    }

    // The line of the next token, or of the last one at the end.
    Location Here() const
    {
        if (m_pos < m_tokens.size() && m_pos < m_end) {
            return Location{m_file, m_tokens[m_pos].line};
        }
        return Location{m_file, m_pos > 0 && m_pos - 1 < m_tokens.size() ? m_tokens[m_pos - 1].line : 1};
    }

    // Blames the next token, so it has to be called before the faulty one is consumed. Where that
    // is too late, callers throw RcError with a saved Location.
    [[noreturn]] void Fail(const std::string& message) const { throw RcError(Here(), message); }

private:
    const std::vector<Token>& m_tokens;
    std::size_t m_pos;
    std::size_t m_end;
    const std::string& m_file;
};

// How one control statement is written and what it makes.
enum class ControlForm {
    Text,     // text, id, x, y, cx, cy [, style [, exstyle]]
    NoText,   // id, x, y, cx, cy [, style [, exstyle]]
    Icon,     // text or icon id, id, x, y [, cx, cy [, style [, exstyle]]]
    Generic,  // text or id, id, class, style, x, y, cx, cy [, exstyle]
};

struct ControlKind {
    std::string_view keyword;
    ControlForm form;
    const char16_t* className;
    std::uint32_t style;  // besides WS_CHILD | WS_VISIBLE
};

// The count is part of the type: too many rows do not compile, while too few leave blank entries
// at the end, so change it with the table. CONTROL gets its class and style from the statement
// itself.
constexpr std::array<ControlKind, 18> kControlKinds = {{
    {"LTEXT", ControlForm::Text, u"STATIC", SS_LEFT | WS_GROUP},
    {"RTEXT", ControlForm::Text, u"STATIC", SS_RIGHT | WS_GROUP},
    {"CTEXT", ControlForm::Text, u"STATIC", SS_CENTER | WS_GROUP},
    {"PUSHBUTTON", ControlForm::Text, u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP},
    {"DEFPUSHBUTTON", ControlForm::Text, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"GROUPBOX", ControlForm::Text, u"BUTTON", BS_GROUPBOX},
    {"CHECKBOX", ControlForm::Text, u"BUTTON", BS_CHECKBOX | WS_TABSTOP},
    {"AUTOCHECKBOX", ControlForm::Text, u"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP},
    {"RADIOBUTTON", ControlForm::Text, u"BUTTON", BS_RADIOBUTTON | WS_TABSTOP},
    {"AUTORADIOBUTTON", ControlForm::Text, u"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP},
    {"STATE3", ControlForm::Text, u"BUTTON", BS_3STATE | WS_TABSTOP},
    {"AUTO3STATE", ControlForm::Text, u"BUTTON", BS_AUTO3STATE | WS_TABSTOP},
    {"EDITTEXT", ControlForm::NoText, u"EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"COMBOBOX", ControlForm::NoText, u"COMBOBOX", CBS_SIMPLE | WS_TABSTOP},
    {"LISTBOX", ControlForm::NoText, u"LISTBOX", LBS_NOTIFY | WS_BORDER},
    {"SCROLLBAR", ControlForm::NoText, u"SCROLLBAR", SBS_HORZ},
    {"ICON", ControlForm::Icon, u"STATIC", SS_ICON},
    {"CONTROL", ControlForm::Generic, u"", 0},
}};

// Window classes a CONTROL statement may name without quotes.
constexpr std::array<std::string_view, 6> kBareClassNames = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR",
                                                             "COMBOBOX"};

struct MenuOption {
    std::string_view keyword;
    std::uint32_t flag;
};

constexpr std::array<MenuOption, 6> kMenuOptions = {{
    {"CHECKED", MF_CHECKED},
    {"GRAYED", MF_GRAYED},
    {"HELP", MF_HELP},
    {"INACTIVE", MF_DISABLED},
    {"MENUBARBREAK", MF_MENUBARBREAK},
    {"MENUBREAK", MF_MENUBREAK},
}};

// The eight bytes every PNG file starts with, unsigned because 0x89 does not fit a signed char.
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// One script and the headers it includes: their names, and the files that
// asked to be read only once.
class Unit {
public:
    explicit Unit(RcParser& parser) : m_parser(parser) {}

    void ParseFile(const std::string& path, int depth, const Location* includedFrom)
    {
        // Normalising works on the text of the path alone: res/../ids.h and ids.h give the same
        // key.
        const std::string key = std::filesystem::path(path).lexically_normal().string();
        if (m_readOnce.count(key) != 0) {
            return;
        }
        const std::optional<std::string> text = m_parser.Reader()(path);
        if (!text) {
            throw RcError(includedFrom ? *includedFrom : Location{path, 0}, "cannot read " + path);
        }
        ParseText(path, *text, depth);
    }

    void ParseText(const std::string& path, std::string_view text, int depth)
    {
        // The whole text is tokenized first, so a lexical error anywhere in it throws before any
        // of its statements is stored. The vector must live until the loop ends, since cursors and
        // Token references point into it.
        const std::vector<Token> tokens = Tokenize(path, text);
        Cursor cursor(tokens, 0, tokens.size(), path);
        while (!cursor.AtEnd()) {
            // Directives are recognised only here, between statements. A '#' inside a BEGIN block
            // reaches the statement methods and is an error there.
            if (cursor.PeekPunct('#') && cursor.Peek().startsLine) {
                Directive(tokens, cursor, depth);
            } else {
                Statement(cursor);
            }
        }
    }

private:
    // ---- Preprocessor lines ----

    void Directive(const std::vector<Token>& tokens, Cursor& cursor, int depth)
    {
        const int line = cursor.Peek().line;
        std::size_t end = cursor.Position();
        while (end < tokens.size() && tokens[end].line == line) {
            ++end;
        }
        // Starts after the '#' and ends with the line, so a value missing from a #define cannot be
        // taken from the line below.
        Cursor directive(tokens, cursor.Position() + 1, end, cursor.File());
        cursor.MoveTo(end);

        const Token& name = directive.ExpectName("a directive after '#'");
        if (name.text == "define") {
            Define(directive);
        } else if (name.text == "include") {
            const Location here = directive.Here();
            const std::u16string file = directive.ExpectString("a file name");
            const std::filesystem::path base = std::filesystem::path(cursor.File()).parent_path();
            if (depth >= kMaxIncludeDepth) {
                throw RcError(here, "#include nested too deeply");
            }
            // The same Unit goes on, so the header sees the names defined so far and leaves its
            // own behind for the lines that follow.
            ParseFile((base / Utf8(file)).string(), depth + 1, &here);
        } else if (name.text == "pragma") {
            if (!directive.AcceptName("once")) {
                directive.Fail("only #pragma once is understood");
            }
            // Must be the same normalised form as in ParseFile, or the lookup there would miss it.
            // The rest of this file is still parsed; only later includes of it are skipped.
            m_readOnce.insert(std::filesystem::path(cursor.File()).lexically_normal().string());
        } else {
            throw RcError(Location{cursor.File(), line}, "unsupported directive #" + name.text);
        }
        // #define A 1 2 fails here: Expression stops after the 1 and the 2 is left over.
        if (!directive.AtEnd()) {
            directive.Fail("unexpected " + Describe(directive.Peek()) + " after the directive");
        }
    }

    // The value is worked out once, from names already known, and stored as a number; nothing is
    // substituted as text. After #define A 1 + 1, A is simply 2.
    void Define(Cursor& directive)
    {
        const Token& name = directive.ExpectName("a name to define");
        // Only a parenthesis touching the name makes a macro: A(1) is refused, while A (1) defines
        // A as 1.
        if (directive.PeekPunct('(') && directive.Peek().offset == name.end) {
            directive.Fail("macros with arguments are not supported");
        }
        if (directive.AtEnd()) {
            directive.Fail(name.text + " is defined without a value");
        }
        const std::int64_t value = Expression(directive);
        // Repeating a definition is allowed when the value agrees. Built-in names obey the same
        // rule: IDC_STATIC may be defined again as -1, but not as 5.
        std::optional<std::int64_t> known = Lookup(name.text);
        if (known && *known != value) {
            directive.Fail(name.text + " redefined with a different value");
        }
        m_names[name.text] = value;
    }

    // Script names are tried first. Define has already compared them with the built-in ones, so
    // the order cannot change a value.
    std::optional<std::int64_t> Lookup(const std::string& name) const
    {
        const auto found = m_names.find(name);
        if (found != m_names.end()) {
            return found->second;
        }
        return BuiltinName(name);
    }

    // ---- Values ----

    // Numbers and names joined by '|', '+' and '-', with unary minus and
    // parentheses, evaluated left to right.
    std::int64_t Expression(Cursor& cursor)
    {
        // There is no precedence: 1 | 1 + 1 is (1 | 1) + 1 = 2, where C would give 3. Parentheses
        // force another grouping.
        std::int64_t value = Operand(cursor);
        for (;;) {
            if (cursor.AcceptPunct('|')) {
                value |= Operand(cursor);
            } else if (cursor.AcceptPunct('+')) {
                value += Operand(cursor);
            } else if (cursor.AcceptPunct('-')) {
                value -= Operand(cursor);
            } else {
                return value;
            }
            // Tested after every operator. A number has at most 32 bits and a defined name is
            // itself a result of this method, so adding one to a value within the limit cannot
            // overflow before it is caught.
            if (value > kExpressionLimit || value < -kExpressionLimit) {
                cursor.Fail("value out of range");
            }
        }
    }

    // A minus binds to the one operand after it, so -1 + 3 is 2. The recursion also takes - -5,
    // which is 5.
    std::int64_t Operand(Cursor& cursor)
    {
        if (cursor.AcceptPunct('-')) {
            return -Operand(cursor);
        }
        if (cursor.AcceptPunct('(')) {
            const std::int64_t value = Expression(cursor);
            cursor.ExpectPunct(')');
            return value;
        }
        if (cursor.AtEnd()) {
            cursor.Fail("expected a value but found the end");
        }
        const Token& token = cursor.Peek();
        if (token.kind == TokenKind::Number) {
            cursor.Next();
            return static_cast<std::int64_t>(token.number);
        }
        if (token.kind == TokenKind::Name) {
            // The name is consumed only once its value is found, so that Fail still points at it.
            const std::optional<std::int64_t> value = Lookup(token.text);
            if (!value) {
                cursor.Fail("unknown name " + token.text);
            }
            cursor.Next();
            return *value;
        }
        cursor.Fail("expected a value but found " + Describe(token));
    }

    // Checks the value before a caller narrows it: 70000 as a word throws here, where a bare cast
    // to 16 bits would leave 4464. The place is saved first, because the expression moves the
    // cursor and may end on a later line.
    std::int64_t Ranged(Cursor& cursor, std::int64_t low, std::int64_t high, std::string_view what)
    {
        const Location here = cursor.Here();
        const std::int64_t value = Expression(cursor);
        if (value < low || value > high) {
            throw RcError(here, std::string(what) + " " + std::to_string(value) + " out of range " +
                                    std::to_string(low) + ".." + std::to_string(high));
        }
        return value;
    }

    std::uint32_t ResourceId(Cursor& cursor) { return static_cast<std::uint32_t>(Ranged(cursor, 1, 0xFFFF, "id")); }
    std::uint16_t Word(Cursor& cursor, std::string_view what)
    {
        return static_cast<std::uint16_t>(Ranged(cursor, 0, 0xFFFF, what));
    }
    std::int16_t Coordinate(Cursor& cursor)
    {
        return static_cast<std::int16_t>(Ranged(cursor, -32768, 32767, "coordinate"));
    }
    // Accepts the signed and the unsigned spelling of the same 32 bits: -1 and 4294967295 both end
    // up as -1.
    std::int32_t ControlId(Cursor& cursor)
    {
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(Ranged(cursor, INT32_MIN, UINT32_MAX, "control id")));
    }
    std::uint32_t Bits(Cursor& cursor)
    {
        return static_cast<std::uint32_t>(Ranged(cursor, INT32_MIN, UINT32_MAX, "style"));
    }

    // Style bits: terms joined by '|', each ORed into `initial`, or cleared
    // from it when written NOT term.
    std::uint32_t Style(Cursor& cursor, std::uint32_t initial)
    {
        // Terms apply from left to right: with initial 5, NOT 4 | 2 goes 5, 1, 3. Each term is a
        // single operand, so a sum, or a group after NOT, needs parentheses.
        std::uint32_t style = initial;
        do {
            if (cursor.AcceptName("NOT")) {
                style &= ~OperandBits(cursor);
            } else {
                style |= OperandBits(cursor);
            }
        } while (cursor.AcceptPunct('|'));
        return style;
    }

    // Reads an Operand, not an Expression, which would swallow the '|' that Style looks for and
    // then take a following NOT for an unknown name.
    std::uint32_t OperandBits(Cursor& cursor)
    {
        const Location here = cursor.Here();
        const std::int64_t value = Operand(cursor);
        if (value < INT32_MIN || value > UINT32_MAX) {
            throw RcError(here, "style " + std::to_string(value) + " out of range");
        }
        return static_cast<std::uint32_t>(value);
    }

    // Returns the line of the BEGIN, for the message when its END is missing.
    int Begin(Cursor& cursor)
    {
        const int line = cursor.Here().line;
        if (!cursor.AcceptName("BEGIN") && !cursor.AcceptPunct('{')) {
            cursor.Fail("expected BEGIN but found " + (cursor.AtEnd() ? std::string("the end") : Describe(cursor.Peek())));
        }
        return line;
    }

    // Block loops call this before every item. Throwing when the tokens run out ends those loops,
    // and the message names the opening line because the cursor can only point at the last one.
    bool AcceptEnd(Cursor& cursor, int beginLine)
    {
        if (cursor.AtEnd()) {
            cursor.Fail("missing END of the BEGIN at line " + std::to_string(beginLine));
        }
        return cursor.AcceptName("END") || cursor.AcceptPunct('}');
    }

    // ---- Resource statements ----

    void Statement(Cursor& cursor)
    {
        const Location where = cursor.Here();
        // Has to be tested first: no id precedes this keyword, and ResourceId would look it up as
        // a name and fail.
        if (cursor.AcceptName("STRINGTABLE")) {
            StringTable(cursor);
            return;
        }
        const std::uint32_t id = ResourceId(cursor);
        const Token& kind = cursor.ExpectName("a resource type");
        if (kind.text == "DIALOGEX") {
            Dialog(cursor, id, where);
        } else if (kind.text == "MENU") {
            Menu(cursor, id, where);
        } else if (kind.text == "ACCELERATORS") {
            Accelerators(cursor, id, where);
        } else if (kind.text == "TOOLBAR") {
            ToolBar(cursor, id, where);
        } else if (kind.text == "BITMAP") {
            Picture(cursor, id, where, "BITMAP", m_parser.Script().bitmaps);
        } else if (kind.text == "ICON") {
            Picture(cursor, id, where, "ICON", m_parser.Script().icons);
        } else {
            throw RcError(where, "unknown resource type " + kind.text);
        }
    }

    // Every string is registered on its own under one kind, so an id is unique across all tables,
    // not just within one. Unlike a resource id, a string id may be 0.
    void StringTable(Cursor& cursor)
    {
        const int begin = Begin(cursor);
        while (!AcceptEnd(cursor, begin)) {
            RcString entry;
            entry.where = cursor.Here();
            entry.id = static_cast<std::uint32_t>(Ranged(cursor, 0, 0xFFFF, "string id"));
            // The result is ignored because the comma between id and text is optional.
            cursor.AcceptPunct(',');
            entry.text = cursor.ExpectString("the string");
            m_parser.Register("STRINGTABLE", entry.id, entry.where);
            m_parser.Script().strings.push_back(std::move(entry));
        }
    }

    // The id is registered before the body is read, so a duplicate is reported ahead of any fault
    // inside. The dialog is stored only after its END, so a half-read one never reaches the
    // script.
    void Dialog(Cursor& cursor, std::uint32_t id, const Location& where)
    {
        m_parser.Register("DIALOGEX", id, where);
        RcDialog dialog;
        dialog.id = id;
        dialog.where = where;
        dialog.x = Coordinate(cursor);
        cursor.ExpectPunct(',');
        dialog.y = Coordinate(cursor);
        cursor.ExpectPunct(',');
        dialog.cx = Coordinate(cursor);
        cursor.ExpectPunct(',');
        dialog.cy = Coordinate(cursor);

        // Holds only for a dialog without STYLE. That clause replaces the whole value, since Style
        // starts from 0 there.
        dialog.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        bool hasCaption = false;
        bool hasFont = false;
        // Clauses may come in any order, and a repeated STYLE keeps the later value. The first
        // token that starts no clause ends the loop and must then open the block.
        for (;;) {
            if (cursor.AcceptName("STYLE")) {
                dialog.style = Style(cursor, 0);
            } else if (cursor.AcceptName("EXSTYLE")) {
                dialog.exStyle = Style(cursor, 0);
            } else if (cursor.AcceptName("CAPTION")) {
                dialog.caption = cursor.ExpectString("the caption");
                hasCaption = true;
            } else if (cursor.AcceptName("MENU")) {
                dialog.menu = ResourceId(cursor);
            } else if (cursor.AcceptName("CLASS")) {
                dialog.className = cursor.ExpectString("the class name");
            } else if (cursor.AcceptName("FONT")) {
                dialog.pointSize = Word(cursor, "point size");
                cursor.ExpectPunct(',');
                dialog.face = cursor.ExpectString("the font face");
                // Weight, italic and character set are told apart by position alone, so each can
                // be given only after the one before it.
                if (cursor.AcceptPunct(',')) {
                    dialog.weight = Word(cursor, "font weight");
                    if (cursor.AcceptPunct(',')) {
                        dialog.italic = Ranged(cursor, 0, 1, "italic flag") != 0;
                        if (cursor.AcceptPunct(',')) {
                            dialog.charset = static_cast<std::uint8_t>(Ranged(cursor, 0, 255, "character set"));
                        }
                    }
                }
                hasFont = true;
            } else {
                break;
            }
        }
        // A caption needs a title bar and a font needs the template to say
        // it carries one, whatever STYLE wrote.
        if (hasCaption) {
            // Added after the loop because a STYLE clause written below CAPTION would overwrite
            // the bit.
            dialog.style |= WS_CAPTION;
        }
        if (hasFont) {
            dialog.style |= DS_SETFONT;
        }

        const int begin = Begin(cursor);
        while (!AcceptEnd(cursor, begin)) {
            dialog.controls.push_back(Control(cursor));
        }
        m_parser.Script().dialogs.push_back(std::move(dialog));
    }

    RcControl Control(Cursor& cursor)
    {
        const Token& keyword = cursor.ExpectName("a control statement");
        const ControlKind* kind = nullptr;
        for (const ControlKind& candidate : kControlKinds) {
            if (candidate.keyword == keyword.text) {
                kind = &candidate;
            }
        }
        if (kind == nullptr) {
            throw RcError(Location{cursor.File(), keyword.line}, "unknown control statement " + keyword.text);
        }

        RcControl control;
        control.className = kind->className;
        // Every control starts as a visible child; NOT WS_VISIBLE in the statement's own style
        // list takes that bit away again.
        const std::uint32_t style = WS_CHILD | WS_VISIBLE | kind->style;
        switch (kind->form) {
        case ControlForm::Text:
            control.text = cursor.ExpectString("the control text");
            cursor.ExpectPunct(',');
            control.id = ControlId(cursor);
            cursor.ExpectPunct(',');
            Rectangle(cursor, control);
            OptionalStyles(cursor, control, style);
            break;
        case ControlForm::NoText:
            control.id = ControlId(cursor);
            cursor.ExpectPunct(',');
            Rectangle(cursor, control);
            OptionalStyles(cursor, control, style);
            break;
        case ControlForm::Icon:
            TextOrId(cursor, control);
            cursor.ExpectPunct(',');
            control.id = ControlId(cursor);
            cursor.ExpectPunct(',');
            control.x = Coordinate(cursor);
            cursor.ExpectPunct(',');
            control.y = Coordinate(cursor);
            // Needed for the short form. When a size follows, OptionalStyles sets the style again;
            // without one, cx and cy keep their initial values.
            control.style = style;
            if (cursor.AcceptPunct(',')) {
                control.cx = Coordinate(cursor);
                cursor.ExpectPunct(',');
                control.cy = Coordinate(cursor);
                OptionalStyles(cursor, control, style);
            }
            break;
        case ControlForm::Generic:
            TextOrId(cursor, control);
            cursor.ExpectPunct(',');
            control.id = ControlId(cursor);
            cursor.ExpectPunct(',');
            // The class in the statement replaces the one from the table. This form also differs
            // in order: its style is required and comes before the rectangle.
            control.className = ClassName(cursor);
            cursor.ExpectPunct(',');
            control.style = Style(cursor, style);
            cursor.ExpectPunct(',');
            Rectangle(cursor, control);
            if (cursor.AcceptPunct(',')) {
                control.exStyle = Style(cursor, 0);
            }
            break;
        }
        return control;
    }

    void Rectangle(Cursor& cursor, RcControl& control)
    {
        control.x = Coordinate(cursor);
        cursor.ExpectPunct(',');
        control.y = Coordinate(cursor);
        cursor.ExpectPunct(',');
        control.cx = Coordinate(cursor);
        cursor.ExpectPunct(',');
        control.cy = Coordinate(cursor);
    }

    // The script's terms are applied on top of the given style, not instead of it: a PUSHBUTTON
    // keeps WS_TABSTOP unless NOT WS_TABSTOP is written. An extended style can follow only after a
    // style.
    void OptionalStyles(Cursor& cursor, RcControl& control, std::uint32_t style)
    {
        control.style = style;
        if (cursor.AcceptPunct(',')) {
            control.style = Style(cursor, style);
            if (cursor.AcceptPunct(',')) {
                control.exStyle = Style(cursor, 0);
            }
        }
    }

    void TextOrId(Cursor& cursor, RcControl& control)
    {
        if (cursor.PeekString()) {
            control.text = cursor.Next().string;
        } else {
            control.textId = ResourceId(cursor);
        }
    }

    std::u16string ClassName(Cursor& cursor)
    {
        // A quoted name is taken as it stands, which lets a script use a class outside the list.
        if (cursor.PeekString()) {
            return cursor.Next().string;
        }
        const Token& name = cursor.ExpectName("a window class");
        for (std::string_view bare : kBareClassNames) {
            if (bare == name.text) {
                return std::u16string(name.text.begin(), name.text.end());
            }
        }
        throw RcError(Location{cursor.File(), name.line}, "unknown window class " + name.text);
    }

    void Menu(Cursor& cursor, std::uint32_t id, const Location& where)
    {
        m_parser.Register("MENU", id, where);
        RcMenu menu;
        menu.id = id;
        menu.where = where;
        menu.items = MenuItems(cursor);
        m_parser.Script().menus.push_back(std::move(menu));
    }

    // Calls itself for the block of each POPUP, so submenus may nest; an empty block gives an
    // empty list.
    std::vector<RcMenuItem> MenuItems(Cursor& cursor)
    {
        std::vector<RcMenuItem> items;
        const int begin = Begin(cursor);
        while (!AcceptEnd(cursor, begin)) {
            RcMenuItem item;
            if (cursor.AcceptName("MENUITEM")) {
                if (cursor.AcceptName("SEPARATOR")) {
                    item.flags = MF_SEPARATOR;
                } else {
                    item.text = cursor.ExpectString("the menu item text");
                    cursor.ExpectPunct(',');
                    item.id = Word(cursor, "menu item id");
                    item.flags = MenuOptions(cursor);
                }
            } else if (cursor.AcceptName("POPUP")) {
                item.text = cursor.ExpectString("the popup text");
                item.flags = MF_POPUP | MenuOptions(cursor);
                item.children = MenuItems(cursor);
            } else {
                cursor.Fail("expected MENUITEM or POPUP but found " + Describe(cursor.Peek()));
            }
            items.push_back(std::move(item));
        }
        return items;
    }

    // Commas between options may be left out, but a written comma must be followed by an option.
    // Without a comma, any other name, such as the next MENUITEM or a popup's BEGIN, ends the list
    // and is left for the caller.
    std::uint32_t MenuOptions(Cursor& cursor)
    {
        std::uint32_t flags = 0;
        for (;;) {
            const std::size_t mark = cursor.Position();
            const bool comma = cursor.AcceptPunct(',');
            const MenuOption* option = nullptr;
            if (!cursor.AtEnd() && cursor.Peek().kind == TokenKind::Name) {
                for (const MenuOption& candidate : kMenuOptions) {
                    if (candidate.keyword == cursor.Peek().text) {
                        option = &candidate;
                    }
                }
            }
            if (option == nullptr) {
                if (comma) {
                    cursor.Fail("expected a menu option but found " +
                                (cursor.AtEnd() ? std::string("the end") : Describe(cursor.Peek())));
                }
                cursor.MoveTo(mark);
                return flags;
            }
            cursor.Next();
            flags |= option->flag;
        }
    }

    void Accelerators(Cursor& cursor, std::uint32_t id, const Location& where)
    {
        m_parser.Register("ACCELERATORS", id, where);
        RcAccelTable table;
        table.id = id;
        table.where = where;
        const int begin = Begin(cursor);
        while (!AcceptEnd(cursor, begin)) {
            table.entries.push_back(Accelerator(cursor));
        }
        m_parser.Script().accelerators.push_back(std::move(table));
    }

    // "x" is that character, "^X" the control character of a letter, a
    // value is a key code (a VK_ code with VIRTKEY).
    RcAccel Accelerator(Cursor& cursor)
    {
        const Location where = cursor.Here();
        RcAccel accel;
        std::u16string keyText;
        const bool isText = cursor.PeekString();
        if (isText) {
            keyText = cursor.Next().string;
            if (keyText.size() == 2 && keyText[0] == u'^' &&
                ((keyText[1] >= u'A' && keyText[1] <= u'Z') || (keyText[1] >= u'a' && keyText[1] <= u'z'))) {
                // Clearing 0x20 folds lower case to upper, and taking off 0x40 leaves the letter's
                // place in the alphabet: ^c goes 0x63, 0x43, 3.
                accel.key = static_cast<std::uint16_t>((keyText[1] & ~0x20) - 0x40);
            } else if (keyText.size() == 1) {
                // A lone ^ also lands here and means the character itself.
                accel.key = keyText[0];
            } else {
                throw RcError(where, "an accelerator key is one character or ^ and a letter");
            }
        } else {
            accel.key = Word(cursor, "key code");
        }
        cursor.ExpectPunct(',');
        accel.cmd = Word(cursor, "command id");

        // Kept only to refuse ASCII next to VIRTKEY; a key without either option is a character
        // anyway.
        bool ascii = false;
        while (cursor.AcceptPunct(',')) {
            const Token& option = cursor.ExpectName("an accelerator option");
            if (option.text == "VIRTKEY") {
                accel.fVirt |= FVIRTKEY;
            } else if (option.text == "ASCII") {
                ascii = true;
            } else if (option.text == "NOINVERT") {
                accel.fVirt |= FNOINVERT;
            } else if (option.text == "SHIFT") {
                accel.fVirt |= FSHIFT;
            } else if (option.text == "CONTROL") {
                accel.fVirt |= FCONTROL;
            } else if (option.text == "ALT") {
                accel.fVirt |= FALT;
            } else {
                throw RcError(Location{cursor.File(), option.line}, "unknown accelerator option " + option.text);
            }
        }
        // The combinations are checked after the loop because the options may come in any order.
        const bool virtualKey = (accel.fVirt & FVIRTKEY) != 0;
        if (virtualKey && ascii) {
            throw RcError(where, "an accelerator is either ASCII or VIRTKEY");
        }
        if (!virtualKey && (accel.fVirt & (FSHIFT | FCONTROL)) != 0) {
            throw RcError(where, "SHIFT and CONTROL need VIRTKEY");
        }
        // The virtual-key code of a letter is its upper-case character, while 'a' is 0x61, the
        // code of VK_NUMPAD1. Only quoted keys are tested, since a key code written as a number
        // may well lie in that range.
        if (virtualKey && isText && (keyText[0] == u'^' || (accel.key >= u'a' && accel.key <= u'z'))) {
            throw RcError(where, "a virtual key is an upper-case letter, a digit or a VK_ code");
        }
        return accel;
    }

    void ToolBar(Cursor& cursor, std::uint32_t id, const Location& where)
    {
        m_parser.Register("TOOLBAR", id, where);
        RcToolBar toolBar;
        toolBar.id = id;
        toolBar.where = where;
        toolBar.buttonWidth = static_cast<std::uint16_t>(Ranged(cursor, 1, 0xFFFF, "button width"));
        cursor.ExpectPunct(',');
        toolBar.buttonHeight = static_cast<std::uint16_t>(Ranged(cursor, 1, 0xFFFF, "button height"));
        const int begin = Begin(cursor);
        while (!AcceptEnd(cursor, begin)) {
            if (cursor.AcceptName("SEPARATOR")) {
                // 0 marks a separator in the command list. No button can be mistaken for one,
                // since ResourceId refuses 0.
                toolBar.commands.push_back(0);
            } else if (cursor.AcceptName("BUTTON")) {
                toolBar.commands.push_back(ResourceId(cursor));
            } else {
                cursor.Fail("expected BUTTON or SEPARATOR but found " + Describe(cursor.Peek()));
            }
        }
        m_parser.Script().toolBars.push_back(std::move(toolBar));
    }

    // The ids are registered under kind, so a bitmap and an icon may share a number; pictures must
    // be the list that belongs to the same kind.
    void Picture(Cursor& cursor, std::uint32_t id, const Location& where, std::string_view kind,
                 std::vector<RcPicture>& pictures)
    {
        m_parser.Register(kind, id, where);
        const std::string name = Utf8(cursor.ExpectString("the picture's file name"));
        const std::string path = (std::filesystem::path(cursor.File()).parent_path() / name).string();
        const std::optional<std::string> bytes = m_parser.Reader()(path);
        if (!bytes) {
            throw RcError(where, "cannot read " + path);
        }
        // The size is tested first because the comparison reads eight bytes. Both sides are
        // compared as unsigned: where char is signed, 0x89 would read as -119 and never equal 137.
        if (bytes->size() < sizeof(kPngSignature) ||
            !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes->begin(),
                        [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); })) {
            throw RcError(where, path + " is not a PNG file");
        }
        RcPicture picture;
        picture.id = id;
        picture.where = where;
        picture.bytes.assign(bytes->begin(), bytes->end());
        pictures.push_back(std::move(picture));
    }

    RcParser& m_parser;
    std::unordered_map<std::string, std::int64_t> m_names;
    std::set<std::string> m_readOnce;
};

}  // namespace

// The text reads file:line: message, and the place is also kept apart from it.
RcError::RcError(const Location& where, const std::string& message)
    : std::runtime_error(where.file + ":" + std::to_string(where.line) + ": " + message), m_where(where)
{
}

// A file that cannot be opened gives nullopt, while an empty one gives an empty string.
std::optional<std::string> ReadFileFromDisk(const std::string& path)
{
    // Binary mode keeps line-end translation from altering the bytes of a picture.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad()) {
        return std::nullopt;
    }
    return std::move(bytes).str();
}

RcParser::RcParser(RcScript& script, FileReader reader) : m_script(script), m_reader(std::move(reader)) {}

void RcParser::ParseFile(const std::string& path)
{
    Unit(*this).ParseFile(path, 0, nullptr);
}

// The path only names the text in messages and anchors relative file names. Headers and pictures
// still come through the reader.
void RcParser::ParseText(const std::string& path, std::string_view text)
{
    Unit(*this).ParseText(path, text, 0);
}

// The key is kind plus id, so DIALOGEX 5 and MENU 5 can coexist. emplace leaves an existing entry
// alone, so on a clash found still holds the first place for the message.
void RcParser::Register(std::string_view kind, std::uint32_t id, const Location& where)
{
    const auto [found, inserted] = m_ids.emplace(std::make_pair(std::string(kind), id), where);
    if (!inserted) {
        throw RcError(where, "duplicate " + std::string(kind) + " id " + std::to_string(id) +
                                 ", first defined at " + found->second.file + ":" +
                                 std::to_string(found->second.line));
    }
}

}  // namespace rc
