#pragma once
// What the page skeleton reads of a generation run: the course's tag
// settings, the run's flags and layout, and the course-wide texts and fonts
// that every page carries. The document fills it when a run starts and keeps
// the flags current while the run changes them (iSideJs, iFrameless); the
// element writers and page writers read it through PageSkeleton.

#include "model/text/TextEncoding.h"
#include "platform/core/CString.h"

#include <optional>

// The tag settings of the registration settings ("*html", "*head", "*body",
// "*lang", "*doctype", "*szExt"). A course without registration settings
// uses Defaults(); one with them uses its texts unchanged, even when empty.
//
// A tag setting is a tag name optionally followed by attributes: opening
// tags use the whole text, closing tags the name before the first blank.
// "none" (any case, blanks around it ignored) or an empty text switches the
// tag off: no root or head element, and a span in place of the body.
struct PageTagSettings {
    CString szHtml;     // root tag
    CString szHead;     // head tag
    CString szBody;     // body tag
    CString szLang;     // attributes of the root tag
    CString szDocType;  // document type line; 3 characters or fewer: the default
    CString szExt;      // page extension: ".x..." makes the pages an XML dialect

    // The resource module's defaults: a plain HTML site.
    static PageTagSettings Defaults();
};

// One of the course's three fonts (page text, side bar, menu).
struct PageFont {
    CString szOpen;   // start markup, an opening font tag
    CString szClose;  // end markup
    COLORREF clrText = 0;
    COLORREF clrLink = 0;
    COLORREF clrVisited = 0;
    COLORREF clrHover = 0;  // the active-link colour
};

struct PageSettings {
    PageTagSettings tags;

    int iPrint = 0;       // printable run: one shared file, no marks or closing tags
    int iPreview = 0;     // preview run: style sheets are linked without "../"
    TextEncoding iHtmlEnc = ENC_UTF8;  // site encoding; its mark starts each page
    int iSideJs = 0;      // scripts go to separate files: unforced script wrappers write nothing
    int iFrameless = 0;   // 1: pages carry the side bar and menu inline
    int iFontMarkup = 0;  // 1: pages carry font markup and colour attributes
    int iReportMode = 0;  // results reporting: 0 none; 1, 2, 4 an LMS; 3 own
    int iChapUnits = 0;   // > 0: every chapter is an LMS unit of its own
    CString szExt = u".htm";  // page file extension of the run
    CString szSideHtml;   // side-bar and menu markup of frameless pages,
    CString szMenuHtml;   // "$path" standing for the path to the site root

    // The run's style-sheet settings: 0 none (font markup and body
    // attributes), 1 or 2 a style sheet and div layout; only a sheet of
    // mode 1 lies at the site root and is linked with "../" one level down.
    int iSheetMode = 0;
    CString szSheetName;

    // The run's graphics set: page colour, option bits (bit 0: no colour
    // attribute on the body), the no-background-picture option and the main
    // background picture.
    COLORREF clrPage = 0xFFFFFF;
    int iPageColourOpts = 0;
    int iNoBackImage = 0;
    CString szMainBackImage;

    // Course-wide header and footer texts (HTML); none when the course has
    // no such element.
    std::optional<CString> header;
    std::optional<CString> footer;
    // The printable-version option that repeats header and footer on every
    // printed page (0 without printable-version settings).
    int iPrintHeader = 0;

    // Fonts of kind 0 (page text), 1 (side bar, glossary index) and 2 (menu).
    std::optional<PageFont> font;
    std::optional<PageFont> font2;
    std::optional<PageFont> font3;

    bool SheetInUse() const { return iSheetMode > 0; }
};
