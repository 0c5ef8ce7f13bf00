/*
 * The installed handler captures this recorder, so recorders that overlap must end in reverse
 * order; otherwise a handler pointing to a destroyed one would be put back.
 */
#include "support/MessageBoxRecorder.h"

#include <utility>

MessageBoxRecorder::MessageBoxRecorder()
{
    m_previous = SetMessageBoxHandler([this](const CString& text, UINT type, UINT helpId) {
        int result = DefaultMessageBoxResult(type);
        if (!m_answers.empty()) {
            result = m_answers.front();
            m_answers.pop_front();
        }
        m_boxes.push_back(Box{text, type, helpId, result});
        return result;
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    SetMessageBoxHandler(std::move(m_previous));
}
