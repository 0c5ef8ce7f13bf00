/*
 * Joins a record's lines, starting with the one the caller has already read into line.
 */
#include "model/elements/ReadJoinedLines.h"

#include "model/elements/ElemRecord.h"
#include "model/text/TextEncoding.h"

int ReadJoinedLines(FILE* file, CString& line, int status, CString& text)
{
    text.Empty();
    while (!AtRecordEnd(status, line)) {
        text += WithoutLineEnd(line);
        status = ReadTextLine(file, line);
    }
    return status;
}
