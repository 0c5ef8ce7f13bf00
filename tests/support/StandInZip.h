#pragma once
// A copy of a program folder whose zip program (zip/zip) is a stand-in: a
// shell script of the test's, started as the system's zip would be, with
// the same arguments in the same folder. A stand-in that ends with
// `exec zip "$@"` lets the system's zip make the archive once it did its
// part; one that exits with a status plays a zip that failed; without a
// script the copy has no zip program of its own.
//
//     const StandInZip program(NativePath(folder(u"prog")), "exit 12\n");
//     ... start program.Generate() (lxr_generate of the copy) ...

#include "LxrTestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

class StandInZip {
public:
    // Copies `from` (the built program's folder unless given) into `folder`:
    // the program lxr_generate as a second name of the built one (a copy
    // where the file system has none), its resource module and stock files;
    // not the test programs or the window program.
    StandInZip(const std::string& folder, const std::string& script, const std::string& from = LXR_BIN_DIR)
        : m_folder(folder + "/")
    {
        namespace fs = std::filesystem;
        fs::create_directories(m_folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("test_") || name == "lxr" || name == "lxr_emfsvg")
                continue;
            std::error_code linked;
            if (name == "lxr_generate")
                fs::create_hard_link(entry.path(), m_folder + name, linked);
            if (name != "lxr_generate" || linked)
                fs::copy(entry.path(), m_folder + name, fs::copy_options::recursive);
        }
        if (script.empty())
            return;
        fs::create_directories(m_folder + "zip");
        std::ofstream(m_folder + "zip/zip") << "#!/bin/sh\n" << script;
        fs::permissions(m_folder + "zip/zip", fs::perms::owner_all);
    }

    // The folder, ending with '/'.
    const std::string& Folder() const { return m_folder; }
    std::string Generate() const { return m_folder + "lxr_generate"; }

private:
    std::string m_folder;
};
