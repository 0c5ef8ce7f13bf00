#pragma once
// What this copy of the program knows of a course's files on disk, so that
// it never writes over work it has not seen: the project as it read or last
// wrote it (another running copy, or any other program, may have saved over
// it since), the autosave copies of other work the author knows of (kept
// for later at the open, or told of since), and the autosave copy this copy
// wrote (or took on when the author opened its work): the only one it ever
// writes over or removes, and only while the file still holds what it held
// then.

#include "platform/core/CString.h"
#include "platform/core/FileStamp.h"

#include <algorithm>
#include <vector>

struct ProjectOnDisk {
    CString project;
    FileStamp projectStamp;
    std::vector<CString> otherWorkKnown;
    CString ownAutosave;
    FileStamp ownAutosaveStamp;
    // An autosave that could not be written was told: once for the course.
    bool autosaveFailureTold = false;
    // What the last autosave period found to tell the author, waiting for
    // a moment when a box may come: the text, its icon, and the other work
    // it tells of (empty: it tells that the autosave was not written).
    struct AutosaveNote {
        CString text;
        UINT icon = 0;
        CString otherWork;
    };
    std::vector<AutosaveNote> autosaveNotes;

    // Notes the project file at `path` as this copy read or wrote it: as it
    // is now, or as `stamp` says it was when it was read.
    void Saw(const CString& path) { Saw(path, FileStamp::Of(path)); }
    void Saw(const CString& path, const FileStamp& stamp)
    {
        project = path;
        projectStamp = stamp;
    }

    // Whether the file at `path` is not the one this copy last saw there:
    // another program wrote, replaced or removed it since. A path this
    // copy never read or wrote is never called changed.
    bool ChangedSince(const CString& path) const
    {
        return !project.IsEmpty() && path == project && !FileStamp::Of(path).SameBytes(projectStamp);
    }

    // Notes the autosave copy at `path` as this copy's own, holding what
    // `stamp` says; an empty path: none.
    void OwnAutosave(const CString& path, const FileStamp& stamp)
    {
        ownAutosave = path;
        ownAutosaveStamp = stamp;
    }

    // Notes that the author knows the autosave copy at `path` holds work
    // that is not in this course; true the first time only.
    bool KnowOtherWork(const CString& path)
    {
        if (std::find(otherWorkKnown.begin(), otherWorkKnown.end(), path) != otherWorkKnown.end())
            return false;
        otherWorkKnown.push_back(path);
        return true;
    }

    // Whether the file at `path` is this copy's own autosave copy and still
    // holds what it held then: no other running copy wrote over it since.
    bool HoldsOwnAutosave(const CString& path) const
    {
        return !ownAutosave.IsEmpty() && path == ownAutosave && ownAutosaveStamp.exists &&
               FileStamp::Of(path).SameBytes(ownAutosaveStamp);
    }
};
