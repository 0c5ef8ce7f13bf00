#pragma once
// Wide text as the program's algorithms speak it: UTF-16 code units with the
// familiar Find/Mid/Left/Replace/Format operations. Numbers are always
// formatted and scanned in the C locale, whatever the process locale says.

#include "platform/core/WinTypes.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

class CString;

// One argument of Format/AppendFormat. Arguments are captured by type, so a
// conversion never reads garbage: %d of a string writes nothing, %s of a
// number writes nothing, and a number of the other kind (%f of an int, %d of
// a double) is converted by value.
class CFormatArg {
public:
    enum class Kind { Signed, Unsigned, Real, Text, Char };

    CFormatArg(int v) : kind(Kind::Signed), s(v) {}
    CFormatArg(long v) : kind(Kind::Signed), s(v) {}
    CFormatArg(long long v) : kind(Kind::Signed), s(v) {}
    CFormatArg(short v) : kind(Kind::Signed), s(v) {}
    CFormatArg(unsigned v) : kind(Kind::Unsigned), u(v) {}
    CFormatArg(unsigned long v) : kind(Kind::Unsigned), u(v) {}
    CFormatArg(unsigned long long v) : kind(Kind::Unsigned), u(v) {}
    CFormatArg(unsigned short v) : kind(Kind::Unsigned), u(v) {}
    CFormatArg(unsigned char v) : kind(Kind::Unsigned), u(v) {}
    CFormatArg(bool v) : kind(Kind::Signed), s(v ? 1 : 0) {}
    CFormatArg(double v) : kind(Kind::Real), d(v) {}
    CFormatArg(float v) : kind(Kind::Real), d(v) {}
    CFormatArg(char16_t c) : kind(Kind::Char), s(c) {}
    CFormatArg(char c) : kind(Kind::Char), s(static_cast<unsigned char>(c)) {}
    CFormatArg(const char16_t* t) : kind(Kind::Text), text(t ? t : u"") {}
    CFormatArg(signed char v) : kind(Kind::Signed), s(v) {}
    CFormatArg(const CString& t);
    CFormatArg(const char* utf8);
    CFormatArg(const std::string& utf8);
    CFormatArg(const std::u16string& t) : kind(Kind::Text), text(t) {}
    CFormatArg(std::u16string_view t) : kind(Kind::Text), text(t) {}
    // A copy of converted UTF-8 text views its own buffer, not the source's.
    CFormatArg(const CFormatArg& other);
    CFormatArg& operator=(const CFormatArg& other);

    Kind kind;
    long long s = 0;
    unsigned long long u = 0;
    double d = 0.0;
    std::u16string_view text;
    std::u16string owned;   // holds converted UTF-8 text
};

