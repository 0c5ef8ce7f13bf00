// Feeds arbitrary bytes to the readers of what an FTP server sends: the
// first byte picks the reader (modulo 4: the machine-readable folder
// listing, the plain one, the control connection's reply lines, the replies
// to PWD and SIZE), the rest is the server's text. Nothing may crash or
// touch memory it does not own; every listed entry is one the file finder
// can take (a name other than the folder itself or its parent, a byte count
// or -1), every reply has a three-digit code, a folder named by PWD holds no
// control character and a size is a byte count or -1.

#include "platform/ftp/FtpListing.h"
#include "platform/ftp/FtpReply.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void Listing(const std::string& text, bool machineReadable)
{
    for (const FtpListedEntry& entry : ParseFtpListing(text, machineReadable)) {
        if (entry.name == "." || entry.name == ".." || entry.length < -1)
            std::abort();
    }
}

void ReplyLines(const std::string& text)
{
    FtpReplyReader reader;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (reader.Take(line + "\r\n") && (reader.Code() < 0 || reader.Code() > 999))
            std::abort();
    }
}

void PwdAndSize(const std::string& text)
{
    const int code = text.size() < 2 ? 0 : (static_cast<unsigned char>(text[0]) << 8 | static_cast<unsigned char>(text[1])) % 1000;
    const std::string reply = text.size() < 2 ? text : text.substr(2);
    std::string folder;
    if (ReadPwdReply(code, reply, folder)) {
        for (const char c : folder)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                std::abort();
    }
    if (ReadSizeReply(code, reply) < -1)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
    case 0: Listing(text, true); break;
    case 1: Listing(text, false); break;
    case 2: ReplyLines(text); break;
    default: PwdAndSize(text); break;
    }
    return 0;
}
