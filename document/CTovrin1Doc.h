#pragma once
// The course document: one object per open course.
//
// It owns the course's two element lists (every element in them), the
// chapter index, the pointers to the course-wide settings elements, the
// course's private working folder and the other folders, the text encodings
// and the state a generation run keeps between its steps. Every subsystem
// reaches the course through it: the project reader and writer fill and walk
// the lists, the outline view draws them, the editors change elements in
// place and the generator reads almost every member.
//
// The class is declared here once; its operations are defined in the files of
// the subsystem that owns them (project files, chapters, generation,
// commands). This file defines only the object itself: its members,
// construction and destruction, and its few plain overrides.

#include "document/ChapterIndex.h"
#include "document/GenRunState.h"
#include "document/LmsProfile.h"
#include "document/LoadLosses.h"
#include "document/ProjectOnDisk.h"
#include "model/elements/cCSS.h"
#include "model/elements/cGraphSet.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CObList.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/CStringArray.h"
#include "platform/core/WinTypes.h"
#include "platform/window/Document.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CCmdUI;
class FileStampBlocks;
class NamedFileList;
class CView;
class GenProgress;
struct GenContext;
class PageSkeleton;
class cTstJump;
class cAudio;
class cAuthor;
class cCertif;
class cChapHead;
class cClassHead;
class cFigure;
class cFont;
class cFooter;
class cHead;
class cHeader;
class cLastGen;
class cLmsInfo;
class cMaster;
class cPrintable;
class cRegInfo;
class cTestInfo;
class cTestInfo2;
class cTstColors;
class cTstPts;
class cTxtList;
class cUsrList;
class cVersion;
class ContactDlg;
class FaqDlg;
class GlossDlg;
class GlossTreeDlg;
class PageDlg;
class TitlePageDlg;
class cElem;
struct MasterSaveRequest;

class CTovrin1Doc : public CDocument {
    LXR_DECLARE_DYNCREATE(CTovrin1Doc)
public:
    // Takes the program folder from the running executable, makes the
    // course's private working folder (with images/, cert/, other/ and css/)
    // under the user's application data, and starts the layout colours from
    // the course head's defaults and the user's registry values. When no
    // working folder can be made the user is told, szTempDir stays empty and
    // HasWorkingFolder() is false: the document must not be used for a
    // course then.
    CTovrin1Doc();
    // Deletes the modeless editors and removes the working folder with
    // everything in it; links inside it are removed, never followed. Elements
    // still in the lists are deleted too.
    ~CTovrin1Doc() override;
    CTovrin1Doc(const CTovrin1Doc&) = delete;
    CTovrin1Doc& operator=(const CTovrin1Doc&) = delete;

    BOOL HasWorkingFolder() const { return !szTempDir.IsEmpty(); }
    // Removes the working folder with everything in it now, as the
    // destructor does; a program that ends without destroying the document
    // calls it last.
    void RemoveWorkingFolder();

    // Empties nothing of its own; lets the views redraw.
    void DeleteContents() override;

    // After a change of the course: repaints the outline view's tree when
    // `view` is that view, then tells every view of the document.
    void RefreshViews(CView* view, LPARAM hint, CObject* object);

    // The course list: course-wide singletons, then each chapter head
    // followed by its page heads and page elements.
    CObList lstElem{10};
    // The back matter: glossary, FAQ and contacts elements.
    CObList lstElem2{10};

    int iGenPage = 0;    // page being generated (from 1); set by an editor before a preview
    int iCurChap = 0;    // current chapter of the tool bar's chapter list
    int iGenChap = 0;    // chapter being generated (from 1); set by an editor before a preview
    int iChapCnt = 0;    // number of chapters

    CString szProjPath;  // the project file last opened or saved
    ProjectOnDisk onDisk;  // that file as this copy last saw it

    CString szCourseName;  // generation run: course identifier

    POSITION posPreview = nullptr;  // the element a preview generates (the run's posGen)

    // Position of each chapter head in lstElem, in chapter order.
    ChapterIndex posChap;

