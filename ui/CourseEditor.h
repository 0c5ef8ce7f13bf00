#pragma once
// An editor window whose fields belong to a course: the page editor, the
// title page, the glossary and its tree, the FAQ, the contacts, the
// activity and test editors. What such a window shows is the course as the
// author sees it, so a save or a close of the course first has each of its
// open editors store what it shows (also one hidden while another course is
// in front), and the course's keys reach the course from the editor's
// window after the editor's own keys.
//
// Every editor is listed from its construction to its destruction, in the
// order made: an editor opened on top of another comes after it, and
// stores after it.

#include <vector>

class CTovrin1Doc;

class CourseEditor {
public:
    CourseEditor();
    virtual ~CourseEditor();
    CourseEditor(const CourseEditor&) = delete;
    CourseEditor& operator=(const CourseEditor&) = delete;

    // The course the editor works on; null while it has none.
    virtual CTovrin1Doc* EditedCourse() const = 0;
    // Stores what the controls show into the course, as closing the
    // editor keeps it, and leaves the window as it is. False (nothing
    // stored) while the editor is not open: its window neither shown nor
    // hidden with its course.
    virtual bool StoreShown() = 0;
    // The same for a copy of the course that is taken and then put back as
    // it was (the autosave): the editor keeps what it counts as stored and
    // kept, and tells no view. The default stores as StoreShown does.
    virtual bool StoreShownForCopy() { return StoreShown(); }
    // Shows again what the course holds, after a pass over the course
    // changed its texts under the editor (what the editor showed was stored
    // first), so that a later store does not put the old texts back. False
    // (nothing shown) while the window is not shown. An editor that runs
    // modally keeps this: no pass of the outline can run beside it.
    virtual bool ShowStored() { return false; }

    // Set while the editor's window is hidden because another course is in
    // front: the editor is still open on its course, holding what the
    // author typed, and shows again when its course comes back.
    void SetHiddenWithCourse(bool hidden) { m_hiddenWithCourse = hidden; }
    bool HiddenWithCourse() const { return m_hiddenWithCourse; }

    // The editors that exist now, oldest first.
    static std::vector<CourseEditor*> Listed();

private:
    bool m_hiddenWithCourse = false;
};
