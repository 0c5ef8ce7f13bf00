/*
 * Turns the glossary's run of elements into a flat array of tree items and carries edits made in
 * the tree back to the list. Items links each child to its term by array index, while edits and
 * expansion use the term's list position. Since a move can change that position, the expansion
 * state has to be carried over whenever a renamed term is sorted again.
 */
#include "editors/GlossTreeCtl.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cGlossHead.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/backmatter.h"

#include <algorithm>
#include <string>
#include <utility>

using namespace BackMatter;

namespace {

// The definition on one line: line ends dropped, line feeds shown as
// spaces. The tree shows one per term; most hold no line end and are
// copied whole.
CString DefinitionLine(const CString& text)
{
    std::u16string line = text.str();
    const auto lineEnd = [](char16_t ch) { return ch == u'\r' || ch == u'\n'; };
    // Compacts in place from the first line end onwards: "a\r\nb" becomes "a b". The write place
    // never passes the read place, so no character is overwritten before it is read.
    auto out = std::find_if(line.begin(), line.end(), lineEnd);
    for (auto in = out; in != line.end(); ++in)
        if (*in != u'\r')
            *out++ = *in == u'\n' ? u' ' : *in;
    line.erase(out, line.end());
    return CString(std::move(line));
}

} // namespace

GlossTreeCtl::GlossTreeCtl(CTovrin1Doc& d) : doc(d) {}

std::vector<GlossTreeCtl::Item> GlossTreeCtl::Items() const
{
    const CObList& list = doc.lstElem2;
    const CString figure = LoadResString(IDS_TREE_FIGURE);
    const CString sound = LoadResString(IDS_TREE_SOUND);
    const std::vector<POSITION> run = GlossaryRun(list);
    std::vector<Item> items;
    // A term makes two items, a figure or a sound one.
    items.reserve(2 * run.size());
    int termItem = -1;
    POSITION term = nullptr;
    for (POSITION pos : run) {
        const cElem* elem = ElemAt(list, pos);
        switch (elem->GetType()) {
        case GLOSSHEAD: {
            const auto* head = static_cast<const cGlossHead*>(elem);
            term = pos;
            // The index is taken before the push, so it is the term's own. A term with a figure
            // followed by a plain term gives items 0 to 4 with parents -1, 0, 0, -1, 3.
            termItem = static_cast<int>(items.size());
            items.push_back({kTerm, head->szTerm, pos, -1});
            items.push_back({kDefinition, DefinitionLine(head->szText), pos, termItem});
            break;
        }
        case GLOSSFIG:
            // A figure or sound that comes before the first term has no parent item and is left
            // out.
            if (term)
                items.push_back({kFigure, figure, term, termItem});
            break;
        case GLOSSAUDIO:
            if (term)
                items.push_back({kSound, sound, term, termItem});
            break;
        default:
            break;
        }
    }
    return items;
}

bool GlossTreeCtl::Expanded(POSITION term) const
{
    // A stored choice wins over the element's flag, so the first toggle of a new term collapses
    // it.
    if (const auto at = m_expanded.find(term); at != m_expanded.end())
        return at->second;
    return term && ElemAt(doc.lstElem2, term)->iNew == 1;
}

void GlossTreeCtl::ToggleExpanded(POSITION term)
{
    if (term)
        m_expanded[term] = !Expanded(term);
}

bool GlossTreeCtl::EndLabelEdit(int image, POSITION term, const CString& text)
{
    if (!term || (image != kTerm && image != kDefinition))
        return false;
    auto* head = static_cast<cGlossHead*>(ElemAt(doc.lstElem2, term));
    if (image == kDefinition) {
        if (head->szText != text) {
            head->szText = text;
            doc.SetModifiedFlag();
        }
        // False even when the definition changed, since the order of the terms does not depend on
        // it.
        return false;
    }
    if (head->szTerm == text)
        return false;
    // Read under the old position, which is erased before the move; the state is then stored under
    // the position the term ends up at.
    const bool expanded = Expanded(term);
    head->szTerm = text;
    m_expanded.erase(term);
    const POSITION moved = Blank(GlossKey(text)) ? term : MoveToSortedPlace(doc.lstElem2, term);
    m_expanded[moved] = expanded;
    doc.SetModifiedFlag();
    return true;
}

void GlossTreeCtl::SpellCheck(TextPassDlg& dlg)
{
    CObList& list = doc.lstElem2;
    for (POSITION pos : GlossaryRun(list, true))
        if (ElemAt(list, pos)->SpellCheck(&dlg, &doc, CString()) != 1)
            break;
    CString lastKey;
    bool first = true;
    // Runs even when the pass was ended early, as terms corrected before that may be out of order.
    for (POSITION pos : Terms(list)) {
        const CString key = GlossKey(static_cast<cGlossHead*>(ElemAt(list, pos))->szTerm);
        if (!first && CompareKeys(key, lastKey) < 0) {
            MoveToSortedPlace(list, pos);
            doc.SetModifiedFlag();
            // lastKey stays as it was. With ant, zebra, bee, cat, bee moves and cat is still
            // compared with zebra, so it moves too; compared with bee it would stay behind zebra.
            continue;
        }
        lastKey = key;
        first = false;
    }
}

bool GlossTreeCtl::DeleteGlossary()
{
    CObList& list = doc.lstElem2;
    if (list.GetCount() == 0)
        return false;
    if (AfxMessageBox(LoadResString(IDS_ASK_DELETE_GLOSSARY), MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    for (POSITION pos : GlossaryRun(list, true))
        RemoveElem(list, pos);
    // The keys are positions of removed elements and must not be looked up again.
    m_expanded.clear();
    doc.SetModifiedFlag();
    return true;
}
