/*
 * Splits a typed site address by successive cuts: scheme, then credentials, then host with port
 * and path. Each cut moves the start of the next, so their order matters. Both entry points share
 * one search for the end of the credentials, so the part that one strips is the part that the
 * other reads as user and password.
 */
#include "platform/ftp/FtpUrl.h"

namespace {

bool IsHostChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'.' || c == u'_';
}

// Where the "user[:password]@" part of an address ends (the "@"), or -1.
int CredentialEnd(const CString& text, int authorityStart)
{
    int end = text.Find(u'/', authorityStart);
    if (end < 0)
        end = text.GetLength();
    // The last "@" before the first slash counts, so a password may hold one: "u:p@q@host" gives
    // the password "p@q", and an "@" in the path is ignored.
    const int at = text.Left(end).ReverseFind(u'@');
    return at >= authorityStart ? at : -1;
}

} // namespace

BOOL ParseFtpUrl(const CString& input, FtpUrl& url)
{
    // Clears what an earlier call left. On FALSE the parts read before the failure stay set.
    url = FtpUrl();
    CString text = input;
    text.Trim();
    int authority = 0;
    const int scheme = text.Find(u"://");
    if (scheme >= 0) {
        url.scheme = text.Left(scheme);
        url.scheme.MakeLower();
        authority = scheme + 3;
    } else {
        url.scheme = u"ftp";
    }
    const int at = CredentialEnd(text, authority);
    if (at >= 0) {
        const CString credentials = text.Mid(authority, at - authority);
        const int colon = credentials.Find(u':');
        url.user = colon >= 0 ? credentials.Left(colon) : credentials;
        url.password = colon >= 0 ? credentials.Mid(colon + 1) : CString();
        authority = at + 1;
    }
    int slash = text.Find(u'/', authority);
    if (slash < 0)
        slash = text.GetLength();
    CString hostPort = text.Mid(authority, slash - authority);
    url.path = slash < text.GetLength() ? text.Mid(slash) : CString(u"/");
    const int colon = hostPort.Find(u':');
    if (colon >= 0) {
        const CString port = hostPort.Mid(colon + 1);
        // Five digits at most keep the value at 99999 or less, so the sum below cannot overflow.
        if (port.IsEmpty() || port.GetLength() > 5)
            return FALSE;
        int value = 0;
        for (char16_t c : port.str()) {
            if (c < u'0' || c > u'9')
                return FALSE;
            value = value * 10 + (c - u'0');
        }
        if (value < 1 || value > 65535)
            return FALSE;
        url.port = value;
        hostPort = hostPort.Left(colon);
    }
    if (hostPort.IsEmpty())
        return FALSE;
    for (char16_t c : hostPort.str())
        if (!IsHostChar(c))
            return FALSE;
    url.server = hostPort;
    return TRUE;
}

CString SiteWithoutCredentials(const CString& text)
{
    const int scheme = text.Find(u"://");
    const int authority = scheme >= 0 ? scheme + 3 : 0;
    const int at = CredentialEnd(text, authority);
    if (at < 0)
        return text;
    return text.Left(authority) + text.Mid(at + 1);
}
