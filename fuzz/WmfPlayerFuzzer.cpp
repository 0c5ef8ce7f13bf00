// Feeds arbitrary bytes to the Windows metafile player, as a damaged or
// crafted clip-art file would reach it: the bytes are played into a small
// box of a memory context, once as they are and once behind a placeable
// header. The player must neither crash nor touch memory it does not own,
// and must stay quick whatever the file asks for.

#include "platform/window/DC.h"
#include "platform/window/WindowsMetafile.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

void Play(const void* data, std::size_t size)
{
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(kWidth, kHeight))
        std::abort();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    CBrush hatch(HS_DIAGCROSS, RGB(0, 0, 0));
    dc.SelectObject(&hatch);
    PlayWindowsMetafile(dc, data, size, RECT{2, 3, kWidth - 2, kHeight - 3});
    dc.DeleteDC();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Play(data, size);
    // The same records behind a placeable header whose bounds come from the input.
    std::vector<std::uint8_t> placeable{0xD7, 0xCD, 0xC6, 0x9A, 0, 0};
    for (std::size_t i = 0; i < 8; ++i)
        placeable.push_back(i < size ? data[i] : 0);
    placeable.insert(placeable.end(), {0xA0, 0x05, 0, 0, 0, 0, 0, 0});
    placeable.insert(placeable.end(), data, data + size);
    Play(placeable.data(), placeable.size());
    return 0;
}
