/*
 * Runs uploads, downloads of results and deletions over an FTP connection that the caller
 * supplies. A run starts with an empty summary and a cleared cancel mark, walks folders down to
 * single file commands, and leaves its outcome in m_summary, from which the closing text is made.
 * In the upload methods -1 ends the run, while other values let it go on. Folder uploads count
 * first, then send, then compare sizes folder by folder. Cancelling and a lost connection are
 * recorded as marks, so that loops at any depth can see them and stop.
 */
#include "publish/FtpXfer.h"

#include "document/CTovrin1Doc.h"
#include "document/UserListName.h"
#include "document/project/ProjectSideFiles.h"
#include "generator/SiteArchive.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/html/SafeFileId.h"
#include "platform/core/CFileFind.h"
#include "platform/core/FileStamp.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/NativePath.h"
#include "platform/core/PlainFileName.h"
#include "platform/core/Resources.h"
#include "platform/ftp/InternetErrors.h"
#include "resources/dialogs/ftp.h"
#include "publish/XferProgress.h"

#include <map>

namespace {

// In bytes, for the upload without media: a larger file stays behind, one of exactly this length
// still goes.
constexpr std::int64_t kTextSiteLimit = 100000;
// The names a downloaded learner list and the author's own are kept under
// beside the one in use, when the two differ.
constexpr const char16_t* kFromServer = u"from-server-";
constexpr const char16_t* kLocal = u"local-";
// Limits each list in the closing message; further names are replaced by one line of dots so that
// the message box stays readable.
constexpr int kListedNames = 10;

CString StripLeadingSlashes(CString path)
{
    path.TrimLeft(u'/');
    return path;
}

CString Formatted(UINT id, const CString& argument)
{
    CString text;
    text.Format(LoadResString(id).GetString(), argument);
    return text;
}

bool EndsWithSlash(const CString& text) { return !text.IsEmpty() && text[text.GetLength() - 1] == u'/'; }

} // namespace

XferProgress::~XferProgress() = default;

// Builds the message from the counters and then the name lists, leaving out empty ones. The text
// for a broken connection appears only when the run was not cancelled, so the two explanations
// don't stand side by side.
CString XferSummary::Text() const
{
    CString text;
    text.Format(LoadResString(deleting ? IDS_FTP_DELETE_SUMMARY : IDS_FTP_SUMMARY).GetString(), sent, failed, skipped);
    if (cancelled)
        text += u"\n" + LoadResString(IDS_FTP_CANCELLED);
    else if (broken)
        text += u"\n" + LoadResString(IDS_FTP_BROKEN);
    auto list = [&text](UINT headingId, const std::vector<CString>& names) {
        if (names.empty())
            return;
        text += u"\n\n" + LoadResString(headingId);
        for (std::size_t i = 0; i < names.size() && i < kListedNames; ++i)
            text += u"\n" + PathForDisplay(names[i]);
        if (names.size() > kListedNames)
            text += u"\n...";
    };
    if (!tooDeep.IsEmpty()) {
        CString deep;
        deep.Format(LoadResString(IDS_FTP_TOO_DEEP).GetString(), tooDeep, FtpXfer::kMaxDeleteDepth);
        text += u"\n" + deep;
    }
    list(deleting ? IDS_FTP_NOT_DELETED_LIST : IDS_FTP_FAILED_LIST, failedNames);
    list(IDS_FTP_REMOVED_CUT_LIST, removedCut);
    list(IDS_FTP_REMOVED_SHORT_LIST, removedShort);
    list(IDS_FTP_LEFT_CUT_LIST, leftCut);
    list(IDS_FTP_SKIPPED_LIST, skippedNames);
    return text;
}

FtpXfer::FtpXfer(CFtpConnection& connection, XferProgress* progress) : m_conn(connection), m_progress(progress)
{
    FollowProgress();
}

// The callback holds a pointer to this object, and the connection belongs to the caller and may
// live on, so the callback is taken off first.
FtpXfer::~FtpXfer()
{
    m_conn.SetProgressCallback(nullptr);
}

void FtpXfer::FollowProgress()
{
    // `bytes` is the progress within the current file, so m_bytesDone may grow only after a file
    // is finished. With 1000 bytes done and 200 of the next file sent, the bar shows 1200.
    // Returning false makes the connection stop the transfer.
    m_conn.SetProgressCallback([this](std::int64_t bytes) {
        if (m_progress)
            m_progress->Advance(m_bytesDone + bytes, m_bytesTotal);
        return !Cancelled();
    });
}

// Measures the run in bytes when a byte total is known and otherwise in items. The item total is
// kept at 1 or more so that the bar has a valid range.
void FtpXfer::SetProgress(const CString& text)
{
    if (!m_progress)
        return;
    if (m_bytesTotal > 0)
        m_progress->Show(text, m_bytesDone, m_bytesTotal);
    else
        m_progress->Show(text, iDone, iTotal > 0 ? iTotal : 1);
}

