// The document's commands that open a modal dialog of another part of the
// program through the launcher registry, the picture browser of the
// working folder, the help pages and the web links.

#include "document/CTovrin1Doc.h"

#include "document/BrowserLaunch.h"
#include "document/DocLaunchers.h"
#include "document/DocumentWatch.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

namespace {

constexpr UINT IDS_GRAPHICS_CAPTION = 282;
constexpr UINT IDS_PICTURE_FILES = 14811;
constexpr UINT IDS_ALL_FILES = 14813;
constexpr UINT IDS_PICTURE_BROWSER = 16816;
constexpr UINT IDS_DELETE_PICTURES = 16819;
constexpr UINT IDS_HELP_PAGE = 16026;
constexpr UINT IDS_PROGRAM_FILE = 14590;
constexpr UINT IDS_WEB_LINK = 14591;
constexpr UINT IDS_WEB_LINK2 = 14592;

// An empty slot makes the call a silent no-op, so the one-line commands below need no test of
// their own. They touch no member of the document once the dialog returns, which is why they also
// do without a DocumentWatch.
template <class Slot, class... Args>
void CallLauncher(const Slot& slot, Args&&... args)
{
    if (slot)
        slot(std::forward<Args>(args)...);
}

// Expects '/' separators, so callers convert '\' first. For "C:/pics/a.png" the last slash is at 7
// and Mid(8) gives "a.png"; without a slash ReverseFind gives -1 and the whole text comes back.
CString FileName(const CString& path)
{
    return path.Mid(path.ReverseFind(u'/') + 1);
}

} // namespace

DocLaunchers& GetDocLaunchers()
{
    // Built on the first call, so code that fills slots during start-up never meets an
    // unconstructed registry.
    static DocLaunchers launchers;
    return launchers;
}

// Moving out leaves the registry's slots in an unspecified state until the body assigns the new
// set. Nested scopes must end in reverse order, since each puts back what it found.
DocLaunchersScope::DocLaunchersScope(DocLaunchers launchers) : m_saved(std::move(GetDocLaunchers()))
{
    GetDocLaunchers() = std::move(launchers);
}

DocLaunchersScope::~DocLaunchersScope()
{
    GetDocLaunchers() = std::move(m_saved);
}

void CTovrin1Doc::OnTellMore() { CallLauncher(GetDocLaunchers().tellMore, *this); }
void CTovrin1Doc::OnLmsSettings() { CallLauncher(GetDocLaunchers().lmsSettings, *this); }
void CTovrin1Doc::OnRegInfo() { CallLauncher(GetDocLaunchers().regInfo, *this); }
void CTovrin1Doc::OnUserList() { CallLauncher(GetDocLaunchers().userList, *this); }
void CTovrin1Doc::OnTestServer() { CallLauncher(GetDocLaunchers().testServer, *this); }
void CTovrin1Doc::OnCourseTexts() { CallLauncher(GetDocLaunchers().courseTexts, *this); }
void CTovrin1Doc::OnTestPoints()
{
    // The defaults stand for the course level alone: iLevels 0 and no positions. It is a named
    // variable because the slot takes a non-const reference; what comes back in it is dropped.
    TestPointsRequest courseLevel;
    CallLauncher(GetDocLaunchers().testPoints, *this, courseLevel);
}
void CTovrin1Doc::OnApplyMaster() { CallLauncher(GetDocLaunchers().masterCourse, *this, 0); }
void CTovrin1Doc::OnSaveMaster() { CallLauncher(GetDocLaunchers().masterCourse, *this, 1); }

void CTovrin1Doc::OnCertificate()
{
    // The reference points into the registry itself, so the registry must not be swapped while the
    // dialog runs.
    if (const auto& slot = GetDocLaunchers().certificate) {
        // The watch has to exist before the dialog opens: the document can go away while it runs,
        // and p_certif may be written only if it did not. A null result is stored too.
        const DocumentWatch watch(*this);
        cCertif* certif = slot(*this, p_certif);
        if (!watch.Gone())
            p_certif = certif;
    }
}

void CTovrin1Doc::OnGraphProps()
{
    const auto& slot = GetDocLaunchers().graphicsSheet;
    if (!slot)
        return;
    CString caption = LoadResString(IDS_GRAPHICS_CAPTION);
    // Drops the mnemonic marks, so that a text like "&Graphics" would show as "Graphics" in a
    // caption.
    caption.Remove(u'&');
    const DocumentWatch watch(*this);
    slot(*this, caption);
    // The slot returns nothing, so the look counts as changed however the dialog ended.
    if (!watch.Gone())
        iStyleChanged = 1;
}

