#pragma once
// Reads what an FTP server answers on its control connection: the replies
// line by line, the folder a reply to PWD names and the byte count of a
// reply to SIZE. The bytes come from the server, so any bytes are read
// without harm.

#include <cstdint>
#include <string>

// Gathers reply lines as they arrive. "ddd text" ends a reply; "ddd-text"
// and lines without a code continue the one begun; a line without a code
// and no reply begun is none of the server's (the transfer library's own
// header lines) and is passed over.
class FtpReplyReader {
public:
    // One line, with or without its line end; true when it ended a reply,
    // which Code() and Text() (its lines joined by '\n') then give.
    bool Take(std::string line);
    int Code() const { return m_code; }
    const std::string& Text() const { return m_text; }
    void Clear();

private:
    int m_code = 0;
    std::string m_text;
    std::string m_pending;
};

// The folder a reply to PWD names: 257 "<folder>", a quote inside doubled,
// on the reply's first line. True with an empty folder when the reply names
// none; false when the name is not closed or holds a control character (a
// reply of several lines made to look like one would otherwise become
// commands).
bool ReadPwdReply(int code, const std::string& reply, std::string& folder);

// The byte count of a 213 reply to SIZE; -1 for any other reply.
std::int64_t ReadSizeReply(int code, const std::string& reply);
