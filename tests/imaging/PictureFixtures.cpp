/*
 * Builds PNG, JPEG, GIF and BMP files in memory from layout descriptions, and reads PNG data and
 * JPEG headers back for checking. PNG, JPEG and GIF go through libpng, libjpeg and giflib, while
 * BMP bytes are laid out by hand, so a header may contradict its data. For PNG and JPEG an outer
 * function owns the library state, and an inner Run function holds the setjmp and turns a library
 * error into false. The outer writers clean up and then throw, whereas the readers report failure
 * in ok.
 */
#include "PictureFixtures.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <stdexcept>

namespace {

// Called from C++ code only and never from a library callback, so the exception does not have to
// unwind through C frames.
void Fail(const char* what)
{
    throw std::runtime_error(what);
}

// --- PNG ---------------------------------------------------------------
void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void PngWrite(png_structp png, png_bytep data, png_size_t count)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), count);
}

// Has nothing to flush, but must be passed: given a null function, libpng falls back on its own
// flush, which takes the io pointer for a FILE*.
void PngFlush(png_structp) {}

// Samples per pixel for a PNG colour type: grey and palette index 1, grey with alpha 2, RGB 3, and
// RGB with alpha 4.
int Channels(int colourType)
{
    switch (colourType) {
    case 0:
    case 3:
        return 1;
    case 4:
        return 2;
    case 2:
        return 3;
    default:
        return 4;
    }
}

// Lives in PngBytes, outside the function that calls setjmp, so its vectors survive a jump and are
// destroyed in the normal way.
struct PngWriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<std::vector<BYTE>> rows;
    std::vector<png_bytep> pointers;
    std::vector<png_color> palette;
    png_color_16 transparent{};
    png_color_16 background{};
};

// Puts the samples into the field that libpng reads for the colour type: the index for a palette,
// gray for both grey types, and red, green and blue otherwise. Too few samples make at() throw.
png_color_16 Colour16(const std::vector<unsigned>& s, int colourType)
{
    png_color_16 c{};
    if (colourType == 3) {
        c.index = static_cast<png_byte>(s.at(0));
    } else if (colourType == 0 || colourType == 4) {
        c.gray = static_cast<png_uint_16>(s.at(0));
    } else {
        c.red = static_cast<png_uint_16>(s.at(0));
        c.green = static_cast<png_uint_16>(s.at(1));
        c.blue = static_cast<png_uint_16>(s.at(2));
    }
    return c;
}

bool RunPngWrite(PngWriteState& st, const PngLayout& layout, std::string& out)
{
    // The frame that called setjmp must still be active when libpng jumps, so the calls that write
    // the picture are made from this function.
    if (setjmp(png_jmpbuf(st.png)) != 0) {
        return false;
    }
    png_set_write_fn(st.png, &out, PngWrite, PngFlush);
    png_set_IHDR(st.png, st.info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height),
                 layout.bitDepth, layout.colourType, layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout.colourType == 3) {
        for (COLORREF c : layout.palette) {
            st.palette.push_back({GetRValue(c), GetGValue(c), GetBValue(c)});
        }
        png_set_PLTE(st.png, st.info, st.palette.data(), static_cast<int>(st.palette.size()));
        // The alpha list may be shorter than the palette; entries beyond its end count as opaque.
        if (!layout.paletteAlpha.empty()) {
            png_set_tRNS(st.png, st.info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()), nullptr);
        }
    }
    // Grey and RGB pictures have no alpha list. One colour is named instead, and pixels equal to
    // it are transparent.
    if (layout.transparentSample) {
        st.transparent = Colour16(*layout.transparentSample, layout.colourType);
        png_set_tRNS(st.png, st.info, nullptr, 0, &st.transparent);
    }
    if (layout.background) {
        st.background = Colour16(*layout.background, layout.colourType);
        png_set_bKGD(st.png, st.info, &st.background);
    }
    if (layout.gamma) {
        png_set_gAMA(st.png, st.info, *layout.gamma);
    }
    // Writes the chunks set above, so palette, transparency, background and gamma must be set
    // before this call.
    png_write_info(st.png, st.info);
    // The rows below use a whole byte for each sample. With packing on, libpng squeezes them: four
    // 2-bit samples arrive as four bytes and are stored as one.
    if (layout.bitDepth < 8) {
        png_set_packing(st.png);
    }
    const int channels = Channels(layout.colourType);
    const int bytes = layout.bitDepth == 16 ? 2 : 1;
    // No libpng call is made inside this loop, so a jump cannot skip the destructors of its local
    // vectors.
    for (int y = 0; y < layout.height; ++y) {
        std::vector<BYTE> row;
        for (int x = 0; x < layout.width; ++x) {
            const std::vector<unsigned> s = layout.samples(x, y);
            for (int c = 0; c < channels; ++c) {
                // PNG stores 16-bit samples high byte first: 0x1234 becomes 0x12, 0x34.
                if (bytes == 2) {
                    row.push_back(static_cast<BYTE>(s.at(static_cast<std::size_t>(c)) >> 8));
                }
                row.push_back(static_cast<BYTE>(s.at(static_cast<std::size_t>(c)) & 0xFF));
            }
        }
        st.rows.push_back(std::move(row));
    }
    for (auto& row : st.rows) {
        st.pointers.push_back(row.data());
    }
    // Needs all the rows at once, because an interlaced picture is written in seven passes over
    // them.
    png_write_image(st.png, st.pointers.data());
    png_write_end(st.png, nullptr);
    return true;
}

