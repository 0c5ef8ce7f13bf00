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
#include <unordered_set>
#include <vector>

class CTovrin1Doc;
class cElem;

// A file of the course: the folder of the working folder it lies in (empty
// for the working folder itself, or "images/") and its name as the element
// writes it, which the site looks up as it stands.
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
// than `except` and `except2`, names the file `file.name` (its last path
// component, compared without regard to case) of the folder `file.folder`
// ("" or "images/"). Every place that deletes a file it replaces asks this
// after it stored the new name, so that a file another place still names
// stays.
bool CourseNamesFile(const CTovrin1Doc& doc, const NamedFile& file, const cElem* except = nullptr,
                     const cElem* except2 = nullptr);
// The same for a file of the working folder itself.
bool CourseNamesFile(const CTovrin1Doc& doc, const CString& name, const cElem* except, const cElem* except2 = nullptr);

// Every file the course's elements name, each once (by folder and name as
// written), in the order of the course: what a course needs its file list
// to bring back.
std::vector<NamedFile> CourseFileNames(const CTovrin1Doc& doc);

// Of `files`, the names the site cannot look up in the working folder
// `workDir`: a name that is gone, and one that is no name inside the folder
// (a whole path, one leaving the folder); each as the course writes it.
std::vector<CString> UnresolvedFiles(const std::vector<NamedFile>& files, const CString& workDir);

// CourseFileNames gathered element by element, as the elements are met: an
// open notes each element as it puts it in its list, while the element is
// at hand, rather than go through a large course once more afterwards, when
// every element has to be fetched from memory again.
class NamedFileList {
public:
    // Notes the files `elem` names, an element of the back-matter list or
    // of the course list, each list's in its order.
    void Add(const cElem& elem, bool backMatter);
    // The files, as CourseFileNames gives them for the elements added.
    std::vector<NamedFile> Files() const;

private:
    // A large course names the same few files again and again: a name met
    // before, as written, is passed over before it is taken apart.
    std::unordered_set<CString> m_written[2][2]; // by list and folder
    std::vector<NamedFile> m_files[2];           // by list
};
