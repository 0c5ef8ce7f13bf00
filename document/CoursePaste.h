#pragma once
// The paste of course elements from element-clipboard bytes into a course:
// chapters, pages, activities and questions go where the caller places
// them; the settings a course has once are merged into the course's own;
// test names that would clash are renumbered; a pasted test question takes
// the feedback layout of its new test; glossary, FAQ and contacts merge
// into the back matter; and every file the pasted elements name comes along
// from the copying course's working folder.
//
// A paste runs in two steps: Read takes the bytes whole, then IntoCourse
// (a whole course) or At (where the outline places the copied kind) takes
// the elements in. A refused paste (a damaged element list, nothing to
// paste, the whole-course question answered no) changes nothing. Files come
// only from a working folder of this program, by names that stay inside
// both folders, never through a symbolic link.
//
// The paste shows nothing: its questions go to the PasteQuestions it is
// given, and a paste that takes nothing in says why in its outcome, with
// the text to show.

#include "platform/core/CObList.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <memory>
#include <optional>
#include <vector>

class CTovrin1Doc;
class PasteQuestions;
class cElem;
class cLastGen;

struct PasteOutcome {
    enum class Reason {
        Pasted,    // elements were taken in (also when a Cancel ended the paste part-way)
        NoType,    // no readable copied type: not the program's elements
        Damaged,   // the element list did not read whole
        Empty,     // the list held no element
        NoPlace,   // the outline has no place for the copied kind (it has said why)
        Cancelled, // the whole-course question was answered no
        Failed,    // an error while pasting; what was taken in before it stays
    };
    Reason reason = Reason::Pasted;
    // What to tell the person; empty when there is nothing to show.
    CString text;

    bool Pasted() const { return reason == Reason::Pasted; }
};

class CoursePaste {
public:
    CoursePaste(CTovrin1Doc& doc, PasteQuestions& questions);
    ~CoursePaste();
    CoursePaste(const CoursePaste&) = delete;
    CoursePaste& operator=(const CoursePaste&) = delete;

    // Reads the clipboard's bytes (the element list, the copied type, the
    // source folders; an empty vector for a format that is missing) and
    // checks them whole before the course is touched. The refusal, or none
    // when the paste may go on.
    std::optional<PasteOutcome> Read(const std::vector<BYTE>& elemList, const std::vector<BYTE>& copyType,
                                     const std::vector<BYTE>& sourceDirs);
    // The kind of node that was copied; CLASSHEAD for a whole course.
    int CopiedType() const { return m_copyType; }

    // A whole course into this one, once the person agrees: its settings
    // merged into the course's own, its chapters before the course's first
    // (at the end of a course without one).
    PasteOutcome IntoCourse();
    // Into `container` (a position in the course list; null: the course
    // itself), before `before` (null: after the course list's last element).
    PasteOutcome At(POSITION container, POSITION before);

    // Whether the course was changed, also by a paste that failed part-way.
    bool Changed() const { return m_changed; }

private:
    struct Existing;
    enum class Stop { Go, End };

    template <class Result, class Step>
    Result Guarded(Step step);
    PasteOutcome Merge();
    Stop CourseListPass();
    void BackMatterPass();
    Stop HandleCourseElement(cElem* elem, int& insert);
    void HandleBackElement(cElem* elem, int& insert);
    void InsertCourse(cElem* elem);
    void NoteExisting(bool wholeCourse);
    void AdaptQuestion(POSITION questionPos);
    void RenameTestParm(cElem* parm);
    void AdoptTestInfo();
    bool CertificateFiles();
    void StudentListFile();
    void GraphicsSetFiles();
    void StyleSheetFiles();
    // The files the element names (CourseFileUse), from the source course.
    void NamedFiles(cElem* elem);
    void FigureFiles(cElem* figure);
    void ElemTextPictures(cElem* elem);
    void CopyTextPictures(const CString& text);
    void CopyPictureFile(const CString& name);
    void DeleteRest();
    bool RightToLeft() const;

    CTovrin1Doc& m_doc;
    PasteQuestions& m_questions;
    std::unique_ptr<Existing> m_have;
    CObList m_pasted;
    POSITION m_at = nullptr;       // the pasted element being handled
    CString m_source;              // the copying course's working folder; empty: no files
    int m_copyType = 0;
    bool m_rtl = false;
    cElem* m_parent = nullptr;
    POSITION m_anchor = nullptr;
    bool m_before = true;
    bool m_backMatter = false;
    long m_nextTest = 1;
    std::unique_ptr<cLastGen> m_pastedLastGen;
    cElem* m_faqHead = nullptr;
    cElem* m_conHead = nullptr;
    bool m_duplicate = false;
    int m_contacts = 0;
    bool m_changed = false;
};