// --- JPEG --------------------------------------------------------------
struct JpegError {
    // Must stay the first member: libjpeg holds a pointer to pub only, and JpegFail casts that
    // pointer back to the whole struct to reach jump.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Replaces the standard handler, which would end the process. It must not return, so it jumps to
// the setjmp of the running read or write.
void JpegFail(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

struct JpegWriteState {
    jpeg_compress_struct cinfo{};
    JpegError err{};
    // Null and a size of 0 make jpeg_mem_dest allocate the output. The memory then belongs to the
    // caller, and destroying the compressor does not release it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<BYTE> row;
};

bool RunJpegWrite(JpegWriteState& st, int width, int height, bool grey, const PixelFn& pixel, int quality)
{
    if (setjmp(st.err.jump) != 0) {
        return false;
    }
    jpeg_create_compress(&st.cinfo);
    jpeg_mem_dest(&st.cinfo, &st.buffer, &st.size);
    st.cinfo.image_width = static_cast<JDIMENSION>(width);
    st.cinfo.image_height = static_cast<JDIMENSION>(height);
    st.cinfo.input_components = grey ? 1 : 3;
    st.cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // Derives its settings from in_color_space, so the colour space has to be set first.
    jpeg_set_defaults(&st.cinfo);
    jpeg_set_quality(&st.cinfo, quality, TRUE);
    jpeg_start_compress(&st.cinfo, TRUE);
    // Sized for three components; a grey row uses only the first third.
    st.row.resize(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixel(x, y);
            // Grey takes the red value alone, so pixel should return equal channels for it.
            if (grey) {
                st.row[static_cast<std::size_t>(x)] = GetRValue(c);
            } else {
                st.row[static_cast<std::size_t>(x) * 3] = GetRValue(c);
                st.row[static_cast<std::size_t>(x) * 3 + 1] = GetGValue(c);
                st.row[static_cast<std::size_t>(x) * 3 + 2] = GetBValue(c);
            }
        }
        // The library wants an array of row pointers, here with a single entry. The same buffer
        // serves for the next row after the call.
        JSAMPROW r = st.row.data();
        jpeg_write_scanlines(&st.cinfo, &r, 1);
    }
    // Flushes the remaining data and stores the final buffer and size in st, so both can be used
    // only after this call.
    jpeg_finish_compress(&st.cinfo);
    return true;
}

struct JpegReadState {
    jpeg_decompress_struct cinfo{};
    JpegError err{};
};

// Reads no further than the header, so success says nothing about the pixel data. TRUE makes a
// stream that has tables but no image an error.
bool RunJpegRead(JpegReadState& st, const std::string& bytes, JpegInfo& info)
{
    if (setjmp(st.err.jump) != 0) {
        return false;
    }
    jpeg_create_decompress(&st.cinfo);
    jpeg_mem_src(&st.cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&st.cinfo, TRUE);
    info.width = static_cast<int>(st.cinfo.image_width);
    info.height = static_cast<int>(st.cinfo.image_height);
    info.components = st.cinfo.num_components;
    return true;
}

// --- GIF ---------------------------------------------------------------
int GifOut(GifFileType* gif, const GifByteType* data, int count)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(count));
    // giflib takes a result other than the requested count for a write error.
    return count;
}

