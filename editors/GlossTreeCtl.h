#pragma once
// The course glossary as the glossary tree shows it: one item per term with
// its definition, figure and sound as children, built in list order (the
// list is kept sorted), and the commands on it: renames in place, copies,
// the spelling pass and deleting the whole glossary. Which terms show
// expanded is the tree's own state, starting from each term's new-element
// flag; the terms are never changed by it.

#include "document/BackMatter.h"
#include "platform/core/CObList.h"
#include "platform/core/CString.h"

#include <unordered_map>
#include <vector>

class CTovrin1Doc;
class TextPassDlg;

class GlossTreeCtl {
public:
    enum Image { kTerm = 0, kDefinition = 1, kFigure = 2, kSound = 3 };

    struct Item {
        int image = kTerm;
        CString label;
        POSITION term = nullptr;
        int parent = -1;  // index of the term's item; -1 for a term
    };

    explicit GlossTreeCtl(CTovrin1Doc& doc);

    // The items of the glossary, terms in list order, each followed by its
    // children.
    std::vector<Item> Items() const;
    // Whether the term's item shows expanded; starts from its flag.
    bool Expanded(POSITION term) const;
    void ToggleExpanded(POSITION term);
    // Forgets the expansion state (the terms were removed).
    void Forget() { m_expanded.clear(); }

    // The end of a label edit on an item: a term takes the new text (and its
    // sorted place), a definition the new definition; figures and sounds
    // store nothing. True when the list's order may have changed.
    bool EndLabelEdit(int image, POSITION term, const CString& text);

    // The spelling pass over the whole glossary with `dlg`; the first
    // result other than 1 ends it. Terms corrected out of order move to
    // their places.
    void SpellCheck(TextPassDlg& dlg);
    // Asks (string 17367), then removes the whole glossary; true when it
    // went. An empty second list asks nothing and removes nothing.
    bool DeleteGlossary();

    CTovrin1Doc& doc;

private:
    std::unordered_map<POSITION, bool> m_expanded;
};
