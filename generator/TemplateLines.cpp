#include "generator/TemplateLines.h"

#include "model/html/TemplateFile.h"
#include "model/html/TemplateReader.h"

bool ForEachTemplateLine(const TemplateReader& reader, const CString& name, const std::function<void(CString&)>& each)
{
    TemplateFile file(reader.ProgDir() + name);
    if (!file.IsOpen())
        return false;
    CString line;
    CString include;
    CString included;
    while (file.ReadLine(line)) {
        if (TemplateReader::IncludeName(line, include)) {
            reader.ReadTemplate(include, included);
            each(included);
        } else {
            each(line);
        }
    }
    return true;
}
