/*
 * Builds and guards the text of line-based records: pieces get a line end where they lack one, and
 * content lines that look like tags are shifted by a blank.
 */
#include "model/elements/TstRecordText.h"

bool LineStartsWith(const CString& line, const char16_t* tag)
{
    for (int i = 0; tag[i]; ++i)
        if (line.GetAt(i) != tag[i])
            return false;
    return true;
}

void EndLine(CString& text)
{
    if (!text.IsEmpty() && text[text.GetLength() - 1] != u'\n')
        text += u'\n';
}

void AppendLine(CString& text, const CString& line)
{
    text += line;
    if (line.IsEmpty() || line[line.GetLength() - 1] != u'\n')
        text += u'\n';
}

CString GuardTagLines(const CString& text, std::initializer_list<const char16_t*> tags)
{
    CString out;
    int start = 0;
    while (start < text.GetLength()) {
        int next = text.Find(u'\n', start);
        // The LF stays with its line, and a last line without one runs to the end of the text.
        next = next < 0 ? text.GetLength() : next + 1;
        const CString line = text.Mid(start, next - start);
        for (const char16_t* tag : tags)
            if (LineStartsWith(line, tag)) {
                out += u' ';
                break;
            }
        out += line;
        start = next;
    }
    return out;
}
