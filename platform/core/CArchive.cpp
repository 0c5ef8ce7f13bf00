/*
 * Reads and writes numbers, wide text and graphs of objects as little-endian bytes in a CMemFile.
 * The typed operators go through PutLE and GetLE, which end in Write and ReadExact, where the
 * archive's direction and open state are checked. Classes and objects share one run of indices
 * starting at 1, given in stream order on both sides, so a repeated object or class is stored as a
 * number instead of again. Loading therefore has to ask for the same types in the same order as
 * storing wrote them. Failures found here leave as a CArchiveException.
 */
#include "platform/core/CArchive.h"

#include "platform/core/CException.h"
#include "platform/core/CMemFile.h"

#include <bit>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr WORD kNullTag = 0x0000;
constexpr WORD kNewClassTag = 0xFFFF;
// Set on a 16-bit tag that names a known class: class index 3 is written as 0x8003, object index 3
// as 0x0003.
constexpr WORD kClassTag = 0x8000;
// Announces a 32-bit index. Index 0x7FFF itself must take that form, because with the class flag
// it would read as kNewClassTag.
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;
constexpr DWORD kMaxIndex = 0x3FFFFFFEu;

// Stands where a 16-bit text length could, so lengths from 0xFFFE up are written in the 32-bit
// form.
constexpr WORD kWideTextMark = 0xFFFE;
// ReadStringLength's answer for the wide-text mark, which no length can be.
constexpr DWORD kMarkSeen = 0xFFFFFFFFu;

} // namespace

struct CArchive::State {
    // Storing: the index each class and object was given when first written.
    std::unordered_map<const CRuntimeClass*, DWORD> storedClasses;
    // Keyed by address, so a stored object must stay alive until storing ends; another one made at
    // the same address would be written as a reference to it.
    std::unordered_map<const CObject*, DWORD> storedObjects;
    DWORD nextIndex = 1;

    // Loading: what each index names; slot 0 is the null tag. An object whose
    // Serialize failed keeps its slot with a null object, so that a later
    // reference to it is refused instead of handing out a deleted pointer.
    struct Entry {
        bool isClass;
        const CRuntimeClass* cls;
        // The schema found in the stream, which can differ from the registered class's own when
        // that class is versionable.
        UINT schema;
        CObject* object;
    };
    // The filled slot 0 makes an index equal its position here and matches nextIndex starting at
    // 1.
    std::vector<Entry> loaded{Entry{false, nullptr, 0, nullptr}};
};

CArchive::CArchive(CMemFile* file, UINT mode)
    : m_file(file), m_loading(mode == load), m_state(std::make_unique<State>())
{
}

CArchive::~CArchive() = default;

// Only bars further use. Writes go straight to the file, so nothing is waiting to be flushed.
void CArchive::Close()
{
    m_closed = true;
}

void CArchive::CheckOpen() const
{
    if (m_closed || !m_file)
        throw CArchiveException(CArchiveException::genericException);
}

void CArchive::CheckStoring() const
{
    CheckOpen();
    if (m_loading)
        throw CArchiveException(CArchiveException::readOnly);
}

void CArchive::CheckLoading() const
{
    CheckOpen();
    if (!m_loading)
        throw CArchiveException(CArchiveException::writeOnly);
}

// A position past the end gives 0, where the unsigned subtraction would wrap to a huge count.
std::size_t CArchive::BytesLeft() const
{
    const std::size_t length = m_file->GetLength();
    const std::size_t position = m_file->GetPosition();
    return position < length ? length - position : 0;
}

std::size_t CArchive::Read(void* buffer, std::size_t count)
{
    CheckLoading();
    return m_file->Read(buffer, count);
}

void CArchive::Write(const void* buffer, std::size_t count)
{
    CheckStoring();
    m_file->Write(buffer, count);
}

// All or nothing: with 5 bytes left, a request for 8 throws before the position moves.
void CArchive::ReadExact(void* buffer, std::size_t count)
{
    CheckLoading();
    if (count > BytesLeft())
        throw CArchiveException(CArchiveException::endOfFile);
    m_file->Read(buffer, count);
}

// Shifting keeps the stream independent of the host's byte order: PutLE<2>(0x1234) writes 34 12.
// Bits above N bytes are dropped, so callers choose a width that holds the value.
template <std::size_t N>
void CArchive::PutLE(unsigned long long v)
{
    BYTE bytes[N];
    for (std::size_t i = 0; i < N; ++i)
        bytes[i] = static_cast<BYTE>(v >> (8 * i));
    Write(bytes, N);
}

