#pragma once
// A benchmark's own temporary folder, removed with everything in it when the
// object goes. The user's data, configuration and documents folders point
// inside it from then on, so that a run touches nothing of the user's.

#include <filesystem>
#include <string>

class BenchFolder {
public:
    // Makes a new folder named `prefix` and a unique suffix in the system's
    // temporary folder; throws std::runtime_error when it cannot.
    explicit BenchFolder(const std::string& prefix);
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
