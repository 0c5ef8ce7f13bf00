/*
 * Decides which picture file stands in each numbered slot of a course's graphics set, and copies
 * those files between set folders and the working images/ folder. A slot or pair has one deciding
 * state, and applying or copying in a set passes over slots whose state is FROM_AUTHOR. Names are
 * first derived from the set folder's files and extension, then overridden by the names in its
 * graphics.lst. Saving goes the other way: it fills the user's folder by layered copies and writes
 * the list last. The final two functions give a document its set element and store layout defaults
 * in the registry.
 */
#include "appearance/GraphicsSets.h"

#include "appearance/SlotIndex.h"
#include "document/CTovrin1Doc.h"
#include "document/GraphicsSetList.h"
#include "document/ProgramFolder.h"
#include "document/masters/MasterCopy.h"
#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cMaster.h"
#include "model/elements/cRegInfo.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "ui/PictureImport.h"

#include <algorithm>
#include <cstddef>

namespace {

// An extension read from a list is used only when it cannot leave a folder.
CString PlainExtension(const CString& extension)
{
    return extension.FindOneOf(u"/\\") < 0 ? extension : CString();
}

// An empty name is refused too: folder + name is then the folder itself, which IsFolder rejects.
// Callers can therefore pass slot names without checking them first.
bool Present(const CString& folder, const CString& name)
{
    return IsPlainPictureName(name) && PathExists(folder + name) && !IsFolder(folder + name);
}

// A picture of a folder outside the course copied into the working
// images/, replacing one there. False when a present file was not copied.
bool CopyIntoWorkingImages(const CString& from, const CString& name, const GraphicsFolders& folders)
{
    // A missing picture counts as success, because a slot may be named by rule without its file
    // existing.
    if (!Present(from, name))
        return true;
    CreateFolderBeneath(folders.workDir, u"images");
    return CopyFileBeneath(from, name, folders.workDir, u"images/" + name) != FALSE;
}

// The rules that name the slots from a set folder's pictures; `copying`
// keeps names the set does not hold and names the bullets whatever exists.
void NameSlotsFromFolder(cGraphSet& set, const CString& folder, const CString& ext, bool copying)
{
    const auto notOwn = [&set](int slot) { return GoverningState(set, slot) != cGraphSet::FROM_AUTHOR; };
    const auto nameIfPresent = [&](int slot, const CString& name) {
        if (Present(folder, name))
            set.szFile[At(slot)] = name;
    };
    // These names are set without looking for a file: with .png each slot here gets its stem plus
    // .png, even when the set lacks the picture.
    for (int slot = 0; slot <= 26; ++slot)
        if (notOwn(slot))
            set.szFile[At(slot)] = cGraphSet::SlotStem(slot) + ext;
    for (int slot : {27, 28}) {
        if (!notOwn(slot))
            continue;
        set.szFile[At(slot)] = cGraphSet::DefaultName(slot);
        nameIfPresent(slot, cGraphSet::SlotStem(slot) + ext);
    }
    for (int slot = 29; slot <= 53; ++slot) {
        if (!notOwn(slot))
            continue;
        // When copying, 29 to 31 and 40 to 53 keep their earlier name if the folder has no picture
        // for them, while 32 to 39 are named unconditionally. Without copying, the slots of this
        // range are emptied first, so a name from an earlier set cannot linger.
        const bool kept = copying && (slot <= 31 || slot >= 40);
        if (copying && slot >= 32 && slot <= 39) {
            set.szFile[At(slot)] = cGraphSet::SlotStem(slot) + ext;
            continue;
        }
        if (!kept)
            set.szFile[At(slot)].Empty();
        nameIfPresent(slot, cGraphSet::SlotStem(slot) + ext);
    }
    if (notOwn(54))
        set.szFile[At(54)].Empty();
    // Slot 55 decides for 57 as well: both are emptied and renamed together, so 57 has no test of
    // its own.
    if (notOwn(55)) {
        set.szFile[At(55)].Empty();
        set.szFile[At(57)].Empty();
        nameIfPresent(55, u"report_progress0" + ext);
        nameIfPresent(57, u"report_progress1" + ext);
    }
    if (notOwn(56)) {
        set.szFile[At(56)].Empty();
        nameIfPresent(56, u"favicon.ico");
    }
    if (notOwn(58)) {
        set.szFile[At(58)].Empty();
        nameIfPresent(58, cGraphSet::SlotStem(58) + ext);
    }
}

// The list's names for the slots not the author's own; each marks its slot
// as the set's.
void NameSlotsFromList(cGraphSet& set, const GraphicsSetList& list, bool takeUnterminated)
{
    for (int slot = 0; slot < cGraphSet::kSlotCount; ++slot) {
        const CString& name = list.names[At(slot)];
        // The state changes only once a name has been accepted, so a refused or empty list entry
        // leaves both the name derived from the folder and the slot's state alone.
        if (name.IsEmpty() || !IsPlainPictureName(name) || GoverningState(set, slot) == cGraphSet::FROM_AUTHOR)
            continue;
        if (!takeUnterminated && slot == list.unterminatedSlot)
            continue;
        set.szFile[At(slot)] = name;
        SetGoverningState(set, slot, cGraphSet::FROM_SET);
    }
}

// Keeps the final slash: C:\pics\1.gif gives C:/pics/. Text without a slash gives an empty string,
// since ReverseFind returns -1 and Left(0) follows. Replacing the backslashes changes no length,
// so the result's length can index the original path.
CString FolderOf(const CString& path)
{
    CString text = path;
    text.Replace(u'\\', u'/');
    return text.Left(text.ReverseFind(u'/') + 1);
}

// Copies a plain file into the set folder; false when a present file was
// not copied.
bool CopyIntoSet(const CString& fromFolder, const CString& fromName, const CString& setFolder,
                 const CString& toName)
{
    if (!Present(fromFolder, fromName))
        return true;
    return CopyFileBeneath(fromFolder, fromName, setFolder, toName) != FALSE;
}

bool CopyFolderIntoSet(const CString& fromFolder, const CString& setFolder, CString& failedPath)
{
    for (const CString& name : FolderFiles(fromFolder))
        if (!CopyIntoSet(fromFolder, name, setFolder, name)) {
            failedPath = setFolder + name;
            return false;
        }
    return true;
}

} // namespace

