#include "model/elements/FeedbackPick.h"

#include "model/elements/cTstFdb.h"
#include "model/elements/cTstQuest.h"

FeedbackPick::FeedbackPick(int setting, int questKind)
    : m_none(setting < 1 || questKind == TSTQ_SCALE || questKind == TSTQ_SCRIPT || questKind == TSTQ_APPLET),
      m_perAnswer(setting == 2 && cTstFdb::PerAnswerKind(questKind))
{
}

bool FeedbackPick::Take(int fdbKind)
{
    if (m_none)
        return false;
    if (m_perAnswer)
        return fdbKind == 0 || fdbKind == 3;
    if (fdbKind == 1 && !m_right)
        return m_right = true;
    if ((fdbKind == 0 || fdbKind == 2) && !m_wrong)
        return m_wrong = true;
    return false;
}
