#pragma once
// The frame the FAQ page and the help page share: the page file at the site
// root or in a chapter folder (or the run's shared file in printable and
// preview runs), head, body tag and scripts, the title line and the
// introduction before the page's own content, and the closing after it.
//
// A page in a chapter folder reaches the root one folder up: its style
// links, colours, title picture, header and footer pictures and its inline
// side bar are written for that folder.

#include "generator/RunModes.h"
#include "platform/core/CString.h"

#include <cstdio>

class CTovrin1Doc;
class PageSkeleton;
class cHead;
class cTxtList;

// A site text of the back-matter pages without the line end its record
// keeps; the resource string `fallback` when the course has no site texts.
CString BackMatterText(const cTxtList* texts, CString cTxtList::*text, UINT fallback);

class BackMatterPage : public RunModes {
public:
    struct Kind {
        const char16_t* stem;  // "faqs" / "help": the file stem, body class and printable anchor
        int pageKind;          // page kind code of the pages script
    };

    // `folder` is a chapter folder name, or empty for the site root.
    BackMatterPage(CTovrin1Doc& doc, const CString& folder, const Kind& kind);

    // Opens the page's own file, or takes the run's shared file in a
    // printable or preview run. -1 when the page file cannot be created
    // (message 14501 given, the run marked failed); 0 also when a printable
    // run has no document to write into (Ready() is then false).
    int Open();
    bool Ready() const { return m_file != nullptr; }

    // Head with its title, body tag and the scripts after it, then the
    // outer division, header, font start and the title line.
    void Top(const CString& title, const CString& heading, const cHead* pageHeading);
    // The introduction in its summary block; `help` gives the help page's
    // form of it.
    void Introduction(const CString& text, bool help);
    // The closing after the content, which has closed its own lists; the
    // page file is closed (a printable run flushes the shared file).
    // -1 when a write to the page file failed.
    int Close();

    // Carriage returns removed, blank lines in scripts collapsed, blank
    // lines turned into the layout's paragraph marker.
    CString Prepared(CString text) const;

    void Put(const CString& text) const;
    // The title line opened a list around its table.
    bool TitleList() const;
    bool InFolder() const { return !m_folder.IsEmpty(); }
    const PageSkeleton& Skeleton() const { return m_sk; }

private:
    bool Shared() const;
    CString BodyAttrs(const cHead* pageHeading) const;

    CTovrin1Doc& m_doc;
    const PageSkeleton& m_sk;
    const CString m_folder;
    const Kind m_kind;
    const CString m_path;  // the page file from the site root
    FILE* m_file = nullptr;
};
