// An HTML page made into course content: which referenced files are copied
// into the working folder and how their references change, which stay as
// written, the decoding of the page's bytes, the parts the tag scan takes
// apart, the elements of each kind and the kinds still free at a place.

#include "document/HtmlImport.h"

#include "document/project/ElemFactory.h"
#include "model/elements/ElemType.h"
#include "model/elements/cHead.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cSbsHead.h"
#include "model/elements/cTestInfo2.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every file below a folder with its bytes, by path relative to it.
std::map<std::string, std::string> Snapshot(const TestFolder& folder, const std::string& below)
{
    std::map<std::string, std::string> files;
    // An empty second argument takes in the whole test folder. Otherwise it must end in a slash,
    // because the path for ReadFile is made by plain joining below.
    const fs::path root = fs::path(folder.Path().ToUtf8()) / below;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // The link test is needed besides the file test, which follows links: link.gif would
        // otherwise be listed with the bytes of outside.gif. Folders, empty ones included, leave
        // no entry.
        if (entry.is_symlink() || !entry.is_regular_file())
            continue;
        const std::string relative = fs::relative(entry.path(), root).string();
        files[relative] = folder.ReadFile(CString(below + relative));
    }
    return files;
}

// A page folder with files beside the page, in a subfolder and in a style
// folder; a file outside it; a link from inside to that file; a folder
// whose name looks like a picture; an empty working folder.
class HtmlImportFiles : public WithTestFolder {
protected:
    // Each test starts from the same tree, and each file has its own bytes, so a copy can be
    // traced to its source by content as well as by name.
    void SetUp() override
    {
        folder.WriteFile(u"page/pic.gif", "GIF-beside");
        folder.WriteFile(u"page/sub/deep.png", "PNG-deep");
        // The blank here and the accented letter below are reached through percent codes in the
        // references.
        folder.WriteFile(u"page/css/bg one.jpg", "JPG-bg");
        folder.WriteFile(u"page/caf\u00E9.png", "PNG-accent");
        folder.WriteFile(u"page/movie.swf", "SWF-param");
        folder.WriteFile(u"page/site.css", "CSS");
        folder.WriteFile(u"outside.gif", "GIF-outside");
        // An existing path with a picture's extension that still must not be copied, because it is
        // a folder.
        fs::create_directories((folder.Path() + u"page/dir.gif").ToUtf8());
        fs::create_directories((folder.Path() + u"work").ToUtf8());
        // The link lies inside the page folder but leads out of it, so a check of the written path
        // alone would let it through.
        fs::create_symlink((folder.Path() + u"outside.gif").ToUtf8(), (folder.Path() + u"page/link.gif").ToUtf8());
        folders.szPageFolder = folder.Path() + u"page/";
        folders.szWorkFolder = folder.Path() + u"work/";
        // Taken last, when the tree is complete and the working folder still empty, so that the
        // record holds no "work/" entry.
        outsideBefore = Snapshot(folder, "");
    }

    // Everything but the working folder is as it was.
    void ExpectOnlyWorkChanged()
    {
        std::map<std::string, std::string> now = Snapshot(folder, "");
        // Paths are relative to the test folder, so files of the working folder start with
        // "work/". Once they are gone, the comparison finds files that were added, removed or
        // altered anywhere else.
        std::erase_if(now, [](const auto& file) { return file.first.rfind("work/", 0) == 0; });
        EXPECT_EQ(now, outsideBefore);
    }

    // Passed to each copying call; a test may alter it before the call, as the one without a
    // working folder does.
    HtmlImportFolders folders;
    // The files and bytes as SetUp left them, for ExpectOnlyWorkChanged to compare with.
    std::map<std::string, std::string> outsideBefore;
};

