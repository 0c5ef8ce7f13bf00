/*
 * Keeps one font setting: four colours, a markup number and an opening and a closing text. The
 * record has the numbers in its header line and the two texts below, and ReadText takes them in
 * the order in which WriteText puts them.
 */
#include "model/elements/cFont.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ReadJoinedLines.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cFont, cElem, ELEM_SCHEMA)

namespace {
constexpr COLORREF kTextDefault = 0;
// A COLORREF holds blue, green and red from the high byte down, so 0xEE0000 is a blue and 0x0000FF
// a full red.
constexpr COLORREF kLinkDefault = 0xEE0000;
constexpr COLORREF kVisitedDefault = 0x8B1A55;
constexpr COLORREF kHoverDefault = 0x0000FF;
} // namespace

cFont::cFont(int type)
{
    iType = type;
    // Reset leaves iType alone, so a font can be reset without losing its code.
    Reset();
}

void cFont::Reset()
{
    iSave = 1;
    szOpen.Empty();
    szClose.Empty();
    clrText = kTextDefault;
    clrLink = kLinkDefault;
    clrVisited = kVisitedDefault;
    clrHover = kHoverDefault;
    iMarkup = 0;
}

void cFont::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << clrText << clrLink << clrVisited << clrHover << iMarkup << szOpen << szClose;
    else
        ar >> clrText >> clrLink >> clrVisited >> clrHover >> iMarkup >> szOpen >> szClose;
}

void cFont::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %x %x %x %x %ld\n", iType, clrText, clrLink, clrVisited, clrHover, iMarkup);
    WriteTextString(file, header);
    WriteLineField(file, szOpen);
    WriteLineField(file, szClose);
}

int cFont::ReadText(FILE* file, CString& line)
{
    ScanRecordNumbers(line, u"%x %x %x %x %ld", &clrText, &clrLink, &clrVisited, &clrHover, &iMarkup);
    szOpen.Empty();
    int status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, szOpen);
    return ReadJoinedLines(file, line, status, szClose);
}
