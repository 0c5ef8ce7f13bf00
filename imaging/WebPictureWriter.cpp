#include "imaging/WebPictureWriter.h"

#include "imaging/JpegEncoder.h"
#include "imaging/PngEncoder.h"

#include "platform/core/AtomicFile.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::size_t kPaletteSize = 256;
constexpr std::size_t kOwnPaletteLimit = 512;

struct ColourCount {
    COLORREF colour;
    std::size_t count;
};

// The colours of the surface in the order they are first met, with their
// pixel counts; counting stops once there are more than the own-palette
// limit, since the fixed palette is used then.
std::vector<ColourCount> CountColours(const PictureSurface& surface)
{
    std::vector<ColourCount> colours;
    std::unordered_map<COLORREF, std::size_t> seen;
    for (int y = 0; y < surface.Height(); ++y) {
        const BYTE* p = surface.Row(y);
        for (int x = 0; x < surface.Width(); ++x, p += 3) {
            const COLORREF c = RGB(p[0], p[1], p[2]);
            const auto [it, added] = seen.try_emplace(c, colours.size());
            if (added) {
                colours.push_back({c, 1});
                if (colours.size() > kOwnPaletteLimit) {
                    return colours;
                }
            } else {
                ++colours[it->second].count;
            }
        }
    }
    return colours;
}

// Our own fixed palette for pictures of many colours: a 6 x 6 x 6 colour
// cube and 40 greys between its steps.
void FixedPalette(COLORREF (&palette)[kPaletteSize])
{
    std::size_t i = 0;
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                palette[i++] = RGB(static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51));
            }
        }
    }
    for (int k = 1; i < kPaletteSize; ++k) {
        const BYTE grey = static_cast<BYTE>((k * 255 + 20) / 41);
        palette[i++] = RGB(grey, grey, grey);
    }
}

int Distance(COLORREF a, COLORREF b)
{
    const int dr = GetRValue(a) - GetRValue(b);
    const int dg = GetGValue(a) - GetGValue(b);
    const int db = GetBValue(a) - GetBValue(b);
    return dr * dr + dg * dg + db * db;
}

// The first of the used entries nearest to the colour.
BYTE Nearest(const COLORREF (&palette)[kPaletteSize], std::size_t used, COLORREF colour)
{
    std::size_t best = 0;
    int bestDistance = Distance(palette[0], colour);
    for (std::size_t i = 1; i < used && bestDistance != 0; ++i) {
        const int d = Distance(palette[i], colour);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return static_cast<BYTE>(best);
}

bool MakeIndexes(const PictureSurface& surface, const COLORREF (&palette)[kPaletteSize], std::size_t used,
                 std::vector<BYTE>& indexes)
{
    try {
        indexes.resize(static_cast<std::size_t>(surface.Width()) * static_cast<std::size_t>(surface.Height()));
        std::unordered_map<COLORREF, BYTE> known;
        std::size_t at = 0;
        for (int y = 0; y < surface.Height(); ++y) {
            const BYTE* p = surface.Row(y);
            for (int x = 0; x < surface.Width(); ++x, p += 3) {
                const COLORREF c = RGB(p[0], p[1], p[2]);
                auto it = known.find(c);
                if (it == known.end()) {
                    it = known.emplace(c, Nearest(palette, used, c)).first;
                }
                indexes[at++] = it->second;
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Writes the picture through the writer; it takes the place of the file at
// `path` only when whole, so a failure or a full disk leaves that file.
template <class Write>
WebPictureWrite WriteFile(const CString& path, Write write)
{
    AtomicFile file;
    if (!file.Open(path)) {
        return WebPictureWrite::NotCreated;
    }
    return write(file.GetStream()) && file.Commit() ? WebPictureWrite::Written : WebPictureWrite::Failed;
}

} // namespace

WebPictureWrite WriteWebPng(const PictureSurface& surface, const CString& path, COLORREF background, bool transparent)
{
    if (surface.IsEmpty()) {
        return WebPictureWrite::Failed;
    }
    COLORREF palette[kPaletteSize] = {};
    std::size_t used = kPaletteSize;
    std::vector<BYTE> indexes;
    try {
        std::vector<ColourCount> colours = CountColours(surface);
        if (colours.size() <= kOwnPaletteLimit) {
            if (colours.size() > kPaletteSize - 1) {
                // The most frequent colours stay; equal counts keep the order met.
                std::stable_sort(colours.begin(), colours.end(),
                                 [](const ColourCount& a, const ColourCount& b) { return a.count > b.count; });
            }
            used = std::min(colours.size(), kPaletteSize);
            for (std::size_t i = 0; i < used; ++i) {
                palette[i] = colours[i].colour;
            }
        } else {
            FixedPalette(palette);
            background = palette[Nearest(palette, kPaletteSize, background)];
        }
    } catch (const std::bad_alloc&) {
        return WebPictureWrite::Failed;
    }
    if (!MakeIndexes(surface, palette, used, indexes)) {
        return WebPictureWrite::Failed;
    }
    // The last used entry of the background colour becomes the transparent
    // index 0; the pixels follow the exchange.
    bool transparentFirst = false;
    if (transparent) {
        for (std::size_t i = used; i-- > 0;) {
            if (palette[i] == background) {
                std::swap(palette[0], palette[i]);
                const BYTE moved = static_cast<BYTE>(i);
                for (BYTE& index : indexes) {
                    index = index == moved ? 0 : index == 0 ? moved : index;
                }
                transparentFirst = true;
                break;
            }
        }
    }
    return WriteFile(path, [&](std::FILE* file) {
        return WritePalettePng(file, surface.Width(), surface.Height(), palette, transparentFirst, indexes);
    });
}

WebPictureWrite WriteWebJpeg(const PictureSurface& surface, const CString& path)
{
    if (surface.Width() <= 2 || surface.Height() <= 2) {
        return WebPictureWrite::Failed;
    }
    return WriteFile(path, [&](std::FILE* file) {
        return WriteJpeg(file, surface, surface.Width() - 2, surface.Height() - 2, 100);
    });
}
