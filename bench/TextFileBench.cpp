// Times reading and writing a large course-like text file through the line
// functions, in each of the three encodings, against what the same bytes cost
// without them: `cat` into /dev/null and a plain buffered copy.
//
// The line functions' streams get the same 64 KB of buffering as the plain
// copy's blocks, so that the ratios show what the functions cost rather than
// how many system calls the C library makes; the last two columns show the
// read and the write again through streams with the C library's default
// buffer, as the program opens them.
//
// The read and the write each take turns with the plain copy (copy, lines,
// copy, lines, ...) and are judged on the median of the pairs' ratios: the
// write within 1.1x of the copy, the read within 1.1x too. The other
// columns are the best of a few rounds, for comparison.
//
// Prints one row per encoding, then one `ratio` line per encoding and
// direction; exits 3 when a goal is missed, 1 when the run itself fails (a
// file cannot be made, `cat` cannot be started, or the lines read or written
// differ from the ones generated).

#include "BenchFiles.h"
#include "bench/BenchTiming.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CodePage.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileBytes = 50u * 1024 * 1024;
constexpr std::size_t kBlock = 64 * 1024;
constexpr int kRounds = 3;
constexpr int kTurns = 9;
constexpr double kGoal = 1.1;

// A small deterministic generator, so that every run times the same file.
class Random {
public:
    std::uint32_t next(std::uint32_t bound)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_state >> 33) % bound;
    }

private:
    std::uint64_t m_state = 0x2545F4914F6CDD1DULL;
};

const char16_t* const kWords[] = {
    u"the", u"course", u"learner", u"safety", u"procedure", u"check", u"valve", u"pressure",
    u"before", u"after", u"select", u"answer", u"chapter", u"page", u"module", u"review",
    u"caf\u00E9", u"r\u00E9sum\u00E9", u"na\u00EFve", u"\u20AC20", u"\u00FCber", u"\u201Cquoted\u201D",
    u"and", u"of", u"to", u"in", u"with", u"for", u"is", u"a",
};
constexpr std::uint32_t kAsciiWords = 16;
constexpr std::uint32_t kWordCount = static_cast<std::uint32_t>(std::size(kWords));

// Words, mostly ASCII, with an accented or currency word now and then.
void AppendWords(CString& text, Random& random, int count)
{
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            text += u' ';
        }
        const bool rare = random.next(40) == 0;
        std::uint32_t word = random.next(kWordCount);
        if (!rare && word >= kAsciiWords && word < kAsciiWords + 6) {
            word = random.next(kAsciiWords);
        }
        text += kWords[word];
    }
}

// One project-file-like record: a header line, short fields and HTML text.
void AppendRecord(std::vector<CString>& lines, Random& random)
{
    CString line;
    line.Format(u"*ELE %d", static_cast<int>(20 + random.next(300)));
    lines.push_back(line + u"\r\n");
    const int fields = 2 + static_cast<int>(random.next(5));
    for (int i = 0; i < fields; ++i) {
        line.Empty();
        if (random.next(2) == 0) {
            line.Format(u"%d", static_cast<int>(random.next(100000)));
        } else {
            AppendWords(line, random, 1 + static_cast<int>(random.next(5)));
        }
        lines.push_back(line + u"\r\n");
    }
    const int paragraphs = 1 + static_cast<int>(random.next(3));
    for (int i = 0; i < paragraphs; ++i) {
        line = u"<p class=\"body\">";
        AppendWords(line, random, 20 + static_cast<int>(random.next(300)));
        line += u" <b>";
        AppendWords(line, random, 3);
        line += u"</b> &amp; <a href=\"../graphics/pic.png\">link</a></p>\r\n";
        lines.push_back(line);
    }
}

// The bytes a line ends up as on disk, encoded without the line functions:
// its text with a bare LF.
std::string EncodeIndependently(const CString& line, TextEncoding encoding)
{
    std::u16string text = line.str();
    text.resize(text.size() - 2);
    text += u'\n';
    if (encoding == ENC_UNICODE) {
        std::string bytes;
        bytes.reserve(text.size() * 2);
        for (const char16_t unit : text) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        return bytes;
    }
    if (encoding == ENC_UTF8) {
        return CString(text).ToUtf8();
    }
    return WideToMultiByte(CP_ACP, text);
}

enum class Buffer { Default, Block };

// A stream with the C library's default buffer or one of kBlock bytes.
class Stream {
public:
    Stream(const fs::path& path, const char* mode, Buffer buffer) : m_path(path)
    {
        m_file = std::fopen(path.c_str(), mode);
        if (m_file == nullptr) {
            throw BenchError("cannot open " + path.string());
        }
        if (buffer == Buffer::Block) {
            m_buffer.resize(kBlock);
            std::setvbuf(m_file, m_buffer.data(), _IOFBF, m_buffer.size());
        }
    }
    ~Stream()
    {
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    FILE* get() const { return m_file; }

    void Close()
    {
        FILE* file = m_file;
        m_file = nullptr;
        if (std::fclose(file) != 0) {
            throw BenchError("cannot finish " + m_path.string());
        }
    }

private:
    fs::path m_path;
    FILE* m_file = nullptr;
    std::vector<char> m_buffer;
};

// Writes the file for `encoding` from the first lines that make up the
// target size; returns how many lines it holds.
std::size_t MakeFile(const fs::path& path, const std::vector<CString>& lines, TextEncoding encoding)
{
    std::ofstream out(path, std::ios::binary);
    if (encoding == ENC_UTF8) {
        out << "\xEF\xBB\xBF";
    } else if (encoding == ENC_UNICODE) {
        out << "\xFF\xFE";
    }
    std::size_t size = 0;
    std::size_t count = 0;
    while (count < lines.size() && size < kFileBytes) {
        const std::string bytes = EncodeIndependently(lines[count++], encoding);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        size += bytes.size();
    }
    out.close();
    if (!out) {
        throw BenchError("cannot write " + path.string());
    }
    return count;
}

// Best of kRounds, in milliseconds.
double Time(const std::function<void()>& run)
{
    double best = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = round == 0 ? took.count() : std::min(best, took.count());
    }
    return best;
}