TEST_F(HtmlImportFiles, TagReferencesInsideThePageFolderAreCopiedTheRestStayAsWritten)
{
    // A null expected text means that the tag must come back exactly as it went in.
    struct Case {
        const char16_t* tag;
        const char16_t* attribute;
        const char16_t* expected;
    };
    // The absolute path is known only at run time, so its case is built after the table. The file
    // exists, which leaves its place outside the page folder as the reason for refusal.
    const CString absolute = folder.Path() + u"outside.gif";
    // Only the value changes: quotes, letter case and other attributes stay. Subfolders are
    // flattened, so sub/deep.png becomes ../graphics/deep.png. Percent codes stay in the reference
    // while the file is found and copied under its decoded name, which is also why %2e%2e must be
    // refused like two dots. In sub/../../outside.gif the first step back cancels "sub" and the
    // second leaves the page folder. The last case shows that "lowsrc" does not match "src".
    const Case cases[] = {
        {u"<img src=\"pic.gif\">", u"src", u"<img src=\"../graphics/pic.gif\">"},
        {u"<IMG alt=x SRC='sub/deep.png' width=3>", u"src", u"<IMG alt=x SRC='../graphics/deep.png' width=3>"},
        {u"<img src=./sub/deep.png>", u"src", u"<img src=../graphics/deep.png>"},
        {u"<img src=\"sub\\deep.png\">", u"src", u"<img src=\"../graphics/deep.png\">"},
        {u"<link rel=stylesheet href=\"site.css\">", u"href", u"<link rel=stylesheet href=\"../graphics/site.css\">"},
        {u"<body background=\"css/bg%20one.jpg\">", u"background", u"<body background=\"../graphics/bg%20one.jpg\">"},
        {u"<img src=\"caf%C3%A9.png\">", u"src", u"<img src=\"../graphics/caf%C3%A9.png\">"},
        // Refused: nothing copied, the tag unchanged.
        {u"<img src=\"../outside.gif\">", u"src", nullptr},
        {u"<img src=\"sub/../../outside.gif\">", u"src", nullptr},
        {u"<img src=\"%2e%2e/outside.gif\">", u"src", nullptr},
        {u"<img src=\"link.gif\">", u"src", nullptr},
        {u"<img src=\"dir.gif\">", u"src", nullptr},
        {u"<img src=\"missing.gif\">", u"src", nullptr},
        {u"<img src=\"https://example.org/pic.gif\">", u"src", nullptr},
        {u"<img src=\"HTTP://example.org/pic.gif\">", u"src", nullptr},
        {u"<img src=\"//example.org/pic.gif\">", u"src", nullptr},
        {u"<img src=\"data:image/gif;base64,R0lGOD\">", u"src", nullptr},
        {u"<a href=\"#anchor\">", u"href", nullptr},
        {u"<img src=\"c:\\pics\\pic.gif\">", u"src", nullptr},
        {u"<img lowsrc=\"pic.gif\">", u"src", nullptr},
    };
    for (const Case& c : cases) {
        const CString tag(c.tag);
        EXPECT_EQ(CopyAttrFile(tag, c.attribute, folders), c.expected ? CString(c.expected) : tag) << tag.ToUtf8();
    }
    const CString absoluteTag = u"<img src=\"" + absolute + u"\">";
    EXPECT_EQ(CopyAttrFile(absoluteTag, u"src", folders), absoluteTag);

    // Three of the tags name deep.png, yet it is there once and under its own name. The exact
    // comparison also shows that no refused case left a file behind.
    const std::map<std::string, std::string> copied = Snapshot(folder, "work/");
    const std::map<std::string, std::string> expected = {
        {"pic.gif", "GIF-beside"}, {"deep.png", "PNG-deep"}, {"site.css", "CSS"}, {"bg one.jpg", "JPG-bg"},
        {"caf\xC3\xA9.png", "PNG-accent"}};
    EXPECT_EQ(copied, expected);
    ExpectOnlyWorkChanged();
}

