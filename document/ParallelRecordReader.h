#pragma once
// Reads the records of a large project file on several threads ahead of the
// load, which stays one loop in file order.
//
// The file is cut into parts at line starts. Workers take the parts in file
// order, one at a time; in each they read, with the kinds' own readers,
// every record of a read-ahead kind (ElemCreator's `readAhead`) whose header
// line starts in the part, the last one past the part's end to its close,
// and keep for each the element, the status, the line left in the buffer
// and where the header line and the record end.
//
// A record's reading depends on nothing but its bytes from its header line
// on and the reading encoding, so a record a worker read at the place the
// load has reached is the record the load would read there. The load asks
// Take at each record of a read-ahead kind: where a worker's record begins
// at the end of the line in the load's buffer, it takes it and goes on after
// it; elsewhere (a kind read by the load alone, a worker that began inside a
// record on a line that looks like a header) it reads from Stream(), which
// is then placed where the load is. A part no worker has taken yet when the
// load needs it the load reads itself. Elements no take claims are deleted.
//
// Only files read on the byte path (ANSI, UTF-8) that have a descriptor and
// hold at least ParallelReadOptions::leastFileBytes are read this way, where
// the program may run on more than one processor; for others the reader
// starts no thread, and the load reads its own stream as before. While a
// worker reads the part the load needs next, the load reads the next part
// no one has taken rather than wait.
//
// Given a FileStampBlocks of the file, every stream of the reader, the
// load's and the workers', hands it the bytes it reads, so that the file is
// stamped from the one reading; the load then reads through a stream of the
// reader's even where no thread is started (a file without a descriptor
// leaves the stamp to read it all itself).

#include "model/elements/ElemRecord.h"
#include "platform/core/CString.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class cElem;
class FileStampBlocks;

// When and how finely a load is shared out.
struct ParallelReadOptions {
    // Smaller files are read by the loading thread alone.
    std::int64_t leastFileBytes = 2 * 1024 * 1024;
    // The size of the parts the file is cut into.
    std::int64_t partBytes = 512 * 1024;
    // The most threads, the loading one included; 0: the processors the
    // program may run on, at most kMostThreads. More threads than those
    // only take turns with the load.
    int threads = 0;
    // When set, counts the records loads take from other threads.
    std::size_t* taken = nullptr;

    static constexpr int kMostThreads = 6;
};

// The options loads use from now on; gives back those in force before.
ParallelReadOptions SetParallelReadOptions(const ParallelReadOptions& options);

// Puts other options in force while it lives.
class ParallelReadOptionsScope {
public:
    explicit ParallelReadOptionsScope(const ParallelReadOptions& options) : m_saved(SetParallelReadOptions(options)) {}
    ~ParallelReadOptionsScope() { SetParallelReadOptions(m_saved); }
    ParallelReadOptionsScope(const ParallelReadOptionsScope&) = delete;
    ParallelReadOptionsScope& operator=(const ParallelReadOptionsScope&) = delete;

private:
    ParallelReadOptions m_saved;
};

class ParallelRecordReader {
public:
    // Starts the workers over the rest of `file` (from its position on) when
    // the file qualifies; `file` itself is left where it is and placed at its
    // end when the reader goes. `stamp`, when given, takes the bytes read.
    explicit ParallelRecordReader(FILE* file, FileStampBlocks* stamp = nullptr);
    ~ParallelRecordReader();
    ParallelRecordReader(const ParallelRecordReader&) = delete;
    ParallelRecordReader& operator=(const ParallelRecordReader&) = delete;

    // Whether the load reads through a stream of the reader's.
    bool Active() const { return m_stream != nullptr; }

    // The stream the load reads itself, placed after the line in its
    // buffer: the caller's file while inactive.
    FILE* Stream();

    // The element a worker read from the record whose header line is the one
    // in the load's buffer, or null. On success `status` and `line` are what
    // the kind's reader left, `unread` (when given) holds the numbers the
    // reader did not take, `textsCut` (when given) whether the file ended
    // before a one-line text of the record, and the load goes on after it.
    cElem* Take(int& status, CString& line, std::vector<UnreadNumber>* unread = nullptr, bool* textsCut = nullptr);

    // Where the line in the load's buffer ends in the file.
    std::int64_t LineEnd();

private:
    struct Record {
        std::int64_t key;  // where the header line ends
        std::int64_t next; // where the line the reader left in the buffer ends
        cElem* elem;
        // The line left in the buffer: its units in the part's line store,
        // one byte each unless `wide`. A line holds at most kMaxLineUnits
        // units and its line end.
        std::uint32_t lineAt;
        std::int32_t lineSize : 24;
        std::int32_t wide : 2;
        std::int32_t status : 2; // ReadTextLine's: -1, 0 or 1
        std::int32_t textsCut : 2;
    };
    // The records whose header line starts in [begin, end); their header
    // lines end in (begin, end]. A worker claims a part before it reads it;
    // the rest is set when it is done.
    struct alignas(64) Part {
        std::int64_t begin = 0;
        std::int64_t end = 0;
        std::vector<Record> records;
        std::string lines;
        // The numbers the readers did not take, by the index of their record.
        std::vector<std::pair<std::size_t, std::vector<UnreadNumber>>> unread;
        bool done = false;
        std::atomic<bool> claimed{false};
    };
    class PositionedStream;

    void Work(std::size_t threadRoom);
    void Read(std::size_t index);
    void WaitFor(std::size_t index);
    // Deletes the elements of a part the load has passed and its records.
    static void Release(Part& part);

    FILE* m_file;
    FileStampBlocks* m_stamp;
    std::size_t* m_taken = nullptr;
    int m_encoding = 0;
    int m_fd = -1;
    std::int64_t m_start = 0;
    std::int64_t m_size = 0;
    std::unique_ptr<PositionedStream> m_stream;
    // Where the line in the load's buffer ends, unless the load has read
    // from its stream since.
    std::int64_t m_lineEnd = 0;
    bool m_lineEndKnown = false;
    std::int64_t m_seekTo = -1;
    std::unique_ptr<Part[]> m_parts;
    std::size_t m_partCount = 0;
    std::atomic<std::size_t> m_nextPart{0};
    std::size_t m_partAt = 0;
    std::size_t m_recordAt = 0;
    bool m_partReady = false;
    std::mutex m_mutex;
    std::condition_variable m_doneChanged;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_workers;
};
