#pragma once
// A file in memory: a growable byte buffer with a current position. It is
// what archives read and write, and how their bytes reach the clipboard:
//
//     CMemFile file(8192);
//     CArchive ar(&file, CArchive::store);
//     list.Serialize(ar);
//     ar.Close();
//     std::vector<BYTE> bytes = file.Detach();
//
//     CMemFile in(bytes.data(), bytes.size());
//     CArchive ar2(&in, CArchive::load);

#include "platform/core/WinTypes.h"

#include <cstddef>
#include <vector>

class CMemFile {
public:
    // growBytes is the step in which the buffer grows (at least; the buffer
    // also at least doubles, so long writes stay linear).
    explicit CMemFile(UINT growBytes = 1024);
    // A file holding a copy of the given bytes, positioned at the start.
    CMemFile(const BYTE* data, std::size_t size, UINT growBytes = 1024);

    // Replaces the content with a copy of the given bytes; position 0.
    void Attach(const BYTE* data, std::size_t size);
    // Gives up the content and leaves the file empty at position 0.
    std::vector<BYTE> Detach();

    // Copies up to `count` bytes from the position on and advances; returns
    // the count copied, less than asked at the end of the data.
    std::size_t Read(void* buffer, std::size_t count);
    // Writes at the position, overwriting and extending as needed.
    void Write(const void* buffer, std::size_t count);

    void SeekToBegin() { m_position = 0; }
    std::size_t GetPosition() const { return m_position; }

    std::size_t GetLength() const { return m_data.size(); }

    const std::vector<BYTE>& GetData() const { return m_data; }

private:
    void Reserve(std::size_t needed);

    std::vector<BYTE> m_data;
    std::size_t m_position = 0;
    std::size_t m_growBytes;
};
