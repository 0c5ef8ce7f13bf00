/*
 * Works on one activity's run inside the document's element list: the head at posHead and the
 * elements after it, up to the next unit head or the list's end. Walks go through NextInRun, and
 * removals through RemoveElem, which also frees the element. The media and heading dialogs are
 * reached through ActivityUi and edit elements already standing in the list; those not wanted are
 * taken out afterwards.
 */
#include "editors/ActivityRun.h"

#include "document/CTovrin1Doc.h"
#include "document/MediaRun.h"
#include "document/UnchangedMark.h"
#include "model/elements/ElemType.h"
#include "model/elements/UnitHeads.h"
#include "model/elements/cAudio.h"
#include "model/elements/cElem.h"
#include "model/elements/cFigure.h"
#include "model/elements/cHead.h"
#include "ui/EditorPreview.h"

#include <algorithm>

ActivityUi::~ActivityUi() = default;

ActivityRun::ActivityRun(CTovrin1Doc& d, POSITION head, ActivityUi& u) : doc(d), posHead(head), ui(u) {}

CObList& ActivityRun::List() const
{
    return doc.lstElem;
}

cElem* ActivityRun::At(POSITION pos) const
{
    return pos ? static_cast<cElem*>(List().GetAt(pos)) : nullptr;
}

int ActivityRun::TypeAt(POSITION pos) const
{
    const cElem* elem = At(pos);
    return elem ? elem->GetType() : 0;
}

// GetNext moves pos on and leaves it null after the last element. A null pos gives null, so walks
// from a cleared posHead are simply empty.
POSITION ActivityRun::NextInRun(POSITION pos) const
{
    if (!pos)
        return nullptr;
    List().GetNext(pos);
    if (!pos || IsUnitHead(TypeAt(pos)))
        return nullptr;
    return pos;
}

// Gives a snapshot of positions, without the head. Callers can remove elements while going through
// it, since removing one list node leaves the other positions valid.
std::vector<POSITION> ActivityRun::Body() const
{
    std::vector<POSITION> body;
    for (POSITION pos = NextInRun(posHead); pos; pos = NextInRun(pos))
        body.push_back(pos);
    return body;
}

POSITION ActivityRun::Last() const
{
    POSITION last = posHead;
    for (POSITION pos = NextInRun(posHead); pos; pos = NextInRun(pos))
        last = pos;
    return last;
}

void ActivityRun::RemoveElem(POSITION pos)
{
    if (!pos)
        return;
    // The pointer is fetched first because RemoveAt frees only the list node, after which pos is
    // no longer usable.
    cElem* elem = At(pos);
    List().RemoveAt(pos);
    delete elem;
}

// Accepts only a figure directly after the anchor, then a sound directly after that. Anchor,
// FIGURE, AUDIO gives both; anchor, AUDIO, FIGURE gives the sound alone.
AnchorMedia ActivityRun::MediaAfter(POSITION anchor) const
{
    AnchorMedia media;
    POSITION next = NextInRun(anchor);
    if (next && TypeAt(next) == FIGURE) {
        media.posFig = next;
        media.fig = static_cast<cFigBull*>(At(next));
        next = NextInRun(next);
    }
    if (next && TypeAt(next) == AUDIO) {
        media.posAudio = next;
        media.audio = static_cast<cAudio*>(At(next));
    }
    return media;
}