GraphicsFolders GraphicsFolders::Of(const CTovrin1Doc& doc)
{
    GraphicsFolders folders{doc.szProgDir, doc.szTempDir, {}};
    if (doc.p_master)
        for (const CString& name : {doc.p_master->szPicture1, doc.p_master->szPicture2})
            if (!name.IsEmpty())
                folders.keep.push_back(name);
    return folders;
}

// The form of szNumbers decides. C:/pics/1.gif holds a slash and gives C:/pics/, whatever
// iNumbersFrom says; a bare 1.png counts only with the state FROM_SET and is resolved through the
// course's current szSetName, which must still be in place when this is called.
CString NumberedPicturesFolder(const cGraphSet& set, const CString& progDir)
{
    if (set.szNumbers.FindOneOf(u"/\\") >= 0)
        return FolderOf(set.szNumbers);
    if (set.iNumbersFrom == cGraphSet::FROM_SET && !set.szNumbers.IsEmpty())
        return GraphicsSetFolder(progDir, set.szSetName);
    return CString();
}

CString CleanSetName(const CString& typed)
{
    CString name = typed;
    // Trimming comes before the blanks are replaced, or leading ones would turn into underscores.
    // The right end is not trimmed: "my set " becomes my_set_.
    name.TrimLeft();
    name.Replace(u' ', u'_');
    name.Replace(u'\\', u'/');
    name.Replace(u'/', u'_');
    return name;
}

int GoverningState(const cGraphSet& set, int slot)
{
    return DecidingNumber(set, slot);
}

// For a paired slot the lowest bit is cleared, so an odd slot writes to the even one before it and
// an even slot to itself. This must agree with the slot DecidingNumber picks for GoverningState.
void SetGoverningState(cGraphSet& set, int slot, int state)
{
    set.iFrom[At(IsPairedGraphicsEntry(slot) ? slot & ~1 : slot)] = state;
}

void ResetNonOwnSlots(cGraphSet& set)
{
    ForEachSlotByPairs([&set](int first, int second) {
        // Testing the first slot is enough, as it decides for both; second is negative for a slot
        // without a partner.
        if (set.iFrom[At(first)] == cGraphSet::FROM_AUTHOR)
            return;
        set.szFile[At(first)].Empty();
        if (second >= 0)
            set.szFile[At(second)].Empty();
        set.iFrom[At(first)] = cGraphSet::FROM_NONE;
    });
    // Here 1 marks numbered pictures the author chose; the states 2 and 3 set by ApplyGraphicsSet
    // and CopyGraphicsSetIn are cleared.
    if (set.iNumbersFrom != 1) {
        set.iNumbersFrom = 0;
        set.szNumbers.Empty();
    }
}

