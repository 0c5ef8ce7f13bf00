#pragma once
// The version element: the version text (major.minor.build) of the program
// that wrote the project file. Its record is the single header line
// "*ELE 10 <text>".

#include "model/elements/cElem.h"

#include <compare>

// A version text as numbers, so that versions compare as (major, minor,
// build) and never as floating-point values: 3.15 is later than 3.3.
struct VersionNumber {
    long major = 0;
    long minor = 0;
    long build = 0;

    // Reads up to three dot-separated numbers from the start of the text;
    // parts that are missing or not numbers count as 0.
    static VersionNumber Parse(const CString& text);

    auto operator<=>(const VersionNumber&) const = default;
};

class cVersion : public cElem {
    LXR_DECLARE_SERIAL(cVersion)
public:
    cVersion();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    void WriteText(FILE* file) const override;
    CString GetText() const override { return text; }
    void SetText(CString value) override { text = value; }

    int ReadText(FILE* file, CString& line);

    // The number after the second '.', or 0 when there is none.
    float GetBuild() const;

    CString text;
};
