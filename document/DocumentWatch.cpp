/*
 * Keeps one process-wide list of live watches: each enters it when built and leaves it when
 * destroyed, and a document's end clears the pointer of those made on it.
 */
#include "document/DocumentWatch.h"

#include <algorithm>
#include <vector>

namespace {

// The watches alive now; waits nest, so the list stays short.
std::vector<DocumentWatch*>& Watches()
{
    static std::vector<DocumentWatch*> watches;
    return watches;
}

} // namespace

DocumentWatch::DocumentWatch(const CTovrin1Doc& doc) : m_doc(&doc)
{
    Watches().push_back(this);
}

DocumentWatch::~DocumentWatch()
{
    std::vector<DocumentWatch*>& watches = Watches();
    watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
}

void DocumentWatch::DocumentEnds(const CTovrin1Doc& doc)
{
    // Only addresses are compared; a cleared watch stays listed until its own destructor.
    for (DocumentWatch* watch : Watches())
        if (watch->m_doc == &doc)
            watch->m_doc = nullptr;
}
