#pragma once
// What the paste of course elements asks the person while it runs. The
// window layer answers with its message boxes; a test or a tool answers as
// it likes. Each question comes at the point of the paste where the answer
// decides what happens next, so it cannot be asked before the paste starts.

#include "platform/core/CString.h"

class PasteQuestions {
public:
    enum class Certificate { Replace, Keep, Cancel };

    virtual ~PasteQuestions() = default;

    // A whole course into a course that has one: go on (merge its settings,
    // its chapters before the course's own) or leave the course as it is.
    virtual bool PasteWholeCourse() = 0;
    // A question pasted into a test that is scored: raise the test's mastery
    // score by one for it.
    virtual bool RaiseMastery() = 0;
    // The course already has certificate pages: replace them with the
    // copying course's, add those beside them, or end the paste here (what
    // was taken in so far stays).
    virtual Certificate ReplaceCertificate() = 0;
    // A remark that does not stop the paste.
    virtual void Note(const CString& text) = 0;
};
