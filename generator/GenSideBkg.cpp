// The side bar's background picture: a tall narrow strip, white behind the
// side-bar logo, then a short fade from black into the side colour, which
// fills the rest.

#include "document/CTovrin1Doc.h"

#include "document/project/ProjectMessages.h"
#include "generator/GraphSetSlots.h"
#include "imaging/JpegEncoder.h"
#include "imaging/PictureSurface.h"
#include "model/elements/cFigure.h"
#include "platform/core/FileSystem.h"

namespace {

constexpr int kWidth = 2;
constexpr int kHeight = 2000;
constexpr int kQuality = 70;
constexpr int kFadeRows = 9;
// Logo widths from 1 to this many pixels leave a white band of that height.
constexpr long kLargestBand = 1899;
constexpr int kLinkedLogoExtra = 4;
constexpr const char16_t* kName = u"images/sidebkg.jpg";

// Rows of white at the top: the side-bar logo's width when it is a number
// in range, and 4 more for a logo that is a link.
int WhiteRows(const cFigure* logo)
{
    if (!logo || !IsNumeric(logo->szWidth))
        return 0;
    CString width = logo->szWidth;
    width.Trim();
    long value = 0;
    ScanFormat(width.GetString(), u"%ld", &value);
    int rows = value >= 1 && value <= kLargestBand ? static_cast<int>(value) : 0;
    if (logo->iKind == FIG_LINKED)
        rows += kLinkedLogoExtra;
    return rows;
}

BYTE Faded(BYTE component, int step)
{
    return static_cast<BYTE>(component * step / kFadeRows);
}

} // namespace

void CTovrin1Doc::GenSideBkg()
{
    const int origin = graphSetGen.iFrom[kSlotSideBack];
    if ((origin != cGraphSet::FROM_NONE && origin != cGraphSet::FROM_SET) || graphSetGen.iOpt[kOptNoSideBack] != 0 ||
        iPrint || iPreview)
        return;

    PictureSurface strip;
    if (!strip.Create(kWidth, kHeight, clrSide))
        return;
    const int white = WhiteRows(p_logo2);
    for (int y = 0; y < white; ++y)
        for (int x = 0; x < kWidth; ++x)
            strip.SetPixel(x, y, RGB(255, 255, 255));
    for (int k = 0; k < kFadeRows; ++k) {
        const COLORREF colour =
            RGB(Faded(GetRValue(clrSide), k), Faded(GetGValue(clrSide), k), Faded(GetBValue(clrSide), k));
        for (int x = 0; x < kWidth; ++x)
            strip.SetPixel(x, white + k, colour);
    }

    FILE* file = OpenRunFile(kName, "wb");
    if (!file)
        return;
    const bool written = WriteJpeg(file, strip, kWidth, kHeight, kQuality);
    const bool closed = CloseRunFile(file, kName) == 0;
    if (written && closed)
        return;
    // A cut-off picture is worse than none: the side bar shows its colour.
    DeleteFile(kName);
    if (closed) {
        ReportFileProblem(kName);
        gen.iFailed = 1;
    }
}