// A set with a folder but an unreadable list still becomes the course's szSetName, whereas a
// missing folder clears the name; both ways end in ResetNonOwnSlots. Otherwise the folder rules
// run first and the list second, because the list's names must win.
void ApplyGraphicsSet(cGraphSet& set, const GraphicsFolders& folders, const CString& name)
{
    const CString folder = name.IsEmpty() ? CString() : GraphicsSetFolder(folders.progDir, name);
    GraphicsSetList list;
    if (folder.IsEmpty() || !ReadGraphicsSetList(folder + u"graphics.lst", list)) {
        set.szSetName = folder.IsEmpty() ? CString() : name;
        ResetNonOwnSlots(set);
        return;
    }
    set.szSetName = name;
    const CString numbered = PlainExtension(list.numberedExtension);
    if (set.iNumbersFrom != 1) {
        set.iNumbersFrom = numbered.IsEmpty() ? 0 : 2;
        // Named within the set's folder, as the slots are, so that the
        // course names no folder of this machine.
        set.szNumbers = numbered.IsEmpty() ? CString() : u"1" + numbered;
    }
    const CString ext = PlainExtension(list.extension);
    if (ext.IsEmpty())
        return;
    NameSlotsFromFolder(set, folder, ext, false);
    NameSlotsFromList(set, list, true);
}

void CopyGraphicsSetIn(cGraphSet& set, const GraphicsFolders& folders, const CString& name)
{
    const CString folder = GraphicsSetFolder(folders.progDir, name);
    if (folder.IsEmpty())
        return;
    GraphicsSetList list;
    const bool listed = ReadGraphicsSetList(folder + u"graphics.lst", list);
    CString ext = listed ? PlainExtension(list.extension) : CString();
    if (ext.IsEmpty())
        ext = u".png";
    // A full path is needed here: with iNumbersFrom at 0, NumberedPicturesFolder would not resolve
    // a bare 1.png.
    if (!listed && set.iNumbersFrom == 0)
        set.szNumbers = folder + u"1.png";
    // The extension starts at the last dot, so C:/pics/1.gif gives .gif. A dot that belongs to a
    // folder, as in C:/my.pics/1, would give .pics/1; the slash exposes it and .png is used.
    const int dot = set.szNumbers.ReverseFind(u'.');
    CString numbered = dot >= 0 ? set.szNumbers.Mid(dot) : CString(u".png");
    if (numbered.FindOneOf(u"/\\") >= 0)
        numbered = u".png";

    NameSlotsFromFolder(set, folder, ext, true);
    if (listed)
        NameSlotsFromList(set, list, false);

    // Both slots of a pair become the author's, not just the deciding one. The name is kept even
    // when the set has no such file, since a missing picture is not an error.
    ForEachSlotByPairs([&](int first, int second) {
        if (set.iFrom[At(first)] == cGraphSet::FROM_AUTHOR)
            return;
        for (int slot : {first, second}) {
            if (slot < 0)
                continue;
            set.iFrom[At(slot)] = cGraphSet::FROM_AUTHOR;
            CopyIntoWorkingImages(folder, set.szFile[At(slot)], folders);
        }
    });
    if (!set.szNumbers.IsEmpty()) {
        const CString from = NumberedPicturesFolder(set, folders.progDir);
        for (int i = 1; i <= kNumberedPictures && !from.IsEmpty(); ++i) {
            CString picture;
            picture.Format(u"%ld%s", i, numbered);
            CopyIntoWorkingImages(from, picture, folders);
        }
        CopyIntoWorkingImages(folder, u"lcap" + numbered, folders);
    }
    // These come last because NumberedPicturesFolder reads all three fields while the pictures are
    // being copied. Afterwards szNumbers holds just the extension, such as .png.
    set.iNumbersFrom = 3;
    set.szNumbers = numbered;
    set.szSetName.Empty();
}

void DeleteWorkingImages(const GraphicsFolders& folders)
{
    for (const CString& name : FolderFiles(folders.workDir, u"images/")) {
        // Kept names match without regard to case, so a preview recorded as Logo.PNG also protects
        // logo.png.
        const bool kept = std::any_of(folders.keep.begin(), folders.keep.end(),
                                      [&name](const CString& keep) { return keep.CompareNoCase(name) == 0; });
        if (!kept)
            DeleteFileBeneath(folders.workDir, u"images/" + name);
    }
}

