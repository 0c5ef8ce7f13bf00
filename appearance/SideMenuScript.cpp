/*
 * Finds, reads and writes the side-menu script. Read prefers the course copy to the default, so
 * deleting the course copy is what makes a course follow the default.
 */
#include "appearance/SideMenuScript.h"

#include "document/GraphicsSetList.h"
#include "document/ProgramFolder.h"
#include "model/text/EncodingScope.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CStdioFile.h"
#include "platform/core/FileSystem.h"

namespace {

constexpr const char16_t* kScript = u"css/sidens4.js";

bool ReadText(const CString& path, CString& text)
{
    CStdioFile file;
    if (!file.Open(path, "rb"))
        return false;
    // The encoding has to be set before the first line is read. An empty file still counts as
    // read, so Read does not go on to the default.
    InEncodingScope encoding(DetectBom(file.GetStream()));
    CString line;
    text.Empty();
    while (ReadTextLine(file.GetStream(), line) != -1)
        text += line;
    return true;
}

} // namespace

SideMenuScript::SideMenuScript(const CString& workDir, const CString& progDir)
    : m_workDir(workDir), m_progDir(progDir)
{
}

CString SideMenuScript::CoursePath() const
{
    return m_workDir + kScript;
}

CString SideMenuScript::DefaultPath() const
{
    return ProgramFileToRead(m_progDir, kScript);
}

bool SideMenuScript::Read(CString& text) const
{
    text.Empty();
    return ReadText(CoursePath(), text) || ReadText(DefaultPath(), text);
}

bool SideMenuScript::SaveCourseCopy(const CString& text) const
{
    if (!CreateFolderBeneath(m_workDir, u"css"))
        return false;
    return WriteAnsiOrUtf8File(CoursePath(), text);
}

bool SideMenuScript::SaveDefault(const CString& text, CString& path) const
{
    path = ProgramFileToWrite(kScript);
    // No path to write to means failure; the path is then put together only for the caller's
    // message.
    if (path.IsEmpty()) {
        path = UserProgramFolder() + kScript;
        return false;
    }
    if (!WriteAnsiOrUtf8File(path, text))
        return false;
    // Only after the default is written: a failed write must leave the course its own copy.
    DeleteCourseCopy();
    return true;
}

void SideMenuScript::DeleteCourseCopy() const
{
    DeleteFileBeneath(m_workDir, kScript);
}
