#pragma once
// Closes a C stream when the std::unique_ptr<FILE, FileCloser> that owns it
// goes.

#include <cstdio>

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