// One destination of ScanFormat, matching the record readers' conversions.
// A character array is never written beyond its size: %s text is cut to
// leave room for the terminating null, %c fills up to the whole array.
class CScanArg {
public:
    enum class Kind { Int, Long, UInt, ULong, Float, Double, Text, Chars };
    CScanArg(int* p) : kind(Kind::Int), ptr(p) {}
    CScanArg(long* p) : kind(Kind::Long), ptr(p) {}
    CScanArg(unsigned* p) : kind(Kind::UInt), ptr(p) {}
    CScanArg(unsigned long* p) : kind(Kind::ULong), ptr(p) {}
    CScanArg(float* p) : kind(Kind::Float), ptr(p) {}
    CScanArg(double* p) : kind(Kind::Double), ptr(p) {}
    CScanArg(CString* p) : kind(Kind::Text), ptr(p) {}
    template <std::size_t N>
    CScanArg(char16_t (&buffer)[N]) : kind(Kind::Chars), ptr(buffer), capacity(N) {}
    Kind kind;
    void* ptr;
    std::size_t capacity = 0;
};

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const char16_t* text);
    CString(const char16_t* text, int count);
    CString(char16_t ch, int repeat = 1);
    CString(const std::u16string& text) : m_str(text) {}
    CString(std::u16string&& text) : m_str(std::move(text)) {}
    CString(std::u16string_view text) : m_str(text) {}
    // Narrow text is taken as UTF-8.
    CString(const char* utf8);
    CString(const std::string& utf8);

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char16_t* text);
    CString& operator=(char16_t ch);
    CString& operator=(const char* utf8);

    // Size and access.
    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char16_t GetAt(int index) const;          // 0 outside the text
    char16_t operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char16_t ch);       // ignored outside the text
    const char16_t* GetString() const { return m_str.c_str(); }
    operator LPCTSTR() const { return m_str.c_str(); }
    const std::u16string& str() const { return m_str; }
    std::u16string& str() { return m_str; }

    // Concatenation.
    CString& operator+=(const CString& text);
    CString& operator+=(const char16_t* text);
    CString& operator+=(char16_t ch);
    CString& operator+=(const char* utf8);
    CString& Append(const CString& text) { return *this += text; }

    // Comparison: Compare is ordinal by code unit, CompareNoCase folds case
    // first; both return <0, 0 or >0.
    int Compare(const char16_t* text) const;
    int CompareNoCase(const char16_t* text) const;

    // Extraction. Counts and starts are clamped to the text, as the class
    // library does: Mid(5) of a 3-character text is empty, Left(-1) is empty.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char16_t* set) const;
    CString SpanExcluding(const char16_t* set) const;
    // The next token at or after start, delimited by any of the given
    // characters; start moves past the delimiter that ended it. When no
    // token is left the result is empty and start becomes -1. Without
    // delimiters the rest of the text is one token.
    CString Tokenize(const char16_t* delimiters, int& start) const;

    // Search: the index of the first match at or after start, or -1.
    int Find(char16_t ch, int start = 0) const;
    int Find(const char16_t* text, int start = 0) const;
    int ReverseFind(char16_t ch) const;
    int ReverseFind(const char16_t* text) const;
    int FindOneOf(const char16_t* set) const;

    // Editing. Replace and Remove return the count of replacements; Insert
    // and Delete return the new length.
    int Replace(char16_t oldCh, char16_t newCh);
    int Replace(const char16_t* oldText, const char16_t* newText);
    int Remove(char16_t ch);
    int Insert(int index, char16_t ch);
    int Insert(int index, const char16_t* text);
    int Delete(int index, int count = 1);

    // Case and white space. The plain Trim forms remove blanks, tabs, CR,
    // LF, VT and FF; the set forms remove any of the given characters.
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(char16_t ch);
    CString& Trim(const char16_t* set);
    CString& TrimLeft();
    CString& TrimLeft(char16_t ch);
    CString& TrimLeft(const char16_t* set);
    CString& TrimRight();
    CString& TrimRight(char16_t ch);
    CString& TrimRight(const char16_t* set);

    // printf-style formatting in the C locale, byte for byte what the C
    // library prints there: %d %i %ld %lld %u %lu %x %X %lx %o %c %s %S %f
    // %F %lf %e %E %g %G %% with flags "-+ #0", width, precision and "*".
    // %s and %S both take any text argument; width and precision count
    // UTF-16 code units. A conversion the class does not know (%p, %n, ...)
    // is copied as written.
    template <class... Args>
    void Format(const char16_t* format, const Args&... args)
    {
        const CFormatArg list[] = {CFormatArg(args)..., CFormatArg(0)};
        FormatV(format, list, sizeof...(Args));
    }
    template <class... Args>
    void AppendFormat(const char16_t* format, const Args&... args)
    {
        const CFormatArg list[] = {CFormatArg(args)..., CFormatArg(0)};
        AppendFormatV(format, list, sizeof...(Args));
    }
    // The format comes from the resource module's string table.
    template <class... Args>
    void Format(UINT formatId, const Args&... args)
    {
        CString format;
        format.LoadString(formatId);
        Format(format.GetString(), args...);
    }
    void FormatV(const char16_t* format, const CFormatArg* args, std::size_t count);
    void AppendFormatV(const char16_t* format, const CFormatArg* args, std::size_t count);

    // Loads a string from the resource module; false (and empty) when the
    // module has no such string.
    BOOL LoadString(UINT id);

    // UTF-8 conversion; unpaired surrogates become U+FFFD.
    std::string ToUtf8() const;
    static CString FromUtf8(std::string_view utf8);

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char16_t* b);
    friend CString operator+(const char16_t* a, const CString& b);
    friend CString operator+(const CString& a, char16_t b);
    friend CString operator+(char16_t a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    // A temporary on the left is extended in place: a + b + c copies once.
    friend CString operator+(CString&& a, const CString& b);
    friend CString operator+(CString&& a, const char16_t* b);
    friend CString operator+(CString&& a, char16_t b);

    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char16_t* b) { return a.Compare(b) == 0; }
    friend bool operator==(const char16_t* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_str != b.m_str; }
    friend bool operator!=(const CString& a, const char16_t* b) { return a.Compare(b) != 0; }
    friend bool operator!=(const char16_t* a, const CString& b) { return b.Compare(a) != 0; }
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }

private:
    std::u16string m_str;
};

// sscanf in the C locale over wide text: %d %i %ld %u %lu %x %lx %f %lf %e %g
// %s (a run of non-blank characters) %c and %n-less literals, with "*" to
// skip a field and a width. Leading white space is skipped before every
// conversion but %c; a number stops at the first character that cannot
// continue it ("12ab" reads 12). Returns the count of fields stored, or -1
// when the input ended before the first conversion.
int ScanFormatV(const char16_t* text, const char16_t* format, const CScanArg* args, std::size_t count);

template <class... Args>
int ScanFormat(const char16_t* text, const char16_t* format, Args&&... args)
{
    const CScanArg list[] = {CScanArg(args)..., CScanArg(static_cast<int*>(nullptr))};
    return ScanFormatV(text, format, list, sizeof...(Args));
}

template <>
struct std::hash<CString> {
    std::size_t operator()(const CString& s) const noexcept { return std::hash<std::u16string>()(s.str()); }
};
