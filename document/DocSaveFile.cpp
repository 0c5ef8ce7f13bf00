// Writing the course lists as a project file's records.

#include "document/CTovrin1Doc.h"

#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"
#include "model/elements/cVersion.h"
#include "document/DocTextIds.h"
#include "document/project/ElemFactory.h"
#include "document/project/ProjectMessages.h"

namespace {

// Whether a record of the code is written from the course list (first) or
// from the back matter. LOGOS is only read: the reader turns it into the
// two logo figures.
bool WrittenFrom(int code, bool courseList)
{
    const ElemTypeInfo* info = FindElemType(code);
    if (!info || !FindElemCreator(code) || code == LOGOS)
        return false;
    if (info->list == ElemList::Either)
        return true;
    return info->list == (courseList ? ElemList::Course : ElemList::BackMatter);
}

} // namespace

int CTovrin1Doc::SaveFile(FILE* file, const CObList* list1, const CObList* list2) const
{
    if (!list1)
        list1 = &lstElem;
    if (!list2)
        list2 = &lstElem2;

    CString version;
    version.LoadString(IDS_PROGRAM_VERSION);
    for (POSITION pos = list1->GetHeadPosition(); pos;) {
        const auto* elem = static_cast<const cElem*>(list1->GetNext(pos));
        if (!WrittenFrom(elem->iType, true)) {
            ReportInternalFault(u"SaveFile:Element %ld not found", elem->iType);
            continue;
        }
        if (elem->iType == VERSION) {
            // The record names the program that writes it; the course keeps
            // the version it was read as until a save of its own.
            cVersion stamped;
            stamped.iSave = elem->iSave;
            stamped.SetText(version);
            stamped.WriteText(file);
            continue;
        }
        const ElemCreator* creator = FindElemCreator(elem->iType);
        if (creator->write)
            creator->write(elem, file, *this);
        else
            elem->WriteText(file);
    }
    if (list2 == list1)
        return 0;
    for (POSITION pos = list2->GetHeadPosition(); pos;) {
        const auto* elem = static_cast<const cElem*>(list2->GetNext(pos));
        if (!WrittenFrom(elem->iType, false)) {
            ReportInternalFault(u"SaveFile:List 2 Element %ld not found", elem->iType);
            continue;
        }
        elem->WriteText(file);
    }
    return 0;
}
