#pragma once
// Lines of wide text in the three encodings the program's files use, the
// byte-order marks that tell them apart, and the process-wide settings that
// say which encoding the file being read and the file being written use.
//
// Every function takes a C stream the caller opened in binary mode ("rb",
// "wb") and never opens, closes or repositions it except where stated.
// Lines are written with a bare LF and read with CR dropped, so files with
// CR LF or LF line ends read the same.

#include "platform/core/CString.h"

#include <cstdio>
#include <string>

// A plain integer code. The readers and WriteTextString treat any value of
// ENC_UNICODE or more as UTF-16LE, exactly ENC_UTF8 as UTF-8 and every other
// value as the ANSI code page.
using TextEncoding = int;

constexpr TextEncoding ENC_ANSI = 7;      // ANSI code page, no mark
constexpr TextEncoding ENC_UTF8 = 8;      // UTF-8, mark EF BB BF
constexpr TextEncoding ENC_UNICODE = 16;  // UTF-16 little-endian, mark FF FE

// The longest line the readers return, in units (bytes, or UTF-16 code
// units); the rest of a longer line is skipped.
constexpr int kMaxLineUnits = 500000;

// Encoding of the file being read (ReadTextLine, ReadTextLineA) and of the
// file being written (WriteTextString), and the values each returns to when
// its file is closed. All four start at ENC_UTF8. Plain globals: one file may
// be read and one written at a time; the reading encoding is each thread's
// own, so that threads reading parts of one file keep the encoding they were
// given whatever the program's thread reads meanwhile.
extern constinit thread_local TextEncoding iInEncoding;
extern TextEncoding iOutEncoding;
extern TextEncoding iDefInEncoding;
extern TextEncoding iDefOutEncoding;

// Reads the byte-order mark at the start of a freshly opened file. FF FE
// gives ENC_UNICODE and EF BB BF gives ENC_UTF8, leaving the stream after the
// mark; anything else (an empty file, a lone FF, EF BB followed by another
// byte) rewinds the stream and gives ENC_ANSI: a file without a mark is read
// as ANSI, never guessed to be UTF-8.
TextEncoding DetectBom(FILE* file);

// Writes EF BB BF for ENC_UTF8, FF FE for ENC_UNICODE, nothing otherwise.
void WriteBom(FILE* file, TextEncoding encoding);

// Reads the next line in the encoding iInEncoding names into `line`.
//
// A line ended by LF comes back as its text followed by CR LF. A NUL is
// dropped wherever it stands. A CR is never kept, wherever it stands, except that on the UTF-16 path a CR that is the
// very last unit of the file leaves one trailing blank. A line longer than
// kMaxLineUnits units comes back as its first kMaxLineUnits units with no
// CR LF, and the rest of it, up to and including its LF, is skipped.
//
// Returns -1 at the end of the file, with `line` empty; otherwise 0 on the
// UTF-16 path and 1 on the byte path. A last line that ends without LF is
// returned as its text (no CR LF) with 0 or 1, so that a caller reading until
// -1 does not lose it; the call after it returns -1. A read error looks like
// the end of the file.
int ReadTextLine(FILE* file, CString& line);

// The byte path of ReadTextLine, whatever iInEncoding says: reads bytes and
// decodes them as UTF-8 when iInEncoding is ENC_UTF8, otherwise with the ANSI
// code page. Same line ends, limit and results as ReadTextLine.
int ReadTextLineA(FILE* file, CString& line);

// Writes `text` in the encoding iOutEncoding names, with every CR LF pair
// turned into a single LF (a lone CR or LF is written as it is). Text after
// a NUL character is not written. Characters the ANSI code page cannot hold
// are written as '?'.
//
// Returns the count of UTF-16 code units written on the UTF-16 path, the
// count of bytes otherwise (0 for an empty text), or -1 when the stream
// refused the bytes or already carries an error from an earlier write.
int WriteTextString(FILE* file, const CString& text);

// The bytes WriteTextString would write for `text` now, in the encoding
// iOutEncoding names, for a text that goes into many files unchanged: the
// bytes are then written as they are. Empty when no memory was left.
std::string EncodedTextString(const CString& text);
