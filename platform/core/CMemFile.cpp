/*
 * Holds the bytes in a vector with one position that Read and Write share, so reading back what
 * was just written needs SeekToBegin first. Writes go over existing bytes and lengthen the buffer
 * only where they pass its end.
 */
#include "platform/core/CMemFile.h"

#include "platform/core/CException.h"

#include <algorithm>
#include <cstring>

CMemFile::CMemFile(UINT growBytes)
    : m_growBytes(growBytes > 0 ? growBytes : 1)
{
}

CMemFile::CMemFile(const BYTE* data, std::size_t size, UINT growBytes)
    : CMemFile(growBytes)
{
    Attach(data, size);
}

void CMemFile::Attach(const BYTE* data, std::size_t size)
{
    if (data && size > 0)
        m_data.assign(data, data + size);
    else
        m_data.clear();
    m_position = 0;
}

std::vector<BYTE> CMemFile::Detach()
{
    std::vector<BYTE> data = std::move(m_data);
    // A moved-from vector has no promised content, so it is cleared explicitly.
    m_data.clear();
    m_position = 0;
    return data;
}

std::size_t CMemFile::Read(void* buffer, std::size_t count)
{
    if (count == 0 || m_position >= m_data.size())
        return 0;
    const std::size_t n = std::min(count, m_data.size() - m_position);
    std::memcpy(buffer, m_data.data() + m_position, n);
    m_position += n;
    return n;
}

void CMemFile::Write(const void* buffer, std::size_t count)
{
    if (count == 0)
        return;
    const std::size_t end = m_position + count;
    if (end > m_data.size()) {
        Reserve(end);
        m_data.resize(end);
    }
    std::memcpy(m_data.data() + m_position, buffer, count);
    m_position = end;
}

void CMemFile::Reserve(std::size_t needed)
{
    if (needed <= m_data.capacity())
        return;
    // Rounds up to a whole number of steps: 1500 bytes with a step of 1024 gives 2048. Doubling
    // the capacity wins when it is larger.
    const std::size_t stepped = (needed + m_growBytes - 1) / m_growBytes * m_growBytes;
    m_data.reserve(std::max(stepped, m_data.capacity() * 2));
}
