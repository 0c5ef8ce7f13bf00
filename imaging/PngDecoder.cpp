/*
 * Runs libpng over a file or a block of memory and hands 8-bit rows to a sink, or reads just the
 * size. An entry point fills a PngSource, Open checks the signature and creates the library
 * objects, and a Run function sets the jump point before it lets libpng read. A libpng error lands
 * at that point and becomes false. The PngDecode belongs to the caller of the Run function, so its
 * destructor frees objects and buffers after a jump as well as after success.
 */
#include "imaging/PngDecoder.h"

#include "imaging/PngErrorJump.h"

#include <cstring>
#include <new>
#include <png.h>
#include <vector>

namespace {

constexpr std::size_t kSignatureSize = 8;

// A cursor over bytes it does not own. offset never passes size, which keeps the subtraction in
// ReadFromMemory from wrapping.
struct MemoryReader {
    const BYTE* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding count to offset, a sum that could wrap.
    // png_error jumps away, so the copy runs only when all the bytes are there.
    if (count > reader->size - reader->offset) {
        png_error(png, "Read Error");
    }
    std::memcpy(out, reader->data + reader->offset, count);
    reader->offset += count;
}

// The file is used when set, else the memory; a null file therefore ends in Open's size check with
// size 0. libpng keeps a pointer to memory, so the source must live as long as the decode.
struct PngSource {
    std::FILE* file = nullptr;
    MemoryReader memory;
};

// Everything that must outlive a jump out of libpng lives here, outside the
// frame that calls setjmp.
struct PngDecode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<BYTE> rows;
    std::vector<png_bytep> rowPointers;

