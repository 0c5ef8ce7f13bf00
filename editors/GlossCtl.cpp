/*
 * Keeps one term of the glossary, held in the document's second element list, in step with the
 * text fields that show it. Showing a term copies its text and definition into szTerm and szDef,
 * looks up its head, figure and sound, and rebuilds the entry list; storing goes the other way and
 * may add or move a term. A list position is the identity of a term here, so whatever moves or
 * removes one must refresh posTerm, entries, iSel and the part positions together. Callers fill
 * szTerm and szDef from their controls before storing, and hear of changed terms through
 * GlossaryChanged.
 */
#include "editors/GlossCtl.h"

#include "document/BackMatter.h"
#include "document/CTovrin1Doc.h"
#include "document/MediaRun.h"
#include "document/UnchangedMark.h"
#include "editors/FieldText.h"
#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cFigure.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cHead.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/backmatter.h"
#include "ui/KeepChangesQuestion.h"

#include <algorithm>

using namespace BackMatter;

GlossCtlUi::~GlossCtlUi() = default;

namespace {

// The cast is unchecked: a non-null position must belong to a glossary term, as those from Terms
// do.
cGlossHead* TermAt(const CObList& list, POSITION pos)
{
    return pos ? static_cast<cGlossHead*>(list.GetAt(pos)) : nullptr;
}

} // namespace

GlossCtl::GlossCtl(CTovrin1Doc& d, GlossCtlUi& u) : doc(d), ui(u) {}

cGlossHead* GlossCtl::ShownTerm() const
{
    return TermAt(doc.lstElem2, posTerm);
}

bool GlossCtl::ShownTermNamed() const
{
    const cGlossHead* term = ShownTerm();
    return term && !Blank(term->szTerm);
}

// Compares through SameText and Blank, unlike StoreTerm, which compares the strings themselves to
// decide whether to write.
bool GlossCtl::Unstored() const
{
    const cGlossHead* term = ShownTerm();
    if (!term)
        return !Blank(szTerm) || !Blank(szDef);
    return !SameText(szTerm, term->szTerm) || !SameText(szDef, term->szText);
}

void GlossCtl::FillTermList()
{
    entries = Terms(doc.lstElem2);
    if (entries.empty()) {
        // The new placeholder also becomes the shown term, so that SelectShown finds it and
        // entries holds at least one position on return.
        posTerm = doc.lstElem2.AddHead(new cGlossHead());
        posTermHead = nullptr;
        entries.push_back(posTerm);
    }
    SelectShown();
}

// Must run after each change of entries or posTerm, as iSel is an index into entries; it becomes
// -1 when the shown term is not among them.
void GlossCtl::SelectShown()
{
    const auto at = std::find(entries.begin(), entries.end(), posTerm);
    iSel = at == entries.end() ? -1 : static_cast<int>(at - entries.begin());
}

void GlossCtl::ReadParts()
{
    posTermHead = posFigure = posSound = nullptr;
    if (!posTerm)
        return;
    const TermParts parts = PartsOf(doc.lstElem2, posTerm);
    posTermHead = parts.head;
    posFigure = parts.figure;
    posSound = parts.sound;
}

void GlossCtl::ShowTerm(POSITION term)
{
    CObList& list = doc.lstElem2;
    if (!term) {
        term = list.GetHeadPosition();
        const cElem* head = term ? ElemAt(list, term) : nullptr;
        // The head of the list is reused only if it is a term whose text is empty once line breaks
        // are removed, so repeated calls do not pile up placeholders.
        if (!head || head->GetType() != GLOSSHEAD ||
            !WithoutLineBreaks(static_cast<const cGlossHead*>(head)->szTerm).IsEmpty()) {
            term = list.AddHead(new cGlossHead());
        }
    }
    // Set before FillTermList, whose selection step searches entries for posTerm.
    posTerm = term;
    FillTermList();
    const cGlossHead* shown = ShownTerm();
    szTerm = shown ? shown->szTerm : CString();
    szDef = shown ? shown->szText : CString();
    ReadParts();
}

