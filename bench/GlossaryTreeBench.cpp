// Times filling the glossary tree from a glossary of 10,000 terms (each a
// term item and its definition item, every fourth with a figure), against
// appending the same items to a bare tree control in the same run. The two
// take turns over nine rounds of each and are judged on their medians.
// The goal: a fill costs at most 2 times appending its items.
//
// Prints the items, both times and their ratio; exits non-zero when the run
// itself fails (the resource module is missing, a message box was shown,
// the tree does not show every item).

#include "BenchFiles.h"
#include "bench/BenchSetUp.h"
#include "bench/BenchTiming.h"
#include "document/CTovrin1Doc.h"
#include "editors/GlossTreeDlg.h"
#include "model/elements/ElemType.h"
#include "model/elements/cFigure.h"
#include "model/elements/cGlossHead.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/TreeCtrl.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kTerms = 10000;
constexpr int kRounds = 9;
constexpr double kGoal = 2.0;

void BuildGlossary(CTovrin1Doc& doc)
{
    for (int i = 0; i < kTerms; ++i) {
        auto* term = new cGlossHead();
        char name[32];
        std::snprintf(name, sizeof name, "term %05d", i);
        term->szTerm = CString::FromUtf8(name);
        term->szText = CString::FromUtf8("<p>What " + std::string(name) + " means,\r\nin two lines.</p>");
        doc.lstElem2.AddTail(term);
        if (i % 4 == 0) {
            auto* figure = new cFigure();
            figure->iType = GLOSSFIG;
            doc.lstElem2.AddTail(figure);
        }
    }
}

int Run()
{
    LoadBenchResources();
    const MessageBoxCollector boxes;
    CTovrin1Doc doc;
    BuildGlossary(doc);

    GlossTreeDlg tree(doc);
    if (!tree.CreateFor(doc))
        throw BenchError("the glossary tree cannot be made");
    tree.ShowEditor();
    PumpMessages();
    const std::vector<GlossTreeCtl::Item> items = tree.ctl.Items();
    if (tree.hItems.size() != items.size())
        throw BenchError("the glossary tree does not show every item");

    CWnd host;
    if (!host.Create(u"Host", u"", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 400, 600), nullptr, 0))
        throw BenchError("the plain window cannot be made");
    CTreeCtrl bare;
    bare.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, CRect(0, 0, 380, 580), &host, 100);
    std::vector<HTREEITEM> added;
    added.reserve(items.size());

    const TurnTimes times = TimeInTurns(
        kRounds,
        [&] {
            return Seconds([&] {
                bare.DeleteAllItems();
                added.clear();
                for (const GlossTreeCtl::Item& item : items) {
                    const HTREEITEM parent = item.parent < 0 ? TVI_ROOT : added[static_cast<std::size_t>(item.parent)];
                    added.push_back(bare.InsertItem(item.label, item.image, item.image, parent, TVI_LAST));
                }
                PumpMessages();
            });
        },
        [&] {
            return Seconds([&] {
                tree.FillTree();
                PumpMessages();
            });
        });
    tree.DestroyEditor();
    host.DestroyWindow();
    if (boxes.count() != 0)
        throw BenchError("a message box was shown during the run: " + boxes.last());

    std::printf("glossary: %d terms, %zu tree items a fill\n", kTerms, items.size());
    return ReportTurns(times, "items appended to a bare tree:", "glossary tree fills:", "glossary-tree", kGoal);
}

} // namespace

int main()
{
    return BenchMain("GlossaryTreeBench", Run, true);
}
