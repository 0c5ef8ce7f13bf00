#include "model/elements/ElemRecord.h"

#include "model/text/TextEncoding.h"

#include <algorithm>
#include <string>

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

namespace {

// The type code after the tag characters, as "%ld" takes it: blanks, a sign
// and digits.
struct TypeCode {
    bool lineEnded = false;     // nothing but blanks after the tag
    bool negative = false;
    const char16_t* digits = nullptr;
    int count = 0;              // of digits; none when there is no number
    const char16_t* rest = nullptr;
};

TypeCode FindTypeCode(const CString& line)
{
    TypeCode code;
    const char16_t* p = line.GetString() + 4;
    while (*p == u' ' || (*p >= u'\t' && *p <= u'\r'))
        ++p;
    code.lineEnded = !*p;
    code.negative = *p == u'-';
    if (*p == u'-' || *p == u'+')
        ++p;
    code.digits = p;
    for (; *p >= u'0' && *p <= u'9'; ++p)
        ++code.count;
    code.rest = p;
    return code;
}

} // namespace

bool ScanRecordCode(const CString& line, long& code)
{
    if (line.GetLength() < 4)
        return false;
    // Up to 18 digits cannot overflow; longer numbers are left to the
    // scanner's own saturation.
    constexpr int kSafeDigits = 18;
    const TypeCode found = FindTypeCode(line);
    if (found.count == 0)
        return false;
    if (found.count > kSafeDigits)
        return ScanFormat(line.GetString() + 4, u"%ld", &code) == 1;
    long value = 0;
    for (const char16_t* p = found.digits; p < found.rest; ++p)
        value = value * 10 + (*p - u'0');
    code = found.negative ? -value : value;
    return true;
}

int ScanRecordNumbersV(const CString& line, const char16_t* format, const CScanArg* args, std::size_t count)
{
    if (line.GetLength() < 4)
        return 0;
    // The type code is stepped over as a leading "%*ld " would be. Without
    // digits nothing is stored; at the end of the line the input has failed.
    const TypeCode found = FindTypeCode(line);
    if (found.lineEnded)
        return -1;
    if (found.count == 0)
        return 0;
    return ScanFormatV(found.rest, format, args, count);
}

CString WithoutLineEnd(const CString& line)
{
    // A line as ReadTextLine returns it holds a CR or LF only at its end.
    const std::u16string& text = line.str();
    const auto isLineEnd = [](char16_t c) { return c == u'\r' || c == u'\n'; };
    const auto end = std::find_if(text.begin(), text.end(), isLineEnd);
    if (std::all_of(end, text.end(), isLineEnd))
        return CString(std::u16string(text.begin(), end));
    CString rest = line;
    rest.Remove(u'\n');
    rest.Remove(u'\r');
    return rest;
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
    // The lines are gathered in one buffer kept from call to call and copied
    // once, so that a text of many lines costs one allocation rather than
    // one each time it outgrows its room. The first line is swapped in, not
    // copied: the line buffer takes the gathering buffer's room in turn.
    thread_local std::u16string block;
    constexpr std::size_t kKeptRoom = 1 << 20;
    if (AtRecordEnd(status, line)) {
        text.Empty();
        return status;
    }
    block.swap(line.str());
    for (status = ReadTextLine(file, line); !AtRecordEnd(status, line); status = ReadTextLine(file, line))
        block += line.str();
    text.str().assign(block);
    if (block.capacity() > kKeptRoom)
        std::u16string().swap(block);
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
