#pragma once
// A course's modeless editors show and hide with its window. With the
// courses shown one at a time, the frame of a course that is not shown is
// hidden, while its editors are windows of their own that would stay on top
// and take what is typed into a course the author cannot see. Each
// activation hides the shown editors of every hidden course and shows again
// those this hid of the courses shown now. An editor hidden so stays open
// on its course (CourseEditor::HiddenWithCourse): a save or a close of that
// course still stores what it holds.

#include <vector>

class CMDIChildWnd;

class CourseEditorsShown {
public:
    void Follow(const std::vector<CMDIChildWnd*>& frames);
};
