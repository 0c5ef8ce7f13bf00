#pragma once
// A figure: anything a page shows besides text. A picture from the course's
// graphics folder or from an address, a picture that is a link, an applet,
// an embedded object, raw HTML or a video. cFigBull sits beside the bullets
// of a page; cFigure (cFigure.h) is a figure of a page, a sub-page, the
// course's two logos or a glossary term.

#include "model/elements/cElem.h"

#include <algorithm>
#include <vector>

class cAudio;
struct GenContext;

// The figure kinds, as the media editor lists them.
enum FigureKind : int {
    FIG_PICTURE = 0,    // a picture in the course's graphics folder
    FIG_ADDRESS = 1,    // a picture whose file text is its whole address
    FIG_APPLET = 2,     // rows: parameters
    FIG_OBJECT = 3,     // rows: parameters; without rows row 0's value is the type
    FIG_LINKED = 4,     // row 0's name is the link address
    FIG_HTML = 5,       // the file text is raw HTML
    FIG_VIDEO = 6,      // rows: attributes of the video tag
};

// 1 when the text, trimmed, is not empty and holds only digits, '+' and '-'.
int IsNumeric(CString text);

class cFigBull : public cElem {
    LXR_DECLARE_SERIAL(cFigBull)
public:
    // The row pairs the media editor offers. A file may hold more; they are
    // kept.
    static constexpr int kRowSlots = 20;

    cFigBull();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    void WriteText(FILE* file) const override;
    // The caption, and for raw HTML then the HTML, under the figure label.
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    // Copies the other files into `target` (a '/' is put between folder and
    // name when missing), from `source` or, without one, from the working
    // folder `tempDir` (ending with '/'), replacing files there. Names that
    // would leave their folder are refused; failed copies are ignored.
    virtual void CopyFiles(const CString& tempDir, CString target, const CString* source) const;
    virtual int ReadText(FILE* file, CString& line);
    // Writes the figure into a page's bullet area, centred in a block of
    // its own where it is centred. `sound` is the figure's sound, or null.
    virtual void WriteCenteredHtml(FILE* file, cAudio* sound, const GenContext& ctx, int iSoundNo, int iPathMode);

    // Row pairs, checked: outside the rows held the texts are empty; setting
    // one beyond them makes room.
    CString RowName(int row) const;
    CString RowValue(int row) const;
    void SetRow(int row, CString name, CString value);
    // The row pairs a figure has room for: at least kRowSlots, more once a
    // row beyond them has been set. Rows never set are empty.
    int RowSlots() const { return std::max(kRowSlots, static_cast<int>(szRowName.size())); }
    // iRows within the rows held.
    int RowsInUse() const;

    void SetHeight(CString height) { szHeight = height; }
    // Every member of another figure: numbers, texts and the rows in use.
    void CopyAll(const cFigBull* other);

    int iKind = FIG_PICTURE;
    int iAlign = 1;           // 0 centre, 1 right, any other value left
    CString szHeight = u"-1"; // pixels, a CSS length, or "-1" (not set)
    CString szWidth = u"-1";
    int iRows = 0;            // row pairs in use
    int iRowSpan = 0;         // bullet rows a figure beside the bullets spans
    CString szFile;           // file in graphics/, an address, raw HTML, an applet's archive
    CString szCaption;        // alt and title text; an applet's code
    CString szOtherFiles;     // further files the figure needs, separated by '|'
    int iLinkInPlace = 0;     // kind 4: 1 opens the link in the same window
    CString szImgAttr;        // extra picture attributes a page writer sets; not stored

protected:
    // The rows set so far, up to the last one set; most figures have none,
    // and a course holds thousands of figures.
    std::vector<CString> szRowName;
    std::vector<CString> szRowValue;

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);
    // Reads the next row field, growing the rows when needed.
    int ReadRowField(FILE* file, CString& line, int status, int row, bool value);
};
