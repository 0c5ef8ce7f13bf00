#include "generator/EarlierArchive.h"

#include "document/CTovrin1Doc.h"
#include "generator/SiteArchive.h"
#include "model/elements/cRegInfo.h"
#include "platform/core/FileStamp.h"

#include <cstdint>

namespace {

// The pages that a site run and a printable run write every time.
constexpr const char16_t* kRunPages[] = {u"index", u"print"};

} // namespace

CString SitePageExtension(const CTovrin1Doc& doc)
{
    CString ext = doc.p_regInfo ? doc.p_regInfo->szExt : CString();
    ext.Trim();
    return ext.IsEmpty() ? CString(u".htm") : ext;
}

CString EarlierRunArchive(CTovrin1Doc& doc, const CString& folder)
{
    const CString archive = SiteArchiveName(doc.CourseHead());
    const std::int64_t archived = FileStamp::WrittenAt(folder + archive);
    if (archived < 0)
        return CString();
    const CString ext = SitePageExtension(doc);
    for (const char16_t* page : kRunPages)
        if (FileStamp::WrittenAt(folder + page + ext) > archived)
            return archive;
    return CString();
}
