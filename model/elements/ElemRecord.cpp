#include "model/elements/ElemRecord.h"

#include "model/text/TextEncoding.h"

namespace {

bool StartsWith(const CString& text, int at, const char16_t* prefix)
{
    for (int i = 0; prefix[i]; ++i)
        if (text.GetAt(at + i) != prefix[i])
            return false;
    return true;
}

// Puts a blank before every line of `text` that begins with `guard`.
CString GuardLines(const CString& text, const char16_t* guard)
{
    if (!guard || !*guard)
        return text;
    CString out;
    int lineStart = 0;
    while (lineStart < text.GetLength()) {
        if (StartsWith(text, lineStart, guard))
            out += u' ';
        int next = text.Find(u'\n', lineStart);
        next = next < 0 ? text.GetLength() : next + 1;
        out += text.Mid(lineStart, next - lineStart);
        lineStart = next;
    }
    return out;
}

} // namespace

bool IsRecordHeader(const CString& line)
{
    return StartsWith(line, 0, u"*ELE");
}

bool AtRecordEnd(int status, const CString& line)
{
    return status == RECORD_EOF || IsRecordHeader(line);
}

CString WithoutLineEnd(const CString& line)
{
    CString text = line;
    text.Remove(u'\n');
    text.Remove(u'\r');
    return text;
}

int ReadLineField(FILE* file, CString& line, int status, CString& text)
{
    if (AtRecordEnd(status, line))
        return status;
    text = WithoutLineEnd(line);
    return ReadTextLine(file, line);
}

int ReadTextBlock(FILE* file, CString& line, int status, CString& text)
{
    text.Empty();
    while (!AtRecordEnd(status, line)) {
        text += line;
        status = ReadTextLine(file, line);
    }
    return status;
}

int ReadOneText(FILE* file, CString& line, CString& text)
{
    const int status = ReadTextLine(file, line);
    return ReadTextBlock(file, line, status, text);
}

int ReadTitleAndText(FILE* file, CString& line, CString& first, CString& second)
{
    first.Empty();
    int status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, first);
    return ReadTextBlock(file, line, status, second);
}

int SkipRecord(FILE* file, CString& line)
{
    int status = 0;
    do
        status = ReadTextLine(file, line);
    while (!AtRecordEnd(status, line));
    return status;
}

void WriteRecordHeader(FILE* file, int type)
{
    CString header;
    header.Format(u"*ELE %ld\n", type);
    WriteTextString(file, header);
}

void WriteLineField(FILE* file, const CString& text, const char16_t* guard)
{
    WriteTextString(file, GuardLines(text, guard) + u"\n");
}

void WriteTextBlock(FILE* file, const CString& text, const char16_t* guard)
{
    if (text.IsEmpty())
        return;
    CString block = GuardLines(text, guard);
    if (block[block.GetLength() - 1] != u'\n')
        block += u'\n';
    WriteTextString(file, block);
}