    // The course-wide singletons. They point into lstElem and own nothing;
    // null while the course has none.
    cLastGen* p_lastGen = nullptr;
    cClassHead* p_classHead = nullptr;
    cRegInfo* p_regInfo = nullptr;
    cTstPts* p_tstPts = nullptr;
    cTstColors* p_tstColors = nullptr;
    cTestInfo* p_testInfo = nullptr;
    cFigure* p_logo1 = nullptr;    // title-page logo
    cAudio* p_audio1 = nullptr;    // title-page sound
    cFigure* p_logo2 = nullptr;    // side-bar logo
    cAudio* p_audio2 = nullptr;    // side-bar sound
    cTxtList* p_txtList = nullptr;
    cHeader* p_header = nullptr;
    cHead* p_htmlHead = nullptr;
    cFooter* p_footer = nullptr;
    cFont* p_font = nullptr;
    cFont* p_font2 = nullptr;
    cFont* p_font3 = nullptr;
    cUsrList* p_usrList = nullptr;
    cLmsInfo* p_lmsInfo = nullptr;
    cAuthor* p_author = nullptr;
    cCertif* p_certif = nullptr;
    cCSS* p_css = nullptr;

    // The style-sheet choice a generation run works with: "norvale.css",
    // parts a to h "base", until the run copies the course's own.
    cCSS cssGen;

    cPrintable* p_printable = nullptr;
    cMaster* p_master = nullptr;
    cGraphSet* p_graphSet = nullptr;

    // The graphics set a generation run works with: empty, white.
    cGraphSet graphSetGen;

    CString szCourseTitle;  // copy of the course head's title

    cTestInfo2* p_testInfo2 = nullptr;

    TextEncoding iHtmlEnc = ENC_UTF8;  // of the generated pages
    TextEncoding iFileEnc = ENC_UTF8;  // of the project file, from its byte-order mark
    TextEncoding iXmlEnc = ENC_ANSI;   // of the learning-management manifests

    int iPrint = 0;  // 1 while the printable version is generated

    // Folders, each ending with '/'.
    CString szProgDir;    // the program's own files: css/, lms/, cert/, plan/, images/, zip/
    CString szTempDir;    // the course's private working folder
    CString szCourseDir;  // the course folder
    CString szPictDir;    // where the picture editors last browsed

    int iPathSet = 0;  // 1 once the document has its project path

    // Publishing options of a generation run (set by the output-folder
    // dialog), and the two copied from the course head.
    int iManifest = 0;
    int iZip = 0;
    int iOpenManifest = 0;
    int iSaveFirst = 0;
    int iManifestKind = 0;  // a ManifestKind (document/LmsProfile.h)
    int iTestCourse = 0;
    int iCopyToChapters = 0;

    // Side-bar, title and service-bar colours.
    COLORREF clrSide = 0;
    COLORREF clrTitle = 0;
    COLORREF clrServ = 0;

    int iPreview = 0;       // 1 while an editor's preview runs
    int iPdaView = 0;       // 1: viewing opens the small-screen start page
    int iStyleChanged = 0;  // 1: the look changed since the last full generation

    int iMasterOpt[9] = {};  // parts of a master course to apply, by MasterOption

    cVersion* p_version = nullptr;

    // The modeless editors, owned by the document (see DocumentWindows).
    PageDlg* p_pageDlg = nullptr;
    FaqDlg* p_faqDlg = nullptr;
    GlossTreeDlg* p_glossTreeDlg = nullptr;
    GlossDlg* p_glossDlg = nullptr;
    ContactDlg* p_contactDlg = nullptr;
    TitlePageDlg* p_titlePageDlg = nullptr;  // while the title-page editor runs; not owned

    int iJustOpened = 0;  // a new course: the next title-page edit makes its folder
    int iMakeDir = 0;     // opening makes the course base folder first

    int iSideJs = 0;  // side-bar script option of the course head

    // Per chapter (0-based): whether it has no title page of its own and
    // whether it is a test chapter, as the project reader found them.
    std::vector<int> iChapNoTitle;
    std::vector<int> iChapTest;

    LmsProfile lmsProf;  // the learning-management target's profile

    // The state of the current or last generation run.
    GenRunState gen;
    // The progress window of the runs; null when the application gives none.
    std::unique_ptr<GenProgress> dlgPrg;

