#pragma once
// The script of the generated site's expanding side menu, "css/sidens4.js":
// the course's own copy in its working folder, else the default of the
// user's or the program's folder. Read in the encoding its byte-order mark
// gives; written in the ANSI code page when every character fits, else in
// UTF-8 with its mark, with LF line ends.

#include "platform/core/CString.h"

class SideMenuScript {
public:
    SideMenuScript(const CString& workDir, const CString& progDir);

    CString CoursePath() const;
    // The default to read: the user's copy when there is one, else the
    // program's.
    CString DefaultPath() const;

    // The course copy, else the default; false when neither can be read
    // (the text is then empty).
    bool Read(CString& text) const;
    // Writes the course copy; false when it cannot be written.
    bool SaveCourseCopy(const CString& text) const;
    // Writes the default into the user's program folder and removes the
    // course copy. False, with the course copy kept, when the default cannot
    // be written; `path` names where it went or was to go.
    bool SaveDefault(const CString& text, CString& path) const;
    // Removes the course copy; a missing one is no error.
    void DeleteCourseCopy() const;

private:
    CString m_workDir;
    CString m_progDir;
};
