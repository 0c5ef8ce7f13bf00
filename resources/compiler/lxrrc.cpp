// lxrrc: compiles the resource scripts into the C++ source of the resource
// module.
//
//     lxrrc -o module.cpp script.rc...
//
// The output is replaced only when its text changes, so an edit that leaves
// the tables as they were rebuilds nothing.

#include "resources/compiler/ModuleWriter.h"
#include "resources/compiler/RcParser.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Gives exit status 2 for wrong arguments, so main can return it directly; a script or write
// failure gives 1.
int Usage()
{
    std::cerr << "usage: lxrrc -o output.cpp script.rc...\n";
    return 2;
}

bool WriteIfChanged(const std::string& path, const std::string& text)
{
    const std::optional<std::string> old = rc::ReadFileFromDisk(path);
    // An output that cannot be read, such as one not yet made, counts as changed and is written.
    if (old && *old == text) {
        return true;
    }
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so a late write failure shows in the stream state tested
        // next.
        out.close();
        if (!out) {
            std::cerr << "lxrrc: cannot write " << temporary << "\n";
            std::filesystem::remove(temporary);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // The message must come first, because the remove below reuses and overwrites the error
        // code.
        std::cerr << "lxrrc: cannot replace " << path << ": " << error.message() << "\n";
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string output;
    std::vector<std::string> scripts;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A trailing -o with no value falls through to the usage branch; of several -o options the
        // last wins.
        if (arg == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            scripts.push_back(arg);
        }
    }
    if (output.empty()) {
        return Usage();
    }

    // The parser keeps a reference to the script, so the script is declared first and outlives it.
    rc::RcScript script;
    rc::RcParser parser(script);
    try {
        for (const std::string& path : scripts) {
            parser.ParseFile(path);
        }
    } catch (const rc::RcError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }

    // Reached only once every script has parsed, so a faulty script leaves the old output
    // untouched.
    std::ostringstream source;
    rc::WriteModuleSource(script, source);
    return WriteIfChanged(output, source.str()) ? 0 : 1;
}
