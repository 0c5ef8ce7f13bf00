/*
 * Gives the tests in the course's element list their parameter elements and settles the names.
 * AssignTestNames first finds the highest number in use, then walks the test heads to add missing
 * elements and fill empty names, and last walks the parameter elements in list order to replace
 * repeated names. Both walks draw from one counter, which also shows whether anything changed.
 */
#include "document/TestNames.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cTestInfo2.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Two names count as equal when these forms match: " Tst 1.a" gives "tst_1_a". Only leading blanks
// go; a trailing blank becomes "_".
CString Normalised(CString name)
{
    name.TrimLeft();
    name.MakeLower();
    name.Replace(u'.', u'_');
    name.Replace(u' ', u'_');
    return name;
}

CString NumberedName(long& next)
{
    CString name;
    name.Format(u"tst%05ld", next++);
    return name;
}

} // namespace

long NextTestNumber(const CObList& list)
{
    long largest = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* elem = static_cast<cElem*>(list.GetNext(pos));
        if (elem->GetType() != TSTPARM)
            continue;
        const CString name = static_cast<cTstParm*>(elem)->GetTestName();
        if (name.GetLength() != 8 || name.Left(3) != u"tst")
            continue;
        long number = 0;
        bool digits = true;
        // The loop ends at the first character that is no digit, and the flag then keeps the
        // spoiled sum out: "tst00012" counts as 12, "tst0001x" not at all.
        for (int i = 3; i < 8 && digits; ++i) {
            digits = name[i] >= u'0' && name[i] <= u'9';
            number = number * 10 + (name[i] - u'0');
        }
        if (digits && number > largest)
            largest = number;
    }
    return largest + 1;
}

void AssignTestNames(CTovrin1Doc& doc)
{
    CObList& list = doc.lstElem;
    long next = NextTestNumber(list);
    const long first = next;
    std::vector<cTstParm*> parms;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the head's own position is kept for InsertAfter. A new element
        // then lies before pos, and this walk does not meet it.
        const POSITION head = pos;
        auto* elem = static_cast<cElem*>(list.GetNext(pos));
        if (elem->GetType() != TSTHEAD)
            continue;
        cTstParm* parm = nullptr;
        for (POSITION scan = pos; scan && !parm;) {
            auto* here = static_cast<cElem*>(list.GetNext(scan));
            const int type = here->GetType();
            if (type == CHAPHEAD || type == PAGEHEAD || type == TSTJUMP)
                break;
            if (type == TSTPARM)
                parm = static_cast<cTstParm*>(here);
        }
        if (!parm) {
            parm = new cTstParm;
            parm->SetTestName(NumberedName(next));
            list.InsertAfter(head, parm);
        } else {
            CString name = parm->GetTestName();
            name.TrimLeft();
            if (name.IsEmpty())
                parm->SetTestName(NumberedName(next));
        }
    }
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* elem = static_cast<cElem*>(list.GetNext(pos));
        if (elem->GetType() == TSTPARM)
            parms.push_back(static_cast<cTstParm*>(elem));
    }
    // A name equal to an earlier test's gives way; earlier names are final
    // by the time a later one is looked at.
    std::set<std::u16string> earlier;
    for (cTstParm* parm : parms) {
        if (earlier.count(Normalised(parm->GetTestName()).str()))
            parm->SetTestName(NumberedName(next));
        // The name is read again here because the line above may have replaced it.
        earlier.insert(Normalised(parm->GetTestName()).str());
    }
    // Every element made and every name given took a number.
    if (next != first)
        doc.SetModifiedFlag();
}
