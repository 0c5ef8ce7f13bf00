#pragma once
// An FTP site as a person types it: "ftp://host:port/path", "host/path",
// "host", with an optional "user[:password]@" before the host.

#include "platform/core/CString.h"

constexpr int INTERNET_DEFAULT_FTP_PORT = 21;

struct FtpUrl {
    CString scheme;      // lower case; "ftp" when the text had none
    CString server;
    int port = 0;        // 0 when the text gave none
    CString path;        // the object path, from its first "/"; "/" when none
    CString user;        // from a "user@" part; empty when none
    CString password;    // from a "user:password@" part; empty when none
};

// Reads a site text. FALSE when the text is not an address: no host, a
// host with characters no host name has, or a port that is not a number
// from 1 to 65535. A text without "://" is read as if "ftp://" stood
// before it; another scheme is returned as it is for the caller to refuse.
BOOL ParseFtpUrl(const CString& text, FtpUrl& url);

// The site text without its "user[:password]@" part, so that a history
// never keeps a credential typed into the address.
CString SiteWithoutCredentials(const CString& text);
