#pragma once
// Inside the window layer: the clipboard formats read from what the toolkit
// offers, shared by drops and the clipboard. Names the toolkit's classes
// without including them.

#include "platform/window/OleDataObject.h"

class QMimeData;

// The data of `format` as COleDataObject::GetData gives it; with a null
// `data` only whether it is there.
BOOL MimeFormatData(const QMimeData& mime, UINT format, std::vector<BYTE>* data);
// The local files of an address list.
std::vector<CString> MimeLocalFiles(const QMimeData& mime);
// The data object takes a copy of everything the toolkit offers.
void SetDataObjectMime(COleDataObject& object, const QMimeData& mime);
// A copy of the data object's offer, owned by the caller.
QMimeData* DataObjectMimeCopy(const COleDataObject& object);
