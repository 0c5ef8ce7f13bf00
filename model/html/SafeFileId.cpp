#include "model/html/SafeFileId.h"

CString SafeFileId(const CString& id)
{
    CString safe = id;
    for (int i = 0; i < safe.GetLength(); ++i) {
        const char16_t c = safe[i];
        const bool keep = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                          c == u'-' || c == u'_';
        if (!keep)
            safe.SetAt(i, u'_');
    }
    return safe;
}
