#pragma once
// The certificate settings without a window: a private copy of the course's
// certificate element that the dialog edits and stores back in one step,
// and the list of learner fields printed on the certificate.

#include "platform/core/CString.h"

#include <vector>

class CTovrin1Doc;
class cCertif;

struct CertificateForm {
    // The course's element, or a new element's defaults.
    static CertificateForm Read(const CTovrin1Doc& doc);
    // Into the course's element, made (before the first chapter) when the
    // course has none; the user-field list only when the boxes are in use.
    // Marks the course modified and returns the element.
    cCertif* Store(CTovrin1Doc& doc) const;
    // Every value into the element, the user-field list too.
    void WriteTo(cCertif& e) const;

    int iLastTest = 0;
    int iBestFirst = 0;
    int iShowScore = 1;
    int iShowDate = 1;
    int iUseTitle = 0;
    int iCertMode = 0;
    float fCertPerc = 80.0f;
    CString master_title;
    CString master_act;
    CString comp_title;
    CString comp_act;
    CString szCertLink;
    CString szCertAlert;
    CString szCertServer;   // the user-field list
};

// The user list's fields can be printed on the certificate: the course's
// own test server records the learners (server testing on, reporting kind 0
// or 3) and the course has a user list.
bool CertUsesUserFields(const CTovrin1Doc& doc);

// The names of a user-field list: each piece followed by ",", trimmed,
// empty pieces dropped, at most 20.
std::vector<CString> SplitUserFields(const CString& list);
// The list of the given names, each followed by ",".
CString JoinUserFields(const std::vector<CString>& names);