    // Resets lmsProf and fills it from the profile p_lmsInfo names in the
    // program's lms/ folder; a missing profile is reported and leaves the
    // reset values. The target's option is limited to the course's number.
    void ReadLmsProfile();

    // --- Project file records ---

    // Reads a project file's records into list1 and list2 (null: the
    // document's lists). The same list twice is a foreign load: everything
    // goes into that list and no document member changes, except that a
    // course without question points or test colours gets its defaults.
    // The caller has set iInEncoding. `folder` is the folder of the file
    // being read (ending in '/'): the old logos record names its pictures
    // from there; without one they are not copied. `stamp`, when given,
    // takes every byte the load reads from the file; `named` notes every
    // element put in the lists. Returns the last type code read.
    int LoadFile(FILE* file, CObList* list1, CObList* list2, const CString& folder = CString(),
                 FileStampBlocks* stamp = nullptr, NamedFileList* named = nullptr);
    // Writes the records of list1, then of list2 when it is another list
    // (null: the document's lists), the version record naming the program's
    // version. The caller has set iOutEncoding and written the mark. The
    // elements are written as the records keep them (texts tidied, numbers
    // in range) and stay as they are: writing changes nothing in the course.
    int SaveFile(FILE* file, const CObList* list1, const CObList* list2) const;

    // --- The file list and the asset folders ---

    // Writes a record per file of the working folder: its root, images/,
    // cert/, other/ (with subfolders), css/, in the list's encoding
    // (FileListEncoding for a project's list, a master file's own after its
    // records). Returns 0, or -1 when the list refused a write.
    int SaveFileList(FILE* list, TextEncoding encoding);
    // The encoding of a project's file list: the ANSI code page while every
    // name in the working folder fits it, else UTF-8 (written after its
    // mark), so that no name ever becomes "?".
    TextEncoding FileListEncoding() const;
    // Recreates the files of a list in the working folder. A file it cannot
    // restore is named and kept in loadLosses; a list cut short, and any
    // file the course names that did not come back, are told once and kept
    // there too. kFileListUnreadable when the system refused the list's
    // bytes (nothing told: LoseFileList does). `named`, when given, holds
    // the files the course names, as the load noted them.
    int LoadFileList(FILE* list, const NamedFileList* named = nullptr);
    // The file list `listName` exists but could not be read: every file it
    // held is lost, told with the files the course names that are missing.
    void LoseFileList(const CString& listName, const NamedFileList* named = nullptr);
    // What the last open of this course could not take in, for the first
    // save after it to tell (LoadFile starts it afresh).
    LoadLosses loadLosses;
    // Writes the records of base + folder and its subfolders; returns the
    // count of entries visited.
    int AddOtherFiles(FILE* list, CString base, CString folder);
    // Copies base + folder into the generated site's graphics/ folder (the
    // site is the current folder); returns the count of entries visited.
    int CopyOtherFiles(CString base, CString folder);
    // Deletes base + folder with everything below it, never following a
    // link; returns the count of entries visited.
    int DeleteFolderTree(CString base, CString folder);

    // --- Opening, saving, creating, closing ---

    BOOL OnOpenDocument(const CString& path) override;
    // Writes the project next to its old self and replaces it only when
    // every byte reached the disk, then its ".lx2" copy and its ".lxg" list
    // the same way. A failure is reported and gives FALSE; the files that
    // were there before stay as they were.
    // Both take first what the course's open editors show (StoreEditors):
    // that is the course the author sees, so it is what a save writes and
    // what closing asks about.
    BOOL OnSaveDocument(const CString& path) override;
    BOOL SaveModified() override;
    // The open editors' fields into the course, the views told. A course
    // with no unsaved change keeps its flag clear when the editors held
    // only what it had: the project's records are compared before and after.
    // The passes over the course's texts take them first too.
    void StoreEditors();
    // The records a save would write with what the open editors show, the
    // course left as it was: its elements, its changed flag, the views and
    // what the editors count as stored (the autosave). Where an editor's
    // store adds or removes elements, the course keeps what it stored and
    // is marked changed, as a save's store leaves it.
    std::string ShownRecordBytes();
    // The records a save would write, as bytes; the course stays as it is.
    std::string RecordBytes() const;
    BOOL OnNewDocument() override;
    BOOL NewCourse();
    void OnTitlePage();
    void EditTitlePage() { OnTitlePage(); }
    // Deletes every element and empties both lists.
    void OnCloseDocument() override;

