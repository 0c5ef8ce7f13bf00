#pragma once
// The one registry through which the document's commands reach what lives
// above it: the modeless editors of a document, the modal dialogs of the
// settings, appearance, master-course, publishing and picture commands, the
// output-folder and printable-version dialogs, the view-now dialog, the site
// generator and the desktop's browser. Each later part of the program fills
// its slots at start-up; an empty slot means that part is not there, and
// every command that needs it is grayed and does nothing.
//
// Dialogs are run modally with no parent window and given the document;
// what they change inside it is their own business unless the slot says
// that the command applies a returned value.

#include "document/GenOutcome.h"
#include "document/PublishingOptions.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CString.h"
#include "platform/core/CStringArray.h"

#include <functional>

class CTovrin1Doc;
class GlossaryEditor;
class ModelessEditor;
class PageEditor;
class cCertif;
class cTstHead;
class cTstPts;

// What Generate and the printable version give the output-folder dialog,
// and what it gives back after OK; the command copies the publishing
// options into the document and the course.
struct OutputFolderRequest {
    // In.
    CString fileName;        // the proposed file name: "index.htm", "print.htm"
    CString initialFolder;   // the folder shown first, ending with '/'
    UINT titleId = 0;        // string of the title
    UINT templateId = 0;     // template of the dialog's extra panel
    // In and out: the document's values before, the chosen ones after OK.
    int iTextNumbers = 0;
    int iOpenManifest = 0;
    int iManifestKind = 0;
    int iManifest = 0;
    int iZip = 0;
    int iSaveFirst = 0;
    PublishingOptions options;
    // Out: the chosen path, a folder or a file name inside one.
    CString path;
};

// What the picture browser gives the picture file dialog, and the files
// chosen with OK.
struct PictureChoice {
    CString filter;         // pairs of text and pattern, each ended by '\0', an empty one last
    CString initialFolder;  // with '\' separators
    UINT titleId = 0;
    CStringArray files;     // out: full paths of the chosen files
};

// What an opener gives the question points dialog and takes back however it
// ended: its reset acts on the course at once, so a points element or
// position kept from before may no longer exist. Levels: 0 the course only,
// 1 the course and a test, 3 the course, a test and one of its questions.
struct TestPointsRequest {
    int iLevels = 0;
    POSITION posTestAfter = nullptr;   // the test's head: new test points go after it
    POSITION posQuestAfter = nullptr;  // the question: new question points go after it
    // In and out: the existing elements and their positions (null: none).
    POSITION posTestPts = nullptr;
    POSITION posQuestPts = nullptr;
    cTstPts* p_testPts = nullptr;
    cTstPts* p_questPts = nullptr;
};

struct DocLaunchers {
    // --- The modeless editors of a document (null: it has none) ---
    std::function<PageEditor*(CTovrin1Doc&)> pageEditor;
    std::function<ModelessEditor*(CTovrin1Doc&)> faqEditor;
    std::function<ModelessEditor*(CTovrin1Doc&)> glossTreeEditor;
    std::function<GlossaryEditor*(CTovrin1Doc&)> glossEditor;
    std::function<ModelessEditor*(CTovrin1Doc&)> contactEditor;

    // --- Modal dialogs given the document ---
    std::function<void(CTovrin1Doc&)> tellMore;
    std::function<void(CTovrin1Doc&)> lmsSettings;
    std::function<void(CTovrin1Doc&)> regInfo;
    // Loads the user list first and runs only when that succeeded.
    std::function<void(CTovrin1Doc&)> userList;
    std::function<void(CTovrin1Doc&)> testServer;
    std::function<void(CTovrin1Doc&)> courseTexts;
    // Given the course's certificate element (or null); returns the
    // dialog's element, which may be new.
    std::function<cCertif*(CTovrin1Doc&, cCertif*)> certificate;
    // The scoring dialog reduced to one test's 16-digit reporting identifier,
    // for the reporting dialog's walk over the tests; the caption names the
    // test's page.
    std::function<void(CTovrin1Doc&, cTstHead& head, POSITION headPos, const CString& caption)> testReportingId;
    // The question points of the course, a test or a question.
    std::function<void(CTovrin1Doc&, TestPointsRequest&)> testPoints;
    // The master-course dialog: mode 0 applies a master, 1 saves the course
    // as one.
    std::function<void(CTovrin1Doc&, int mode)> masterCourse;
    // The appearance dialogs; the command marks the look as changed.
    std::function<void(CTovrin1Doc&, const CString& caption)> graphicsSheet;
    std::function<void(CTovrin1Doc&)> fonts;
    std::function<void(CTovrin1Doc&)> classOptions;
    std::function<void(CTovrin1Doc&)> styleSheet;
    // FTP publishing of the last generated site: the site, the test server.
    std::function<void(CTovrin1Doc&)> ftpUpload;
    std::function<void(CTovrin1Doc&)> ftpTestServer;
    // The picture file dialog with preview; true with OK.
    std::function<bool(CTovrin1Doc&, PictureChoice&)> pictureFiles;

    // --- Generation ---
    // The output-folder dialog; true with OK.
    std::function<bool(CTovrin1Doc&, OutputFolderRequest&)> outputFolder;
    // The printable-version dialog (it stores its settings into the
    // course's printable element); true with OK.
    std::function<bool(CTovrin1Doc&)> printable;
    // The generation run into a folder (a preview's folder is the course's
    // last output folder, and the folder given is not used): the run with
    // every guard of its output folder, and its outcome.
    std::function<GenOutcome(CTovrin1Doc&, const CString& folder, GenMode)> generate;
    // The view-now dialog; `preset` -1 disables its small-screen button;
    // `note` (may be empty) is said below its question. Returns 1 (the
    // site), 2 (the small-screen page) or 0.
    std::function<int(CTovrin1Doc&, int preset, const CString& note)> viewNow;

    // --- The desktop ---
    // Opens a file URL or a web address in the user's browser; empty: the
    // desktop's own opener, given the target as its one argument.
    std::function<void(const CString& target)> openInBrowser;

    // Whether the generation commands can run: the output-folder dialog and
    // the run are both set.
    bool CanGenerate() const { return outputFolder && generate; }
};

// The registry of the process. Tests replace slots and put the old
// registry back (DocLaunchersScope).
DocLaunchers& GetDocLaunchers();

// Swaps in a registry for the lifetime of the object and restores the one
// it found: for tests and for the start-up code that fills it.
class DocLaunchersScope {
public:
    explicit DocLaunchersScope(DocLaunchers launchers);
    ~DocLaunchersScope();
    DocLaunchersScope(const DocLaunchersScope&) = delete;
    DocLaunchersScope& operator=(const DocLaunchersScope&) = delete;

private:
    DocLaunchers m_saved;
};
