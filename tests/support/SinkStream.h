#pragma once
// A write-only stream whose bytes are collected in memory, for the writers
// that take a FILE*.

#include <cstdio>
#include <cstdlib>
#include <string>

class SinkStream {
public:
    SinkStream() { m_file = open_memstream(&m_data, &m_size); }
    ~SinkStream()
    {
        std::fclose(m_file);
        std::free(m_data);
    }
    SinkStream(const SinkStream&) = delete;
    SinkStream& operator=(const SinkStream&) = delete;
    FILE* get() const { return m_file; }
    std::string bytes()
    {
        std::fflush(m_file);
        return std::string(m_data, m_size);
    }

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
    FILE* m_file = nullptr;
};
