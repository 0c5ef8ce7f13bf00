#pragma once
// What every metadata record's contribution holds after its role: the
// author as a vCard (the course's author name when it has one, and `org`)
// and the record's date, each tag in the record's namespace, `prefix`
// ("imsmd:", or empty for the default one).

#include "platform/core/CString.h"

class XmlOut;
struct PackageValues;

void WriteContributeEntity(XmlOut& out, const CString& prefix, const PackageValues& v, const CString& org);