void GlossCtl::ShowTermText(const CString& text)
{
    const CString key = GlossKey(text);
    if (!Blank(key)) {
        const TermPlace place = PlaceOf(doc.lstElem2, key);
        if (place.found) {
            ShowTerm(place.found);
            return;
        }
    }
    // ShowTerm empties both fields for the placeholder, so the typed text is put in afterwards. It
    // is in szTerm alone until StoreTerm runs.
    ShowTerm(nullptr);
    szTerm = text;
}

void GlossCtl::SelectEntry(int index)
{
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return;
    // The position is passed by value, which matters because ShowTerm rebuilds entries while it
    // runs.
    ShowTerm(entries[static_cast<std::size_t>(index)]);
}

// Picks the target in three steps: the term with the same key, else the shown placeholder, else a
// new element. Changing a shown "Alpha" to an unknown "Beta" therefore adds Beta and leaves Alpha
// as it was; RenameShown is the way to change a term's own text.
void GlossCtl::StoreTerm()
{
    CObList& list = doc.lstElem2;
    const CString key = GlossKey(szTerm);
    cGlossHead* shown = ShownTerm();
    const bool placeholder = shown && WithoutLineBreaks(shown->szTerm).IsEmpty();
    const TermPlace place = PlaceOf(list, key, placeholder && !Blank(key) ? posTerm : nullptr);
    POSITION target = place.found;
    bool moved = false;
    if (!target && placeholder) {
        target = posTerm;
        moved = true;
    } else if (!target) {
        auto* term = new cGlossHead();
        target = place.after ? list.InsertAfter(place.after, term) : list.AddHead(term);
        moved = true;
    }
    cGlossHead* term = TermAt(list, target);
    // Compares exact text, not keys: "beta" typed over a stored "Beta" finds the same term by key,
    // yet counts as a change and rewrites its text.
    const bool changed = moved || term->szTerm != szTerm || term->szText != szDef;
    if (!changed) {
        posTerm = target;
        return;
    }
    term->szTerm = szTerm;
    term->szText = szDef;
    // Only a filled placeholder needs sorting, since a new element was already inserted after
    // place.after. The move can give a new position, so posTerm is taken from target afterwards.
    if (moved && target == posTerm && !Blank(key))
        target = MoveToSortedPlace(list, target);
    posTerm = target;
    ReadParts();
    entries = Terms(list);
    SelectShown();
    doc.SetModifiedFlag();
    ui.GlossaryChanged();
}

bool GlossCtl::Delete()
{
    // Stores first, so that the entry removed below is the one just typed and the question names
    // its current text.
    StoreTerm();
    CObList& list = doc.lstElem2;
    if (entries.empty())
        return false;
    int index = iSel < 0 ? 0 : iSel;
    const POSITION pos = entries[static_cast<std::size_t>(index)];
    const cGlossHead* term = TermAt(list, pos);
    if (!Blank(term->szTerm) || !Blank(term->szText)) {
        CString question;
        question.Format(LoadResString(IDS_ASK_DELETE_TERM).GetString(), term->szTerm);
        if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return false;
    }
    // The parts are found from the term's position, so they go while the term is still in the
    // list.
    for (POSITION part : PartsOf(list, pos).all)
        RemoveElem(list, part);
    RemoveElem(list, pos);
    posTermHead = posFigure = posSound = nullptr;
    entries = Terms(list);
    if (!entries.empty()) {
        // Shows the entry before the removed one, or the new first entry: removing index 2 of 3
        // shows index 1, removing index 0 shows index 0.
        index = std::min(index > 0 ? index - 1 : 0, static_cast<int>(entries.size()) - 1);
        ShowTerm(entries[static_cast<std::size_t>(index)]);
    } else {
        posTerm = nullptr;
        iSel = -1;
        szTerm.Empty();
        szDef.Empty();
    }
    doc.SetModifiedFlag();
    ui.GlossaryChanged();
    return true;
}

