/*
 * Takes the figure and sound of one place apart into plain values for editing and puts them back.
 * Open loads the members, and the commands then keep the options in step with the mode, the
 * figure's kind and each other. TakeTypedFiles belongs before Done, since it turns a typed outside
 * path into a chosen source that Done copies. Whether each part is switched on is held in the
 * shared MediaRun, not here. For each part Done copies the new file, then names it in the element,
 * and deletes the replaced one last.
 */
#include "editors/MediaCtl.h"

#include "document/CTovrin1Doc.h"
#include "document/CourseFileUse.h"
#include "document/MediaRun.h"
#include "editors/FieldText.h"
#include "imaging/PictureLoader.h"
#include "model/elements/cAudio.h"
#include "model/elements/ProjectFileName.h"
#include "model/elements/cFigBull.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/core/UserFolders.h"
#include "resources/dialogs/mediadialog.h"
#include "ui/PictureImport.h"

#include <algorithm>

namespace {

// A width or height shows empty when its first ten characters read as a
// negative whole number; any other text shows as stored.
CString ShownSize(const CString& stored)
{
    // "-1" and " -12px" show empty, while "50%" and a lone "-" stay as they are.
    CString head = stored.Left(10);
    head.Trim();
    if (head.GetLength() >= 2 && head[0] == u'-' && head[1] >= u'0' && head[1] <= u'9')
        return CString();
    return stored;
}

CString StoredSize(const CString& typed)
{
    // An empty box is stored as -1, which ShownSize turns back into an empty box. Other text is
    // kept as typed, outer blanks included.
    CString trimmed = typed;
    trimmed.Trim();
    return trimmed.IsEmpty() ? CString(u"-1") : typed;
}

// The kinds whose file text names a file of the working folder.
bool KindHasFile(int kind)
{
    return kind == FIG_PICTURE || kind == FIG_APPLET || kind == FIG_OBJECT || kind == FIG_LINKED || kind == FIG_VIDEO;
}

// The kinds whose replaced file is offered for deletion.
bool KindAsksDeletion(int kind)
{
    return kind == FIG_PICTURE || kind == FIG_APPLET || kind == FIG_OBJECT || kind == FIG_LINKED;
}

CString FolderOf(const CString& path)
{
    // The last separator of either sort counts and stays in the result: "/a/b.png" gives "/a/".
    // With none, cut is -1 and the folder is empty.
    const int cut = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    return path.Left(cut + 1);
}

CString NameOf(const CString& path)
{
    // Without a separator cut is -1, so Mid(0) returns the whole text.
    const int cut = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    return path.Mid(cut + 1);
}

void ReportMediaFileFailure(UINT id, const CString& path)
{
    CString text;
    text.Format(LoadResString(id).GetString(), path.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

// Asks whether the file a switched-off element names goes too; the name
// when the answer is Yes, else empty.
CString AskDeleteFile(const CString& file)
{
    const CString name = Trimmed(file);
    if (name.IsEmpty())
        return CString();
    CString text;
    text.Format(LoadResString(IDS_MEDIA_DELETE_FILE).GetString(), name.GetString());
    return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES ? name : CString();
}

// A check box of the figure or the sound: checked, or cleared and the
// warning cancelled, the place keeps it (flag 1).
bool KeepsSwitchedOn(bool checked, int& flag)
{
    // The question comes up only when the box is being cleared. When it is accepted the flag is
    // left alone; the caller sets it to 0 after its own questions.
    if (checked || AfxMessageBox(LoadResString(IDS_MEDIA_SWITCH_OFF), MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
        flag = 1;
        return true;
    }
    return false;
}

} // namespace

CString CleanMediaName(const CString& name)
{
    if (name.Find(u'/') >= 0)
        return name;
    // "My\Pic.png" is thus one flat name for cleaning. If cleaning leaves nothing, the name is
    // returned as given.
    CString flat = name;
    // A backslash is punctuation here like any other, never a folder.
    flat.Replace(u'\\', u'_');
    const CString clean = CleanPictureName(flat);
    return clean.IsEmpty() ? name : clean;
}

MediaCtl::MediaCtl(MediaRun& r) : run(r) {}

void MediaCtl::Open()
{
    cFigBull& figure = *run.p_figure;
    iKind = std::clamp(figure.iKind, 0, 6);
    // The element keeps 0 centre, 1 right and anything else left.
    iAlign = figure.iAlign == 0 ? 1 : figure.iAlign == 1 ? 2 : 0;
    szWidth = ShownSize(figure.szWidth);
    szHeight = ShownSize(figure.szHeight);
    szFile = figure.szFile;
    szText = figure.szCaption;
    szText.Remove(u'\r');
    szText.Remove(u'\n');
    iRows = std::clamp(figure.iRows, 0, kRows);
    for (int i = 0; i < kRows; ++i) {
        szParName[static_cast<std::size_t>(i)] = figure.RowName(i);
        szParValue[static_cast<std::size_t>(i)] = figure.RowValue(i);
    }
    iNewWindow = figure.iLinkInPlace == 0 ? 1 : 0;
    iSpan = run.iSpan;
    szRecordedName = szFile;
    szFigSource.Empty();
    szSoundSource.Empty();
    // -1 records that no figure was in use at the opening. This has to be read before iHasFigure
    // may be forced to 1 below: StoreFigure uses it to drop a figure that never got a file, and to
    // ask about no old file.
    iKindAtOpen = run.iHasFigure == 1 ? iKind : -1;

    if (run.iMode == 0 || !run.p_audio)
        run.iHasAudio = 0;
    if (run.iHasFigure == 0 && run.iHasAudio == 0)
        run.iHasFigure = 1;

    if (cAudio* sound = run.p_audio) {
        iSoundSource = sound->iPlayMode == 1 ? 1 : 0;
        iHtml5 = sound->iHtml5 == 1 ? 1 : 0;
        // Mode 2 offers no automatic start, so code 0 becomes 1, the link. Mode 5 offers no link,
        // so 1 becomes 0 and 5, link with automatic start, becomes 6.
        if (run.iMode == 2 && sound->iKind == 0)
            sound->iKind = 1;
        if (run.iMode == 5 && sound->iKind == 1)
            sound->iKind = 0;
        if (run.iMode == 5 && sound->iKind == 5)
            sound->iKind = 6;
        // Codes 0, 5 and 6 start by themselves, 1 and 5 have the link, 2 and 6 play from the
        // picture. PlayCode reverses this: code 5 sets iAutoStart and iSoundLink and comes back as
        // 5. A code such as 3 sets none of them and would be written back as 0.
        const int code = sound->iKind;
        iAutoStart = code == 0 || code == 5 || code == 6 ? 1 : 0;
        iSoundLink = code == 1 || code == 5 ? 1 : 0;
        iPlayPicture = code == 2 || code == 6 ? 1 : 0;
        szSoundFile = sound->szFile;
        szSoundText = sound->szCaption;
        szSoundAttr = sound->szAttr;
        iSoundSrcAtOpen = run.iHasAudio == 1 ? iSoundSource : -1;
    }
    // Kinds 2 to 6 never play the sound from the picture.
    if (run.iHasFigure == 1 && iKind > FIG_ADDRESS)
        OnKindChange(iKind);
}

bool MediaCtl::AutoStartEnabled() const
{
    return run.iHasAudio == 1 && (run.iMode == 4 || run.iMode == 5);
}

bool MediaCtl::SoundLinkEnabled() const
{
    return run.iHasAudio == 1 && run.iMode != 5;
}

bool MediaCtl::PlayFromPictureEnabled() const
{
    return run.iHasAudio == 1 && run.iHasFigure == 1 && (run.iMode == 2 || run.iMode == 4) && iKind <= FIG_ADDRESS;
}

bool MediaCtl::DescriptionEnabled() const
{
    return run.iHasAudio == 1 && iSoundLink == 1;
}

int MediaCtl::PlayCode() const
{
    // The picture is tested before the link, though the commands keep the two from being on
    // together. With neither, the code is 0 whatever iAutoStart says.
    if (iPlayPicture)
        return iAutoStart ? 6 : 2;
    if (iSoundLink)
        return iAutoStart ? 5 : 1;
    return 0;
}

void MediaCtl::OnKindChange(int kind)
{
    iKind = std::clamp(kind, 0, 6);
    if (iKind > FIG_ADDRESS && iPlayPicture) {
        // The sound needs another way to start once the picture cannot play it. In mode 4 with
        // code 2, changing to kind 3 sets iSoundLink, so PlayCode gives 1. Going back to kind 0
        // does not restore the old choice.
        iPlayPicture = 0;
        if (run.iMode == 5)
            iAutoStart = 1;
        else
            iSoundLink = 1;
    }
}

bool MediaCtl::OnFigureCheck(bool checked)
{
    if (KeepsSwitchedOn(checked, run.iHasFigure))
        return true;
    // The question names the file the element holds, not the text in the box, which may not be
    // stored yet. Clearing the box again replaces an earlier answer, so a later No withdraws a
    // Yes.
    m_figureDeletion = iKind == FIG_HTML ? CString() : AskDeleteFile(run.p_figure->szFile);
    if (iPlayPicture) {
        iPlayPicture = 0;
        if (run.iMode == 5)
            iAutoStart = 1;
        else
            iSoundLink = 1;
    }
    run.iHasFigure = 0;
    return false;
}

void MediaCtl::OnFileChosen(const CString& path)
{
    // The name in place has to be saved before szFile is overwritten; StoreFigure falls back on it
    // when the box is left nearly empty.
    szRecordedName = szFile;
    szFile = NameOf(path);
    szFigSource = path;
    run.szLastDir = FolderOf(path);
}

bool MediaCtl::OnSoundCheck(bool checked)
{
    if (KeepsSwitchedOn(checked, run.iHasAudio))
        return true;
    // The element's own play mode decides here, not iSoundSource, which may have been changed
    // since: a stored web address has no file to delete.
    if (run.p_audio && run.p_audio->iPlayMode == 0)
        m_soundDeletion = AskDeleteFile(run.p_audio->szFile);
    run.iHasAudio = 0;
    return false;
}

void MediaCtl::OnSoundLink(bool checked)
{
    // The link and the picture exclude each other, so switching one on clears the other. Switching
    // one off leaves both off.
    iSoundLink = checked ? 1 : 0;
    if (checked)
        iPlayPicture = 0;
}

void MediaCtl::OnPlayFromPicture(bool checked)
{
    iPlayPicture = checked ? 1 : 0;
    if (checked)
        iSoundLink = 0;
}

void MediaCtl::OnSoundChosen(const CString& path)
{
    szSoundSource = path;
    run.szLastDir = FolderOf(path);
    szSoundFile = NameOf(path);
}

bool MediaCtl::TakeTyped(const TypedBox& box, const std::function<void(const CString&)>& choose)
{
    const CString typed = Trimmed(box.text);
    // A text of one character stands for the name the picture window keeps;
    // a name left as it was is the author's to keep, found or not.
    if (typed.GetLength() < 2 || typed == Trimmed(box.stored))
        return true;
    // The box still shows the name of the file chosen in the file dialog, whose full path is
    // already known, so nothing has to be resolved. A picture must still read as one.
    if (!box.source.IsEmpty() && NameOf(box.source) == typed)
        return !box.picture || TakesPicture(box.source, typed);
    if (typed.Find(u"://") > 0) {
        ReportMediaFileFailure(box.addressMessage, typed);
        return false;
    }
    // A plain name found in the working folder is used where it is. Any other text has to resolve
    // to a whole path, and that file will be copied in.
    const bool ofCourse = IsSafeProjectFileName(typed) && PathExists(run.szWorkDir + typed);
    const CString path = ofCourse ? run.szWorkDir + typed : ResolvedPath(typed);
    if (path.IsEmpty()) {
        ReportMediaFileFailure(IDS_MEDIA_TYPED_NOT_WHOLE, typed);
        return false;
    }
    if (!PathExists(path)) {
        ReportMediaFileFailure(IDS_MEDIA_NO_SUCH_FILE, path == typed ? typed : typed + u" (" + path + u")");
        return false;
    }
    if (IsFolder(path)) {
        ReportMediaFileFailure(IDS_MEDIA_TYPED_FOLDER, typed);
        return false;
    }
    if (box.picture && !TakesPicture(path, typed))
        return false;
    // The members change only after all the checks have passed, so a refused path leaves the
    // earlier choice in place. A file of the course needs no source, as there is nothing to copy.
    if (!ofCourse)
        choose(path);
    return true;
}

CString MediaCtl::ResolvedPath(const CString& typed) const
{
    // typed must not be empty; TakeTyped lets through texts of two characters or more.
    if (typed[0] == u'/')
        return typed;
    if (typed == u"~" || typed.Left(2) == u"~/") {
        const CString home = GetHomeFolder();
        return home.IsEmpty() ? CString() : home + typed.Mid(1);
    }
    // Any other path is taken from the folder of the course's file, as a
    // shell there would; a course never saved has no such folder.
    const CString course = run.p_doc ? FolderOf(run.p_doc->GetPathName()) : CString();
    // FolderOf keeps the final separator, so with the course in "/work/", "img/a.png" becomes
    // "/work/img/a.png".
    return course.IsEmpty() ? CString() : course + typed;
}

bool MediaCtl::TakesPicture(const CString& path, const CString& typed) const
{
    if (ReadsAsPicture(path))
        return true;
    ReportMediaFileFailure(IDS_MEDIA_NOT_A_PICTURE, typed);
    return false;
}

bool MediaCtl::TakeTypedFiles()
{
    const bool picture = iKind == FIG_PICTURE || iKind == FIG_LINKED;
    const UINT address = picture ? IDS_MEDIA_PICTURE_ADDRESS : IDS_MEDIA_NO_SUCH_FILE;
    // The figure is checked first, and a refusal there ends the check before the sound is looked
    // at. Kinds without a file, and a sound given by web address, are not checked.
    if (run.iHasFigure == 1 && KindHasFile(iKind) &&
        !TakeTyped({szFile, run.p_figure->szFile, szFigSource, picture, address},
                   [this](const CString& path) { OnFileChosen(path); }))
        return false;
    return run.iHasAudio != 1 || !run.p_audio || iSoundSource != 0 ||
           TakeTyped({szSoundFile, run.p_audio->szFile, szSoundSource, false, IDS_MEDIA_SOUND_ADDRESS},
                     [this](const CString& path) { OnSoundChosen(path); });
}

bool MediaCtl::CopyIn(const CString& source, const CString& name)
{
    // Separators are made alike so that a file chosen from the working folder itself is
    // recognised; copying it onto itself is skipped and counts as success.
    CString from = source;
    from.Replace(u'\\', u'/');
    if (from == run.szWorkDir + name)
        return true;
    if (CopyPictureInto(from, run.szWorkDir, name))
        return true;
    ReportMediaFileFailure(IDS_MEDIA_COPY_FAILED, run.szWorkDir + name);
    return false;
}

bool MediaCtl::DeleteReplaced(const CString& name)
{
    // A name still used elsewhere in the course, or a file already gone, counts as done, so false
    // is left for a deletion that was tried and failed.
    if (name.IsEmpty() || (run.p_doc && CourseNamesFile(*run.p_doc, name, run.p_figure, run.p_audio)))
        return true;
    if (!PathExists(run.szWorkDir + NameOf(name)))
        return true;
    if (DeleteOldPicture(run.szWorkDir, run.szWorkDir, name))
        return true;
    ReportMediaFileFailure(IDS_MEDIA_DELETE_FAILED, run.szWorkDir + NameOf(name));
    return false;
}

bool MediaCtl::StoreFigure()
{
    cFigBull& figure = *run.p_figure;
    // These values are written even when the figure is switched off; only the file name and the
    // file work below depend on iHasFigure.
    figure.iKind = iKind;
    figure.iAlign = iAlign == 1 ? 0 : iAlign == 2 ? 1 : -1;
    figure.szHeight = StoredSize(szHeight);
    figure.szWidth = StoredSize(szWidth);
    figure.szCaption = szText;
    figure.iRows = iRows;
    figure.iLinkInPlace = iNewWindow ? 0 : 1;
    for (int i = 0; i < kRows; ++i)
        figure.SetRow(i, szParName[static_cast<std::size_t>(i)], szParValue[static_cast<std::size_t>(i)]);
    if (run.iHasFigure != 1)
        return true;

    const CString old = Trimmed(figure.szFile);
    CString name = Trimmed(szFile);
    // A box left empty or with one character takes the bare name of the recorded file:
    // "pics\logo.png" gives "logo.png".
    if (name.GetLength() < 2 && szRecordedName.GetLength() > 3) {
        name = szRecordedName;
        name.Replace(u'\\', u'/');
        name = name.Mid(name.ReverseFind(u'/') + 1);
    }
    if (KindHasFile(iKind))
        name = CleanMediaName(name);
    // Done with no file named makes no picture where there was none: an
    // empty name would be a broken picture on every page.
    if (KindHasFile(iKind) && name.IsEmpty() && iKindAtOpen == -1) {
        run.iHasFigure = 0;
        return true;
    }
    // The question is asked while the element still holds the old name, but the deletion waits
    // until the end. If the copy fails, the method returns first, so the old file is neither
    // replaced in the element nor deleted.
    const bool deleteOld = KindAsksDeletion(iKindAtOpen) && AskDeleteOldPicture(name, old);
    if (KindHasFile(iKind) && !szFigSource.IsEmpty() && name.Find(u'/') < 0 && !CopyIn(szFigSource, name))
        return false;
    figure.szFile = name;
    return !deleteOld || DeleteReplaced(old);
}

bool MediaCtl::StoreSound()
{
    cAudio& sound = *run.p_audio;
    const CString old = Trimmed(sound.szFile);
    CString name = Trimmed(szSoundFile);
    // Only the name of a course file is cleaned; a web address has to stay exactly as typed, apart
    // from outer blanks.
    if (iSoundSource == 0)
        name = CleanMediaName(name);
    // iSoundSrcAtOpen is 0 only if a sound was in use and came from a course file, so no deletion
    // is offered for an address or a sound just added.
    const bool deleteOld = iSoundSrcAtOpen == 0 && AskDeleteOldPicture(name, old);
    sound.iPlayMode = iSoundSource;
    sound.iKind = PlayCode();
    sound.szCaption = szSoundText;
    sound.szAttr = szSoundAttr;
    sound.iHtml5 = iHtml5;
    if (iSoundSource == 0 && !szSoundSource.IsEmpty() && name.Find(u'/') < 0 && !CopyIn(szSoundSource, name))
        return false;
    sound.szFile = name;
    return !deleteOld || DeleteReplaced(old);
}

bool MediaCtl::Done()
{
    // A run whose iSpan is -1 keeps it, whatever the member holds.
    if (run.iSpan != -1)
        run.iSpan = iSpan;
    bool ok = StoreFigure();
    // StoreSound stands before && so that it runs even when the figure failed; with ok first, the
    // sound's values would be lost.
    if (run.iHasAudio == 1 && run.p_audio)
        ok = StoreSound() && ok;
    // The flag is tested again because the box may have been checked once more after the Yes;
    // m_figureDeletion is still set then, but the file is in use.
    if (run.iHasFigure != 1 && !m_figureDeletion.IsEmpty())
        ok = DeleteReplaced(m_figureDeletion) && ok;
    if (run.iHasAudio != 1 && !m_soundDeletion.IsEmpty())
        ok = DeleteReplaced(m_soundDeletion) && ok;
    return ok;
}