void ResetAllSlots(cGraphSet& set, const GraphicsFolders& folders, const CString& name)
{
    // Even the author's states are cleared first, since ApplyGraphicsSet would otherwise pass over
    // those slots.
    for (int slot = 0; slot < cGraphSet::kSlotCount; ++slot) {
        set.szFile[At(slot)].Empty();
        set.iFrom[At(slot)] = cGraphSet::FROM_NONE;
    }
    set.iNumbersFrom = 0;
    set.szNumbers.Empty();
    ApplyGraphicsSet(set, folders, name);
    DeleteWorkingImages(folders);
}

// Copies are layered so that a later source replaces an earlier file of the same name: the listed
// set being saved over, the standard pictures, the course's current set, and finally the author's
// own pictures. Saving a set under its own name leaves out the middle two. The course is only
// read; names and states change in work. A failure ends the save without undoing the copies
// already made.
SaveSetResult SaveCourseAsSet(const cGraphSet& course, const GraphicsFolders& folders, const CString& name,
                              bool exists)
{
    SaveSetResult result;
    const CString relative = u"images/" + name + u"/graphics.lst";
    // A dot is refused as well, so v1.2 fails here before a folder is made.
    if (name.IsEmpty() || !IsPlainPictureName(name) || name.Find(u'.') >= 0) {
        result.failedPath = folders.progDir + relative;
        return result;
    }
    // Where the set and the current set are read from, before the user's
    // folder for the new one is made.
    const CString known = exists ? GraphicsSetFolder(folders.progDir, name) : CString();
    const CString current = course.szSetName;
    const CString currentFolder = GraphicsSetFolder(folders.progDir, current);
    const CString listPath = ProgramFileToWrite(relative);
    if (listPath.IsEmpty()) {
        result.failedPath = UserProgramFolder() + relative;
        return result;
    }
    const CString setFolder = FolderOf(listPath);
    const CString standard = folders.progDir + u"images/";
    const bool sameSet = !current.IsEmpty() && current.CompareNoCase(name) == 0;

    // A listed set the program folder holds is saved into the user's copy,
    // which starts as the program's.
    if (!known.IsEmpty() && known != setFolder && !CopyFolderIntoSet(known, setFolder, result.failedPath))
        return result;

    cGraphSet work;
    work.Reset();
    // The list's first line is the set's title: the name it is saved as,
    // never the title of another set it was made from.
    GraphicsSetList list;
    list.description = name;
    list.extension = u".png";
    list.numberedExtension = u".png";

    if (current.IsEmpty() || !sameSet) {
        if (!CopyFolderIntoSet(standard, setFolder, result.failedPath))
            return result;
    }
    if (!current.IsEmpty() && !sameSet && !currentFolder.IsEmpty() &&
        !CopyFolderIntoSet(currentFolder, setFolder, result.failedPath))
        return result;

    work.iNumbersFrom = course.iNumbersFrom;
    if (course.iNumbersFrom == 1) {
        // The single character before the dot is cut off to find the stem: C:/pics/num1.gif gives
        // the folder C:/pics/, the stem num and the extension .gif. Then num1.gif to num60.gif are
        // stored as 1.gif to 60.gif, and numlcap.gif as lcap.gif.
        const int dot = course.szNumbers.ReverseFind(u'.');
        if (dot > 0) {
            list.numberedExtension = course.szNumbers.Mid(dot);
            const CString from = FolderOf(course.szNumbers.Left(dot));
            const CString stem = course.szNumbers.Left(dot - 1).Mid(from.GetLength());
            for (int i = 1; i <= kNumberedPictures; ++i) {
                CString picture;
                picture.Format(u"%ld%s", i, list.numberedExtension);
                CString source;
                source.Format(u"%s%ld%s", stem, i, list.numberedExtension);
                if (!CopyIntoSet(from, source, setFolder, picture)) {
                    result.failedPath = setFolder + picture;
                    return result;
                }
            }
            CopyIntoSet(from, stem + u"lcap" + list.numberedExtension, setFolder, u"lcap" + list.numberedExtension);
        }
    }
    work.iFrom = course.iFrom;
    work.szFile = course.szFile;

    GraphicsSetList currentList;
    if (!currentFolder.IsEmpty() && ReadGraphicsSetList(currentFolder + u"graphics.lst", currentList)) {
        if (sameSet)
            list.description = currentList.description;
        list.number1 = currentList.number1;
        list.number2 = currentList.number2;
        list.extension = PlainExtension(currentList.extension);
        if (course.iNumbersFrom != 1)
            list.numberedExtension = PlainExtension(currentList.numberedExtension);
        if (!list.extension.IsEmpty()) {
            for (int slot = 0; slot < cGraphSet::kSlotCount; ++slot) {
                if (GoverningState(work, slot) != cGraphSet::FROM_NONE)
                    continue;
                if (slot <= 26)
                    work.szFile[At(slot)] = cGraphSet::SlotStem(slot) + list.extension;
                else if (slot == 27 || (slot >= 31 && slot <= 39))
                    work.szFile[At(slot)] = cGraphSet::DefaultName(slot);
            }
            NameSlotsFromList(work, currentList, true);
        }
    }

    const CString ownFolder = folders.workDir + u"images/";
    // Returning from the lambda ends only one pair, so this flag carries a failure out. It also
    // stops further copies, which keeps failedPath at the first picture that failed.
    bool copied = true;
    ForEachSlotByPairs([&](int first, int second) {
        const int state = work.iFrom[At(first)];
        if (state != cGraphSet::FROM_AUTHOR && state != cGraphSet::FROM_SET)
            return;
        for (int slot : {first, second}) {
            if (slot < 0)
                continue;
            // The course's name wins over the one NameSlotsFromList has put in work; an empty one
            // leaves the list's name.
            if (!course.szFile[At(slot)].IsEmpty())
                work.szFile[At(slot)] = course.szFile[At(slot)];
            const CString& picture = work.szFile[At(slot)];
            if (state == cGraphSet::FROM_AUTHOR && !picture.IsEmpty() && copied &&
                !CopyIntoSet(ownFolder, picture, setFolder, picture)) {
                copied = false;
                result.failedPath = setFolder + picture;
            }
        }
    });
    if (!copied)
        return result;

    list.names = work.szFile;
    if (!WriteGraphicsSetList(listPath, list)) {
        result.failedPath = listPath;
        return result;
    }
    result.saved = true;
    return result;
}

