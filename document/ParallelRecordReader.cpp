#include "document/ParallelRecordReader.h"

#include "document/project/ElemFactory.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/cElem.h"
#include "model/text/TextEncoding.h"
#include "platform/core/BulkAllocationScope.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileStampBlocks.h"
#include "platform/core/UsableProcessors.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

#include <stdio_ext.h>

namespace {

ParallelReadOptions g_options;

// Bytes a stream reads at a time: the file's stamp's blocks, so that each
// read, which begins at a multiple of it, brings the stamp a whole block.
constexpr std::size_t kStreamBuffer = FileStampBlocks::kBlockBytes;
// Bytes looked through at a time for the line start after a cut.
constexpr std::size_t kScanBlock = 4096;
// The room a share of the file takes in memory, with some to spare: the
// course takes about three and a half times its file.
constexpr std::int64_t kMemoryPerFileByte = 5;
// How many records ahead of the load their elements are fetched.
constexpr std::size_t kPrefetchAhead = 12;
constexpr std::size_t kCacheLine = 64;
// The most bytes of lines a part keeps; a part that would keep more leaves
// the rest to the load.
constexpr std::size_t kMostLineBytes = 0xFFFFFFFF;
// Parts beyond this many are made larger.
constexpr std::int64_t kMostParts = 1 << 16;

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
// locale the number scanner uses and, for a file in the ANSI code page, the
// code page's tables.
void PrepareSharedTables(int encoding)
{
    float number = 0.0f;
    ScanFormat(u"0", u"%f", &number);
    if (encoding != ENC_UTF8) {
        char16_t wide[1];
        MultiByteToWide(CP_ACP, std::string_view("\x80", 1), wide);
    }
}

} // namespace

ParallelReadOptions SetParallelReadOptions(const ParallelReadOptions& options)
{
    return std::exchange(g_options, options);
}

// A C stream that reads a file through its descriptor from a place of its
// own with pread, so that several streams read one open file at once without
// moving each other, and hands what it reads to the file's stamp when there
// is one. Only the thread that made it uses it: it is not locked.
class ParallelRecordReader::PositionedStream {
public:
    PositionedStream(int fd, std::int64_t at, FileStampBlocks* stamp) : m_cookie{fd, at, stamp}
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
    // Where the reading stands: the next read's place less what the buffer
    // still holds. Asked after every record, where the C library's answer
    // would go through the seek function each time. A stream whose bytes
    // are elsewhere (nothing read yet, a byte pushed back) asks the library.
    std::int64_t Tell() const
    {
        if (m_file->_IO_read_base != m_buffer.get())
            return ftello(m_file);
        return m_cookie.at - (m_file->_IO_read_end - m_file->_IO_read_ptr);
    }
    // Goes to `at` by way of the start of its block, so that the stream
    // reads whole blocks from there on: the C library reads only the bytes
    // before `at` when it seeks with nothing read yet.
    void Seek(std::int64_t at)
    {
        const std::int64_t block = at - at % static_cast<std::int64_t>(kStreamBuffer);
        fseeko(m_file, block, SEEK_SET);
        if (at > block) {
            char passed[kStreamBuffer];
            std::fread(passed, 1, static_cast<std::size_t>(at - block), m_file);
        }
    }

private:
    struct Cookie {
        int fd;
        std::int64_t at;
        FileStampBlocks* stamp;
    };

