// Text reaches Qt as it stands: a leading U+FEFF is kept rather than taken
// for a byte-order mark, and a leading U+FFFE does not turn the rest round.

#include "platform/window/QtText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QtText, CopiesEveryCharacterAsItStands)
{
    const std::u16string cases[] = {
        u"",
        u"plain",
        u"\uFEFFzero-width no-break space first",
        u"\uFFFEnot a swapped text",
        u"caf\u00E9 \u03BB \U0001F600",
        std::u16string(u"in\0side", 7),
    };
    for (const std::u16string& text : cases) {
        SCOPED_TRACE(QString::fromStdU16String(text).toStdString());
        const QString fromString = ToQString(text);
        ASSERT_EQ(fromString.size(), static_cast<qsizetype>(text.size()));
        EXPECT_EQ(fromString.toStdU16String(), text);
        EXPECT_EQ(ToQString(CString(text)), fromString);
    }
    EXPECT_EQ(ToQString(u"\uFEFFx").size(), 2);
    EXPECT_TRUE(ToQString(static_cast<const char16_t*>(nullptr)).isEmpty());
}

} // namespace
