#include "document/ParallelRecordReader.h"

#include "document/project/ElemFactory.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/cElem.h"
#include "model/text/TextEncoding.h"
#include "platform/core/BulkAllocationScope.h"
#include "platform/core/CodePage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include <stdio_ext.h>

namespace {

ParallelReadOptions g_options;

// Bytes a stream reads at a time; a power of two, so that the C library
// aligns its reads after a seek to whole buffers.
constexpr std::size_t kStreamBuffer = 64 * 1024;
// Bytes looked through at a time for the line start after a cut.
constexpr std::size_t kScanBlock = 4096;
// The room a part of the file takes in memory, with some to spare: the
// course takes about three and a half times its file.
constexpr std::int64_t kMemoryPerFileByte = 5;

// The first line start at or after `at` in the file: just after the first LF
// at or after at - 1. The file's size when no LF follows.
std::int64_t LineStartFrom(int fd, std::int64_t at, std::int64_t size)
{
    char block[kScanBlock];
    for (std::int64_t pos = at - 1; pos < size;) {
        const ssize_t got = pread(fd, block, sizeof block, pos);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        if (const void* lf = std::memchr(block, '\n', static_cast<std::size_t>(got)))
            return pos + (static_cast<const char*>(lf) - block) + 1;
        pos += got;
    }
    return size;
}

// Builds what the readers build on first use before any worker runs: the C
// locale the number scanner uses and the ANSI code page's tables.
void PrepareSharedTables()
{
    float number = 0.0f;
    ScanFormat(u"0", u"%f", &number);
    char16_t wide[1];
    MultiByteToWide(CP_ACP, std::string_view("\x80", 1), wide);
}

} // namespace

ParallelReadOptions SetParallelReadOptions(const ParallelReadOptions& options)
{
    return std::exchange(g_options, options);
}

// A C stream that reads a file through its descriptor from a place of its
// own with pread, so that several streams read one open file at once without
// moving each other. Only the thread that made it uses it: it is not locked.
class ParallelRecordReader::PositionedStream {
public:
    PositionedStream(int fd, std::int64_t at) : m_cookie{fd, at}
    {
        const cookie_io_functions_t functions{ReadBlock, nullptr, SeekTo, nullptr};
        m_file = fopencookie(&m_cookie, "r", functions);
        if (!m_file)
            throw std::bad_alloc();
        __fsetlocking(m_file, FSETLOCKING_BYCALLER);
        setvbuf(m_file, m_buffer.get(), _IOFBF, kStreamBuffer);
        // Known from here on, the stream's place needs no call to tell.
        Seek(at);
    }
    ~PositionedStream() { std::fclose(m_file); }
    PositionedStream(const PositionedStream&) = delete;
    PositionedStream& operator=(const PositionedStream&) = delete;

    FILE* get() const { return m_file; }
    std::int64_t Tell() const { return ftello(m_file); }
    void Seek(std::int64_t at) { fseeko(m_file, at, SEEK_SET); }

private:
    struct Cookie {
        int fd;
        std::int64_t at;
    };

    static ssize_t ReadBlock(void* cookie, char* buffer, std::size_t size)
    {
        auto* c = static_cast<Cookie*>(cookie);
        ssize_t got = 0;
        do
            got = pread(c->fd, buffer, size, c->at);
        while (got < 0 && errno == EINTR);
        if (got > 0)
            c->at += got;
        return got;
    }

    static int SeekTo(void* cookie, off64_t* offset, int whence)
    {
        auto* c = static_cast<Cookie*>(cookie);
        struct stat info {};
        if (whence == SEEK_SET)
            c->at = *offset;
        else if (whence == SEEK_CUR)
            c->at += *offset;
        else if (whence == SEEK_END && fstat(c->fd, &info) == 0)
            c->at = info.st_size + *offset;
        else
            return -1;
        *offset = c->at;
        return 0;
    }

    Cookie m_cookie;
    std::unique_ptr<char[]> m_buffer = std::make_unique<char[]>(kStreamBuffer);
    FILE* m_file = nullptr;
};