    // --- Chapters ---

    BOOL AddChap(int index);
    BOOL AppendChap();
    void OnNewChap();
    void OnInsertChap();
    // Inserts the pasted elements after the end of the page that holds pos
    // (null: the end of the course), with a chapter head first when no
    // chapter stands before them. pos ends at the last element inserted.
    BOOL InsertElems(POSITION& pos, const std::vector<cElem*>& elems, CView* view);

    // --- FTP publishing (commands 15776 and 15788) ---

    // The FTP dialog on the last output folder: the site upload (any failure
    // that escapes the dialog shows "FTP Error"), or the test-server mode.
    void OnFtpUpload();
    void OnFtpTestServer();

    // --- Document commands (the table in DocCommandTable.h) ---
    //
    // The editors, dialogs and the generator are reached through the
    // launcher registry (DocLaunchers.h); with their slot empty these do
    // nothing.

    // The commands of the views' frames reach the table here, after the
    // document's own File Save, Save As and Close.
    BOOL OnCmdMsg(UINT id, int code, CCmdUI* cmdUI, bool probe = false) override;

    // The page editor on the first chapter, or on chapter command - 24024
    // (any chapter number).
    void OnPageEditor();
    void OnChapter(UINT command);
    // The tool bar's chapter list: the page editor on iCurChap (clamped),
    // or a new chapter for the entry past the last.
    void OnEditCurChap();
    // The page editor on chapter command - 24024 with page `tab` set up.
    void ShowChapPage(UINT command, int tab);
    // As ShowChapPage, then the editor of one element of the page
    // (EditorKind); a page tab above 0 of a test chapter or a test course
    // always opens the test editor for `row`.
    void ShowElemEditor(UINT command, int tab, int kind, int row);
    // Stores the page editor's page and destroys its window.
    void HidePageDlg();
    void OnFaq();
    void OnGlossTree();
    void OnContacts();
    void ShowGlossDlg();
    void ShowGlossTerm(const CString& term);

    void OnTellMore();
    void OnLmsSettings();
    void OnRegInfo();
    void OnUserList();
    void OnTestServer();
    void OnCourseTexts();
    void OnCertificate();
    void OnTestPoints();
    void OnApplyMaster();
    void OnSaveMaster();
    // The appearance dialogs mark the look as changed (iStyleChanged).
    void OnGraphProps();
    void OnFonts();
    void OnClassOptions();
    void OnStyleSheet();
    // Copies pictures chosen elsewhere into the working folder, or deletes
    // the chosen ones that lie in it (after asking).
    void OnBrowseImages();
    // The help pages and the web links, opened in the browser.
    bool HasHelpPages() const;
    void OnHelpContents();
    void OnShowProgFile();
    void OnWebLink();
    void OnWebLink2();

    // Generate (15774, 15775) and the printable version (23978): the
    // output folder, the run, the small-screen page and the offer to view.
    // Any exception shows "Error Generating Document".
    void OnGenerate();
    void OnPrintVersion();
    // An editor's preview of posPreview into the last output folder; the
    // caller sets iPreview, iGenChap, iGenPage and posPreview first. A
    // folder no Generate of this session chose is written only after the
    // author agreed once for this course.
    void Preview();
    // Opens the start page the last run wrote in the browser.
    void OnViewCourse();
    // The last output folder rule: the folder of p_lastGen, when it holds a
    // '/' and is an existing folder, becomes szCourseDir.
    void TakeLastOutputFolder();
    // p_lastGen from the course list before its first chapter or page head,
    // or a new one there naming szCourseDir (which is created).
    void FindOrMakeLastGen();
    // The output-folder dialog and the folder it chose made current; the
    // publishing options applied. 1 done, 0 cancelled, -1 the folder could
    // not be entered (reported).
    int ChooseOutputFolder(const CString& fileName);
    // pdavw + szExt and pdabk.png from the program folder into the current
    // folder, the start page named with szExt; skipped when a file cannot
    // be opened.
    void CopySmallScreenPage();
    // Decodes every "%hh" (two hexadecimal digits) into its character.
    static CString UnescapeUrl(const CString& text);

