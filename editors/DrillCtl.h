#pragma once
// One drill-down apart from its window: the rows (ItemsCtl over the
// drill-down kind) and the head's link: its three texts, the link kind
// (text or picture), the link box with its colour, the outside address with
// its window options, the link picture (the figure right after the head)
// and the roll-over picture, a file of the course's working folder.

#include "editors/ItemsCtl.h"
#include "platform/core/WinTypes.h"

class cDDHead;

class DrillCtl : public ItemsCtl {
public:
    struct Options {
        COLORREF color = 0xFFFFFF;
        int linkKind = 0;     // 0 text link, 1 picture link
        int linkBox = 0;
        int outside = 0;      // the link leads to the outside address
        int newWindow = 0;
        int parentFrame = 0;
        CString url;
        CString rollOver;     // a file name in the working folder
        bool operator==(const Options&) const = default;
    };

    // Which of the link's controls are enabled.
    struct States {
        bool picture = false;         // head figure, its labels, the roll-over button
        bool removeRollOver = false;
        bool box = false;             // description, colour, colour label
        bool address = false;         // address label and edit
        bool parentFrame = false;
        bool newWindow = false;
        bool rows = false;            // the top text and every row
    };

    DrillCtl(CTovrin1Doc& doc, POSITION head, ActivityUi& ui);

    void Open();
    void StoreTexts() override;
    bool Unstored() const override;
    States LinkStates() const;

    // The option commands, with the rules that tie them together.
    void OnLinkKind(int kind) { options.linkKind = kind != 0 ? 1 : 0; }
    void OnLinkBox(int check) { options.linkBox = check != 0 ? 1 : 0; }
    void OnUrlLink(int check) { options.outside = check != 0 ? 1 : 0; }
    void OnNewWindow(int check) { options.newWindow = check != 0 ? 1 : 0; }
    void OnParentFrame(int check);

    // The link picture through the media dialog (no sound).
    void OnHeadFigure();
    // Copies the chosen picture into the working folder under its cleaned
    // name and makes it the roll-over picture; the picture it replaces is
    // deleted when the author agrees and no other element names it. A
    // failed copy is reported and the old name kept (false).
    bool SetRollOver(const CString& chosenPath);
    void RemoveRollOver();

    Options options;

private:
    // The link's options as the head holds them.
    static Options ReadOptions(const cDDHead& head);
    void DropOldRollOver(const CString& newName, const CString& old);
};
