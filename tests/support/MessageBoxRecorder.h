#pragma once
// Records every message box shown while it lives and answers each from a
// queue of results, or with the box's default button once the queue is
// empty. The handler it replaces comes back when it is destroyed.
//
//     MessageBoxRecorder boxes;
//     boxes.Answer(IDYES);
//     ... code under test ...
//     ASSERT_EQ(boxes.Count(), 1);
//     EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_YESNO);

#include "platform/core/MessageBox.h"

#include <deque>
#include <vector>

class MessageBoxRecorder {
public:
    struct Box {
        CString text;
        UINT type = 0;
        UINT helpId = 0;
        int result = 0;
    };

    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // Queues the result of the next box not yet answered.
    void Answer(int result) { m_answers.push_back(result); }

    int Count() const { return static_cast<int>(m_boxes.size()); }
    const Box& operator[](int index) const { return m_boxes.at(static_cast<std::size_t>(index)); }
    const std::vector<Box>& Boxes() const { return m_boxes; }
    void Clear() { m_boxes.clear(); }

private:
    std::vector<Box> m_boxes;
    std::deque<int> m_answers;
    MessageBoxHandler m_previous;
};
