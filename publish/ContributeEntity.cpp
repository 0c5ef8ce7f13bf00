/*
 * Builds the card as one string first, so that the FN line can be left out when there is no name
 * while the ORG line stays, then writes card and date as two sibling elements into the element the
 * caller has open.
 */
#include "publish/ContributeEntity.h"

#include "publish/PackageValues.h"
#include "publish/XmlOut.h"

void WriteContributeEntity(XmlOut& out, const CString& prefix, const PackageValues& v, const CString& org)
{
    const auto tag = [&](const char16_t* name) { return prefix + name; };
    out.Open(tag(u"centity").GetString());
    CString card = u"BEGIN:vCard\n";
    if (!v.vcardName.IsEmpty())
        card += u"FN:" + v.vcardName + u"\n";
    card += u"ORG:" + org + u"\nEND:vCard";
    out.Leaf(tag(u"vcard").GetString(), card);
    out.Close(tag(u"centity").GetString());
    out.Open(tag(u"date").GetString());
    out.Leaf(tag(u"datetime").GetString(), v.date);
    out.Close(tag(u"date").GetString());
}
