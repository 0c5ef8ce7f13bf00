#pragma once
// Closes a C stream when it goes out of scope; a null stream is left alone.

#include <cstdio>

struct FileCloser {
    FILE* file;
    ~FileCloser()
    {
        if (file)
            std::fclose(file);
    }
};
