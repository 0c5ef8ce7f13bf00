#pragma once
// Write-behind for a run that writes many files into its output folder.
// While a WriteBehindScope lives beside an OutputFolderScope, a file below
// the output folder opened to be written anew ("wb") or appended to ("ab")
// is a stream over memory; when it is closed, its bytes go to a queue that
// one background thread empties, writing each file beside its place and
// renaming it over the old one (PartFile), into the folder the open
// checked (no link on the way, a second name or a link in the file's place
// refused, the same permissions, every write and close checked). The
// program's thread goes on producing the next file meanwhile. A file
// written anew is never seen cut: a kill or a full disk leaves the old one.
//
// Nobody sees a file missing or short: every call of the file layer that
// looks at, reads, copies, renames, lists or deletes a path below the
// folder first waits until the queue is empty, and a file still open in
// memory is put on disk first (its later writes go straight to it). A file
// that outgrows kDirectBytes goes to disk the same way, and a writer waits
// while the queue holds kQueueBytes, so memory stays bounded.
//
// An open fails at once, as it always has, when the file could not be
// written now (a link or a folder in its place, a missing or read-only
// folder, a full disk met before), so that writers report it themselves.
// Errors are never lost. A file the background thread cannot write is kept
// with its reason; a full disk (or file-size limit) and a refused link are
// handed to the output folder's scope as its own opens would, and from
// then on later opens for writing fail as they do today. Finish (or the
// scope's end) waits for the queue, ends the thread and returns the files
// that failed for other reasons, for the run to report and fail.

#include "platform/core/CString.h"
#include "platform/core/LastError.h"
#include "platform/core/PartFile.h"

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class OutputFolderScope;

struct WriteFailure {
    CString path;   // as the writer opened it
    DWORD error;
};

class WriteBehindScope {
public:
    static constexpr std::size_t kQueueBytes = 8u << 20;
    static constexpr std::size_t kDirectBytes = 8u << 20;
    // The background thread is woken for this many files or bytes at a
    // time, not for each one: every wake-up is a system call on both sides.
    static constexpr std::size_t kBatchFiles = 32;
    static constexpr std::size_t kBatchBytes = 1u << 20;

    // The scope serves `output`, which must outlive it.
    explicit WriteBehindScope(OutputFolderScope& output);
    ~WriteBehindScope();
    WriteBehindScope(const WriteBehindScope&) = delete;
    WriteBehindScope& operator=(const WriteBehindScope&) = delete;

    // Waits until every file is written, ends the thread and returns the
    // files that could not be written for a reason other than a full disk
    // or a link (those went to the output folder's scope). A file still
    // open is dropped and the old one stays. Later opens are no longer
    // written behind.
    std::vector<WriteFailure> Finish();

    // The scope alive and not finished, or nullptr.
    static WriteBehindScope* Current();
    // Whether it writes into that output folder's scope (and not an outer
    // one that an inner scope replaced for a while).
    bool Serves(const OutputFolderScope& output) const { return &m_output == &output; }

    // A stream for `relative` below the output folder, written on close
    // ("wb" when !append, "ab" when append); `shown` names it in a failure.
    FILE* Open(const CString& shown, const CString& relative, bool append);

    // Puts every file still open in memory on disk and waits until the
    // queue is empty.
    void Settle();
    // The same for one file: its open stream goes to disk, and the queue is
    // waited for when it holds a write to that file.
    void Settle(const CString& relative);

    // Hands the background thread's full-disk and link failures met so far
    // to the output folder's scope.
    void Collect();
    // Whether every file handed over so far reached the disk whole.
    bool Whole();

    struct Stream;
    // A folder below the output folder, opened once for the files written
    // into it; closed when neither the scope nor a queued file needs it.
    struct FolderHandle;

private:
    struct Job {
        CString shown;
        CString relative;
        std::string bytes;
        bool append;
        std::shared_ptr<const FolderHandle> folder;
        std::string leaf;
    };

    void Enqueue(Job job);
    void Drain();
    void WaitUntilWritten(std::unique_lock<std::mutex>& lock);
    void DrainIfPending(const CString& relative);
    void SpillOpen(const CString& relative);
    std::shared_ptr<const FolderHandle> WritableFolder(const CString& relative, std::string& leaf, bool append);
    void ForgetFolders();
    // Puts an open file's bytes on disk, its later writes going after
    // them: into its part (taking the file's place when it is closed), or,
    // `visible`, into the file itself, for a look at that very file.
    void Spill(Stream& stream, bool visible);
    void Close(Stream& stream);
    void Work();
    void Record(const Job& job, DWORD error);

    friend ssize_t StreamWrite(void*, const char*, size_t);
    friend int StreamSeek(void*, off64_t*, int);
    friend int StreamClose(void*);

    OutputFolderScope& m_output;
    WriteBehindScope* m_outer;
    bool m_finished = false;
    // Of the program's thread only.
    std::vector<Stream*> m_open;
    // The folders files were opened in, by their path below the output
    // folder, kept open until a call may have changed them. The background
    // thread writes through the same descriptors: the folder checked when
    // the file was opened is the one it lands in.
    static constexpr std::size_t kFolders = 64;
    std::unordered_map<std::u16string, std::shared_ptr<const FolderHandle>> m_folders;

    // Shared with the background thread, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_work;   // a job came, or the end
    std::condition_variable m_done;   // a job was written
    std::deque<Job> m_jobs;
    std::unordered_map<std::u16string, int> m_pending;   // unfinished jobs per file
    std::size_t m_queuedBytes = 0;
    std::size_t m_unfinished = 0;     // queued or being written
    bool m_stop = false;
    bool m_idle = false;              // the thread waits for m_work
    bool m_roomWanted = false;        // a writer waits for room in the queue
    bool m_diskFull = false;          // later jobs are dropped
    std::vector<WriteFailure> m_failures;
    std::size_t m_failuresNoted = 0;        // told to the output folder's scope
    std::vector<CString> m_refusedLinks;    // relative paths
    CString m_fullDiskAt;                   // full path
    std::thread m_thread;
};

// Lets every file written behind reach the disk, if a write-behind is alive:
// before a folder is listed, copied, removed or renamed, or handed to
// another program.
void SettleWriteBehind();

// After SettleWriteBehind: whether every file written behind reached the
// disk whole (true without a write-behind). A site with a file that did
// not is not archived.
bool WriteBehindWhole();