// Also records what it finds: once a cancel is seen, iCancel and the summary's mark stay set for
// the rest of the run. Some callers use it for this effect alone and ignore the result.
bool FtpXfer::Cancelled()
{
    if (m_progress && m_progress->CancelRequested())
        iCancel = 1;
    if (iCancel)
        m_summary.cancelled = true;
    return iCancel != 0;
}

// For errors after which the connection can't be used. A cancel reaches this place as an error
// code too; it is marked as a cancel and shows no message, while other codes set `broken`, which
// later steps test before they go on.
void FtpXfer::ShowConnectionError(DWORD code, const CString& file)
{
    if (code == ERROR_INTERNET_OPERATION_CANCELLED) {
        iCancel = 1;
        m_summary.cancelled = true;
        return;
    }
    m_summary.broken = true;
    CString text = InternetErrorText(code);
    if (text.IsEmpty())
        text = LoadResString(IDS_FTP_CONNECTION_FAILED);
    if (!file.IsEmpty())
        text = Formatted(IDS_FTP_ERROR_FILE, file) + u"\n" + text;
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

// The server's own reply is added only for an extended error, since only then does it explain the
// code.
CString FtpXfer::ErrorText(DWORD code, const CString& file) const
{
    CString text;
    if (!file.IsEmpty())
        text = Formatted(IDS_FTP_ERROR_FILE, PathForDisplay(file)) + u"\n";
    text += InternetErrorText(code);
    if (code == ERROR_INTERNET_EXTENDED_ERROR)
        text += u"\n" + m_conn.LastReply();
    return text;
}

// Answers 1 to go on and 0 to stop. An extended error with no reply text gives 0 without asking,
// and reply 550, which concerns the one file or folder, gives 1 without asking. Otherwise the user
// decides.
int FtpXfer::ReportInetError(DWORD code, const CString& file)
{
    if (code == ERROR_INTERNET_EXTENDED_ERROR) {
        if (m_conn.LastReply().IsEmpty())
            return 0;
        if (m_conn.LastReplyCode() == 550)
            return 1;
    }
    const CString text = ErrorText(code, file) + u"\n\n" + LoadResString(IDS_FTP_ASK_GO_ON);
    if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES)
        return 1;
    // No stops the whole run, whichever loop asked: it ends as a cancel.
    iCancel = 1;
    m_summary.cancelled = true;
    return 0;
}

// Call this before another command goes to the server, because the reply it adds to the name is
// that of the latest command.
void FtpXfer::NoteFailed(const CString& remote, DWORD code)
{
    ++m_summary.failed;
    const CString reply = code == ERROR_INTERNET_EXTENDED_ERROR ? m_conn.LastReply() : CString();
    m_summary.failedNames.push_back(reply.IsEmpty() ? remote : remote + u" (" + reply + u")");
}

// Clears away the remains of a failed upload. `removed` names the summary list that receives the
// file when the removal works; when it fails the name goes to leftCut, so the user learns that an
// incomplete file is still on the server.
void FtpXfer::RemoveFailed(const CString& remote, std::vector<CString> XferSummary::*removed)
{
    // The removal is not the transfer's to cancel: Cancel already ended
    // the file whose remains it clears.
    m_conn.SetProgressCallback(nullptr);
    const bool gone = m_conn.Remove(remote) != FALSE;
    FollowProgress();
    (m_summary.*(gone ? removed : &XferSummary::leftCut)).push_back(remote);
}

void FtpXfer::NoteSkipped(const std::vector<CString>& names)
{
    for (const CString& name : names) {
        ++m_summary.skipped;
        m_summary.skippedNames.push_back(name);
    }
}

// Sends one file: 1 when it went, 0 when it failed but the run goes on, -1 when the run must end.
// Without `unchecked` PutFile is told to check the file at once; with it, the file is noted with
// its local length and CheckSizes must be called later.
int FtpXfer::Put(const CString& local, const CString& remote, std::vector<Unchecked>* unchecked)
{
    if (m_conn.PutFile(local, remote, unchecked == nullptr)) {
        ++m_summary.sent;
        if (unchecked)
            unchecked->push_back({local.Mid(local.ReverseFind(u'/') + 1), remote, GetFileLength(local)});
        return 1;
    }
    const DWORD code = m_conn.GetLastError();
    // Kept now, because the removal further down uses the connection again and this must describe
    // the failed store.
    const bool began = m_conn.StoreBegan();
    NoteFailed(remote, code);
    if (IsConnectionError(code)) {
        ShowConnectionError(code, remote);
        // What arrived of a cut file is not the file; the server may still
        // answer on a new connection. A file whose store never went out
        // still holds the server's own copy, which stays.
        if (began)
            RemoveFailed(remote, &XferSummary::removedCut);
        return -1;
    }
    // The question shows the server's reply, which the removal replaces.
    const int answer = ReportInetError(code, remote);
    // A short copy that the server called complete is not the file either,
    // nor is what a store the server ended part-way (a full disk) left.
    if (code == ERROR_FTP_DROPPED)
        RemoveFailed(remote, &XferSummary::removedShort);
    else if (m_conn.StoreAccepted())
        RemoveFailed(remote, &XferSummary::removedCut);
    return answer == 1 ? 0 : -1;
}

