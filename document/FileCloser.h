#pragma once
// Closes a C stream: the one it holds when it goes out of scope
// (FileCloser closer{file}), a null one left alone, or, as the deleter of a
// std::unique_ptr<FILE, FileCloser>, the one the pointer owns.

#include <cstdio>

struct FileCloser {
    std::FILE* file = nullptr;
    ~FileCloser()
    {
        if (file)
            std::fclose(file);
    }
    void operator()(std::FILE* owned) const { std::fclose(owned); }
};
