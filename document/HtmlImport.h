#pragma once
// An HTML page turned into course content: the page's bytes decoded, its
// title, body and head parts taken apart by a scan of its tags, the local
// files it refers to copied into the course's working folder with their
// references pointed at "../graphics/", and the new elements of the kind the
// author chose.
//
// Only files inside the page's own folder tree are brought along: a reference
// that is absolute, climbs with "..", passes a symbolic link or names
// anything but a plain file copies nothing and stays as written, and so does
// one with a scheme ("https:", "data:", "mailto:", ...) or starting with "//"
// or "#".

#include "model/elements/cElem.h"
#include "platform/core/CObList.h"
#include "platform/core/CString.h"

#include <memory>
#include <string_view>
#include <vector>

// What the page becomes, in the order of the dialog's radio buttons.
enum ImportKind : int {
    kImportPage = 0,
    kImportTryThis = 1,
    kImportTellMore = 2,
    kImportStepByStep = 3,
    kImportTest = 4,
    kImportQuiz = 5,
    kImportDrillDown = 6,
};

// The activity kinds still free at a place of the course list, in the order
// of the dialog's availability flags: try-this, tell-me-more, step-by-step,
// drill-down, test, quiz (1 free, 0 taken). bInPage is 0 when no page holds
// or follows the place: then only a page can be imported.
struct HtmlImportKinds {
    static constexpr int kCount = 6;
    int iAvail[kCount] = {};
    int bInPage = 0;
};

// The page the place lies in is the one whose head precedes it, or, when a
// chapter or course head comes first, the first page after it. An activity
// head of a kind in that page takes the kind; six drill-downs take the
// drill-down kind.
HtmlImportKinds FreeImportKinds(const CObList& list, POSITION place);

// The page's text: UTF-16LE after FF FE, UTF-8 after EF BB BF, else UTF-8
// when the first "charset" declaration names "utf-8", else Windows-1252.
CString DecodeHtmlPage(std::string_view bytes);

// The texts a scan takes from a page.
struct HtmlPageParts {
    CString szTitle;
    CString szBody;        // everything inside the body, tags included
    CString szHeadMarkup;  // everything inside the head but the title
    CString szBodyAttrs;
    CString szHtmlAttrs;
};

// The folders a scan copies between: the page's folder and the course's
// working folder, both ending with '/'. Without a working folder nothing is
// copied and every reference stays as written.
struct HtmlImportFolders {
    CString szPageFolder;
    CString szWorkFolder;
};

// The tag text with the file its attribute names copied and the value
// pointed at "../graphics/"; unchanged when the reference is refused.
CString CopyAttrFile(const CString& tag, const CString& attribute, const HtmlImportFolders& folders);
// The same for a param tag whose "name" holds "file": its "value".
CString CopyParamFile(const CString& tag, const HtmlImportFolders& folders);
// The same for every file name inside parentheses (a style's url(...)) that
// names a file in the page's folder tree.
CString CopyParenFiles(const CString& text, const HtmlImportFolders& folders);
// The attributes of a body (or html) tag: the text after its name, without
// the closing ">", line breaks turned into blanks.
CString GetBodyAttrs(const CString& tag);

// Normalises the blank lines around paragraphs and script bodies, copies
// the referenced files and splits the page into its parts.
HtmlPageParts ScanHtmlPage(CString text, const HtmlImportFolders& folders);

// The omit check boxes of the dialog (1: omit).
struct HtmlImportOmit {
    int bHead = 0;
    int bBodyAttrs = 0;
    int bHtmlAttrs = 0;
};

// The new elements of the kind in course-list order: the kind's head, the
// page's extra head (when the page has any head markup or attributes and
// not everything is omitted) and the kind's content elements.
std::vector<std::unique_ptr<cElem>> MakeImportElems(int kind, const HtmlPageParts& parts, const HtmlImportOmit& omit);

// The element type that heads each kind.
int ImportHeadType(int kind);
