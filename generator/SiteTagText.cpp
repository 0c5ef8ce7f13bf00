/*
 * Looks up wording in the course's site texts, by tag or by member pointer, with resource strings
 * for a course that has none. The lookups differ in when the fallback applies and in how much
 * markup and line end they cut. For activity heads, a table first maps the type to its row; titles
 * then read the text by its tag, labels by its field.
 */
#include "generator/SiteTagText.h"

#include "model/elements/ElemType.h"
#include "model/elements/cTxtList.h"
#include "model/text/StripTags.h"
#include "platform/core/Resources.h"

namespace {

// The site text and the resource string of each activity kind's title.
struct ActivityTitleText {
    int type;
    const char16_t* tag;
    CString cTxtList::*text;
    UINT fallback;
};

// Null for a type outside the table, so callers test it before use.
const ActivityTitleText* KindOf(int type)
{
    static const ActivityTitleText kKinds[] = {
        {QZHEAD, u"*quiz", &cTxtList::quiz, 14450},
        {TMMHEAD, u"*tellmore", &cTxtList::tellmore, 14449},
        {SBSHEAD, u"*step", &cTxtList::step, 14451},
        {TRYHEAD, u"*trythis", &cTxtList::trythis, 14456},
        {TSTHEAD, u"*testpage", &cTxtList::testpage, 14547},
    };
    for (const ActivityTitleText& kind : kKinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

} // namespace

CString SiteTagText(const cTxtList* texts, const char16_t* tag, UINT fallback)
{
    if (!texts)
        return LoadResString(fallback);
    CString text;
    // The result is not tested: a missing tag does not bring in the fallback here, as it does in
    // SiteTagTextOrString.
    texts->GetTagText(tag, text);
    text.TrimRight(u"\r\n");
    return text;
}

CString SiteTagTextOrString(const cTxtList* texts, const char16_t* tag, UINT fallback)
{
    CString text;
    if (texts && texts->GetTagText(tag, text)) {
        text.TrimRight(u"\r\n");
        return text;
    }
    return LoadResString(fallback);
}

CString SiteFieldText(const cTxtList* texts, CString cTxtList::*text, UINT fallback)
{
    CString value = texts ? texts->*text : LoadResString(fallback);
    value.TrimRight(u"\r\n");
    return value;
}

CString OneText(CString text)
{
    text.TrimRight(u"\r\n");
    return text;
}

CString SiteTitle(const cTxtList* texts, const char16_t* tag, UINT fallback)
{
    CString text = PlainText(SiteTagText(texts, tag, fallback));
    // Trimmed again because a resource string arrives untrimmed, and removing a closing tag can
    // expose a line end before it.
    text.TrimRight(u"\r\n");
    return text;
}

CString ActivityKindTitle(const cTxtList* texts, int type)
{
    const ActivityTitleText* kind = KindOf(type);
    return kind ? SiteTitle(texts, kind->tag, kind->fallback) : CString();
}

CString ActivityLabel(const cTxtList* texts, const CString& own, int type)
{
    CString label = PlainLine(own);
    if (!label.IsEmpty())
        return label;
    const ActivityTitleText* kind = KindOf(type);
    if (!kind)
        return label;
    // The resource string serves only a null `texts`; an empty field gives an empty label.
    return texts ? PlainLine(texts->*kind->text) : LoadResString(kind->fallback);
}