// Turns a file that Put counted as sent into a failure: after 5 sent and 0 failed the summary says
// 4 and 1. The note comes before the removal, as in Put, so that it carries the right reply. Going
// on is 1 here, not 0.
int FtpXfer::Dropped(const CString& remote)
{
    --m_summary.sent;
    NoteFailed(remote, ERROR_FTP_DROPPED);
    RemoveFailed(remote, &XferSummary::removedShort);
    return ReportInetError(ERROR_FTP_DROPPED, remote) == 1 ? 1 : -1;
}

// Compares the files of one remote folder with their local lengths. One machine-readable listing
// answers for the whole folder and saves a request per file; files it doesn't settle are asked for
// singly. Returns 1 to go on and -1 to end the run.
int FtpXfer::CheckSizes(const CString& folder, const std::vector<Unchecked>& files)
{
    // A cancelled run stops here: the files went whole by the server's word.
    if (files.empty() || Cancelled())
        return 1;
    std::map<std::u16string, std::int64_t> listed;
    if (m_listsSizes) {
        CFtpFileFind finder(&m_conn);
        BOOL more = finder.FindFile(u"/" + folder + (folder.IsEmpty() ? u"*" : u"/*"));
        // Read at once, since later calls on the connection may change it. An empty folder and a
        // failed listing both give no first entry, and only the code tells them apart.
        const DWORD code = m_conn.GetLastError();
        if (!more && IsConnectionError(code)) {
            ShowConnectionError(code, folder);
            return -1;
        }
        if (finder.MachineReadable()) {
            // FindNextFile loads the next entry and tells whether another follows it, so the entry
            // is read after the call and the last one is still handled when `more` turns false.
            // The other listing loops here rely on the same order.
            while (more) {
                more = finder.FindNextFile();
                if (!finder.IsDirectory())
                    listed[finder.GetFileName().str()] = finder.GetLength();
            }
        } else if (code == 0) {
            m_listsSizes = false;   // a listing without MLSD: its sizes may be rounded
        }
    }
    for (const Unchecked& file : files) {
        const auto found = listed.find(file.name.str());
        // A listed length below zero means that the size is unknown, so such a file takes the same
        // way as one missing from the listing and is asked for by itself.
        if (found != listed.end() && found->second >= 0) {
            if (found->second != file.length && Dropped(file.remote) == -1)
                return -1;
            continue;
        }
        if (m_conn.CheckRemoteSize(file.remote, file.length))
            continue;
        const DWORD code = m_conn.GetLastError();
        // Only a lost connection is treated apart; a failed check for another reason counts as a
        // mismatch, and the file is reported and removed.
        if (IsConnectionError(code)) {
            ShowConnectionError(code, file.remote);
            return -1;
        }
        if (Dropped(file.remote) == -1)
            return -1;
    }
    return 1;
}

