/*
 * Decodes a GIF in two stages: the record loop first writes the images into a canvas of colour
 * indexes, then Draw converts the finished canvas to colours and feeds the sink. The colours wait
 * until the end because the map and the transparent index can change with later records. DecodeGif
 * and ReadGifSize open and close the giflib handle around their work, and failures come back as
 * PictureError values. The sink sees nothing unless the whole record loop has succeeded.
 */
#include "imaging/GifDecoder.h"

#include <algorithm>
#include <gif_lib.h>
#include <memory>
#include <new>
#include <vector>

namespace {

// The callback through which giflib reads. UserData is the FILE pointer given to DGifOpen, and a
// short count tells the library that the data ran out.
int ReadFromFile(GifFileType* gif, GifByteType* out, int count)
{
    return static_cast<int>(std::fread(out, 1, static_cast<std::size_t>(count), static_cast<std::FILE*>(gif->UserData)));
}

GifFileType* OpenGif(std::FILE* file)
{
    int error = 0;
    return DGifOpen(file, ReadFromFile, &error);
}

// Releases giflib's handle only. The FILE was supplied through a read callback, so it stays open
// for the caller to close.
bool CloseGif(GifFileType* gif)
{
    int error = 0;
    return DGifCloseFile(gif, &error) != GIF_ERROR;
}

// The logical screen as colour indexes. A row is made when an image first
// writes into it, so a damaged header that claims a huge screen costs no
// memory before its lines are read.
class GifCanvas {
public:
    GifCanvas(int width, int height, GifByteType background)
        : m_width(width), m_height(height), m_background(background)
    {
    }

    // Must succeed before Row or Existing is called, as both index m_rows without a check. It is
    // separate from the constructor so that lack of memory comes back as false.
    bool MakeRowTable()
    {
        try {
            m_rows.resize(static_cast<std::size_t>(m_height));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    // The row, made filled with the background index when it is new; null
    // when its memory cannot be had.
    GifByteType* Row(int y)
    {
        std::unique_ptr<GifByteType[]>& row = m_rows[static_cast<std::size_t>(y)];
        if (!row) {
            row.reset(new (std::nothrow) GifByteType[static_cast<std::size_t>(m_width) + 1]);
            if (!row) {
                return nullptr;
            }
            std::fill_n(row.get(), m_width, m_background);
        }
        return row.get();
    }

    // The row as it is, null when no image has written into it.
    const GifByteType* Existing(int y) const { return m_rows[static_cast<std::size_t>(y)].get(); }

    GifByteType Background() const { return m_background; }

private:
    int m_width;
    int m_height;
    GifByteType m_background;
    std::vector<std::unique_ptr<GifByteType[]>> m_rows;
};

// One setting for the whole file: later extensions overwrite earlier ones, and what stands after
// the last record applies to the entire canvas. Index -1 means that none has been named yet.
struct Transparency {
    bool on = false;
    int index = -1;
};

PictureError ReadImage(GifFileType* gif, GifCanvas& canvas)
{
    if (DGifGetImageDesc(gif) == GIF_ERROR) {
        return PictureFailure::GifImageDesc;
    }
    const GifImageDesc& image = gif->Image;
    // This check keeps the row numbers and the write of Width bytes from Left inside the canvas,
    // which does no checks itself.
    if (image.Left + image.Width > gif->SWidth || image.Top + image.Height > gif->SHeight) {
        return PictureFailure::GifNotConfined;
    }
    // Interlaced lines arrive in four passes. For a height of 10 they fill rows 0 and 8, then 4,
    // then 2 and 6, then 1, 3, 5, 7 and 9.
    static constexpr int kFirstRow[] = {0, 4, 2, 1};
    static constexpr int kRowStep[] = {8, 8, 4, 2};
    const int passes = image.Interlace ? 4 : 1;
    // Lines decoded so far, in file order. With interlacing this differs from the row number, so a
    // failure reports both.
    long count = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const int first = image.Interlace ? kFirstRow[pass] : 0;
        const int step = image.Interlace ? kRowStep[pass] : 1;
        for (int y = image.Top + first; y < image.Top + image.Height; y += step) {
            GifByteType* row = canvas.Row(y);
            if (row == nullptr) {
                return PictureFailure::GifRowMemory;
            }
            // Indexes are written as they come, the transparent one included, so a later image
            // replaces whatever an earlier one left in its rectangle.
            if (DGifGetLine(gif, row + image.Left, image.Width) == GIF_ERROR) {
                PictureError error(PictureFailure::GifLine);
                error.interlaced = image.Interlace;
                error.row = y;
                error.column = image.Left;
                error.count = count;
                return error;
            }
            ++count;
        }
    }
    return {};
}

// Every extension, whatever its code, sets the transparency from its blocks:
// bit 0 of a block's first byte switches it, the fourth byte names the index.
PictureError ReadExtension(GifFileType* gif, Transparency& transparency)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
        return PictureFailure::GifExtension;
    }
    while (block != nullptr) {
        // Byte 0 of a block is its length, so the data starts at block[1]. The bytes 4, 1, 10, 0,
        // 7 switch transparency on with index 7. A block that is too short, or that switches it
        // off, leaves the old index in place.
        const int length = block[0];
        if (length >= 1) {
            transparency.on = (block[1] & 1) != 0;
            if (transparency.on && length >= 4) {
                transparency.index = block[4];
            }
        }
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
            return PictureFailure::GifExtensionNext;
        }
    }
    return {};
}

