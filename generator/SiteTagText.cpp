#include "generator/SiteTagText.h"

#include "model/elements/ElemType.h"
#include "model/elements/cTxtList.h"
#include "model/text/StripTags.h"
#include "platform/core/Resources.h"

CString SiteTagText(const cTxtList* texts, const char16_t* tag, UINT fallback)
{
    if (!texts)
        return LoadResString(fallback);
    CString text;
    texts->GetTagText(tag, text);
    text.TrimRight(u"\r\n");
    return text;
}

CString SiteTitle(const cTxtList* texts, const char16_t* tag, UINT fallback)
{
    CString text = PlainText(SiteTagText(texts, tag, fallback));
    text.TrimRight(u"\r\n");
    return text;
}

CString ActivityKindTitle(const cTxtList* texts, int type)
{
    struct KindTitle {
        int type;
        const char16_t* tag;
        UINT fallback;
    };
    static constexpr KindTitle kTitles[] = {
        {QZHEAD, u"*quiz", 14450},     {TMMHEAD, u"*tellmore", 14449}, {SBSHEAD, u"*step", 14451},
        {TRYHEAD, u"*trythis", 14456}, {TSTHEAD, u"*testpage", 14547},
    };
    for (const KindTitle& kind : kTitles)
        if (kind.type == type)
            return SiteTitle(texts, kind.tag, kind.fallback);
    return CString();
}