void CTovrin1Doc::OnFonts()
{
    if (const auto& slot = GetDocLaunchers().fonts) {
        const DocumentWatch watch(*this);
        slot(*this);
        if (!watch.Gone())
            iStyleChanged = 1;
    }
}

void CTovrin1Doc::OnClassOptions()
{
    if (const auto& slot = GetDocLaunchers().classOptions) {
        const DocumentWatch watch(*this);
        slot(*this);
        if (!watch.Gone())
            iStyleChanged = 1;
    }
}

void CTovrin1Doc::OnStyleSheet()
{
    if (const auto& slot = GetDocLaunchers().styleSheet) {
        const DocumentWatch watch(*this);
        slot(*this);
        if (!watch.Gone())
            iStyleChanged = 1;
    }
}

// One dialog serves two actions: pictures chosen outside the working folder are copied into it,
// those chosen inside it are deleted after a confirmation. Names are appended straight to
// szTempDir, so it must end with '/'.
void CTovrin1Doc::OnBrowseImages()
{
    const auto& slot = GetDocLaunchers().pictureFiles;
    if (!slot)
        return;
    PictureChoice choice;
    // Appended as a character, because a null inside a literal would end the text there.
    const char16_t terminator = u'\0';
    choice.filter = LoadResString(IDS_PICTURE_FILES);
    choice.filter += terminator;
    choice.filter += u"*.png;*.jpg;*.jpeg;*.bmp;*.gif";
    choice.filter += terminator;
    choice.filter += LoadResString(IDS_ALL_FILES);
    choice.filter += terminator;
    choice.filter += u"*.*";
    choice.filter += terminator;
    choice.filter += terminator;
    choice.initialFolder = szTempDir;
    choice.initialFolder.Replace(u'/', u'\\');
    choice.titleId = IDS_PICTURE_BROWSER;
    const DocumentWatch watch(*this);
    // `choice` is local and can be read even when the document is gone; szTempDir below cannot, so
    // Gone() must be asked before going on.
    if (!slot(*this, choice) || choice.files.IsEmpty() || watch.Gone())
        return;

    CString first = choice.files[0];
    first.Replace(u'\\', u'/');
    const CString folder = first.Left(first.ReverseFind(u'/') + 1);
    // The first file's folder decides for the whole selection. With szTempDir "/w/", "/home/a.png"
    // gives "/home/" and is copied, while "/w/sub/a.png" gives "/w/sub/", found at 0, and leads to
    // the deletion.
    if (folder.Find(szTempDir) != 0) {
        for (int i = 0; i < choice.files.GetSize(); ++i) {
            CString path = choice.files[i];
            path.Replace(u'\\', u'/');
            // FALSE lets the copy replace a picture of the same name.
            CopyFile(path, szTempDir + FileName(path), FALSE);
        }
        return;
    }
    // The message box is modal as well, so the document is checked a second time before szTempDir
    // is used.
    if (AfxMessageBox(IDS_DELETE_PICTURES, MB_ICONWARNING | MB_OKCANCEL) != IDOK || watch.Gone())
        return;
    for (int i = 0; i < choice.files.GetSize(); ++i) {
        CString path = choice.files[i];
        path.Replace(u'\\', u'/');
        // Only what lies inside the working folder, never through a link.
        if (path.Find(szTempDir) == 0)
            DeleteFileBeneath(szTempDir, path.Mid(szTempDir.GetLength()));
    }
}

bool CTovrin1Doc::HasHelpPages() const
{
    const CString page = LoadResString(IDS_HELP_PAGE);
    // With an empty name the path would be szProgDir itself, hence the test for it first; a folder
    // bearing the page's name does not count as a page.
    return !page.IsEmpty() && PathExists(szProgDir + page) && !IsFolder(szProgDir + page);
}

void CTovrin1Doc::OnHelpContents()
{
    if (HasHelpPages())
        OpenFileInBrowser(szProgDir + LoadResString(IDS_HELP_PAGE));
}

void CTovrin1Doc::OnShowProgFile()
{
    OpenFileInBrowser(szProgDir + LoadResString(IDS_PROGRAM_FILE));
}

void CTovrin1Doc::OnWebLink()
{
    // The string is passed on whole as the address, whereas the two commands above build a path
    // under szProgDir for OpenFileInBrowser.
    OpenInBrowser(LoadResString(IDS_WEB_LINK));
}

void CTovrin1Doc::OnWebLink2()
{
    OpenInBrowser(LoadResString(IDS_WEB_LINK2));
}
