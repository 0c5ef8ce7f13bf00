/*
 * Picks the list's file name: the course overload passes on szScriptUrl2, or an empty name without
 * settings, and the other trims and checks it.
 */
#include "document/UserListName.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cTestInfo.h"
#include "platform/core/PlainFileName.h"
#include "platform/ftp/FtpConnection.h"

CString UserListFileName(const CString& configured)
{
    CString name = configured;
    name.Trim();
    return IsPlainFileName(name) ? name : CString(u"userlist.txt");
}

CString UserListFileName(const CTovrin1Doc& doc)
{
    return UserListFileName(doc.p_testInfo ? doc.p_testInfo->szScriptUrl2 : CString());
}
