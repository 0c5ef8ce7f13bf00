#pragma once
// The object base with run-time class records.
//
// Every class that takes part in archives or in creation by name carries a
// static CRuntimeClass record: its name, its schema, its base class record
// and a factory. Records are declared in the class with one of the
// LXR_DECLARE_* macros and defined in its .cpp file with the matching
// LXR_IMPLEMENT_* macro, which also enters the record into a registry by
// name. An archive writes the class name and schema before an object and,
// when reading, recreates the object through that registry.
//
//     class cElem : public CObject {
//         LXR_DECLARE_SERIAL(cElem)
//     public:
//         cElem();
//         void Serialize(CArchive& ar) override;
//     };
//     LXR_IMPLEMENT_SERIAL(cElem, CObject, VERSIONABLE_SCHEMA | 1)   // in cElem.cpp
//
// The registry is filled while static objects are constructed, so a class is
// found by name once its .cpp file is linked into the program; a class whose
// file nothing else references is left out of a static library by the
// linker and cannot be recreated.

#include "platform/core/WinTypes.h"

class CArchive;
class CObject;

// A schema with this bit set is versionable: an archive accepts any stored
// schema number for the class and lets Serialize ask for it through
// CArchive::GetObjectSchema. Without the bit the stored number must equal
// the class's own, or reading throws CArchiveException::badSchema.
constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;

// The schema of classes that can be identified at run time (and perhaps
// created) but not archived.
constexpr UINT NON_SERIAL_SCHEMA = 0xFFFFu;

struct CRuntimeClass {
    const char* m_lpszClassName;                  // 8-bit name, as stored in archives
    UINT m_wSchema;                               // NON_SERIAL_SCHEMA for non-archivable classes
    CObject* (*m_pfnCreateObject)();              // null for classes that cannot be created by name
    const CRuntimeClass* m_pBaseClass;            // null only for CObject

    // A new object of the class, or null when the class has no factory.
    CObject* CreateObject() const;
    // True when this class is `base` or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    BOOL IsSerializable() const { return m_wSchema != NON_SERIAL_SCHEMA; }

    // The registered class of that name (compared exactly), or null.
    static const CRuntimeClass* FromName(const char* className);
};

// Enters a record into the registry by name; the LXR_IMPLEMENT_* macros
// define one static instance per class. A second record under a name
// already taken is not entered: the first one stays.
class CRuntimeClassRegistration {
public:
    explicit CRuntimeClassRegistration(const CRuntimeClass* cls);
};

class CObject {
public:
    virtual ~CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    // Writes or reads the object's members; the base has none.
    virtual void Serialize(CArchive& ar);

    BOOL IsKindOf(const CRuntimeClass* cls) const;
    BOOL IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }

    static const CRuntimeClass lxrRuntimeClass;

protected:
    CObject() = default;
};

// The record of a class. For a class that declares no record of its own this
// is its nearest base's record, which is also what its objects report.
#define RUNTIME_CLASS(cls) (&cls::lxrRuntimeClass)

// In the class body. Each macro leaves the access at public.
#define LXR_DECLARE_DYNAMIC(cls)                                   \
public:                                                            \
    static const CRuntimeClass lxrRuntimeClass;                    \
    const CRuntimeClass* GetRuntimeClass() const override;

#define LXR_DECLARE_DYNCREATE(cls)                                 \
    LXR_DECLARE_DYNAMIC(cls)                                       \
    static CObject* CreateObject();

#define LXR_DECLARE_SERIAL(cls) LXR_DECLARE_DYNCREATE(cls)

// In the class's .cpp file, at namespace scope.
#define LXR_IMPLEMENT_RUNTIMECLASS_(cls, base, schema, factory)                                    \
    const CRuntimeClass cls::lxrRuntimeClass = {#cls, (schema), (factory), RUNTIME_CLASS(base)};  \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }              \
    static const CRuntimeClassRegistration lxrRuntimeClassRegistration_##cls(RUNTIME_CLASS(cls));

#define LXR_IMPLEMENT_DYNAMIC(cls, base) LXR_IMPLEMENT_RUNTIMECLASS_(cls, base, NON_SERIAL_SCHEMA, nullptr)

#define LXR_IMPLEMENT_DYNCREATE(cls, base)                                          \
    CObject* cls::CreateObject() { return new cls; }                                \
    LXR_IMPLEMENT_RUNTIMECLASS_(cls, base, NON_SERIAL_SCHEMA, &cls::CreateObject)

#define LXR_IMPLEMENT_SERIAL(cls, base, schema)                         \
    CObject* cls::CreateObject() { return new cls; }                    \
    LXR_IMPLEMENT_RUNTIMECLASS_(cls, base, schema, &cls::CreateObject)
