/*
 * Looks up the text of an error number in the string resources and tells the numbers that end a
 * connection from the rest; neither function keeps state.
 */
#include "platform/ftp/InternetErrors.h"

#include "platform/core/Resources.h"

CString InternetErrorText(DWORD code)
{
    // Outside 12000 to 12999 no string is looked up.
    if (code < 12000 || code > 12999)
        return CString();
    return LoadResString(code);
}

bool IsConnectionError(DWORD code)
{
    switch (code) {
    case ERROR_INTERNET_TIMEOUT:
    case ERROR_INTERNET_INTERNAL_ERROR:
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
    case ERROR_INTERNET_LOGIN_FAILURE:
    case ERROR_INTERNET_OPERATION_CANCELLED:
    case ERROR_INTERNET_CANNOT_CONNECT:
    case ERROR_INTERNET_CONNECTION_ABORTED:
    case ERROR_INTERNET_INVALID_CA:
    case ERROR_INTERNET_SECURITY_CHANNEL_ERROR:
        return true;
    default:
        return false;
    }
}