void GlossCtl::OnMedia()
{
    // Elements made for the run and taken out again after Cancel leave the
    // course as it was.
    const UnchangedMark mark(doc);
    StoreTerm();
    if (!ShownTermNamed())
        return;
    CObList& list = doc.lstElem2;
    MediaRun run;
    // Taken before the missing elements are made, so the flags tell what the term really had.
    run.iHasFigure = posFigure ? 1 : 0;
    run.iHasAudio = posSound ? 1 : 0;
    if (!posFigure) {
        auto* figure = new cFigure();
        figure->iType = GLOSSFIG;
        // Inserts after the page head if there is one, else after the term, which keeps the order
        // term, head, figure, sound.
        posFigure = list.InsertAfter(posTermHead ? posTermHead : posTerm, figure);
    }
    if (!posSound) {
        auto* sound = new cAudio();
        sound->iType = GLOSSAUDIO;
        posSound = list.InsertAfter(posFigure, sound);
    }
    run.iMode = 4;
    run.p_figure = static_cast<cFigBull*>(ElemAt(list, posFigure));
    run.p_audio = static_cast<cAudio*>(ElemAt(list, posSound));
    run.szLastDir = doc.szPictDir;
    run.szWorkDir = doc.szTempDir;
    run.szProgDir = doc.szProgDir;
    run.p_doc = &doc;
    // Unless the dialog ends with Done, these earlier flags decide. A term with a sound but no
    // figure then loses the figure made above and keeps its sound.
    int keepFigure = run.iHasFigure;
    int keepSound = run.iHasAudio;
    if (ui.Media(run) == 0) {
        keepFigure = run.iHasFigure;
        keepSound = run.iHasAudio;
        doc.szPictDir = run.szLastDir;
    }
    if (!keepSound) {
        RemoveElem(list, posSound);
        posSound = nullptr;
    }
    if (!keepFigure) {
        RemoveElem(list, posFigure);
        posFigure = nullptr;
    }
    doc.SetModifiedFlag();
    ui.GlossaryChanged();
}

void GlossCtl::OnPageHead()
{
    if (!ShownTermNamed())
        return;
    CObList& list = doc.lstElem2;
    bool created = false;
    posTermHead = EnsurePageHead(list, posTerm, &created);
    if (created)
        doc.SetModifiedFlag();
    if (ui.PageHeading(*static_cast<cHead*>(ElemAt(list, posTermHead))) == 3) {
        RemoveElem(list, posTermHead);
        posTermHead = nullptr;
        doc.SetModifiedFlag();
    }
}

// Changes the term in place, whatever its old key was, and leaves szDef alone, so a definition
// still being typed is not lost.
void GlossCtl::RenameShown(const CString& text)
{
    cGlossHead* term = ShownTerm();
    if (!term || term->szTerm == text)
        return;
    term->szTerm = text;
    szTerm = text;
    // A text with a blank key has no sorted place, so the term stays where it is.
    if (!Blank(GlossKey(text)))
        posTerm = MoveToSortedPlace(doc.lstElem2, posTerm);
    ReadParts();
    entries = Terms(doc.lstElem2);
    SelectShown();
    doc.SetModifiedFlag();
    ui.GlossaryChanged();
}

void GlossCtl::DropBarePlaceholders()
{
    CObList& list = doc.lstElem2;
    bool dropped = false;
    for (POSITION pos : Terms(list)) {
        const cGlossHead* term = TermAt(list, pos);
        // A term without words but with a page head, figure or sound is kept, since removing it
        // would leave those parts without their term.
        if (Blank(term->szTerm) && Blank(term->szText) && PartsOf(list, pos).all.empty()) {
            if (pos == posTerm)
                posTerm = nullptr;
            RemoveElem(list, pos);
            dropped = true;
        }
    }
    if (!dropped)
        return;
    entries = Terms(list);
    SelectShown();
    ui.GlossaryChanged();
}
