#pragma once
// One template file open for reading, line by line, in the encoding its own
// byte-order mark names. The input encoding found on opening comes back when
// the file is closed, so a template read while another is open (an include)
// does not disturb the outer one.

#include "model/text/TextEncoding.h"
#include "platform/core/CString.h"

#include <cstddef>
#include <cstdio>
#include <vector>

// With a TemplateCache in force the lines come from memory after the first
// reading of a path; what a reader sees is the same.
class TemplateFile {
public:
    // Opens the file ("rb") and, when it opened, sets the input encoding
    // from its byte-order mark. A folder does not open.
    explicit TemplateFile(const CString& path);
    // Restores the input encoding and closes the file.
    ~TemplateFile();
    TemplateFile(const TemplateFile&) = delete;
    TemplateFile& operator=(const TemplateFile&) = delete;

    bool IsOpen() const { return m_file != nullptr || m_cached != nullptr; }

    // The next line, ending in CR LF (the last one may lack it); false at
    // the end of the file, where the line is empty.
    bool ReadLine(CString& line);

private:
    FILE* m_file = nullptr;
    const std::vector<CString>* m_cached = nullptr;
    std::size_t m_next = 0;
    TextEncoding m_encoding = ENC_ANSI;
    TextEncoding m_savedEncoding;
};
