// A try-this page.

#include "document/CTovrin1Doc.h"
#include "generator/GenStrings.h"
#include "generator/PageNames.h"
#include "generator/TellTryPage.h"
#include "model/elements/ElemType.h"

namespace {

// The try-this counterpart of the tell-me-more table; here listBeforeFont is true and the white
// space in the strings differs.
constexpr TellTryKind kTryThis{
    .headType = TRYHEAD,
    .textType = TRYTXT,
    .letter = kTryLetter,
    .nameId = IDS_TRYTHIS_NAME,
    .pageKind = 22,
    .bodyClass = u"try",
    .bodyClose = u" >\n",
    .preloadOpen = u"if (document.images) {            // Active Images\n",
    .contentComment = u"",
    .afterContent = u"\n",
    .listBeforeFont = true,
};

} // namespace

// Runs the same shared writer as GenTmm and returns its result unchanged.
int CTovrin1Doc::GenTry()
{
    return WriteTellTryPage(*this, kTryThis);
}
