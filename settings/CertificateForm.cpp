/*
 * Copies the certificate settings between the course's element and a plain struct, so edits stay
 * off the document until Store runs. Read creates nothing, while Store makes and registers a
 * missing element. The user-field list goes back only when CertUsesUserFields holds.
 * SplitUserFields and JoinUserFields turn that list into names and back.
 */
#include "settings/CertificateForm.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cCertif.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cUsrList.h"
#include "settings/CourseSettingElem.h"

namespace {

constexpr int kMaxUserFields = 20;

} // namespace

CertificateForm CertificateForm::Read(const CTovrin1Doc& doc)
{
    // A course without an element is read through this local default, so opening the settings adds
    // nothing to the course.
    const cCertif defaults;
    const cCertif& e = doc.p_certif ? *doc.p_certif : defaults;
    CertificateForm f;
    f.iLastTest = e.iLastTest;
    f.iBestFirst = e.iBestFirst;
    f.iShowScore = e.iShowScore;
    f.iShowDate = e.iShowDate;
    f.iUseTitle = e.iUseTitle;
    f.iCertMode = e.iCertMode;
    f.fCertPerc = e.fCertPerc;
    f.master_title = e.master_title;
    f.master_act = e.master_act;
    f.comp_title = e.comp_title;
    f.comp_act = e.comp_act;
    f.szCertLink = e.szCertLink;
    f.szCertAlert = e.szCertAlert;
    f.szCertServer = e.szCertServer;
    return f;
}

cCertif* CertificateForm::Store(CTovrin1Doc& doc) const
{
    cCertif* e = doc.p_certif;
    if (!e) {
        e = new cCertif();
        InsertCourseSetting(doc.lstElem, e);
        doc.p_certif = e;
    }
    // WriteTo overwrites the list unconditionally, so the old one is saved first and put back when
    // the learner fields are not in use.
    const CString kept = e->szCertServer;
    WriteTo(*e);
    if (!CertUsesUserFields(doc))
        e->szCertServer = kept;
    doc.SetModifiedFlag();
    return e;
}

void CertificateForm::WriteTo(cCertif& e) const
{
    e.iLastTest = iLastTest;
    e.iBestFirst = iBestFirst;
    e.iShowScore = iShowScore;
    e.iShowDate = iShowDate;
    e.iUseTitle = iUseTitle;
    e.iCertMode = iCertMode;
    e.fCertPerc = fCertPerc;
    e.master_title = master_title;
    e.master_act = master_act;
    e.comp_title = comp_title;
    e.comp_act = comp_act;
    e.szCertLink = szCertLink;
    e.szCertAlert = szCertAlert;
    e.szCertServer = szCertServer;
}

bool CertUsesUserFields(const CTovrin1Doc& doc)
{
    const cTestInfo* t = doc.p_testInfo;
    if (!t || !doc.p_usrList)
        return false;
    return OwnServerInUse(t->iReportKind, t->iServer);
}

std::vector<CString> SplitUserFields(const CString& list)
{
    std::vector<CString> names;
    int start = 0;
    // A comma ends a name rather than parting two: "a, b," gives "a" and "b", and text after the
    // last comma is not taken. The limit counts kept names, so empty pieces do not use it up.
    for (int comma = list.Find(u','); comma >= 0 && static_cast<int>(names.size()) < kMaxUserFields;
         comma = list.Find(u',', start)) {
        CString name = list.Mid(start, comma - start);
        name.Trim(u' ');
        if (!name.IsEmpty())
            names.push_back(name);
        start = comma + 1;
    }
    return names;
}

CString JoinUserFields(const std::vector<CString>& names)
{
    CString list;
    for (const CString& name : names)
        list += name + u",";
    return list;
}
