/*
 * Routes course-wide questions through two installed function pointers; texts and page direction
 * fall back to resource strings, while the certificate question has no fallback and is simply
 * false.
 */
#include "model/elements/CourseSettingsLookup.h"

#include "platform/core/Resources.h"

namespace {
RegTextLookup g_regText = nullptr;
CertificateLookup g_certificate = nullptr;

constexpr UINT IDS_RTL_DEFAULT = 16028;
} // namespace

void SetRegTextLookup(RegTextLookup lookup)
{
    g_regText = lookup;
}

void SetCertificateLookup(CertificateLookup lookup)
{
    g_certificate = lookup;
}

CString RegText(CTovrin1Doc* doc, const char16_t* tag, UINT fallbackId)
{
    CString text;
    if (doc && g_regText && g_regText(doc, CString(tag), text))
        return text;
    // Reached only when no lookup can be asked or it returns false; a found but empty text is
    // returned as it is.
    text.LoadString(fallbackId);
    return FilterResString(text);
}

bool IsRightToLeftCourse(CTovrin1Doc* doc)
{
    CString lang;
    if (doc && g_regText && g_regText(doc, CString(u"*lang"), lang))
        return lang.MakeLower().Find(u"rtl") >= 0;
    CString flag;
    flag.LoadString(IDS_RTL_DEFAULT);
    return FilterResString(flag) == u"1";
}

bool CourseHasCertificate(CTovrin1Doc* doc)
{
    return doc && g_certificate && g_certificate(doc);
}
