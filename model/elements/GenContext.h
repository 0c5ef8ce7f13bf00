#pragma once
// What the elements' page writers read of a generation run.
//
// The generator fills one of these from the course document when a run
// starts (and whenever it moves to another chapter) and hands it to every
// element writer in place of the document itself: the working copies of the
// style settings and the graphics set, the print flag, the course-wide
// settings elements the boxes and figures read, the folders, and the page
// skeleton whose font markup and script wrappers every page shares. The
// elements stay free of the document's own header, and tests give a writer
// exactly the run it needs.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstdio>

class CObList;
class CTovrin1Doc;
class PageSkeleton;
class cCSS;
class cClassHead;
class cGraphSet;
class cPrintable;

struct GenContext {
    // The course; only passed on, so that site texts reword the labels.
    CTovrin1Doc* doc = nullptr;
    // Font markup, the plain-HTML test and the script wrappers of the run's
    // pages. Without one there is no font markup, the pages count as plain
    // HTML and script wrappers are empty.
    const PageSkeleton* page = nullptr;
    // The run's working copies of the style settings and the graphics set.
    const cCSS* cssGen = nullptr;
    const cGraphSet* graphSetGen = nullptr;
    // The course-wide elements the writers read; null when the course has
    // none.
    const cClassHead* classHead = nullptr;
    const cPrintable* printable = nullptr;
    // The course list and the back matter, where a figure finds its sound.
    const CObList* courseList = nullptr;
    const CObList* backMatter = nullptr;

    int iPrint = 0;           // > 0: the printable version is being written
    int iCopyToChapters = 0;  // 1: a figure's media and other files go into the chapter's folder
    // The current chapter's output folder, relative to the output folder
    // (which is the current folder during a run).
    CString szChapFolder;
    CString szTempDir;  // the course's working folder, ending with '/'
    CString szProgDir;  // the program folder, ending with '/'

    // Lists and divisions instead of table cells: the layout variant is set.
    bool DivisionLayout() const;
    // Span and div classes instead of font tags: a style sheet is in use.
    // Without it the pages use table layout.
    bool ClassLayout() const;

    // The picture name of a slot of the working graphics set, counted from
    // 0; empty outside the slots or without a set.
    CString Picture(int slot) const;

    // The printable settings' option at a position counted from 0, or its
    // default when the course has no printable settings.
    int PrintOption(int index) const;

    // The page skeleton's operations, kind 0 fonts and unforced wrappers, as
    // the element writers use them: each writes its text to `file` and
    // returns it.
    CString FontStart(FILE* file) const;
    CString FontEnd(FILE* file) const;
    int IsPlainHtml() const;
    CString ScriptOpen(FILE* file) const;
    CString ScriptClose(FILE* file) const;
};
