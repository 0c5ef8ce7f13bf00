#pragma once
// The clipboard: formats registered by name (the program's private ones,
// "Rich Text Format", "HTML Format"), text and pictures. Writers open it,
// empty it, set each format and close it; the data goes out on closing.
// The bytes of every format pass unchanged.

#include "platform/core/CString.h"
#include "platform/window/Gdi.h"

#include <vector>

class CWnd;

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;   // a Windows metafile
constexpr UINT CF_DIB = 8;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_ENHMETAFILE = 14;
constexpr UINT CF_HDROP = 15;         // a list of files

// The same name gives the same number for the whole run (from 0xC000 up).
UINT RegisterClipboardFormat(const char16_t* name);
CString GetClipboardFormatName(UINT format);

BOOL OpenClipboard(CWnd* owner);
BOOL EmptyClipboard();
BOOL CloseClipboard();
BOOL IsClipboardFormatAvailable(UINT format);
// The standard formats as COleDataObject::GetData reads them (CF_DIB a
// packed bitmap from any picture offered, CF_ENHMETAFILE and
// CF_METAFILEPICT the metafile's bytes, offered to other programs as
// "image/x-emf" and "image/x-wmf").
BOOL SetClipboardData(UINT format, const std::vector<BYTE>& data);
BOOL GetClipboardData(UINT format, std::vector<BYTE>& data);
// CF_HDROP: local files, as a list of addresses.
BOOL SetClipboardFiles(const std::vector<CString>& paths);
std::vector<CString> GetClipboardFiles();
// CF_UNICODETEXT (and CF_TEXT).
BOOL SetClipboardText(const CString& text);
BOOL GetClipboardText(CString& text);
// CF_DIB (and CF_BITMAP).
BOOL SetClipboardBitmap(const CBitmap& bitmap);
BOOL GetClipboardBitmap(CBitmap& bitmap);
