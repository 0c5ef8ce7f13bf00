/*
 * Parses a rich-text picture group and redraws its picture at a given size. KindOf picks the
 * format, which decides the unit of the plain sizes in ReadRtfPictureSize and whether
 * ReadRtfPicture collects any bytes. RenderRtfPicture decodes such bytes into a surface of its own
 * and stretches that into the target, one source pixel for each target pixel. Control words are
 * found by plain text search; only the data scan follows the braces.
 */
#include "imaging/RtfPictureReader.h"

#include "imaging/JpegDecoder.h"
#include "imaging/PictureSampling.h"
#include "imaging/PngDecoder.h"
#include "imaging/Twips.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kInchesPerMillimetre = 0.03937007874015748;

// The number after a control word that occurs at index 1 or later.
bool ReadControlNumber(const CString& group, const char16_t* word, long& value)
{
    const int at = group.Find(word);
    if (at < 1) {
        return false;
    }
    // Stands when no number follows the word, which still counts as found: ReadSide then sets the
    // side to 0 instead of keeping it.
    value = 0;
    ScanFormat(group.Mid(at + static_cast<int>(std::char_traits<char16_t>::length(word))).GetString(), u"%ld", &value);
    return true;
}

// A size the group gives, cut toward zero; a number past what an int holds,
// which any group may carry, gives the int's limit.
int SideOf(double size)
{
    return static_cast<int>(std::clamp(size, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

void ReadSide(const CString& group, const char16_t* goalWord, const char16_t* sizeWord, bool sizeInPixels,
              int logPixels, int& side)
{
    long value = 0;
    // The goal word has to be tried first: a search for \picw would also stop at \picwgoal, which
    // begins with the same letters. 2880 twips at 96 pixels an inch give 192.
    if (ReadControlNumber(group, goalWord, value)) {
        side = SideOf(static_cast<double>(value) * logPixels / kTwipsPerInch);
    } else if (ReadControlNumber(group, sizeWord, value)) {
        // The factor is for whole millimetres and the value counts hundredths, so the division by
        // 100 comes last: 5000 at 96 pixels an inch gives 18897, then 188.
        side = sizeInPixels ? SideOf(static_cast<double>(value))
                            : SideOf(static_cast<double>(value) * logPixels * kInchesPerMillimetre) / 100;
    }
}

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

// The first match in this order wins, wherever the words stand in the text, nested groups
// included.
RtfPictureFormat KindOf(const CString& group)
{
    if (group.Find(u"\\pngblip") >= 1) {
        return RtfPictureFormat::Png;
    }
    if (group.Find(u"\\jpegblip") >= 1) {
        return RtfPictureFormat::Jpeg;
    }
    if (group.Find(u"\\wmetafile8") >= 1) {
        return RtfPictureFormat::Wmf;
    }
    if (group.Find(u"\\emfblip") >= 1) {
        return RtfPictureFormat::Emf;
    }
    return RtfPictureFormat::None;
}

} // namespace

void ReadRtfPictureSize(const CString& group, int logPixelsX, int logPixelsY, int& width, int& height)
{
    const RtfPictureFormat kind = KindOf(group);
    // A group of no known kind has its sizes read as pixels too.
    const bool pixels = kind != RtfPictureFormat::Wmf && kind != RtfPictureFormat::Emf;
    ReadSide(group, u"\\picwgoal", u"\\picw", pixels, logPixelsX, width);
    ReadSide(group, u"\\pichgoal", u"\\pich", pixels, logPixelsY, height);
}

RtfPictureData ReadRtfPicture(const CString& group)
{
    RtfPictureData picture;
    picture.kind = KindOf(group);
    if (picture.kind == RtfPictureFormat::None) {
        return picture;
    }
    const std::u16string& text = group.str();
    const std::size_t end = text.size();
    // Steps past the group's own opening brace, so that depth 0 means its own level; text without
    // a brace is read from the start.
    std::size_t i = text.find(u'{');
    i = i == std::u16string::npos ? 0 : i + 1;
    int depth = 0;
    // The first digit of a pair while it waits for the second, else -1. Blanks and nested groups
    // in between leave it waiting, and an odd digit at the end is dropped.
    int high = -1;
    while (i < end) {
        const char16_t c = text[i];
        if (c == u'{') {
            ++depth;
            ++i;
        } else if (c == u'}') {
            // The group's own closing brace ends the scan; text behind it is not read.
            if (depth == 0) {
                break;
            }
            --depth;
            ++i;
        } else if (c == u'\\') {
            // A control word with its number and one delimiting blank, or a
            // control symbol.
            ++i;
            // Skipped as a whole, or the c and the 300 of \picw300 would pass for data. Digits
            // that touch the word are taken as part of it, so data must be set off by a blank, a
            // line break or a brace.
            if (i < end && ((text[i] >= u'a' && text[i] <= u'z') || (text[i] >= u'A' && text[i] <= u'Z'))) {
                while (i < end && ((text[i] >= u'a' && text[i] <= u'z') || (text[i] >= u'A' && text[i] <= u'Z'))) {
                    ++i;
                }
                if (i < end && text[i] == u'-') {
                    ++i;
                }
                while (i < end && text[i] >= u'0' && text[i] <= u'9') {
                    ++i;
                }
                if (i < end && text[i] == u' ') {
                    ++i;
                }
            } else if (i < end) {
                ++i;
            }
        } else {
            const int value = depth == 0 ? HexValue(c) : -1;
            if (value >= 0) {
                if (high < 0) {
                    high = value;
                } else {
                    // The digits 4 and a make 4 << 4 | 10 = 74.
                    picture.data.push_back(static_cast<BYTE>(high << 4 | value));
                    high = -1;
                }
            }
            ++i;
        }
    }
    return picture;
}

bool RenderRtfPicture(const RtfPictureData& picture, int width, int height, COLORREF background, PictureSurface& out)
{
    // Emptied first, so that every false return leaves out empty.
    out.Release();
    if (width <= 0 || height <= 0 || picture.data.empty()) {
        return false;
    }
    PictureSurface whole;
    PictureSampler sampler(whole, background);
    bool decoded = false;
    if (picture.kind == RtfPictureFormat::Png) {
        decoded = DecodePng(picture.data.data(), picture.data.size(), background, sampler);
    } else if (picture.kind == RtfPictureFormat::Jpeg) {
        decoded = DecodeJpeg(picture.data.data(), picture.data.size(), sampler);
    }
    // Create comes last in the test, so the target is allocated only for a picture that was
    // decoded. A metafile ends here, with decoded still false.
    if (!decoded || whole.IsEmpty() || !out.Create(width, height, background)) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        // With 100 source rows shown in 40, row 39 takes source row 97; as y stays below height,
        // the result stays below the source height. long long keeps the product from overflowing
        // an int.
        const BYTE* in = whole.Row(static_cast<int>(static_cast<long long>(y) * whole.Height() / height));
        BYTE* row = out.Row(y);
        for (int x = 0; x < width; ++x, row += 3) {
            const BYTE* p = in + static_cast<std::size_t>(static_cast<long long>(x) * whole.Width() / width) * 3;
            row[0] = p[0];
            row[1] = p[1];
            row[2] = p[2];
        }
    }
    return true;
}