cGraphSet& EnsureGraphicsSet(CTovrin1Doc& doc)
{
    if (doc.p_graphSet)
        return *doc.p_graphSet;
    // This stays one element behind the scan. With a COLORS element followed by an AUTHOR element
    // it stops at COLORS, and the set goes between them; with none of the listed types it ends at
    // the last element.
    POSITION before = nullptr;
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        const int type = static_cast<cElem*>(doc.lstElem.GetNext(pos))->iType;
        if (type == REGINFO || type == AUTHOR || type == CHAPHEAD || type == PAGEHEAD || type == TESTINFO ||
            type == TESTINFO2 || type == CERTIF || type == USRLIST || type == TXTLIST)
            break;
        before = at;
    }
    auto* set = new cGraphSet;
    set->Reset();
    if (doc.p_regInfo)
        doc.p_regInfo->clrRegTitle = doc.clrTitle;
    doc.lstElem.InsertAfter(before, set);
    doc.p_graphSet = set;
    return *set;
}

void WriteLayoutDefaults(const cClassHead& head)
{
    // The key the layout readers open: the company's and the program's
    // names from the string table.
    const CString company = FilterResString(LoadResString(134));
    const CString title = FilterResString(LoadResString(57344));
    HKEY key = nullptr;
    if (company.IsEmpty() || title.IsEmpty() ||
        RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\" + company + u"\\" + title, &key) != ERROR_SUCCESS)
        return;
    RegistryBatch batch;
    const auto colour = [key](const char16_t* name, COLORREF value) {
        CString text;
        // A COLORREF keeps red in its lowest byte, so pure red, RGB(255, 0, 0), is written as
        // 0x0000ff.
        text.Format(u"0x%06x", static_cast<unsigned>(value));
        RegSetStringValue(key, name, text);
    };
    const auto number = [key](const char16_t* name, int value) {
        CString text;
        text.Format(u"%ld", value);
        RegSetStringValue(key, name, text);
    };
    colour(u"side", head.clrSide);
    colour(u"title", head.clrTitle);
    colour(u"serv", head.clrServ);
    number(u"sidew", head.iSideWidth);
    number(u"svch", head.iServHeight);
    number(u"glosswid", head.iGlossWidth);
    colour(u"tip", head.clrTip);
    colour(u"step", head.clrStep);
    colour(u"try", head.clrTry);
    colour(u"true", head.clrTrue);
    number(u"frame", head.iFrame);
    batch.Commit();
    RegCloseKey(key);
}
