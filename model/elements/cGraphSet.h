#pragma once
// The graphics set of a course: the chosen set of theme pictures, display
// options, the numbered pictures of chapter and page numbers, and the file
// names of the 59 pictures of the generated site, each with where it came
// from. The document keeps a second one as the working copy of a generation
// run.

#include "model/elements/cElem.h"

#include <array>

class cGraphSet : public cElem {
    LXR_DECLARE_SERIAL(cGraphSet)
public:
    static constexpr int kSlotCount = 59;
    static constexpr int kOptionCount = 8;

    // Where a slot's file name came from.
    enum SlotOrigin { FROM_NONE = 0, FROM_AUTHOR = 1, FROM_SET = 2 };

    cGraphSet();

    void Serialize(CArchive& ar) override;
    void WriteText(FILE* file) const override;

    int ReadText(FILE* file, CString& line);

    // Empties the set: no set name, white, options 0, every slot empty and of
    // no origin, no numbered pictures. The slot count stays.
    void Reset();
    // Gives the slots the file names of the stock pictures: each slot its
    // stem with ".png" ("audio.jpg" and "sidebkg.jpg" for slots 27 and 28);
    // the slots without a stock picture (29, 30 and 42 to 57) become empty.
    // The origins stay as they are.
    void SetDefaultNames();

    // The stock picture's file name of a slot ("audio.jpg" for slot 27);
    // empty for the slots without one and outside the slots.
    static CString DefaultName(int index);

    // The picture stem of a slot ("backbtn0" for slot 0); empty for slot 54,
    // which has none, and outside the slots.
    static CString SlotStem(int index);

    int iCount = kSlotCount;
    COLORREF clrBack = 0xFFFFFF;
    std::array<int, kOptionCount> iOpt{};
    CString szSetName;   // the set's folder under the program's images/; empty: none
    CString szNumbers;   // the set folder, "/1" and the numbered pictures' extension
    int iNumbersFrom = FROM_NONE;
    std::array<int, kSlotCount> iFrom{};
    std::array<CString, kSlotCount> szFile;

private:
    // iCount within the slots.
    int SlotsInUse() const;
};