// The value is treated as a file only if the tag's name says so; the path rules are then the same
// as for other attributes.
TEST_F(HtmlImportFiles, AParamTagCopiesItsValueOnlyWhenItsNameIsAFile)
{
    struct Case {
        const char16_t* tag;
        const char16_t* expected;
    };
    // It is enough that the name contains "file", in either case, as in "movie_file". With the
    // name "quality" the value stays, although movie.swf exists in the page folder.
    const Case cases[] = {
        {u"<param name=\"movie_file\" value=\"movie.swf\">", u"<param name=\"movie_file\" value=\"../graphics/movie.swf\">"},
        {u"<PARAM NAME=FILE VALUE=movie.swf>", u"<PARAM NAME=FILE VALUE=../graphics/movie.swf>"},
        {u"<param name=\"quality\" value=\"movie.swf\">", nullptr},
        {u"<param name=\"file\" value=\"../outside.gif\">", nullptr},
    };
    for (const Case& c : cases) {
        const CString tag(c.tag);
        EXPECT_EQ(CopyParamFile(tag, folders), c.expected ? CString(c.expected) : tag) << tag.ToUtf8();
    }
    // Both accepted tags name the same file, which gives a single copy.
    EXPECT_EQ(Snapshot(folder, "work/"), (std::map<std::string, std::string>{{"movie.swf", "SWF-param"}}));
    ExpectOnlyWorkChanged();
}

TEST_F(HtmlImportFiles, NamesInParenthesesAreCopiedWhenTheyNameAFileOfThePageFolder)
{
    // As in the tests above, null stands for a text returned unchanged.
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    };
    // The brackets need no "url" before them, so what counts is whether the name inside belongs to
    // a file: "see fig.3" does not. In "(x(pic.gif) y)" the innermost brackets give the name.
    // Quotes inside the brackets are kept, and a bracket without its close is left as it stands.
    const Case cases[] = {
        {u"<div style=\"background: url(pic.gif) no-repeat\">",
         u"<div style=\"background: url(../graphics/pic.gif) no-repeat\">"},
        {u"<td style='background-image:url(\"sub/deep.png\")'>", u"<td style='background-image:url(\"../graphics/deep.png\")'>"},
        {u"a (see fig.3) and (x(pic.gif) y)", u"a (see fig.3) and (x(../graphics/pic.gif) y)"},
        {u"url(../outside.gif)", nullptr},
        {u"url(link.gif)", nullptr},
        {u"url(https://example.org/pic.gif)", nullptr},
        {u"url(data:image/gif;base64,AAAA.gif)", nullptr},
        {u"(pic.gif without a close", nullptr},
        {u"(...)", nullptr},
    };
    for (const Case& c : cases) {
        const CString text(c.text);
        EXPECT_EQ(CopyParenFiles(text, folders), c.expected ? CString(c.expected) : text) << text.ToUtf8();
    }
    const CString absolute = u"url(" + folder.Path() + u"outside.gif)";
    EXPECT_EQ(CopyParenFiles(absolute, folders), absolute);
    // A long run of dots is searched once, not once per dot.
    std::u16string dots = u"(";
    // The text grows to 400,000 characters before the real file name. A search begun again at each
    // of the 200,000 dots would pass over tens of billions of characters, which shows in the
    // running time and not in a failed comparison.
    for (int i = 0; i < 200000; ++i)
        dots += u"a.";
    dots += u"pic.gif)";
    // The whole run between the brackets is the name, so the pic.gif at its end is not taken for
    // the file of that name.
    EXPECT_EQ(CopyParenFiles(dots, folders), CString(dots));
    EXPECT_EQ(Snapshot(folder, "work/"),
              (std::map<std::string, std::string>{{"pic.gif", "GIF-beside"}, {"deep.png", "PNG-deep"}}));
    ExpectOnlyWorkChanged();
}

TEST_F(HtmlImportFiles, WithoutAWorkingFolderNothingIsCopied)
{
    // The path is emptied while the folder itself remains on disk. The reference must stay too,
    // because a changed one would point to a copy that was never made.
    folders.szWorkFolder.Empty();
    const CString tag = u"<img src=\"pic.gif\">";
    EXPECT_EQ(CopyAttrFile(tag, u"src", folders), tag);
    EXPECT_EQ(CopyParenFiles(u"url(pic.gif)", folders), CString(u"url(pic.gif)"));
    // With an empty path a copy could land somewhere else, so the rest of the tree is checked as
    // well as the working folder.
    ExpectOnlyWorkChanged();
    EXPECT_TRUE(Snapshot(folder, "work/").empty());
}

