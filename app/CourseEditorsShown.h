#pragma once
// A course's modeless editors show and hide with its window. With the
// courses shown one at a time, the frame of a course that is not shown is
// hidden, while its editors are windows of their own that would stay on top
// and take what is typed into a course the author cannot see. Each
// activation hides the shown editors of every hidden course and shows again
// those this hid of the courses shown now.

#include <vector>

class CMDIChildWnd;
class CWnd;

class CourseEditorsShown {
public:
    void Follow(const std::vector<CMDIChildWnd*>& frames);

private:
    // Editors this hid, of courses not shown; compared, never dereferenced
    // unless still an editor of an open course.
    std::vector<const CWnd*> m_hidden;
};
