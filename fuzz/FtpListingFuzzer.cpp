// Feeds arbitrary bytes to the reader of the folder listings an FTP server
// sends: the first byte picks the form (even: machine-readable, odd: plain),
// the rest is the listing. Nothing may crash or touch memory it does not
// own, and every entry it gives is one the file finder can take: a name
// other than the folder itself or its parent, and a byte count or -1.

#include "platform/ftp/FtpListing.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool machineReadable = data[0] % 2 == 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    for (const FtpListedEntry& entry : ParseFtpListing(text, machineReadable)) {
        if (entry.name == "." || entry.name == ".." || entry.length < -1)
            std::abort();
    }
    return 0;
}
