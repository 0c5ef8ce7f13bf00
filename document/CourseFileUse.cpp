#include "document/CourseFileUse.h"

#include "document/CTovrin1Doc.h"
#include "document/masters/MasterCopy.h"
#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cMaster.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/ProjectFileName.h"
#include "platform/core/FileSystem.h"

#include <set>
#include <unordered_set>
#include <utility>

namespace {

const CString kNamedInRoot;
const CString kNamedInImages = u"images/";

CString LastComponent(CString name)
{
    name.Replace(u'\\', u'/');
    return name.Mid(name.ReverseFind(u'/') + 1);
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Calls `named` with `text`, trimmed, as a file of `folder` when it is at
// least `shortest` characters long and no address on the web.
bool Offer(const NamedFileVisit& named, const CString& folder, const CString& text, int shortest = 1)
{
    const int length = text.GetLength();
    if (length > 0 && (IsBlank(text[0]) || IsBlank(text[length - 1]))) {
        CString trimmed = text;
        trimmed.Trim();
        return Offer(named, folder, trimmed, shortest);
    }
    return length >= shortest && text.Find(u"://") < 0 && named(folder, text);
}

bool FigureFiles(const cFigBull& figure, const NamedFileVisit& named)
{
    if (figure.iKind != FIG_ADDRESS && figure.iKind != FIG_HTML && Offer(named, kNamedInRoot, figure.szFile))
        return true;
    const CString& others = figure.szOtherFiles;
    for (int start = 0; start < others.GetLength();) {
        int bar = others.Find(u'|', start);
        if (bar < 0)
            bar = others.GetLength();
        if (Offer(named, kNamedInRoot, others.Mid(start, bar - start)))
            return true;
        start = bar + 1;
    }
    return false;
}

// The pictures the author gave the graphics set's slots, from the course's
// images/: a button pair goes by its first slot's origin.
bool GraphicsSetFiles(const cGraphSet& set, const NamedFileVisit& named)
{
    for (int slot = 0; slot < cGraphSet::kSlotCount; ++slot) {
        if (DecidingNumber(set, slot) == cGraphSet::FROM_AUTHOR &&
            Offer(named, kNamedInImages, set.szFile[static_cast<std::size_t>(slot)]))
            return true;
    }
    return false;
}

template <class Visit>
void ForEachElem(const CTovrin1Doc& doc, Visit visit)
{
    for (const CObList* list : {&doc.lstElem, &doc.lstElem2}) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            if (const auto* elem = static_cast<const cElem*>(list->GetNext(pos)))
                visit(*elem);
        }
    }
}

} // namespace

bool ForEachNamedFile(const cElem& elem, const NamedFileVisit& named)
{
    // By the type code, which every element of a course carries: the open
    // asks this of every element of a large course.
    switch (elem.GetType()) {
    case FIGBULL: case FIGURE: case LOGO1: case LOGO2: case GLOSSFIG:
        return FigureFiles(static_cast<const cFigBull&>(elem), named);
    case AUDIO: case AUDIO1: case AUDIO2: case GLOSSAUDIO: {
        const auto& sound = static_cast<const cAudio&>(elem);
        // A sound that plays from an address has none in the course.
        return sound.iPlayMode == 0 && Offer(named, kNamedInRoot, sound.szFile);
    }
    case DDHEAD:
        // A single character stands for no picture, as the page writer reads it.
        return Offer(named, kNamedInRoot, static_cast<const cDDHead&>(elem).szUrl2, 2);
    case TSTHEAD: {
        const auto& head = static_cast<const cTstHead&>(elem);
        return Offer(named, kNamedInRoot, head.szLinkImage) || Offer(named, kNamedInRoot, head.szLinkImage2);
    }
    case TSTQUEST: {
        const auto& question = static_cast<const cTstQuest&>(elem);
        return Offer(named, kNamedInRoot, question.szPicture, 2) || Offer(named, kNamedInRoot, question.szTargetPicture, 2);
    }
    case MASTER: {
        const auto& master = static_cast<const cMaster&>(elem);
        return Offer(named, kNamedInImages, master.szPicture1) || Offer(named, kNamedInImages, master.szPicture2);
    }
    case GRAPHSET:
        return GraphicsSetFiles(static_cast<const cGraphSet&>(elem), named);
    default:
        return false;
    }
}

bool CourseNamesFile(const CTovrin1Doc& doc, const NamedFile& file, const cElem* except, const cElem* except2)
{
    const CString wanted = LastComponent(CString(file.name).Trim());
    if (wanted.IsEmpty())
        return false;
    const NamedFileVisit same = [&](const CString& folder, const CString& named) {
        return folder == file.folder && LastComponent(named).CompareNoCase(wanted) == 0;
    };
    bool found = false;
    ForEachElem(doc, [&](const cElem& elem) {
        found = found || (&elem != except && &elem != except2 && ForEachNamedFile(elem, same));
    });
    return found;
}

bool CourseNamesFile(const CTovrin1Doc& doc, const CString& name, const cElem* except, const cElem* except2)
{
    return CourseNamesFile(doc, NamedFile{kNamedInRoot, name}, except, except2);
}

std::vector<NamedFile> CourseFileNames(const CTovrin1Doc& doc)
{
    NamedFileList files;
    for (const bool backMatter : {false, true}) {
        const CObList& list = backMatter ? doc.lstElem2 : doc.lstElem;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            if (const auto* elem = static_cast<const cElem*>(list.GetNext(pos)))
                files.Add(*elem, backMatter);
        }
    }
    return files.Files();
}

std::vector<CString> UnresolvedFiles(const std::vector<NamedFile>& files, const CString& workDir)
{
    std::vector<CString> lost;
    for (const NamedFile& file : files) {
        const CString name = file.folder + file.name;
        if (!IsSafeProjectFileName(name) || !PathExists(workDir + name))
            lost.push_back(name);
    }
    return lost;
}

void NamedFileList::Add(const cElem& elem, bool backMatter)
{
    const NamedFileVisit note = [&](const CString& folder, const CString& named) {
        // As written: the site looks the name up as it stands, so a whole
        // path is a name of its own even where another element names a file
        // of its last component.
        if (m_written[backMatter][folder.IsEmpty() ? 0 : 1].insert(named).second)
            m_files[backMatter].push_back(NamedFile{folder, named});
        return false;
    };
    ForEachNamedFile(elem, note);
}

std::vector<NamedFile> NamedFileList::Files() const
{
    std::vector<NamedFile> files;
    std::set<std::pair<CString, CString>> seen;
    for (const std::vector<NamedFile>& list : m_files) {
        for (const NamedFile& file : list) {
            if (seen.emplace(file.folder, file.name).second)
                files.push_back(file);
        }
    }
    return files;
}
