#pragma once
// The state one generation run keeps in the document between its stages:
// the flags and texts it derives from the course once at the start, the
// walk cursor the chapter and page writers share, the page counters of the
// page scripts, the per-chapter bookkeeping and the run's open files.
//
// The run replaces the whole struct at its start (a preview keeps the walk
// cursor its editor set), so a second run in one document begins exactly
// where a fresh one would. Nothing here outlives the run in meaning; the
// members stay readable afterwards for tests and for the callers' last
// steps (the start page to open, the stages not built).

#include "model/html/PageSettings.h"
#include "platform/core/CObList.h"
#include "platform/core/CString.h"
#include "platform/core/CStringArray.h"

#include <cstdio>
#include <memory>
#include <set>
#include <vector>

class PageSkeleton;
class cElem;
class cTstJump;

// Per-chapter values, indexed by chapter number from 1 (entry 0 unused);
// reading past the end gives 0 and writing grows the list.
class ChapterNumbers {
public:
    int operator[](int chapter) const;
    int& operator[](int chapter);
    void Clear() { m_values.clear(); }

private:
    std::vector<int> m_values;
};

// Chapter folder names, indexed by chapter number from 1; reading past the
// end gives an empty name, writing grows the list.
class ChapterFolders {
public:
    CString Get(int chapter) const;
    void Set(int chapter, const CString& folder);
    int Count() const { return static_cast<int>(m_names.size()) - 1; }
    void Clear() { m_names.clear(); }

private:
    std::vector<CString> m_names;
};

struct GenRunState {
    GenRunState();
    ~GenRunState();
    GenRunState(GenRunState&&) noexcept;
    GenRunState& operator=(GenRunState&&) noexcept;

    // --- Derived once at the start of the run ---
    int iSst = 0;          // server-side testing: 0 off, 1 graded in the page, 2 graded by the server
    int iReportMode = 0;   // results reporting: 0 none; 1, 2, 4 an LMS target; 3 own reporting
    int iChapUnits = 0;    // > 0: every chapter is an LMS unit of its own
    int iProgTrack = 0;    // progress tracking
    int iFrameless = 0;    // 1: no frameset; pages carry side bar and menu
    int iTestOnly = 0;     // tests-only course
    int iFontMarkup = 0;   // 1: pages carry font markup and colour attributes
    int iCopySounds = 0;   // sounds copied into the chapter folders
    CString szExt = u".htm";   // page file extension
    CString szHeadBlock;       // the meta lines of every page head
    double fVersion = 0.0;     // the program's version as a number
    CString szStartPage;       // first page shown in the hub frame
    CString szSbsLabel;        // the step-by-step writer's label
    CString szNumExt = u".png";  // extension of the graphics set's numbered pictures
    // Side-bar and menu markup of frameless pages, "$path" standing for the
    // path to the site root.
    CString szSideHtml;
    CString szMenuHtml;

    // The page skeleton of the run and the settings it reads.
    PageSettings page;
    std::unique_ptr<PageSkeleton> skeleton;

    // --- Chapters ---
    ChapterFolders szChapFolder;  // folder name per chapter ("xxx" in a preview)
    CString szChapDir;            // folder of the chapter being written
    CString szChapStem;           // its first three characters
    ChapterNumbers iChapTestFlag;     // test chapter
    ChapterNumbers iChapDispNo;       // display number
    ChapterNumbers iChapUnnumbered;   // unnumbered chapter
    ChapterNumbers iNoTitlePage;      // title page outside the sequence
    ChapterNumbers iChapPageCount;    // page heads counted by the side-bar walk (-1: not yet)
    int iChapsStarted = 0;            // chapters generated so far
    int iHomeDone = 0;                // the first chapter head's home-page calls are done

    // --- The walk ---
    POSITION posGen = nullptr;   // cursor in the course list shared with the page writers
    cElem* pElemGen = nullptr;   // the element at it
    int iSubPageNo = 0;          // sub-pages written for the current page
    int iPageKind = 0;           // kind code of the page being written

    // --- Page scripts ---
    CString szNextLink;
    int iNextIsSst = 0;
    CString szPrevLink;
    int iPrevIsSst = 0;
    int iCoursePageNo = 0;
    int iPageTotal = 0;
    int iItemNo = 0;     // also the progress position
    int iItemTotal = 0;  // also the progress total
    int iChapPageNo = 0;
    int iChapPageTotal = 0;
    int iChapItemNo = 0;
    int iChapItemTotal = 0;
    int iInstrCounted = 0;  // the instructions page is in the totals
    CString szChapText;   // tags removed; escaped where a script takes it
    CString szChapTitle;

    // --- Tests ---
    int iScoreReq = 0;
    int iCountReq = 0;
    int iTestNum = 0;
    int iQuestNum = 0;
    int iQuestOffset = 0;
    int iObjOffset = 0;
    int iSstLogin = 0;

    // --- Files of the run ---
    // A printable run writes one document, print + szExt, from three files
    // the run opens before the first page and joins at its end:
    //   fpPrint        the course's pages, in walk order;
    //   fpPrintAnswers print.tmp, open only when the printable version
    //                  gathers the answer keys (kPrintAnswerPlacement 3):
    //                  quizzes and tests put their keys there; appended
    //                  after the pages;
    //   fpGloss        gloss.tmp: the glossary, FAQ and help; appended last.
    // A preview writes its one page, prvw + szExt, into fpPrint; fpGloss
    // stays null there.
    // Writers never close these three; the run does.
    FILE* fpPrint = nullptr;         // printable document, or the preview page
    FILE* fpPrintAnswers = nullptr;  // gathered answer keys of a printable run (print.tmp)
    FILE* fpGloss = nullptr;         // glossary, FAQ and help of a printable run (gloss.tmp)
    FILE* fpPrint2 = nullptr;        // printable table of contents (print2.tmp)
    // The run's private folder (ending in '/') outside the output folder,
    // for the files that serve the run only: the printable parts above
    // and the pages assembled from them. A run killed midway leaves none
    // of them among the site's pages. Empty outside a run; a run that
    // cannot make one writes nothing.
    CString szScratch;
    // Pages written more than once in a run (the home and instructions
    // pages, main.js), each time with what the run has counted so far:
    // held in the private folder until the run puts each in place once.
    CStringArray heldPages;
    // The chapter folders the run could not make: each is told once, though
    // the side bar and the chapter's pages both ask for it.
    std::set<CString> unmadeChapterFolders;
    FILE* fpAnswers = nullptr;       // answer key of a quiz or test
    // The printable document's one test form (opened by the first test
    // written into it) is still open: the run closes it at the end.
    int iPrintFormOpen = 0;
    FILE* fpSettings = nullptr;  // server-side settings (test/<course>.tin)
    // The side-bar page and its script file while the first walk writes
    // them; a run that ends before their closing part closes them unchecked.
    struct FileCloser {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<FILE, FileCloser> fpSide;
    std::unique_ptr<FILE, FileCloser> fpSideJs;

    // --- Outcome ---
    int iStopped = 0;            // the person stopped the run
    int iFailed = 0;             // a file of the run could not be written
    // The run went on to make its site archive, whose failure then tells
    // what stands at the archive's name. A run that failed before leaves
    // the archive in the folder, if any, an earlier run's.
    int iArchiveTried = 0;
};
