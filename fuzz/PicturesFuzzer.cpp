// Feeds arbitrary bytes to the pictures a course can name or the author can
// paste: the first byte picks the reader. A PNG, JPEG, GIF or BMP file
// (picked by its own first byte, so that real pictures are their own seeds)
// is probed for its size, drawn into a small box as the picture window draws
// it, and made into a rich-text picture group, which must then read back and
// draw. Anything else is read as a rich-text picture group, its size and
// data taken and drawn. Nothing may crash, touch memory it does not own, or
// take long.
//
// A picture of a few bytes may claim any size, and the readers take memory
// for the size it claims; they refuse a picture whose memory cannot be had
// by catching the failed allocation, which the sanitizers' allocator ends the
// run for instead. So a picture whose probed size passes kMostPixels is only
// probed, not drawn.

#include "FuzzFolders.h"
#include "FuzzProgram.h"
#include "imaging/ImageSize.h"
#include "imaging/PictureLoader.h"
#include "imaging/RtfPictureGroup.h"
#include "imaging/RtfPictureReader.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

constexpr COLORREF kFace = RGB(192, 192, 192);
// The rich-text pictures are drawn no larger than this, as the web picture
// dialog's preview is.
constexpr int kMostSide = 96;
constexpr long long kMostPixels = 1 << 22;

std::filesystem::path g_root;

void RemoveOwnFolders()
{
    if (!g_root.empty())
        DeleteTree(CString(g_root.u16string()));
}

const char* ExtensionOf(std::uint8_t first)
{
    switch (first) {
    case 0x89:
        return "png";
    case 0xFF:
        return "jpg";
    case 'G':
        return "gif";
    case 'B':
        return "bmp";
    case '{':
        return nullptr;
    default:
        break;
    }
    static const char* const kOthers[] = {"png", "jpeg", "gif", "bmp", nullptr};
    return kOthers[first % std::size(kOthers)];
}

CString WritePicture(const char* name, const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path path = g_root / name;
    WriteFuzzFile(path, data, size);
    return CString(path.u16string());
}

// Probes the picture; false when it claims more than kMostPixels.
bool ProbedSmall(const CString& path)
{
    int width = 0;
    int height = 0;
    GetImageSize(path, width, height);
    return static_cast<long long>(std::abs(width)) * std::abs(height) <= kMostPixels;
}

void DrawGroup(const CString& group, int width, int height)
{
    const RtfPictureData picture = ReadRtfPicture(group);
    const char* name = picture.kind == RtfPictureFormat::Png ? "group.png" : "group.jpg";
    if (!ProbedSmall(WritePicture(name, picture.data.data(), picture.data.size())))
        return;
    PictureSurface surface;
    RenderRtfPicture(picture, std::clamp(width, 0, kMostSide), std::clamp(height, 0, kMostSide), kFace, surface);
}

void ReadPictureFile(const std::uint8_t* data, std::size_t size, const char* extension)
{
    const CString name = WritePicture((std::string("picture.") + extension).c_str(), data, size);
    if (!ProbedSmall(name))
        return;

    PictureSurface box;
    LoadPicture(name, PictureWindowOptions(RECT{0, 0, 60, 40}, 1, kFace), box);

    RtfPictureSettings settings;
    int width = 0;
    int height = 0;
    int wantedWidth = -1;
    int wantedHeight = size % 2 ? 30 : -1;
    const CString group = MakeRtfPictureGroup(name, settings, width, height, wantedWidth, wantedHeight);
    if (group.IsEmpty())
        return;
    // A group the program made from a picture it could draw must draw again.
    const RtfPictureData picture = ReadRtfPicture(group);
    PictureSurface again;
    if (picture.kind != RtfPictureFormat::Png ||
        !RenderRtfPicture(picture, std::min(width, kMostSide), std::min(height, kMostSide), kFace, again))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_root = MakeOwnFolders();
    std::atexit(RemoveOwnFolders);
    UseProgramHeadless();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (const char* extension = ExtensionOf(data[0])) {
        ReadPictureFile(data, size, extension);
        return 0;
    }
    const CString group = MultiByteToWide(CP_ACP, std::string_view(reinterpret_cast<const char*>(data), size));
    int width = kMostSide;
    int height = kMostSide / 2;
    ReadRtfPictureSize(group, 96, 96, width, height);
    DrawGroup(group, width, height);
    return 0;
}
