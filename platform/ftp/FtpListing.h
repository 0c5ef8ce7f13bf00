#pragma once
// Reads a folder listing as an FTP server sends it: the machine-readable
// form (MLSD: "type=dir;size=0;modify=...; name") or the plain LIST form of
// Unix servers ("drwxr-xr-x 2 owner group 4096 Jan 1 12:00 name") and of
// Windows servers ("01-31-24  10:00AM  <DIR>  name"). The text comes from
// the server, so any bytes are read without harm: lines that fit neither
// form are passed over, and a length is a byte count or -1.

#include <cstdint>
#include <string>
#include <vector>

struct FtpListedEntry {
    std::string name;          // as the server wrote it (UTF-8 expected, not checked)
    bool directory = false;
    std::int64_t length = -1;  // -1 when the listing gives no byte count
};

// The entries of a listing, in its order; blank lines, "total" lines and
// the listed folder itself and its parent are left out.
std::vector<FtpListedEntry> ParseFtpListing(const std::string& text, bool machineReadable);
