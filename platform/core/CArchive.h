#pragma once
// A binary archive over a memory file: objects write their members into it
// (storing) or read them back (loading) in their Serialize operation, and
// object pointers travel with their run-time class, so that reading
// recreates each object through the class registry by name (see CObject.h).
//
// Byte layout (all numbers little-endian):
//   BYTE, WORD, short, int, UINT/DWORD   1, 2, 2, 4, 4 bytes
//   LONG, ULONG                          4 bytes (the program's 32-bit fields;
//                                        values beyond 32 bits are cut)
//   long long, unsigned long long        8 bytes
//   float, double                        4 and 8 bytes, IEEE 754
//   CString      BYTE 0xFF, WORD 0xFFFE (wide-text mark), then the length in
//                UTF-16 code units: one BYTE when below 0xFF, else BYTE 0xFF
//                and a WORD when below 0xFFFE, else BYTE 0xFF, WORD 0xFFFF and
//                a DWORD; then the code units. Strings without the mark
//                (8-bit text) are never written and are refused when read.
//   count        WORD when below 0xFFFF, else WORD 0xFFFF and a DWORD
//   object       a WORD tag:
//                  0x0000           null pointer
//                  0xFFFF           new class: WORD schema (its low 16 bits),
//                                   WORD name length, the 8-bit name, then
//                                   the object's Serialize data
//                  0x8000 | n       an object of the class with index n, then
//                                   the object's Serialize data
//                  n (1..0x7FFE)    the object with index n, written earlier
//                  0x7FFF           a DWORD follows: 0x80000000 | n for a class
//                                   index, n for an object index (big archives)
//                Classes and objects share one index sequence from 1, in the
//                order they first appear.
//
// Reading throws CArchiveException when the data cannot be what a storing
// archive wrote: past the end (endOfFile), an unknown or uncreatable class or
// an object of the wrong class (badClass), a schema a non-versionable class
// does not accept (badSchema), a tag naming nothing read so far (badIndex),
// a string without the wide-text mark (genericException).
// No count or length read from the data is trusted beyond the bytes left.

#include "platform/core/CString.h"
#include "platform/core/CObject.h"
#include "platform/core/WinTypes.h"

#include <concepts>
#include <cstddef>
#include <memory>

class CMemFile;

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // The file must outlive the archive. Loading starts at the file's
    // position; storing writes at it.
    CArchive(CMemFile* file, UINT mode);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return m_loading; }
    BOOL IsStoring() const { return !m_loading; }
    CMemFile* GetFile() const { return m_file; }
    // Ends the archive; the file stays open for its owner. Using a closed
    // archive throws CArchiveException::genericException.
    void Close();

    // Raw bytes. Read returns the count read, less than asked at the end.
    std::size_t Read(void* buffer, std::size_t count);
    void Write(const void* buffer, std::size_t count);

    CArchive& operator<<(BYTE v);
    CArchive& operator<<(WORD v);
    CArchive& operator<<(short v);
    CArchive& operator<<(int v);
    CArchive& operator<<(UINT v);
    CArchive& operator<<(LONG v);
    CArchive& operator<<(ULONG v);
    CArchive& operator<<(long long v);
    CArchive& operator<<(unsigned long long v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const CString& v);
    CArchive& operator<<(const CObject* obj) { WriteObject(obj); return *this; }

    CArchive& operator>>(BYTE& v);
    CArchive& operator>>(WORD& v);
    CArchive& operator>>(short& v);
    CArchive& operator>>(int& v);
    CArchive& operator>>(UINT& v);
    CArchive& operator>>(LONG& v);
    CArchive& operator>>(ULONG& v);
    CArchive& operator>>(long long& v);
    CArchive& operator>>(unsigned long long& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(CString& v);
    // Reads an object pointer of class T or a class derived from it; any
    // other class throws badClass.
    template <class T>
        requires std::derived_from<T, CObject>
    CArchive& operator>>(T*& obj)
    {
        obj = static_cast<T*>(ReadObject(RUNTIME_CLASS(T)));
        return *this;
    }

    // Writes an object with its class record, or a reference to it when the
    // same object was written before in this archive, or a null tag.
    void WriteObject(const CObject* obj);
    // Reads what WriteObject wrote: a new object created by class name (the
    // caller owns it), the object read earlier for a reference, or null.
    // With `requested` set, an object of another class throws badClass.
    // When the object's Serialize throws, the object is deleted first.
    CObject* ReadObject(const CRuntimeClass* requested = nullptr);

    // Inside a Serialize that is loading: the schema number stored with the
    // object's class. It answers once per object and then gives (UINT)-1, so
    // ask before reading nested objects.
    UINT GetObjectSchema();

    void WriteCount(DWORD count);
    DWORD ReadCount();

private:
    struct State;

    void CheckOpen() const;
    void CheckStoring() const;
    void CheckLoading() const;
    void ReadExact(void* buffer, std::size_t count);
    template <std::size_t N>
    void PutLE(unsigned long long v);
    template <std::size_t N>
    unsigned long long GetLE();
    DWORD ReadStringLength();
    std::size_t BytesLeft() const;
    DWORD NextIndex();
    void WriteClass(const CRuntimeClass* cls);
    const CRuntimeClass* ReadNewClass(UINT& schema);

    CMemFile* m_file;
    bool m_loading;
    bool m_closed = false;
    UINT m_objectSchema = static_cast<UINT>(-1);
    std::unique_ptr<State> m_state;
};