// Runs one upload of the kind given by `what`. Members such as szRemoteDir serve as working state
// on the way, so the early failures below don't return: they fall through to the end, where the
// remote folder is restored and the progress window closed.
int FtpXfer::Upload()
{
    if (m_progress)
        m_progress->Open();
    m_summary = XferSummary();
    iCancel = 0;
    iTotal = 1;
    iDone = 0;
    m_bytesTotal = 0;
    m_bytesDone = 0;
    // The root is held as an empty string while paths are joined: with "/" kept, adding "/site"
    // would give "//site".
    if (szRemoteDir == u"/")
        szRemoteDir.Empty();
    const CString savedRemote = szRemoteDir;
    int result = 0;

    CString target;
    if (what == XferWhat::Site || what == XferWhat::SiteText || what == XferWhat::Graphics) {
        CString base = szLocalRoot;
        base.TrimRight(u'/');
        const CString ownName = base.Mid(base.ReverseFind(u'/') + 1);
        // Unless subfolders are turned off, the local folder's own name is added: "/home/site"
        // sent to "/www" goes to "/www/site".
        if (!iNoSubfolder)
            szRemoteDir = szRemoteDir + u"/" + ownName;
        // The target itself is made too when it is missing, so that the
        // files of the top level have a folder to go to.
        SetProgress(Formatted(IDS_FTP_FOLDER_STEP, szRemoteDir));
        result = RemoteCdTarget();
        target = szRemoteDir;
    }

    if (result != -1) {
        switch (what) {
        case XferWhat::Site:
        case XferWhat::SiteText:
            iLocalIsFile = 0;
            // Must be set before the count, because CountFiles and UploadFolder both read it and
            // would otherwise disagree about the media folders.
            iSkipMedia = what == XferWhat::SiteText ? 1 : 0;
            szLocalBase = szLocalRoot;
            CountFiles(CString());
            result = UploadFolder(CString());
            break;
        case XferWhat::TestFiles:
            iLocalIsFile = 0;
            szLocalBase = szCourseDir + u"test/";
            CountFiles(CString());
            result = UploadTestFiles();
            break;
        case XferWhat::Graphics:
            iLocalIsFile = 0;
            szLocalBase = szLocalRoot;
            for (const char16_t* folder : {u"graphics", u"images"}) {
                if (Cancelled())
                    break;
                const CString relative = CString(folder) + u"/";
                if (!IsFolder(szLocalBase + relative))
                    continue;
                // UploadFolder makes the folders below its starting point but not that point
                // itself, so it is created here first.
                if (RemoteCd(StripLeadingSlashes(target + u"/" + folder)) == -1) {
                    result = -1;
                    break;
                }
                // Counted just before sending, so the totals grow when the second folder begins.
                CountFiles(relative);
                result = UploadFolder(relative);
                if (result == -1)
                    break;
            }
            break;
        case XferWhat::ProjectAndList: {
            iLocalIsFile = 1;
            szLocalBase = szProjPath;
            iTotal = 2;
            const CString list = ProjectFileListName(szProjPath);
            // Both lengths are added before the first transfer, so the bar covers the pair from
            // the start.
            CountBytes(szProjPath);
            if (!list.IsEmpty())
                CountBytes(list);
            result = UploadFile();
            // A project that failed with the user choosing to go on gives 0, and the list is still
            // sent.
            if (result != -1 && !list.IsEmpty()) {
                szLocalBase = list;
                result = UploadFile();
            }
            break;
        }
        case XferWhat::Project:
            iLocalIsFile = 1;
            iTotal = 1;
            szLocalBase = szProjPath;
            CountBytes(szLocalBase);
            result = UploadFile();
            break;
        case XferWhat::Zip: {
            iLocalIsFile = 1;
            szLocalBase = szCourseDir + szZipName;
            iTotal = 1;
            CountBytes(szLocalBase);
            result = UploadFile();
            break;
        }
        case XferWhat::LocalItem:
            if (iLocalIsFile) {
                iTotal = 1;
                CountBytes(szLocalBase);
                result = UploadFile();
            } else {
                // The path is changed for the walk, which needs a closing slash, and put back
                // afterwards in the form the caller gave it.
                const CString folder = szLocalBase;
                CString name = szLocalBase;
                name.TrimRight(u'/');
                name = name.Mid(name.ReverseFind(u'/') + 1);
                if (!EndsWithSlash(szLocalBase))
                    szLocalBase += u"/";
                if (!iNoSubfolder && !name.IsEmpty()) {
                    szRemoteDir = szRemoteDir + u"/" + name;
                    SetProgress(Formatted(IDS_FTP_FOLDER_STEP, szRemoteDir));
                    result = RemoteCdTarget();
                }
                if (result != -1) {
                    CountFiles(CString());
                    result = UploadFolder(CString());
                }
                szLocalBase = folder;
            }
            break;
        }
    }
    // Catches a cancel made after the last loop looked for one, so that the summary has it before
    // iCancel is cleared below.
    Cancelled();
    szRemoteDir = savedRemote.IsEmpty() ? CString(u"/") : savedRemote;
    if (!szRemoteDir.IsEmpty() && szRemoteDir[0] != u'/')
        szRemoteDir = u"/" + szRemoteDir;
    iSkipMedia = 0;
    if (m_progress)
        m_progress->Close();
    iCancel = 0;
    return result;
}

int FtpXfer::RemoteCdTarget() { return RemoteCd(szRemoteDir); }

// Makes sure that a remote folder exists, creating missing levels one at a time, and then returns
// to the folder that was current before. The result is 1 or -1.
int FtpXfer::RemoteCd(CString path)
{
    SetProgress(Formatted(IDS_FTP_FOLDER_STEP, path));
    path = StripLeadingSlashes(path);
    // Must be put back at the end: later paths name their folders from the top, so a relative
    // "www/a/x.htm" used from inside "www/a" would lead to "www/a/www/a/x.htm".
    CString saved;
    m_conn.GetCurrentDirectory(saved);
    int result = 1;
    // Whole components from the login folder: a level is entered when it
    // exists and made when it does not.
    if (!m_conn.SetCurrentDirectory(u"/")) {
        ShowConnectionError(m_conn.GetLastError(), path);
        return -1;
    }
    int start = 0;
    while (result == 1) {
        // Tokenize moves `start` on and sets it below zero when nothing is left: "www/a" gives
        // "www", then "a", then the end. The test therefore comes before the part is used.
        const CString part = path.Tokenize(u"/", start);
        if (start < 0)
            break;
        if (part.IsEmpty() || part == u".")
            continue;
        if (m_conn.SetCurrentDirectory(part))
            continue;
        DWORD code = m_conn.GetLastError();
        if (IsConnectionError(code)) {
            ShowConnectionError(code, path);
            return -1;
        }
        if (!m_conn.CreateDirectory(part) || !m_conn.SetCurrentDirectory(part)) {
            code = m_conn.GetLastError();
            if (IsConnectionError(code)) {
                ShowConnectionError(code, path);
                return -1;
            }
            // The 0 only ends the walk. The last line turns it into 1, so a user who chose to go
            // on gets to the files even though this level could not be entered.
            result = ReportInetError(code, path) == 1 ? 0 : -1;
        }
    }
    // A plain refusal to return to the old folder is let pass; only a lost connection ends the run
    // here.
    if (!m_conn.SetCurrentDirectory(saved) && IsConnectionError(m_conn.GetLastError())) {
        ShowConnectionError(m_conn.GetLastError(), path);
        return -1;
    }
    return result == -1 ? -1 : 1;
}

