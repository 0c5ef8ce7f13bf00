#pragma once
// The working half of FTP publishing: what a transfer sends and where it
// puts it on the server, the course's own test-server files, remote folder
// chains, the download of the learners' results and the deletion of remote
// files and folders, over one open connection.
//
// Remote paths are relative to the server's login folder; every operation
// leaves the connection's current folder where it found it. Names read from
// a listing are used only as one plain name (CFtpFileFind drops the others,
// and they are reported as skipped); nothing received is ever written
// outside the chosen local folder.
//
// A run never reports success after a failure: the summary counts the
// files sent, failed and skipped and says whether the run was cancelled or
// broken off. A cut upload counts as failed and its partial remote file is
// removed while the server still answers; an upload that failed before its
// store began (cancelled, or the server silent before the data connection
// opened) leaves the server's copy alone, since nothing of it was replaced.
// A file the server kept or sent short while it called the transfer
// complete counts as failed too: the short remote copy is removed, a short
// download keeps nothing. The summary names every server file removed and
// why. Cancel is honoured between files and, through the transfer's
// progress, within one.
//
// Boxes during a run name the file and the server's reason: a refused step
// asks whether to go on (Yes) or stop through ReportInetError, except a
// "550" reply, which is quiet and told in the summary beside the file; a
// lost connection shows its error once and ends the run.

#include "platform/ftp/FtpConnection.h"

#include <vector>

class XferProgress;

// What the Transfer button sends.
enum class XferWhat {
    Site,            // the whole output folder
    TestFiles,       // the course's test-server files
    SiteText,        // the site without graphics/, images/ and files over 100,000 bytes
    Graphics,        // only graphics/ and images/
    ProjectAndList,  // the project file and its file list
    Project,         // the project file
    Zip,             // the course zip archive
    LocalItem,       // the file or folder chosen in the local tree
};

struct XferSummary {
    bool deleting = false;               // a remote delete: the count is of names removed
    int sent = 0;
    int failed = 0;
    int skipped = 0;
    bool cancelled = false;
    bool broken = false;                 // the connection failed and the run stopped
    CString tooDeep;                     // a folder a delete did not enter: nested too deep
    // Remote paths, each followed by the server's reply when it refused.
    std::vector<CString> failedNames;
    std::vector<CString> skippedNames;   // names that could not be used, local or remote
    // Server files removed after a failed upload, by why: part of the
    // upload had arrived when it was cut, or the server kept the file
    // short; and cut files the server would not remove.
    std::vector<CString> removedCut;
    std::vector<CString> removedShort;
    std::vector<CString> leftCut;
    // One text for the person: counts, then the failed and refused names.
    CString Text() const;
    bool Clean() const { return failed == 0 && !cancelled && !broken; }
};

// The transfer's progress is the connection's while the object lives: the
// connection outlives many transfers, and none may call into one that is
// gone.
class FtpXfer {
public:
    FtpXfer(CFtpConnection& connection, XferProgress* progress);
    ~FtpXfer();
    FtpXfer(const FtpXfer&) = delete;
    FtpXfer& operator=(const FtpXfer&) = delete;

    // Set by the caller before a run.
    CString szLocalRoot;      // the output folder, ending with "/"
    CString szCourseDir;      // the document's output folder, ending with "/"
    CString szCourseTitle;
    CString szZipName;        // the course zip archive's name in the output folder
    CString szProjPath;       // the project file
    CString szCourseId;       // C: a safe file name (see SafeFileId)
    CString szTestInfoFile;   // F: a plain file name, or empty
    CString szRemoteDir;      // the remote target, "/" = the login folder
    CString szRemoteItem;     // the clicked remote item, from "/"
    int iRemoteIsFile = 0;
    CString szLocalBase;      // the chosen local file or folder (LocalItem)
    int iLocalIsFile = 0;
    XferWhat what = XferWhat::Site;
    int iNoSubfolder = 0;     // send into the target itself
    int iSendUserList = 0;    // with the test files: the learner list and F

    // The run's own counts, of files.
    int iTotal = 1;
    int iDone = 0;
    int iCancel = 0;
    int iSkipMedia = 0;
    int iTopLevel = 0;
    CString szZipPath{u"garbage.none"};   // never sent by a folder upload

