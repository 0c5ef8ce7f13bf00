// Times switching the page editor's tabs over a chapter of ten pages of
// thirty rows (each switch stores the page left and shows the next, laid
// out and painted once), against loading the same texts into as many
// rich-text controls alone, in the same run. The two take turns over
// fifteen rounds of each and are judged on the median of the pairs' ratios.
// The goal: a tab switch costs at most 1.5 times loading its texts.
//
// Prints the rows, both times, the ratios and the `ratio` line; exits 3 when
// the goal is missed, 1 when the run itself fails (the resource module is missing, a message box was shown,
// the editor does not show its rows).

#include "BenchFiles.h"
#include "bench/BenchSetUp.h"
#include "bench/BenchTiming.h"
#include "document/CTovrin1Doc.h"
#include "editors/PageDlg.h"
#include "model/elements/cBullet.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cPageHead.h"
#include "platform/window/MessageLoop.h"
#include "ui/Cedit2.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 10;
constexpr int kRows = 30;
constexpr int kRounds = 15;
constexpr double kGoal = 1.5;

CString RowText(int page, int row)
{
    std::string text = "<p>Page " + std::to_string(page) + ", row " + std::to_string(row) +
                       ": keep the load close to your body, bend your <b>knees</b> and lift with your legs.</p>";
    if (row % 3 == 0)
        text += "\r\n<p>Turn with your feet, never your waist; set the load down the same way.</p>";
    return CString::FromUtf8(text);
}

void BuildChapter(CTovrin1Doc& doc)
{
    doc.posChap.SetAtGrow(0, doc.lstElem.AddTail(new cChapHead(u"Lifting", u"Lifting the right way", u"")));
    doc.iChapCnt = 1;
    for (int page = 1; page <= kPages; ++page) {
        doc.lstElem.AddTail(new cPageHead(CString::FromUtf8("Page " + std::to_string(page)), RowText(page, -1)));
        for (int row = 0; row < kRows; ++row)
            doc.lstElem.AddTail(new cBullet(RowText(page, row)));
    }
}

int Run()
{
    LoadBenchResources();
    const MessageBoxCollector boxes;
    CTovrin1Doc doc;
    BuildChapter(doc);

    PageDlg editor(doc);
    if (!editor.CreateFor(doc))
        throw BenchError("the page editor cannot be made");
    editor.SetChapterIndex(0);
    editor.ShowEditor();
    PumpMessages();
    editor.tabCtrl.ClickTab(1);
    if (editor.ctl.iRowCnt != kRows)
        throw BenchError("the page editor does not show the page's rows");

    // The same number of text controls, alone in a window.
    CWnd host;
    if (!host.Create(u"Host", u"", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0))
        throw BenchError("the plain window cannot be made");
    std::vector<std::unique_ptr<Cedit2>> controls;
    for (int i = 0; i < kRows + 2; ++i) {
        auto control = std::make_unique<Cedit2>();
        control->Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10 + 20 * i, 800, 28 + 20 * i), &host,
                        500 + static_cast<UINT>(i));
        control->Setup(&doc, 0);
        controls.push_back(std::move(control));
    }
    PumpMessages();

    const TurnTimes times = TimeInTurns(
        kRounds,
        [&] {
            return Seconds([&] {
                for (int page = 1; page <= kPages; ++page) {
                    controls[0]->SetHTML(CString::FromUtf8("Page " + std::to_string(page)));
                    controls[1]->SetHTML(RowText(page, -1));
                    for (int row = 0; row < kRows; ++row)
                        controls[static_cast<std::size_t>(row) + 2]->SetHTML(RowText(page, row));
                    PumpMessages();
                }
            });
        },
        [&] {
            return Seconds([&] {
                for (int page = 1; page <= kPages; ++page) {
                    editor.tabCtrl.ClickTab(page % kPages + 1);
                    PumpMessages();
                }
            });
        });
    editor.DestroyEditor();
    host.DestroyWindow();
    if (boxes.count() != 0)
        throw BenchError("a message box was shown during the run: " + boxes.last());

    std::printf("chapter: %d pages of %d rows, %d tab switches a round\n", kPages, kRows, kPages);
    return ReportTurns(times, "texts into the controls alone:", "tab switches of the page editor:",
                       "page-editor-tab-switch", kGoal);
}

} // namespace

int main()
{
    return BenchMain("PageEditorBench", Run, true);
}
