#pragma once
// The items of a tell-me-more or try-this box and the rows of a drill-down,
// apart from their windows: one text each with a line-break flag, a figure
// and a sound. The box reads as texts separated by pictures: giving the
// text without media its first picture or sound opens a new empty item
// below it; taking the last medium away from an item that is not the last
// shown joins its text to the item below.
//
// One implementation serves the three editors; ItemsKind tells them apart
// (the head and item types, what the head shows, the spelling order of the
// head's texts). The controller holds positions in the document's course
// list and the values of the controls (head texts, rows), which the dialog
// copies in before a command and shows afterwards.

#include "editors/ActivityRun.h"

#include <array>
#include <vector>

class cElem;

struct ItemsKind {
    int headType;
    int itemType;
    // A figure right after the head is the head's own (the drill-down's
    // link picture), not a stray one.
    bool headFigure;
    // The name the set-up messages give the editor ("TellMore: ...").
    const char16_t* owner;
    // The head's texts into the head texts and back (at most three).
    void (*loadHead)(const cElem& head, std::array<CString, 3>& texts);
    void (*storeHead)(cElem& head, const std::array<CString, 3>& texts);
    // The head texts in spelling order.
    std::vector<int> headSpelling;
    // Makes a new empty item.
    cElem* (*newItem)();
};

const ItemsKind& TellMoreKind();
const ItemsKind& TryThisKind();
const ItemsKind& DrillDownRowsKind();

class ItemsCtl {
public:
    static constexpr int kMaxItems = 10;

    struct Row {
        CString text;
        int lineBreaks = 0;
        AnchorMedia media;
    };

    ItemsCtl(CTovrin1Doc& doc, POSITION head, const ItemsKind& kind, ActivityUi& ui);
    virtual ~ItemsCtl();

    // Reads the run: the heading, the first ten items with their media, the
    // head's figure where the kind has one; a figure or sound no item owns
    // is reported and left alone.
    void Open();
    // The head texts and rows into their elements; items past the rows are
    // left alone.
    virtual void StoreTexts();
    // Whether StoreTexts would change the course.
    virtual bool Unstored() const;
    // The media button of row `row` (from 0).
    void OnMedia(int row);
    void OnPageHead();
    // Asks with string `question`; on OK removes every element of the run
    // that the editor owns. True when the unit went.
    bool Delete(UINT question);
    // The spelling order: the head texts (their indexes), then in list
    // order each shown row's text (kRowText + row) and each figure and
    // sound of the run.
    std::vector<SpellStep> SpellOrder() const;
    void Preview(int chapter, int tab);

    static constexpr int kRowText = 100;

    ActivityRun run;
    const ItemsKind& kind;
    std::array<CString, 3> head;
    std::vector<POSITION> posItem;
    std::vector<Row> rows;
    int ItemCount() const { return static_cast<int>(posItem.size()); }
    // The drill-down's link picture (kinds with a head figure).
    AnchorMedia headMedia;

protected:
    // The rows again from their items (text, flag, media).
    void Refill();
    // Merges the item of `row` (which lost its last medium) into the next.
    void MergeIntoNext(int row);
};
