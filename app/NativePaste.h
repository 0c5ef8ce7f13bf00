#pragma once
// The paste of course elements from the element clipboard into the view's
// course: chapters, pages, activities and questions go where the selected
// node places them; the settings a course has once are merged into the
// course's own; test names that would clash are renumbered; a pasted test
// question takes the feedback layout of its new test; glossary, FAQ and
// contacts merge into the back matter; and every file the pasted elements
// name comes along from the copying course's working folder.
//
// The clipboard is read and checked whole first. A paste that is refused
// (no place for the kind, the same activity already there, a damaged
// element list, the whole-course question answered Cancel) changes nothing.
// Files come only from a working folder of this program, by names that stay
// inside both folders, never through a symbolic link.

#include "platform/core/CObList.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <memory>
#include <vector>

class CTov1View;
class CTovrin1Doc;
class cElem;
class cLastGen;

class NativePaste {
public:
    explicit NativePaste(CTov1View& view);
    ~NativePaste();
    NativePaste(const NativePaste&) = delete;
    NativePaste& operator=(const NativePaste&) = delete;

    // The whole paste, clipboard opened and closed and the outline rebuilt;
    // 1 when elements were taken in, 0 otherwise.
    int Run();

    // The paste from bytes as the clipboard holds them (the element list,
    // the copied type, the source folders; an empty vector for a format that
    // is missing). The clipboard is not touched; the outline is rebuilt.
    int PasteBytes(const std::vector<BYTE>& elemList, const std::vector<BYTE>& copyType,
                   const std::vector<BYTE>& sourceDirs, bool haveCopyType);

private:
    struct Existing;
    enum class Stop { Go, End };

    int Paste(const std::vector<BYTE>& elemList, int copyType, const std::vector<BYTE>& sourceDirs);
    int Merge();
    Stop CourseListPass();
    void BackMatterPass();
    Stop HandleCourseElement(cElem* elem, int& insert);
    void HandleBackElement(cElem* elem, int& insert);
    void InsertCourse(cElem* elem);
    void InsertBack(cElem* elem, bool before);
    void NoteExisting(bool wholeCourse);
    void AdaptQuestion(POSITION questionPos);
    void RenameTestParm(cElem* parm);
    void AdoptTestInfo();
    bool CertificateFiles();
    void StudentListFile();
    void GraphicsSetFiles();
    void StyleSheetFiles();
    void FigureFiles(cElem* figure);
    void ElemTextPictures(cElem* elem);
    void CopyTextPictures(const CString& text);
    void CopyPictureFile(const CString& name);
    void DeleteRest();
    bool RightToLeft() const;

    CTov1View& m_view;
    CTovrin1Doc& m_doc;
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