// Adds a folder tree to the totals ahead of the transfer. `relative` is empty or ends with a
// slash, because names are appended to it directly. Symbolic links are passed over, as in the
// upload, so the walk can't be led out of the tree or round in a loop.
void FtpXfer::CountFiles(const CString& relative)
{
    CFileFind finder;
    BOOL more = finder.FindFile(szLocalBase + relative + u"*");
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots() || finder.IsSymbolicLink())
            continue;
        const CString name = finder.GetFileName();
        if (finder.IsDirectory()) {
            if (iSkipMedia && (name == u"graphics" || name == u"images"))
                continue;
            CountFiles(relative + name + u"/");
        } else {
            ++iTotal;
            m_bytesTotal += finder.GetLength();
        }
    }
}

void FtpXfer::CountBytes(const CString& file)
{
    const std::int64_t length = GetFileLength(file);
    // A length of zero or less adds nothing, so the total can't shrink.
    if (length > 0)
        m_bytesTotal += length;
}

// Sends one folder and, by recursion, those below it. The remote folder must already exist, and
// `relative` is empty or ends with a slash. The list of unchecked files belongs to this level
// alone, so each folder is compared with its own listing once its files are through.
int FtpXfer::UploadFolder(const CString& relative)
{
    iTopLevel = relative.IsEmpty() ? 1 : 0;
    szZipPath = szCourseDir + szZipName;
    CFileFind finder;
    BOOL more = finder.FindFile(szLocalBase + relative + u"*");
    if (!more)
        return 1;
    int result = 1;
    std::vector<Unchecked> unchecked;
    while (more && !Cancelled()) {
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        CString name = finder.GetFileName();
        if (finder.IsSymbolicLink()) {
            NoteSkipped({relative + name});
            continue;
        }
        if (finder.IsDirectory()) {
            if (iSkipMedia && (name == u"graphics" || name == u"images"))
                continue;
            // The site's own test-server folder goes up only with the test
            // files; other folders whose names end alike are content.
            if (relative.IsEmpty() && name == u"test")
                continue;
            // With szRemoteDir "/www", relative "a/" and name "b" this gives "www/a/b"; at the top
            // level it gives "www/b".
            const CString remote = StripLeadingSlashes(relative.IsEmpty() ? szRemoteDir + u"/" + name
                                                                         : szRemoteDir + u"/" + relative + name);
            SetProgress(Formatted(IDS_FTP_FOLDER_STEP, remote));
            if (RemoteCd(remote) == -1 || UploadFolder(relative + name + u"/") == -1)
                return -1;
            // The recursive call has set this for the level below, so it is worked out again for
            // this one.
            iTopLevel = relative.IsEmpty() ? 1 : 0;
            continue;
        }
        const CString local = szLocalBase + relative + name;
        const CString remote = StripLeadingSlashes(szRemoteDir + u"/" + relative + name);
        ++iDone;
        SetProgress(Formatted(IDS_FTP_FILE_STEP, name));
        const std::int64_t length = finder.GetLength();
        if ((iSkipMedia && length > kTextSiteLimit) || name == u"autorun.inf" || name == u"browse.exe" ||
            local == szZipPath) {
            // Files left out on purpose were still counted by CountFiles, so their bytes are added
            // as done; otherwise the bar would stop short of the end.
            m_bytesDone += length;
            continue;
        }
        result = Put(local, remote, &unchecked);
        if (result == -1)
            return -1;
        m_bytesDone += length;
    }
    CString folder = StripLeadingSlashes(szRemoteDir + u"/" + relative);
    folder.TrimRight(u'/');
    // A failed check outranks the result of the transfers. Otherwise the result of the last file
    // that was tried is returned, which may be 0 after a failure the user accepted.
    return CheckSizes(folder, unchecked) == -1 ? -1 : result;
}

// Sends the one file named by szLocalBase under its own name into szRemoteDir. No list is passed
// to Put, so its size is checked straight away instead of with a folder.
int FtpXfer::UploadFile()
{
    szLocalBase.Replace(u'\\', u'/');
    const CString name = szLocalBase.Mid(szLocalBase.ReverseFind(u'/') + 1);
    const CString remote = StripLeadingSlashes(szRemoteDir + u"/" + name);
    SetProgress(Formatted(IDS_FTP_FILE_STEP, name));
    if (Cancelled())
        return -1;
    const std::int64_t length = GetFileLength(szLocalBase);
    const int result = Put(szLocalBase, remote);
    if (result == -1)
        return -1;
    ++iDone;
    if (length > 0)
        m_bytesDone += length;
    return result;
}

