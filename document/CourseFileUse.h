#pragma once
// The files of the course's working folder that its elements name by a field
// of their own, listed in one place: the run copies the graphics set's own
// pictures into the site by it, a paste brings along what the pasted
// elements name by it, an editor asks it before it deletes a picture or
// sound it replaces (so that a file two places share survives the change of
// one of them), and an open that may have lost files from a damaged file
// list names by it each one the course still needs.

#include "platform/core/CString.h"

#include <functional>
#include <vector>

class CTovrin1Doc;
class cElem;

// A file of the course: the folder of the working folder it lies in (empty
// for the working folder itself, or "images/") and its name.
struct NamedFile {
    CString folder;
    CString name;
};

// What ForEachNamedFile calls with each file: its folder, as NamedFile has
// it, and its name as the element writes it, trimmed; true stops the walk.
using NamedFileVisit = std::function<bool(const CString& folder, const CString& name)>;

// Calls `named` with each file `elem` names, in the order of its fields,
// until it returns true; whether one did. A figure names its file (unless
// it is an address or raw HTML) and its accompanying files; a sound its
// clip (unless it plays from an address); a drill-down head its roll-over
// picture; a test head its link's two pictures; a test question its two
// pictures; the master record its two pictures and the graphics set each
// picture the author gave a slot (both in images/). A web address names no
// file. Asked of every element of a large course at its open: it copies no
// name that needs no trimming.
bool ForEachNamedFile(const cElem& elem, const NamedFileVisit& named);

// True when an element of the course list or the back-matter list, other
// than `except` and `except2`, names `name` (its last path component,
// compared without regard to case).
bool CourseNamesFile(const CTovrin1Doc& doc, const CString& name, const cElem* except, const cElem* except2 = nullptr);

// Every file the course's elements name, each once (by folder and last path
// component), in the order of the course: what a course needs its file list
// to bring back.
std::vector<NamedFile> CourseFileNames(const CTovrin1Doc& doc);