    // The output folder a Generate or printable run of this session chose,
    // and whether the author agreed to preview into another one.
    CString szSessionOutFolder;
    int iPreviewConfirmed = 0;

    // --- Master courses ---

    // A new scratch folder with images/, cert/ and css/; empty when none
    // could be made.
    CString MakeImportFolder();
    // Deletes the files of the folder's images/, cert/, css/ and root; with
    // `remove` 1 also the three subfolders.
    static void ClearScratchFolder(const CString& folder, int remove);
    // Deletes every element of the list and empties it.
    static void EmptyList(CObList& list);
    // Before a master is applied: the working folder's css/ (with MO_CSS
    // in `option`) and then images/ (with MO_GRAPHICS) become the scratch
    // folder's, "Thumbs.db" excepted, and the pictures their files name as
    // "graphics/<name>" come along from the scratch folder's root.
    void ReplaceAssetFolders(const CString& scratch, const int (&option)[9]);
    // Merges the master's elements into the course under iMasterOpt and
    // copies their files from the scratch folder.
    void LoadMaster(CObList& master, const CString& scratch);
    // Reads a master file into the list, its files into the scratch folder;
    // the course itself does not change. False when the file cannot be read.
    bool LoadMasterFile(const CString& path, CObList& list, const CString& scratch);
    // Rebuilds the master list from the course's course-wide elements of the
    // requested parts, and copies the files they use from the working
    // folder into the request's scratch folder. Chapters, pages and the back
    // matter never enter a master, nor identities and passwords.
    void CopyFromCourse(CObList& master, const MasterSaveRequest& request);
    // Saves the course as a master file at the chosen path (".lxf" added to
    // a name without a dot; the name before the first dot becomes the
    // master's name), then gives the course's master record the master's
    // name, description and pictures, even when the file could not be
    // written. False, after telling the user, when the file was not written;
    // an older file at the path is then left as it was.
    BOOL SaveAsMaster(const CString& path, MasterSaveRequest& request);


    // --- Generation (generator/) ---
    //
    // A run writes the site into the current folder, which its caller has
    // made the output folder. Page writers return 0, or -1 when a file of
    // theirs could not be written (after telling the user).

    // The whole run: -1 when a stage failed in a way that ends it, 1 when it
    // ended normally, 0 when the person stopped it.
    int GenClass();
    // Back to the state of a fresh run; a preview keeps the walk cursor and
    // the chapter and page its editor set.
    void ResetRunState();
    // The meta lines every page head carries, into gen.szHeadBlock.
    void BuildHeadBlock();
    // Fills gen.page from the course and the run, and makes the skeleton.
    void PreparePageSkeleton();
    const PageSkeleton& Skeleton() const;
    // The course header: p_classHead once a run has walked the course,
    // before that the first one in the course list; null without one.
    cClassHead* CourseHead();
    // What the elements' page writers read of the run, for the chapter
    // being written.
    GenContext PageContext();
    // A file of the run, opened in `mode`; on failure message 14501 with the
    // name and null.
    FILE* OpenRunFile(const CString& name, const char* mode);
    // Closes a file of the run and nulls the pointer; a failed write or
    // close gives message 14501 with the name and -1 and marks the run
    // failed. A null file is 0.
    int CloseRunFile(FILE*& file, const CString& name);
    // The progress window's stop request (never set without a window).
    bool RunStopped();

    // Output folders and copied assets. -1: a folder failure that ends the run.
    int GenFolders();
    // images/sidebkg.jpg for the side bar.
    void GenSideBkg();

