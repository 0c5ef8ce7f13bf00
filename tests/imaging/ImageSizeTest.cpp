/*
 * Checks the sizes that GetImageSize and GetImageSizeHW report for files written to a test folder,
 * and the message boxes they raise. SizeCases pairs file names with functions that make the bytes,
 * and each case goes through both functions, which take their outputs in opposite order. A size of
 * -1 by -1 stands for no answer. Files that exist must stay silent even when broken, while a
 * missing file must raise one box per call.
 */
#include "imaging/ImageSize.h"

#include "PictureFixtures.h"
#include "support/MessageBoxRecorder.h"
#include "platform/core/NativePath.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FileSizeCase {
    const char* name;
    const char16_t* file;
    // A function and not a string, so the bytes are built while the case runs and not while the
    // suite is registered.
    std::function<std::string()> bytes;
    int width;
    int height;
};

std::string GifOfSizes(int screenWidth, int screenHeight, int imageWidth, int imageHeight)
{
    GifLayout layout;
    layout.width = screenWidth;
    layout.height = screenHeight;
    layout.globalMap = {0, 0xFFFFFF};
    GifRecord r;
    r.image.width = imageWidth;
    r.image.height = imageHeight;
    // PutImage copies width * height indexes, so the vector has to be exactly filled. Index 1 is
    // the second of the two map entries.
    r.image.indexes.assign(static_cast<std::size_t>(imageWidth * imageHeight), 1);
    layout.records.push_back(r);
    return GifBytes(layout);
}

std::string BmpWithHeader(int headerSize, int width, int height)
{
    BmpLayout layout;
    layout.headerSize = headerSize;
    layout.width = width;
    layout.height = height;
    layout.pixel = [](int, int) { return 0u; };
    return BmpBytes(layout);
}

const auto kBlack = [](int, int) { return RGB(0, 0, 0); };

std::vector<FileSizeCase> SizeCases()
{
    return {
        {"Png", u"a.png", [] { return RgbPngBytes(640, 480, kBlack); }, 640, 480},
        {"Jpeg", u"a.jpg", [] { return JpegBytes(33, 17, false, kBlack); }, 33, 17},
        {"JpegInCapitals", u"A.JPG", [] { return JpegBytes(33, 17, true, kBlack); }, 33, 17},
        {"JpegLongExtension", u"a.jpeg", [] { return JpegBytes(5, 6, false, kBlack); }, 5, 6},
        {"GifScreenNotImage", u"a.gif", [] { return GifOfSizes(20, 10, 5, 5); }, 20, 10},
        {"BmpCore", u"a.bmp", [] { return BmpWithHeader(12, 7, 3); }, 7, 3},
        {"BmpInfo", u"a.bmp", [] { return BmpWithHeader(40, 7, 3); }, 7, 3},
        {"BmpV5", u"a.bmp", [] { return BmpWithHeader(124, 7, 3); }, 7, 3},
        {"BmpTopDown", u"a.bmp", [] { return BmpWithHeader(40, 7, -3); }, 7, -3},
        {"Metafile", u"a.wmf", [] { return std::string(64, '\x01'); }, -1, -1},
        {"EnhancedMetafile", u"a.emf", [] { return std::string(64, '\x01'); }, -1, -1},
        {"OtherExtension", u"a.txt", [] { return RgbPngBytes(2, 2, kBlack); }, -1, -1},
        {"PngThatIsAJpeg", u"a.png", [] { return JpegBytes(8, 8, false, kBlack); }, -1, -1},
        {"JpegCutInItsHeader", u"a.jpg", [] { return JpegBytes(8, 8, false, kBlack).substr(0, 40); }, -1, -1},
        {"PngCutInItsHeader", u"a.png", [] { return RgbPngBytes(8, 8, kBlack).substr(0, 20); }, -1, -1},
        {"BmpWithoutItsMark", u"a.bmp", [] { return std::string("XX") + BmpWithHeader(40, 7, 3).substr(2); }, -1, -1},
    };
}

class ImageSizeTest : public WithTestFolder, public ::testing::WithParamInterface<FileSizeCase> {
protected:
    MessageBoxRecorder boxes;
};

TEST_P(ImageSizeTest, BothOrders)
{
    const FileSizeCase& c = GetParam();
    folder.WriteFile(c.file, c.bytes());
    // No case expects 0, so an output that is left unwritten fails.
    int width = 0;
    int height = 0;
    GetImageSize(folder(c.file), width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    int first = 0;
    int second = 0;
    GetImageSizeHW(folder(c.file), first, second);
    EXPECT_EQ(first, c.height);
    EXPECT_EQ(second, c.width);
    EXPECT_EQ(boxes.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, ImageSizeTest, ::testing::ValuesIn(SizeCases()),
                         [](const ::testing::TestParamInfo<FileSizeCase>& info) { return info.param.name; });

class ImageSizeMessageTest : public WithTestFolder {
protected:
    MessageBoxRecorder boxes;
};

TEST_F(ImageSizeMessageTest, EmptyPathIsSilent)
{
    // Starting from 5 shows that the empty path really sets both outputs to -1.
    int width = 5;
    int height = 5;
    GetImageSize(CString(), width, height);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    GetImageSizeHW(CString(), height, width);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ImageSizeMessageTest, MissingFilesAreReportedInEachProbesWords)
{
    for (const char16_t* name : {u"gone.png", u"gone.jpg", u"gone.gif", u"gone.bmp"}) {
        boxes.Clear();
        const CString path = folder(name);
        int width = 0;
        int height = 0;
        GetImageSize(path, width, height);
        EXPECT_EQ(width, -1);
        EXPECT_EQ(height, -1);
        GetImageSizeHW(path, height, width);
        EXPECT_EQ(width, -1);
        // Box 0 comes from GetImageSize and box 1 from GetImageSizeHW. The count must be asserted
        // before either is indexed.
        ASSERT_EQ(boxes.Count(), 2);
        // The first is the resource text followed directly by the path.
        EXPECT_EQ(boxes[0].text.Right(path.GetLength()), path);
        if (CString(name) == u"gone.bmp") {
            EXPECT_EQ(boxes[1].text, u"Could not open file " + path);
        } else {
            EXPECT_EQ(boxes[1].text.Right(path.GetLength() + 1), u" " + path);
        }
    }
}

// A copy in the course's working folder is named as the course names it;
// a name that is no UTF-8 reads with a replacement character, never as raw
// bytes.
TEST_F(ImageSizeMessageTest, AMissingFileIsNamedAsTheAuthorKnowsIt)
{
    struct Case {
        const char* what;
        CString path;
        // Passed as the last argument. When it is empty, the message is expected to fall back on
        // the path.
        CString shown;
        std::u16string named;
    } cases[] = {
        {"a copy in the working folder", folder(u"work/images/gone.png"), u"images/gone.png", u"images/gone.png"},
        {"a name that is no UTF-8, by its path", folder(PathFromNative("caf\xe9.png")), CString(),
         folder(u"caf\uFFFD.png").str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.Clear();
        int width = 0;
        int height = 0;
        GetImageSize(c.path, width, height, c.shown);
        GetImageSizeHW(c.path, height, width, c.shown);
        ASSERT_EQ(boxes.Count(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(boxes[i].text.Right(static_cast<int>(c.named.size())).str(), c.named) << boxes[i].text.ToUtf8();
            // -1 means not found: the folder part that the shown name leaves out must not appear
            // elsewhere in the text.
            EXPECT_EQ(boxes[i].text.Find(u"work/"), -1) << boxes[i].text.ToUtf8();
        }
    }
}

} // namespace
