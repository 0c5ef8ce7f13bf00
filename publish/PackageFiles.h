#pragma once
// Writing a writer's package files whole or not at all, in their encoding,
// and copying the schema files a manifest names.

#include "model/text/TextEncoding.h"
#include "platform/core/CString.h"

#include <vector>

class CTovrin1Doc;

struct PackageFile {
    CString path;           // relative to the current folder
    TextEncoding encoding;  // of the text
    bool bom = false;       // the encoding's byte-order mark first
    CString text;
};

// How XML package files are written for the LMS encoding `xmlEnc`: an ANSI
// choice becomes UTF-8 without a mark, UTF-16 gets its mark, UTF-8 too.
PackageFile XmlPackageFile(const CString& path, TextEncoding xmlEnc);

// The declaration line naming the encoding the file is written in.
CString XmlDeclaration(const PackageFile& file);

// Writes every file beside its target, then puts them all in place. When
// one cannot be created or written, message 14501 names it, no target is
// touched and the result is -1; otherwise 0. The process output encoding
// is as before afterwards.
int WritePackageFiles(const std::vector<PackageFile>& files);

// Copies each name from the program folder's lms/ (a name may carry a
// subfolder: "oracle/ims_xml.xsd") into the current folder under its last
// name, writable. A missing source or a failed copy is passed over.
void CopySchemaFiles(const CTovrin1Doc& doc, const std::vector<CString>& names);