    // Page script blocks. Each returns 0, or -1 when its template is missing.
    int WriteStyleLinks(FILE* file, int upOne);
    int WritePagesScript(FILE* file);
    int WritePagesScriptNoPos(FILE* file);
    int WritePageVisScript(FILE* file, int activity);
    int WriteProgReqScript(FILE* file);
    int WriteCourseIdScript(FILE* file);
    CString WritePlayItScript(FILE* file, const CString& graphicsPath);
    CString WriteSoundScript(FILE* file, const CString& soundId, const CString& fileName, const CString& pathPrefix,
                             int flag, const CString& caption, int isAddress);

    // LMS profile page includes and attribute merging.
    void WriteHeadBlock(FILE* file);
    void ReadLmsBodyAttrs(CString& out);
    void WriteLmsBodyScript(FILE* file);
    static int MergeBodyAttrs(const CString& a, const CString& b, CString& out);
    static int MergeLangAttrs(const CString& a, const CString& b, CString& out);

    // Where a page's next button leads, and for a test where passing and
    // failing lead. 1 when the next target was found in the sequence.
    struct NavLinks {
        CString next;
        int nextIsSst = 0;
        CString testName;
        CString pass = u"none";
        int passIsSst = 0;
        CString fail = u"none";
        int failIsSst = 0;
        int atEnd = 0;
        int certificate = 0;
        cTstJump* jump = nullptr;
    };
    int GetNavLinks(POSITION pos, int mode, const CString& currentFile, NavLinks& out);

    // Activity sub-page frame and the chapter-level title line.
    void WriteSubPageTop(FILE* file, const CString& title, const CString& upLink, int noUp);
    void WriteSubPageBottom(FILE* file, const CString& upLink, int noBar);
    void WriteTitleLine(FILE* file, const CString& title, int upOne);

    // Test-server forms of a page whose next page is a server test or the
    // certificate: the certificate script, the hidden forms "test"
    // (gentest) and "cert1" (certif) posted to the course's test server,
    // and the learner fields' script. `onClick` receives the next button's
    // click handler (empty when none, always in a preview). `branch` is what
    // GetNavLinks gave for the page: the next test's branching element and
    // its pass and fail targets.
    void WriteRequestForms(FILE* file, int testRequest, CString& onClick, int nextIsCert, const CString& next,
                           const CString& testName, const CString& pagePath, const NavLinks& branch);
    // How a content page's link reaches the test whose head is at
    // `headPos`: for a test the server grades, the hidden request form is
    // written into `file` first and the link submits it; with reporting
    // kind 2 the link carries the session and the test's parameters.
    struct TestLinkRequest {
        CString suffix;       // after the test page's name in the link
        CString onClick;      // the link's click handler
        int formWritten = 0;  // the request form was written
        int jumpOn = 0;       // the test's branching is switched on
    };
    TestLinkRequest WriteTestReqForm(POSITION headPos, FILE* file, const CString& thisPage);

    // The style sheets of a run with a generated sheet, into the current
    // folder: the sheet cssGen names and, for chosen parts i and j,
    // nv_landscape.css and nv_portrait.css, in iHtmlEnc. A sheet that cannot
    // be created is passed over without a message; -1 when one could not be
    // written (message 14501 given), else 0.
    int GenCss();
    // Appends the style part of `letter` and `variant`, the course's own
    // copy before the program's (StylePartFile); nothing when neither exists.
    void AppendCssFragment(char16_t letter, const CString& variant, FILE* file);
    // The face (lower case, quotes kept) and size step of the font tags in
    // `markup`; each is left as it was when the markup does not give it.
    static void FontTagToCss(const CString& markup, CString& face, int& size);

    // HTML text utilities.
    static CString AddPathToHrefs(const CString& html);
    int CopyImgGraphics(const CString& html);
    static int IsAsciiLetter(char16_t c);

    // Chapter folders: the name of chapter `chapter` from its head's name
    // text, and making the folder (message 14820 when it cannot be made).
    static CString ChapterFolderName(const CString& name, int chapter);
    void MakeChapterFolder(int chapter);

    // The run's own parts: the preview dispatch, the first walk (side bar,
    // start pages, settings, chapter folders), the back matter, the chapter
    // walk with the first chapter's extra start pages, and the end stage.
    int GenPreview();
    int GenCourseWalk();
    void GenBackMatter(int& faqWritten, int& helpWritten, POSITION& faqHead, POSITION& conHead);
    void GenMainWalk();
    void GenFirstChapterStarts();
    int EndRun();

