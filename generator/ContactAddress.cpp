/*
 * Turns a contact's stored address into a link target by cleaning the text and then adding a
 * scheme prefix where one is needed.
 */
#include "generator/ContactAddress.h"

#include "model/html/LinkAddress.h"
#include "model/text/StripTags.h"
#include "platform/core/Resources.h"

#include <iterator>

namespace {

// The scheme prefixes of the contact kinds 0 to 3.
constexpr UINT IDS_SCHEME_PREFIX[] = {4191, 4192, 4193, 4194};

} // namespace

CString ContactAddress(const CString& address, int kind)
{
    CString plain;
    StripTags(address, &plain, 0);
    plain.Remove(u'\r');
    plain.Remove(u'\n');
    plain.Trim();
    // The kind is checked before it indexes the table, so -1 or 4 adds no prefix.
    if (!AddressScheme(plain).IsEmpty() || kind < 0 || kind >= static_cast<int>(std::size(IDS_SCHEME_PREFIX)))
        return SafeLinkAddress(plain);
    return LoadResString(IDS_SCHEME_PREFIX[kind]) + plain;
}
