// A tell-me-more page.

#include "document/CTovrin1Doc.h"
#include "generator/GenStrings.h"
#include "generator/PageNames.h"
#include "generator/TellTryPage.h"
#include "model/elements/ElemType.h"

namespace {

// The head and text types, letter, name and page strings by which WriteTellTryPage tells this kind
// of page from a try-this page.
constexpr TellTryKind kTellMore{
    .headType = TMMHEAD,
    .textType = TMMTXT,
    .letter = kTellMoreLetter,
    .nameId = IDS_TELLMORE_NAME,
    .pageKind = 24,
    .bodyClass = u"tell",
    .bodyClose = u" >\n ",
    .preloadOpen = u"if (document.images) { // Active Images\n",
    .contentComment = u"<!-- begin main content -->\n",
    .afterContent = u"",
    .listBeforeFont = false,
};

} // namespace

// Leaves all the writing to the writer shared with GenTry and passes its result on.
int CTovrin1Doc::GenTmm()
{
    return WriteTellTryPage(*this, kTellMore);
}
