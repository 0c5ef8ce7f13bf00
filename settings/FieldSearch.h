#pragma once
// The search of a long settings form: its fields in the order the search
// visits them, each with the label the form shows, and the form's hidden
// find bar. Each press of the bar's find button moves to the next field
// whose label or content holds the typed text, in any letter case, scrolls
// the form so that the field rests 60 pixels below the top, focuses it and
// selects the hit in its content; at the end of the list the author is
// asked whether to start again from the first field.

#include "platform/core/CString.h"
#include "platform/window/Geometry.h"

#include <memory>
#include <vector>

class CWnd;
class FindFieldDlg;

// One field: its label and its control.
struct SearchLabel {
    CString label;
    CWnd* control = nullptr;

    // Whether the label or the control's text holds `text`, ignoring case.
    // On a match the control takes the focus and `rect` its window
    // rectangle in screen coordinates; a hit in an edit's text is selected.
    bool Matches(const CString& text, CRect& rect) const;
};

// What the search needs of the form it searches.
class SearchHost {
public:
    virtual CWnd& SearchWindow() = 0;
    virtual int ScrollPosition() const = 0;
    // Brings the position to the top of the form, clamped to the range.
    virtual void ScrollToPosition(int position) = 0;

protected:
    ~SearchHost() = default;
};

class FieldSearch {
public:
    explicit FieldSearch(SearchHost& host);
    ~FieldSearch();

    // The hidden find bar, after the form's window exists; without it the
    // show command and the search do nothing.
    void CreateBar();
    void AddSearchLabel(const CString& label, CWnd* control);
    // Shows the bar with the focus in its text field.
    void OnShowFind();
    // The next field from where the last search stopped; a text other than
    // the last one starts at the first field.
    bool FindLabel(const CString& text);
    // The bar's find button: the next field, else the question whether to
    // start again.
    void OnFindNext();

    FindFieldDlg* Bar() const { return m_bar.get(); }
    std::size_t Count() const { return m_labels.size(); }
    // What the form's top rests at for a field at `top` in client
    // coordinates when the form is scrolled to `position`.
    static int ScrollTarget(int position, int top);

private:
    SearchHost& m_host;
    std::vector<SearchLabel> m_labels;
    std::size_t m_findIndex = 0;
    CString m_lastFind;
    std::unique_ptr<FindFieldDlg> m_bar;
};
