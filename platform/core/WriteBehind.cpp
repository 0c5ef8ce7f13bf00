#include "platform/core/WriteBehind.h"

#include "platform/core/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <system_error>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

WriteBehindScope* g_current = nullptr;

// Writes all of `size` bytes; 0 or the errno that stopped it.
int WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return put < 0 ? errno : EIO;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}

// The errno of an open in a checked folder as the file layer tells it: a
// link put in the file's place since the check is refused.
DWORD OpenError(int err)
{
    return err == ELOOP ? ERROR_CANT_RESOLVE_FILENAME : ErrorFromErrno(err);
}

// Opens the file to add to its end (a missing one is created).
int OpenForAppending(int folder, const std::string& leaf)
{
    return ::openat(folder, leaf.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// Writes the file whole beside its place and renames it over the old one,
// or appends to it; ERROR_SUCCESS or the reason it failed. Runs on the
// background thread: it touches nothing but its arguments and the thread's
// own error code. The folder and the file's place were checked when the
// file was opened.
DWORD WriteWhole(int folder, const std::string& leaf, const std::string& bytes, bool append)
{
    if (append) {
        const int fd = OpenForAppending(folder, leaf);
        if (fd < 0) {
            return OpenError(errno);
        }
        int err = WriteAll(fd, bytes.data(), bytes.size());
        if (::close(fd) != 0 && err == 0) {
            err = errno;
        }
        return err == 0 ? ERROR_SUCCESS : ErrorFromErrno(err);
    }
    PartFile part;
    if (part.Create(folder, leaf) < 0) {
        return GetLastError();
    }
    if (const int err = WriteAll(part.Descriptor(), bytes.data(), bytes.size())) {
        return ErrorFromErrno(err);
    }
    const int err = part.Commit();
    return err == 0 ? ERROR_SUCCESS : ErrorFromErrno(err);
}

// A full disk met by the program's thread is the output folder's to note,
// as its own writes do.
void NoteFullDisk(const CString& relative)
{
    if (OutputFolderScope* output = OutputFolderScope::Current()) {
        output->NoteFullDisk(output->Folder() + relative);
    }
}

} // namespace

struct WriteBehindScope::FolderHandle {
    explicit FolderHandle(int descriptor) : fd(descriptor) {}
    ~FolderHandle() { ::close(fd); }
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    const int fd;
};

// An open file of the scope: its bytes in memory until it is closed, or,
// once spilled, a descriptor of the file on disk.
struct WriteBehindScope::Stream {
    WriteBehindScope* owner;    // null once the scope has finished
    CString shown;
    CString relative;
    bool append;
    std::shared_ptr<const FolderHandle> folder;
    std::string leaf;
    std::string bytes;
    // Once spilled: the file's part (a file written anew) or the file
    // itself (appended to).
    PartFile part;
    int fd = -1;
    int err = 0;        // the errno of a failed spill or write
    DWORD error = ERROR_SUCCESS;
};

ssize_t StreamWrite(void* cookie, const char* data, size_t size)
{
    auto& stream = *static_cast<WriteBehindScope::Stream*>(cookie);
    if (stream.err != 0) {
        errno = stream.err;
        return 0;
    }
    if (stream.fd < 0) {
        // Nothing may be thrown through the C library's frames.
        try {
            stream.bytes.append(data, size);
        } catch (const std::bad_alloc&) {
            stream.err = ENOMEM;
            stream.error = ERROR_NOT_ENOUGH_MEMORY;
            errno = ENOMEM;
            return 0;
        }
        if (stream.bytes.size() > WriteBehindScope::kDirectBytes) {
            stream.owner->Spill(stream, false);
        }
        return stream.err == 0 ? static_cast<ssize_t>(size) : 0;
    }
    if (const int err = WriteAll(stream.fd, data, size)) {
        stream.err = err;
        stream.error = ErrorFromErrno(err);
        if (stream.error == ERROR_DISK_FULL) {
            NoteFullDisk(stream.relative);
        }
        errno = err;
        return 0;
    }
    return static_cast<ssize_t>(size);
}

// Only a file on disk has a place to move to.
int StreamSeek(void* cookie, off64_t* offset, int whence)
{
    auto& stream = *static_cast<WriteBehindScope::Stream*>(cookie);
    if (stream.fd < 0 && stream.err == 0) {
        stream.owner->Spill(stream, false);
    }
    if (stream.fd < 0) {
        errno = stream.err ? stream.err : EBADF;
        return -1;
    }
    const off_t at = ::lseek(stream.fd, *offset, whence);
    if (at < 0) {
        return -1;
    }
    *offset = at;
    return 0;
}

int StreamClose(void* cookie)
{
    auto* stream = static_cast<WriteBehindScope::Stream*>(cookie);
    if (stream->owner) {
        std::erase(stream->owner->m_open, stream);
    }
    int err = stream->err;
    // After a full disk the run stops writing: a file it closes then may
    // lack its end, and the old one stays.
    if (err == 0 && stream->owner) {
        stream->owner->Collect();
        if (stream->owner->m_output.Stopped()) {
            stream->error = stream->owner->m_output.StopError();
            err = stream->error == ERROR_DISK_FULL ? ENOSPC : EIO;
        }
    }
    int closeErr = 0;
    if (stream->part.IsOpen()) {
        // A file that failed on its way leaves the old one in place.
        if (err == 0) {
            closeErr = stream->part.Commit();
        } else {
            stream->part.Discard();
        }
    } else if (stream->fd >= 0 && ::close(stream->fd) != 0) {
        closeErr = errno;
    }
    if (closeErr != 0 && err == 0) {
        err = closeErr;
        stream->error = ErrorFromErrno(err);
        if (stream->error == ERROR_DISK_FULL) {
            NoteFullDisk(stream->relative);
        }
    }
    if (stream->fd < 0 && err == 0) {
        try {
            stream->owner->Enqueue({std::move(stream->shown), std::move(stream->relative), std::move(stream->bytes),
                                    stream->append, std::move(stream->folder), std::move(stream->leaf)});
        } catch (const std::exception&) {
            err = ENOMEM;
            stream->error = ERROR_NOT_ENOUGH_MEMORY;
        }
    }
    const DWORD error = stream->error;
    delete stream;
    if (err != 0) {
        SetLastError(error);
        errno = err;
        return -1;
    }
    return 0;
}

WriteBehindScope::WriteBehindScope(OutputFolderScope& output) : m_output(output), m_outer(g_current)
{
    g_current = this;
}

WriteBehindScope::~WriteBehindScope()
{
    Finish();
}

WriteBehindScope* WriteBehindScope::Current()
{
    return g_current;
}

FILE* WriteBehindScope::Open(const CString& shown, const CString& relative, bool append)
{
    // The file open already was emptied, and written to, before this open.
    SpillOpen(relative);
    // What would stop the open now stops it now, for the writer to report
    // as it always has.
    std::string leaf;
    std::shared_ptr<const FolderHandle> folder = WritableFolder(relative, leaf, append);
    if (!folder) {
        return nullptr;
    }
    auto* stream = new Stream{this, shown, relative, append, std::move(folder), std::move(leaf)};
    const cookie_io_functions_t calls{nullptr, StreamWrite, StreamSeek, StreamClose};
    // Appending is the background thread's to do: the stream only collects.
    FILE* file = ::fopencookie(stream, "w", calls);
    if (!file) {
        delete stream;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Only the thread that opened the stream ever uses it: the background
    // thread sees its bytes, never the stream.
    __fsetlocking(file, FSETLOCKING_BYCALLER);
    m_open.push_back(stream);
    SetLastError(ERROR_SUCCESS);
    return file;
}

std::shared_ptr<const WriteBehindScope::FolderHandle> WriteBehindScope::WritableFolder(const CString& relative,
                                                                                       std::string& leaf, bool append)
{
    const int slash = relative.ReverseFind(u'/');
    const CString parent = slash < 0 ? CString() : relative.Left(slash);
    auto known = m_folders.find(parent.str());
    if (known == m_folders.end()) {
        const int fd = OpenFolderBeneath(m_output.Folder(), parent);
        if (fd < 0) {
            return nullptr;
        }
        if (m_folders.size() >= kFolders) {
            ForgetFolders();
        }
        known = m_folders.emplace(parent.str(), std::make_shared<const FolderHandle>(fd)).first;
    }
    const CString name = relative.Mid(slash + 1);
    if (!CheckWritableAt(known->second->fd, name, append)) {
        return nullptr;
    }
    leaf = NativePath(name);
    return known->second;
}

void WriteBehindScope::ForgetFolders()
{
    // Queued files keep the folders they go into.
    m_folders.clear();
}

void WriteBehindScope::Spill(Stream& stream, bool visible)
{
    // An earlier version of the file may still be queued.
    Drain();
    if (stream.append || visible) {
        // A file written anew is a new file, never the old one emptied in
        // place: the old one loses this name, and its other names keep
        // their bytes, read-only or not, whoever owns it.
        struct stat st {};
        if (!stream.append && ::fstatat(stream.folder->fd, stream.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode)) {
            ::unlinkat(stream.folder->fd, stream.leaf.c_str(), 0);
        }
        const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (stream.append ? O_APPEND : O_TRUNC);
        stream.fd = ::openat(stream.folder->fd, stream.leaf.c_str(), flags, 0666);
        if (stream.fd < 0) {
            SetLastError(OpenError(errno));
        }
    } else {
        stream.fd = stream.part.Create(stream.folder->fd, stream.leaf);
    }
    if (stream.fd < 0) {
        stream.error = GetLastError();
        stream.err = EIO;
        m_output.NoteRefusal(stream.relative);
    } else if (const int err = WriteAll(stream.fd, stream.bytes.data(), stream.bytes.size())) {
        stream.err = err;
        stream.error = ErrorFromErrno(err);
    }
    if (stream.error != ERROR_SUCCESS) {
        m_output.NoteFailure(m_output.Folder() + stream.relative, stream.error);
    }
    std::string().swap(stream.bytes);
}

void WriteBehindScope::Settle()
{
    ForgetFolders();
    for (Stream* stream : m_open) {
        if (stream->fd < 0 && stream->err == 0) {
            Spill(*stream, false);
        }
    }
    Drain();
}

void WriteBehindScope::Settle(const CString& relative)
{
    // The call about to be made may move or remove folders.
    ForgetFolders();
    SpillOpen(relative);
    DrainIfPending(relative);
}

void WriteBehindScope::SpillOpen(const CString& relative)
{
    for (Stream* stream : m_open) {
        if (stream->fd < 0 && stream->err == 0 && stream->relative == relative) {
            Spill(*stream, true);
        }
    }
}

void WriteBehindScope::DrainIfPending(const CString& relative)
{
    std::unique_lock lock(m_mutex);
    if (m_pending.contains(relative.str())) {
        WaitUntilWritten(lock);
    }
}

void WriteBehindScope::Drain()
{
    std::unique_lock lock(m_mutex);
    WaitUntilWritten(lock);
}

void WriteBehindScope::WaitUntilWritten(std::unique_lock<std::mutex>& lock)
{
    if (m_idle && !m_jobs.empty()) {
        m_work.notify_one();
    }
    m_done.wait(lock, [this] { return m_unfinished == 0; });
}

void WriteBehindScope::Enqueue(Job job)
{
    std::unique_lock lock(m_mutex);
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread([this] { Work(); });
        } catch (const std::system_error&) {
            // No thread to be had: the file is written now.
            const DWORD error =
                m_diskFull ? ERROR_SUCCESS : WriteWhole(job.folder->fd, job.leaf, job.bytes, job.append);
            if (error != ERROR_SUCCESS) {
                Record(job, error);
            }
            return;
        }
    }
    // A file larger than the whole queue waits until the queue is empty.
    const auto room = [&] { return m_queuedBytes == 0 || m_queuedBytes + job.bytes.size() <= kQueueBytes; };
    if (!room()) {
        m_roomWanted = true;
        m_work.notify_one();
        m_done.wait(lock, room);
        m_roomWanted = false;
    }
    m_queuedBytes += job.bytes.size();
    ++m_unfinished;
    ++m_pending[job.relative.str()];
    m_jobs.push_back(std::move(job));
    if (m_idle && (m_jobs.size() >= kBatchFiles || m_queuedBytes >= kBatchBytes)) {
        m_work.notify_one();
    }
}

