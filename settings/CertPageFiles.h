#pragma once
// The course's certificate page, cert/cert.htm of the working folder, with
// the pictures, style sheets and scripts it links lying beside it: made from
// the program's page, replaced by a page the author imports, or opened in
// an editor. A page is copied with every local file it links, and the links
// are rewritten to the copies' bare names.
//
// Pages come from anywhere, so a link is followed only to a plain file at
// or below the page's own folder; any other link (a web address, an
// absolute path, one climbing with "..", one through a symbolic link) is
// kept as written and copies nothing.

#include "platform/core/CString.h"

#include <map>

// What copying a page gave.
enum CopyPageResult : int {
    kCopyPageFailed = 0,
    kCopyPageDone = 1,
    kCopyPageCancelled = 2,   // the author kept the page there
};

// The names given to linked files in one copy: one link, one file; two
// different files of one name get different names.
class LinkedNames {
public:
    LinkedNames();
    // The name in the destination folder for the file at `relative` below
    // the source folder.
    CString NameFor(const CString& relative);

private:
    std::map<CString, CString> m_byPath;
    std::map<CString, int> m_taken;   // lower-case names in use
};

// The tag with the value of `attribute` pointing at the copy of the file it
// named, copied from sourceFolder into destFolder; the tag as it was when
// it has no such value, the value is refused or the copy failed.
CString CopyLinkedFile(const CString& tag, const CString& attribute, const CString& sourceFolder,
                       const CString& destFolder, LinkedNames& names);

// Copies the page `source` to destFolder + "cert.htm" with its linked files,
// in the page's own encoding. When a page is already there the author is
// asked whether the folder's files go first (Yes), stay (No) or the copy is
// left (Cancel). A source or target that cannot be opened is reported.
CopyPageResult CopyPageWithFiles(const CString& source, const CString& destFolder);

// The course's certificate page, made from the program's when it does not
// exist yet (progDir and workDir end with '/'). False when the author kept
// no page or the copy failed.
bool EnsureCertPage(const CString& progDir, const CString& workDir);

// The course's page in the author's editor ($VISUAL, then $EDITOR, given
// the page as its last argument), or in the desktop's application for it.
void EditCertPage(const CString& progDir, const CString& workDir);
