/*
 * ReadTree loads each side of the comparison whole into a sorted map keyed by relative path, and
 * ExpectGoldenFolder walks the two maps against each other. Failures are added without ending the
 * test, so one run names each differing file. In update mode the expected tree is replaced and the
 * function returns before comparing. FirstDifference only words the failure for a file whose bytes
 * differ.
 */
#include "support/GoldenFiles.h"
#include "LxrTestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Relative path -> bytes of every regular file below root.
std::map<std::string, std::string> ReadTree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    // The directory iterator would throw on a missing folder; this way a case without expected/
    // reads as an empty tree and each written file is reported as unexpected.
    if (!fs::is_directory(root))
        return files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(entry.path(), root).generic_string()] = bytes.str();
    }
    return files;
}

// Where two texts part: the line number (from 1) and both lines.
std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    // The search starts one byte before the difference, so a difference at a newline still belongs
    // to the line it ends. For "ab\ncd" against "ab\ncx", at is 4, the newline is found at 2, from
    // is 3, and the line is 2.
    const std::size_t lineStart = expected.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1;
    const long line =
        1 + static_cast<long>(std::count(expected.begin(), expected.begin() + static_cast<long>(from), '\n'));
    auto lineAt = [from](const std::string& text) {
        const std::size_t end = text.find('\n', from);
        // One text may stop where the differing line begins: "a\n" against "a\nb" gives from 2,
        // the size of the first.
        if (from >= text.size())
            return std::string("<end of file>");
        return text.substr(from, end == std::string::npos ? end : end - from);
    };
    std::ostringstream out;
    out << "byte " << at << ", line " << line << "\n  expected: " << lineAt(expected)
        << "\n  actual:   " << lineAt(actual);
    return out.str();
}

} // namespace

bool UpdateGoldenRequested()
{
    const char* value = std::getenv("LXR_UPDATE_GOLDEN");
    return value && std::string(value) == "1";
}

std::string GoldenFolder(const CString& caseName)
{
    return std::string(LXR_FIXTURES_DIR) + "/site/" + caseName.ToUtf8() + "/expected";
}

void ExpectGoldenFolder(const CString& actual, const CString& caseName)
{
    const fs::path expectedRoot = GoldenFolder(caseName);
    const std::map<std::string, std::string> got = ReadTree(fs::path(actual.ToUtf8()));
    if (UpdateGoldenRequested()) {
        // Files the generator no longer writes would otherwise stay in expected/ and fail the next
        // comparison.
        fs::remove_all(expectedRoot);
        for (const auto& [name, bytes] : got) {
            const fs::path target = expectedRoot / name;
            fs::create_directories(target.parent_path());
            std::ofstream(target, std::ios::binary) << bytes;
        }
        return;
    }
    const std::map<std::string, std::string> want = ReadTree(expectedRoot);
    for (const auto& [name, bytes] : want) {
        const auto found = got.find(name);
        if (found == got.end())
            ADD_FAILURE() << caseName.ToUtf8() << ": " << name << " was not written";
        else if (found->second != bytes)
            ADD_FAILURE() << caseName.ToUtf8() << ": " << name << " differs at "
                          << FirstDifference(bytes, found->second);
    }
    // The loop above starts from the expected names, so extra files only show in this second pass.
    for (const auto& [name, bytes] : got)
        if (!want.count(name))
            ADD_FAILURE() << caseName.ToUtf8() << ": " << name << " was written but is not expected";
}
