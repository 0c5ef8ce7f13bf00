/*
 * Keeps the list of master files to choose from and reports what a loaded master holds. Entries
 * are bare file names for files in the user's or the program's plan/ folder and full paths for
 * others; EntryOf makes that form and PathOf turns it back into a path. The vector stays sorted
 * without regard to case, since Build and Add put entries in through Insert. An entry's index
 * doubles as the row the dialog selects.
 */
#include "appearance/MasterChoices.h"

#include "document/ProgramFolder.h"
#include "model/elements/ElemType.h"
#include "model/elements/cMaster.h"
#include "platform/core/CFileFind.h"
#include "platform/core/CObList.h"
#include "platform/core/FileSystem.h"

#include <algorithm>

namespace {

constexpr int kLongEntry = 40;

CString Normal(CString path)
{
    path.Replace(u'\\', u'/');
    return path;
}

} // namespace

MasterList::MasterList(const CString& progDir) : m_progDir(progDir) {}

CString MasterList::SaveFolder()
{
    // The name x.lxf only serves to get the folder's path: cutting its 5 characters leaves a path
    // ending in plan/.
    const CString file = ProgramFileToWrite(u"plan/x.lxf");
    return file.IsEmpty() ? CString() : file.Left(file.GetLength() - 5);
}

CString MasterList::EntryOf(CString path) const
{
    path = Normal(path);
    const CString folder = path.Left(path.ReverseFind(u'/') + 1);
    const CString user = UserProgramFolder();
    if (folder.CompareNoCase(m_progDir + u"plan/") == 0 || (!user.IsEmpty() && folder.CompareNoCase(user + u"plan/") == 0))
        return path.Mid(folder.GetLength());
    return path;
}

int MasterList::Insert(const CString& entry)
{
    // The search needs the vector sorted by this same comparison, and it puts an equal entry after
    // those already there.
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), entry,
                                     [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    return static_cast<int>(m_entries.insert(at, entry) - m_entries.begin());
}

void MasterList::Build(const CString& defaultMaster)
{
    m_entries.clear();
    const CString user = UserProgramFolder();
    // The user's folder comes first, so a program master of the same name adds no second entry.
    for (const CString& folder : {user.IsEmpty() ? CString() : user + u"plan/", m_progDir + u"plan/"}) {
        if (folder.IsEmpty())
            continue;
        CFileFind finder;
        BOOL more = finder.FindFile(folder + u"*.lxf");
        while (more) {
            more = finder.FindNextFile();
            if (finder.IsDirectory() || finder.IsDots())
                continue;
            const CString name = finder.GetFileName();
            const bool known = std::any_of(m_entries.begin(), m_entries.end(),
                                           [&name](const CString& e) { return e.CompareNoCase(name) == 0; });
            if (!known)
                Insert(name);
        }
    }
    // A stored default gets an entry of its own only when it is a path outside both master
    // folders; a bare name or a file inside them is left to the scan above.
    const CString stored = Normal(defaultMaster);
    if (stored.Find(u'/', 1) > 0 && EntryOf(stored) == stored)
        Insert(stored);
}

int MasterList::Add(const CString& path)
{
    const CString entry = EntryOf(path);
    for (int i = static_cast<int>(m_entries.size()) - 1; i >= 0; --i)
        if (m_entries[static_cast<std::size_t>(i)].CompareNoCase(entry) == 0)
            return i;
    return Insert(entry);
}

int MasterList::DefaultIndex(const CString& defaultMaster) const
{
    if (m_entries.empty())
        return -1;
    if (defaultMaster.IsEmpty())
        return 0;
    const CString entry = EntryOf(defaultMaster);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].CompareNoCase(entry) == 0)
            return static_cast<int>(i);
    return 0;
}

CString MasterList::PathOf(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return CString();
    const CString& entry = m_entries[static_cast<std::size_t>(index)];
    // Bare names contain no slash, so a slash marks a full path that needs no lookup.
    if (entry.Find(u'/') >= 0)
        return entry;
    return ProgramFileToRead(m_progDir, u"plan/" + entry);
}

CString MasterList::Display(const CString& entry)
{
    // A 50-character path becomes 7 + 3 + 30 = 40 characters, the length up to which entries are
    // shown whole.
    if (entry.GetLength() > kLongEntry && entry.ReverseFind(u'/') > 4)
        return entry.Left(7) + u"..." + entry.Right(30);
    return entry;
}

MasterSurvey SurveyMaster(const CObList& master)
{
    MasterSurvey survey;
    for (POSITION pos = master.GetHeadPosition(); pos;) {
        const auto* elem = static_cast<const cElem*>(master.GetNext(pos));
        // This stays -1 for types that are expected but belong to no part, such as VERSION, and
        // for unknown ones, which are collected. The record points into the given list, so it must
        // not be used after the list is emptied.
        int part = -1;
        switch (elem->iType) {
        case COLORS:
        case TSTCOLORS: part = MO_COLORS; break;
        case FONT:
        case FONT2:
        case FONT3: part = MO_FONTS; break;
        case HTMLHEAD: part = MO_HTMLHEAD; break;
        case GRAPHSET: part = MO_GRAPHICS; break;
        case HEADER:
        case FOOTER: part = MO_HEADFOOT; break;
        case REGINFO:
        case TXTLIST: part = MO_REGTEXTS; break;
        case LOGOS:
        case LOGO1:
        case LOGO2:
        case AUDIO1:
        case AUDIO2: part = MO_LOGOS; break;
        case CSS: part = MO_CSS; break;
        case CERTIF: part = MO_CERTIF; break;
        case MASTER: survey.record = static_cast<const cMaster*>(elem); break;
        case VERSION:
        case CLASSHEAD:
        case AUTHOR:
        case TESTINFO2: break;
        default: survey.unexpected.push_back(elem->iType); break;
        }
        if (part >= 0)
            survey.parts[static_cast<std::size_t>(part)] = 1;
    }
    return survey;
}
