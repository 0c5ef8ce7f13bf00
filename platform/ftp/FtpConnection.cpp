#include "platform/ftp/FtpConnection.h"

#include "platform/core/CFileFind.h"
#include "platform/core/FileSystem.h"
#include "platform/core/NativePath.h"
#include "platform/core/PartFile.h"
#include "platform/core/PlainFileName.h"
#include "platform/ftp/FtpListing.h"
#include "platform/ftp/FtpReply.h"
#include "platform/ftp/InternetErrors.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Percent-encodes one path component, as its bytes, for an ftp:// address.
std::string EncodeComponent(const std::string& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool HasControlChar(const CString& text)
{
    for (char16_t c : text.str())
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

struct SList {
    curl_slist* list = nullptr;
    ~SList() { curl_slist_free_all(list); }
    void Add(const std::string& line) { list = curl_slist_append(list, line.c_str()); }
};

} // namespace

// The longest a request waits for its sockets or timers before libcurl is
// asked again, as libcurl's own easy loop waits; and the wait when libcurl
// holds neither, which it does for a data connection it has not opened yet.
constexpr int kLongestWaitMs = 1000;
constexpr int kNothingToWaitOnMs = 1;
// The cap of libcurl's own wait for a reply. The stall watch ends a request
// whose bytes stopped moving long before; this only bounds a wait the watch
// could not see.
constexpr long kReplyCapSeconds = 24L * 60 * 60;

// What the kernel tells of a data connection's sending side: the bytes the
// server's system took, and the room it offers for more (which grows as the
// server reads what it took).
struct SendState {
    std::uint64_t acked = 0;
    std::uint32_t window = 0;
};

bool ReadSendState(int fd, SendState& state)
{
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
        return false;
    state.acked = info.tcpi_bytes_acked;
    state.window = length >= offsetof(tcp_info, tcpi_snd_wnd) + sizeof info.tcpi_snd_wnd ? info.tcpi_snd_wnd : 0;
    return true;
}

struct CFtpConnection::State {
    CURL* curl = nullptr;
    // Runs every request of the session and keeps its live connection
    // between them.
    CURLM* multi = nullptr;
    FtpLogin login;
    std::string base;              // "ftp://host:port/"
    std::string loginFolder;       // the server's name of the login folder
    std::u16string cwd = u"/";
    DWORD lastError = 0;
    int replyCode = 0;
    std::string reply;             // the last complete reply
    FtpReplyReader replies;        // the lines of the reply still coming
    // The first refusal (a reply of 400 or over) of the request.
    int refusedCode = 0;
    std::string refusal;
    FtpProgressCallback progress;
    FILE* file = nullptr;          // the local file of a transfer
    std::string* sink = nullptr;   // a listing being received
    bool writeFailed = false;
    // A text download: the file's line ends become the local system's.
    bool textMode = false;
    bool pendingCr = false;        // a CR whose LF may open the next block
    std::int64_t received = 0;     // bytes of a download as the server sent them
    bool listedMachineReadable = false;   // the last listing came from MLSD
    // The stall watch of the request: when anything last moved (a reply
    // line, bytes of the transfer, bytes the server's system took of the
    // data connection or room it made by reading them). An upload's last
    // bytes leave libcurl long before the server has read them; libcurl
    // then closes the data connection and waits for the final reply, while
    // the system still sends. The data connection's socket is therefore
    // kept open (its sending side shut, so the server sees the end) until
    // the request ends, and watched.
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastMove;
    std::int64_t moved = 0;        // transfer bytes at the last look
    std::int64_t replyBytes = 0;   // control reply bytes of the request
    std::int64_t replyBytesSeen = 0;
    curl_socket_t dataSocket = CURL_SOCKET_BAD;  // the socket opened last
    SendState dataSeen;
    std::vector<curl_socket_t> closedByCurl;     // shut, closed when the request ends
    bool stalled = false;
    bool mlsdRefused = false;             // the server lacks MLSD: LIST at once
    bool storeSent = false;               // the upload's STOR went out
    bool storeAccepted = false;           // and the server said it takes the data
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~State()
    {
        Close();
        std::fill(login.password.str().begin(), login.password.str().end(), u'\0');
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<State*>(user);
        const size_t length = size * count;
        self->replyBytes += static_cast<std::int64_t>(length);
        if (self->replies.Take(std::string(data, length))) {
            self->reply = self->replies.Text();
            self->replyCode = self->replies.Code();
            if (self->storeSent && self->replyCode >= 100 && self->replyCode < 200)
                self->storeAccepted = true;
            if (self->replyCode >= 400 && self->refusedCode == 0) {
                self->refusedCode = self->replyCode;
                self->refusal = self->reply;
            }
        }
        return length;
    }

    // Sees the commands libcurl sends on the control connection (the
    // login's among them: nothing is kept but whether a store went out).
    static int OnCommandSent(CURL*, curl_infotype type, char* data, size_t size, void* user)
    {
        if (type == CURLINFO_HEADER_OUT && size >= 5 && std::memcmp(data, "STOR ", 5) == 0)
            static_cast<State*>(user)->storeSent = true;
        return 0;
    }

    static size_t OnRead(char* buffer, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<State*>(user);
        return std::fread(buffer, 1, size * count, self->file);
    }

    static size_t OnWrite(char* data, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<State*>(user);
        const size_t length = size * count;
        if (self->sink) {
            self->sink->append(data, length);
            return length;
        }
        if (!self->file) {
            self->writeFailed = true;
            return 0;
        }
        self->received += static_cast<std::int64_t>(length);
        if (!self->textMode) {
            if (std::fwrite(data, 1, length, self->file) != length) {
                self->writeFailed = true;
                return 0;
            }
            return length;
        }
        std::string local;
        local.reserve(length + 1);
        for (size_t i = 0; i < length; ++i) {
            if (self->pendingCr && data[i] != '\n')
                local += '\r';
            self->pendingCr = data[i] == '\r';
            if (!self->pendingCr)
                local += data[i];
        }
        if (std::fwrite(local.data(), 1, local.size(), self->file) != local.size()) {
            self->writeFailed = true;
            return 0;
        }
        return length;
    }

    static int OnProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded)
    {
        auto* self = static_cast<State*>(user);
        const auto bytes = static_cast<std::int64_t>(uploaded + downloaded);
        if (self->StallOver(bytes))
            return 1;
        if (!self->progress)
            return 0;
        return self->progress(bytes) ? 0 : 1;
    }

    // True, and the request marked stalled, once nothing has moved for the
    // stall time.
    bool StallOver(std::int64_t bytes)
    {
        const Clock::time_point now = Clock::now();
        bool moving = bytes != moved || replyBytes != replyBytesSeen;
        moved = bytes;
        replyBytesSeen = replyBytes;
        SendState state;
        if (dataSocket != CURL_SOCKET_BAD && ReadSendState(dataSocket, state)) {
            moving = moving || state.acked != dataSeen.acked || state.window > dataSeen.window;
            dataSeen = state;
        }
        if (moving)
            lastMove = now;
        if (now - lastMove >= std::chrono::milliseconds(login.stallTimeoutMs))
            stalled = true;
        return stalled;
    }

    static int OnSocketOpened(void* user, curl_socket_t socket, curlsocktype)
    {
        auto* self = static_cast<State*>(user);
        self->dataSocket = socket;
        self->dataSeen = SendState();
        ReadSendState(socket, self->dataSeen);
        return CURL_SOCKOPT_OK;
    }

    static int OnSocketClosed(void* user, curl_socket_t socket)
    {
        auto* self = static_cast<State*>(user);
        if (socket != self->dataSocket)
            return close(socket);
        // Still watched: the server is told the data ended, and the bytes
        // the system has yet to send keep going.
        shutdown(socket, SHUT_WR);
        self->closedByCurl.push_back(socket);
        return 0;
    }

    // Closes the sockets libcurl gave up during the request.
    void EndWatch()
    {
        for (const curl_socket_t socket : closedByCurl)
            close(socket);
        closedByCurl.clear();
        dataSocket = CURL_SOCKET_BAD;
    }

    // Options of every request: the login, the mode, the security, the
    // timeouts and the callbacks. The handle keeps its live connection
    // across the reset.
    void Prepare(const std::string& url)
    {
        curl_easy_reset(curl);
        errorBuffer[0] = 0;
        replyCode = 0;
        reply.clear();
        replies.Clear();
        refusedCode = 0;
        refusal.clear();
        writeFailed = false;
        textMode = false;
        pendingCr = false;
        received = 0;
        sink = nullptr;
        EndWatch();
        lastMove = Clock::now();
        moved = 0;
        replyBytes = 0;
        replyBytesSeen = 0;
        stalled = false;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        if (!login.user.IsEmpty()) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, login.user.ToUtf8().c_str());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, login.password.ToUtf8().c_str());
        }
        curl_easy_setopt(curl, CURLOPT_FTPPORT, login.passive ? nullptr : "-");
        if (login.security == FtpSecurity::ExplicitTls) {
            curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
            curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!login.trustedCertificates.IsEmpty())
                curl_easy_setopt(curl, CURLOPT_CAINFO, NativePath(login.trustedCertificates).c_str());
        }
        // A slow server is waited for as long as bytes move: the stall
        // watch, not a fixed time, ends a request.
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, login.connectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, login.connectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kReplyCapSeconds);
        curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, &State::OnSocketOpened);
        curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, this);
        curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &State::OnSocketClosed);
        curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &State::OnHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &State::OnWrite);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &State::OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }

    // The internet library's number for a libcurl result.
    DWORD MapResult(CURLcode rc) const
    {
        if (stalled && rc != CURLE_OK)
            return ERROR_INTERNET_TIMEOUT;
        switch (rc) {
        case CURLE_OK:
            return 0;
        case CURLE_COULDNT_RESOLVE_HOST:
            return ERROR_INTERNET_NAME_NOT_RESOLVED;
        case CURLE_COULDNT_CONNECT:
            return ERROR_INTERNET_CANNOT_CONNECT;
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_ACCEPT_TIMEOUT:
            return ERROR_INTERNET_TIMEOUT;
        case CURLE_LOGIN_DENIED:
            return ERROR_INTERNET_LOGIN_FAILURE;
        case CURLE_ABORTED_BY_CALLBACK:
            return ERROR_INTERNET_OPERATION_CANCELLED;
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_CONNECT_ERROR:
            return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            return ERROR_INTERNET_INVALID_CA;
        case CURLE_READ_ERROR:
        case CURLE_FILE_COULDNT_READ_FILE:
            return ERROR_INTERNET_LOCAL_FILE;
        case CURLE_WRITE_ERROR:
            return writeFailed ? ERROR_INTERNET_LOCAL_FILE : ERROR_INTERNET_CONNECTION_ABORTED;
        case CURLE_QUOTE_ERROR:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_FTP_COULDNT_RETR_FILE:
        case CURLE_REMOTE_DISK_FULL:
        case CURLE_UPLOAD_FAILED:
        case CURLE_PARTIAL_FILE:
            // Refused by a reply while the server still answers; a transfer
            // cut without a refusal is a lost connection.
            return replyCode >= 400 ? ERROR_INTERNET_EXTENDED_ERROR : ERROR_INTERNET_CONNECTION_ABORTED;
        default:
            return ERROR_INTERNET_CONNECTION_ABORTED;
        }
    }

    // Runs the prepared request to its end. libcurl's easy loop, when the
    // reply to EPSV or PASV is already in as the request goes out, leaves
    // the data connection unopened with nothing to wait on until its poll
    // runs out a second later: at random, a second lost on a file. Here a
    // wait with nothing to wait on is cut to a millisecond.
    CURLcode Perform()
    {
        if (curl_multi_add_handle(multi, curl) != CURLM_OK)
            return CURLE_FAILED_INIT;
        CURLcode result = CURLE_FAILED_INIT;
        int running = 1;
        while (running > 0) {
            if (curl_multi_perform(multi, &running) != CURLM_OK)
                break;
            if (running == 0)
                break;
            long timeout = -1;
            curl_multi_timeout(multi, &timeout);
            fd_set readable;
            fd_set writable;
            fd_set failed;
            FD_ZERO(&readable);
            FD_ZERO(&writable);
            FD_ZERO(&failed);
            int highest = -1;
            curl_multi_fdset(multi, &readable, &writable, &failed, &highest);
            int waitMs = timeout >= 0 ? static_cast<int>(std::min<long>(timeout, kLongestWaitMs)) : kLongestWaitMs;
            if (highest < 0)
                waitMs = std::min(waitMs, kNothingToWaitOnMs);
            if (curl_multi_poll(multi, nullptr, 0, waitMs, nullptr) != CURLM_OK)
                break;
            if (StallOver(moved)) {
                result = CURLE_OPERATION_TIMEDOUT;
                break;
            }
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
                result = message->data.result;
        }
        const bool inStep = result == CURLE_OK || MapResult(result) == ERROR_INTERNET_EXTENDED_ERROR;
        // The control connection is found only while the request is still
        // the session's.
        curl_socket_t control = CURL_SOCKET_BAD;
        if (!inStep && curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &control) != CURLE_OK)
            control = CURL_SOCKET_BAD;
        curl_multi_remove_handle(multi, curl);
        EndWatch();
        if (!inStep)
            DropSession(control);
        return result;
    }

    // Closes the control connection of a request that ended without its
    // answer read (cancelled, stalled, cut): libcurl keeps such a
    // connection when the request gave up while waiting for the final
    // reply, and that reply, arriving later, would be read as the answer
    // of the next command, and every answer after it one command late. The
    // next request logs in anew. The socket (`control`, when libcurl still
    // keeps one) is shut first, so that the goodbye libcurl sends on
    // closing waits for no answer from a server that may give none.
    void DropSession(curl_socket_t control)
    {
        if (control != CURL_SOCKET_BAD)
            shutdown(control, SHUT_RDWR);
        curl_multi_cleanup(multi);
        multi = curl_multi_init();
    }

    // Ends the session: its connection is closed.
    void Close()
    {
        if (multi) {
            curl_multi_cleanup(multi);
            multi = nullptr;
        }
        if (curl) {
            curl_easy_cleanup(curl);
            curl = nullptr;
        }
    }

    BOOL Finish(CURLcode rc)
    {
        lastError = MapResult(rc);
        return lastError == 0;
    }

    // The address of a path relative to the login folder ("/a/b").
    std::string Url(const std::u16string& absolute, bool folder) const
    {
        std::string url = base;
        std::size_t start = 1;
        bool first = true;
        while (start <= absolute.size()) {
            std::size_t end = absolute.find(u'/', start);
            if (end == std::u16string::npos)
                end = absolute.size();
            if (end > start) {
                if (!first)
                    url += '/';
                url += EncodeComponent(NativePath(CString(absolute.substr(start, end - start))));
                first = false;
            }
            start = end + 1;
        }
        if (folder && !first)
            url += '/';
        return url;
    }

    // The server's own name of a path relative to the login folder.
    std::string ServerPath(const std::u16string& absolute) const
    {
        if (absolute == u"/")
            return loginFolder;
        std::string folder = loginFolder;
        if (!folder.empty() && folder.back() == '/')
            folder.pop_back();
        return folder + NativePath(CString(absolute));
    }

    // Runs raw commands at the login folder, before libcurl's own CWD.
    // With `last` the commands run after libcurl's own CWD instead, so that
    // the last reply is theirs. Every command runs whatever the one before
    // it answered: a refusal fails the request with its own reply, but it
    // no longer costs the connection (libcurl drops a connection whose
    // command it saw fail, and the next request would log in again).
    BOOL Quote(const std::vector<std::string>& commands, bool last = false)
    {
        Prepare(base);
        SList list;
        for (const std::string& command : commands)
            list.Add("*" + command);
        curl_easy_setopt(curl, last ? CURLOPT_POSTQUOTE : CURLOPT_QUOTE, list.list);
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        const CURLcode rc = Perform();
        if (rc == CURLE_OK && refusedCode != 0) {
            replyCode = refusedCode;
            reply = refusal;
            lastError = ERROR_INTERNET_EXTENDED_ERROR;
            return FALSE;
        }
        return Finish(rc);
    }

    // The server's size of a file, asked by SIZE in binary mode; -1 when the
    // server gives none (lastError tells why).
    std::int64_t RemoteSize(const std::u16string& absolute)
    {
        if (!Quote({"TYPE I", "SIZE " + ServerPath(absolute)}, true))
            return -1;
        return ReadSizeReply(replyCode, reply);
    }

    BOOL List(const std::u16string& absolute, std::string& text)
    {
        for (const char* command : {"MLSD", static_cast<const char*>(nullptr)}) {
            if (command && mlsdRefused)
                continue;
            text.clear();
            Prepare(Url(absolute, true));
            if (command)
                curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, command);
            sink = &text;
            const CURLcode rc = Perform();
            sink = nullptr;
            if (Finish(rc)) {
                listedMachineReadable = command != nullptr;
                return TRUE;
            }
            // A server without MLSD refuses the command itself (500 to 504).
            if (!command || lastError != ERROR_INTERNET_EXTENDED_ERROR || replyCode < 500 || replyCode > 504)
                return FALSE;
            mlsdRefused = true;
        }
        return FALSE;
    }
};

