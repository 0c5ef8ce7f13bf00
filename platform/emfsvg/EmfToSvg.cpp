// lxr_emfsvg INPUT OUTPUT: writes the enhanced metafile INPUT as an SVG
// drawing to OUTPUT. Exit status 0 when OUTPUT was written, 1 when INPUT is
// no drawing the converter can read, 2 for wrong arguments or a file that
// cannot be read or written.
//
// The editor runs this in a process of its own because the conversion
// library trusts the sizes and offsets of its input: a malformed file may
// make it read out of bounds or loop. Here that ends this process, never the
// editor's, and the limits below end it even when it does not end itself.

#include <emf2svg.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

// g++ and clang tell an AddressSanitizer build apart in their own ways.
#if defined(__SANITIZE_ADDRESS__)
#define LXR_EMFSVG_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LXR_EMFSVG_ASAN 1
#endif
#endif

namespace {

// Clip art is small; a drawing larger than this is not one the editor shows.
constexpr long kMaxInput = 64L * 1024 * 1024;
// Processor seconds before the system ends the conversion; the editor's own
// time limit is shorter, this catches a converter left behind.
constexpr rlim_t kCpuSeconds = 20;

void LimitSelf()
{
    const rlimit cpu{kCpuSeconds, kCpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    // A crash leaves no core file in the picture folder.
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
#if !defined(LXR_EMFSVG_ASAN)
    // The address sanitizer reserves far more address space than it uses,
    // so the memory limit is left to builds without it.
    const rlimit memory{rlim_t{1} << 30, rlim_t{1} << 30};
    setrlimit(RLIMIT_AS, &memory);
#endif
}

bool ReadAll(const char* path, std::vector<char>& bytes)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && size <= kMaxInput && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    return ok;
}

bool WriteAll(const char* path, const char* data, std::size_t size)
{
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

} // namespace

#if defined(LXR_EMFSVG_ASAN)
// In sanitized builds: the library's leaks end with this short-lived process
// and must not turn a drawing into a failed conversion.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    LimitSelf();
    std::vector<char> input;
    if (!ReadAll(argv[1], input))
        return 2;
    // The smallest enhanced metafile is its 88-byte header and a 20-byte end
    // record; anything shorter is not worth handing to the library.
    if (input.size() < 108)
        return 1;

    generatorOptions options{};
    options.nameSpace = const_cast<char*>("");
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* svg = nullptr;
    std::size_t svgSize = 0;
    const int ok = emf2svg(input.data(), input.size(), &svg, &svgSize, &options);
    int status = 1;
    if (ok && svg && svgSize > 0)
        status = WriteAll(argv[2], svg, svgSize) ? 0 : 2;
    std::free(svg);
    return status;
}
