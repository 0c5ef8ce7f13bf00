/*
 * Makes a uniquely named temporary folder, points the XDG variables at three folders inside it,
 * and deletes the tree on destruction.
 */
#include "bench/BenchFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

BenchFolder::BenchFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the unique suffix over the X's in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the run");
    m_path = pattern;
    std::error_code error;
    for (const char* name : {"data", "config", "documents"})
        if (!error)
            std::filesystem::create_directories(m_path / name, error);
    if (error) {
        // The destructor does not run when a constructor throws, so the folder is removed here.
        std::filesystem::remove_all(m_path, error);
        throw std::runtime_error("cannot make the user's folders for the run");
    }
    setenv("XDG_DATA_HOME", (m_path / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_path / "config").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (m_path / "documents").c_str(), 1);
}

BenchFolder::~BenchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}
