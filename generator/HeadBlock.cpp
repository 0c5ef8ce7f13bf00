// The meta lines every page head carries, built once per run.

#include "document/CTovrin1Doc.h"

#include "document/project/ProjectMessages.h"
#include "generator/GenStrings.h"
#include "model/elements/cRegInfo.h"
#include "model/html/HtmlText.h"
#include "platform/core/Resources.h"

namespace {

constexpr UINT IDS_CONTENT_TYPE_META = 98;

// A character-set name this short is taken for an unset one.
constexpr int kShortestCharset = 4;

} // namespace

void CTovrin1Doc::BuildHeadBlock()
{
    CString contentType = LoadFilteredString(IDS_CONTENT_TYPE_META);
    if (p_regInfo && p_regInfo->charset.GetLength() >= kShortestCharset) {
        CString withCharset;
        withCharset.Format(u"text/html; charset=%s;", AttrEscape(p_regInfo->charset));
        contentType.Replace(u"text/html", withCharset.GetString());
    }
    CString block = contentType + u"\n";

    CString generator;
    generator.Format(u"<meta name=\"generator\" content=\"Norvale LXR, V%s\"/>",
        LoadFilteredString(IDS_VERSION));
    block += FilterResString(generator) + u"\n";

    block += u"<meta name=\"expires\" content=\"Wed, 09 Aug 2000 08:21:57 GMT\"/>\n";
    block += u"<meta name=\"viewport\" content=\"width=device-width\"/>\n";
    gen.szHeadBlock = block;
}