ParallelRecordReader::ParallelRecordReader(FILE* file) : m_file(file)
{
    const ParallelReadOptions options = g_options;
    if (iInEncoding >= ENC_UNICODE)
        return;
    const int fd = fileno(file);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return;
    const std::int64_t start = ftello(file);
    const std::int64_t size = info.st_size;
    if (start < 0 || size - start < std::max<std::int64_t>(options.leastFileBytes, 1))
        return;
    int threads = options.threads;
    if (threads <= 0)
        threads = std::min<int>(static_cast<int>(std::thread::hardware_concurrency()), ParallelReadOptions::kMostThreads);
    const std::int64_t bySize = (size - start) / std::max<std::int64_t>(options.leastChunkBytes, 1);
    const int count = static_cast<int>(std::min<std::int64_t>(threads, bySize));
    if (count < 2)
        return;

    // The loading thread's own part runs from the start to the first cut.
    std::vector<std::int64_t> cuts;
    for (int i = 1; i < count; ++i) {
        const std::int64_t cut = LineStartFrom(fd, start + (size - start) * i / count, size);
        if (cut < size && (cuts.empty() || cut > cuts.back()))
            cuts.push_back(cut);
    }
    if (cuts.empty())
        return;
    try {
        m_stream = std::make_unique<PositionedStream>(fd, start);
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            auto chunk = std::make_unique<Chunk>();
            chunk->begin = cuts[i];
            chunk->end = i + 1 < cuts.size() ? cuts[i + 1] : std::numeric_limits<std::int64_t>::max();
            m_chunks.push_back(std::move(chunk));
        }
    } catch (const std::exception&) {
        m_stream.reset();
        m_chunks.clear();
        return;
    }
    m_lineEndKnown = false;
    m_taken = options.taken;
    m_fd = fd;
    m_roomPerChunk = static_cast<std::size_t>((size - start) / count * kMemoryPerFileByte);
    PrepareSharedTables();
    m_workers.reserve(m_chunks.size());
    for (const auto& chunk : m_chunks) {
        try {
            m_workers.emplace_back([this, &chunk = *chunk] { Work(chunk); });
        } catch (const std::exception&) {
            // The load reads that part itself.
            chunk->done = true;
        }
    }
}

ParallelRecordReader::~ParallelRecordReader()
{
    Stop();
    for (const auto& chunk : m_chunks) {
        for (const Record& record : chunk->records)
            delete record.elem;
    }
    if (Active())
        std::fseek(m_file, 0, SEEK_END);
}

void ParallelRecordReader::Work(Chunk& chunk)
{
    try {
        BulkAllocationScope::TakeRoomForThisThread(m_roomPerChunk);
        PositionedStream in(m_fd, chunk.begin);
        CString line;
        int status = ReadTextLine(in.get(), line);
        std::int64_t lineEnd = in.Tell();
        while (status != RECORD_EOF && lineEnd <= chunk.end && !m_stop) {
            long code = 0;
            const ElemCreator* creator = IsRecordHeader(line) && ScanRecordCode(line, code)
                                             ? FindElemCreator(static_cast<int>(code))
                                             : nullptr;
            if (!creator || !creator->readAhead || !creator->read) {
                status = ReadTextLine(in.get(), line);
                lineEnd = in.Tell();
                continue;
            }
            std::unique_ptr<cElem> elem(creator->create());
            status = creator->read(elem.get(), in.get(), line);
            const std::int64_t next = in.Tell();
            const std::size_t lineAt = chunk.lines.size();
            chunk.lines += line.str();
            chunk.records.push_back(Record{lineEnd, next, elem.get(), status, lineAt, line.str().size()});
            elem.release();
            lineEnd = next;
        }
    } catch (...) {
        // The records read so far stand; the load reads the rest itself.
    }
    {
        const std::lock_guard lock(m_mutex);
        chunk.done = true;
    }
    m_doneChanged.notify_all();
}

void ParallelRecordReader::WaitFor(const Chunk& chunk)
{
    std::unique_lock lock(m_mutex);
    m_doneChanged.wait(lock, [&] { return chunk.done; });
}

FILE* ParallelRecordReader::Stream()
{
    if (!Active())
        return m_file;
    if (m_seekTo >= 0) {
        m_stream->Seek(m_seekTo);
        m_seekTo = -1;
    }
    m_lineEndKnown = false;
    return m_stream->get();
}

cElem* ParallelRecordReader::Take(int& status, CString& line)
{
    if (!Active())
        return nullptr;
    if (!m_lineEndKnown) {
        m_lineEnd = m_stream->Tell();
        m_lineEndKnown = true;
    }
    while (m_chunkAt < m_chunks.size()) {
        Chunk& chunk = *m_chunks[m_chunkAt];
        if (m_lineEnd <= chunk.begin)
            return nullptr;
        if (m_lineEnd > chunk.end) {
            ++m_chunkAt;
            m_recordAt = 0;
            continue;
        }
        WaitFor(chunk);
        std::vector<Record>& records = chunk.records;
        while (m_recordAt < records.size() && records[m_recordAt].key < m_lineEnd)
            ++m_recordAt;
        if (m_recordAt == records.size() || records[m_recordAt].key != m_lineEnd)
            return nullptr;
        Record& record = records[m_recordAt++];
        status = record.status;
        line.str().assign(chunk.lines, record.lineAt, record.lineSize);
        m_lineEnd = record.next;
        m_seekTo = record.next;
        if (m_taken)
            ++*m_taken;
        return std::exchange(record.elem, nullptr);
    }
    return nullptr;
}

void ParallelRecordReader::Finish()
{
    for (std::thread& worker : m_workers) {
        if (worker.joinable())
            worker.join();
    }
}

void ParallelRecordReader::Stop()
{
    m_stop = true;
    Finish();
}
