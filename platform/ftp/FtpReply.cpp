/*
 * Gathers control-connection lines into whole replies and picks a folder or a size out of a
 * finished one. The reader holds lines back until one closes the reply, and its code and text
 * change only then or on a reset; the two parsing functions keep no state.
 */
#include "platform/ftp/FtpReply.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

bool IsCodeDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

bool FtpReplyReader::Take(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    const bool coded = line.size() >= 3 && IsCodeDigit(line[0]) && IsCodeDigit(line[1]) && IsCodeDigit(line[2]);
    if (!coded && m_pending.empty())
        return false;
    if (!m_pending.empty())
        m_pending += '\n';
    m_pending += line;
    // "220-Hi" and then "220 Ready" give code 220 with both lines as the text.
    if (!coded || (line.size() > 3 && line[3] != ' '))
        return false;
    m_text = std::move(m_pending);
    m_pending.clear();
    m_code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
    return true;
}

void FtpReplyReader::Clear()
{
    m_code = 0;
    m_text.clear();
    m_pending.clear();
}

bool ReadPwdReply(int code, const std::string& reply, std::string& folder)
{
    folder.clear();
    const std::string first = reply.substr(0, reply.find_first_of("\r\n"));
    const std::size_t open = first.find('"');
    if (code != 257 || open == std::string::npos)
        return true;
    for (std::size_t i = open + 1; i < first.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(first[i]);
        if (c < 0x20 || c == 0x7F)
            break;
        if (c != '"') {
            folder += first[i];
            continue;
        }
        // A doubled quote stands for one: "a""b" in the reply gives a"b.
        if (i + 1 < first.size() && first[i + 1] == '"') {
            folder += '"';
            ++i;
            continue;
        }
        return true;
    }
    folder.clear();
    return false;
}

std::int64_t ReadSizeReply(int code, const std::string& reply)
{
    if (code != 213)
        return -1;
    // Skips the three digits and the separator; a shorter reply leaves an empty text, on which
    // strtoll does not advance, so the result is -1.
    const char* digits = reply.c_str() + std::min<std::size_t>(reply.size(), 4);
    char* end = nullptr;
    const long long size = std::strtoll(digits, &end, 10);
    return end != digits && size >= 0 ? static_cast<std::int64_t>(size) : -1;
}