TEST_F(HtmlImportFiles, AWholePageSplitsIntoItsPartsWithItsFilesCopied)
{
    // The page mixes tag attributes, a style in brackets and an object with its param, so one scan
    // has to use all three ways of copying. It also holds a "<" that opens no tag and three
    // references that must stay as written.
    const CString page =
        u"<!DOCTYPE html>\r\n<html lang=\"en\"\r\n dir=\"ltr\">\r\n<head>\r\n"
        u"<meta charset=\"utf-8\">\r\n<title>\r\n  Lifting  \r\n</title>\r\n"
        u"<link rel=\"stylesheet\" href=\"site.css\">\r\n</head>\r\n"
        u"<body bgcolor=\"white\" background=\"pic.gif\">\r\n"
        u"<p>Lift with your legs.</p>\r\n\r\n<p>a < b</p>\r\n"
        u"<img src=\"sub/deep.png\"> <img src=\"https://example.org/x.gif\">\r\n"
        u"<div style=\"background:url(css/bg%20one.jpg)\">#</div>\r\n"
        u"<object data=\"movie.swf\"><param name=\"file\" value=\"movie.swf\"></object>\r\n"
        u"<a href=\"#top\">top</a> <img src=\"../outside.gif\">\r\n"
        u"</body>\r\n</html>\r\n";
    const HtmlPageParts parts = ScanHtmlPage(page, folders);
    EXPECT_EQ(parts.szTitle, CString(u"Lifting"));
    // The title is lifted out of the head and trimmed, while the meta and link tags stay, joined
    // without the line breaks between them.
    EXPECT_EQ(parts.szHeadMarkup, CString(u"<meta charset=\"utf-8\"><link rel=\"stylesheet\" href=\"../graphics/site.css\">"));
    EXPECT_EQ(parts.szBodyAttrs, CString(u" bgcolor=\"white\" background=\"../graphics/pic.gif\""));
    // The carriage return and the line feed each turn into a blank; with the one already before
    // "dir" that makes three.
    EXPECT_EQ(parts.szHtmlAttrs, CString(u" lang=\"en\"   dir=\"ltr\""));
    // Blanks and line breaks between tags are gone, but those inside a text such as "a < b" stay.
    // The object's data and its param's value both point to the one copied movie.
    EXPECT_EQ(parts.szBody,
              CString(u"<p>Lift with your legs.</p><p>a < b</p><img src=\"../graphics/deep.png\">"
                      u"<img src=\"https://example.org/x.gif\">"
                      u"<div style=\"background:url(../graphics/bg%20one.jpg)\">#</div>"
                      u"<object data=\"../graphics/movie.swf\"><param name=\"file\" value=\"../graphics/movie.swf\"></object>"
                      u"<a href=\"#top\">top</a><img src=\"../outside.gif\">"));
    // The five are site.css, pic.gif, deep.png, bg one.jpg and movie.swf, the last named twice on
    // the page.
    EXPECT_EQ(Snapshot(folder, "work/").size(), 5u);
    ExpectOnlyWorkChanged();
}

TEST_F(HtmlImportFiles, PagesWithoutBodyOrHeadTagsKeepWhatLiesOutsideTheHead)
{
    struct Case {
        const char16_t* page;
        const char16_t* head;
        const char16_t* body;
    };
    // The last page also has no closing body tag, so its body runs to the end of the text.
    const Case cases[] = {
        // No body tag: everything outside the head is body.
        {u"<html><head><style>p{}</style></head><p>One</p>\n<p>Two</p></html>", u"<style>p{}</style>",
         u"<p>One</p><p>Two</p>"},
        // A closing head tag without an opening one: head from the start.
        {u"<meta name=a content=b></head><body><p>x</p></body>", u"<meta name=a content=b>", u"<p>x</p>"},
        // Text outside body and head is dropped; blank runs between tags too.
        {u"<head></head>stray<body>\r\n  \r\n<b>x</b></body>after", u"", u"<b>x</b>"},
        // A script's blank lines shrink; paragraphs lose the blank line between them.
        {u"<body><script>a\n\n\nb</script></p>\n\n<p>c</body>", u"", u"<script>a\nb</script></p><p>c"},
    };
    for (const Case& c : cases) {
        // These pages refer to no files, so the folders play no part in the result.
        const HtmlPageParts parts = ScanHtmlPage(c.page, folders);
        EXPECT_EQ(parts.szHeadMarkup, CString(c.head)) << CString(c.page).ToUtf8();
        EXPECT_EQ(parts.szBody, CString(c.body)) << CString(c.page).ToUtf8();
    }
}