template <std::size_t N>
unsigned long long CArchive::GetLE()
{
    BYTE bytes[N];
    ReadExact(bytes, N);
    unsigned long long v = 0;
    for (std::size_t i = 0; i < N; ++i)
        v |= static_cast<unsigned long long>(bytes[i]) << (8 * i);
    return v;
}

CArchive& CArchive::operator<<(BYTE v) { PutLE<1>(v); return *this; }
CArchive& CArchive::operator<<(WORD v) { PutLE<2>(v); return *this; }
CArchive& CArchive::operator<<(short v) { PutLE<2>(static_cast<std::uint16_t>(v)); return *this; }
CArchive& CArchive::operator<<(int v) { PutLE<4>(static_cast<std::uint32_t>(v)); return *this; }
CArchive& CArchive::operator<<(UINT v) { PutLE<4>(v); return *this; }
// Four bytes in the stream even where LONG is wider in memory.
CArchive& CArchive::operator<<(LONG v) { PutLE<4>(static_cast<std::uint32_t>(v)); return *this; }
CArchive& CArchive::operator<<(ULONG v) { PutLE<4>(static_cast<std::uint32_t>(v)); return *this; }
CArchive& CArchive::operator<<(long long v) { PutLE<8>(static_cast<unsigned long long>(v)); return *this; }
CArchive& CArchive::operator<<(unsigned long long v) { PutLE<8>(v); return *this; }
// Floating-point values travel as their bit pattern, so no rounding takes place.
CArchive& CArchive::operator<<(float v) { PutLE<4>(std::bit_cast<std::uint32_t>(v)); return *this; }
CArchive& CArchive::operator<<(double v) { PutLE<8>(std::bit_cast<std::uint64_t>(v)); return *this; }

CArchive& CArchive::operator>>(BYTE& v) { v = static_cast<BYTE>(GetLE<1>()); return *this; }
CArchive& CArchive::operator>>(WORD& v) { v = static_cast<WORD>(GetLE<2>()); return *this; }
CArchive& CArchive::operator>>(short& v) { v = static_cast<short>(static_cast<std::uint16_t>(GetLE<2>())); return *this; }
CArchive& CArchive::operator>>(int& v) { v = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLE<4>())); return *this; }
CArchive& CArchive::operator>>(UINT& v) { v = static_cast<UINT>(GetLE<4>()); return *this; }
// The step through int32_t restores the sign where LONG is wider: FF FF FF FF gives -1, not
// 4294967295.
CArchive& CArchive::operator>>(LONG& v) { v = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLE<4>())); return *this; }
CArchive& CArchive::operator>>(ULONG& v) { v = static_cast<std::uint32_t>(GetLE<4>()); return *this; }
CArchive& CArchive::operator>>(long long& v) { v = static_cast<long long>(GetLE<8>()); return *this; }
CArchive& CArchive::operator>>(unsigned long long& v) { v = GetLE<8>(); return *this; }
CArchive& CArchive::operator>>(float& v) { v = std::bit_cast<float>(static_cast<std::uint32_t>(GetLE<4>())); return *this; }
CArchive& CArchive::operator>>(double& v) { v = std::bit_cast<double>(static_cast<std::uint64_t>(GetLE<8>())); return *this; }

// The mark comes first, then the length in the shortest form that holds it, then the code units.
// "Hi" becomes FF FE FF 02 48 00 69 00; a text of 255 units has FF FF 00 as its length.
CArchive& CArchive::operator<<(const CString& v)
{
    const std::u16string& text = v.str();
    const std::size_t length = text.size();
    PutLE<1>(0xFF);
    PutLE<2>(kWideTextMark);
    if (length < 0xFF) {
        PutLE<1>(length);
    } else if (length < 0xFFFE) {
        PutLE<1>(0xFF);
        PutLE<2>(length);
    } else {
        PutLE<1>(0xFF);
        PutLE<2>(0xFFFF);
        PutLE<4>(length);
    }
    // One write for the whole text rather than one per code unit.
    std::vector<BYTE> bytes(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[2 * i] = static_cast<BYTE>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<BYTE>(text[i] >> 8);
    }
    Write(bytes.data(), bytes.size());
    return *this;
}