// Null stands for no colour map. giflib makes maps only for counts that are powers of two from 2
// to 256, so three colours would give null as well. The entries are copied, and the caller frees
// the map.
ColorMapObject* MakeMap(const std::vector<COLORREF>& colours)
{
    if (colours.empty()) {
        return nullptr;
    }
    std::vector<GifColorType> entries;
    for (COLORREF c : colours) {
        entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c)});
    }
    return GifMakeMapObject(static_cast<int>(entries.size()), entries.data());
}

void PutImage(GifFileType* gif, const GifImage& image)
{
    ColorMapObject* local = MakeMap(image.localMap);
    const int rc = EGifPutImageDesc(gif, image.left, image.top, image.width, image.height, image.interlaced, local);
    // giflib has made its own copy by now. Freeing before the check releases the map on the
    // failing path too.
    GifFreeMapObject(local);
    if (rc == GIF_ERROR) {
        Fail("EGifPutImageDesc");
    }
    std::vector<int> order;
    // giflib writes lines in the order it gets them, so the interlaced order is made here. For a
    // height of 10 the passes give rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    if (image.interlaced) {
        static constexpr int kFirst[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = kFirst[pass]; y < image.height; y += kStep[pass]) {
                order.push_back(y);
            }
        }
    } else {
        for (int y = 0; y < image.height; ++y) {
            order.push_back(y);
        }
    }
    for (int y : order) {
        // Row y covers indexes y * width up to (y + 1) * width, so indexes must hold width *
        // height values. The copy gives EGifPutLine the writable line it asks for.
        std::vector<GifPixelType> line(image.indexes.begin() + static_cast<long>(y) * image.width,
                                       image.indexes.begin() + static_cast<long>(y + 1) * image.width);
        if (EGifPutLine(gif, line.data(), image.width) == GIF_ERROR) {
            Fail("EGifPutLine");
        }
    }
}

void PutExtension(GifFileType* gif, const GifRecord& record)
{
    if (EGifPutExtensionLeader(gif, record.extensionCode) == GIF_ERROR) {
        Fail("EGifPutExtensionLeader");
    }
    // Each block gets a single length byte, so it can hold at most 255 bytes.
    for (const std::string& block : record.blocks) {
        if (EGifPutExtensionBlock(gif, static_cast<int>(block.size()), block.data()) == GIF_ERROR) {
            Fail("EGifPutExtensionBlock");
        }
    }
    if (EGifPutExtensionTrailer(gif) == GIF_ERROR) {
        Fail("EGifPutExtensionTrailer");
    }
}

// --- BMP ---------------------------------------------------------------
void Put16(std::string& out, unsigned v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Low half first: 0x12345678 becomes 78 56 34 12. A height of -3 arrives as 0xFFFFFFFD and so
// keeps its sign.
void Put32(std::string& out, DWORD v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::string BmpBits(const BmpLayout& layout)
{
    const int rows = layout.height < 0 ? -layout.height : layout.height;
    // Rows are padded to a multiple of 4 bytes. Seven pixels of 24 bits are 168 bits, and (168 +
    // 31) / 32 * 4 gives 24 bytes, of which 21 are used.
    const std::size_t stride = (static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.bitCount) + 31) / 32 * 4;
    std::string bits;
    for (int stored = 0; stored < rows; ++stored) {
        // pixel counts y from the top. With height 3 the first stored row is y = 2, and with
        // height -3 it is y = 0.
        const int y = layout.height < 0 ? stored : rows - 1 - stored;
        std::string row(stride, '\0');
        for (int x = 0; x < layout.width; ++x) {
            const DWORD v = layout.pixel(x, y);
            switch (layout.bitCount) {
            case 1:
            case 4:
            case 8: {
                const int perByte = 8 / layout.bitCount;
                // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0. The value must fit into bitCount bits, or it spills into its neighbour.
                const int shift = 8 - layout.bitCount * (x % perByte + 1);
                row[static_cast<std::size_t>(x / perByte)] =
                    static_cast<char>(static_cast<BYTE>(row[static_cast<std::size_t>(x / perByte)]) | (v << shift));
                break;
            }
            case 16:
                row[static_cast<std::size_t>(x) * 2] = static_cast<char>(v & 0xFF);
                row[static_cast<std::size_t>(x) * 2 + 1] = static_cast<char>((v >> 8) & 0xFF);
                break;
            case 24:
                // Here the value is a COLORREF, with red in its low byte, while the file wants
                // blue first.
                row[static_cast<std::size_t>(x) * 3] = static_cast<char>(GetBValue(v));
                row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<char>(GetGValue(v));
                row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<char>(GetRValue(v));
                break;
            default:
                // The value is stored as it is, low byte first, with no swap as for 24 bits:
                // RGB(1, 2, 3) gives 01 02 03 00.
                for (int b = 0; b < 4; ++b) {
                    row[static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(b)] = static_cast<char>((v >> (8 * b)) & 0xFF);
                }
                break;
            }
        }
        bits += row;
    }
    return bits;
}

// --- reading back ------------------------------------------------------
struct PngReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Borrowed from the caller of ReadPngBytes, and must outlive the read.
    const std::string* bytes = nullptr;
    std::size_t offset = 0;
};