// A byte order mark decides first and is dropped from the text. Without one the charset named in
// the page counts, and its meta tag stays in the text. With neither, the bytes are read in the
// ANSI code page.
TEST(HtmlImportDecode, TheMarkOrTheDeclaredCharsetChoosesTheDecoding)
{
    // The input is a std::string because the UTF-16 case contains zero bytes.
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // The length is given because the literal would otherwise end at its first zero byte: two
    // bytes of mark and four characters of two bytes make 10. Byte 0x80 becomes the euro sign
    // under windows-1252. The last two cases show that an empty page and the bare word "charset"
    // at the end of the input are handled.
    const Case cases[] = {
        {std::string("\xFF\xFE<\0p\0>\0\xE9\0", 10), u"<p>\u00e9"},
        {"\xEF\xBB\xBF<p>\xC3\xA9", u"<p>\u00e9"},
        {"<meta charset=\"UTF-8\"><p>\xC3\xA9", u"<meta charset=\"UTF-8\"><p>\u00e9"},
        {"<meta http-equiv=Content-Type content='text/html; charset=utf-8'>\xE2\x82\xAC",
         u"<meta http-equiv=Content-Type content='text/html; charset=utf-8'>\u20ac"},
        {"<meta charset=windows-1252><p>\xE9\x80", u"<meta charset=windows-1252><p>\u00e9\u20ac"},
        {"<meta charset=iso-8859-1><p>\xE9", u"<meta charset=iso-8859-1><p>\u00e9"},
        {"<p>\xE9", u"<p>\u00e9"},
        {"", u""},
        {"charset", u"charset"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeHtmlPage(c.bytes), CString(c.text)) << c.bytes;
}

// The five texts all differ, so a part stored in the wrong field shows in a comparison. The
// attribute texts begin with a blank, as ScanHtmlPage delivers them.
HtmlPageParts SampleParts()
{
    HtmlPageParts parts;
    parts.szTitle = u"Title";
    parts.szBody = u"<p>Body</p>";
    parts.szHeadMarkup = u"<style></style>";
    parts.szBodyAttrs = u" bgcolor=red";
    parts.szHtmlAttrs = u" lang=en";
    return parts;
}

// The order matters because the elements are later addressed by index: the kind's own head first,
// the extra HEAD second, then the text elements.
TEST(HtmlImportElems, EachKindMakesItsElementsInOrder)
{
    struct Case {
        int kind;
        std::vector<int> types;
    };
    // Quiz and page have no text element, since their heads hold the body themselves.
    const Case cases[] = {
        {kImportPage, {PAGEHEAD, HEAD}},
        {kImportTryThis, {TRYHEAD, HEAD, TRYTXT}},
        {kImportTellMore, {TMMHEAD, HEAD, TMMTXT}},
        {kImportStepByStep, {SBSHEAD, HEAD, SBSTXT, SBSMORE}},
        {kImportTest, {TSTHEAD, HEAD, TSTPARM}},
        {kImportQuiz, {QZHEAD, HEAD}},
        {kImportDrillDown, {DDHEAD, HEAD, DDTXT}},
    };
    for (const Case& c : cases) {
        // The empty omit value leaves nothing out, so the HEAD element is present and carries all
        // three texts.
        const auto elems = MakeImportElems(c.kind, SampleParts(), {});
        std::vector<int> types;
        for (const auto& elem : elems)
            types.push_back(elem->GetType());
        EXPECT_EQ(types, c.types) << c.kind;
        // ImportHeadType must name the same type that MakeImportElems puts first, or a caller
        // using one to foresee the other would be misled.
        EXPECT_EQ(ImportHeadType(c.kind), c.types.front());
        // The cast relies on HEAD standing at index 1.
        const auto* head = static_cast<const cHead*>(elems[1].get());
        EXPECT_EQ(head->szText, CString(u"<style></style>"));
        EXPECT_EQ(head->szText2, CString(u" bgcolor=red"));
        EXPECT_EQ(head->szText3, CString(u" lang=en"));
        EXPECT_EQ(head->iNoTopNav, 0);
        EXPECT_EQ(head->iOption2, 0);
    }
}

// Index 0 is the kind's head. Index 1 is the extra HEAD, which the test before this one checks, so
// text elements begin at index 2.
TEST(HtmlImportElems, TitleAndBodyGoWhereEachKindKeepsThem)
{
    const HtmlPageParts parts = SampleParts();
    const auto page = MakeImportElems(kImportPage, parts, {});
    EXPECT_EQ(static_cast<cPageHead*>(page[0].get())->szTitle, parts.szTitle);
    EXPECT_EQ(static_cast<cPageHead*>(page[0].get())->szText, parts.szBody);
    const auto quiz = MakeImportElems(kImportQuiz, parts, {});
    EXPECT_EQ(static_cast<cQzHead*>(quiz[0].get())->szTitle, parts.szTitle);
    EXPECT_EQ(static_cast<cQzHead*>(quiz[0].get())->szText, parts.szBody);
    const auto steps = MakeImportElems(kImportStepByStep, parts, {});
    const auto* sbs = static_cast<cSbsHead*>(steps[0].get());
    // Here the title goes into szHeading while szTitle stays empty, and the body becomes the
    // introduction. The step's two text elements are made but left blank.
    EXPECT_EQ(sbs->szHeading, parts.szTitle);
    EXPECT_EQ(sbs->szTitle, CString());
    EXPECT_EQ(sbs->szIntro, parts.szBody);
    EXPECT_EQ(steps[2]->GetText(), CString());
    EXPECT_EQ(steps[3]->GetText(), CString());
    const auto test = MakeImportElems(kImportTest, parts, {});
    // The head of a test takes only the title; the body goes into the parameter element at index
    // 2.
    EXPECT_EQ(test[0]->GetText(), parts.szTitle);
    const auto* parm = static_cast<cTestInfo2*>(test[2].get());
    EXPECT_EQ(parm->szText, parts.szBody);
    // Comparing with a vector of 20 empty strings checks the length as well as the contents, so
    // names and values must both come with their 20 blank places.
    EXPECT_EQ(parm->szNames, std::vector<CString>(20));
    EXPECT_EQ(parm->szValues, std::vector<CString>(20));
    // These three kinds share one layout, with the title in the head and the body in the text
    // element.
    for (int kind : {kImportTryThis, kImportTellMore, kImportDrillDown}) {
        const auto elems = MakeImportElems(kind, parts, {});
        EXPECT_EQ(elems[0]->GetText(), parts.szTitle) << kind;
        EXPECT_EQ(elems[2]->GetText(), parts.szBody) << kind;
    }
}

// Each omit box empties its part of the HEAD element, and when no part has content left the
// element is not made at all.
TEST(HtmlImportElems, TheExtraHeadFollowsTheOmitBoxesAndTheHeadsContent)
{
    struct Case {
        // The first box stands for the head markup, the other two for the body and html
        // attributes.
        HtmlImportOmit omit;
        // Replaces the three head parts by blank or empty texts before the elements are made.
        bool blankHead;
        bool made;
        const char16_t* text;
        const char16_t* text2;
        const char16_t* text3;
    };
    // The first and last cases both end without the element, once because everything is omitted
    // and once because line breaks and blanks count as no content. In the second case the omitted
    // markup leaves szText empty, but the attributes are enough to keep the element.
    const Case cases[] = {
        {{1, 1, 1}, false, false, u"", u"", u""},
        {{1, 0, 0}, false, true, u"", u" bgcolor=red", u" lang=en"},
        {{0, 1, 1}, false, true, u"<style></style>", u"", u""},
        {{0, 0, 0}, true, false, u"", u"", u""},
    };
    for (const Case& c : cases) {
        HtmlPageParts parts = SampleParts();
        if (c.blankHead) {
            parts.szHeadMarkup = u"\r\n  \r\n";
            parts.szBodyAttrs = u" ";
            parts.szHtmlAttrs.Empty();
        }
        const auto elems = MakeImportElems(kImportPage, parts, c.omit);
        // This check ends the test on a wrong count, since the code below reads the element at
        // index 1.
        ASSERT_EQ(elems.size(), c.made ? 2u : 1u);
        if (!c.made)
            continue;
        const auto* head = static_cast<const cHead*>(elems[1].get());
        EXPECT_EQ(head->szText, CString(c.text));
        EXPECT_EQ(head->szText2, CString(c.text2));
        EXPECT_EQ(head->szText3, CString(c.text3));
    }
}

// A course list of element types; the list owns its elements.
class KindList {
public:
    // Positions are stored in the order of the types, so an index into the type list also finds
    // the element's place in the course.
    explicit KindList(const std::vector<int>& types)
    {
        for (int type : types)
            positions.push_back(list.AddTail(CreateElem(type)));
    }
    ~KindList()
    {
        // GetNext returns the current element and moves the position on, so the walk does not
        // depend on the element being deleted.
        for (POSITION pos = list.GetHeadPosition(); pos;)
            delete list.GetNext(pos);
    }
    // A copy would hold the same element pointers, and both destructors would delete them.
    KindList(const KindList&) = delete;
    KindList& operator=(const KindList&) = delete;

    CObList list{10};
    // Stays usable as long as the list is not changed, which nothing does after the constructor.
    std::vector<POSITION> positions;
};

// Any place inside a page stands for that page, and a chapter head stands for the next page after
// it, even if that page lies in a later chapter.
TEST(HtmlImportKinds, TheKindsStillFreeAreThoseOfThePlacesPage)
{
    // 0 course, 1 chapter, 2 page (try-this, quiz, six drill-downs), 12
    // page (tell-me-more), 14 chapter, 15 chapter, 16 page, 17 chapter.
    const KindList course({CLASSHEAD, CHAPHEAD, PAGEHEAD, TRYHEAD, TRYTXT, QZHEAD, DDHEAD, DDHEAD, DDHEAD, DDHEAD, DDHEAD,
                           DDHEAD, PAGEHEAD, TMMHEAD, CHAPHEAD, CHAPHEAD, PAGEHEAD, CHAPHEAD});
    struct Case {
        int place;
        int inPage;
        std::vector<int> avail;  // try-this, tell-me-more, step-by-step, drill-down, test, quiz
    };
    // A 1 means the kind can still be added. The page at 2 has its try-this, its quiz and six
    // drill-downs, so these three are 0 from the chapter head, the page head and an activity
    // alike. From 14 the walk passes the chapter at 15 and reaches the empty page at 16, where all
    // are free. After 17 no page comes, so bInPage and all kinds are 0.
    const Case cases[] = {
        {1, 1, {0, 1, 1, 0, 1, 0}},   // a chapter head: its first page
        {2, 1, {0, 1, 1, 0, 1, 0}},   // the page head
        {7, 1, {0, 1, 1, 0, 1, 0}},   // an activity inside it
        {12, 1, {1, 0, 1, 1, 1, 1}},  // the second page
        {13, 1, {1, 0, 1, 1, 1, 1}},  // its tell-me-more
        {14, 1, {1, 1, 1, 1, 1, 1}},  // an empty chapter: the next chapter's page
        {17, 0, {0, 0, 0, 0, 0, 0}},  // the last chapter, no page follows
    };
    for (const Case& c : cases) {
        const HtmlImportKinds kinds = FreeImportKinds(course.list, course.positions[static_cast<std::size_t>(c.place)]);
        EXPECT_EQ(kinds.bInPage, c.inPage) << c.place;
        // The plain array is copied into a vector so that a mismatch prints all six values at
        // once.
        EXPECT_EQ(std::vector<int>(kinds.iAvail, kinds.iAvail + HtmlImportKinds::kCount), c.avail) << c.place;
    }
    // The limit seen from below: five drill-downs leave entry 3 at 1, while the six of the course
    // above make it 0. For the other kinds in these lists a single one on the page is enough to
    // close the kind.
    const KindList five({CLASSHEAD, CHAPHEAD, PAGEHEAD, DDHEAD, DDHEAD, DDHEAD, DDHEAD, DDHEAD});
    EXPECT_EQ(FreeImportKinds(five.list, five.positions[2]).iAvail[3], 1) << "a sixth drill-down fits";
}

} // namespace