CFtpConnection::CFtpConnection() : m_state(std::make_unique<State>()) {}

CFtpConnection::~CFtpConnection() = default;

std::unique_ptr<CFtpConnection> CFtpConnection::Open(const FtpLogin& login, DWORD& error, CString& reply)
{
    InitCurlOnce();
    error = 0;
    reply.Empty();
    std::unique_ptr<CFtpConnection> connection(new CFtpConnection());
    State& s = *connection->m_state;
    s.curl = curl_easy_init();
    s.multi = curl_multi_init();
    if (!s.curl || !s.multi || login.server.IsEmpty() || HasControlChar(login.server) || HasControlChar(login.user) ||
        HasControlChar(login.password)) {
        error = s.curl && s.multi ? ERROR_INTERNET_INVALID_URL : ERROR_INTERNET_INTERNAL_ERROR;
        return nullptr;
    }
    s.login = login;
    std::string host = login.server.ToUtf8();
    if (host.find(':') != std::string::npos)
        host = "[" + host + "]";
    s.base = "ftp://" + host + ":" + std::to_string(login.port > 0 ? login.port : 21) + "/";
    if (!s.Quote({"PWD"})) {
        error = s.lastError;
        reply = CString::FromUtf8(s.reply);
        return nullptr;
    }
    if (!ReadPwdReply(s.replyCode, s.reply, s.loginFolder)) {
        error = ERROR_INTERNET_INVALID_URL;
        reply = CString::FromUtf8(s.reply);
        return nullptr;
    }
    if (s.loginFolder.empty())
        s.loginFolder = "/";
    return connection;
}