    int GenSideBar();
    int GenSideBarEnd();
    // The side bar's part of one chapter head met by the first walk: its row
    // (or its tree entry) and its folder. Nothing in a printable run.
    void GenSideBarChapter(int chapter, POSITION head);
    // One chapter's entry of the expandable side-bar tree, written to `file`
    // and appended, root-relative, to gen.szSideHtml.
    void WriteSideTree(int chapter, POSITION head, FILE* file);
    int GenIndex(const CString& pageFile, const CString& startPage, const CString& sidePage, const CString& barPage,
                 int launch, cClassHead* head, const CString& chapFolder);
    // The start page's "hub" frame element into `frame`; with `launch` 1 and
    // a profile that names a launch page, also that page (into the chapter
    // folder when one is given). -1 when the launch page cannot be created.
    int WriteHubFrame(CString& frame, const CString& startPage, int launch, cClassHead* head,
                      const CString& chapFolder);
    int GenMain(cClassHead* head, const CString& text);
    int GenInstr();
    // The certificate page cert/cert + szExt from the course's certificate
    // template (the program's default when the course has none) with the
    // files beside it. 0 when written or when there is no template; -1
    // without a certificate element, when the folder cannot be made or the
    // page not written.
    int GenCert();
    // The replacement of one marked region of the certificate template,
    // from its opening marker to its closing one: the script that writes
    // the region's value between the two markers; nothing for the author's
    // instructions; the region itself for an unknown name.
    CString CertMarkerScript(const CString& region);
    int GenMenu();
    int GenMapTail();
    int GenExit(FILE* file);
    int GenChapMenu(const CString& folder, int chapter, const CString& startLink);
    // The contents pass before any page: totals, chapter numbers, flags and
    // folder names, the login flag, and print2.tmp (the printable contents
    // in a printable run, else only its mark). -1 when print2.tmp could not
    // be written (message 14501 given).
    int GenPrintToc();
    // The chapter whose head is at gen.posGen with all its pages; leaves the
    // cursor on the chapter's last element. 1, or -1 when its map or title
    // page could not be created.
    int GenChap();
    // What the chapter writer hands the title page and map writer. The
    // page-script counters already count the title page.
    struct ChapTitleInputs {
        POSITION headPos = nullptr;
        cChapHead* head = nullptr;
        cHead* heading = nullptr;   // the chapter's heading element, before its first page
        cFigure* figure = nullptr;  // the title-page figure
        int figureAlign = 0;        // -1 left, 0 centre, 1 right, printable and right-to-left rules applied
        cAudio* sound = nullptr;    // the title-page sound (never in a printable run)
        CString titlePage;          // folder + "/00" + folder + extension
        int isStartPage = 0;        // the course starts on it: no back buttons
        int hideNext = 0;           // no next buttons
        NavLinks links;             // the resolver's results for it (none in a preview)
        int withQuizzes = 1;
        int withActivities = 1;
        int withTests = 1;
    };
    // The chapter title page into `page` and, outside a printable run and a
    // preview, the chapter's map entries into `map` (the map's head first
    // for chapter 1). 0, or -1 when a file of its own failed.
    int GenChapTitle(FILE* page, FILE* map, const ChapTitleInputs& in);
    int GENPGS();
    int GenQuiz();
    int GenTmm();
    int GenTry();
    int GenSbs();
    int GenDd(int index);
    int GenTst();
    int GenGloss();
    // The FAQ and help pages at the site root, or inside a chapter folder
    // when `folder` names one: 1 when the page holds a text of its own, 0
    // when not, -1 when it could not be written.
    int GenFaq(const CString& folder = CString());
    int GenHelp(const CString& folder = CString());
    int GenServerSettings(cElem* elem);
    int GenServerFiles();
    int GenLmsPackage();
    // The printable run's three files (see GenRunState), or a preview's
    // page; each starts with the mark of the output encoding and sets the
    // page kind 50. -1 when one cannot be created (message 14501 with its
    // name; the files opened before are closed and removed).
    int OpenPrintFiles();
    // Joins a printable run's files into print + szExt: the pages, the
    // gathered answer keys, the back matter, the test form left open, the
    // printable question script and the closing tags; pictures taken from the
    // output folder's root. -1 when a file could not be written or read back
    // (message 14501 given); print + szExt is then left as the pages made it.
    int AssemblePrint();
    // Makes the preview page viewable on its own from the output folder's
    // root: paths one folder up lead down, click handlers and relative
    // links of the page do nothing (a FAQ keeps its in-page links), and the
    // pictures it shows are copied into graphics/. -1 on a file failure.
    int FinishPreview();
    // Closes whatever the printable or preview files a run left open
    // (unchecked) and removes the run's .tmp files; for the run's end.
    void ClosePrintFiles();
    // A buffer of printable parts that a writer appends later: created "wb"
    // with the mark of the output encoding; null when it cannot be created
    // (no message: the caller reports it in its own words).
    FILE* CreatePrintBuffer(const CString& name);
    // A file of the run's own, by name, in its private folder.
    CString RunBuffer(const CString& name) const;
    // Where a page the run writes more than once goes until it is final:
    // its place in the private folder, remembered for PlaceHeldPages.
    CString HeldPage(const CString& name);
    // Puts each held page in place in the output folder, whole; a held
    // page the last write removed is removed from the site too (not after
    // a failure). A page that cannot be placed is reported and fails the
    // run.
    void PlaceHeldPages();
    // A file of the run that could not be opened, written or closed, with
    // the error: message 14501 with the name and the run marked failed; a
    // full disk is noted for the output folder, which names the disk once
    // when the run ends and stops the run, and a link the output folder
    // refused is left for it to name then.
    void RunFileFailed(const CString& name, DWORD error);
    // Closes the buffer (checked), appends each of its lines followed by
    // "\n" to the printable document and deletes it. A buffer that could not
    // be written or read back gives message 14501 with its name, marks the
    // run failed and gives -1; the file is removed either way.
    int AppendPrintBuffer(FILE*& buffer, const CString& name);
    int GenZip();