    // The Transfer button: one upload of `what`. Returns -1 when the run
    // stopped (a lost connection, a refused step the person cancelled, or
    // Cancel).
    int Upload();
    int UploadFolder(const CString& relative);
    int UploadFile();
    int UploadTestFiles();
    // Makes sure the folder chain of a path (from the login folder) exists,
    // creating missing levels; -1 when it cannot.
    int RemoteCd(CString path);
    int RemoteCdTarget();
    // Counts the files below szLocalBase + relative and their bytes.
    void CountFiles(const CString& relative);
    // Adds one file's bytes to what the upload is to send.
    void CountBytes(const CString& file);
    // The learners' results of szRemoteDir into `localFolder`.
    int DownloadResults(const CString& localFolder);
    // Deletes szRemoteItem (a file when iRemoteIsFile); afterwards
    // szRemoteDir is the folder that held it.
    int DeleteRemoteItem();
    // A folder tree, at most kMaxDeleteDepth levels below the folder first
    // given: a server whose folders never end cannot keep the run going.
    static constexpr int kMaxDeleteDepth = 32;
    int DeleteRemote(const CString& path, int depth = 0);
    // Shows a refused step of `file` (a remote path, or empty when the step
    // concerns no one file) with the server's reply: 1 to go on (also a
    // quiet "550" reply), another value to stop; a No stops the whole run,
    // as Cancel does.
    int ReportInetError(DWORD code, const CString& file = CString());
    // What ReportInetError says: the file, the error and, for a refusal,
    // the server's reply.
    CString ErrorText(DWORD code, const CString& file) const;

    const XferSummary& Summary() const { return m_summary; }

private:
    // Makes this transfer's progress and Cancel the connection's.
    void FollowProgress();
    void SetProgress(const CString& text);
    bool Cancelled();
    // A lost connection: shown once, naming the file it happened on when
    // there is one; the run stops.
    void ShowConnectionError(DWORD code, const CString& file = CString());
    // Counts a file failed, with the server's reply when it refused.
    void NoteFailed(const CString& remote, DWORD code);
    // Removes a failed upload's remote file, with the progress's Cancel
    // out of the way, and notes it removed (in `removed`) or left cut.
    void RemoveFailed(const CString& remote, std::vector<CString> XferSummary::*removed);
    // A file sent whose size on the server is still to be checked.
    struct Unchecked {
        CString name;
        CString remote;
        std::int64_t length;
    };
    // Uploads one file; 1 sent, 0 failed (the walk may go on), -1 stop.
    // With `unchecked` the server's size of the file is checked later, by
    // CheckSizes, and the file is added there. A store the server took and
    // did not finish leaves no part of the file: it is removed, or listed
    // as left cut.
    int Put(const CString& local, const CString& remote, std::vector<Unchecked>* unchecked = nullptr);
    // Checks the files just sent into one remote folder against one
    // machine-readable listing of it, or by SIZE where the listing leaves a
    // file out or the server has none; a file of another size is failed and
    // removed like one found short at once. 1 done, -1 stop.
    int CheckSizes(const CString& folder, const std::vector<Unchecked>& files);
    // Marks a sent file failed: the server kept it short. -1 when the
    // person stops the run.
    int Dropped(const CString& remote);
    void NoteSkipped(const std::vector<CString>& names);
    // A learner list fetched beside the author's own (`name` in the
    // download folder, the server's as `serverName` there): the same bytes
    // leave the author's alone; different ones ask, No (the default)
    // keeping the author's and the server's beside it, Yes putting the
    // server's in place and the author's beside it under a local- name.
    void KeepLearnerList(const CString& name, const CString& serverName);
    // `prefix` + `name` in the download folder, or, when a file has that
    // name already (a copy an earlier download kept), the first of
    // `prefix` 2-, 3-, ... + `name` that none has.
    CString FreeName(const CString& prefix, const CString& name) const;

    CFtpConnection& m_conn;
    XferProgress* m_progress;
    XferSummary m_summary;
    // Whether this server's listings give exact sizes (it has MLSD).
    bool m_listsSizes = true;
    // The bytes an upload is to send and those behind it (files sent,
    // failed or kept back): the bar follows them, also within one large
    // file. Without bytes to send (a download, a delete, empty files) it
    // counts files.
    std::int64_t m_bytesTotal = 0;
    std::int64_t m_bytesDone = 0;
};

// The course id of the test-server functions as a safe file name: the
// registration settings' course id, else the course title.
class CTovrin1Doc;
CString FtpCourseId(const CTovrin1Doc& doc);
// The name the generator gives the course zip archive in the output folder.
CString FtpZipName(CTovrin1Doc& doc);
// The test-server information file F: the text after "|" on the test
// server's script line, when it is one plain file name; empty otherwise.
CString FtpTestInfoFile(const CTovrin1Doc& doc);
