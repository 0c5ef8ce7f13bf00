/*
 * Pins down which message a picture failure gives for a given owner and how it is worded. The
 * table goes through PictureFailureMessage, which returns the text, the box type and whether to
 * show it at all. The last test goes through ShowPictureFailure instead and counts the boxes that
 * reach a handler it installs, so it has to put the earlier handler back before it ends.
 */
#include "imaging/PictureMessages.h"

#include "platform/core/MessageBox.h"

#include <gtest/gtest.h>

namespace {

struct MessageCase {
    PictureOwner owner;
    PictureFormat format;
    PictureFailure failure;
    bool shown;
    const char16_t* text; // null: the owner's resource string, not checked here
    UINT type;
};

constexpr auto B = PictureOwner::Button;
constexpr auto W = PictureOwner::Window;
constexpr auto P = PictureOwner::Preview;
constexpr auto R = PictureOwner::RichText;
// The two size probes are separate owners with different wording: for GifClose the first gives
// IDC_IMGERROR, the second Error at DGifCloseFile.
constexpr auto S = PictureOwner::SizeProbe;
constexpr auto H = PictureOwner::SizeProbeHW;
constexpr auto Gif = PictureFormat::Gif;
constexpr auto Bmp = PictureFormat::Bmp;
constexpr UINT Info = MB_OK | MB_ICONINFORMATION;

class PictureMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(PictureMessageTest, OwnersWording)
{
    const MessageCase& c = GetParam();
    const PictureMessage m = PictureFailureMessage(c.owner, c.format, c.failure, u"/p/x");
    EXPECT_EQ(m.shown, c.shown);
    // The type of a hidden message is left open, so the 0 in rows with shown false is never
    // compared.
    if (c.shown) {
        EXPECT_EQ(m.type, c.type);
    }
    if (c.text != nullptr) {
        EXPECT_EQ(m.text, c.text);
    }
}

// The wording depends on owner and failure together. Window answers image error to GifMemory but
// IDC_IMGERROR to GifImageDesc, while Preview has a sentence of its own for each. Only the
// OpenFailed rows expect the path passed in, /p/x, at the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Failures, PictureMessageTest,
    ::testing::Values(
        MessageCase{B, Bmp, PictureFailure::DibNegativeSize, true, nullptr, Info},
        MessageCase{B, Gif, PictureFailure::GifLine, true, nullptr, MB_OK},
        MessageCase{B, Bmp, PictureFailure::DibNoPalette, false, nullptr, 0},
        MessageCase{W, Gif, PictureFailure::GifMemory, true, u"image error", MB_OK},
        MessageCase{W, Gif, PictureFailure::GifRecordType, true, u"image error", MB_OK},
        MessageCase{W, Gif, PictureFailure::GifImageDesc, true, u"IDC_IMGERROR", MB_OK},
        MessageCase{W, Gif, PictureFailure::GifExtensionNext, true, u"IDC_IMGERROR", MB_OK},
        MessageCase{W, Gif, PictureFailure::GifClose, true, u"IDC_IMGERROR", MB_OK},
        MessageCase{W, Gif, PictureFailure::OpenFailed, true, u"file open error /p/x", MB_OK},
        MessageCase{P, Gif, PictureFailure::GifMemory, true, u"Failed to allocate GIF memory required, aborted.", MB_OK},
        MessageCase{P, Gif, PictureFailure::GifRowMemory, true, u"Failed to allocate GIF memory required 3, aborted.",
                    MB_OK},
        MessageCase{P, Gif, PictureFailure::GifRecordType, true, u"Error with GIF GetRecordType", MB_OK},
        MessageCase{P, Gif, PictureFailure::GifImageDesc, true, u"Error with GIF GetImageDesc", MB_OK},
        MessageCase{R, Gif, PictureFailure::GifLine, true, u"Error at DGifGetLine", MB_OK},
        MessageCase{R, Gif, PictureFailure::GifExtension, true, u"Error at DGifGetExtension", MB_OK},
        MessageCase{R, Gif, PictureFailure::GifExtensionNext, true, u"Error at DGifGetExtensionNext", MB_OK},
        MessageCase{R, Gif, PictureFailure::GifClose, true, u"Error at DGifCloseFile", MB_OK},
        MessageCase{R, Bmp, PictureFailure::OpenFailed, true, u"Could not open file /p/x", MB_OK},
        MessageCase{R, Bmp, PictureFailure::DibNegativeSize, true, u" DIB too big ", Info},
        MessageCase{R, PictureFormat::Png, PictureFailure::Unreadable, false, nullptr, 0},
        MessageCase{S, Gif, PictureFailure::GifClose, true, u"IDC_IMGERROR", MB_OK},
        MessageCase{S, Gif, PictureFailure::Unreadable, false, nullptr, 0},
        MessageCase{H, Gif, PictureFailure::GifClose, true, u"Error at DGifCloseFile", MB_OK}));

TEST(PictureMessageTest, InterlacedLineErrorNamesRowColumnAndCount)
{
    // A bare PictureFailure, as in the table, carries no position; a PictureError does. Row 12 is
    // printed as j2 and column 3 as Col.
    PictureError error(PictureFailure::GifLine);
    error.interlaced = true;
    error.row = 12;
    error.column = 3;
    error.count = 7;
    EXPECT_EQ(PictureFailureMessage(PictureOwner::Preview, Gif, error, u"x").text,
              u"Error at DGifGetLine j2=12, Col=3, count=7");
}

TEST(PictureMessageTest, WindowShowsItsGifCloseFailureEveryTime)
{
    std::vector<CString> shown;
    // The lambda holds shown by reference, so it must not stay installed after this test returns.
    const MessageBoxHandler previous = SetMessageBoxHandler([&](const CString& text, UINT, UINT) {
        shown.push_back(text);
        return IDOK;
    });
    int errorShown = 0;
    // errorShown is carried from call to call: the repeated GifLine adds no box, yet both GifClose
    // calls do, giving 1 + 2 = 3.
    ShowPictureFailure(W, Gif, PictureFailure::GifLine, u"x", &errorShown);
    ShowPictureFailure(W, Gif, PictureFailure::GifLine, u"x", &errorShown);
    ShowPictureFailure(W, Gif, PictureFailure::GifClose, u"x", &errorShown);
    ShowPictureFailure(W, Gif, PictureFailure::GifClose, u"x", &errorShown);
    SetMessageBoxHandler(previous);
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(errorShown, 1);
}

} // namespace
