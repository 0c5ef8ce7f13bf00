/*
 * Copies the five options field by field between the struct and either the course head or the
 * document. One template reads and one writes, which works because both sides name their fields
 * alike. A new option must go into both templates, or it would keep its default on reading or be
 * lost on storing.
 */
#include "document/PublishingOptions.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cClassHead.h"

namespace {

template <class From>
PublishingOptions ReadOptions(const From& from)
{
    PublishingOptions options;
    options.iTestCourse = from.iTestCourse;
    options.iCopyToChapters = from.iCopyToChapters;
    options.iSideJs = from.iSideJs;
    options.iHtmlEnc = from.iHtmlEnc;
    options.iXmlEnc = from.iXmlEnc;
    return options;
}

template <class To>
void Write(const PublishingOptions& options, To& to)
{
    to.iTestCourse = options.iTestCourse;
    to.iCopyToChapters = options.iCopyToChapters;
    to.iSideJs = options.iSideJs;
    to.iHtmlEnc = options.iHtmlEnc;
    to.iXmlEnc = options.iXmlEnc;
}

} // namespace

PublishingOptions PublishingOptions::Of(const cClassHead& head)
{
    return ReadOptions(head);
}

PublishingOptions PublishingOptions::Of(const CTovrin1Doc& doc)
{
    return ReadOptions(doc);
}

void PublishingOptions::StoreIn(cClassHead& head) const
{
    Write(*this, head);
}

void PublishingOptions::StoreIn(CTovrin1Doc& doc) const
{
    Write(*this, doc);
}