BOOL CFtpConnection::GetCurrentDirectory(CString& dir) const
{
    dir = CString(m_state->cwd);
    return TRUE;
}

CString CFtpConnection::Resolve(const CString& path) const
{
    std::vector<std::u16string> parts;
    const std::u16string& text = path.str();
    const std::u16string start = (!text.empty() && text[0] == u'/') ? std::u16string() : m_state->cwd;
    for (const std::u16string& source : {start, text}) {
        std::size_t pos = 0;
        while (pos <= source.size()) {
            std::size_t end = source.find(u'/', pos);
            if (end == std::u16string::npos)
                end = source.size();
            const std::u16string part = source.substr(pos, end - pos);
            if (part == u"..") {
                if (!parts.empty())
                    parts.pop_back();
            } else if (!part.empty() && part != u".") {
                parts.push_back(part);
            }
            pos = end + 1;
        }
    }
    std::u16string out;
    for (const std::u16string& part : parts)
        out += u"/" + part;
    return CString(out.empty() ? std::u16string(u"/") : out);
}

CString CFtpConnection::LoginFolder() const { return PathFromNative(m_state->loginFolder); }

BOOL CFtpConnection::SetCurrentDirectory(const CString& dir)
{
    State& s = *m_state;
    if (HasControlChar(dir)) {
        s.lastError = ERROR_INTERNET_INVALID_URL;
        return FALSE;
    }
    const std::u16string target = Resolve(dir).str();
    if (target != u"/" && !s.Quote({"CWD " + s.ServerPath(target), "CWD " + s.loginFolder}))
        return FALSE;
    s.lastError = 0;
    s.cwd = target;
    return TRUE;
}

