#include "document/CourseFileUse.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cAudio.h"
#include "model/elements/cFigBull.h"

namespace {

CString LastComponent(CString name)
{
    name.Trim();
    name.Replace(u'\\', u'/');
    return name.Mid(name.ReverseFind(u'/') + 1);
}

bool SameName(const CString& named, const CString& wanted)
{
    return LastComponent(named).CompareNoCase(wanted) == 0;
}

bool ElemNames(const cElem& elem, const CString& wanted)
{
    if (const auto* figure = dynamic_cast<const cFigBull*>(&elem)) {
        if (SameName(figure->szFile, wanted))
            return true;
        CString rest = figure->szOtherFiles;
        while (!rest.IsEmpty()) {
            const int bar = rest.Find(u'|');
            const CString one = bar < 0 ? rest : rest.Left(bar);
            if (SameName(one, wanted))
                return true;
            rest = bar < 0 ? CString() : rest.Mid(bar + 1);
        }
    } else if (const auto* sound = dynamic_cast<const cAudio*>(&elem)) {
        return SameName(sound->szFile, wanted);
    }
    return false;
}

} // namespace

bool CourseNamesFile(const CTovrin1Doc& doc, const CString& name, const cElem* except, const cElem* except2)
{
    const CString wanted = LastComponent(name);
    if (wanted.IsEmpty())
        return false;
    for (const CObList* list : {&doc.lstElem, &doc.lstElem2}) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const auto* elem = static_cast<const cElem*>(list->GetNext(pos));
            if (elem && elem != except && elem != except2 && ElemNames(*elem, wanted))
                return true;
        }
    }
    return false;
}
