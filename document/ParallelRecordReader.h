#pragma once
// Reads the records of a large project file on several threads ahead of the
// load, which stays one loop in file order.
//
// The file is cut into chunks at line starts. The loading thread reads the
// first chunk itself; each other chunk has a worker that reads, with the
// kinds' own readers, every record of a read-ahead kind (ElemCreator's
// `readAhead`) whose header line starts inside the chunk, the last one past
// the chunk's end to its close, and keeps for each the element, the status,
// the line left in the buffer and where the header line and the record end.
//
// A record's reading depends on nothing but its bytes from its header line
// on and the reading encoding, so a record a worker read at the place the
// load has reached is the record the load would read there. The load asks
// Take at each record: where a worker's record begins at the end of the line
// in the load's buffer, it takes it and goes on after it; elsewhere (the
// first chunk, a kind read by the load alone, a worker that began inside a
// record on a line that looks like a header) it reads from Stream(), which
// is then placed where the load is. Elements no take claims are deleted.
//
// Only files read on the byte path (ANSI, UTF-8) that have a descriptor and
// hold at least ParallelReadOptions::leastFileBytes are read this way, on a
// machine with more than one hardware thread; for others the reader is
// inactive, starts no thread and the load reads its own stream as before.

#include "platform/core/CString.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class cElem;

// When and how finely a load is shared out.
struct ParallelReadOptions {
    // Smaller files are read by the loading thread alone.
    std::int64_t leastFileBytes = 2 * 1024 * 1024;
    // The least share of one thread.
    std::int64_t leastChunkBytes = 1024 * 1024;
    // The most threads, the loading one included; 0: the machine's hardware
    // threads, at most kMostThreads.
    int threads = 0;
    // When set, counts the records loads take from other threads.
    std::size_t* taken = nullptr;

    static constexpr int kMostThreads = 8;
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
    // end when the reader goes.
    explicit ParallelRecordReader(FILE* file);
    ~ParallelRecordReader();
    ParallelRecordReader(const ParallelRecordReader&) = delete;
    ParallelRecordReader& operator=(const ParallelRecordReader&) = delete;

    bool Active() const { return m_stream != nullptr; }

    // The stream the load reads itself, placed after the line in its
    // buffer: the caller's file while inactive.
    FILE* Stream();

    // The element a worker read from the record whose header line is the one
    // in the load's buffer, or null. On success `status` and `line` are what
    // the kind's reader left and the load goes on after the record.
    cElem* Take(int& status, CString& line);

    // Waits for every worker: before the load runs a reader that changes the
    // reading encoding the workers use. Records read stay to be taken.
    void Finish();

    // Ends every worker's reading at its next record and waits for it.
    void Stop();

private:
    struct Record {
        std::int64_t key;   // where the header line ends
        std::int64_t next;  // where the line the reader left in the buffer ends
        cElem* elem;
        int status;
        std::size_t lineAt; // the line left in the buffer, in the chunk's line store
        std::size_t lineSize;
    };
    // A worker's part: the records whose header line starts in [begin, end);
    // their header lines end in (begin, end].
    struct Chunk {
        std::int64_t begin = 0;
        std::int64_t end = 0;
        std::vector<Record> records;
        std::u16string lines;
        bool done = false;
    };
    class PositionedStream;

    void Work(Chunk& chunk);
    void WaitFor(const Chunk& chunk);

    FILE* m_file;
    std::size_t* m_taken = nullptr;
    int m_fd = -1;
    std::size_t m_roomPerChunk = 0;
    std::unique_ptr<PositionedStream> m_stream;
    // Where the line in the load's buffer ends, when the load has read from
    // its stream since it last knew.
    std::int64_t m_lineEnd = 0;
    bool m_lineEndKnown = true;
    std::int64_t m_seekTo = -1;
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    std::size_t m_chunkAt = 0;
    std::size_t m_recordAt = 0;
    std::mutex m_mutex;
    std::condition_variable m_doneChanged;
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_workers;
};
