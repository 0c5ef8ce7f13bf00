#pragma once
// What the master-course dialog works with, without its window: the list
// of master files (the user's and the program's "plan/" folders, and a
// default stored elsewhere), how an entry is shown, which entry is the
// default, and which parts a loaded master holds.

#include "document/masters/MasterSaveRequest.h"
#include "platform/core/CString.h"

#include <array>
#include <vector>

class CObList;
class cMaster;

class MasterList {
public:
    explicit MasterList(const CString& progDir);

    // Lists the "*.lxf" files of the master folders by file name, and the
    // default master (the stored "defmaster" value) by its full path when
    // it lies elsewhere; sorted without regard to case.
    void Build(const CString& defaultMaster);
    // The entry naming the path: its file name when it lies in a master
    // folder, else the path. Inserted in sorted place unless an equal
    // entry exists (the last such is taken); returns its index.
    int Add(const CString& path);
    // The entry of the stored default, or the first; -1 with no entries.
    int DefaultIndex(const CString& defaultMaster) const;
    // The file an entry names.
    CString PathOf(int index) const;
    // The text the list shows for an entry: a long path is shortened to its
    // first 7 and last 30 characters.
    static CString Display(const CString& entry);

    // Where saved masters go (the user's "plan/" folder), created.
    static CString SaveFolder();

    const std::vector<CString>& Entries() const { return m_entries; }

private:
    // The entry that stands for a path: a bare name for the master folders.
    CString EntryOf(CString path) const;
    int Insert(const CString& entry);

    CString m_progDir;
    std::vector<CString> m_entries;
};

// The parts a master's elements belong to, the master record among them,
// and the types that belong to no part (for the message naming each).
struct MasterSurvey {
    std::array<int, MO_COUNT> parts{};
    const cMaster* record = nullptr;
    std::vector<int> unexpected;
};
MasterSurvey SurveyMaster(const CObList& master);