void Cat(const fs::path& path)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "cat";
    std::string argument = path.string();
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw BenchError("cat did not run");
    }
}

void PlainCopy(const fs::path& from, const fs::path& to)
{
    Stream in(from, "rb", Buffer::Default);
    Stream out(to, "wb", Buffer::Default);
    std::vector<char> block(kBlock);
    std::size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), in.get())) > 0) {
        if (std::fwrite(block.data(), 1, got, out.get()) != got) {
            throw BenchError("cannot copy to " + to.string());
        }
    }
    out.Close();
}

// Reads every line; with `expected`, also checks each against it.
std::size_t ReadLines(const fs::path& path, const std::vector<CString>* expected, Buffer buffer)
{
    Stream file(path, "rb", buffer);
    iInEncoding = DetectBom(file.get());
    CString line;
    std::size_t count = 0;
    while (ReadTextLine(file.get(), line) != -1) {
        if (expected != nullptr && (count >= expected->size() || line != (*expected)[count])) {
            throw BenchError("line " + std::to_string(count + 1) + " of " + path.string() + " reads wrong");
        }
        ++count;
    }
    iInEncoding = iDefInEncoding;
    return count;
}

void WriteLines(const fs::path& path, const std::vector<CString>& lines, std::size_t count, TextEncoding encoding,
                Buffer buffer)
{
    Stream file(path, "wb", buffer);
    iOutEncoding = encoding;
    WriteBom(file.get(), encoding);
    for (std::size_t i = 0; i < count; ++i) {
        if (WriteTextString(file.get(), lines[i]) < 0) {
            throw BenchError("cannot write " + path.string());
        }
    }
    file.Close();
    iOutEncoding = iDefOutEncoding;
}

bool SameBytes(const fs::path& a, const fs::path& b)
{
    std::ifstream first(a, std::ios::binary);
    std::ifstream second(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

const char* Name(TextEncoding encoding)
{
    return encoding == ENC_UNICODE ? "UTF-16" : encoding == ENC_UTF8 ? "UTF-8" : "ANSI";
}

int Run(const fs::path& folder)
{
    RatioGoals goals;
    std::vector<CString> lines;
    Random random;
    std::size_t bytes = 0;
    while (bytes < kFileBytes) {
        const std::size_t before = lines.size();
        AppendRecord(lines, random);
        for (std::size_t i = before; i < lines.size(); ++i) {
            bytes += static_cast<std::size_t>(lines[i].GetLength());
        }
    }

    std::printf("medians of %d turns (ratios: of the pairs), other columns best of %d\n", kTurns, kRounds);
    std::printf("%-7s %6s %7s %8s %8s %9s %10s %11s %13s %14s\n", "file", "MB", "cat ms", "copy ms", "read ms",
                "write ms", "read/copy", "write/copy", "stdio read ms", "stdio write ms");
    for (const TextEncoding encoding : {ENC_ANSI, ENC_UTF8, ENC_UNICODE}) {
        const fs::path source = folder / "course.txt";
        const fs::path copy = folder / "copy.txt";
        const fs::path written = folder / "written.txt";
        const std::size_t count = MakeFile(source, lines, encoding);
        if (ReadLines(source, &lines, Buffer::Default) != count) {
            throw BenchError(std::string(Name(encoding)) + ": line count differs");
        }

        const double cat = Time([&] { Cat(source); });
        const auto copyRound = [&] { return Seconds([&] { PlainCopy(source, copy); }); };
        const TurnTimes read = TimeInTurns(kTurns, copyRound, [&] {
            return Seconds([&] { ReadLines(source, nullptr, Buffer::Block); });
        });
        const TurnTimes write = TimeInTurns(kTurns, copyRound, [&] {
            return Seconds([&] { WriteLines(written, lines, count, encoding, Buffer::Block); });
        });
        if (!SameBytes(source, written)) {
            throw BenchError(std::string(Name(encoding)) + ": written file differs from the generated one");
        }
        const double readDefault = Time([&] { ReadLines(source, nullptr, Buffer::Default); });
        const double writeDefault = Time([&] { WriteLines(written, lines, count, encoding, Buffer::Default); });

        std::printf("%-7s %6.1f %7.1f %8.1f %8.1f %9.1f %10.2f %11.2f %13.1f %14.1f\n", Name(encoding),
                    static_cast<double>(fs::file_size(source)) / (1024.0 * 1024.0), cat, write.base.median * 1000.0,
                    read.measured.median * 1000.0, write.measured.median * 1000.0, read.Ratio(), write.Ratio(),
                    readDefault, writeDefault);
        std::printf("        pair ratios, least and greatest: read %.2f .. %.2f, write %.2f .. %.2f\n",
                    read.ratios.best, read.ratios.worst, write.ratios.best, write.ratios.worst);
        goals.Add(std::string("read-lines-") + Name(encoding), read.Ratio(), kGoal);
        goals.Add(std::string("write-lines-") + Name(encoding), write.Ratio(), kGoal);
        std::fflush(stdout);
        fs::remove(source);
        fs::remove(copy);
        fs::remove(written);
    }
    return goals.Report();
}

}  // namespace

int main()
{
    std::string pattern = (fs::temp_directory_path() / "lxr-textbench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const fs::path folder = pattern;
    int status = 0;
    try {
        status = Run(folder);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "text file benchmark failed: %s\n", error.what());
        status = 1;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return status;
}
