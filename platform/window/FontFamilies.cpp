/*
 * Copies the family names from Qt's font database into the program's strings, in order, each with
 * its explicit length.
 */
#include "platform/window/FontFamilies.h"

#include "platform/window/QtText.h"

#include <QFontDatabase>
#include <QStringList>

std::vector<CString> EnumFontFamilies()
{
    std::vector<CString> names;
    for (const QString& family : QFontDatabase::families())
        names.emplace_back(reinterpret_cast<const char16_t*>(family.utf16()), static_cast<int>(family.size()));
    return names;
}
