#pragma once
// The framing of an element's record in a project file, shared by every
// element class.
//
// A record is a header line "*ELE <type> <numbers...>" followed by the
// class's text lines. A one-line text takes exactly one line and is read back
// without its line end. A multi-line text (an HTML fragment) takes every
// following line up to the next header (or, in classes with tagged blocks, up
// to the next tag line) and is read back with every line ending in CR LF; it
// is written as it is, with a LF added when it does not end with one, and an
// empty one writes no line. Nothing else frames the file: no count, no end
// mark.
//
// A record reader is called with the open file and the shared line buffer
// holding its header; it returns when the buffer holds the next header or the
// file has ended, with the last status of ReadTextLine (-1 at the end).

#include "platform/core/CString.h"

#include <cstddef>
#include <cstdio>
#include <vector>

// ReadTextLine's status at the end of the file.
constexpr int RECORD_EOF = -1;

// True when the line opens a record.
inline bool IsRecordHeader(const CString& line)
{
    // Asked of every line read, so spelled out.
    const std::u16string& text = line.str();
    return text.size() >= 4 && text[0] == u'*' && text[1] == u'E' && text[2] == u'L' && text[3] == u'E';
}

// True when a reader has left its record behind: the file has ended, or the
// buffer holds the next header.
inline bool AtRecordEnd(int status, const CString& line)
{
    return status == RECORD_EOF || IsRecordHeader(line);
}

// Whether ReadTextLine found the line's LF: a line without one is the last
// of its file, and in a file the program wrote, where it was cut.
inline bool EndsWithLineBreak(const CString& line)
{
    const std::u16string& text = line.str();
    return text.size() >= 2 && text[text.size() - 2] == u'\r' && text.back() == u'\n';
}

// The line without its CR and LF characters.
CString WithoutLineEnd(const CString& line);

// The type code of a header line: the number after the four tag characters,
// read as "%ld" reads it. False, leaving `code` alone, when none is there.
bool ScanRecordCode(const CString& line, long& code);

// Scans numbers of a record's line in the C locale, as ScanFormat does, but
// a member whose number is missing keeps its value, and so does one whose
// number is no number of its conversion ("x", "12ab", "1e9" for %d), NaN or
// an infinity, or beyond its type's range (an int member given 2147483648 or
// more): no such number becomes another. In a format of numeric conversions
// and blanks alone, each number is read apart, so one such number leaves the
// others as read. Returns the count of numbers read; every number not taken
// is noted in the thread's UnreadNumbers.
int ScanRecordFieldsV(const char16_t* text, const char16_t* format, const CScanArg* args, std::size_t count);

template <class... Args>
int ScanRecordFields(const char16_t* text, const char16_t* format, Args... args)
{
    const CScanArg list[] = {CScanArg(args)..., CScanArg(static_cast<int*>(nullptr))};
    return ScanRecordFieldsV(text, format, list, sizeof...(Args));
}

// A number of a record that its member did not take as written.
struct UnreadNumber {
    bool header = false; // on the record's header line, after its type code
    int place = 0;       // among the numbers of its line (after the code), from 1
    CString written;     // the text as the line holds it
    CString kept;        // the member's value, which it kept
};

// While one lives, the record readers of its thread note in it every number
// they did not take, and whether the file ended before a one-line text they
// asked for; scopes nest, the innermost one notes. Readers on other threads
// note in their own.
class UnreadNumbers {
public:
    UnreadNumbers();
    ~UnreadNumbers();
    UnreadNumbers(const UnreadNumbers&) = delete;
    UnreadNumbers& operator=(const UnreadNumbers&) = delete;

    std::vector<UnreadNumber> items;
    // A record lacks a one-line text because its file ended first: every
    // record the program writes holds all of its one-line texts, so the
    // file was cut inside it.
    bool textsCut = false;

private:
    UnreadNumbers* m_outer;
};

// The same for the numbers that follow the four tag characters and the type
// code of a header line.
int ScanRecordNumbersV(const CString& line, const char16_t* format, const CScanArg* args, std::size_t count);

template <class... Args>
int ScanRecordNumbers(const CString& line, const char16_t* format, Args... args)
{
    const CScanArg list[] = {CScanArg(args)..., CScanArg(static_cast<int*>(nullptr))};
    return ScanRecordNumbersV(line, format, list, sizeof...(Args));
}

// Takes the line in the buffer as a one-line text, unless the record has
// ended, and reads the next line. Returns the new status (the old one when
// nothing was taken). A text asked for after the file ended is noted as
// cut in the thread's UnreadNumbers.
int ReadLineField(FILE* file, CString& line, int status, CString& text);

// Empties `text` and appends every line, with its line end, up to the end of
// the record. Returns the last status.
int ReadTextBlock(FILE* file, CString& line, int status, CString& text);

// The reader of one-text records: every line after the header becomes the text.
int ReadOneText(FILE* file, CString& line, CString& text);

// The reader of records made of a one-line text and a multi-line text.
int ReadTitleAndText(FILE* file, CString& line, CString& first, CString& second);

// Drops every line up to the next header or the end of the file.
int SkipRecord(FILE* file, CString& line);

// "*ELE <type>" and a LF.
void WriteRecordHeader(FILE* file, int type);

// A one-line text followed by a LF.
void WriteLineField(FILE* file, const CString& text, const char16_t* guard = u"*ELE");

// The text with a last CR made a LF, so that a block ending in a bare CR
// ends its last line there rather than gaining a blank line.
CString LastCrAsLf(const CString& text);

// A multi-line text: nothing when empty, else the text and a LF when it does
// not end with one.
//
// A text line that begins with `guard` would be taken for the start of the
// next record (or block) and cut the text short on reading, so such a line is
// written with one leading blank. HTML gives a blank at the start of a line
// no meaning; files written without the blank read as before.
void WriteTextBlock(FILE* file, const CString& text, const char16_t* guard = u"*ELE");
