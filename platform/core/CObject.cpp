/*
 * Keeps a table from class name to run-time class and answers questions about class ancestry.
 * Registration objects fill the table as they are constructed, and FromName looks names up in it,
 * so a class can be found only once its registration has run.
 */
#include "platform/core/CObject.h"

#include <string_view>
#include <unordered_map>

namespace {

using Registry = std::unordered_map<std::string_view, const CRuntimeClass*>;

// Built on first use, so registrations from any translation unit's static
// initialisers find it ready whatever the order of initialisation.
Registry& ClassRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

// The null base ends the walk in IsDerivedFrom, and with no create function CreateObject gives
// null for this class.
const CRuntimeClass CObject::lxrRuntimeClass = {"CObject", NON_SERIAL_SCHEMA, nullptr, nullptr};

static const CRuntimeClassRegistration lxrRuntimeClassRegistration_CObject(RUNTIME_CLASS(CObject));

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // Starts at the class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* cls = this; cls; cls = cls->m_pBaseClass) {
        if (cls == base)
            return TRUE;
    }
    return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    if (!className)
        return nullptr;
    const Registry& registry = ClassRegistry();
    auto it = registry.find(className);
    return it == registry.end() ? nullptr : it->second;
}

CRuntimeClassRegistration::CRuntimeClassRegistration(const CRuntimeClass* cls)
{
    // The key only views the name, so that text must outlive the table. For a repeated name the
    // first registration stays.
    ClassRegistry().emplace(cls->m_lpszClassName, cls);
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

void CObject::Serialize(CArchive&)
{
}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}
