#include "imaging/Dib.h"
#include "imaging/DibPixels.h"

#include "PictureFixtures.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

class DibTest : public WithTestFolder {
protected:
    DibBlock Read(const std::string& bytes)
    {
        folder.WriteFile(u"d.bmp", bytes);
        std::FILE* f = std::fopen(folder(u"d.bmp").ToUtf8().c_str(), "rb");
        DibBlock dib = DibReadFile(f);
        std::fclose(f);
        return dib;
    }
};

BmpSpec Spec(int headerSize, int bitCount, DWORD coloursUsed, int paletteEntries)
{
    BmpSpec spec;
    spec.headerSize = headerSize;
    spec.width = 300;
    spec.height = 2;
    spec.bitCount = bitCount;
    spec.coloursUsed = coloursUsed;
    spec.palette.assign(static_cast<std::size_t>(paletteEntries), RGB(1, 2, 3));
    spec.pixel = [](int, int) { return 0u; };
    return spec;
}

struct TableCase {
    const char* name;
    BmpSpec spec;
    UINT colours;
    UINT paletteSize;
    std::size_t bits;
    bool palette;
};

class DibTableTest : public DibTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(DibTableTest, ColourTableAndBits)
{
    const TableCase& c = GetParam();
    const DibBlock dib = Read(BmpBytes(c.spec));
    ASSERT_FALSE(dib.empty());
    EXPECT_EQ(DibWidth(dib), 300);
    EXPECT_EQ(DibHeight(dib), 2);
    EXPECT_EQ(DibNumColors(dib), c.colours);
    EXPECT_EQ(DibPaletteSize(dib), c.paletteSize);
    EXPECT_EQ(DibFindBits(dib), c.bits);
    std::vector<COLORREF> palette;
    EXPECT_EQ(DibCreatePalette(dib, palette), c.palette ? TRUE : FALSE);
    EXPECT_EQ(palette.size(), c.colours);
    if (c.palette) {
        EXPECT_EQ(palette.back(), RGB(1, 2, 3));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, DibTableTest,
    ::testing::Values(TableCase{"TrueColourWithoutCount", Spec(40, 24, 0, 0), 0, 0, 40, false},
                      TableCase{"EightBitsSixteenUsed", Spec(40, 8, 16, 16), 16, 64, 40 + 64, true},
                      TableCase{"EightBitsAllUsed", Spec(40, 8, 0, 256), 256, 1024, 40 + 1024, true},
                      TableCase{"CoreEightBits", Spec(12, 8, 0, 256), 256, 768, 12 + 768, true},
                      TableCase{"CoreFourBits", Spec(12, 4, 0, 16), 16, 48, 12 + 48, true},
                      TableCase{"OneBit", Spec(40, 1, 0, 2), 2, 8, 48, true},
                      TableCase{"V5FourBits", Spec(124, 4, 0, 16), 16, 64, 124 + 64, true},
                      TableCase{"V4TrueColourWithTable", Spec(108, 24, 3, 3), 3, 12, 108 + 12, true}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return info.param.name; });

TEST_F(DibTest, LongHeadersAreInformationHeaders)
{
    BmpSpec spec = Spec(124, 24, 0, 0);
    spec.width = 70000;
    spec.height = -3;
    spec.bits = std::string();
    const DibBlock dib = Read(BmpBytes(spec));
    EXPECT_TRUE(DibIsInfoHeader(dib));
    EXPECT_EQ(DibWidth(dib), 70000);
    EXPECT_EQ(DibHeight(dib), -3);
}

TEST_F(DibTest, BitFieldMasksFollowAPlainInformationHeader)
{
    BmpSpec spec = Spec(40, 16, 0, 0);
    spec.compression = 3;
    spec.masks[0] = 0xF800;
    spec.masks[1] = 0x07E0;
    spec.masks[2] = 0x001F;
    EXPECT_EQ(DibFindBits(Read(BmpBytes(spec))), 40u + 12u);
    spec.headerSize = 56;
    EXPECT_EQ(DibFindBits(Read(BmpBytes(spec))), 56u);
}

TEST_F(DibTest, FilesThatAreNoBitmap)
{
    EXPECT_TRUE(Read("").empty());
    EXPECT_TRUE(Read("BM").empty());
    EXPECT_TRUE(Read(std::string("MB") + std::string(60, '\0')).empty());
    EXPECT_TRUE(DibReadFile(nullptr).empty());
}

TEST_F(DibTest, CountsBeyondTheBlockAreClamped)
{
    BmpSpec spec = Spec(40, 8, 0xFFFFFFFF, 4);
    spec.bits = std::string(8, '\0');
    const DibBlock dib = Read(BmpBytes(spec));
    ASSERT_FALSE(dib.empty());
    EXPECT_EQ(DibNumColors(dib), 6u); // 24 bytes after the header hold 6 entries
    EXPECT_LE(DibFindBits(dib), dib.size());
    DibPixels pixels;
    EXPECT_FALSE(pixels.Open(dib));

    // A header that claims more than the whole block.
    DibBlock tiny = {0xFF, 0xFF, 0, 0, 1, 0};
    EXPECT_EQ(DibNumColors(tiny), 0u);
    EXPECT_EQ(DibWidth(tiny), 0);
    EXPECT_FALSE(pixels.Open(tiny));
}

} // namespace