int ActivityRun::RunMedia(POSITION anchor, int mode, bool withSound, AnchorMedia& media)
{
    // Elements made for the run and taken out again after Cancel leave the
    // course as it was.
    const UnchangedMark mark(doc);
    media = MediaAfter(anchor);
    // Without sound, an existing audio element is hidden from the dialog and stays untouched in
    // the list.
    if (!withSound)
        media = AnchorMedia{media.posFig, nullptr, media.fig, nullptr};
    MediaRun run;
    run.iHasFigure = media.fig ? 1 : 0;
    run.iHasAudio = media.audio ? 1 : 0;
    if (!media.fig) {
        media.fig = new cFigure();
        media.posFig = List().InsertAfter(anchor, media.fig);
    }
    if (withSound && !media.audio) {
        auto* sound = new cAudio();
        sound->iKind = 1;
        media.audio = sound;
        media.posAudio = List().InsertAfter(media.posFig, sound);
    }
    run.iMode = mode;
    run.p_figure = media.fig;
    run.p_audio = media.audio;
    run.szLastDir = doc.szPictDir;
    run.szWorkDir = doc.szTempDir;
    run.szProgDir = doc.szProgDir;
    run.p_doc = &doc;
    // Starts from what stood there before the run. With no figure at first, keepFigure is 0, so
    // any result other than 0 removes the temporary cFigure again. On result 0 the dialog's flags
    // decide instead, and a flag of 0 then deletes even an element that existed before.
    int keepFigure = run.iHasFigure;
    int keepSound = run.iHasAudio;
    const int result = ui.Media(run);
    if (result == 0) {
        keepFigure = run.iHasFigure;
        keepSound = run.iHasAudio;
        doc.szPictDir = run.szLastDir;
    }
    if (withSound && !keepSound) {
        RemoveElem(media.posAudio);
        media.posAudio = nullptr;
        media.audio = nullptr;
    }
    if (!keepFigure) {
        RemoveElem(media.posFig);
        media.posFig = nullptr;
        media.fig = nullptr;
    }
    doc.SetModifiedFlag();
    return result;
}

void ActivityRun::FindHeading()
{
    posHeading = nullptr;
    p_heading = nullptr;
    // The loop runs to the end, so with several HEAD elements the last one wins.
    for (POSITION pos : Body()) {
        if (TypeAt(pos) == HEAD) {
            posHeading = pos;
            p_heading = static_cast<cHead*>(At(pos));
        }
    }
}

void ActivityRun::OnPageHead(POSITION after)
{
    if (!posHeading) {
        p_heading = new cHead();
        posHeading = List().InsertAfter(after ? after : posHead, p_heading);
        doc.SetModifiedFlag();
    }
    if (ui.PageHeading(*p_heading) == 3) {
        RemoveElem(posHeading);
        posHeading = nullptr;
        p_heading = nullptr;
    }
    doc.SetModifiedFlag();
}

// The head goes whatever `types` holds; body elements of unlisted types stay in the list.
// Positions are gathered before anything is removed, because Body walks from posHead.
void ActivityRun::DeleteRun(std::initializer_list<int> types)
{
    std::vector<POSITION> doomed{posHead};
    for (POSITION pos : Body())
        if (std::find(types.begin(), types.end(), TypeAt(pos)) != types.end())
            doomed.push_back(pos);
    RemoveAll(doomed);
}

void ActivityRun::DeleteWhole()
{
    std::vector<POSITION> doomed{posHead};
    for (POSITION pos : Body())
        doomed.push_back(pos);
    RemoveAll(doomed);
}

void ActivityRun::RemoveAll(const std::vector<POSITION>& doomed)
{
    for (POSITION pos : doomed)
        RemoveElem(pos);
    // These pointed into freed nodes and elements; null makes later walks empty.
    posHead = nullptr;
    posHeading = nullptr;
    p_heading = nullptr;
    doc.SetModifiedFlag();
}

// Needs posHead still set, since each element is dereferenced. Headings, figures and sounds count
// as content even when they carry no text.
bool ActivityRun::HoldsNothing() const
{
    std::vector<POSITION> run{posHead};
    for (POSITION pos : Body())
        run.push_back(pos);
    for (POSITION pos : run) {
        const int type = TypeAt(pos);
        if (type == HEAD || type == FIGURE || type == FIGBULL || type == AUDIO)
            return false;
        cTextFieldArray fields;
        At(pos)->GetTextFields(fields);
        for (const cTextField& field : fields)
            if (HasVisibleText(field.text))
                return false;
    }
    return true;
}

void ActivityRun::Preview(int chapter, int tab)
{
    // The chapter is passed on one higher: 0 becomes 1.
    PreviewPage(doc, posHead, chapter + 1, tab);
}

bool HasVisibleText(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        // Only CR, LF and space count as blank: " \r\n" and an empty text give false, a lone tab
        // gives true.
        if (c != u'\r' && c != u'\n' && c != u' ')
            return true;
    }
    return false;
}