    static ssize_t ReadBlock(void* cookie, char* buffer, std::size_t size)
    {
        auto* c = static_cast<Cookie*>(cookie);
        ssize_t got = 0;
        do
            got = pread(c->fd, buffer, size, c->at);
        while (got < 0 && errno == EINTR);
        if (got > 0) {
            if (c->stamp)
                c->stamp->Read(c->at, buffer, static_cast<std::size_t>(got));
            c->at += got;
        }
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
    std::unique_ptr<char[]> m_buffer{new char[kStreamBuffer]};
    FILE* m_file = nullptr;
};

ParallelRecordReader::ParallelRecordReader(FILE* file, FileStampBlocks* stamp) : m_file(file), m_stamp(stamp)
{
    const ParallelReadOptions options = g_options;
    const int fd = fileno(file);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return;
    const std::int64_t start = ftello(file);
    const std::int64_t size = info.st_size;
    if (start < 0)
        return;
    int threads = options.threads;
    if (threads <= 0)
        threads = std::min(UsableProcessors(), ParallelReadOptions::kMostThreads);
    const std::int64_t parts =
        std::clamp<std::int64_t>((size - start) / std::max<std::int64_t>(options.partBytes, 1), 1, kMostParts);
    const bool shared = iInEncoding < ENC_UNICODE && size - start >= std::max<std::int64_t>(options.leastFileBytes, 1);
    const int workers = shared ? static_cast<int>(std::min<std::int64_t>(threads, parts)) - 1 : 0;
    if (workers < 1 && !stamp)
        return;
    try {
        m_stream = std::make_unique<PositionedStream>(fd, start, stamp);
        if (workers < 1)
            return;
        m_parts = std::make_unique<Part[]>(static_cast<std::size_t>(parts));
        m_workers.reserve(static_cast<std::size_t>(workers));
    } catch (const std::exception&) {
        m_stream.reset();
        m_parts.reset();
        return;
    }
    m_partCount = static_cast<std::size_t>(parts);
    // The load takes the first part itself: it needs it first, and would
    // otherwise wait for a thread to start.
    m_nextPart = 1;
    m_taken = options.taken;
    m_encoding = iInEncoding;
    m_fd = fd;
    m_start = start;
    m_size = size;
    PrepareSharedTables(m_encoding);
    const auto threadRoom = static_cast<std::size_t>((size - start) / (workers + 1) * kMemoryPerFileByte);
    for (int i = 0; i < workers; ++i) {
        try {
            m_workers.emplace_back([this, threadRoom] { Work(threadRoom); });
        } catch (const std::exception&) {
            // The parts are read by the threads there are.
            break;
        }
    }
}

ParallelRecordReader::~ParallelRecordReader()
{
    m_stop = true;
    for (std::thread& worker : m_workers)
        worker.join();
    for (std::size_t i = m_partAt; i < m_partCount; ++i)
        Release(m_parts[i]);
    if (Active())
        std::fseek(m_file, 0, SEEK_END);
}

void ParallelRecordReader::Work(std::size_t threadRoom)
{
    iInEncoding = m_encoding;
    BulkAllocationScope::TakeRoomForThisThread(threadRoom);
    for (std::size_t index = m_nextPart++; index < m_partCount && !m_stop; index = m_nextPart++) {
        if (!m_parts[index].claimed.exchange(true))
            Read(index);
    }
}

void ParallelRecordReader::Read(std::size_t index)
{
    Part& part = m_parts[index];
    // The cuts fall at line starts near equal shares of the file; the same
    // cut ends one part and begins the next.
    const auto parts = static_cast<std::int64_t>(m_partCount);
    const auto cut = [&](std::size_t at) {
        return LineStartFrom(m_fd, m_start + (m_size - m_start) * static_cast<std::int64_t>(at) / parts, m_size);
    };
    const std::int64_t begin = index == 0 ? m_start : cut(index);
    const std::int64_t end = index + 1 == m_partCount ? std::numeric_limits<std::int64_t>::max() : cut(index + 1);
    // Gathered apart from the part, which shares nothing with the reading
    // until it is handed over.
    std::vector<Record> records;
    std::string lines;
    std::vector<std::pair<std::size_t, std::vector<UnreadNumber>>> unread;
    try {
        PositionedStream in(m_fd, begin, m_stamp);
        CString line;
        int status = ReadTextLine(in.get(), line);
        std::int64_t lineEnd = in.Tell();
        while (status != RECORD_EOF && lineEnd <= end && !m_stop) {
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
            UnreadNumbers notes;
            status = creator->read(elem.get(), in.get(), line);
            const std::int64_t next = in.Tell();
            const std::u16string& text = line.str();
            const bool wide = std::ranges::any_of(text, [](char16_t unit) { return unit > 0xFF; });
            const std::size_t lineAt = lines.size();
            if (status < RECORD_EOF || status > 1 || lineAt + 2 * text.size() > kMostLineBytes)
                break;
            if (wide)
                lines.append(reinterpret_cast<const char*>(text.data()), 2 * text.size());
            else
                std::ranges::transform(text, std::back_inserter(lines),
                                       [](char16_t unit) { return static_cast<char>(unit); });
            Record record{};
            record.key = lineEnd;
            record.next = next;
            record.elem = elem.get();
            record.lineAt = static_cast<std::uint32_t>(lineAt);
            record.lineSize = static_cast<std::int32_t>(text.size());
            record.wide = wide;
            record.status = status;
            record.textsCut = notes.textsCut;
            records.push_back(record);
            if (!notes.items.empty())
                unread.emplace_back(records.size() - 1, std::move(notes.items));
            elem.release();
            lineEnd = next;
        }
    } catch (...) {
        // The records read so far stand; the load reads the rest itself.
    }
    {
        const std::lock_guard lock(m_mutex);
        part.begin = begin;
        part.end = end;
        part.records = std::move(records);
        part.lines = std::move(lines);
        part.unread = std::move(unread);
        part.done = true;
    }
    m_doneChanged.notify_all();
}

void ParallelRecordReader::WaitFor(std::size_t index)
{
    Part& part = m_parts[index];
    // A part no worker has begun the load reads itself rather than wait.
    if (!part.claimed.exchange(true)) {
        Read(index);
        return;
    }
    // While a worker reads it, the load reads the next part no one has
    // taken rather than wait idle: with few threads it would otherwise wait
    // on one worker part after part.
    for (;;) {
        {
            const std::lock_guard lock(m_mutex);
            if (part.done)
                return;
        }
        const std::size_t next = m_nextPart++;
        if (next >= m_partCount)
            break;
        if (!m_parts[next].claimed.exchange(true))
            Read(next);
    }
    std::unique_lock lock(m_mutex);
    m_doneChanged.wait(lock, [&] { return part.done; });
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

std::int64_t ParallelRecordReader::LineEnd()
{
    if (!Active())
        return ftello(m_file);
    if (!m_lineEndKnown) {
        m_lineEnd = m_stream->Tell();
        m_lineEndKnown = true;
    }
    return m_lineEnd;
}

cElem* ParallelRecordReader::Take(int& status, CString& line, std::vector<UnreadNumber>* unread, bool* textsCut)
{
    if (m_partCount == 0)
        return nullptr;
    if (!m_lineEndKnown) {
        m_lineEnd = m_stream->Tell();
        m_lineEndKnown = true;
    }
    for (; m_partAt < m_partCount; ++m_partAt, m_recordAt = 0, m_partReady = false) {
        if (!m_partReady)
            WaitFor(m_partAt);
        m_partReady = true;
        Part& part = m_parts[m_partAt];
        if (m_lineEnd > part.end) {
            Release(part);
            continue;
        }
        std::vector<Record>& records = part.records;
        while (m_recordAt < records.size() && records[m_recordAt].key < m_lineEnd)
            ++m_recordAt;
        if (m_lineEnd <= part.begin || m_recordAt == records.size() || records[m_recordAt].key != m_lineEnd)
            return nullptr;
        if (unread)
            for (auto& [index, numbers] : part.unread)
                if (index == m_recordAt)
                    *unread = std::move(numbers);
        Record& record = part.records[m_recordAt++];
        // The load is about to touch the elements that follow, which another
        // thread wrote: their first two cache lines hold what it reads.
        if (m_recordAt + kPrefetchAhead < records.size()) {
            const char* ahead = reinterpret_cast<const char*>(records[m_recordAt + kPrefetchAhead].elem);
            __builtin_prefetch(ahead, 1);
            __builtin_prefetch(ahead + kCacheLine, 1);
        }
        status = record.status;
        if (textsCut)
            *textsCut = record.textsCut != 0;
        std::u16string& text = line.str();
        const auto size = static_cast<std::size_t>(record.lineSize);
        const char* bytes = part.lines.data() + record.lineAt;
        text.resize(size);
        if (record.wide)
            std::memcpy(text.data(), bytes, 2 * size);
        else
            std::transform(bytes, bytes + size, text.begin(),
                           [](char byte) { return static_cast<char16_t>(static_cast<unsigned char>(byte)); });
        m_lineEnd = record.next;
        m_seekTo = record.next;
        if (m_taken)
            ++*m_taken;
        return std::exchange(record.elem, nullptr);
    }
    return nullptr;
}

void ParallelRecordReader::Release(Part& part)
{
    for (const Record& record : part.records)
        delete record.elem;
    std::vector<Record>().swap(part.records);
    std::string().swap(part.lines);
    part.unread.clear();
}
