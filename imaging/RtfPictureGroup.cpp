/*
 * Turns a picture file into the text of a rich-text picture group: LoadPicture draws it into a
 * surface, EncodePng packs that, and the bytes follow the size words as hexadecimal digits. The
 * wanted sides are settled in pixels and go back to the caller so; only the group has them in
 * twips. When loading or encoding fails, the int references are left unwritten.
 */
#include "imaging/RtfPictureGroup.h"

#include "imaging/PictureLoader.h"
#include "imaging/PngEncoder.h"
#include "imaging/Twips.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// 150 pixels at 96 an inch give 2250 twips; a resolution of 0 or less counts as 96.
long long Twips(long long pixels, int logPixels)
{
    return pixels * kTwipsPerInch / (logPixels > 0 ? logPixels : 96);
}

} // namespace

CString MakeRtfPictureGroup(const CString& path, const RtfPictureSettings& settings, int& width, int& height,
                            int& wantedWidth, int& wantedHeight)
{
    PictureSurface surface;
    const PictureLoad load = LoadPicture(path, RichTextPictureOptions(settings.background, settings.buttonFace), surface);
    if (load.result != PictureLoadResult::Drawn) {
        return CString();
    }
    std::vector<BYTE> png;
    if (!EncodePng(surface, png)) {
        return CString();
    }
    const long long w = surface.Width();
    const long long h = surface.Height();
    width = static_cast<int>(w);
    height = static_cast<int>(h);

    long long wanted[2] = {wantedWidth, wantedHeight};
    const bool widthSet = wanted[0] > -1;
    const bool heightSet = wanted[1] > -1;
    if (!widthSet && !heightSet) {
        wanted[0] = w;
        wanted[1] = h;
    } else if (widthSet && !heightSet) {
        // A 200 x 100 picture wanted 50 wide becomes 25 high. Neither divisor can be 0, as
        // EncodePng has refused an empty surface.
        wanted[1] = wanted[0] * h / w;
    } else if (!widthSet && heightSet) {
        wanted[0] = wanted[1] * w / h;
    }
    wanted[0] = std::llabs(wanted[0]);
    wanted[1] = std::llabs(wanted[1]);
    wantedWidth = static_cast<int>(wanted[0]);
    wantedHeight = static_cast<int>(wanted[1]);

    CString group;
    group.Format(u"{\\pict\\pngblip\\picwgoal%lld\\pichgoal%lld ", Twips(wanted[0], settings.logPixelsX),
                 Twips(wanted[1], settings.logPixelsY));
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string& text = group.str();
    text.reserve(text.size() + png.size() * 2 + 2);
    for (const BYTE b : png) {
        text.push_back(kHex[b >> 4]);
        text.push_back(kHex[b & 0x0F]);
    }
    text += u"} ";
    return group;
}
