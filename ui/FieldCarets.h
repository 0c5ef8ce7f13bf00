#pragma once
// The caret and selection of every rich field in some windows, taken before
// a store reads the fields (reading a rich field moves its caret), or before
// a text pass shows its changes in them, and put back after, wherever the
// keyboard is: the author goes on where they left each field, in the editor
// they were typing in as in one they come back to after saving, closing or
// replacing from the main window.

#include "ui/Cedit2.h"

#include <vector>

class CWnd;

class FieldCarets {
public:
    // The windows must outlive the object.
    explicit FieldCarets(std::vector<CWnd*> windows);
    // Each field found again in the windows, in the form it was in, gets
    // its caret and selection back, carried through a change of its text:
    // a place before what changed stays, one after it keeps its distance
    // from the end, one inside it goes to the end of the new part.
    void Restore() const;

private:
    struct Place {
        Cedit2* field;
        Cedit2::Place place;
    };

    std::vector<CWnd*> m_windows;
    std::vector<Place> m_places;
};