// Each width's highest value means that a wider one follows: FF leads to two bytes, FFFF to four.
// A 32-bit length equal to kMarkSeen is refused, as the caller could not tell it from the mark.
DWORD CArchive::ReadStringLength()
{
    const BYTE b = static_cast<BYTE>(GetLE<1>());
    if (b < 0xFF)
        return b;
    const WORD w = static_cast<WORD>(GetLE<2>());
    if (w == kWideTextMark)
        return kMarkSeen;
    if (w < 0xFFFF)
        return w;
    const DWORD d = static_cast<DWORD>(GetLE<4>());
    if (d == kMarkSeen)
        throw CArchiveException(CArchiveException::genericException);
    return d;
}

// Calls ReadStringLength twice, first for the mark and then for the length; text without the mark
// is refused. The target is assigned last, so a failed read leaves it as it was.
CArchive& CArchive::operator>>(CString& v)
{
    if (ReadStringLength() != kMarkSeen)
        throw CArchiveException(CArchiveException::genericException);
    const DWORD length = ReadStringLength();
    if (length == kMarkSeen)
        throw CArchiveException(CArchiveException::genericException);
    // Checked before allocating, so a corrupt length cannot ask for gigabytes.
    if (length > BytesLeft() / 2)
        throw CArchiveException(CArchiveException::endOfFile);
    std::vector<BYTE> bytes(std::size_t(length) * 2);
    ReadExact(bytes.data(), bytes.size());
    std::u16string text(length, u'\0');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    v = CString(std::move(text));
    return *this;
}

// 0xFFFF is the escape, so that count already takes the long form: 65534 is FE FF, 65535 is FF FF
// FF FF 00 00.
void CArchive::WriteCount(DWORD count)
{
    if (count < 0xFFFF) {
        PutLE<2>(count);
    } else {
        PutLE<2>(0xFFFF);
        PutLE<4>(count);
    }
}

// The count comes back as stored, not compared with the bytes left; a caller that reserves room by
// it has to set its own bound.
DWORD CArchive::ReadCount()
{
    const WORD w = static_cast<WORD>(GetLE<2>());
    if (w != 0xFFFF)
        return w;
    return static_cast<DWORD>(GetLE<4>());
}

// Answers once per object, then gives -1. A Serialize has to call it before it reads a nested
// object, since ReadObject overwrites the value.
UINT CArchive::GetObjectSchema()
{
    const UINT schema = m_objectSchema;
    m_objectSchema = static_cast<UINT>(-1);
    return schema;
}

// Must be called in the order in which the loading side appends its slots, or later references
// name the wrong entry.
DWORD CArchive::NextIndex()
{
    if (m_state->nextIndex > kMaxIndex)
        throw CArchiveException(CArchiveException::badIndex);
    return m_state->nextIndex++;
}

void CArchive::WriteClass(const CRuntimeClass* cls)
{
    auto it = m_state->storedClasses.find(cls);
    if (it != m_state->storedClasses.end()) {
        const DWORD index = it->second;
        if (index < kBigObjectTag) {
            PutLE<2>(kClassTag | index);
        } else {
            PutLE<2>(kBigObjectTag);
            PutLE<4>(kBigClassTag | index);
        }
        return;
    }
    const std::string_view name(cls->m_lpszClassName);
    // Tested before the tag goes out, so a refused name leaves no part of a class record in the
    // stream.
    if (name.size() > 0xFFFF)
        throw CArchiveException(CArchiveException::badClass);
    PutLE<2>(kNewClassTag);
    // Only the low 16 bits are stored; whether a class is versionable is asked of the registered
    // class when loading.
    PutLE<2>(cls->m_wSchema & 0xFFFF);
    PutLE<2>(name.size());
    Write(name.data(), name.size());
    m_state->storedClasses.emplace(cls, NextIndex());
}

