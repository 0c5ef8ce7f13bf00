#pragma once
// The settings of the printable version of the course: fourteen options and
// one flag per chapter saying whether the chapter is part of it.

#include "model/elements/cElem.h"

#include <array>
#include <vector>

// Positions of the options in iOptions (record order).
enum PrintableOption : int {
    kPrintCentrePictures = 0,
    kPrintTests = 1,
    kPrintQuizzes = 2,
    kPrintAnswerPlacement = 3,  // 1 at each question, 2 after each quiz or test, 3 gathered
    kPrintActivities = 4,
    kPrintGlossary = 5,
    kPrintFaq = 6,
    kPrintHelp = 7,
    kPrintMaxPictureWidth = 9,  // -1: no limit
    kPrintPageBreak = 10,       // every page starts on a new sheet
    kPrintPageHeader = 11,      // header and footer on every printed page
    kPrintHomeTitle = 12,
    kPrintHomeContents = 13,
};

class cPrintable : public cElem {
    LXR_DECLARE_SERIAL(cPrintable)
public:
    static constexpr int kOptionCount = 14;

    cPrintable();

    void Serialize(CArchive& ar) override;
    void WriteText(FILE* file) const override;

    // The record is three lines: the header, the options and the chapter
    // flags, one digit each; anything after them is dropped.
    int ReadText(FILE* file, CString& line);

    // The flag of a chapter counted from 0; a chapter without a flag of its
    // own is part of the printable version.
    int GetChapPrint(int chapter) const;
    // Sets a chapter's flag; the flags grow with the number of chapters.
    void SetChapPrint(int chapter, int flag);

    // In record order; the tenth is a number (-1: not set), the others are
    // switches, the fourth a choice of layout.
    std::array<int, kOptionCount> iOptions{0, 1, 1, 1, 1, 1, 1, 1, 1, -1, 1, 1, 1, 1};
    std::vector<int> iChapPrint{1, 1};
};