    // --- Learning-management packages (publish/) ---
    //
    // Each writes into the current folder, the site's output folder, after
    // the site: the manifest imsmanifest.xml of its kind, or the course
    // structure files under lms/ (and the SCORM 1.1 unit records). A file
    // is written beside its target and takes its place only when complete.
    // 0 when written; -1, after message 14501 with the path, when a file
    // could not be written (then none of the writer's files is left).
    int GenManifestIms();
    int GenManifestScorm12();
    int GenManifestScorm12Oracle();
    int GenManifestScorm2004();
    int GenCsf();
    int GenAicc();
    // A path for an href: letters, digits and "-./_" stay, numeric and the
    // five XML references stay, other HTML named references become their
    // characters, an unknown "&name;" becomes "&amp;name;", every other
    // character a numeric reference of its code point; characters XML does
    // not allow are dropped.
    static CString XmlEscape(const CString& text);
    // Letters, digits and "_" only: the Latin-1 letter references become
    // their letters, other references are dropped, the rest becomes "_".
    static CString XmlIdent(const CString& text);

private:
    // Loads a master file into a scratch list and folder, takes its asset
    // folders and merges all its parts into the course.
    void ApplyMasterFile(const CString& path);
    // The master's graphics set into the course's: colours, and with the
    // graphics part its pictures.
    void MergeGraphicsSet(const cGraphSet& from, cGraphSet& set, const CString& scratch);
    void ClearElementPointers();
    void MakeWorkingFolder();
    void ResetStyleSheetWork();
    void ReadLayoutColours();
    static void DeleteElements(CObList& list);
    // Tells, in one message, what the file list's reader says of the list
    // (`said`: cut short, not readable, missing) and the files missing after
    // it: those in `missing` (below the working folder) and those the course
    // names that the working folder lacks, kept in loadLosses. `said` alone,
    // with no file missing, is told only with `sayAlone`. The files the
    // course names are `named`'s, or else gathered from the course.
    void ReportFileListLosses(const CString& said, bool sayAlone, std::vector<CString> missing,
                              const NamedFileList* named = nullptr);
};
