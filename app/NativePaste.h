#pragma once
// Edit > Paste course parts in the outline: the clipboard read, the place
// the selected node gives the copied kind, the paste's questions and its
// refusal shown as message boxes, and the outline rebuilt after. What is
// taken in, merged, renumbered and copied is CoursePaste's.

#include "document/PasteQuestions.h"
#include "platform/core/WinTypes.h"

#include <vector>

class CTov1View;
class CTovrin1Doc;
class CoursePaste;
struct PasteOutcome;

class NativePaste : private PasteQuestions {
public:
    explicit NativePaste(CTov1View& view);

    // The whole paste, clipboard opened and closed and the outline rebuilt;
    // 1 when elements were taken in, 0 otherwise.
    int Run();

    // The paste from bytes as the clipboard holds them (the element list,
    // the copied type, the source folders; an empty vector for a format that
    // is missing). The clipboard is not touched; the outline is rebuilt.
    int PasteBytes(const std::vector<BYTE>& elemList, const std::vector<BYTE>& copyType,
                   const std::vector<BYTE>& sourceDirs);

private:
    PasteOutcome Paste(CoursePaste& paste, const std::vector<BYTE>& elemList, const std::vector<BYTE>& copyType,
                       const std::vector<BYTE>& sourceDirs);

    bool PasteWholeCourse() override;
    bool RaiseMastery() override;
    Certificate ReplaceCertificate() override;
    void Note(const CString& text) override;

    CTov1View& m_view;
    CTovrin1Doc& m_doc;
};
