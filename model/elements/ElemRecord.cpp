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

bool IsBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The innermost UnreadNumbers of this thread, or null.
thread_local UnreadNumbers* t_unread = nullptr;

// A member's value as a message shows it.
CString MemberValue(const CScanArg& arg)
{
    CString text;
    switch (arg.kind) {
    case CScanArg::Kind::Int: text.Format(u"%ld", static_cast<long>(*static_cast<const int*>(arg.ptr))); break;
    case CScanArg::Kind::Long: text.Format(u"%ld", *static_cast<const long*>(arg.ptr)); break;
    case CScanArg::Kind::UInt:
        text.Format(u"%lu", static_cast<unsigned long>(*static_cast<const unsigned*>(arg.ptr)));
        break;
    case CScanArg::Kind::ULong: text.Format(u"%lu", *static_cast<const unsigned long*>(arg.ptr)); break;
    case CScanArg::Kind::Float: text.Format(u"%g", static_cast<double>(*static_cast<const float*>(arg.ptr))); break;
    case CScanArg::Kind::Double: text.Format(u"%g", *static_cast<const double*>(arg.ptr)); break;
    default: break;
    }
    return text;
}

void NoteUnread(bool header, std::size_t place, std::u16string_view written, const CScanArg& arg)
{
    if (t_unread)
        t_unread->items.push_back({header, static_cast<int>(place) + 1, CString(written), MemberValue(arg)});
}

// One conversion of a format of numbers: its letter ('d', 'u', 'x', 'f',
// 'e', 'g') and whether it is skipped ("%*ld").
struct NumberConversion {
    char16_t letter = 0;
    bool skip = false;
};
// The formats of the records' number lines hold at most this many.
constexpr std::size_t kMostConversions = 32;

// The conversions of a format of numeric conversions and blanks alone; 0
// for any other format (a text, a width, a literal), which the scanner
// reads as a whole.
std::size_t NumberConversions(const char16_t* f, std::array<NumberConversion, kMostConversions>& out)
{
    std::size_t n = 0;
    while (*f) {
        if (IsBlank(*f)) {
            ++f;
            continue;
        }
        if (*f++ != u'%' || n == kMostConversions)
            return 0;
        NumberConversion c;
        c.skip = *f == u'*';
        if (c.skip)
            ++f;
        if (*f == u'l')
            ++f;
        c.letter = *f == u'F' || *f == u'E' || *f == u'G' ? static_cast<char16_t>(*f + (u'a' - u'A')) : *f;
        if (c.letter != u'd' && c.letter != u'u' && c.letter != u'x' && c.letter != u'f' && c.letter != u'e'
            && c.letter != u'g')
            return 0;
        ++f;
        out[n++] = c;
    }
    return n;
}

// A whole word read as a whole number: an optional sign, and decimal or
// (for %x, with or without "0x") hexadecimal digits, nothing else.
bool WholeNumber(std::u16string_view word, bool hex, bool& negative, unsigned long long& magnitude)
{
    std::size_t i = 0;
    negative = false;
    if (i < word.size() && (word[i] == u'-' || word[i] == u'+'))
        negative = word[i++] == u'-';
    if (hex && i + 1 < word.size() && word[i] == u'0' && (word[i + 1] == u'x' || word[i + 1] == u'X'))
        i += 2;
    if (i == word.size())
        return false;
    magnitude = 0;
    for (; i < word.size(); ++i) {
        const char16_t c = word[i];
        unsigned digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        if (__builtin_mul_overflow(magnitude, hex ? 16u : 10u, &magnitude)
            || __builtin_add_overflow(magnitude, digit, &magnitude))
            return false;
    }
    return true;
}

// Stores a whole number in the member when the member holds it as written;
// a hexadecimal number fills an int or a long as its unsigned bits do, as
// the records write colours. The magnitude is held against the member's
// range before any signed value is made of it: the least long long has no
// positive counterpart to negate.
bool StoreWhole(const CScanArg& arg, bool hex, bool negative, unsigned long long magnitude)
{
    constexpr unsigned long long kGreatest = static_cast<unsigned long long>(LLONG_MAX);
    // "-0" is zero, which an unsigned member holds as well.
    negative = negative && magnitude != 0;
    if (!negative && magnitude > kGreatest) {
        if (arg.kind != CScanArg::Kind::ULong || magnitude > ULONG_MAX)
            return false;
        *static_cast<unsigned long*>(arg.ptr) = static_cast<unsigned long>(magnitude);
        return true;
    }
    if (negative && magnitude > kGreatest + 1)
        return false;
    const long long value = !negative              ? static_cast<long long>(magnitude)
                            : magnitude > kGreatest ? LLONG_MIN
                                                    : -static_cast<long long>(magnitude);
    switch (arg.kind) {
    case CScanArg::Kind::Int:
        if (hex && !negative && magnitude <= UINT_MAX) {
            *static_cast<int*>(arg.ptr) = static_cast<int>(static_cast<unsigned>(magnitude));
            return true;
        }
        if (value < INT_MIN || value > INT_MAX)
            return false;
        *static_cast<int*>(arg.ptr) = static_cast<int>(value);
        return true;
    case CScanArg::Kind::Long:
        static_assert(sizeof(long) == sizeof(long long), "a long holds every long long");
        *static_cast<long*>(arg.ptr) = static_cast<long>(value);
        return true;
    case CScanArg::Kind::UInt:
        if (negative || magnitude > UINT_MAX)
            return false;
        *static_cast<unsigned*>(arg.ptr) = static_cast<unsigned>(magnitude);
        return true;
    case CScanArg::Kind::ULong:
        if (negative)
            return false;
        *static_cast<unsigned long*>(arg.ptr) = static_cast<unsigned long>(magnitude);
        return true;
    case CScanArg::Kind::Float:
        *static_cast<float*>(arg.ptr) = static_cast<float>(value);
        return true;
    case CScanArg::Kind::Double:
        *static_cast<double*>(arg.ptr) = static_cast<double>(value);
        return true;
    default:
        return false;
    }
}

