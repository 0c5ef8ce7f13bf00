#pragma once
// The caret and selection of every rich field in some windows, taken before
// a store reads the fields (reading a rich field moves its caret) and put
// back after it, wherever the keyboard is: the author goes on where they
// left each field, in the editor they were typing in as in one they come
// back to after saving or closing from the main window.

#include <vector>

class CWnd;
class Cedit2;

class FieldCarets {
public:
    // The windows must outlive the object.
    explicit FieldCarets(std::vector<CWnd*> windows);
    // Each field found again in the windows, in the form it was in, gets
    // its caret and selection back.
    void Restore() const;

private:
    struct Place {
        Cedit2* field;
        long start;
        long end;
        int form;
    };

    std::vector<CWnd*> m_windows;
    std::vector<Place> m_places;
};
