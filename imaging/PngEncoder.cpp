/*
 * Encodes pictures through libpng, EncodePng into a byte vector and WritePalettePng into an open
 * file. Both check their input, create a PngWrite and pass it to a Run function, which sets the
 * jump point and then makes the calls in the order the library needs: output functions, header,
 * rows, end. An error in the library or in a write callback jumps back there and becomes false;
 * what was written up to then stays in the vector or the file.
 */
#include "imaging/PngEncoder.h"

#include "imaging/PngErrorJump.h"

#include <new>
#include <png.h>

namespace {

void WriteToMemory(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<std::vector<BYTE>*>(png_get_io_ptr(png));
    // The failure is noted in a flag and raised after the handler, since png_error leaves by a
    // jump, which must not cut across a catch block still at work.
    bool stored = true;
    try {
        out->insert(out->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    if (!stored) {
        png_error(png, "Out of memory");
    }
}

// Needed although there is nothing to flush: given a null pointer, libpng would install its own
// flush, which takes the io pointer for a FILE.
void FlushMemory(png_structp) {}

// Unlike the library's own writer, a short write is an error.
void WriteToFile(png_structp png, png_bytep data, png_size_t count)
{
    if (std::fwrite(data, 1, count, static_cast<std::FILE*>(png_get_io_ptr(png))) != count) {
        png_error(png, "Write Error");
    }
}

void FlushFile(png_structp png)
{
    // fwrite may only have filled the stream's buffer, so fflush can bring out a failure that
    // WriteToFile did not see.
    if (std::fflush(static_cast<std::FILE*>(png_get_io_ptr(png))) != 0) {
        png_error(png, "Write Error");
    }
}

// The library objects, outside the frame that calls setjmp.
struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;

    PngWrite()
    {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
        if (png != nullptr) {
            info = png_create_info_struct(png);
        }
    }
    ~PngWrite() { png_destroy_write_struct(&png, &info); }
    // Must be true before a Run function is called, as that reaches into png for its jump buffer
    // at once.
    bool Ready() const { return png != nullptr && info != nullptr; }
};

bool RunEncodeRgb(PngWrite& w, const PictureSurface& surface, std::vector<BYTE>& out)
{
    if (setjmp(png_jmpbuf(w.png)) != 0) {
        return false;
    }
    png_set_write_fn(w.png, &out, WriteToMemory, FlushMemory);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(surface.Width()), static_cast<png_uint_32>(surface.Height()),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    for (int y = 0; y < surface.Height(); ++y) {
        png_write_row(w.png, surface.Row(y));
    }
    png_write_end(w.png, nullptr);
    return true;
}

bool RunWritePalette(PngWrite& w, std::FILE* file, int width, int height, const png_color* colours,
                     bool transparentFirst, const std::vector<BYTE>& indexes)
{
    if (setjmp(png_jmpbuf(w.png)) != 0) {
        return false;
    }
    png_set_write_fn(w.png, file, WriteToFile, FlushFile);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // All 256 entries are written, used or not, so every value an index byte can hold has a
    // colour.
    png_set_PLTE(w.png, w.info, colours, 256);
    // A single alpha value covers index 0; palette entries without one count as opaque.
    png_byte alpha = 0;
    if (transparentFirst) {
        png_set_tRNS(w.png, w.info, &alpha, 1, nullptr);
    }
    png_write_info(w.png, w.info);
    for (int y = 0; y < height; ++y) {
        png_write_row(w.png, indexes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
    }
    png_write_end(w.png, nullptr);
    png_write_flush(w.png);
    return true;
}

} // namespace

bool EncodePng(const PictureSurface& surface, std::vector<BYTE>& out)
{
    out.clear();
    if (surface.IsEmpty()) {
        return false;
    }
    PngWrite w;
    return w.Ready() && RunEncodeRgb(w, surface, out);
}

bool WritePalettePng(std::FILE* file, int width, int height, const COLORREF (&palette)[256], bool transparentFirst,
                     const std::vector<BYTE>& indexes)
{
    // Multiplied as size_t because 50000 x 50000 is already past an int. Too few indexes would
    // have the last rows read behind the vector; surplus ones are ignored.
    if (file == nullptr || width <= 0 || height <= 0 ||
        indexes.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    png_color colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i].red = GetRValue(palette[i]);
        colours[i].green = GetGValue(palette[i]);
        colours[i].blue = GetBValue(palette[i]);
    }
    PngWrite w;
    return w.Ready() && RunWritePalette(w, file, width, height, colours, transparentFirst, indexes);
}