// Stores a word read as a whole floating-point number, finite in the
// member's type.
bool StoreReal(const CScanArg& arg, std::u16string_view word)
{
    // No number a record writes is longer; a longer word is none.
    constexpr std::size_t kLongestReal = 64;
    if (word.size() > kLongestReal)
        return false;
    char16_t copy[kLongestReal + 1] = {};
    std::copy(word.begin(), word.end(), copy);
    char16_t after[2] = {};
    if (arg.kind == CScanArg::Kind::Float) {
        float value = 0.0f;
        if (ScanFormat(copy, u"%f%c", &value, after) != 1 || !std::isfinite(value))
            return false;
        *static_cast<float*>(arg.ptr) = value;
        return true;
    }
    double value = 0.0;
    if (arg.kind != CScanArg::Kind::Double || ScanFormat(copy, u"%lf%c", &value, after) != 1 || !std::isfinite(value))
        return false;
    *static_cast<double*>(arg.ptr) = value;
    return true;
}

// The general scanner over the whole text: a member read as NaN, an
// infinity or beyond its type's range keeps the value it had.
int ScanWhole(const char16_t* text, const char16_t* format, const CScanArg* args, std::size_t count, bool header)
{
    // Records hold a handful of numbers: their old values fit on the stack.
    // An int member is read into a long first, so that a number past an
    // int is seen rather than cut.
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
        CString written;
        if (args[i].kind == CScanArg::Kind::Float && !std::isfinite(*static_cast<float*>(args[i].ptr))) {
            written.Format(u"%g", static_cast<double>(*static_cast<float*>(args[i].ptr)));
            *static_cast<float*>(args[i].ptr) = static_cast<float>(before[i]);
        } else if (args[i].kind == CScanArg::Kind::Double && !std::isfinite(*static_cast<double*>(args[i].ptr))) {
            written.Format(u"%g", *static_cast<double*>(args[i].ptr));
            *static_cast<double*>(args[i].ptr) = before[i];
        } else if (args[i].kind == CScanArg::Kind::Int && wide[i] >= INT_MIN && wide[i] <= INT_MAX) {
            *static_cast<int*>(args[i].ptr) = static_cast<int>(wide[i]);
        } else if (args[i].kind == CScanArg::Kind::Int) {
            written.Format(u"%ld", wide[i]);
        }
        if (!written.IsEmpty())
            NoteUnread(header, i, written.str(), args[i]);
    }
    return result;
}

int ScanFields(const char16_t* text, const char16_t* format, const CScanArg* args, std::size_t count, bool header)
{
    std::array<NumberConversion, kMostConversions> conversions;
    const std::size_t n = NumberConversions(format, conversions);
    if (n == 0)
        return ScanWhole(text, format, args, count, header);
    // Each number is a word of its own, read whole or not at all.
    const char16_t* p = text;
    std::size_t next = 0;
    int stored = 0;
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        while (IsBlank(*p))
            ++p;
        if (!*p)
            break;
        const char16_t* start = p;
        while (*p && !IsBlank(*p))
            ++p;
        any = true;
        const std::u16string_view word(start, static_cast<std::size_t>(p - start));
        if (conversions[i].skip)
            continue;
        if (next >= count)
            break;
        const CScanArg& arg = args[next++];
        if (!arg.ptr)
            continue;
        const char16_t letter = conversions[i].letter;
        bool taken = false;
        if (letter == u'f' || letter == u'e' || letter == u'g') {
            taken = StoreReal(arg, word);
        } else {
            bool negative = false;
            unsigned long long magnitude = 0;
            taken = WholeNumber(word, letter == u'x', negative, magnitude)
                    && StoreWhole(arg, letter == u'x', negative, magnitude);
        }
        if (taken)
            ++stored;
        else
            NoteUnread(header, i, word, arg);
    }
    return any ? stored : -1;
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
    while (IsBlank(*p))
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
    while (IsBlank(*p))
        ++p;
    if (!*p)
        return -1;
    if (*p == u'-' || *p == u'+')
        ++p;
    if (*p < u'0' || *p > u'9')
        return 0;
    while (*p >= u'0' && *p <= u'9')
        ++p;
    return ScanFields(p, format, args, count, true);
}

int ScanRecordFieldsV(const char16_t* text, const char16_t* format, const CScanArg* args, std::size_t count)
{
    return ScanFields(text, format, args, count, false);
}

UnreadNumbers::UnreadNumbers() : m_outer(t_unread)
{
    t_unread = this;
}

UnreadNumbers::~UnreadNumbers()
{
    t_unread = m_outer;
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
    if (status == RECORD_EOF && t_unread)
        t_unread->textsCut = true;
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