// Sends the test folder's contents into szRemoteDir. Files at its top level go only when they are
// on the list below, while subfolders go up through UploadFolder without that choice.
int FtpXfer::UploadTestFiles()
{
    szLocalBase.Replace(u'\\', u'/');
    iTopLevel = 0;
    CFileFind finder;
    BOOL more = finder.FindFile(szLocalBase + u"*");
    if (!more)
        return 1;
    if (szRemoteDir.IsEmpty())
        szRemoteDir = u"/";
    if (RemoteCd(szRemoteDir) == -1)
        return -1;
    // `target` is for files and ends with a slash, `base` is for paths that add one themselves.
    // "/www" gives "www/" and "/www"; the root gives an empty string for both, so no doubled slash
    // arises.
    CString target = StripLeadingSlashes(szRemoteDir);
    if (!target.IsEmpty() && !EndsWithSlash(target))
        target += u"/";
    const CString base = szRemoteDir == u"/" ? CString() : szRemoteDir;
    CString testInfo = szTestInfoFile;
    testInfo.MakeLower();
    while (more && !Cancelled()) {
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        const CString name = finder.GetFileName();
        if (finder.IsSymbolicLink()) {
            NoteSkipped({name});
            continue;
        }
        if (finder.IsDirectory()) {
            const CString remote = StripLeadingSlashes(base + u"/" + name);
            SetProgress(Formatted(IDS_FTP_FOLDER_STEP, remote));
            if (RemoteCd(remote) == -1 || UploadFolder(name + u"/") == -1)
                return -1;
            continue;
        }
        CString remote = target + name;
        ++iDone;
        SetProgress(Formatted(IDS_FTP_FILE_STEP, name));
        // The dot must follow at least one character, so a file named ".tst" counts as having no
        // extension and is not sent.
        const int dot = name.ReverseFind(u'.');
        const CString ext = dot > 0 ? name.Mid(dot + 1) : CString();
        CString lowered = name;
        lowered.MakeLower();
        bool send = (name == UserListFileName(szTestInfoFile) && iSendUserList) || name == u"errors.txt" || name == u"register.txt" ||
                    name == u"side.htm" || name == u"menu.htm" || ext == u"lst" || ext == u"tst" || ext == u"tin";
        // The test settings file goes one level above the test folder, where DownloadResults looks
        // for it again. The comparison ignores case, but the name is sent as it is spelled on the
        // disk.
        if (iSendUserList && !testInfo.IsEmpty() && lowered == testInfo) {
            remote = StripLeadingSlashes(base + u"/../" + name);
            send = true;
        }
        if (send && Put(szLocalBase + name, remote) == -1)
            return -1;
        // Added for files that were not sent too, because the count beforehand included them.
        m_bytesDone += finder.GetLength();
    }
    return 1;
}

