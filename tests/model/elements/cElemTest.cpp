// The base's own behaviour and the run-time class records of the element
// classes.

#include "ElemTestKit.h"

#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cConHead.h"
#include "model/elements/cContact.h"
#include "model/elements/cFaqCat.h"
#include "model/elements/cFaqHead.h"
#include "model/elements/cFaqQuest.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cVersion.h"

#include <cstring>

using namespace elemtest;

namespace {

TEST(cElem, BaseHasNoTextsAndNoFields)
{
    cElem elem;
    // Both outputs start filled, here and for the fields below, to prove that the base clears
    // them. A caller that reuses one variable over several elements relies on that.
    CString out = u"left over";
    elem.GetPlainText(0, &out, nullptr);
    EXPECT_TRUE(out.IsEmpty());

    cTextFieldArray fields = {{1, u"left over"}};
    EXPECT_FALSE(elem.GetTextFields(fields));
    EXPECT_TRUE(fields.empty());

    ScriptedPassDlg dlg;
    EXPECT_EQ(TEXTPASS_DONE, elem.SpellCheck(&dlg, nullptr, u"1.1 "));
    EXPECT_EQ(TEXTPASS_DONE, elem.EditText(&dlg, nullptr, u"1.1 "));
    EXPECT_TRUE(dlg.shown.empty());
}

TEST(cElem, BaseWritesTheBareHeader)
{
    cElem elem;
    // The base writes whatever code iType holds and no body.
    elem.iType = BULLET;
    EXPECT_EQ("*ELE 143\n", Record(elem));
}

TEST(cElem, ConstructorsSetTypeAndFlags)
{
    struct Expect {
        std::unique_ptr<cElem> elem;
        int type;
        int isNew;
    };
    // Chapter heads are the exception: they start with iNew 0, with either constructor, while the
    // others start with 1. The elements are held by unique_ptr, so the loop has to go by
    // reference.
    Expect cases[] = {
        {std::make_unique<cVersion>(), VERSION, 1},
        {std::make_unique<cChapHead>(), CHAPHEAD, 0},
        {std::make_unique<cChapHead>(u"t", u"h", u"i"), CHAPHEAD, 0},
        {std::make_unique<cPageHead>(), PAGEHEAD, 1},
        {std::make_unique<cPageHead>(u"t", u"x"), PAGEHEAD, 1},
        {std::make_unique<cGlossHead>(), GLOSSHEAD, 1},
        {std::make_unique<cFaqHead>(), FAQHEAD, 1},
        {std::make_unique<cFaqQuest>(), FAQQUEST, 1},
        {std::make_unique<cFaqCat>(), FAQCAT, 1},
        {std::make_unique<cConHead>(), CONHEAD, 1},
        {std::make_unique<cContact>(), CONTACT, 1},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.type, c.elem->GetType());
        EXPECT_EQ(1, c.elem->iSave);
        EXPECT_EQ(c.isNew, c.elem->iNew);
    }
}

TEST(cElem, ElementThatIsNotSavedWritesNothing)
{
    cChapHead chapter(u"Title", u"Heading", u"Intro\r\n");
    cPageHead page(u"Title", u"Text\r\n");
    cVersion version;
    version.text = u"1.2.3";
    cContact contact;
    contact.szText = u"x\r\n";
    cConHead contacts;  // would otherwise write an empty line
    // Mixed classes behind one base pointer type: iSave must be honoured by the writer of each
    // class, as an override that forgets it would still write its record.
    cElem* elems[] = {&chapter, &page, &version, &contact, &contacts};
    for (cElem* elem : elems) {
        elem->iSave = 0;
        EXPECT_EQ("", Record(*elem)) << elem->GetRuntimeClass()->m_lpszClassName;
    }
    // The skipped write must not have filled in the text as a side effect.
    EXPECT_TRUE(contacts.szText.IsEmpty());
}

TEST(cElem, CopyFromCopiesOnlyTheHeader)
{
    cPageHead source(u"Source title", u"Source text\r\n");
    source.iSave = 0;
    source.iNew = 0;
    cPageHead target(u"Target title", u"Target text\r\n");
    // Type, save flag and new flag come from the source; title and text stay the target's. Whoever
    // wants a full copy has to copy the texts as well.
    target.CopyFrom(&source);
    EXPECT_EQ(PAGEHEAD, target.iType);
    EXPECT_EQ(0, target.iSave);
    EXPECT_EQ(0, target.iNew);
    EXPECT_EQ(CString(u"Target title"), target.szTitle);
    EXPECT_EQ(CString(u"Target text\r\n"), target.szText);

    cContact other;
    // The type code is copied across classes too. The object is still a cContact but now says
    // PAGEHEAD, so code that picks a class by GetType would take it for a page head.
    other.CopyFrom(&source);
    EXPECT_EQ(PAGEHEAD, other.iType);
}

TEST(cElem, SetTextAndGetTextReachTheMainText)
{
    cVersion version;
    // The calls go through a base reference to show that the class's own versions are reached.
    cElem& elem = version;
    elem.SetText(u"9.1.4");
    EXPECT_EQ(CString(u"9.1.4"), version.text);
    EXPECT_EQ(CString(u"9.1.4"), elem.GetText());
}

// The clipboard recreates an element from the class name its archive holds,
// so every class needs a record of its own name with the shared schema.
TEST(cElem, RunTimeClassRecords)
{
    const CRuntimeClass* records[] = {
        RUNTIME_CLASS(cVersion), RUNTIME_CLASS(cChapHead), RUNTIME_CLASS(cPageHead),
        RUNTIME_CLASS(cGlossHead), RUNTIME_CLASS(cFaqHead), RUNTIME_CLASS(cFaqQuest),
        RUNTIME_CLASS(cFaqCat), RUNTIME_CLASS(cConHead), RUNTIME_CLASS(cContact),
    };
    EXPECT_EQ(0x80000001u, RUNTIME_CLASS(cElem)->m_wSchema);
    EXPECT_EQ(RUNTIME_CLASS(cElem), CRuntimeClass::FromName("cElem"));
    for (const CRuntimeClass* record : records) {
        SCOPED_TRACE(record->m_lpszClassName);
        EXPECT_EQ(0x80000001u, record->m_wSchema);
        EXPECT_EQ(RUNTIME_CLASS(cElem), record->m_pBaseClass);
        // The pointers are compared, not the names: the lookup has to return the very same record,
        // so two classes registered under one name would fail here.
        EXPECT_EQ(record, CRuntimeClass::FromName(record->m_lpszClassName));

        // CreateObject hands over a new object that the caller must delete; the unique_ptr does so
        // through CObject's destructor.
        std::unique_ptr<CObject> made(record->CreateObject());
        // Fatal checks, here and for the table entry, because the lines after them use the
        // pointer.
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(record, made->GetRuntimeClass());

        // The table names the same class for the code the new element carries.
        const ElemTypeInfo* info = FindElemType(static_cast<cElem*>(made.get())->GetType());
        ASSERT_NE(nullptr, info);
        EXPECT_STREQ(record->m_lpszClassName, info->className);
    }
}

} // namespace