void PngRead(png_structp png, png_bytep out, png_size_t count)
{
    auto* st = static_cast<PngReadState*>(png_get_io_ptr(png));
    // offset never passes the size, so the subtraction cannot wrap. libpng expects the full count,
    // and png_error does not return, so a short read never reaches the copy.
    if (count > st->bytes->size() - st->offset) {
        png_error(png, "short");
    }
    std::memcpy(out, st->bytes->data() + st->offset, count);
    st->offset += count;
}

bool RunPngRead(PngReadState& st, PngFile& file)
{
    if (setjmp(png_jmpbuf(st.png)) != 0) {
        return false;
    }
    png_set_read_fn(st.png, &st, PngRead);
    png_read_info(st.png, st.info);
    file.width = static_cast<int>(png_get_image_width(st.png, st.info));
    file.height = static_cast<int>(png_get_image_height(st.png, st.info));
    file.colourType = png_get_color_type(st.png, st.info);
    file.bitDepth = png_get_bit_depth(st.png, st.info);
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(st.png, st.info, &palette, &count) != 0) {
        for (int i = 0; i < count; ++i) {
            file.palette.push_back(RGB(palette[i].red, palette[i].green, palette[i].blue));
        }
    }
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    // For colour types without a palette libpng can report success and still leave alpha null,
    // hence the second test.
    if (png_get_tRNS(st.png, st.info, &alpha, &alphaCount, nullptr) != 0 && alpha != nullptr) {
        file.transparency.assign(alpha, alpha + alphaCount);
    }
    png_read_update_info(st.png, st.info);
    // No conversion was requested, so rows keep the packing of the file: two 16-bit RGB pixels
    // take 12 bytes. Row y starts at y * rowBytes.
    const std::size_t rowBytes = png_get_rowbytes(st.png, st.info);
    file.rows.resize(rowBytes * static_cast<std::size_t>(file.height));
    for (int y = 0; y < file.height; ++y) {
        png_read_row(st.png, file.rows.data() + rowBytes * static_cast<std::size_t>(y), nullptr);
    }
    // Reads up to the end chunk, so data cut off after the last row still makes the result false.
    png_read_end(st.png, nullptr);
    return true;
}

} // namespace

std::string PngBytes(const PngLayout& layout)
{
    PngWriteState st;
    st.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    st.info = png_create_info_struct(st.png);
    std::string out;
    const bool ok = RunPngWrite(st, layout, out);
    png_destroy_write_struct(&st.png, &st.info);
    // Checked after the destroy call, so a failed write releases the libpng structures before
    // throwing.
    if (!ok) {
        Fail("PngBytes");
    }
    return out;
}

std::string RgbPngBytes(int width, int height, const PixelFn& pixel)
{
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    // Capturing by reference is enough, because PngBytes calls samples only before it returns.
    // Three samples per pixel rely on the layout's default colour type.
    layout.samples = [&](int x, int y) {
        const COLORREF c = pixel(x, y);
        return std::vector<unsigned>{GetRValue(c), GetGValue(c), GetBValue(c)};
    };
    return PngBytes(layout);
}

std::string JpegBytes(int width, int height, bool grey, const PixelFn& pixel, int quality)
{
    JpegWriteState st;
    st.cinfo.err = jpeg_std_error(&st.err.pub);
    // Must follow jpeg_std_error, which fills in every handler, and come before RunJpegWrite,
    // whose first library call can already report an error.
    st.err.pub.error_exit = JpegFail;
    const bool ok = RunJpegWrite(st, width, height, grey, pixel, quality);
    std::string out;
    if (ok) {
        out.assign(reinterpret_cast<const char*>(st.buffer), st.size);
    }
    jpeg_destroy_compress(&st.cinfo);
    std::free(st.buffer);
    if (!ok) {
        Fail("JpegBytes");
    }
    return out;
}