    // Also copes with a pair that Open left half made, since the library accepts null objects
    // here.
    ~PngDecode() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Checks the signature and creates the library objects.
bool Open(PngDecode& d, PngSource& source)
{
    png_byte signature[kSignatureSize];
    if (source.file != nullptr) {
        if (std::fread(signature, 1, kSignatureSize, source.file) != kSignatureSize) {
            return false;
        }
    } else {
        if (source.memory.size < kSignatureSize) {
            return false;
        }
        std::memcpy(signature, source.memory.data, kSignatureSize);
        source.memory.offset = kSignatureSize;
    }
    if (png_sig_cmp(signature, 0, kSignatureSize) != 0) {
        return false;
    }
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (d.png == nullptr) {
        return false;
    }
    d.info = png_create_info_struct(d.png);
    if (d.info == nullptr) {
        return false;
    }
    if (source.file != nullptr) {
        png_init_io(d.png, source.file);
    } else {
        png_set_read_fn(d.png, &source.memory, ReadFromMemory);
    }
    // Both branches have used up the 8 signature bytes; without this call libpng would look for
    // them in the bytes that follow.
    png_set_sig_bytes(d.png, static_cast<int>(kSignatureSize));
    return true;
}

// Must run after png_read_info, which supplies the header values asked for here, and before
// png_read_update_info, which works the requests into the row size and channel count.
void SetTransformations(PngDecode& d, COLORREF defaultBackground)
{
    png_structp png = d.png;
    png_infop info = d.info;
    const int bitDepth = png_get_bit_depth(png, info);
    const int colourType = png_get_color_type(png, info);
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (bitDepth < 8) {
        png_set_expand(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
        png_set_tRNS_to_alpha(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    png_color_16p fileBackground = nullptr;
    if (png_get_bKGD(png, info, &fileBackground) != 0 && fileBackground != nullptr) {
        // The 1 says that the file's colour is still in the file's own format, such as a palette
        // index, and has to be expanded. The default below is already RGB for the screen, hence
        // its 0.
        png_set_background(png, fileBackground, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
    } else {
        png_color_16 background{};
        background.red = GetRValue(defaultBackground);
        background.green = GetGValue(defaultBackground);
        background.blue = GetBValue(defaultBackground);
        background.gray = background.red;
        png_set_background(png, &background, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    }
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma) != 0) {
        png_set_gamma(png, 2.2, fileGamma);
    }
}

// Reads the rows of an interlaced picture: every pass revisits every row, so
// a row the sink wants keeps its own buffer; the others share a scratch row.
bool ReadInterlaced(PngDecode& d, int height, int passes, std::size_t rowBytes, int channels, PictureRowSink& sink)
{
    std::size_t wanted = 0;
    for (int y = 0; y < height; ++y) {
        wanted += sink.WantsRow(y) ? 1 : 0;
    }
    try {
        // One row more than wanted, for the scratch row: with 3 rows wanted the buffer holds 4,
        // and scratch starts at 3 * rowBytes.
        d.rows.assign((wanted + 1) * rowBytes, 0);
        d.rowPointers.assign(static_cast<std::size_t>(height), nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    }
    BYTE* scratch = d.rows.data() + wanted * rowBytes;
    std::size_t next = 0;
    for (int y = 0; y < height; ++y) {
        // WantsRow must answer as it did in the counting loop; more rows wanted now would push
        // next past the buffer.
        d.rowPointers[static_cast<std::size_t>(y)] = sink.WantsRow(y) ? d.rows.data() + rowBytes * next++ : scratch;
    }
    // A pass fills in only its own pixels, so each row has to come back to the buffer that holds
    // the pixels of the passes before.
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            png_read_row(d.png, d.rowPointers[static_cast<std::size_t>(y)], nullptr);
        }
    }
    // Rows go to the sink only now, as they have gaps until the last pass is through.
    for (int y = 0; y < height; ++y) {
        if (d.rowPointers[static_cast<std::size_t>(y)] != scratch) {
            sink.Row(y, d.rowPointers[static_cast<std::size_t>(y)], channels);
        }
    }
    return true;
}

bool RunPngDecode(PngDecode& d, COLORREF defaultBackground, PictureRowSink& sink)
{
    // The jump point is set here and not in Open, because jumping into a function that has already
    // returned is undefined.
    if (setjmp(png_jmpbuf(d.png)) != 0) {
        return false;
    }
    png_read_info(d.png, d.info);
    SetTransformations(d, defaultBackground);
    // Has to be asked for before png_read_update_info. The answer is 7 passes for an interlaced
    // picture and 1 for any other.
    const int passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    const int width = static_cast<int>(png_get_image_width(d.png, d.info));
    const int height = static_cast<int>(png_get_image_height(d.png, d.info));
    const std::size_t rowBytes = png_get_rowbytes(d.png, d.info);
    const int channels = png_get_channels(d.png, d.info);
    // The sink may count on three bytes a pixel or more: a row of 100 pixels with 3 channels needs
    // at least 300 bytes.
    if (channels < 3 || rowBytes < static_cast<std::size_t>(width) * static_cast<std::size_t>(channels)) {
        return false;
    }
    if (!sink.Begin(width, height)) {
        return false;
    }
    if (passes > 1) {
        if (!ReadInterlaced(d, height, passes, rowBytes, channels, sink)) {
            return false;
        }
    } else {
        try {
            d.rows.assign(rowBytes, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        // One buffer serves all rows in turn, so the sink must use the bytes before Row returns.
        // Every row is offered here, wanted or not, unlike in ReadInterlaced.
        for (int y = 0; y < height; ++y) {
            png_read_row(d.png, d.rows.data(), nullptr);
            sink.Row(y, d.rows.data(), channels);
        }
    }
    // Reads on to the end chunk, so a file cut off behind its last row still gives false, although
    // the sink has had all its rows by then.
    png_read_end(d.png, nullptr);
    return true;
}

bool DecodePngSource(PngSource& source, COLORREF defaultBackground, PictureRowSink& sink)
{
    PngDecode d;
    return Open(d, source) && RunPngDecode(d, defaultBackground, sink);
}

bool RunPngReadSize(PngDecode& d, int& width, int& height)
{
    if (setjmp(png_jmpbuf(d.png)) != 0) {
        return false;
    }
    // Stops before the image data, so no pixel is decoded for the size.
    png_read_info(d.png, d.info);
    width = static_cast<int>(png_get_image_width(d.png, d.info));
    height = static_cast<int>(png_get_image_height(d.png, d.info));
    return true;
}

} // namespace

bool DecodePng(std::FILE* file, COLORREF defaultBackground, PictureRowSink& sink)
{
    PngSource source;
    source.file = file;
    return DecodePngSource(source, defaultBackground, sink);
}

bool DecodePng(const BYTE* data, std::size_t size, COLORREF defaultBackground, PictureRowSink& sink)
{
    if (data == nullptr) {
        return false;
    }
    PngSource source;
    source.memory.data = data;
    source.memory.size = size;
    return DecodePngSource(source, defaultBackground, sink);
}

bool ReadPngSize(std::FILE* file, int& width, int& height)
{
    PngSource source;
    source.file = file;
    PngDecode d;
    int w = 0;
    int h = 0;
    if (!Open(d, source) || !RunPngReadSize(d, w, h)) {
        return false;
    }
    width = w;
    height = h;
    return true;
}