// Runs until the terminator record. A file that ends without one fails when the next record type
// is read, and its images are then not drawn.
PictureError ReadRecords(GifFileType* gif, GifCanvas& canvas, Transparency& transparency)
{
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            return PictureFailure::GifRecordType;
        }
        PictureError error;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            error = ReadImage(gif, canvas);
        } else if (type == EXTENSION_RECORD_TYPE) {
            error = ReadExtension(gif, transparency);
        }
        if (error.Failed()) {
            return error;
        }
    } while (type != TERMINATE_RECORD_TYPE);
    return {};
}

PictureError Draw(GifFileType* gif, const GifCanvas& canvas, const Transparency& transparency, COLORREF transparent,
                  PictureRowSink& sink)
{
    // giflib's Image still describes the last image read, so its own map, if it has one, colours
    // the whole canvas.
    const ColorMapObject* map = gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap;
    if (map == nullptr || map->Colors == nullptr) {
        return PictureFailure::Unreadable;
    }
    // One lookup from index to colour, with the transparent index and the
    // indexes beyond the map (drawn black) settled once.
    BYTE colours[256][3] = {};
    for (int i = 0; i < 256 && i < map->ColorCount; ++i) {
        colours[i][0] = map->Colors[i].Red;
        colours[i][1] = map->Colors[i].Green;
        colours[i][2] = map->Colors[i].Blue;
    }
    // This has to follow the copy of the map, which would otherwise overwrite the entry. The index
    // may also lie beyond the map's own colours.
    if (transparency.on && transparency.index >= 0 && transparency.index < 256) {
        colours[transparency.index][0] = GetRValue(transparent);
        colours[transparency.index][1] = GetGValue(transparent);
        colours[transparency.index][2] = GetBValue(transparent);
    }
    const int width = gif->SWidth;
    const int height = gif->SHeight;
    if (!sink.Begin(width, height)) {
        return PictureFailure::Unreadable;
    }
    std::vector<BYTE> rgb;
    try {
        rgb.resize(static_cast<std::size_t>(width) * 3 + 3);
    } catch (const std::bad_alloc&) {
        return PictureFailure::GifMemory;
    }
    for (int y = 0; y < height; ++y) {
        // Rows the sink does not want are skipped before any conversion is done.
        if (!sink.WantsRow(y)) {
            continue;
        }
        const GifByteType* row = canvas.Existing(y);
        for (int x = 0; x < width; ++x) {
            // A row no image touched has no memory, and the background index stands in for each of
            // its pixels.
            const BYTE* c = colours[row != nullptr ? row[x] : canvas.Background()];
            rgb[static_cast<std::size_t>(x) * 3] = c[0];
            rgb[static_cast<std::size_t>(x) * 3 + 1] = c[1];
            rgb[static_cast<std::size_t>(x) * 3 + 2] = c[2];
        }
        sink.Row(y, rgb.data(), 3);
    }
    return {};
}

PictureError DecodeOpen(GifFileType* gif, COLORREF transparent, PictureRowSink& sink)
{
    const int background = gif->SBackGroundColor;
    // A background index outside 0 to 255 falls back to 0, so it can index the 256-entry colour
    // table.
    GifCanvas canvas(gif->SWidth, gif->SHeight, static_cast<GifByteType>(background >= 0 && background < 256 ? background : 0));
    if (!canvas.MakeRowTable()) {
        return PictureFailure::GifMemory;
    }
    Transparency transparency;
    const PictureError error = ReadRecords(gif, canvas, transparency);
    if (error.Failed()) {
        return error;
    }
    return Draw(gif, canvas, transparency, transparent, sink);
}

} // namespace

PictureError DecodeGif(std::FILE* file, COLORREF transparent, PictureRowSink& sink)
{
    GifFileType* gif = OpenGif(file);
    if (gif == nullptr) {
        return PictureFailure::OpenFailed;
    }
    const PictureError error = DecodeOpen(gif, transparent, sink);
    // The handle is closed whether or not decoding worked. A decoding failure takes precedence
    // over a closing failure, which is reported even though the sink has its rows by then.
    const bool closed = CloseGif(gif);
    if (error.Failed()) {
        return error;
    }
    return closed ? PictureError() : PictureError(PictureFailure::GifClose);
}

PictureError ReadGifSize(std::FILE* file, int& width, int& height)
{
    GifFileType* gif = OpenGif(file);
    if (gif == nullptr) {
        return PictureFailure::OpenFailed;
    }
    // Opening has already read the logical screen descriptor, so no record needs to be read for
    // the size.
    width = gif->SWidth;
    height = gif->SHeight;
    return CloseGif(gif) ? PictureError() : PictureError(PictureFailure::GifClose);
}
