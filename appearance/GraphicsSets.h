#pragma once
// The set operations of the graphics pages on the course's graphics set
// element and its working images/ folder: applying a set, copying one into
// the course, clearing every slot, and saving the course's pictures as a
// set. Own pictures (slot state 1) are never touched by applying a set.
// Set pictures are read from the set's folder; the working images/ folder
// holds the course's own and copied pictures and the master's previews.

#include "model/elements/cGraphSet.h"
#include "platform/core/CString.h"

#include <vector>

class CTovrin1Doc;
class cClassHead;

// Where the operations read and write.
struct GraphicsFolders {
    CString progDir;             // the program folder, ending with '/'
    CString workDir;             // the course's working folder, ending with '/'
    std::vector<CString> keep;   // names in the working images/ a reset leaves (previews)

    // The document's folders, keeping its master's preview pictures.
    static GraphicsFolders Of(const CTovrin1Doc& doc);
};

// The folder (ending with '/') the numbered pictures are read from: the
// course set's folder for the set's own, which are named within it, else
// the folder of the picture the author chose. Empty: none.
CString NumberedPicturesFolder(const cGraphSet& set, const CString& progDir);
// The numbered pictures are named from 1 to this.
constexpr int kNumberedPictures = 60;

// The typed set name cleaned: leading white space removed, every blank,
// '\' and '/' turned into '_'.
CString CleanSetName(const CString& typed);

// The slot state that decides a slot: its own, or its pair's first slot's.
int GoverningState(const cGraphSet& set, int slot);
// Sets the deciding state: the pair's first slot's, or the slot's own.
void SetGoverningState(cGraphSet& set, int slot, int state);

// Every slot whose deciding state is not 1 loses its name and gets state 0;
// numbered pictures not chosen by the author are dropped.
void ResetNonOwnSlots(cGraphSet& set);

// Makes `name` the course's set (empty: the standard set) and names its
// slots from the set's folder and list. A set whose folder is missing or
// whose list cannot be read leaves only the author's own slots.
void ApplyGraphicsSet(cGraphSet& set, const GraphicsFolders& folders, const CString& name);

// Copies the set `name` (empty: the standard set) into the course: every
// slot not the author's own gets the set's picture in the working images/
// and state 1; numbered pictures come too. Afterwards the course no longer
// depends on the set.
void CopyGraphicsSetIn(cGraphSet& set, const GraphicsFolders& folders, const CString& name);

// Deletes the plain files of the working images/ folder but the kept ones.
void DeleteWorkingImages(const GraphicsFolders& folders);

// Clears every slot and the numbered pictures, applies the set `name` again
// and empties the working images/ folder.
void ResetAllSlots(cGraphSet& set, const GraphicsFolders& folders, const CString& name);

// Saving the course's pictures as the set `name`, which `exists` tells is
// a listed set. The set is written to the user's program folder. On a
// failure `failedPath` names what could not be made, copied or written.
struct SaveSetResult {
    bool saved = false;
    CString failedPath;
};
SaveSetResult SaveCourseAsSet(const cGraphSet& course, const GraphicsFolders& folders, const CString& name,
                              bool exists);

// The course's graphics set element, made when it has none: reset, placed
// before the first registration, author, chapter, page, test, certificate,
// user-list or course-texts element (at the end when that comes first or
// there is none); the registration colour takes the title colour.
cGraphSet& EnsureGraphicsSet(CTovrin1Doc& doc);

// Writes the course head's colours and sizes under the application's key as
// the layout defaults of new courses.
void WriteLayoutDefaults(const cClassHead& head);
