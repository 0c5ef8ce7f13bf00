/*
 * Prefers the installed lookup's text for a tag and falls back to the resource string.
 */
#include "model/elements/SiteTextLabel.h"

#include "platform/core/Resources.h"

namespace {
SiteTextLookup g_lookup = nullptr;
} // namespace

void SetSiteTextLookup(SiteTextLookup lookup)
{
    g_lookup = lookup;
}

CString SiteTextLabel(CTovrin1Doc* doc, const char16_t* tag, UINT fallbackId)
{
    CString text;
    // A lookup that succeeds with an empty text still wins.
    if (doc && g_lookup && g_lookup(doc, CString(tag), text))
        return text;
    text.LoadString(fallbackId);
    return FilterResString(text);
}
