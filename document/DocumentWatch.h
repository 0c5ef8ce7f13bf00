#pragma once
// Whether a course document still exists after a wait that ran the event
// loop (a modal box, a dialog, a progress window): meanwhile the author may
// have closed the course, and the document object is then gone. A watch
// made before the wait tells afterwards; code that finds its document gone
// returns without touching it or anything it owned.

class CTovrin1Doc;

class DocumentWatch {
public:
    explicit DocumentWatch(const CTovrin1Doc& doc);
    ~DocumentWatch();
    DocumentWatch(const DocumentWatch&) = delete;
    DocumentWatch& operator=(const DocumentWatch&) = delete;

    bool Gone() const { return m_doc == nullptr; }

    // Called by the document's destructor: every watch on it sees it gone.
    static void DocumentEnds(const CTovrin1Doc& doc);

private:
    const CTovrin1Doc* m_doc;
};
