/*
 * Feeds short resource scripts to the parser as strings and checks the structures it fills or the
 * message of the error it throws. Parse makes a fresh script and parser for each text, names the
 * text dir/test.rc and serves other files from a map, so nothing is read from disk and relative
 * paths start at dir/. OneControl and ErrorOf build on it, for a single dialog control and for an
 * expected failure. Only the test across scripts drives one parser over several texts, since it
 * checks what the parser keeps between them and what it forgets.
 */
#include "resources/compiler/RcParser.h"

#include "platform/core/WindowStyles.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Files = std::map<std::string, std::string>;

rc::FileReader ReaderOf(Files files)
{
    // The lambda owns the map, so the reader stays valid after this function returns. Paths are
    // compared as plain strings: a key must be spelled just as the parser joins it, with any ".."
    // left in. A path that is not in the map gives nullopt, which stands for a file that cannot be
    // read.
    return [files = std::move(files)](const std::string& path) -> std::optional<std::string> {
        const auto found = files.find(path);
        if (found == files.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

rc::RcScript Parse(std::string_view text, Files files = {})
{
    rc::RcScript script;
    rc::RcParser parser(script, ReaderOf(std::move(files)));
    // The name sets the folder for includes and pictures, and it is the prefix that the error
    // tests expect. An RcError passes through to the caller, and the partly filled script is
    // dropped.
    parser.ParseText("dir/test.rc", text);
    return script;
}

// The message of the error the text raises; empty when it parses.
std::string ErrorOf(std::string_view text, Files files = {})
{
    // Only RcError is turned into text; an exception of another type leaves the function and fails
    // the test.
    try {
        Parse(text, std::move(files));
    } catch (const rc::RcError& error) {
        return error.what();
    }
    return "";
}

rc::RcControl OneControl(const std::string& statement)
{
    const rc::RcScript script = Parse("1 DIALOGEX 0, 0, 10, 10\nBEGIN\n" + statement + "\nEND\n");
    // ASSERT needs a function that returns void, so these are EXPECTs, and at() throws instead of
    // reading past the end when a count is wrong.
    EXPECT_EQ(script.dialogs.size(), 1u);
    EXPECT_EQ(script.dialogs.at(0).controls.size(), 1u);
    return script.dialogs.at(0).controls.at(0);
}

// The eight bytes of the PNG signature and a tail that is no image data: the tests expect it to be
// accepted, so the parser must not try to decode a picture.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "rest of the file";

TEST(RcParserStrings, EscapesAndEncodings)
{
    struct Case {
        const char* literal;
        std::u16string text;
    };
    // Raw literals leave the escapes for the parser to decode. \x takes up to four hexadecimal
    // digits: "\x41BCDE" is the character 41BC followed by "DE", while "\x0here" stops at the h
    // and gives a null and "here", 3 + 1 + 4 = 8 units. The UTF-8 case is an ordinary literal
    // because its bytes must reach the parser already made.
    const Case cases[] = {
        {R"("plain")", u"plain"},
        {R"("a ""quoted"" word")", u"a \"quoted\" word"},
        {R"("line\nnext\ttab")", u"line\nnext\ttab"},
        {R"("back\\slash \"q\"")", u"back\\slash \"q\""},
        {R"("\x41\x00e9")", u"A\u00e9"},
        {R"("\x41BCDE")", u"\u41BCDE"},       // at most four digits
        {R"("nul\x0here")", std::u16string(u"nul\0here", 8)},
        {"\"caf\xC3\xA9 \xF0\x9F\x98\x80\"", u"caf\u00e9 \U0001F600"},
        {R"("")", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        const rc::RcScript script = Parse(std::string("STRINGTABLE\nBEGIN\n  7 ") + c.literal + "\nEND\n");
        ASSERT_EQ(script.strings.size(), 1u);
        EXPECT_EQ(script.strings[0].text, c.text);
    }
}

TEST(RcParserStrings, IdsByNameOrNumberWithOptionalCommaAndBraces)
{
    const rc::RcScript script = Parse(
        "#define IDS_NAMED 0x10\n"
        "STRINGTABLE\n{\n  IDS_NAMED, \"named\"\n  65535 \"last\"\n  0 \"zero\"\n}\n");
    ASSERT_EQ(script.strings.size(), 3u);
    // Entries stay in the order of the script, not sorted by id: 16, 65535, 0.
    EXPECT_EQ(script.strings[0].id, 16u);
    EXPECT_EQ(script.strings[1].id, 65535u);
    EXPECT_EQ(script.strings[2].id, 0u);
    EXPECT_EQ(script.strings[2].text, u"zero");
    // Lines count from 1: the #define, STRINGTABLE, the brace and the named entry take 1 to 4.
    EXPECT_EQ(script.strings[1].where.line, 5);
}

TEST(RcParserExpressions, StyleTermsAddToOrClearFromTheDefault)
{
    struct Case {
        const char* style;
        std::uint32_t expected;
    };
    const std::uint32_t base = WS_CHILD | WS_VISIBLE;
    // Terms work from left to right on the default style, so NOT WS_VISIBLE | WS_VISIBLE clears
    // the bit and sets it again. Numbers mix with names: 0x8000 | 16 is 0x8010, and 0x80000000L,
    // suffix and all, is the bit of WS_POPUP. MY_SUM uses another macro: 0x20 + 8 - 4 = 0x24.
    const Case cases[] = {
        {"0", base},
        {"WS_TABSTOP | WS_GROUP", base | WS_TABSTOP | WS_GROUP},
        {"NOT WS_VISIBLE", WS_CHILD},
        {"WS_BORDER | NOT WS_CHILD | SS_ICON", WS_VISIBLE | WS_BORDER | SS_ICON},
        {"NOT WS_VISIBLE | WS_VISIBLE", base},
        {"0x8000 | 16", base | 0x8010},
        {"0x80000000L", base | WS_POPUP},
        {"(WS_TABSTOP | 1) | MY_STYLE", base | WS_TABSTOP | 1 | 0x20},
        {"MY_SUM", base | 0x24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The class is quoted, so any name will do; an unquoted one must be known, as the SLIDER
        // case in the error table shows.
        const rc::RcScript script = Parse(std::string("#define MY_STYLE 0x20\n#define MY_SUM (MY_STYLE + 8 - 4)\n") +
                                          "1 DIALOGEX 0, 0, 1, 1\nBEGIN\n  CONTROL \"\", 1, \"X\", " + c.style +
                                          ", 0, 0, 1, 1\nEND\n");
        EXPECT_EQ(script.dialogs.at(0).controls.at(0).style, c.expected);
    }
}

TEST(RcParserControls, StatementsGiveTheirClassAndDefaultStyle)
{
    struct Case {
        const char* statement;
        std::u16string className;
        std::uint32_t style;  // besides WS_CHILD | WS_VISIBLE
    };
    // The id and the rectangle are five different numbers, so two swapped fields cannot go
    // unnoticed. EDITTEXT, COMBOBOX, LISTBOX and SCROLLBAR have no text and start with the id.
    // CONTROL adds just the style it is given: BS_AUTOCHECKBOX through it has no WS_TABSTOP, which
    // the AUTOCHECKBOX statement brings by itself.
    const Case cases[] = {
        {"LTEXT \"t\", 5, 1, 2, 3, 4", u"STATIC", SS_LEFT | WS_GROUP},
        {"RTEXT \"t\", 5, 1, 2, 3, 4", u"STATIC", SS_RIGHT | WS_GROUP},
        {"CTEXT \"t\", 5, 1, 2, 3, 4", u"STATIC", SS_CENTER | WS_GROUP},
        {"PUSHBUTTON \"t\", 5, 1, 2, 3, 4", u"BUTTON", BS_PUSHBUTTON | WS_TABSTOP},
        {"DEFPUSHBUTTON \"t\", 5, 1, 2, 3, 4", u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP},
        {"GROUPBOX \"t\", 5, 1, 2, 3, 4", u"BUTTON", BS_GROUPBOX},
        {"CHECKBOX \"t\", 5, 1, 2, 3, 4", u"BUTTON", BS_CHECKBOX | WS_TABSTOP},
        {"AUTOCHECKBOX \"t\", 5, 1, 2, 3, 4", u"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP},
        {"RADIOBUTTON \"t\", 5, 1, 2, 3, 4", u"BUTTON", BS_RADIOBUTTON | WS_TABSTOP},
        {"AUTORADIOBUTTON \"t\", 5, 1, 2, 3, 4", u"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP},
        {"STATE3 \"t\", 5, 1, 2, 3, 4", u"BUTTON", BS_3STATE | WS_TABSTOP},
        {"AUTO3STATE \"t\", 5, 1, 2, 3, 4", u"BUTTON", BS_AUTO3STATE | WS_TABSTOP},
        {"EDITTEXT 5, 1, 2, 3, 4", u"EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP},
        {"COMBOBOX 5, 1, 2, 3, 4", u"COMBOBOX", CBS_SIMPLE | WS_TABSTOP},
        {"LISTBOX 5, 1, 2, 3, 4", u"LISTBOX", LBS_NOTIFY | WS_BORDER},
        {"SCROLLBAR 5, 1, 2, 3, 4", u"SCROLLBAR", SBS_HORZ},
        {"ICON \"t\", 5, 1, 2, 3, 4", u"STATIC", SS_ICON},
        {"CONTROL \"t\", 5, \"SysTabControl32\", TCS_TABS, 1, 2, 3, 4", u"SysTabControl32", 0},
        {"CONTROL \"t\", 5, BUTTON, BS_AUTOCHECKBOX, 1, 2, 3, 4", u"BUTTON", BS_AUTOCHECKBOX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const rc::RcControl control = OneControl(c.statement);
        EXPECT_EQ(control.className, c.className);
        // Compared as a whole, so a bit too many fails as well as one missing.
        EXPECT_EQ(control.style, WS_CHILD | WS_VISIBLE | c.style);
        EXPECT_EQ(control.exStyle, 0u);
        EXPECT_EQ(control.id, 5);
        EXPECT_EQ(control.x, 1);
        EXPECT_EQ(control.y, 2);
        EXPECT_EQ(control.cx, 3);
        EXPECT_EQ(control.cy, 4);
    }
}

TEST(RcParserControls, OptionalPartsTextIdsAndSpecialIds)
{
    // NOT takes away a bit that the statement itself brings, here the WS_TABSTOP of PUSHBUTTON.
    // IDOK needs no #define and is 1.
    const rc::RcControl button = OneControl("PUSHBUTTON \"&Go\", IDOK, 1, 2, 3, 4, NOT WS_TABSTOP | BS_FLAT, WS_EX_STATICEDGE");
    EXPECT_EQ(button.text, u"&Go");
    EXPECT_EQ(button.id, 1);
    EXPECT_EQ(button.style, WS_CHILD | WS_VISIBLE | BS_FLAT);
    EXPECT_EQ(button.exStyle, static_cast<std::uint32_t>(WS_EX_STATICEDGE));

    // An ICON may leave out its size, which is then 0. The numeric text goes to textId and leaves
    // text empty, and IDC_STATIC is -1.
    const rc::RcControl icon = OneControl("ICON 95, IDC_STATIC, -7, 8");
    EXPECT_EQ(icon.textId, 95u);
    EXPECT_TRUE(icon.text.empty());
    EXPECT_EQ(icon.id, -1);
    EXPECT_EQ(icon.x, -7);
    EXPECT_EQ(icon.cx, 0);

    // CONTROL has its style before the rectangle and the extended style after it, unlike the
    // PUSHBUTTON above, where both follow the rectangle.
    const rc::RcControl picture = OneControl("CONTROL 25838, 0xFFFF, STATIC, SS_BITMAP, 0, 0, 5, 5, WS_EX_CLIENTEDGE");
    EXPECT_EQ(picture.textId, 25838u);
    // Stays 65535 and is not folded into the -1 of IDC_STATIC.
    EXPECT_EQ(picture.id, 0xFFFF);
    EXPECT_EQ(picture.style, WS_CHILD | WS_VISIBLE | SS_BITMAP);
    EXPECT_EQ(picture.exStyle, static_cast<std::uint32_t>(WS_EX_CLIENTEDGE));
}

TEST(RcParserDialogs, HeaderStatements)
{
    // The first dialog has each header statement once, the second has none, and the third stands
    // on one line, since line breaks do not separate statements.
    const rc::RcScript script = Parse(
        "#define IDD_X 200\n"
        "IDD_X DIALOGEX -3, 4, 250, 120\n"
        "STYLE DS_MODALFRAME | WS_POPUP\n"
        "EXSTYLE WS_EX_TOOLWINDOW\n"
        "CAPTION \"Title\"\n"
        "MENU 95\n"
        "CLASS \"MyClass\"\n"
        "FONT 9, \"Face\", 700, 1, 204\n"
        "BEGIN\nEND\n"
        "201 DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n"
        "202 DIALOGEX 0, 0, 10, 10 FONT 8, \"Face\" BEGIN END\n");
    ASSERT_EQ(script.dialogs.size(), 3u);
    const rc::RcDialog& full = script.dialogs[0];
    EXPECT_EQ(full.id, 200u);
    EXPECT_EQ(full.x, -3);
    EXPECT_EQ(full.y, 4);
    EXPECT_EQ(full.cx, 250);
    EXPECT_EQ(full.cy, 120);
    // A caption brings its title bar, a font the flag that says it is there.
    EXPECT_EQ(full.style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(full.exStyle, static_cast<std::uint32_t>(WS_EX_TOOLWINDOW));
    EXPECT_EQ(full.caption, u"Title");
    EXPECT_EQ(full.menu, 95u);
    EXPECT_EQ(full.className, u"MyClass");
    EXPECT_EQ(full.pointSize, 9);
    EXPECT_EQ(full.face, u"Face");
    EXPECT_EQ(full.weight, 700);
    EXPECT_TRUE(full.italic);
    EXPECT_EQ(full.charset, 204);

    // The style of a dialog without STYLE. A STYLE statement replaces it, as the missing
    // WS_SYSMENU in the first dialog shows, whereas the style of a control adds to its default.
    EXPECT_EQ(script.dialogs[1].style, WS_POPUP | WS_BORDER | WS_SYSMENU);
    EXPECT_EQ(script.dialogs[2].style, WS_POPUP | WS_BORDER | WS_SYSMENU | DS_SETFONT);
    // FONT may end after the face; the weight is then 0.
    EXPECT_EQ(script.dialogs[2].weight, 0);
}

TEST(RcParserMenus, NestedPopupsSeparatorsAndOptions)
{
    // The doubled backslash hands the parser the escape \t, which it turns into a tab. Options may
    // be separated by commas or by blanks alone, as the last two items of the inner popup show.
    const rc::RcScript script = Parse(
        "95 MENU\nBEGIN\n"
        "  POPUP \"&File\"\n  BEGIN\n"
        "    MENUITEM \"&New\\tCtrl+N\", 57600\n"
        "    MENUITEM SEPARATOR\n"
        "    POPUP \"More\", GRAYED\n    BEGIN\n"
        "      MENUITEM \"Deep\", 3, CHECKED, GRAYED\n"
        "      MENUITEM \"Break\", 4, MENUBARBREAK HELP INACTIVE MENUBREAK\n"
        "    END\n"
        "  END\n"
        "  MENUITEM \"&Top\", 9\n"
        "END\n");
    ASSERT_EQ(script.menus.size(), 1u);
    const auto& items = script.menus[0].items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, u"&File");
    EXPECT_EQ(items[0].flags, MF_POPUP);
    EXPECT_EQ(items[1].id, 9u);
    const auto& file = items[0].children;
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file[0].text, u"&New\tCtrl+N");
    EXPECT_EQ(file[0].id, 57600u);
    EXPECT_EQ(file[1].flags, MF_SEPARATOR);
    // Options of a popup join MF_POPUP and do not replace it.
    EXPECT_EQ(file[2].flags, MF_POPUP | MF_GRAYED);
    ASSERT_EQ(file[2].children.size(), 2u);
    EXPECT_EQ(file[2].children[0].flags, MF_CHECKED | MF_GRAYED);
    // INACTIVE is the script's word for MF_DISABLED.
    EXPECT_EQ(file[2].children[1].flags, MF_MENUBARBREAK | MF_HELP | MF_DISABLED | MF_MENUBREAK);
}

TEST(RcParserAccelerators, KeysAndFlags)
{
    struct Case {
        const char* entry;
        std::uint16_t key;
        std::uint8_t fVirt;
    };
    // A caret gives the letter's place in the alphabet in either case: ^C is 3, ^z is 26. A bare
    // number without VIRTKEY is a character code, so 65 keeps fVirt 0. ALT goes with ASCII too,
    // while SHIFT and CONTROL without VIRTKEY are errors.
    const Case cases[] = {
        {"\"^C\", 7", 3, 0},
        {"\"^z\", 7", 26, 0},
        {"\"a\", 7", 'a', 0},
        {"\"a\", 7, ASCII, ALT", 'a', FALT},
        {"\"N\", 7, VIRTKEY, CONTROL", 'N', FVIRTKEY | FCONTROL},
        {"VK_F5, 7, VIRTKEY, SHIFT, ALT, NOINVERT", 0x74, FVIRTKEY | FSHIFT | FALT | FNOINVERT},
        {"65, 7", 65, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const rc::RcScript script = Parse(std::string("1 ACCELERATORS\nBEGIN\n  ") + c.entry + "\nEND\n");
        ASSERT_EQ(script.accelerators.at(0).entries.size(), 1u);
        const rc::RcAccel& accel = script.accelerators[0].entries[0];
        EXPECT_EQ(accel.key, c.key);
        EXPECT_EQ(accel.fVirt, c.fVirt);
        EXPECT_EQ(accel.cmd, 7);
    }
}

TEST(RcParserToolBarsAndPictures, ReadFromTheScriptsFolder)
{
    // All three resources use id 95, which is allowed because they differ in kind. The icon's file
    // is one byte longer than the bitmap's, so the size check below tells them apart.
    const rc::RcScript script = Parse(
        "95 TOOLBAR 16, 15\nBEGIN\n  BUTTON 57600\n  SEPARATOR\n  BUTTON 57601\nEND\n"
        "95 BITMAP \"bars.png\"\n"
        "95 ICON \"icons/app.png\"\n",
        Files{{"dir/bars.png", kPng}, {"dir/icons/app.png", kPng + "!"}});
    ASSERT_EQ(script.toolBars.size(), 1u);
    EXPECT_EQ(script.toolBars[0].buttonWidth, 16);
    EXPECT_EQ(script.toolBars[0].buttonHeight, 15);
    // The separator becomes command 0 at its place between the buttons.
    EXPECT_EQ(script.toolBars[0].commands, (std::vector<std::uint32_t>{57600, 0, 57601}));
    ASSERT_EQ(script.bitmaps.size(), 1u);
    EXPECT_EQ(std::string(script.bitmaps[0].bytes.begin(), script.bitmaps[0].bytes.end()), kPng);
    ASSERT_EQ(script.icons.size(), 1u);
    EXPECT_EQ(script.icons[0].bytes.size(), kPng.size() + 1);
}

TEST(RcParserPreprocessor, IncludesDefinesAndPragmaOnce)
{
    // The key is the script's folder joined to the include path with ".." kept, and the same
    // spelling is reported as the place of the string.
    const Files files{
        {"dir/../shared/ids.h", "// ids\n#pragma once\n#define IDS_A 10\n#define IDS_B (IDS_A + 1)\n"
                                "STRINGTABLE BEGIN 500 \"from the header\" END\n"},
    };
    const rc::RcScript script = Parse(
        "#include \"../shared/ids.h\"\n"
        "#include \"../shared/ids.h\"\n"
        "#define IDS_A 10\n"
        "STRINGTABLE BEGIN IDS_B \"b\" END\n",
        files);
    ASSERT_EQ(script.strings.size(), 2u);
    EXPECT_EQ(script.strings[0].id, 500u);
    EXPECT_EQ(script.strings[0].where.file, "dir/../shared/ids.h");
    EXPECT_EQ(script.strings[0].where.line, 5);
    EXPECT_EQ(script.strings[1].id, 11u);
}

TEST(RcParserUnits, NamesStayInTheirScriptIdsAreCheckedAcrossScripts)
{
    rc::RcScript script;
    // One parser fills one script from all the texts below. Names are forgotten after each text,
    // while the ids and the places where they were defined are kept.
    rc::RcParser parser(script, ReaderOf({}));
    parser.ParseText("a.rc", "#define IDS_A 5\nSTRINGTABLE BEGIN IDS_A \"a\" END\n95 MENU BEGIN END\n");

    // Another kind of resource may share an id.
    EXPECT_NO_THROW(parser.ParseText("b.rc", "95 ACCELERATORS BEGIN END\n"));
    try {
        parser.ParseText("c.rc", "\n\n95 MENU BEGIN END\n");
        FAIL() << "duplicate menu accepted";
    } catch (const rc::RcError& error) {
        EXPECT_STREQ(error.what(), "c.rc:3: duplicate MENU id 95, first defined at a.rc:3");
    }
    try {
        // The parser is used again after the error above, so a failed text must not disturb the
        // next one. Had the name survived from a.rc, the message would be about a duplicate id 5.
        parser.ParseText("d.rc", "STRINGTABLE BEGIN IDS_A \"again\" END\n");
        FAIL() << "a name of another script was visible";
    } catch (const rc::RcError& error) {
        EXPECT_STREQ(error.what(), "d.rc:1: unknown name IDS_A");
    }
}

TEST(RcParserErrors, NameTheFileAndLine)
{
    struct Case {
        std::string text;
        const char* message;  // the whole message after "dir/test.rc:"
    };
    const Case cases[] = {
        {"STRINGTABLE BEGIN\n 1 \"open\nEND", "2: unterminated string"},
        {"STRINGTABLE BEGIN\n 1 \"bad \\q\"\nEND", "2: unknown escape \\q"},
        {"STRINGTABLE BEGIN\n 1 \"\\xZZ\"\nEND", "2: \\x without hexadecimal digits"},
        {"STRINGTABLE BEGIN\n 1 \"\xC3\x28\"\nEND", "2: text is not UTF-8"},
        {"STRINGTABLE BEGIN\n 1 \"a\"\n 1 \"b\"\nEND", "3: duplicate STRINGTABLE id 1, first defined at dir/test.rc:2"},
        {"STRINGTABLE BEGIN\n 70000 \"a\"\nEND", "2: string id 70000 out of range 0..65535"},
        {"STRINGTABLE BEGIN\n 1 \"a\"\n", "2: missing END of the BEGIN at line 1"},
        {"1 MENU\nBEGIN\n POPUP \"x\"\n BEGIN\n  MENUITEM \"y\", 1\nEND\n", "6: missing END of the BEGIN at line 2"},
        {"/* a comment\nover lines */\nIDS_NOWHERE MENU BEGIN END", "3: unknown name IDS_NOWHERE"},
        {"/* never closed\n", "1: unterminated comment"},
        {"1 RCDATA \"x\"", "1: unknown resource type RCDATA"},
        {"0 MENU BEGIN END", "1: id 0 out of range 1..65535"},
        {"1 MENU BEGIN\n MENUITEM \"x\", 1, BOLD\nEND", "2: expected a menu option but found 'BOLD'"},
        {"1 MENU BEGIN\n BUTTON 5\nEND", "2: expected MENUITEM or POPUP but found 'BUTTON'"},
        {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n SLIDER 1, 2, 3, 4, 5\nEND", "3: unknown control statement SLIDER"},
        {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n LTEXT \"x\", 1, 2, 3, 4\nEND", "4: expected ',' but found 'END'"},
        {"1 DIALOGEX 0, 0, 40000, 1\nBEGIN\nEND", "1: coordinate 40000 out of range -32768..32767"},
        {"1 DIALOGEX 0, 0, 1, 1\nBEGIN\n CONTROL \"\", 1, SLIDER, 0, 0, 0, 1, 1\nEND", "3: unknown window class SLIDER"},
        {"1 ACCELERATORS BEGIN\n \"^C\", 5, VIRTKEY\nEND", "2: a virtual key is an upper-case letter, a digit or a VK_ code"},
        {"1 ACCELERATORS BEGIN\n \"n\", 5, VIRTKEY\nEND", "2: a virtual key is an upper-case letter, a digit or a VK_ code"},
        {"1 ACCELERATORS BEGIN\n \"N\", 5, CONTROL\nEND", "2: SHIFT and CONTROL need VIRTKEY"},
        {"1 ACCELERATORS BEGIN\n \"abc\", 5\nEND", "2: an accelerator key is one character or ^ and a letter"},
        {"1 ACCELERATORS BEGIN\n \"a\", 5, FAST\nEND", "2: unknown accelerator option FAST"},
        {"1 BITMAP \"missing.png\"", "1: cannot read dir/missing.png"},
        {"1 BITMAP \"text.png\"", "1: dir/text.png is not a PNG file"},
        {"#define TWICE 1\n#define TWICE 2", "2: TWICE redefined with a different value"},
        {"#define WS_CHILD 1", "1: WS_CHILD redefined with a different value"},
        {"#define F(x) x", "1: macros with arguments are not supported"},
        {"#define EMPTY", "1: EMPTY is defined without a value"},
        {"\n#ifdef X", "2: unsupported directive #ifdef"},
        {"#pragma code_page(65001)", "1: only #pragma once is understood"},
        {"#include \"none.h\"", "1: cannot read dir/none.h"},
        {"#define A 1 2", "1: unexpected number 2 after the directive"},
        {"1 MENU BEGIN END\n@", "2: unexpected character '@'"},
        {"STRINGTABLE BEGIN\n 0x100000000 \"a\"\nEND", "2: number too large"},
        {"#define X2 0x7FFFFFFF\n#define X4 (X2+X2+X2+X2)\n#define X16 (X4+X4+X4+X4)\n"
         "#define X64 (X16+X16+X16+X16)\n#define X256 (X64+X64+X64+X64)\n#define X1K (X256+X256+X256+X256)",
         "6: value out of range"},
    };
    // This file can be read but lacks the PNG signature, which sets its message apart from that of
    // missing.png, a path not in the map.
    const Files files{{"dir/text.png", "not a picture"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A text that parses gives an empty string and so fails here too.
        EXPECT_EQ(ErrorOf(c.text, files), std::string("dir/test.rc:") + c.message);
    }
}

TEST(RcParserErrors, IncludeCycleStopsWithAnError)
{
    const Files files{{"dir/loop.h", "#include \"loop.h\"\n"}};
    EXPECT_EQ(ErrorOf("#include \"loop.h\"\n", files), "dir/loop.h:1: #include nested too deeply");
}

}  // namespace
