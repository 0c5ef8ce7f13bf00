#pragma once
// What applying a master and saving one share: copying an element's fields,
// deciding which graphics-set entries are in use, and moving files between
// the course's working folder and a master's scratch folder.

#include "platform/core/CString.h"

#include <vector>

class cElem;
class cGraphSet;
class cRegInfo;

// Numbered pictures a graphics set may carry ("images/" entries).
constexpr int kMasterNumberedImages = 60;

// Every field of one element into another of the same class, through the
// archive form the clipboard uses.
void CopyElemFields(cElem* from, cElem* to);

// What a course's registration record keeps when a master's comes in, and a
// master never carries: the course's identity, its passwords and its server
// numbers. Copies them alone from one record to the other.
void CopyCourseOwnRegistration(const cRegInfo& from, cRegInfo& to);

// The layout numbers a master's colour record and a course head share, from
// one to the other.
template <class From, class To>
void CopyLayoutNumbers(const From& from, To& to)
{
    to.clrSide = from.clrSide;
    to.clrTitle = from.clrTitle;
    to.clrServ = from.clrServ;
    to.iSideWidth = from.iSideWidth;
    to.clrTip = from.clrTip;
    to.clrStep = from.clrStep;
    to.clrTry = from.clrTry;
    to.clrTrue = from.clrTrue;
    to.iFrame = from.iFrame;
    to.iServHeight = from.iServHeight;
    to.iGlossWidth = from.iGlossWidth;
    to.iNoBottomNav = from.iNoBottomNav;
    to.iSideOption = from.iSideOption;
    to.iFrameless = from.iFrameless;
    to.iFramelessMode = from.iFramelessMode;
    to.iFramelessMode2 = from.iFramelessMode2;
}

// Whether a graphics-set entry is one of a button pair (normal and hover).
bool IsPairedGraphicsEntry(int entry);

// The number that decides whether a graphics-set entry is in use: for the
// button pairs, that of the pair's even entry.
int DecidingNumber(const cGraphSet& set, int entry);

// The plain files of a folder (a path ending in '/'), by name: sub-folders,
// symbolic links and "Thumbs.db" (any case) are left out.
std::vector<CString> FolderFiles(const CString& folder);

// The same for the folder root + sub of a folder the program owns (the
// working or a scratch folder): a link there, as the folder itself, on the
// way to it or among its entries, is reported and left out.
std::vector<CString> FolderFiles(const CString& root, const CString& sub);

// Deletes every file of the folder root + sub of a folder the program owns,
// except "Thumbs.db", read-only ones too. Links there are reported and left
// alone; a linked folder is never entered.
void DeleteFolderFiles(const CString& root, const CString& sub);

// fromRoot + name over toRoot + name, left writable. A name that could leave
// its folder is refused; a missing source is passed over; neither side is
// reached through a link (a link met is reported).
void CopyProjectFile(const CString& fromRoot, const CString& toRoot, const CString& name);

// A style sheet names its pictures as "graphics/<name>"; each picture so
// named is copied from fromRoot to toRoot (both ending in '/'). The sheet is
// read as text in the encoding its byte-order mark gives.
void GraphicsRefCopy(const CString& sheet, const CString& fromRoot, const CString& toRoot);
