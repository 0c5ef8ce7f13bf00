/*
 * Builds the default tag settings by loading one string resource into each field, afresh on every
 * call.
 */
#include "model/html/PageSettings.h"

#include "platform/core/Resources.h"

PageTagSettings PageTagSettings::Defaults()
{
    PageTagSettings tags;
    tags.szHtml = LoadResString(961);
    tags.szHead = LoadResString(962);
    tags.szBody = LoadResString(963);
    tags.szLang = LoadResString(101);
    tags.szDocType = LoadResString(106);
    tags.szExt = LoadResString(5608);
    return tags;
}
