// Times opening the sample course, scaled to about a thousand pages, into
// the outline as the program opens a project (the document read, its window
// made, the outline built and what the open changed painted once, as the
// program's next turn of its loop paints it), against opening the document
// alone in the same run. The two take turns over fifteen rounds of each; the
// goal is judged on the median of the pairs' ratios, since the best round
// of the plain open is now and then a lucky one far below its others (the
// best rounds are printed too).
// The goal: the outline adds at most the open's own time (ratio at most 2).
//
// Prints the pages, the outline's nodes, both times, the ratios and the
// `ratio` line; exits 3 when the goal is missed, 1 when the run itself fails (the sample or the resource module is
// missing, a message box was shown, the outline is not built).

#include "BenchFiles.h"
#include "app/CTov1View.h"
#include "app/CTovrin1App.h"
#include "app/MainFrm.h"
#include "bench/BenchFolder.h"
#include "bench/BenchSetUp.h"
#include "bench/BenchTiming.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"
#include "platform/window/DocTemplate.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/backmatter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The sample's first three chapters hold five pages.
constexpr int kCopies = 200;
constexpr int kRounds = 15;
constexpr double kGoal = 2.0;

// The sample course with the records of its first three chapters repeated.
std::string ScaledSample(const std::string& sample, int copies)
{
    std::vector<std::size_t> chapters;
    for (std::size_t at = sample.find("\n*ELE 102 "); at != std::string::npos; at = sample.find("\n*ELE 102 ", at + 1))
        chapters.push_back(at + 1);
    if (chapters.size() < 4)
        throw BenchError("the sample course has fewer than four chapters");
    const std::string repeated = sample.substr(chapters[0], chapters[3] - chapters[0]);
    std::string out = sample.substr(0, chapters[0]);
    for (int i = 0; i < copies; ++i)
        out += repeated;
    return out + sample.substr(chapters[3]);
}

int Run()
{
    const BenchFolder folder("lxr-outline-bench");
    const fs::path sample = fs::path(LXR_SOURCE_DIR) / "examples/safe-lifting";
    const fs::path project = folder.path() / "course.lxt";
    WriteAll(project, ScaledSample(ReadAll(sample / "SafeLifting.lxt"), kCopies));
    WriteAll(folder.path() / "course.lxg", ReadAll(sample / "SafeLifting.lxg"));
    const CString path = CString::FromUtf8(project.string());

    LoadBenchResources();
    const MessageBoxCollector boxes;

    // The program as it starts with the course on its command line; the
    // rounds then open it again the same way.
    // Every open shows the course's title page, which the author closes
    // with Escape; both kinds of round answer it the same way.
    const auto answerTitlePage = [](ModalScript& script) { script.Expect(IDD_TITLE_PAGE).Key(VK_ESCAPE); };
    ModalScript startScript;
    answerTitlePage(startScript);
    CTovrin1App app;
    app.SetCommandLine({path});
    if (!app.InitInstance())
        throw BenchError("the program does not start");
    CMainFrame* main = app.GetMainFrame();
    main->MoveWindow(0, 0, 900, 640);
    // Until its first expose is delivered the window paints nothing, and
    // the rounds would time no painting at all.
    PumpMessages();

    // The two kinds of round take turns, each starting with no course open,
    // so that both meet the machine and the memory in the same state.
    int pages = 0;
    int nodes = 0;
    const TurnTimes times = TimeInTurns(
        kRounds,
        [&] {
            app.CloseAllDocuments(FALSE);
            // What closing the last course left behind (windows to delete,
            // the empty area to paint) is done before the clock starts.
            PumpMessages();

            // Opening alone makes the document (its working folder) and
            // reads the course, as opening into the outline does.
            std::unique_ptr<CTovrin1Doc> doc;
            ModalScript script;
            answerTitlePage(script);
            const double seconds = Seconds([&] {
                doc = std::make_unique<CTovrin1Doc>();
                if (!doc->OnOpenDocument(path))
                    throw BenchError("the course cannot be opened");
            });
            pages = 0;
            for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;)
                pages += static_cast<cElem*>(doc->lstElem.GetNext(pos))->iType == PAGEHEAD;
            return seconds;
        },
        [&] {
            ModalScript script;
            answerTitlePage(script);
            const double seconds = Seconds([&] {
                if (!app.OpenDocumentFile(path))
                    throw BenchError("the course cannot be opened into the outline");
                // The program's next turn of its loop: what the open left to
                // paint is painted.
                PumpMessages();
            });
            CMDIChildWnd* child = main->MDIGetActive();
            auto* view = child ? dynamic_cast<CTov1View*>(child->GetActiveView()) : nullptr;
            nodes = view ? view->iItemCnt : 0;
            return seconds;
        });
    app.CloseAllDocuments(FALSE);
    main->DestroyWindow();
    app.ExitInstance();

    if (nodes == 0)
        throw BenchError("the outline shows no nodes");
    if (boxes.count() != 0)
        throw BenchError("a message box was shown during the run");
    std::printf("course: %d pages, %d outline nodes\n", pages, nodes);
    return ReportTurns(times, "document open alone:", "open into the outline, first paint:", "outline-open", kGoal);
}

} // namespace

int main()
{
    return BenchMain("OutlineOpenBench", Run, true);
}