BOOL CFtpConnection::CreateDirectory(const CString& dir)
{
    State& s = *m_state;
    if (HasControlChar(dir) || Resolve(dir) == u"/") {
        s.lastError = ERROR_INTERNET_INVALID_URL;
        return FALSE;
    }
    return s.Quote({"MKD " + s.ServerPath(Resolve(dir).str())});
}

BOOL CFtpConnection::RemoveDirectory(const CString& dir)
{
    State& s = *m_state;
    if (HasControlChar(dir) || Resolve(dir) == u"/") {
        s.lastError = ERROR_INTERNET_INVALID_URL;
        return FALSE;
    }
    return s.Quote({"RMD " + s.ServerPath(Resolve(dir).str())});
}

BOOL CFtpConnection::Remove(const CString& file)
{
    State& s = *m_state;
    if (HasControlChar(file) || Resolve(file) == u"/") {
        s.lastError = ERROR_INTERNET_INVALID_URL;
        return FALSE;
    }
    return s.Quote({"DELE " + s.ServerPath(Resolve(file).str())});
}

BOOL CFtpConnection::PutFile(const CString& localFile, const CString& remoteFile, bool checkSize)
{
    State& s = *m_state;
    s.storeSent = false;
    s.storeAccepted = false;
    if (HasControlChar(remoteFile) || Resolve(remoteFile) == u"/") {
        s.lastError = ERROR_INTERNET_INVALID_URL;
        return FALSE;
    }
    const std::int64_t length = GetFileLength(localFile);
    FILE* file = length >= 0 ? OpenFile(localFile, "rb") : nullptr;
    if (!file) {
        s.lastError = ERROR_INTERNET_LOCAL_FILE;
        return FALSE;
    }
    s.Prepare(s.Url(Resolve(remoteFile).str(), false));
    s.file = file;
    curl_easy_setopt(s.curl, CURLOPT_DEBUGFUNCTION, &State::OnCommandSent);
    curl_easy_setopt(s.curl, CURLOPT_DEBUGDATA, &s);
    curl_easy_setopt(s.curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(s.curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(s.curl, CURLOPT_READFUNCTION, &State::OnRead);
    curl_easy_setopt(s.curl, CURLOPT_READDATA, &s);
    curl_easy_setopt(s.curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(length));
    const CURLcode rc = s.Perform();
    s.file = nullptr;
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (!s.Finish(rc))
        return FALSE;
    curl_off_t sent = 0;
    curl_easy_getinfo(s.curl, CURLINFO_SIZE_UPLOAD_T, &sent);
    if (readFailed) {
        s.lastError = ERROR_INTERNET_LOCAL_FILE;
        return FALSE;
    }
    // A transfer that ended short was cut, whatever the server replied.
    if (sent != static_cast<curl_off_t>(length)) {
        s.lastError = ERROR_INTERNET_CONNECTION_ABORTED;
        return FALSE;
    }
    s.lastError = 0;
    return checkSize ? CheckRemoteSize(remoteFile, length) : TRUE;
}

bool CFtpConnection::StoreBegan() const { return m_state->storeSent; }

bool CFtpConnection::StoreAccepted() const { return m_state->storeAccepted; }

BOOL CFtpConnection::CheckRemoteSize(const CString& remoteFile, std::int64_t length)
{
    State& s = *m_state;
    // The server may have kept less than it took and still said so: its
    // size of the file must be ours. A server that gives no size cannot be
    // checked; one that is gone by now is a lost connection.
    const std::int64_t stored = s.RemoteSize(Resolve(remoteFile).str());
    if (stored >= 0 && stored != length) {
        s.lastError = ERROR_FTP_DROPPED;
        return FALSE;
    }
    if (stored < 0 && IsConnectionError(s.lastError))
        return FALSE;
    s.lastError = 0;
    return TRUE;
}

BOOL CFtpConnection::GetFile(const CString& remoteFile, const CString& localFile, BOOL failIfExists, bool ascii,
                             std::int64_t expectedLength)
{
    State& s = *m_state;
    if (HasControlChar(remoteFile) || Resolve(remoteFile) == u"/") {
        s.lastError = ERROR_INTERNET_INVALID_URL;
        return FALSE;
    }
    if (failIfExists && PathExists(localFile)) {
        s.lastError = ERROR_INTERNET_LOCAL_FILE;
        return FALSE;
    }
    // The partial file is made new, never written through a link. Only a
    // partial file an earlier download was stopped in goes first: anything
    // else at its name is someone's, and stays, the download's partial file
    // taking a numbered name beside it.
    const int slash = localFile.ReverseFind(u'/');
    const CString folder = slash < 0 ? CString() : localFile.Left(slash + 1);
    const int dir = ::open(slash < 0 ? "." : NativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string part;
    const int fd = dir < 0 ? -1 : CreatePart(dir, NativePath(localFile.Mid(slash + 1)), part);
    if (dir >= 0)
        ::close(dir);
    FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    const CString partial = folder + PathFromNative(part);
    if (!file) {
        if (fd >= 0) {
            ::close(fd);
            DeleteFile(partial);
        }
        s.lastError = ERROR_INTERNET_LOCAL_FILE;
        return FALSE;
    }
    // The file moves in binary whatever the mode, so that the bytes that
    // arrive can be counted against the server's size of the file; a text
    // download has its line ends made local here, as they arrive.
    if (expectedLength < 0)
        expectedLength = s.RemoteSize(Resolve(remoteFile).str());
    s.Prepare(s.Url(Resolve(remoteFile).str(), false));
    s.file = file;
    s.textMode = ascii;
    // The size is checked here: libcurl would take a short file for a cut
    // connection.
    curl_easy_setopt(s.curl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    const CURLcode rc = s.Perform();
    const bool flushed = !s.pendingCr || std::fputc('\r', file) != EOF;
    s.file = nullptr;
    UnmarkPart(::fileno(file));
    const bool closed = std::fclose(file) == 0 && flushed;
    BOOL ok = s.Finish(rc);
    if (ok && !closed) {
        s.lastError = ERROR_INTERNET_LOCAL_FILE;
        ok = FALSE;
    }
    if (ok && s.received < expectedLength) {
        s.lastError = ERROR_FTP_DROPPED;
        ok = FALSE;
    }
    if (ok && !ReplaceFile(partial, localFile)) {
        s.lastError = ERROR_INTERNET_LOCAL_FILE;
        ok = FALSE;
    }
    if (!ok)
        DeleteFile(partial);
    return ok;
}

void CFtpConnection::Close()
{
    m_state->Close();
}

DWORD CFtpConnection::GetLastError() const { return m_state->lastError; }

int CFtpConnection::LastReplyCode() const { return m_state->replyCode; }

CString CFtpConnection::LastReply() const { return CString::FromUtf8(m_state->reply); }

void CFtpConnection::SetProgressCallback(FtpProgressCallback callback) { m_state->progress = std::move(callback); }

// --- CFtpFileFind ---

CFtpFileFind::CFtpFileFind(CFtpConnection* connection) : m_connection(connection) {}

CFtpFileFind::~CFtpFileFind() = default;

BOOL CFtpFileFind::FindFile(const CString& pattern)
{
    Close();
    if (!m_connection)
        return FALSE;
    CFtpConnection::State& s = *m_connection->m_state;
    const int slash = pattern.ReverseFind(u'/');
    const CString folder = slash >= 0 ? pattern.Left(slash + 1) : CString();
    CString mask = slash >= 0 ? pattern.Mid(slash + 1) : pattern;
    if (mask.IsEmpty())
        mask = u"*";
    if (HasControlChar(pattern)) {
        s.lastError = ERROR_INTERNET_INVALID_URL;
        return FALSE;
    }
    std::string text;
    if (!s.List(m_connection->Resolve(folder).str(), text))
        return FALSE;
    m_machineReadable = s.listedMachineReadable;
    for (const FtpListedEntry& entry : ParseFtpListing(text, m_machineReadable)) {
        const CString wide = PathFromNative(entry.name);
        if (!IsPlainFileName(wide)) {
            m_skipped.push_back(wide);
            continue;
        }
        if (!MatchesWildcard(wide, mask))
            continue;
        m_entries.push_back({wide, entry.length, entry.directory});
    }
    s.lastError = 0;
    return !m_entries.empty();
}

BOOL CFtpFileFind::FindNextFile()
{
    if (m_next < m_entries.size())
        ++m_next;
    return m_next < m_entries.size();
}

void CFtpFileFind::Close()
{
    m_entries.clear();
    m_skipped.clear();
    m_next = 0;
    m_machineReadable = false;
}

CString CFtpFileFind::GetFileName() const
{
    return m_next >= 1 && m_next <= m_entries.size() ? m_entries[m_next - 1].name : CString();
}

std::int64_t CFtpFileFind::GetLength() const
{
    return m_next >= 1 && m_next <= m_entries.size() ? m_entries[m_next - 1].length : 0;
}

BOOL CFtpFileFind::IsDirectory() const
{
    return m_next >= 1 && m_next <= m_entries.size() && m_entries[m_next - 1].directory;
}
