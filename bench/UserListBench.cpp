// Times the student user list of 30,000 learners: read from its file,
// sorted by two columns and written back, against a plain buffered copy of
// the same bytes that reaches the disk, as the list's save does, in the
// same run. The two take turns and are judged on the
// median of the pairs' ratios: the list should cost no more than 4 times
// the copy. Prints the times, the ratios and the `ratio` line; exits 3 when
// the goal is missed, 1 when the run itself fails.

#include "BenchFolder.h"
#include "BenchSetUp.h"
#include "BenchTiming.h"
#include "document/project/UserListFile.h"
#include "platform/core/CString.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kLearners = 30000;
constexpr int kRounds = 9;
constexpr double kGoal = 4.0;
constexpr std::size_t kBlock = 64 * 1024;

const char* const kNames[] = {"Smith", "Jones", "Brown", "Taylor", "Wilson", "Evans", "Thomas", "Roberts",
                              "Walker", "Wright", "M\xFCller", "Garc\xED" "a", "O'Brien", "Nguyen", "Kowalski"};
const char* const kFirst[] = {"Ann", "Bob", "Cleo", "Dev", "Eve", "Finn", "Gus", "Hana", "Ivo", "Jo"};

// A list as the editor writes it, in the code page: five fixed and three added columns.
std::string ListBytes()
{
    std::string bytes = "user, lastname, firstname, password, group, dept, site, phone\n";
    for (int i = 0; i < kLearners; ++i) {
        const unsigned n = static_cast<unsigned>(i) * 2654435761u;
        bytes += "u" + std::to_string(i) + "," + kNames[n % 15] + "," + kFirst[(n >> 8) % 10] + ",pw" +
                 std::to_string(n % 99991) + ",g" + std::to_string((n >> 4) % 40) + ",\"Sales, " +
                 std::to_string((n >> 12) % 7) + "\",Harbour" + std::to_string((n >> 16) % 5) + ",555-" +
                 std::to_string(n % 10000) + "\n";
    }
    return bytes;
}

double CopyOnce(const std::string& from, const std::string& to)
{
    return Seconds([&] {
        FILE* in = std::fopen(from.c_str(), "rb");
        FILE* out = std::fopen(to.c_str(), "wb");
        if (!in || !out)
            throw std::runtime_error("cannot copy the list");
        std::vector<char> block(kBlock);
        for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), in)) > 0;)
            std::fwrite(block.data(), 1, got, out);
        // A save of the list reaches the disk before it replaces the old
        // one, so the copy it is judged against does too.
        std::fflush(out);
        ::fsync(fileno(out));
        std::fclose(in);
        std::fclose(out);
    });
}

double ListOnce(const CString& from, const CString& to)
{
    return Seconds([&] {
        UserList list;
        if (!ReadUserList(from, list) || list.learners.size() != static_cast<std::size_t>(kLearners))
            throw std::runtime_error("cannot read the list");
        list.learners.Sort(2);
        list.learners.Sort(1);
        const std::vector<CString> added(list.names.begin() + kUserListFixedColumns, list.names.end());
        if (!WriteUserList(to, added, std::move(list.learners)))
            throw std::runtime_error("cannot write the list");
    });
}

} // namespace

int main()
{
    try {
        LoadBenchResources();
        BenchFolder folder("lxr-userlist");
        const std::string source = (folder.path() / "userlist.txt").string();
        std::ofstream(source, std::ios::binary) << ListBytes();
        const std::string copy = (folder.path() / "copy.txt").string();
        const CString from = CString::FromUtf8(source);
        const CString to = CString::FromUtf8((folder.path() / "written.txt").string());
        const TurnTimes times =
            TimeInTurns(kRounds, [&] { return CopyOnce(source, copy); }, [&] { return ListOnce(from, to); });
        std::printf("user list of %d learners\n", kLearners);
        PrintTurns(times, "plain copy:", "read, sorted by two columns, written:");
        RatioGoals goals;
        goals.Add("user-list", times.Ratio(), kGoal);
        return goals.Report();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "user list benchmark failed: %s\n", error.what());
        return 1;
    }
}
