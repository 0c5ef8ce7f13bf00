/*
 * Writes the top-left part of a surface to an open stream as an RGB JPEG, one row per library
 * call. WriteJpeg checks the size, installs the error handlers and owns the library objects, while
 * RunWrite sets the jump target and drives the compressor. A library error jumps back into
 * RunWrite, which returns false, and WriteJpeg destroys the compressor on either path.
 */
#include "imaging/JpegEncoder.h"

#include "imaging/JpegErrorJump.h"

#include <csetjmp>

namespace {

// The library objects, outside the frame that calls setjmp.
struct JpegWrite {
    jpeg_compress_struct cinfo{};
    JpegErrorManager err{};
};

bool RunWrite(JpegWrite& w, std::FILE* file, const PictureSurface& surface, int width, int height, int quality)
{
    // Must come before the first library call, since OnJpegError jumps to whatever this buffer
    // holds.
    if (setjmp(w.err.jump) != 0) {
        return false;
    }
    jpeg_create_compress(&w.cinfo);
    jpeg_stdio_dest(&w.cinfo, file);
    w.cinfo.image_width = static_cast<JDIMENSION>(width);
    w.cinfo.image_height = static_cast<JDIMENSION>(height);
    w.cinfo.input_components = 3;
    w.cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&w.cinfo);
    jpeg_set_quality(&w.cinfo, quality, TRUE);
    jpeg_start_compress(&w.cinfo, TRUE);
    while (w.cinfo.next_scanline < w.cinfo.image_height) {
        // The library does not write through the row pointer.
        JSAMPROW row = const_cast<BYTE*>(surface.Row(static_cast<int>(w.cinfo.next_scanline)));
        jpeg_write_scanlines(&w.cinfo, &row, 1);
    }
    jpeg_finish_compress(&w.cinfo);
    return true;
}

} // namespace

bool WriteJpeg(std::FILE* file, const PictureSurface& surface, int width, int height, int quality)
{
    if (file == nullptr || width <= 0 || height <= 0 || width > surface.Width() || height > surface.Height()) {
        return false;
    }
    JpegWrite w;
    // Set before the compressor is created, because creation itself can already report an error.
    w.cinfo.err = jpeg_std_error(&w.err.pub);
    w.err.pub.error_exit = OnJpegError;
    w.err.pub.output_message = OnJpegOutput;
    const bool ok = RunWrite(w, file, surface, width, height, quality);
    jpeg_destroy_compress(&w.cinfo);
    return ok;
}
