#include "generator/ContactAddress.h"

#include "model/text/StripTags.h"
#include "platform/core/Resources.h"

#include <iterator>

namespace {

// The scheme prefixes of the contact kinds 0 to 3.
constexpr UINT IDS_SCHEME_PREFIX[] = {4191, 4192, 4193, 4194};

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

bool HasUrlScheme(const CString& address)
{
    if (address.IsEmpty() || !IsAsciiLetter(address[0]))
        return false;
    for (int i = 1; i < address.GetLength(); ++i) {
        const char16_t c = address[i];
        if (c == u':')
            return true;
        if (!IsAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    return false;
}

CString ContactAddress(const CString& address, int kind)
{
    CString plain;
    StripTags(address, &plain, 0);
    plain.Remove(u'\r');
    plain.Remove(u'\n');
    plain.Trim();
    if (HasUrlScheme(plain) || kind < 0 || kind >= static_cast<int>(std::size(IDS_SCHEME_PREFIX)))
        return plain;
    return LoadResString(IDS_SCHEME_PREFIX[kind]) + plain;
}
