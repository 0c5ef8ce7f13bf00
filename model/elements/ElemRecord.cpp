#include "model/elements/ElemRecord.h"

#include "model/text/TextEncoding.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>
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

bool ScanRecordCode(const CString& line, long& code)
{
    if (line.GetLength() < 4)
        return false;
    // Every header the program writes holds a short unsigned code: read it
    // here. A sign or a code of ten digits and more goes to the scanner,
    // which knows its limits.
    constexpr int kMostPlainDigits = 9;
    const char16_t* p = line.GetString() + 4;
    while (*p == u' ' || (*p >= u'\t' && *p <= u'\r'))
        ++p;
    long value = 0;
    int digits = 0;
    for (; digits <= kMostPlainDigits && *p >= u'0' && *p <= u'9'; ++digits, ++p)
        value = value * 10 + (*p - u'0');
    if (digits == 0 || digits > kMostPlainDigits)
        return ScanFormat(line.GetString() + 4, u"%ld", &code) == 1;
    code = value;
    return true;
}

int ScanRecordNumbersV(const CString& line, const char16_t* format, const CScanArg* args, std::size_t count)
{
    if (line.GetLength() < 4)
        return 0;
    // The type code is stepped over as a leading "%*ld " would be: blanks, a
    // sign and digits. Without digits nothing is stored; at the end of the
    // line the input has failed.
    const char16_t* p = line.GetString() + 4;
    while (*p == u' ' || (*p >= u'\t' && *p <= u'\r'))
        ++p;
    if (!*p)
        return -1;
    if (*p == u'-' || *p == u'+')
        ++p;
    if (*p < u'0' || *p > u'9')
        return 0;
    while (*p >= u'0' && *p <= u'9')
        ++p;
    return ScanRecordFieldsV(p, format, args, count);
}

int ScanRecordFieldsV(const char16_t* text, const char16_t* format, const CScanArg* args, std::size_t count)
{
    // A number field read as "nan", "inf" or beyond the range of its type
    // keeps the value it had, the element's default: no such number may
    // reach a page script or a saved file. An int field is read into a long
    // first, so that a number past an int is seen rather than cut.
    // Records hold a handful of numbers: their old values fit on the stack.
    constexpr std::size_t kFewNumbers = 16;
    std::array<double, kFewNumbers> few{};
    std::array<long, kFewNumbers> fewWide{};
    std::vector<double> many(count > kFewNumbers ? count : 0);
    std::vector<long> manyWide(count > kFewNumbers ? count : 0);
    double* before = count > kFewNumbers ? many.data() : few.data();
    long* wide = count > kFewNumbers ? manyWide.data() : fewWide.data();
    std::vector<CScanArg> read(args, args + count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!args[i].ptr)
            continue;
        if (args[i].kind == CScanArg::Kind::Float) {
            before[i] = *static_cast<const float*>(args[i].ptr);
        } else if (args[i].kind == CScanArg::Kind::Double) {
            before[i] = *static_cast<const double*>(args[i].ptr);
        } else if (args[i].kind == CScanArg::Kind::Int) {
            wide[i] = *static_cast<const int*>(args[i].ptr);
            read[i] = CScanArg(&wide[i]);
        }
    }
    const int result = ScanFormatV(text, format, read.data(), count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!args[i].ptr)
            continue;
        if (args[i].kind == CScanArg::Kind::Float && !std::isfinite(*static_cast<float*>(args[i].ptr)))
            *static_cast<float*>(args[i].ptr) = static_cast<float>(before[i]);
        else if (args[i].kind == CScanArg::Kind::Double && !std::isfinite(*static_cast<double*>(args[i].ptr)))
            *static_cast<double*>(args[i].ptr) = before[i];
        else if (args[i].kind == CScanArg::Kind::Int && wide[i] >= INT_MIN && wide[i] <= INT_MAX)
            *static_cast<int*>(args[i].ptr) = static_cast<int>(wide[i]);
    }
    return result;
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

CString LastCrAsLf(const CString& text)
{
    CString out = text;
    const int last = out.GetLength() - 1;
    if (last >= 0 && out[last] == u'\r')
        out.SetAt(last, u'\n');
    return out;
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
