#pragma once
// Style part files: one variant of one of the ten style categories a to j,
// a ".cs1" file named "nv<letter>_<variant>.cs1" whose header (a comment up
// to the first empty line) holds a description per user-interface language
// and, on its first line, the arrangement flag, and whose body holds the
// rules the variant adds to the site's style sheet.
//
// A variant is found in the course's working "css/" folder first, then in
// the program folder's "css/" (the user's copy of it first). The site
// generator and the style-sheet dialogs share this one search.

#include "model/text/TextEncoding.h"
#include "platform/core/CString.h"

#include <vector>

class CTovrin1Doc;

// What a part file's header says in one language.
struct StylePartHeader {
    int vertical = 0;     // "*vertical=1" on the first line
    CString description;  // the language's section, each line ended by CR LF
    CString header;       // every header line without comment marks, with its line end
};

class StylePartFile {
public:
    // The categories in the order they are stored and walked.
    static constexpr char16_t kOrder[] = u"aecbdhfgij";
    static constexpr int kCategories = 10;
    // Names kept per category in a listing.
    static constexpr int kMaxListed = 100;

    // `courseDir` and `progDir` end with '/'; an empty course folder has no
    // copies.
    StylePartFile(CString courseDir, CString progDir);
    static StylePartFile Of(const CTovrin1Doc& doc);

    static CString VariantFile(char16_t letter, const CString& name);
    static CString VariantName(const CString& fileName);

    // The course copy and the program copy (the user's when there is one);
    // empty when the name is not plain.
    CString CourseCopy(char16_t letter, const CString& name) const;
    CString ProgramCopy(char16_t letter, const CString& name) const;
    // The file the search finds, empty when none; `fromProgram` tells
    // whether it is a program copy.
    CString Locate(char16_t letter, const CString& name, bool* fromProgram = nullptr) const;

    // The rules after the header, brought up to the current selectors.
    CString ReadBody(char16_t letter, const CString& name) const;
    // The header in language `language` (two letters, any case);
    // `differs`, when given, tells whether the course copy differs from the
    // program copy.
    StylePartHeader ReadHeader(char16_t letter, const CString& name, const CString& language,
                               bool* differs = nullptr) const;
    // The chosen name, then the program folder's variants (the user's
    // first), each name once without regard to case, at most kMaxListed.
    std::vector<CString> ListVariants(char16_t letter, const CString& chosen) const;

    // Puts the program copy into the course. With `all` every other course
    // copy of the category goes, after a question when one of them is the
    // course's own work; without it only a missing course copy is made.
    // False when the author declined or a write failed.
    bool RestoreVariant(char16_t letter, const CString& name, bool all) const;
    // Makes the variant the category's "base" in the user's program folder:
    // the course copy byte for byte, else the program copy upgraded.
    bool SaveAsBase(char16_t letter, const CString& name) const;
    // Deletes the course copies of the category except `keep`.
    void DeleteCourseCopies(char16_t letter, const CString& keep = CString()) const;

    const CString& CourseFolder() const { return m_course; }

private:
    CString m_course;   // courseDir + "css/", or empty
    CString m_program;  // progDir
};

// Reads a header from an open file positioned after its byte-order mark.
StylePartHeader ReadStylePartHeader(FILE* file, const CString& language);
// Whether two part files hold different letters and digits, compared up to
// the end of the shorter sequence.
bool StylePartCopiesDiffer(const CString& first, const CString& second);
// The header text with `description` as the section of `language`; for
// category b also the arrangement flag.
CString ComposeStylePartHeader(CString header, CString description, const CString& language, bool categoryB,
                               int vertical);
// Writes a part file in UTF-8: beside the target first, then renamed into
// place, so a failed write keeps the old file. False on failure.
bool WriteStylePartFile(const CString& path, const CString& header, const CString& body);
// Writes `text` in `encoding` with its mark, beside the target first. False
// on failure, the target unchanged.
bool WriteWholeTextFile(const CString& path, TextEncoding encoding, const CString& text);
// The whole text of a file in the encoding its mark gives; false when it
// cannot be opened. `encoding` receives the encoding.
bool ReadWholeTextFile(const CString& path, CString& text, TextEncoding* encoding = nullptr);
// The part of a path after the last '/' or '\', cut before its last '.'.
CString FileNameStem(CString path);
// A typed sheet name as a file name: its stem with ".css".
CString NormaliseSheetName(const CString& name);
