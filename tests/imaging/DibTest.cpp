/*
 * Writes small generated BMP files to a test folder and checks what the Dib functions report about
 * the block read back: size, colour count, palette size and offset of the pixel bits. Read turns
 * bytes into a DibBlock, and Layout supplies a 300 by 2 picture whose fields the tests then vary.
 * A table covers header sizes and colour tables, and single tests cover long headers, masks, files
 * that are no bitmap and counts too large for the block.
 */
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

// coloursUsed is what the header claims, paletteEntries is how many entries are really written.
// They are separate so that a test can make them disagree.
BmpLayout Layout(int headerSize, int bitCount, DWORD coloursUsed, int paletteEntries)
{
    BmpLayout layout;
    layout.headerSize = headerSize;
    layout.width = 300;
    layout.height = 2;
    layout.bitCount = bitCount;
    layout.coloursUsed = coloursUsed;
    layout.palette.assign(static_cast<std::size_t>(paletteEntries), RGB(1, 2, 3));
    layout.pixel = [](int, int) { return 0u; };
    return layout;
}

struct TableCase {
    const char* name;
    BmpLayout layout;
    UINT colours;
    UINT paletteSize;
    // Offset from the start of the block, so the 14-byte file header is not counted.
    std::size_t bits;
    bool palette;
};

class DibTableTest : public DibTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(DibTableTest, ColourTableAndBits)
{
    const TableCase& c = GetParam();
    const DibBlock dib = Read(BmpBytes(c.layout));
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

// A 12-byte header has 3-byte colour entries, the longer ones 4-byte entries: 256 colours take 768
// or 1024 bytes.
INSTANTIATE_TEST_SUITE_P(
    Headers, DibTableTest,
    ::testing::Values(TableCase{"TrueColourWithoutCount", Layout(40, 24, 0, 0), 0, 0, 40, false},
                      TableCase{"EightBitsSixteenUsed", Layout(40, 8, 16, 16), 16, 64, 40 + 64, true},
                      TableCase{"EightBitsAllUsed", Layout(40, 8, 0, 256), 256, 1024, 40 + 1024, true},
                      TableCase{"CoreEightBits", Layout(12, 8, 0, 256), 256, 768, 12 + 768, true},
                      TableCase{"CoreFourBits", Layout(12, 4, 0, 16), 16, 48, 12 + 48, true},
                      TableCase{"OneBit", Layout(40, 1, 0, 2), 2, 8, 48, true},
                      TableCase{"V5FourBits", Layout(124, 4, 0, 16), 16, 64, 124 + 64, true},
                      TableCase{"V4TrueColourWithTable", Layout(108, 24, 3, 3), 3, 12, 108 + 12, true}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return info.param.name; });

TEST_F(DibTest, LongHeadersAreInformationHeaders)
{
    BmpLayout layout = Layout(124, 24, 0, 0);
    layout.width = 70000;
    layout.height = -3;
    // Empty but present bits stop BmpBytes from generating 70000 pixels a row.
    layout.bits = std::string();
    const DibBlock dib = Read(BmpBytes(layout));
    EXPECT_TRUE(DibIsInfoHeader(dib));
    EXPECT_EQ(DibWidth(dib), 70000);
    EXPECT_EQ(DibHeight(dib), -3);
}

TEST_F(DibTest, BitFieldMasksFollowAPlainInformationHeader)
{
    BmpLayout layout = Layout(40, 16, 0, 0);
    layout.compression = 3;
    layout.masks[0] = 0xF800;
    layout.masks[1] = 0x07E0;
    layout.masks[2] = 0x001F;
    // The three masks take 4 bytes each between header and pixels. In the 56-byte header below
    // they are already part of the header.
    EXPECT_EQ(DibFindBits(Read(BmpBytes(layout))), 40u + 12u);
    layout.headerSize = 56;
    EXPECT_EQ(DibFindBits(Read(BmpBytes(layout))), 56u);
}

TEST_F(DibTest, FilesThatAreNoBitmap)
{
    EXPECT_TRUE(Read("").empty());
    EXPECT_TRUE(Read("BM").empty());
    // At 62 bytes this is long enough for both headers, so only the swapped mark can reject it.
    EXPECT_TRUE(Read(std::string("MB") + std::string(60, '\0')).empty());
    EXPECT_TRUE(DibReadFile(nullptr).empty());
}

TEST_F(DibTest, CountsBeyondTheBlockAreClamped)
{
    BmpLayout layout = Layout(40, 8, 0xFFFFFFFF, 4);
    layout.bits = std::string(8, '\0');
    const DibBlock dib = Read(BmpBytes(layout));
    ASSERT_FALSE(dib.empty());
    EXPECT_EQ(DibNumColors(dib), 6u); // 24 bytes after the header hold 6 entries
    EXPECT_LE(DibFindBits(dib), dib.size());
    DibPixels pixels;
    // With 6 entries the colour table uses up the block, leaving nothing for the 600 bytes of
    // pixels.
    EXPECT_FALSE(pixels.Open(dib));

    // A header that claims more than the whole block.
    DibBlock tiny = {0xFF, 0xFF, 0, 0, 1, 0};
    // The first four bytes give a header size of 65535 in a block of 6 bytes.
    EXPECT_EQ(DibNumColors(tiny), 0u);
    EXPECT_EQ(DibWidth(tiny), 0);
    EXPECT_FALSE(pixels.Open(tiny));
}

} // namespace
