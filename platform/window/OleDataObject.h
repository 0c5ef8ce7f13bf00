#pragma once
// What a drop or the clipboard carries, seen through the clipboard formats
// the program reads: a file list (CF_HDROP), an enhanced metafile
// (CF_ENHMETAFILE), a Windows metafile (CF_METAFILEPICT), a
// device-independent bitmap (CF_DIB) and text (CF_UNICODETEXT, CF_TEXT).
//
// Where they come from: the file list from a list of addresses, local files
// only (nothing is ever fetched); the metafiles from the metafile types of
// other programs ("image/emf", "image/x-emf", "image/wmf", "image/x-wmf" and
// the office programs' own), each taken as the kind its bytes are, whatever
// type it came under; the bitmap from any picture the toolkit decodes; the
// text from plain text.

#include "platform/core/CString.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Gdi.h"

#include <memory>
#include <string>
#include <vector>

class COleDataObject {
public:
    COleDataObject();
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // Takes what the clipboard holds now (a copy: later changes of the
    // clipboard do not show here). False when the clipboard is empty.
    BOOL AttachClipboard();
    // What another program offers under a media type ("text/uri-list",
    // "image/x-emf", "image/png", "text/plain", ...): for tests and drops.
    void SetMediaData(const std::string& mediaType, const std::vector<BYTE>& bytes);
    void Clear();
    bool IsEmpty() const;

    // A picture counts as there by its header (it is not decoded here).
    BOOL IsDataAvailable(UINT format) const;
    // CF_HDROP: nothing (use GetFileList); CF_ENHMETAFILE: the enhanced
    // metafile's bytes; CF_METAFILEPICT: the Windows metafile's bytes as
    // offered (placeable or plain); CF_DIB: a packed bitmap (header, no
    // colour table, 32-bit rows from the bottom); CF_UNICODETEXT: UTF-16
    // text, CF_TEXT: UTF-8 text, both without a terminating zero. False
    // (and empty) when the format is not there.
    BOOL GetData(UINT format, std::vector<BYTE>& data) const;
    // The local files of the list, as paths, in the order offered.
    std::vector<CString> GetFileList() const;
    BOOL GetBitmap(CBitmap& bitmap) const;
    BOOL GetText(CString& text) const;

    struct Impl;
    Impl* GetImpl() const { return m_impl.get(); }

private:
    std::unique_ptr<Impl> m_impl;
};
