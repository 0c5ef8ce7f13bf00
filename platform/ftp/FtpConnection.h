#pragma once
// The internet library's FTP connection and file finder over libcurl.
//
// One connection keeps one control connection to the server (reopened on
// its own when the server dropped it between two operations). Remote paths
// are relative to the folder the server put the login in: a path that
// starts with "/" is taken from that folder, any other from the current
// folder, which the layer keeps itself ("/" at login). Folder and file
// names travel as the bytes NativePath gives them (UTF-8, and a byte of
// another encoding as that byte), and listed names come back the same way,
// so that a name the disk holds reaches the server as itself.
//
// Every operation returns TRUE or FALSE; after FALSE, GetLastError gives the
// internet library's error number (InternetErrors.h) and, for
// ERROR_INTERNET_EXTENDED_ERROR, LastReply gives the server's reply.
//
// The password is handed to libcurl through its own option and is never put
// into an address, a message or a log; the layer keeps no copy of it beyond
// the connection's life.

#include "platform/core/CString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum class FtpSecurity {
    Plain = 0,         // no encryption
    ExplicitTls = 1,   // AUTH TLS, required, with the server's certificate checked
};

struct FtpLogin {
    CString server;
    int port = 21;
    CString user;        // empty: anonymous
    CString password;
    bool passive = true;
    FtpSecurity security = FtpSecurity::Plain;
    // Certificates to trust instead of the system's (a file of PEM
    // certificates); empty for the system's.
    CString trustedCertificates;
    // No answer to a connection attempt within this time is an error.
    long connectTimeoutMs = 15000;
    // A transfer or reply that makes no progress for this long is an error.
    long stallTimeoutMs = 30000;
};

// Called during transfers with the bytes moved so far of the current file;
// returning false cancels the transfer (ERROR_INTERNET_OPERATION_CANCELLED).
using FtpProgressCallback = std::function<bool(std::int64_t bytesDone)>;

class CFtpConnection {
public:
    // Connects and logs in. Null on failure, with the error number in
    // `error` and the server's reply (a refused login) in `reply`.
    static std::unique_ptr<CFtpConnection> Open(const FtpLogin& login, DWORD& error, CString& reply);
    ~CFtpConnection();
    CFtpConnection(const CFtpConnection&) = delete;
    CFtpConnection& operator=(const CFtpConnection&) = delete;

    // The current folder, "/" for the login folder, else "/a/b".
    BOOL GetCurrentDirectory(CString& dir) const;
    // Enters a folder that exists; ".." goes one level up (never above the
    // login folder).
    BOOL SetCurrentDirectory(const CString& dir);
    BOOL CreateDirectory(const CString& dir);
    BOOL RemoveDirectory(const CString& dir);
    BOOL Remove(const CString& file);
    // Binary upload. A transfer the server did not confirm complete is a
    // failure, and so is one after which the server's SIZE of the file
    // differs from the local file's (ERROR_FTP_DROPPED; the short remote
    // file stays for the caller to remove). A server that gives no size is
    // taken at its word. Without `checkSize` the server's size is left to
    // the caller: a listing of the folder measures many files at once, and
    // CheckRemoteSize one.
    BOOL PutFile(const CString& localFile, const CString& remoteFile, bool checkSize = true);
    // Whether the last PutFile got as far as its store command: from then
    // on the server may hold a part of the file in place of what it had,
    // so a failed upload leaves a cut file only when this is true. A
    // failure before it (a cancel, a server silent while the data
    // connection opens) left the server's copy as it was.
    bool StoreBegan() const;
    // Whether the server answered the last PutFile's store command by
    // taking the data (a preliminary reply): a refusal after that, a full
    // disk say, may have left a part of the file; one before it (a name
    // refused) left the server's copy as it was.
    bool StoreAccepted() const;
    // The check of PutFile: FALSE with ERROR_FTP_DROPPED when the server's
    // SIZE of the file is not `length`, TRUE when it is or the server gives
    // none, FALSE with the error when the connection failed.
    BOOL CheckRemoteSize(const CString& remoteFile, std::int64_t length);
    // Download, in ASCII (line ends of the local system) or binary. The
    // local file is replaced only when the whole file arrived: at least
    // `expectedLength` bytes (the listing's size of the file), or when that
    // is -1 the server's SIZE of it, else ERROR_FTP_DROPPED. With
    // `failIfExists` an existing local file is left alone and FALSE returned.
    BOOL GetFile(const CString& remoteFile, const CString& localFile, BOOL failIfExists, bool ascii,
                 std::int64_t expectedLength = -1);
    void Close();

    DWORD GetLastError() const;
    // The server's last reply: its three-digit code (0 when none) and its
    // whole text ("550 No such file.").
    int LastReplyCode() const;
    CString LastReply() const;

    void SetProgressCallback(FtpProgressCallback callback);

    // Absolute path, relative to the login folder, of `path` taken from the
    // current folder; ".." and "." are resolved. "/" for the login folder.
    CString Resolve(const CString& path) const;

    // The server's folder of the login, as it named it.
    CString LoginFolder() const;

private:
    friend class CFtpFileFind;
    CFtpConnection();
    struct State;
    std::unique_ptr<State> m_state;
};

// Lists a remote folder.
//
//     CFtpFileFind finder(connection);
//     BOOL more = finder.FindFile(u"docs/*.txt");
//     while (more) {
//         more = finder.FindNextFile();
//         ... finder.GetFileName(), finder.IsDirectory() ...
//     }
//
// The pattern's folder part is a remote path as above; its last part may
// hold '*' and '?' (matched without regard to letter case). "." and ".."
// are never returned. A listed name that could not be used as one plain
// file name — empty, with "/" or "\", "..", or a control character — is
// never returned either; SkippedNames lists them for the caller to report.
class CFtpFileFind {
public:
    explicit CFtpFileFind(CFtpConnection* connection);
    ~CFtpFileFind();
    CFtpFileFind(const CFtpFileFind&) = delete;
    CFtpFileFind& operator=(const CFtpFileFind&) = delete;

    // Lists the folder; FALSE when nothing matches or the folder cannot be
    // listed (the connection's GetLastError tells which: 0 for nothing).
    BOOL FindFile(const CString& pattern = CString(u"*"));
    // Steps to the next entry; FALSE when that entry is the last one (which
    // is still valid to read).
    BOOL FindNextFile();
    void Close();
    CString GetFileName() const;
    // The listed size in bytes; -1 when the machine-readable listing gave none.
    std::int64_t GetLength() const;
    BOOL IsDirectory() const;
    BOOL IsDots() const { return FALSE; }
    const std::vector<CString>& SkippedNames() const { return m_skipped; }
    // Whether the last listing was the machine-readable one (MLSD), whose
    // sizes are the files' exact byte counts.
    bool MachineReadable() const { return m_machineReadable; }

private:
    struct Entry {
        CString name;
        std::int64_t length = 0;
        bool directory = false;
    };
    CFtpConnection* m_connection;
    std::vector<Entry> m_entries;
    std::vector<CString> m_skipped;
    std::size_t m_next = 0;
    bool m_machineReadable = false;
};