// Fetches the result texts and then the settings and history files into `localFolder`. The return
// value is 1 however the run ends; what happened has to be read from m_summary.
int FtpXfer::DownloadResults(const CString& localFolder)
{
    if (m_progress)
        m_progress->Open();
    m_summary = XferSummary();
    iCancel = 0;
    m_bytesTotal = 0;
    m_bytesDone = 0;
    if (szRemoteDir.IsEmpty())
        szRemoteDir = u"/norvale/" + szCourseId + u"/";
    CString folder = szRemoteDir;
    if (!EndsWithSlash(folder))
        folder += u"/";
    if (folder[0] != u'/')
        folder = u"/" + folder;
    szLocalBase = localFolder;
    if (!EndsWithSlash(szLocalBase))
        szLocalBase += u"/";

    // Every name is checked to be one plain component, so the joined path
    // stays inside the chosen folder. A listed file must arrive with at
    // least its listed size; the others are measured by the server's SIZE.
    auto fetch = [this](const CString& remote, const CString& name, std::int64_t listed = -1,
                        const CString& localName = CString()) -> int {
        // The name comes from the server and becomes part of a local path. One that is not plain
        // is noted as skipped and answered with 1, so the run goes on to the next file.
        if (!IsPlainFileName(name)) {
            NoteSkipped({name});
            return 1;
        }
        ++iDone;
        SetProgress(Formatted(IDS_FTP_FILE_STEP, name));
        const CString local = szLocalBase + (localName.IsEmpty() ? name : localName);
        // An unknown or zero length is passed as -1, which leaves the measuring to the server's
        // SIZE.
        if (m_conn.GetFile(remote, local, FALSE, true, listed > 0 ? listed : -1)) {
            ++m_summary.sent;
            return 1;
        }
        const DWORD code = m_conn.GetLastError();
        if (IsConnectionError(code)) {
            NoteFailed(remote, code);
            ShowConnectionError(code, remote);
            return -1;
        }
        // The failure is not noted here, because only the caller knows whether a missing file
        // matters: the listing loop reports it, the optional files below let it pass.
        return 0;
    };

    // The learner list is the one file here the author also edits: one
    // already in the folder is never written over unasked.
    const CString learnerList = UserListFileName(szTestInfoFile);
    // Sends a learner list that already exists locally to a free name beside it, and lets
    // KeepLearnerList settle which one stays in use. Other files go straight to `fetch`, which
    // replaces an older copy.
    auto fetchAny = [&](const CString& remote, const CString& name, std::int64_t listed = -1) -> int {
        if (name != learnerList || !PathExists(szLocalBase + name))
            return fetch(remote, name, listed);
        const CString server = FreeName(kFromServer, name);
        const int got = fetch(remote, name, listed, server);
        if (got == 1)
            KeepLearnerList(name, server);
        return got;
    };

    CFtpFileFind finder(&m_conn);
    BOOL more = finder.FindFile(folder + u"*.txt");
    // The run isn't left here: the error sets the broken or the cancelled mark, which keeps the
    // later fetches from starting, and the common end still closes the progress window.
    if (!more && IsConnectionError(m_conn.GetLastError()))
        ShowConnectionError(m_conn.GetLastError(), folder);
    NoteSkipped(finder.SkippedNames());
    bool stop = false;
    while (more && !Cancelled()) {
        more = finder.FindNextFile();
        const CString name = finder.GetFileName();
        // These two are files that UploadTestFiles sends to the server, not results to bring back.
        if (name == u"errors.txt" || name == u"register.txt")
            continue;
        const int got = fetchAny(folder + name, name, finder.GetLength());
        if (got == -1) {
            stop = true;
            break;
        }
        if (got == 0) {
            NoteFailed(folder + name, m_conn.GetLastError());
            if (ReportInetError(m_conn.GetLastError(), folder + name) != 1) {
                stop = true;
                break;
            }
        }
    }
    // The settings and history files are fetched when they are there.
    if (!stop && !m_summary.broken && !Cancelled()) {
        // Only -1 stops the run. A 0, as for a file the server doesn't have, is passed over
        // without a message.
        if (!szTestInfoFile.IsEmpty() && fetchAny(folder + u"../" + szTestInfoFile, szTestInfoFile) == -1)
            stop = true;
        if (!stop && !szCourseId.IsEmpty() && fetch(folder + szCourseId + u".tin", szCourseId + u".tin") == -1)
            stop = true;
        if (!stop && !szCourseId.IsEmpty())
            fetch(folder + szCourseId + u"hst.csv", szCourseId + u"hst.csv");
    }
    Cancelled();
    if (m_progress)
        m_progress->Close();
    iCancel = 0;
    return 1;
}

// Tries the plain prefix first and then numbers from 2: "from-server-list.txt", then
// "from-server-2-list.txt", until a name is free in szLocalBase. The name is only found, not
// reserved, so it should be used soon.
CString FtpXfer::FreeName(const CString& prefix, const CString& name) const
{
    CString free = prefix + name;
    for (int n = 2; PathExists(szLocalBase + free); ++n) {
        CString numbered;
        numbered.Format(u"%s%d-%s", prefix.GetString(), n, name.GetString());
        free = numbered;
    }
    return free;
}

// Settles two learner lists after a download. Equal contents need no question and the extra copy
// goes. Otherwise the author's list is moved aside before the server's takes its name, and if that
// move fails the second step is not tried, so both files stay where they are.
void FtpXfer::KeepLearnerList(const CString& name, const CString& serverName)
{
    const CString local = szLocalBase + name;
    const CString server = szLocalBase + serverName;
    if (FileStamp::Of(local).SameBytes(FileStamp::Of(server))) {
        DeleteFile(server);
        return;
    }
    // Worked out before the question, because the message tells the author under which name the
    // present list would be kept.
    const CString kept = FreeName(kLocal, name);
    CString question;
    question.Format(LoadResString(IDS_FTP_ASK_LEARNER_LIST).GetString(), local, serverName, kept);
    // No is the default button, so pressing Enter keeps the author's list in use; the server's
    // copy then stays beside it.
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // The author's list moves only to a name nothing has.
    if (!MoveFile(local, szLocalBase + kept) || !ReplaceFile(server, local)) {
        ++m_summary.failed;
        m_summary.failedNames.push_back(local + u" (" + InternetErrorText(ERROR_INTERNET_LOCAL_FILE) + u")");
    }
}

