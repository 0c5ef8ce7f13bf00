/*
 * Prepares, writes and copies the files of a package. XmlPackageFile settles encoding and
 * byte-order mark, and XmlDeclaration must be given that same PackageFile so that the declared and
 * the written encoding agree. WritePackageFiles works in two passes, so an error while opening or
 * writing stops it before the first commit.
 */
#include "publish/PackageFiles.h"

#include "document/CTovrin1Doc.h"
#include "model/text/EncodingScope.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <memory>

namespace {
constexpr unsigned IDS_CANNOT_WRITE = 14501;

int Refuse(const CString& path)
{
    CString message;
    message.Format(LoadResString(IDS_CANNOT_WRITE), path);
    AfxMessageBox(message);
    return -1;
}
} // namespace

PackageFile XmlPackageFile(const CString& path, TextEncoding xmlEnc)
{
    PackageFile file;
    file.path = path;
    // Every value from ENC_UNICODE upwards is written as ENC_UNICODE; everything below it becomes
    // UTF-8.
    file.encoding = xmlEnc >= ENC_UNICODE ? ENC_UNICODE : ENC_UTF8;
    file.bom = xmlEnc == ENC_UTF8 || xmlEnc >= ENC_UNICODE;
    return file;
}

CString XmlDeclaration(const PackageFile& file)
{
    CString line;
    line.Format(u"<?xml version=\"1.0\" encoding=\"utf-%ld\"?>\n", file.encoding >= ENC_UNICODE ? 16L : 8L);
    return line;
}

int WritePackageFiles(const std::vector<PackageFile>& files)
{
    std::vector<std::unique_ptr<AtomicFile>> open;
    for (const PackageFile& file : files) {
        auto out = std::make_unique<AtomicFile>();
        if (!out->Open(file.path))
            return Refuse(file.path);
        FILE* stream = out->GetStream();
        if (file.bom)
            WriteBom(stream, file.encoding);
        const OutEncodingScope encoding(file.encoding);
        if (WriteTextString(stream, file.text) < 0 || std::ferror(stream))
            return Refuse(file.path);
        // Keeps the written file open and uncommitted until all the others are written as well.
        open.push_back(std::move(out));
    }
    // One entry was added per file, in order, so open[i] belongs to files[i].
    for (std::size_t i = 0; i < open.size(); ++i)
        if (!open[i]->Commit())
            return Refuse(files[i].path);
    return 0;
}

void CopySchemaFiles(const CTovrin1Doc& doc, const std::vector<CString>& names)
{
    for (const CString& name : names) {
        const CString source = doc.szProgDir + u"lms/" + name;
        const int slash = name.ReverseFind(u'/');
        const CString target = u"./" + (slash >= 0 ? name.Mid(slash + 1) : name);
        // FALSE lets the copy replace a target left by an earlier run.
        if (!PathExists(source) || !CopyFile(source, target, FALSE))
            continue;
        // CopyFile carries the read-only attribute over, which would make the next overwrite fail.
        const DWORD attributes = GetFileAttributes(target);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            SetFileAttributes(target, attributes & ~FILE_ATTRIBUTE_READONLY);
    }
}
