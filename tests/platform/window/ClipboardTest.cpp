// The clipboard: formats registered by name, private data, text and
// pictures, and what a writer that forgets to empty it keeps.

#include "platform/window/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Stops before the terminating zero, so the bytes compare equal to what a reader gets back. A zero
// inside the string would cut it short, which is why the binary data below is written as a list.
std::vector<BYTE> ClipBytes(const char* s) { return std::vector<BYTE>(s, s + std::strlen(s)); }

TEST(ClipboardTest, FormatsByNameAreStableAndDistinct)
{
    const UINT elements = RegisterClipboardFormat(u"Norvale Element List");
    // Registered formats are numbered from 0xC000 up, above the predefined CF_ values, so a named
    // format cannot collide with CF_UNICODETEXT.
    EXPECT_GE(elements, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat(u"Norvale Element List"), elements);
    EXPECT_NE(RegisterClipboardFormat(u"Rich Text Format"), elements);
    EXPECT_EQ(GetClipboardFormatName(elements), CString(u"Norvale Element List"));
    EXPECT_EQ(RegisterClipboardFormat(u""), 0u);
}

TEST(ClipboardTest, WrittenFormatsReadBackUnchanged)
{
    const UINT elements = RegisterClipboardFormat(u"Norvale Element List");
    const UINT rtf = RegisterClipboardFormat(u"Rich Text Format");
    const UINT html = RegisterClipboardFormat(u"HTML Format");
    CBitmap picture;
    ASSERT_TRUE(picture.CreateBitmap(3, 2, RGB(10, 20, 30)));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)) << "already open";
    EmptyClipboard();
    // The zeros inside and at the end show that the length travels with the data and is not found
    // by looking for a terminator.
    const std::vector<BYTE> binary{0, 1, 2, 255, 0};
    EXPECT_TRUE(SetClipboardData(elements, binary));
    EXPECT_TRUE(SetClipboardData(rtf, ClipBytes("{\\rtf1 Hello}")));
    EXPECT_TRUE(SetClipboardData(html, ClipBytes("Version:0.9\r\n<b>Hi</b>")));
    EXPECT_TRUE(SetClipboardText(u"Plain \u00e9"));
    EXPECT_TRUE(SetClipboardBitmap(picture));
    // 0xBEEF lies below 0xC000, so registration cannot have handed it out. The refusal must leave
    // the formats already set intact, as the reads below confirm.
    EXPECT_FALSE(SetClipboardData(0xBEEF, binary)) << "unregistered";
    ASSERT_TRUE(CloseClipboard());

    // The reads run after CloseClipboard. One vector serves them all, so each successful read has
    // to replace its contents and not append.
    std::vector<BYTE> read;
    ASSERT_TRUE(GetClipboardData(elements, read));
    EXPECT_EQ(read, binary);
    ASSERT_TRUE(GetClipboardData(rtf, read));
    EXPECT_EQ(read, ClipBytes("{\\rtf1 Hello}"));
    ASSERT_TRUE(GetClipboardData(html, read));
    EXPECT_EQ(read, ClipBytes("Version:0.9\r\n<b>Hi</b>"));
    CString text;
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_EQ(text, CString(u"Plain \u00e9"));
    CBitmap back;
    ASSERT_TRUE(GetClipboardBitmap(back));
    EXPECT_EQ(back.GetBitmapDimension(), CSize(3, 2));
    // (2, 1) is the last pixel of a 3 by 2 picture, so the whole extent came back.
    EXPECT_EQ(back.GetPixel(2, 1), RGB(10, 20, 30));

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardText(u"only text");
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(elements));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(GetClipboardData(rtf, read));
}

TEST(ClipboardTest, WritingWithoutEmptyingAddsToWhatIsThere)
{
    const UINT types = RegisterClipboardFormat(u"Norvale Item Type");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardText(u"first");
    CloseClipboard();
    // This second session leaves out EmptyClipboard, so the text of the first has to survive next
    // to the new format.
    ASSERT_TRUE(OpenClipboard(nullptr));
    SetClipboardData(types, ClipBytes("7"));
    CloseClipboard();
    CString text;
    EXPECT_TRUE(GetClipboardText(text));
    EXPECT_EQ(text, CString(u"first"));
    EXPECT_TRUE(IsClipboardFormatAvailable(types));
}

TEST(ClipboardTest, RichTextOfferedUnderAnyOfItsTypesReadsAsRichText)
{
    const UINT rtf = RegisterClipboardFormat(u"Rich Text Format");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    ASSERT_TRUE(CloseClipboard());
    for (const char* type : {"text/rtf", "application/rtf", "text/richtext"}) {
        // The clipboard takes ownership of the object passed to setMimeData, so each pass needs a
        // new one and nothing here deletes it.
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(type), QByteArray("{\\rtf1 Hi}"));
        QGuiApplication::clipboard()->setMimeData(data);
        EXPECT_TRUE(IsClipboardFormatAvailable(rtf)) << type;
        std::vector<BYTE> read;
        EXPECT_TRUE(GetClipboardData(rtf, read)) << type;
        EXPECT_EQ(read, ClipBytes("{\\rtf1 Hi}")) << type;
    }
}

} // namespace
