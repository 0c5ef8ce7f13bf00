/*
 * Deals out slots one call at a time and remembers what is taken, so Take must see each text once,
 * in list order.
 */
#include "model/elements/FeedbackPick.h"

#include "model/elements/cTstFdb.h"
#include "model/elements/cTstQuest.h"

FeedbackPick::FeedbackPick(int setting, int questKind, int answers)
    : m_none(setting < 1 || questKind == TSTQ_SCALE || questKind == TSTQ_APPLET),
      m_perAnswer(setting == 2 && cTstFdb::PerAnswerKind(questKind)), m_second(questKind == TSTQ_MULTISEL),
      m_answers(answers)
{
}

FeedbackPick::Slot FeedbackPick::Take(int fdbKind)
{
    if (m_none)
        return {};
    if (m_perAnswer) {
        if (fdbKind == 3) {
            if (!m_second || !m_secondFree)
                return {};
            m_secondFree = false;
            return {Array::Fdb, m_index - 1};
        }
        // One flag admits this text and opens its second slot. In a multiple select with two
        // answers, kinds 0, 3, 3, 1 give fd 0, fdb 0, nothing, fd 1.
        m_secondFree = m_index < m_answers;
        if (!m_secondFree)
            return {};
        return {Array::Fd, m_index++};
    }
    if (fdbKind == 1 && !m_right) {
        m_right = true;
        return {Array::Fd, 1};
    }
    if ((fdbKind == 0 || fdbKind == 2) && !m_wrong) {
        m_wrong = true;
        return {Array::Fd, 0};
    }
    return {};
}