// Deletes the chosen file or folder. `deleting` makes the summary use its delete wording, and
// `sent` then counts removed items. Afterwards szRemoteDir is moved to the parent, so that
// "/www/a" leaves "/www" as the folder to show.
int FtpXfer::DeleteRemoteItem()
{
    if (m_progress)
        m_progress->Open();
    m_summary = XferSummary();
    m_summary.deleting = true;
    iCancel = 0;
    m_bytesTotal = 0;
    m_bytesDone = 0;
    iTotal = 1;
    SetProgress(CString());
    iTotal = 2;
    iDone = 1;
    CString item = szRemoteItem == u"/" ? CString() : szRemoteItem;
    int result = 1;
    if (iRemoteIsFile) {
        const CString path = StripLeadingSlashes(item);
        SetProgress(Formatted(IDS_FTP_DELETE_STEP, path));
        if (m_conn.Remove(u"/" + path)) {
            ++m_summary.sent;
        } else {
            const DWORD code = m_conn.GetLastError();
            NoteFailed(path, code);
            if (IsConnectionError(code))
                ShowConnectionError(code, path);
            else
                ReportInetError(code, path);
            result = -1;
        }
    } else {
        result = DeleteRemote(item);
    }
    const int slash = item.ReverseFind(u'/');
    szRemoteDir = slash >= 0 ? item.Left(slash) : item;
    if (szRemoteDir.IsEmpty() || szRemoteDir[0] != u'/')
        szRemoteDir = u"/" + szRemoteDir;
    Cancelled();
    if (m_progress)
        m_progress->Close();
    iCancel = 0;
    return result;
}

// Empties a folder depth first and then removes it, since a server commonly refuses to remove a
// folder that still has contents. The result is 1 only when the folder itself is gone.
int FtpXfer::DeleteRemote(const CString& path, int depth)
{
    const CString folder = StripLeadingSlashes(path);
    SetProgress(Formatted(IDS_FTP_DELETE_STEP, folder));
    if (folder.IsEmpty())
        return -1;   // never the login folder itself
    // Bounds the recursion, for instance when a server's listing leads back into itself. `tooDeep`
    // is also the mark by which the levels above know to stop.
    if (depth > kMaxDeleteDepth) {
        ++m_summary.failed;
        m_summary.failedNames.push_back(folder);
        m_summary.tooDeep = folder;
        return -1;
    }
    CFtpFileFind finder(&m_conn);
    BOOL more = finder.FindFile(u"/" + folder + u"/*");
    if (!more && IsConnectionError(m_conn.GetLastError())) {
        ShowConnectionError(m_conn.GetLastError(), folder);
        return -1;
    }
    NoteSkipped(finder.SkippedNames());
    // One pass over one listing: a name that cannot be removed is counted
    // and left, never listed again.
    while (more && !Cancelled()) {
        more = finder.FindNextFile();
        const CString child = folder + u"/" + finder.GetFileName();
        if (finder.IsDirectory()) {
            // A subfolder that could not be removed does not end the work on its neighbours. Only
            // a lost connection or the depth limit goes straight up; a cancel is noticed by the
            // loop's own condition.
            if (DeleteRemote(child, depth + 1) == -1 && (m_summary.broken || !m_summary.tooDeep.IsEmpty()))
                return -1;
            continue;
        }
        SetProgress(Formatted(IDS_FTP_DELETE_STEP, child));
        if (m_conn.Remove(u"/" + child)) {
            ++m_summary.sent;
            continue;
        }
        const DWORD code = m_conn.GetLastError();
        NoteFailed(child, code);
        if (IsConnectionError(code)) {
            ShowConnectionError(code, child);
            return -1;
        }
        if (ReportInetError(code, child) != 1)
            return -1;
    }
    // A cancelled pass has left entries behind, so removing the folder is not even tried.
    if (Cancelled())
        return -1;
    SetProgress(Formatted(IDS_FTP_DELETE_STEP, folder));
    if (m_conn.RemoveDirectory(u"/" + folder)) {
        ++m_summary.sent;
        return 1;
    }
    const DWORD code = m_conn.GetLastError();
    NoteFailed(folder, code);
    if (IsConnectionError(code)) {
        ShowConnectionError(code, folder);
        return -1;
    }
    // The result is -1 whatever the answer, as the folder is still there. The call still matters:
    // a No sets the cancel mark, which ends the loops of the folders above.
    ReportInetError(code, folder);
    return -1;
}

// Takes the registered course id when it gives a usable file name and the course title otherwise.
// The result can still be empty if neither does, and DownloadResults tests for that before it
// builds names from the id.
CString FtpCourseId(const CTovrin1Doc& doc)
{
    CString id = doc.p_regInfo ? SafeFileId(doc.p_regInfo->course_id) : CString();
    if (id.IsEmpty())
        id = SafeFileId(doc.szCourseTitle);
    return id;
}

CString FtpZipName(CTovrin1Doc& doc)
{
    return SiteArchiveName(doc.CourseHead());
}

// The name is joined to local and remote paths, so anything but a single plain file name counts as
// no file. Blanks around it are trimmed first so that they don't decide the check.
CString FtpTestInfoFile(const CTovrin1Doc& doc)
{
    if (!doc.p_testInfo)
        return CString();
    CString name = doc.p_testInfo->szScriptUrl2;
    name.Trim();
    return IsPlainFileName(name) ? name : CString();
}
