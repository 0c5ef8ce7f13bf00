#pragma once
// A figure of a page or of a drill-down sub-page (FIGURE), and with the same
// class the course's home-page logo (LOGO1), the side-bar logo (LOGO2) and
// the picture of a glossary term (GLOSSFIG). The code decides where it is
// placed; its fields and record are those of cFigBull.

#include "model/elements/cFigBull.h"

class cFigure : public cFigBull {
    LXR_DECLARE_SERIAL(cFigure)
public:
    // A FIGURE, centred; the other codes are set afterwards.
    cFigure();

    // Writes the figure into a page: the play button of a sound that
    // follows it in its list, then the figure's markup. `iPathMode` says
    // where the page lies: 0 in a chapter folder, 1 in the output folder,
    // 2 a template whose "$path" is resolved later. Nothing for a figure
    // that is not saved.
    void WriteHtml(FILE* file, const GenContext& ctx, int iSoundNo, int iPathMode);

    // The sound that follows the figure in its list (the back matter for a
    // glossary picture), or null.
    cAudio* FindSound(const GenContext& ctx) const;
};