std::string GifBytes(const GifLayout& layout)
{
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifOut, &error);
    if (gif == nullptr) {
        Fail("EGifOpen");
    }
    // Selects the GIF89a signature. It has to come before EGifPutScreenDesc, which writes the
    // signature.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = MakeMap(layout.globalMap);
    const int rc = EGifPutScreenDesc(gif, layout.width, layout.height, 8, layout.background, global);
    GifFreeMapObject(global);
    if (rc == GIF_ERROR) {
        Fail("EGifPutScreenDesc");
    }
    // Records are written in their given order, so an extension that describes an image has to
    // stand before it.
    for (const GifRecord& record : layout.records) {
        if (record.isImage) {
            PutImage(gif, record.image);
        } else {
            PutExtension(gif, record);
        }
    }
    // Closing writes the trailer, so out is complete only afterwards.
    if (EGifCloseFile(gif, &error) == GIF_ERROR) {
        Fail("EGifCloseFile");
    }
    return out;
}

// Content of a graphic control extension: the transparency flag, a delay of zero in two bytes, and
// the transparent index. The list of characters keeps the zero bytes, which a C string would end
// at.
std::string TransparentBlock(int index)
{
    return std::string{'\x01', '\0', '\0', static_cast<char>(index)};
}

std::string BmpBytes(const BmpLayout& layout)
{
    std::string header;
    // The short form has 16-bit sizes and comes to 4 + 2 + 2 + 2 + 2 = 12 bytes.
    if (layout.headerSize < 40) {
        Put32(header, static_cast<DWORD>(layout.headerSize));
        Put16(header, static_cast<unsigned>(layout.width));
        Put16(header, static_cast<unsigned>(layout.height));
        Put16(header, 1);
        Put16(header, static_cast<unsigned>(layout.bitCount));
    } else {
        Put32(header, static_cast<DWORD>(layout.headerSize));
        Put32(header, static_cast<DWORD>(layout.width));
        Put32(header, static_cast<DWORD>(layout.height));
        Put16(header, 1);
        Put16(header, static_cast<unsigned>(layout.bitCount));
        Put32(header, layout.compression);
        Put32(header, 0);
        Put32(header, 2835);
        Put32(header, 2835);
        // Written as given and not compared with the palette, so a layout can claim a false count.
        Put32(header, layout.coloursUsed);
        Put32(header, 0);
        const bool fields = layout.compression == 3;
        if (layout.headerSize > 40 || fields) {
            // Inside a longer header, or after a 40-byte one.
            for (DWORD mask : layout.masks) {
                Put32(header, mask);
            }
        }
    }
    // Only ever pads. After a 40-byte header with masks the string is already longer than
    // headerSize and must not be cut.
    if (header.size() < static_cast<std::size_t>(layout.headerSize)) {
        header.resize(static_cast<std::size_t>(layout.headerSize), '\0');
    }
    for (COLORREF c : layout.palette) {
        header.push_back(static_cast<char>(GetBValue(c)));
        header.push_back(static_cast<char>(GetGValue(c)));
        header.push_back(static_cast<char>(GetRValue(c)));
        if (layout.headerSize >= 40) {
            header.push_back('\0');
        }
    }
    // Bits that are set replace the generated pixels, even when they are empty.
    const std::string bits = layout.bits ? *layout.bits : BmpBits(layout);
    std::string out = "BM";
    // Comes last because it needs the finished lengths. The file header has 2 + 4 + 4 + 4 = 14
    // bytes, so a 40-byte header with 256 colours puts the pixels at 14 + 40 + 1024 = 1078.
    Put32(out, static_cast<DWORD>(14 + header.size() + bits.size()));
    Put32(out, 0);
    Put32(out, static_cast<DWORD>(14 + header.size()));
    return out + header + bits;
}

PngFile ReadPngBytes(const std::string& bytes)
{
    PngFile file;
    PngReadState st;
    st.bytes = &bytes;
    st.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    st.info = png_create_info_struct(st.png);
    // Bad data leaves ok false without throwing, and fields read before the error keep their
    // values.
    file.ok = RunPngRead(st, file);
    png_destroy_read_struct(&st.png, &st.info, nullptr);
    return file;
}

JpegInfo ReadJpegInfo(const std::string& bytes)
{
    JpegReadState st;
    st.cinfo.err = jpeg_std_error(&st.err.pub);
    st.err.pub.error_exit = JpegFail;
    JpegInfo info;
    info.ok = RunJpegRead(st, bytes, info);
    jpeg_destroy_decompress(&st.cinfo);
    return info;
}

// Compares each channel on its own, limit included: 250 and 255 are near with a tolerance of 5 but
// not of 4.
bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}
