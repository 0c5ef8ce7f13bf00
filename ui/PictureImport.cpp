/*
 * Turns file names from outside into plain names and copies or deletes course pictures by them.
 * Names are reduced to their last component and checked by IsUsable, and folders are compared as
 * text with '/' as the separator before the platform layer checks them on disk. An editor's usual
 * path is a clean name, the readability check, the copy, the question about the old picture and
 * its deletion.
 */
#include "ui/PictureImport.h"

#include "imaging/PictureLoader.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/NativePath.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/pictures.h"

#include <algorithm>
#include <cwctype>

namespace {

// Without a separator both searches give -1, so Mid(0) keeps the whole text. "a/b\c.png" gives
// "c.png", and a path ending in a separator gives an empty name, which IsUsable refuses.
CString LastComponent(const CString& path)
{
    const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    CString name = path.Mid(slash + 1);
    name.Trim();
    return name;
}

bool IsUsable(const CString& name) { return !name.IsEmpty() && name != u"." && name != u".."; }

// Limited to ASCII because the answer of iswpunct for other characters depends on the locale;
// those pass into the name unchanged.
bool IsPunctuation(char16_t c)
{
    return c < 0x80 ? (std::iswpunct(static_cast<wint_t>(c)) != 0) : false;
}

// The folder as a relative path below the working folder, with a trailing
// '/' (empty for the working folder itself); false when it is not below it
// or names an empty, "." or ".." level.
bool RelativeBelow(const CString& workingFolder, const CString& folder, CString& relative)
{
    CString root = workingFolder;
    CString inner = folder;
    root.Replace(u'\\', u'/');
    inner.Replace(u'\\', u'/');
    if (root.IsEmpty()) {
        return false;
    }
    // Both paths must end in '/' before they are compared, or "/course" would count as the parent
    // of "/courses/pics".
    if (root.Right(1) != u"/") {
        root += u"/";
    }
    if (inner.Right(1) != u"/") {
        inner += u"/";
    }
    if (inner.GetLength() < root.GetLength() || inner.Left(root.GetLength()) != root) {
        return false;
    }
    relative = inner.Mid(root.GetLength());
    int start = 0;
    // relative is empty or ends in '/', so Find hits for every level and end is never -1. "a//b/"
    // fails at its empty second level; the working folder itself skips the loop.
    while (start < relative.GetLength()) {
        const int end = relative.Find(u'/', start);
        const CString level = relative.Mid(start, end - start);
        if (!IsUsable(level)) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

CString CleanPictureName(const CString& source)
{
    CString name = LastComponent(source);
    if (!IsUsable(name)) {
        return CString();
    }
    CString clean;
    for (int i = 0; i < name.GetLength(); ++i) {
        const char16_t c = name[i];
        const bool space = c < 0x80 ? std::iswspace(static_cast<wint_t>(c)) != 0 : false;
        // "My Photo(1).PNG" becomes "My_Photo_1_.PNG" here and "my_photo_1_.png" after MakeLower.
        // The dot survives, so the extension stays recognisable.
        if (space || (IsPunctuation(c) && c != u'.' && c != u'-') || c < 0x20) {
            clean += u'_';
        } else {
            clean += c;
        }
    }
    clean.MakeLower();
    return IsUsable(clean) ? clean : CString();
}

bool IsPlainPictureName(const CString& text)
{
    if (!IsUsable(text) || text.Find(u'/') >= 0 || text.Find(u'\\') >= 0) {
        return false;
    }
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < 0x20) {
            return false;
        }
    }
    return true;
}

bool TakesPictureFile(const CString& source)
{
    // A file that is not there is the copy's to report.
    if (ReadsAsPicture(source) || !PathExists(source))
        return true;
    CString message;
    message.Format(LoadResString(IDS_PICTURE_NOT_READABLE).GetString(), PathForDisplay(source).GetString());
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
    return false;
}

BOOL CopyPictureInto(const CString& source, const CString& folder, const CString& name)
{
    CString from = source;
    from.Replace(u'\\', u'/');
    const int slash = from.ReverseFind(u'/');
    // A source without any folder part is refused, as the copy needs a folder to start from. The
    // name may not carry a '/' either, which would lead out of the target folder.
    if (slash < 0 || !IsUsable(name) || name.Find(u'/') >= 0) {
        return FALSE;
    }
    return CopyFileBeneath(from.Left(slash + 1), from.Mid(slash + 1), folder, name);
}

bool AskDeleteOldPicture(const CString& newName, const CString& currentName)
{
    CString current = currentName;
    current.Trim();
    // A current name with a folder part that ends in the new name would
    // delete the new copy itself.
    if (current.IsEmpty() || current.CompareNoCase(newName) == 0 || LastComponent(current).CompareNoCase(newName) == 0) {
        return false;
    }
    CString question;
    question.Format(LoadResString(IDS_DELETE_OLD_PICTURE).GetString(), newName.GetString(), current.GetString());
    return AfxMessageBox(question, MB_YESNO) == IDYES;
}

BOOL DeleteOldPicture(const CString& workingFolder, const CString& pictureFolder, const CString& currentName)
{
    // Any folder part in the current name is dropped, so the deletion stays in pictureFolder.
    const CString name = LastComponent(currentName);
    CString relative;
    if (!IsUsable(name) || !RelativeBelow(workingFolder, pictureFolder, relative)) {
        return FALSE;
    }
    CString root = workingFolder;
    root.Replace(u'\\', u'/');
    if (root.Right(1) != u"/") {
        root += u"/";
    }
    // The trailing '/' is cut off for the check. An empty relative means the picture folder is the
    // working folder itself, with no level below it to check.
    if (!relative.IsEmpty() && !CheckFolderBeneath(root, relative.Left(relative.GetLength() - 1))) {
        return FALSE;
    }
    // DeleteFile removes a symbolic link itself, never what it points to.
    return DeleteFile(root + relative + name);
}
