// Times decoding a 4000 x 3000 JPEG and PNG through the picture loader, which
// box-samples them into a preview box, against the same decode done by the
// library alone (every row read into one row buffer, nothing else), in the
// same run. The pictures are made at start-up in a temporary folder.
//
// The two take turns (library, loader, library, loader, ...) after one
// untimed run of each, so that neither pays for a cold file cache, and are
// judged on the median of the pairs' ratios: the loader is to add at most
// 5% to the library's decode.
//
// Prints, per format and box, the times of both and the ratios, then one
// `ratio` line per format and box; exits 3 when a goal is missed, 1 when the
// run itself fails.

#include "BenchFiles.h"
#include "bench/BenchTiming.h"
#include "imaging/JpegEncoder.h"
#include "imaging/PictureLoader.h"
#include "imaging/PngEncoder.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on
#include <png.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kRounds = 9;
constexpr double kGoal = 1.05;

// A photograph-like picture: smooth gradients with some fine texture, so
// that neither format gets it for free.
PictureSurface MakePicture()
{
    PictureSurface s;
    if (!s.Create(kWidth, kHeight, 0)) {
        throw BenchError("cannot make the picture");
    }
    std::uint32_t noise = 1;
    for (int y = 0; y < kHeight; ++y) {
        BYTE* p = s.Row(y);
        for (int x = 0; x < kWidth; ++x, p += 3) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = static_cast<int>(noise >> 29);
            p[0] = static_cast<BYTE>((x * 255 / kWidth + grain) & 0xFF);
            p[1] = static_cast<BYTE>((y * 255 / kHeight + grain) & 0xFF);
            p[2] = static_cast<BYTE>(((x ^ y) >> 3) & 0xFF);
        }
    }
    return s;
}

void WriteBytes(const fs::path& path, const std::vector<BYTE>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        throw BenchError("cannot write " + path.string());
    }
}

void WriteFiles(const fs::path& jpeg, const fs::path& png)
{
    const PictureSurface picture = MakePicture();
    std::FILE* f = std::fopen(jpeg.c_str(), "wb");
    if (f == nullptr || !WriteJpeg(f, picture, kWidth, kHeight, 90) || std::fclose(f) != 0) {
        throw BenchError("cannot write " + jpeg.string());
    }
    std::vector<BYTE> bytes;
    if (!EncodePng(picture, bytes)) {
        throw BenchError("cannot encode the PNG");
    }
    WriteBytes(png, bytes);
}

// The library alone: the file decoded row by row into one buffer.
void LibraryJpeg(const fs::path& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        throw BenchError("cannot open " + path.string());
    }
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    std::vector<BYTE> row(static_cast<std::size_t>(cinfo.output_width) * static_cast<std::size_t>(cinfo.output_components));
    JSAMPROW rows[1] = {row.data()};
    while (cinfo.output_scanline < cinfo.output_height) {
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
}

void LibraryPng(const fs::path& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        throw BenchError("cannot open " + path.string());
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_read_info(png, info);
    png_read_update_info(png, info);
    std::vector<BYTE> row(png_get_rowbytes(png, info));
    for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y) {
        png_read_row(png, row.data(), nullptr);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
}

void Compare(const char* measure, const char* label, const fs::path& path, const std::function<void()>& library,
             const PictureLoadOptions& options, RatioGoals& goals)
{
    PictureSurface surface;
    const CString file = CString::FromUtf8(path.string());
    const auto load = [&] {
        if (LoadPicture(file, options, surface).result != PictureLoadResult::Drawn) {
            throw BenchError(std::string("the loader failed on ") + path.string());
        }
    };
    library();
    load();
    const TurnTimes times = TimeInTurns(kRounds, [&] { return Seconds(library); }, [&] { return Seconds(load); });
    std::printf("%s\n", label);
    PrintTurns(times, "library alone:", "picture loader:");
    goals.Add(measure, times.Ratio(), kGoal);
}

} // namespace

int main()
{
    int status = 0;
    const fs::path folder = fs::temp_directory_path() / ("lxr-imaging-bench-" + std::to_string(::getpid()));
    try {
        fs::create_directories(folder);
        const fs::path jpeg = folder / "big.jpg";
        const fs::path png = folder / "big.png";
        WriteFiles(jpeg, png);
        std::printf("%d x %d pictures: JPEG %ju bytes, PNG %ju bytes; %d rounds each\n", kWidth, kHeight,
                    static_cast<std::uintmax_t>(fs::file_size(jpeg)), static_cast<std::uintmax_t>(fs::file_size(png)),
                    kRounds);
        const PictureLoadOptions preview = PicturePreviewOptions(RECT{0, 0, 200, 150}, RGB(240, 240, 240));
        const PictureLoadOptions window = PictureWindowOptions(RECT{0, 0, 640, 480}, 0, RGB(240, 240, 240));
        RatioGoals goals;
        Compare("imaging-jpeg-200x150", "JPEG into 200 x 150", jpeg, [&] { LibraryJpeg(jpeg); }, preview, goals);
        Compare("imaging-jpeg-640x480", "JPEG into 640 x 480", jpeg, [&] { LibraryJpeg(jpeg); }, window, goals);
        Compare("imaging-png-200x150", "PNG into 200 x 150", png, [&] { LibraryPng(png); }, preview, goals);
        Compare("imaging-png-640x480", "PNG into 640 x 480", png, [&] { LibraryPng(png); }, window, goals);
        status = goals.Report();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ImagingBench: %s\n", e.what());
        fs::remove_all(folder);
        return 1;
    }
    fs::remove_all(folder);
    return status;
}
