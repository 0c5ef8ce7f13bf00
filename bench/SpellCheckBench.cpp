// Checks a 100,000-word English text with planted misspellings through the
// spelling engine the way the spelling dialog's loop does (check from the
// cursor, and on each word not found skip it as Ignore does), and runs
// `hunspell -l` on the same text in the same run. Both must report the same
// misspelled words. The two take turns (hunspell, engine, ...) and are
// judged on the median of the pairs' ratios: the engine within 1.5x.
//
// Prints the times, the ratios and the `ratio` line; exits 3 when the goal
// is missed, 1 when the run fails or the two disagree.

#include "BenchTiming.h"

#include "platform/core/CodePage.h"
#include "platform/spell/SpellEngine.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kWords = 100000;
constexpr int kRounds = 5;
constexpr double kGoal = 1.5;
constexpr int kMisspellingEvery = 97;

// Words the dictionary knows, and misspellings it does not.
const char* const kCommon[] = {
    "the", "course", "author", "page", "chapter", "learner", "lifting", "safety", "load", "back", "knees",
    "straight", "before", "after", "every", "worker", "should", "check", "weight", "carry", "close", "body",
    "team", "heavy", "object", "floor", "bend", "hold", "firmly", "turn", "feet", "move", "slowly", "test",
    "question", "answer", "right", "wrong", "score", "certificate", "glossary", "picture", "sound", "link",
    "training", "manager", "report", "result", "simple", "practice", "always", "never", "ask", "help", "when",
    "unsure", "and", "or", "with", "without", "your", "their", "this", "that", "which", "while", "under",
    "over", "through", "into", "onto", "from", "about", "around", "between", "against", "during", "because",
};
const char* const kMisspelled[] = {
    "recieve", "seperate", "occured", "definately", "accomodate", "wierd", "untill", "begining",
    "tommorow", "goverment", "enviroment", "neccessary", "maintainance", "publically", "calender",
};

class Random {
public:
    std::uint32_t next(std::uint32_t bound)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_state >> 33) % bound;
    }

private:
    std::uint64_t m_state = 12345;
};

std::string MakeText()
{
    Random random;
    std::string text;
    std::string previous;
    for (int i = 0; i < kWords; ++i) {
        std::string word;
        if (i % kMisspellingEvery == kMisspellingEvery - 1)
            word = kMisspelled[random.next(std::size(kMisspelled))];
        else
            do
                word = kCommon[random.next(std::size(kCommon))];
            while (word == previous);   // no doubled words: hunspell does not report them
        previous = word;
        text += word;
        text += (i % 12 == 11) ? ".\n" : " ";
    }
    return text;
}

std::map<std::string, int> EngineMisspellings(const CString& text)
{
    std::map<std::string, int> found;
    const std::int16_t sid = SSCE_GetSid();
    int cursor = 0;
    CString word, other;
    while (SSCE_CheckString(sid, text, cursor, word, other) != SpellResult::EndOfText) {
        ++found[WideToMultiByte(CP_UTF8, word.str())];
        CString ignored;
        cursor = SSCE_GetStringWord(sid, text, cursor, ignored) + ignored.GetLength();
    }
    return found;
}

std::map<std::string, int> HunspellMisspellings(const fs::path& input, const fs::path& output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char* argv[] = {const_cast<char*>("hunspell"), const_cast<char*>("-l"), const_cast<char*>("-d"),
                    const_cast<char*>("en_US"), nullptr};
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, "hunspell", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("hunspell -l could not be run");
    std::map<std::string, int> found;
    std::ifstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            ++found[line];
    return found;
}

}  // namespace

int main()
{
    try {
        const fs::path folder = fs::temp_directory_path() / ("lxr-spell-bench-" + std::to_string(getpid()));
        fs::create_directories(folder);
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        const std::string bytes = MakeText();
        const fs::path input = folder / "text.txt";
        std::ofstream(input, std::ios::binary) << bytes;
        const CString text = MultiByteToWide(CP_UTF8, bytes);

        SSCE_SetRegTreeName(u"Software\\Norvale\\LXR\\SSCE");
        EngineMisspellings(u"warm the dictionary up");
        std::map<std::string, int> engine, hunspell;
        const TurnTimes times = TimeInTurns(
            kRounds, [&] { return Seconds([&] { hunspell = HunspellMisspellings(input, folder / "out.txt"); }); },
            [&] { return Seconds([&] { engine = EngineMisspellings(text); }); });
        // hunspell's own start (loading its dictionary) on an empty text, so
        // that the checking alone can be compared too.
        const fs::path empty = folder / "empty.txt";
        std::ofstream(empty, std::ios::binary).flush();
        const double startTime =
            Best(kRounds, [&] { return Seconds([&] { HunspellMisspellings(empty, folder / "none.txt"); }); });
        fs::remove_all(folder);

        int reported = 0;
        for (const auto& [word, count] : engine)
            reported += count;
        std::printf("spelling: %d words, %d misspelled (%zu distinct)\n", kWords, reported, engine.size());
        PrintTurns(times, "hunspell -l:", "engine loop:");
        std::printf("hunspell's start alone (best): %.3f s; the engine against the checking alone: %.2f\n", startTime,
                    times.measured.median / std::max(times.base.median - startTime, 1e-6));
        if (engine != hunspell) {
            std::printf("the engine and hunspell -l disagree\n");
            return 1;
        }
        RatioGoals goals;
        goals.Add("spelling", times.Ratio(), kGoal);
        return goals.Report();
    } catch (const std::exception& error) {
        std::printf("spelling benchmark failed: %s\n", error.what());
        return 1;
    }
}
