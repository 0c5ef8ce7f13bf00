/*
 * Writes a page figure together with the sound placed right after it. WriteHtml asks FindSound for
 * that sound and hands both to FigureHtmlWriter; the type code chooses the list in which FindSound
 * looks.
 */
#include "model/elements/cFigure.h"

#include "model/elements/ElemType.h"
#include "model/elements/FigureHtmlWriter.h"
#include "model/elements/GenContext.h"
#include "model/elements/cAudio.h"
#include "platform/core/CObList.h"

LXR_IMPLEMENT_SERIAL(cFigure, cElem, ELEM_SCHEMA)

cFigure::cFigure()
{
    iType = FIGURE;
    iAlign = 0;
}

cAudio* cFigure::FindSound(const GenContext& ctx) const
{
    const CObList* list = iType == GLOSSFIG ? ctx.backMatter : ctx.courseList;
    if (!list)
        return nullptr;
    POSITION pos = list->Find(this);
    if (!pos)
        return nullptr;
    list->GetNext(pos);
    auto* next = static_cast<cElem*>(list->GetAt(pos));
    if (!next)
        return nullptr;
    // Only the element directly behind the figure counts; one of another type means that the
    // figure has no sound.
    switch (next->GetType()) {
    case AUDIO:
    case GLOSSAUDIO:
    case AUDIO1:
    case AUDIO2:
        return static_cast<cAudio*>(next);
    default:
        return nullptr;
    }
}

void cFigure::WriteHtml(FILE* file, const GenContext& ctx, int iSoundNo, int iPathMode)
{
    if (iSave != 1)
        return;
    FigureHtmlWriter(*this, ctx, FigureHtmlWriter::Form::Plain).Write(file, FindSound(ctx), iSoundNo, iPathMode);
}
