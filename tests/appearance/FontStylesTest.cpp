// The text styles' working state: made styles and where they go, markup in
// the dialog's own form, Cancel putting everything back, Remove, and the
// records the course then saves.

#include "appearance/FontStyles.h"
#include "document/CTovrin1Doc.h"
#include "document/project/ElemFactory.h"
#include "model/elements/ElemType.h"
#include "model/elements/cFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These tests work on the text styles without a dialog. Open adds the styles the course lacks and
// rewrites the markup of those it has, the setters change one style by index, and Cancel, Commit
// or Remove ends the session. The results are read from the order of the element list, the
// document's style pointers and its modified flag. The list owns the elements, made styles
// included, and TearDown deletes what is left in it.
class FontStylesTest : public ::testing::Test {
protected:
    // A course with a registration setting, a chapter head and a page head.
    void SetUp() override
    {
        for (int type : {59, int(CHAPHEAD), int(PAGEHEAD)})
            doc.lstElem.AddTail(CreateElem(type));
    }
    void TearDown() override
    {
        for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;)
            delete doc.lstElem.GetNext(pos);
        doc.lstElem.RemoveAll();
    }
    std::vector<int> Types() const
    {
        std::vector<int> types;
        for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;)
            types.push_back(static_cast<cElem*>(doc.lstElem.GetNext(pos))->iType);
        return types;
    }
    // Puts the style in front of the registration setting. The list owns it; the returned pointer
    // is for looking at it and must not be deleted.
    cFont* AddStyle(int type, const char16_t* start, const char16_t* end)
    {
        auto* font = static_cast<cFont*>(CreateElem(type));
        font->szOpen = start;
        font->szClose = end;
        doc.lstElem.AddHead(font);
        return font;
    }
    CTovrin1Doc doc;
};

TEST_F(FontStylesTest, MissingStylesAreMadeAfterTheLastSettingAndCancelTakesThemOut)
{
    const std::vector<int> before = Types();
    {
        FontStyles styles(doc);
        styles.Open();
        EXPECT_EQ(Types(), (std::vector<int>{59, FONT, FONT2, FONT3, CHAPHEAD, PAGEHEAD}));
        ASSERT_NE(doc.p_font2, nullptr);
        // A COLORREF has red in its lowest byte, so 0xd7ff is #FFD700.
        EXPECT_EQ(doc.p_font2->clrText, 0xd7ffu);
        EXPECT_EQ(doc.p_font2->clrLink, 0xffffffu);
        EXPECT_FALSE(doc.IsModified());
        styles.Cancel();
    }
    EXPECT_EQ(Types(), before);
    EXPECT_EQ(doc.p_font, nullptr);
    EXPECT_EQ(doc.p_font3, nullptr);
    // OK keeps a made style only when it was changed.
    FontStyles again(doc);
    again.Open();
    // Nothing was changed, so all three made styles go again and the course does not count as
    // modified.
    again.Commit(false);
    EXPECT_EQ(Types(), before);
    EXPECT_FALSE(doc.IsModified());
    FontStyles sized(doc);
    sized.Open();
    // Index 0 is the page text's style, FONT; it alone survives the Commit.
    sized.SetSize(0, 2);
    sized.Commit(false);
    EXPECT_EQ(Types(), (std::vector<int>{59, FONT, CHAPHEAD, PAGEHEAD}));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(FontStylesTest, MarkupIsRewrittenOnOpeningAndPutBackByCancel)
{
    cFont* font = AddStyle(FONT, u"<FONT FACE=\"Arial\" SIZE=2 COLOR=#FF0000><B>", u"</B></FONT>");
    // Deliberately not the colour in the tag: opening must replace it with the tag's red, and
    // Cancel must bring this value back.
    font->clrText = 0x123456;
    FontStyles styles(doc);
    styles.Open();
    EXPECT_EQ(font->szOpen.ToUtf8(), "<font size=\"+2\" face=\"arial\" ><b>");
    EXPECT_EQ(font->szClose.ToUtf8(), "</b></font>");
    EXPECT_EQ(font->clrText, 0x0000ffu);
    styles.SetFace(0, u"Verdana");
    // Size 0 drops the size attribute.
    styles.SetSize(0, 0);
    EXPECT_EQ(font->szOpen.ToUtf8(), "<font face=\"Verdana\" ><b>");
    // With neither face nor size left the font tag itself goes, from the closing markup as well,
    // so the two stay matched.
    styles.SetFace(0, u"");
    EXPECT_EQ(font->szOpen.ToUtf8(), "<b>");
    EXPECT_EQ(font->szClose.ToUtf8(), "</b>");
    // A start text of blanks is ignored.
    styles.SetStart(0, u"   ");
    EXPECT_EQ(font->szOpen.ToUtf8(), "<b>");
    styles.Cancel();
    EXPECT_EQ(font->szOpen.ToUtf8(), "<FONT FACE=\"Arial\" SIZE=2 COLOR=#FF0000><B>");
    EXPECT_EQ(font->clrText, 0x123456u);
    // Cancel takes out just the styles that opening made; one the course already had stays the
    // same object.
    EXPECT_EQ(doc.p_font, font);
    EXPECT_EQ(doc.p_font2, nullptr);
}

TEST_F(FontStylesTest, CommitSetsTheMarkupFlagOnAllThreeAndRemoveTakesThemOut)
{
    // One style with the flag is enough for AnyUsesTags.
    AddStyle(FONT3, u"", u"")->iMarkup = 1;
    FontStyles styles(doc);
    styles.Open();
    EXPECT_TRUE(styles.AnyUsesTags());
    styles.Commit(true);
    // Commit(true) keeps made styles even when unchanged, so all three pointers can be read here.
    for (cFont* font : {doc.p_font, doc.p_font2, doc.p_font3})
        EXPECT_EQ(font->iMarkup, 1);

    FontStyles removing(doc);
    removing.Open();
    removing.Remove();
    EXPECT_EQ(Types(), (std::vector<int>{59, CHAPHEAD, PAGEHEAD}));
    EXPECT_EQ(doc.p_font3, nullptr);
}

TEST(FontFaceList, QuotedOnceInEnumerationOrder)
{
    const std::vector<CString> faces =
        FontStyles::FaceList({u"DejaVu Sans", u"", u"\"Quoted\"", u"DejaVu Sans", u"dejavu sans", u"\"Half"});
    std::vector<std::string> got;
    for (const CString& face : faces)
        got.push_back(face.ToUtf8());
    EXPECT_EQ(got, (std::vector<std::string>{"", "\"DejaVu Sans\"", "\"Quoted\"", "\"dejavu sans\"", "\"Half\""}));
}

} // namespace
