#pragma once
// The ten most recent FTP sites of one mode of the publishing dialog, newest
// first, with their user names, ports and connection kinds. Passwords are
// never part of it.
//
// File "ftphist.dat" (site upload) or "tsthist.dat" (test server) in the
// application-data folder + "/norvale/": per site two lines in the ANSI
// code page, LF ends, no header:
//
//     <site>\n
//     <user> <kind> <port>\n
//
// An anonymous site has an empty user, so its second line begins with a
// blank. A user name with a blank reads back only up to the blank, and the
// numbers after it keep their defaults (kind 0, port 21). A file with more
// than ten sites reads as its first ten.

#include "platform/core/CString.h"

struct FtpSite {
    CString host;
    CString user;
    int port = 21;
    int kind = 0;
};

class FtpHistory {
public:
    static constexpr int kSites = 10;

    FtpSite sites[kSites];
    int count = 0;

    // The folder of the history files, ending with "/": the application-data
    // folder + "/norvale/", or `progDir` when there is none.
    static CString Folder(const CString& progDir);
    static CString FileName(bool testMode) { return testMode ? u"tsthist.dat" : u"ftphist.dat"; }

    // Empties the list: empty host and user, port 21, kind 0.
    void Clear();
    // The site just used goes first. A stored site equal to it (letter case
    // aside) moves up from its place; otherwise every site moves down one
    // and the oldest of ten is dropped. Returns the index the site had, -1
    // when it is new. The host is stored without any "user:password@" part.
    int Update(const CString& host, const CString& user, int port, int kind);
    // Replaces the list with the file's; a missing file gives an empty list.
    void Load(const CString& path);
    // Writes the list whole or not at all; FALSE when it could not be written.
    BOOL Save(const CString& path) const;
};
