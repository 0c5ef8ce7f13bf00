/*
 * Loads the resource text, puts the file's name in it and shows the result.
 */
#include "generator/GenStrings.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

void ReportCannotWrite(const CString& name)
{
    CString message;
    message.Format(LoadResString(IDS_CANNOT_WRITE), name);
    AfxMessageBox(message);
}
