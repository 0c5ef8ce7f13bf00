#pragma once
// The web links of one page as the link dialog edits them: the page's run
// of link elements from its first link to the next unit head, shown in at
// most five rows. Rows hold what the controls show; Store writes them into
// the links. Adding and removing links changes the course list at once.

#include "platform/core/CObList.h"
#include "platform/core/CString.h"

#include <array>
#include <vector>

class CTovrin1Doc;
class cNetLink;

class LinkCtl {
public:
    static constexpr int kMaxRows = 5;

    struct Row {
        CString url;
        CString text;  // HTML
        int newWindow = 1;
    };

    LinkCtl(CTovrin1Doc& doc, POSITION firstLink);

    // Fills the rows from the page's links.
    void Open();
    // Writes the shown rows into their links.
    void Store();
    // Whether a row holds an address, text or window choice its link does
    // not hold yet.
    bool Unstored() const;
    // The count box moved to `count` (one up or down): adds a link after the
    // last row, or drops the first blank row, else asks about the last one.
    void OnCountChange(int count);
    // Asks, then removes every link of the page; true when they went.
    bool Delete();
    // Every link of the page from the first, the ones past the rows too.
    std::vector<POSITION> PageLinks() const;

    CTovrin1Doc& doc;
    POSITION posFirstLink = nullptr;
    int iLinks = 0;
    std::array<POSITION, kMaxRows> posLink{};
    std::array<Row, kMaxRows> rows;

private:
    cNetLink* LinkAt(int row) const;
    void FillRow(int row);
    void RemoveRow(int row);
};
