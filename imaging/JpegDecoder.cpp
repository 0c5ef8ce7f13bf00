/*
 * Decodes JPEG data from a file or from memory through libjpeg and hands each scanline to a sink,
 * or reads just the size. The library reports fatal errors through a callback, and the functions
 * that call setjmp turn the resulting jump into a false return. Their callers own the JpegDecode,
 * prepare it with InitDecode first and destroy the decompressor afterwards on success and failure
 * alike.
 */
#include "imaging/JpegDecoder.h"

#include "imaging/JpegErrorJump.h"

#include <csetjmp>
#include <jerror.h>

namespace {

// Warnings that mean the pixels are damaged or missing end the decode like
// errors do; the harmless ones (stray bytes between markers, an unknown JFIF
// revision) are ignored, as are trace messages.
void OnJpegMessage(j_common_ptr cinfo, int level)
{
    // libjpeg gives warnings level -1 and trace messages 0 or more.
    if (level >= 0) {
        return;
    }
    switch (cinfo->err->msg_code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        OnJpegError(cinfo);
    default:
        break;
    }
}

// A non-null file is the source; otherwise data and size are. The memory is not copied here and
// must last until decoding ends.
struct JpegSource {
    std::FILE* file = nullptr;
    const BYTE* data = nullptr;
    std::size_t size = 0;
};

// Everything the library may leave behind after a jump lives here, outside
// the frame that calls setjmp.
struct JpegDecode {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager err{};
};

void InitDecode(JpegDecode& d)
{
    // jpeg_std_error fills in the default handlers, so the replacements must come after it. They
    // must also be in place before jpeg_create_decompress, which can itself report an error.
    d.cinfo.err = jpeg_std_error(&d.err.pub);
    d.err.pub.error_exit = OnJpegError;
    d.err.pub.emit_message = OnJpegMessage;
    d.err.pub.output_message = OnJpegOutput;
}

void AttachSource(JpegDecode& d, const JpegSource& source)
{
    if (source.file != nullptr) {
        jpeg_stdio_src(&d.cinfo, source.file);
    } else {
        jpeg_mem_src(&d.cinfo, source.data, static_cast<unsigned long>(source.size));
    }
}

bool RunJpegDecode(JpegDecode& d, const JpegSource& source, PictureRowSink& sink)
{
    // A library error lands here a second time with a non-zero value. This frame must still be
    // active then, so the calls that can jump are made from within it.
    if (setjmp(d.err.jump) != 0) {
        return false;
    }
    jpeg_create_decompress(&d.cinfo);
    AttachSource(d, source);
    jpeg_read_header(&d.cinfo, TRUE);
    jpeg_start_decompress(&d.cinfo);
    const int width = static_cast<int>(d.cinfo.output_width);
    const int height = static_cast<int>(d.cinfo.output_height);
    const int components = d.cinfo.output_components;
    if (!sink.Begin(width, height)) {
        return false;
    }
    // The row comes from the library's image pool and is released with the decompressor, so a jump
    // or an early return does not leak it.
    JSAMPARRAY row = (*d.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d.cinfo), JPOOL_IMAGE,
                                                  d.cinfo.output_width * static_cast<JDIMENSION>(components), 1);
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const int y = static_cast<int>(d.cinfo.output_scanline);
        if (jpeg_read_scanlines(&d.cinfo, row, 1) != 1) {
            return false;
        }
        sink.Row(y, row[0], components);
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

bool DecodeJpegSource(const JpegSource& source, PictureRowSink& sink)
{
    JpegDecode d;
    InitDecode(d);
    const bool ok = RunJpegDecode(d, source, sink);
    // Also correct when creation failed early: cinfo starts zeroed, and the library skips the
    // release when its memory manager is null.
    jpeg_destroy_decompress(&d.cinfo);
    return ok;
}

bool RunJpegReadSize(JpegDecode& d, std::FILE* file, int& width, int& height)
{
    if (setjmp(d.err.jump) != 0) {
        return false;
    }
    jpeg_create_decompress(&d.cinfo);
    jpeg_stdio_src(&d.cinfo, file);
    jpeg_read_header(&d.cinfo, TRUE);
    // The header alone supplies these, so decompression is never started.
    width = static_cast<int>(d.cinfo.image_width);
    height = static_cast<int>(d.cinfo.image_height);
    return true;
}

} // namespace

bool DecodeJpeg(std::FILE* file, PictureRowSink& sink)
{
    JpegSource source;
    source.file = file;
    return DecodeJpegSource(source, sink);
}

bool DecodeJpeg(const BYTE* data, std::size_t size, PictureRowSink& sink)
{
    if (data == nullptr || size == 0) {
        return false;
    }
    JpegSource source;
    source.data = data;
    source.size = size;
    return DecodeJpegSource(source, sink);
}

bool ReadJpegSize(std::FILE* file, int& width, int& height)
{
    JpegDecode d;
    InitDecode(d);
    int w = 0;
    int h = 0;
    const bool ok = RunJpegReadSize(d, file, w, h);
    jpeg_destroy_decompress(&d.cinfo);
    // The outputs change only on success; Probe in the size code relies on this to keep its -1
    // values.
    if (ok) {
        width = w;
        height = h;
    }
    return ok;
}
