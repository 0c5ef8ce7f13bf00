#include "document/CourseFileUse.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cAudio.h"
#include "model/elements/cFigBull.h"

#include <set>

namespace {

CString LastComponent(CString name)
{
    name.Trim();
    name.Replace(u'\\', u'/');
    return name.Mid(name.ReverseFind(u'/') + 1);
}

// Calls `named` with each file the element names (as written), until it
// returns true; whether one did.
template <class Named>
bool AnyNamedFile(const cElem& elem, Named named)
{
    if (const auto* figure = dynamic_cast<const cFigBull*>(&elem)) {
        if (named(figure->szFile))
            return true;
        CString rest = figure->szOtherFiles;
        while (!rest.IsEmpty()) {
            const int bar = rest.Find(u'|');
            if (named(bar < 0 ? rest : rest.Left(bar)))
                return true;
            rest = bar < 0 ? CString() : rest.Mid(bar + 1);
        }
    } else if (const auto* sound = dynamic_cast<const cAudio*>(&elem)) {
        return named(sound->szFile);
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

bool CourseNamesFile(const CTovrin1Doc& doc, const CString& name, const cElem* except, const cElem* except2)
{
    const CString wanted = LastComponent(name);
    if (wanted.IsEmpty())
        return false;
    bool found = false;
    ForEachElem(doc, [&](const cElem& elem) {
        found = found || (&elem != except && &elem != except2 &&
                          AnyNamedFile(elem, [&](const CString& named) {
                              return LastComponent(named).CompareNoCase(wanted) == 0;
                          }));
    });
    return found;
}

std::vector<CString> CourseFileNames(const CTovrin1Doc& doc)
{
    std::vector<CString> names;
    std::set<CString> seen;
    ForEachElem(doc, [&](const cElem& elem) {
        AnyNamedFile(elem, [&](const CString& named) {
            const CString name = LastComponent(named);
            // A web address names no file of the course.
            if (!name.IsEmpty() && named.Find(u"://") < 0 && seen.insert(name).second)
                names.push_back(name);
            return false;
        });
    });
    return names;
}