// For two objects of one new class, the class gets index 1, the first object 2 and the second 3.
// The second is preceded by 0x8001, and writing the first again gives just 0x0002.
void CArchive::WriteObject(const CObject* obj)
{
    CheckStoring();
    if (!obj) {
        PutLE<2>(kNullTag);
        return;
    }
    auto it = m_state->storedObjects.find(obj);
    if (it != m_state->storedObjects.end()) {
        const DWORD index = it->second;
        if (index < kBigObjectTag) {
            PutLE<2>(index);
        } else {
            PutLE<2>(kBigObjectTag);
            PutLE<4>(index);
        }
        return;
    }
    const CRuntimeClass* cls = obj->GetRuntimeClass();
    // What the reading side could not recreate is refused here already.
    if (!cls->IsSerializable() || !cls->m_pfnCreateObject)
        throw CArchiveException(CArchiveException::badClass);
    // The class takes its index before the object does, as ReadObject fills its slots in that
    // order.
    WriteClass(cls);
    // Entered before its members are written, so an object that refers back
    // to itself is written as a reference.
    m_state->storedObjects.emplace(obj, NextIndex());
    // Serialize serves both directions and so is not const; the cast lets a const object be
    // stored.
    const_cast<CObject*>(obj)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadNewClass(UINT& schema)
{
    const WORD storedSchema = static_cast<WORD>(GetLE<2>());
    const WORD nameLength = static_cast<WORD>(GetLE<2>());
    std::string name(nameLength, '\0');
    ReadExact(name.data(), name.size());
    // An embedded zero would otherwise cut the name to a registered one.
    if (name.find('\0') != std::string::npos)
        throw CArchiveException(CArchiveException::badClass);
    const CRuntimeClass* cls = CRuntimeClass::FromName(name.c_str());
    if (!cls || !cls->IsSerializable() || !cls->m_pfnCreateObject)
        throw CArchiveException(CArchiveException::badClass);
    // A versionable class accepts an older or newer schema and can ask for it through
    // GetObjectSchema; for others, a stored 2 against a registered 3 is refused.
    if (!(cls->m_wSchema & VERSIONABLE_SCHEMA) && storedSchema != (cls->m_wSchema & 0xFFFF))
        throw CArchiveException(CArchiveException::badSchema);
    m_state->loaded.push_back({true, cls, storedSchema, nullptr});
    schema = storedSchema;
    return cls;
}

// A newly read object belongs to the caller. A reference to an earlier one returns the same
// pointer again, so a caller must not delete it twice. A null `requested` accepts any class.
CObject* CArchive::ReadObject(const CRuntimeClass* requested)
{
    CheckLoading();
    std::vector<State::Entry>& loaded = m_state->loaded;

    const WORD tag = static_cast<WORD>(GetLE<2>());
    const CRuntimeClass* cls = nullptr;
    UINT schema = 0;
    if (tag == kNewClassTag) {
        cls = ReadNewClass(schema);
    } else {
        // Brings a short tag into the 32-bit layout, so one test serves both: 0x8003 becomes
        // 0x80000003, 0x0005 stays 5.
        const DWORD objTag = tag == kBigObjectTag ? static_cast<DWORD>(GetLE<4>())
                                                  : ((DWORD(tag & kClassTag) << 16) | (tag & 0x7FFF));
        const DWORD index = objTag & ~kBigClassTag;
        if (!(objTag & kBigClassTag)) {
            if (index == 0)
                return nullptr;
            // Refuses an index not yet given, one that names a class, and an object whose loading
            // failed.
            if (index >= loaded.size() || loaded[index].isClass || !loaded[index].object)
                throw CArchiveException(CArchiveException::badIndex);
            CObject* earlier = loaded[index].object;
            if (requested && !earlier->IsKindOf(requested))
                throw CArchiveException(CArchiveException::badClass);
            return earlier;
        }
        if (index >= loaded.size() || !loaded[index].isClass)
            throw CArchiveException(CArchiveException::badIndex);
        cls = loaded[index].cls;
        schema = loaded[index].schema;
    }

    if (requested && !cls->IsDerivedFrom(requested))
        throw CArchiveException(CArchiveException::badClass);
    std::unique_ptr<CObject> obj(cls->CreateObject());
    if (!obj)
        throw CArchiveException(CArchiveException::badClass);
    const std::size_t slot = loaded.size();
    // Entered before Serialize, so members can refer back to this object; such a reference yields
    // it while it is still partly filled.
    loaded.push_back({false, cls, schema, obj.get()});
    m_objectSchema = schema;
    try {
        obj->Serialize(*this);
    } catch (...) {
        // Reached by slot number, because nested reads may have grown the vector and moved its
        // entries. The unique_ptr deletes the object as the exception leaves.
        m_state->loaded[slot].object = nullptr;
        throw;
    }
    return obj.release();
}
