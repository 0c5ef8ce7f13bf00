/*
 * Translates the course head's layout numbers into the texts and radio states of the dialog and
 * back. A width is split into a magnitude and a sign on reading and joined again on storing, and a
 * glossary width of -1 stands for "same as the side width" in both directions.
 */
#include "settings/ClassLayout.h"

#include "model/elements/cClassHead.h"
#include "settings/LeadingNumber.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

CString Number(long value)
{
    CString text;
    text.Format(u"%ld", value);
    return text;
}

// The absolute value of INT_MIN does not fit an int, so it is capped at INT_MAX.
int Magnitude(int value) { return value == INT_MIN ? INT_MAX : std::abs(value); }

} // namespace

ClassLayoutForm ClassLayoutForm::Read(const cClassHead& head)
{
    ClassLayoutForm f;
    f.width = Number(Magnitude(head.iSideWidth));
    f.negative = head.iSideWidth < -1 ? 1 : 0;
    f.servHeight = Number(head.iServHeight);
    f.frame = std::clamp(head.iFrame, 0, 8);
    // With a side width of -150 and a glossary width of -1, the box shows 150.
    f.glossWidth = Number(head.iGlossWidth == -1 ? Magnitude(head.iSideWidth) : head.iGlossWidth);
    f.noLowerNav = head.iNoBottomNav == 1 ? 1 : 0;
    const int options[3] = {head.iIndexBorder, head.iIndexBorder2, head.iGlossBorder};
    for (int i = 0; i < 3; ++i)
        f.options[i] = Number(options[i]);
    f.frameless = head.iFrameless ? 1 : 0;
    f.choiceA = f.frameless && head.iFramelessMode ? 1 : 0;
    f.choiceB = f.frameless && head.iFramelessMode2 ? 1 : 0;
    return f;
}

void ClassLayoutForm::Store(cClassHead& head) const
{
    int value = 0;
    if (LeadingNumber(width, width.GetLength(), value))
        head.iSideWidth = negative ? -Magnitude(value) : Magnitude(value);
    if (LeadingNumber(servHeight, servHeight.GetLength(), value))
        head.iServHeight = value;
    head.iFrame = frame;
    int* targets[3] = {&head.iIndexBorder, &head.iIndexBorder2, &head.iGlossBorder};
    for (int i = 0; i < 3; ++i)
        if (LeadingNumber(options[i], 5, value))
            *targets[i] = value;
    head.iNoBottomNav = noLowerNav ? 1 : 0;
    // The side width must be stored before this line, because the comparison uses the head's new
    // value. With both at 150 the glossary is stored as -1 and follows later changes of the side
    // width.
    if (LeadingNumber(glossWidth, glossWidth.GetLength(), value))
        head.iGlossWidth = Magnitude(value) == Magnitude(head.iSideWidth) ? -1 : value;
    head.iFrameless = frameless ? 1 : 0;
    head.iFramelessMode = choiceA ? 1 : 0;
    head.iFramelessMode2 = choiceB ? 1 : 0;
}

int LayoutPictureOffset(int frameless, int choiceA, int choiceB)
{
    if (!frameless)
        return 0;
    // Gives 0, 11, 22 or 33, one step of 11 for each full set of pictures.
    return 11 * (choiceA != 0) + 22 * (choiceB != 0);
}