void WriteBehindScope::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_jobs.empty()) {
            if (m_stop) {
                return;
            }
            m_idle = true;
            m_work.wait(lock);
            m_idle = false;
            continue;
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // After a full disk nothing more is written, as a run stops writing
        // at its first failed write.
        const bool skip = m_diskFull;
        lock.unlock();
        const DWORD error = skip ? ERROR_SUCCESS : WriteWhole(job.folder->fd, job.leaf, job.bytes, job.append);
        lock.lock();
        if (error != ERROR_SUCCESS) {
            Record(job, error);
        }
        m_queuedBytes -= job.bytes.size();
        --m_unfinished;
        if (const auto pending = m_pending.find(job.relative.str()); --pending->second == 0) {
            m_pending.erase(pending);
        }
        // Waking a waiter for each file would cost more than the writing.
        if (m_unfinished == 0 || m_roomWanted) {
            m_done.notify_all();
        }
    }
}

void WriteBehindScope::Record(const Job& job, DWORD error)
{
    if (error == ERROR_DISK_FULL) {
        if (!m_diskFull) {
            m_diskFull = true;
            m_fullDiskAt = m_output.Folder() + job.relative;
        }
        return;
    }
    if (error == ERROR_CANT_RESOLVE_FILENAME) {
        m_refusedLinks.push_back(job.relative);
    }
    m_failures.push_back({job.shown, error});
}

