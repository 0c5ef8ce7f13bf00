#pragma once
// Golden files of generated pages: tests/fixtures/site/<case>/expected/<file>.
// A test compares the bytes it made with the file; with LXR_UPDATE_GOLDEN=1
// in its environment it writes them there instead (scripts/
// update-site-golden.sh), and the diff is read before it is committed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sitegolden {

inline std::filesystem::path ExpectedPath(const std::string& caseName, const std::string& file)
{
    return std::filesystem::path(LXR_FIXTURES_DIR) / "site" / caseName / "expected" / file;
}

inline bool Updating()
{
    const char* value = std::getenv("LXR_UPDATE_GOLDEN");
    return value && std::string(value) == "1";
}

inline void ExpectGolden(const std::string& caseName, const std::string& file, const std::string& bytes)
{
    const std::filesystem::path path = ExpectedPath(caseName, file);
    if (Updating()) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        ASSERT_TRUE(out.good()) << path;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << "no golden file " << path << " (run scripts/update-site-golden.sh)";
    std::ostringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(expected.str(), bytes) << "differs from " << path;
}

} // namespace sitegolden
