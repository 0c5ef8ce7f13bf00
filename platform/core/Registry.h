#pragma once
// The per-user registry: a tree of keys holding named string and number
// values, kept in a text file of our own under $XDG_CONFIG_HOME/norvale/
// (~/.config/norvale/ by default). Key and value names match without regard
// to letter case and keep the case they were created with. The file is read
// once and kept in memory; every change is written back at once, atomically.
// All functions return ERROR_SUCCESS or an error code of LastError.h.

#include "platform/core/CString.h"
#include "platform/core/LastError.h"

struct HKEY__;
using HKEY = HKEY__*;

// The root of the per-user tree; never closed.
extern const HKEY HKEY_CURRENT_USER;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_DWORD = 4;

// Opens an existing key below parent (subKey parts separated by '\');
// ERROR_FILE_NOT_FOUND when it does not exist.
LONG RegOpenKeyEx(HKEY parent, const CString& subKey, HKEY* result);
// Opens a key, creating it and any missing key above it.
LONG RegCreateKeyEx(HKEY parent, const CString& subKey, HKEY* result);
LONG RegCloseKey(HKEY key);
// Deletes the key below parent with all its keys and values.
LONG RegDeleteKey(HKEY parent, const CString& subKey);

// ERROR_FILE_NOT_FOUND when the value is missing, ERROR_DATATYPE_MISMATCH
// when it has the other type. maxBytes, when not 0, is the size of the
// caller's buffer in bytes (the text as UTF-16 with its terminator): a text
// that would not fit gives ERROR_MORE_DATA and leaves value unchanged.
LONG RegQueryStringValue(HKEY key, const CString& name, CString& value, DWORD maxBytes = 0);
LONG RegQueryDWordValue(HKEY key, const CString& name, DWORD& value);
LONG RegSetStringValue(HKEY key, const CString& name, const CString& value);
LONG RegSetDWordValue(HKEY key, const CString& name, DWORD value);
LONG RegDeleteValue(HKEY key, const CString& name);

// The value at an index (0, 1, ... in the order the values were created);
// ERROR_NO_MORE_ITEMS past the last. type, text and number may be null; text
// receives a REG_SZ value, number a REG_DWORD value.
LONG RegEnumValue(HKEY key, DWORD index, CString& name, DWORD* type = nullptr, CString* text = nullptr,
                  DWORD* number = nullptr);
// The counts of sub-keys and of values (either may be null).
LONG RegQueryInfoKey(HKEY key, DWORD* subKeys, DWORD* values);

// Holds the file back while it lives: the writes made meanwhile reach the
// file in one save when the outermost batch ends. Commit ends the batch and
// reports that save; the destructor commits a batch not yet ended.
class RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;
    LONG Commit();

private:
    bool m_ended = false;
};

// The application's key is Software\<company>\<title>: set both at start-up.
void SetRegistryKey(const CString& company);
void SetRegistryProfileName(const CString& appTitle);
// "Software\<company>\<title>" as set.
CString GetAppRegistryPath();
// Opens (creating when missing) the application's key; null when no company
// has been set or the key cannot be made. The caller closes it.
HKEY GetAppRegistryKey();

// Values of a section (a key below the application's key).
CString GetProfileString(const CString& section, const CString& entry, const CString& defaultValue = CString());
UINT GetProfileInt(const CString& section, const CString& entry, int defaultValue);
BOOL WriteProfileString(const CString& section, const CString& entry, const CString& value);
BOOL WriteProfileInt(const CString& section, const CString& entry, int value);

// The file that holds the registry for the current environment.
CString GetRegistryFilePath();
// Forgets what was read; the next call reads the file of the current
// environment again. The registry also notices on its own when
// XDG_CONFIG_HOME points somewhere else.
void ReloadRegistry();