void WriteBehindScope::Collect()
{
    CString fullDiskAt;
    std::vector<CString> refused;
    std::vector<WriteFailure> failed;
    {
        const std::lock_guard lock(m_mutex);
        fullDiskAt = m_fullDiskAt;
        refused.swap(m_refusedLinks);
        failed.assign(m_failures.begin() + static_cast<std::ptrdiff_t>(m_failuresNoted), m_failures.end());
        m_failuresNoted = m_failures.size();
    }
    if (!fullDiskAt.IsEmpty()) {
        m_output.NoteFullDisk(fullDiskAt);
    }
    // A write that failed behind for a cause every later one shares stops
    // the run as one of its own would.
    for (const WriteFailure& failure : failed) {
        m_output.NoteFailure(failure.path, failure.error);
    }
    for (const CString& relative : refused) {
        SetLastError(ERROR_CANT_RESOLVE_FILENAME);
        m_output.NoteRefusal(relative);
    }
}

bool WriteBehindScope::Whole()
{
    const std::lock_guard lock(m_mutex);
    return m_failures.empty() && !m_diskFull;
}

std::vector<WriteFailure> WriteBehindScope::Finish()
{
    if (m_finished) {
        return {};
    }
    // A file still open belongs to a run that did not finish it: it never
    // takes the old one's place, and its later writes go nowhere. One
    // being appended to stays as it is on disk.
    for (Stream* stream : m_open) {
        if (stream->fd < 0 || stream->part.IsOpen()) {
            stream->part.Discard();
            stream->fd = -1;
            std::string().swap(stream->bytes);
            stream->err = EIO;
            stream->error = ERROR_WRITE_FAULT;
        }
        stream->owner = nullptr;
    }
    m_open.clear();
    Settle();
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        m_work.notify_one();
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_finished = true;
    g_current = m_outer;
    Collect();
    return std::move(m_failures);
}

void SettleWriteBehind()
{
    if (WriteBehindScope* writes = WriteBehindScope::Current()) {
        writes->Settle();
    }
}

bool WriteBehindWhole()
{
    WriteBehindScope* writes = WriteBehindScope::Current();
    return !writes || writes->Whole();
}
