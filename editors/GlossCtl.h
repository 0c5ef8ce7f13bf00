#pragma once
// The course glossary as the glossary editor edits it, one term at a time:
// the term list in list order, the shown term's text and definition as the
// controls hold them, and the term's page head, figure and sound. A term is
// known by its text: storing a text that no term has adds a term at its
// sorted place; storing the text of an existing term (in any case, with or
// without tags) updates that term. The empty placeholder is the term being
// typed: a text stored into it fills it and moves it to its sorted place.
// Putting a bare placeholder in or taking it out marks nothing: it is the
// editor's own, and a course left with none typed into it is unchanged.
// Page heads, figures and sounds go into the list at once.

#include "platform/core/CObList.h"
#include "platform/core/CString.h"

#include <vector>

class CTovrin1Doc;
class cGlossHead;
class cHead;
struct MediaRun;

// What the controller needs from the window around it; tests script it.
class GlossCtlUi {
public:
    virtual ~GlossCtlUi();
    // The page-head dialog on `head`; 3 = remove it.
    virtual int PageHeading(cHead& head) = 0;
    // The media dialog; 0 = Done.
    virtual int Media(MediaRun& run) = 0;
    // The glossary's terms changed (the tree refills).
    virtual void GlossaryChanged() = 0;
};

class GlossCtl {
public:
    GlossCtl(CTovrin1Doc& doc, GlossCtlUi& ui);

    // The term list anew from the glossary; an empty glossary gets an empty
    // placeholder at the head of the list.
    void FillTermList();
    // Shows a term; null shows the placeholder at the head of the list,
    // putting a new one there when the head is a named term.
    void ShowTerm(POSITION term);
    // Shows the term whose key equals that of `text`; an empty text, or a
    // text no term has, starts a new term (showing `text`).
    void ShowTermText(const CString& text);
    // Shows entry `index` of the term list.
    void SelectEntry(int index);
    // Writes szTerm and szDef into the list (see above).
    void StoreTerm();
    // Asks (with string 14577) unless the selected term is blank, then
    // removes it with its page head, figure and sound; true when it went.
    bool Delete();
    // The media dialog on the shown term's figure and sound (mode 4);
    // nothing for an unnamed term.
    void OnMedia();
    // The page-head dialog on the shown term's page head, made when
    // missing; nothing for an unnamed term.
    void OnPageHead();
    // Gives the shown term the checked text and moves it to its sorted
    // place.
    void RenameShown(const CString& text);
    // Removes every term still bare: no text, no definition, no page
    // head, figure or sound.
    void DropBarePlaceholders();

    cGlossHead* ShownTerm() const;
    bool ShownTermNamed() const;
    // Whether szTerm or szDef holds what the shown term does not (for a term
    // not made yet: whether either holds words).
    bool Unstored() const;

    CTovrin1Doc& doc;
    GlossCtlUi& ui;
    // What the controls show.
    CString szTerm;
    CString szDef;
    // The term list: each entry's term, and the selected entry (-1 none).
    std::vector<POSITION> entries;
    int iSel = -1;
    POSITION posTerm = nullptr;
    POSITION posTermHead = nullptr;
    POSITION posFigure = nullptr;
    POSITION posSound = nullptr;

private:
    void ReadParts();
    void SelectShown();
};
