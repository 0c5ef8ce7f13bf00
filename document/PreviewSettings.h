#pragma once
// What a Preview of one element writes with, chosen in one place for the
// command and for the run it starts.

#include "platform/core/CString.h"

class CTovrin1Doc;

// The folder of the course's last generation with forward slashes, which
// a Preview writes into; empty when the course was never generated.
CString PreviewFolder(const CTovrin1Doc& doc);

// A Preview's settings on the document: no printable pass, no copies into
// the chapter folders, and the course's page encoding (UTF-8 when unset).
void UsePreviewSettings(CTovrin1Doc& doc);
