#pragma once
// A real FTP server on 127.0.0.1 for one test: tests/publish/ftp_server.py
// under Debian's python3-pyftpdlib, on a port the system chose, serving a
// root folder to a named login and an anonymous one. The constructor waits
// for the server's port; the destructor stops it by its process id.

#include "platform/ftp/FtpConnection.h"

#include <string>
#include <sys/types.h>

struct FtpServerOptions {
    CString root;                  // the folder the logins see
    std::string user = "author";
    std::string password = "pa55-word";
    std::string cutFile = {};      // drop both connections after cutAfter bytes of this file
    long cutAfter = 0;
    std::string shortFiles = {};   // names matching this pattern go and stay half, with 226
    bool noSize = false;           // SIZE refused as unknown
    bool noMlsd = false;           // MLSD refused as unknown
    std::string unlisted = {};     // names matching this pattern are left out of listings
    bool unsizedListings = false;  // MLSD gives no sizes
    bool hostile = false;          // listings offer "../escape.txt"
    bool deepFolders = false;      // every folder lists a subfolder, without end
    std::string pwdReply = {};     // PWD answered with this, "\\n" between lines
    CString commandLog = {};       // every command line received is appended here
    long readLimit = 0;            // uploads taken at this many bytes a second
    long stallAfter = 0;           // uploads no longer read after this many bytes
    bool readOnly = false;         // the named login may not write
    int silentAfterStores = 0;     // after this many STOR, passive mode never answered
    int lateUploadReplies = 0;     // the first uploads' 226 comes after the next command's answer
    long diskFullAfter = -1;       // uploads fail as on a full disk after this many bytes
    bool byteNames = false;        // names are bytes, not necessarily UTF-8
    CString tlsCertificate = {};   // PEM files: AUTH TLS required
    CString tlsKey = {};
};

class FtpTestServer {
public:
    explicit FtpTestServer(const FtpServerOptions& options);
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // 0 when the server did not start.
    int Port() const { return m_port; }
    // The named login (or the anonymous one), short timeouts.
    FtpLogin Login(bool named = true) const;

private:
    FtpServerOptions m_options;
    pid_t m_pid = -1;
    int m_port = 0;
};

// Makes a self-signed certificate for 127.0.0.1 (cert.pem, key.pem in the
// folder); FALSE when openssl is missing.
bool MakeTestCertificate(const CString& folder);
