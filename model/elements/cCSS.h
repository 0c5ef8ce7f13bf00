#pragma once
// The style-sheet choice of a course: which kind of style sheet the site
// uses, its file name, the layout variant, the navigation direction and the
// variant names of the ten style parts. The document keeps a second one as
// the working copy of a generation run.

#include "model/elements/cElem.h"

#include <array>

class cCSS : public cElem {
    LXR_DECLARE_SERIAL(cCSS)
public:
    // The number of style parts; a record or archive never holds more.
    static constexpr int kPartCount = 10;

    cCSS();

    void Serialize(CArchive& ar) override;
    void WriteText(FILE* file) const override;

    int ReadText(FILE* file, CString& line);

    CString GetSheetName() const { return szSheetName; }
    // The style parts by letter. The names are held in the letter order
    // a, e, c, b, d, h, f, g, i, j.
    CString GetStyleA() const { return szPart[0]; }
    CString GetStyleB() const { return szPart[3]; }
    CString GetStyleC() const { return szPart[2]; }
    CString GetStyleD() const { return szPart[4]; }
    CString GetStyleE() const { return szPart[1]; }
    CString GetStyleF() const { return szPart[6]; }
    CString GetStyleG() const { return szPart[7]; }
    CString GetStyleH() const { return szPart[5]; }
    CString GetStyleI() const { return szPart[8]; }
    CString GetStyleJ() const { return szPart[9]; }
    void SetStyleA(CString name) { szPart[0] = name; }
    void SetStyleB(CString name) { szPart[3] = name; }
    void SetStyleC(CString name) { szPart[2] = name; }
    void SetStyleD(CString name) { szPart[4] = name; }
    void SetStyleE(CString name) { szPart[1] = name; }
    void SetStyleF(CString name) { szPart[6] = name; }
    void SetStyleG(CString name) { szPart[7] = name; }
    void SetStyleH(CString name) { szPart[5] = name; }
    void SetStyleI(CString name) { szPart[8] = name; }
    void SetStyleJ(CString name) { szPart[9] = name; }

    int iLayout = 0;     // 1: the title-line layout (needs a style sheet)
    int iSheetMode = 0;  // 0 no style sheet (font markup), 1 a sheet built from the parts, 2 an external sheet
    int iPartCount = kPartCount;
    int iVertical = 0;   // 1: vertical navigation
    CString szSheetName;
    std::array<CString, kPartCount> szPart;

private:
    // iPartCount within the array.
    int PartsInUse() const;
};
