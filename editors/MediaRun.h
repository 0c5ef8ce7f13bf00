#pragma once
// What a host gives the media dialog for one run and takes back: the
// figure and the sound of one place, whether each existed before the run,
// the folders, and the span of a picture beside a page's rows.

#include "platform/core/CString.h"

class cAudio;
class cFigBull;

struct MediaRun {
    int iMode = 1;  // 0 figure without sound, 2 a later item, 4 the first item, 5 a logo
    cFigBull* p_figure = nullptr;
    cAudio* p_audio = nullptr;
    int iHasFigure = 0;  // in: existed before; out after Done: keep it
    int iHasAudio = 0;
    CString szLastDir;   // in: the last media folder; out: the folder last chosen
    CString szWorkDir;
    CString szProgDir;
    int iSpan = -1;      // -1: not offered
    int iMaxSpan = -1;
};
