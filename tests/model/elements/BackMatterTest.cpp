// Glossary, FAQ and contacts elements: the records' edge cases, plain text,
// labelled fields and the text passes.

#include "ElemTestKit.h"

#include "model/elements/SiteTextLabel.h"
#include "model/elements/cConHead.h"
#include "model/elements/cContact.h"
#include "model/elements/cFaqCat.h"
#include "model/elements/cFaqHead.h"
#include "model/elements/cFaqQuest.h"
#include "model/elements/cGlossHead.h"

#include <functional>

using namespace elemtest;

namespace {

// An empty contacts head does not survive a round trip unchanged. Saving writes the header and one
// blank line, and reading that blank line back gives a text of one line break, not an empty text.
TEST(cConHead, EmptyTextIsSavedAsOneEmptyLine)
{
    cConHead head;
    EXPECT_EQ("*ELE 314\n\n", Record(head));
    EXPECT_TRUE(head.szText.IsEmpty()) << "the element keeps its own";

    // The second header is there to stop the reader at a following record, which is why the result
    // must differ from RECORD_EOF.
    RecordStream in("*ELE 314\n\n*ELE 317 0\n");
    cConHead read;
    EXPECT_NE(RECORD_EOF, read.ReadText(in.get(), in.line));
    EXPECT_EQ(CString(u"\r\n"), read.szText);
}

// The cases pin down which members the reader replaces and which it keeps when a record is short.
TEST(cContact, ReaderCases)
{
    struct Case {
        const char* name;
        const char* bytes;
        bool eof;
        short hasLink;
        const char16_t* link;
        const char16_t* text;
    };
    // A link loses its line break, while each text line keeps one as CR LF. In the last case the
    // header has no number, so iHasLink stays at the preset 5; the blank line after the header
    // goes to the link, and the text begins at "Text".
    const Case cases[] = {
        {"link and end of file", "*ELE 317 1\nhttp://example.org/\n", true, 1, u"http://example.org/", u""},
        {"full", "*ELE 317 1\nmailto:a@b.c\nAnna\nRoom 2\n*ELE 317 0\n", false, 1, u"mailto:a@b.c",
            u"Anna\r\nRoom 2\r\n"},
        {"header only", "*ELE 317 0\n*ELE 317 0\n", false, 0, u"", u""},
        {"no link flag", "*ELE 317\n\nText\n", true, 5, u"", u"Text\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordStream in(c.bytes);
        cContact contact;
        // Stale values go in first, so a member that the reader leaves alone shows up as 5 or "old
        // ...". Fresh members could not tell "cleared" from "not touched".
        contact.iHasLink = 5;
        contact.szLink = u"old link";
        contact.szText = u"old text";
        // RECORD_EOF means the input ran out. Any other result means the reader stopped at the
        // header of another record.
        EXPECT_EQ(c.eof, contact.ReadText(in.get(), in.line) == RECORD_EOF);
        EXPECT_EQ(c.hasLink, contact.iHasLink);
        EXPECT_EQ(CString(c.link), contact.szLink);
        EXPECT_EQ(CString(c.text), contact.szText);
    }
}

// The reader meets the next header where the term should be. It must clear both old strings and
// must not take that header as the term.
TEST(cGlossHead, TermWhoseRecordEndsAtOnceIsEmpty)
{
    RecordStream in("*ELE 220\n*ELE 226 0\n");
    cGlossHead term;
    term.szTerm = u"old";
    term.szText = u"old";
    EXPECT_NE(RECORD_EOF, term.ReadText(in.get(), in.line));
    EXPECT_TRUE(term.szTerm.IsEmpty());
    EXPECT_TRUE(term.szText.IsEmpty());
    // The header that ended the record stays in the line buffer, so the caller can go on with it.
    // It carries CR LF although the input had a bare LF.
    EXPECT_EQ(CString(u"*ELE 226 0\r\n"), in.line);
}

// A text without a final line break gets one ("of copies"), and a text that has one gets no second
// ("Because."). Breaks inside a text come out as LF.
TEST(BackMatter, Records)
{
    cGlossHead term;
    term.szTerm = u"Cache";
    term.szText = u"A store\r\nof copies";
    cFaqHead faq;
    faq.SetTitle(u"FAQ");
    cFaqQuest question;
    question.szQuestion = u"Why?";
    question.szAnswer = u"Because.\r\n";
    cFaqCat category;
    category.szName = u"General";
    cContact contact;
    // With the flag set, the empty link still takes up a line of its own. That keeps "Desk" on the
    // line where the reader expects the text.
    contact.iHasLink = 1;
    contact.szText = u"Desk";

    EXPECT_EQ("*ELE 220\nCache\nA store\nof copies\n", Record(term));
    EXPECT_EQ("*ELE 305\nFAQ\n", Record(faq));
    EXPECT_EQ("*ELE 308\nWhy?\nBecause.\n", Record(question));
    EXPECT_EQ("*ELE 311\nGeneral\n", Record(category));
    EXPECT_EQ("*ELE 317 1\n\nDesk\n", Record(contact));
}

TEST(BackMatter, PlainTexts)
{
    // The lookup is shared state that other tests set, so it is cleared before the labels are
    // compared.
    SetSiteTextLookup(nullptr);
    cGlossHead term;
    term.szTerm = u"Cache";
    term.szText = u"A store\r\n";
    cFaqCat category;
    category.szName = u"General";
    cContact linked;
    linked.iHasLink = 1;
    linked.szLink = u"http://x.org/\r\n";
    // The contact's text is put on one line by dropping its breaks without adding a space, so
    // "Desk" and "Room 1" become "DeskRoom 1". The break at the end of the link goes too.
    linked.szText = u"Desk\r\nRoom 1\r\n";
    // Kind 0 is an e-mail address: it is shown like any other kind's.
    cContact mail;
    mail.szLink = u"help@x.org";
    mail.szText = u"Desk\r\n";
    cContact plain;
    // The flag alone does not bring up the arrow: this contact has it set but no link, and its
    // line ends after the text. The mail contact above shows its arrow without setting the flag.
    plain.iHasLink = 1;
    plain.szText = u"Desk\r\n";

    const std::pair<cElem*, const char16_t*> cases[] = {
        {&term, u"\nCache:\nA store\r\n\n"},
        {&category, u"\n--- General ---\n"},
        {&linked, u" DeskRoom 1  -> http://x.org/\n"},
        {&mail, u" Desk  -> help@x.org\n"},
        {&plain, u" Desk\n"},
    };
    for (const auto& [elem, expected] : cases) {
        // The preset text proves that GetPlainText replaces the output string and does not append
        // to it.
        CString out = u"replaced";
        elem->GetPlainText(2, &out, nullptr);
        EXPECT_EQ(CString(expected), out);
    }
}

// The labels of the FAQ and contacts come from the site texts when the
// document has them, else from the resource module.
class BackMatterLabels : public WithResources {
protected:
    // The lookup outlives a single test. Without this reset, later tests would still get the
    // bracketed labels.
    void TearDown() override { SetSiteTextLookup(nullptr); }

    // Answers with the tag itself in brackets, such as "[*faq]", so the expected output also
    // proves which tag the element asked for.
    static bool SiteTexts(CTovrin1Doc*, const CString& tag, CString& text)
    {
        text = CString(u"[") + tag + u"]";
        return true;
    }
    // Returning false reports that there is no site text, which sends the element to its resource
    // string.
    static bool NoSiteTexts(CTovrin1Doc*, const CString&, CString&) { return false; }
};

TEST_F(BackMatterLabels, PlainTextLabels)
{
    cFaqHead faq;
    faq.szTitle = u"Title";
    faq.szText = u"Intro\r\n";
    cFaqQuest question;
    question.szQuestion = u"Q";
    question.szAnswer = u"A\r\n";
    cConHead contacts;
    contacts.szText = u"Call us\r\n";

    // The elements hand the document to the lookup without looking at it.
    static char fakeDoc;
    // The address has to be non-null, since a null document is a case of its own below.
    auto* doc = reinterpret_cast<CTovrin1Doc*>(&fakeDoc);
    struct Case {
        cElem* elem;
        const char16_t* format;
        UINT id;
        const char16_t* tag;
    };
    const Case cases[] = {
        {&faq, u"%s: Title\nIntro\r\n\n\n", 4188, u"*faq"},
        {&question, u"Q\n%s: A\r\n\n", 3770, u"*answer"},
        {&contacts, u"%s: Call us\r\n\n\n", 4189, u"*contact"},
    };
    for (const Case& c : cases) {
        CString expected;
        CString out;

        SetSiteTextLookup(&SiteTexts);
        c.elem->GetPlainText(0, &out, doc);
        // For the FAQ head this gives "[*faq]: Title" and then the intro. In the question's format
        // the label stands before the answer, and the question itself has none.
        expected.Format(c.format, CString(u"[") + c.tag + u"]");
        EXPECT_EQ(expected, out);

        // Without a document, or when it has no site texts, the resource
        // string is the label.
        c.elem->GetPlainText(0, &out, nullptr);
        expected.Format(c.format, Res(c.id));
        EXPECT_EQ(expected, out);
        SetSiteTextLookup(&NoSiteTexts);
        c.elem->GetPlainText(0, &out, doc);
        EXPECT_EQ(expected, out);
    }
}

// One element to build and what GetTextFields should give for it: its return value and the label
// ids in order.
struct FieldCase {
    const char* name;
    std::function<std::unique_ptr<cElem>()> make;
    BOOL result;
    std::vector<UINT> labels;
};

// Wraps a fill function into a factory for one element type, so that elements of different classes
// fit in one table. T has to be named by the caller because it cannot be deduced from a lambda.
template <class T>
std::function<std::unique_ptr<cElem>()> Make(std::function<void(T&)> fill)
{
    return [fill] {
        auto elem = std::make_unique<T>();
        fill(*elem);
        return std::unique_ptr<cElem>(std::move(elem));
    };
}

TEST(BackMatter, LabelledTextFields)
{
    // TRUE does not promise any fields: an empty contacts head returns TRUE with an empty list,
    // while an empty category returns FALSE. A term and a question list both parts even when these
    // are empty, but the FAQ head leaves out an empty text.
    const FieldCase cases[] = {
        {"term", Make<cGlossHead>([](cGlossHead&) {}), TRUE, {4051, 4053}},
        {"FAQ head without text", Make<cFaqHead>([](cFaqHead& e) { e.szTitle = u"T"; }), TRUE, {3605}},
        {"FAQ head", Make<cFaqHead>([](cFaqHead& e) { e.szText = u"x"; }), TRUE, {3605, 3607}},
        {"question", Make<cFaqQuest>([](cFaqQuest&) {}), TRUE, {3610, 3770}},
        {"empty category", Make<cFaqCat>([](cFaqCat&) {}), FALSE, {}},
        {"category", Make<cFaqCat>([](cFaqCat& e) { e.szName = u"n"; }), TRUE, {3690}},
        {"empty contacts head", Make<cConHead>([](cConHead&) {}), TRUE, {}},
        {"contacts head", Make<cConHead>([](cConHead& e) { e.szText = u"x"; }), TRUE, {4102}},
        {"contact without link", Make<cContact>([](cContact& e) { e.szText = u"x"; }), TRUE, {}},
        {"contact with link only", Make<cContact>([](cContact& e) { e.szLink = u"l"; }), TRUE, {4109}},
        {"contact", Make<cContact>([](cContact& e) {
             e.szLink = u"l";
             e.szText = u"x";
         }),
            TRUE, {4109, 4108}},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        cTextFieldArray fields;
        // The element is destroyed at the end of this statement. The loop below reads just the
        // label ids from the array.
        EXPECT_EQ(c.result, c.make()->GetTextFields(fields));
        std::vector<UINT> labels;
        for (const cTextField& field : fields)
            labels.push_back(field.labelId);
        EXPECT_EQ(c.labels, labels);
    }
}

// A fixture of its own is needed because googletest does not let TEST and TEST_F share a suite
// name.
class BackMatterPasses : public WithResources {};

TEST_F(BackMatterPasses, CaptionsAndTextsInOrder)
{
    cGlossHead term;
    term.szTerm = u"Cache";
    term.szText = u"Def";
    cFaqHead faq;
    faq.szTitle = u"Title";
    faq.szText = u"Intro";
    cFaqQuest question;
    // This question has 45 characters. As the caption of its answer it is cut after 40, at
    // "complet", and three dots are added.
    question.szQuestion = u"How long does the course take to complete it?";
    question.szAnswer = u"Answer";
    cFaqCat category;
    category.szName = u"Cat";
    cConHead contacts;
    contacts.szText = u"Intro";
    cContact contact;
    // The link is filled in to show that neither pass offers it: the expected list holds the text
    // alone.
    contact.szLink = u"http://not.passed/";
    contact.szText = u"Desk";

    struct Case {
        cElem* elem;
        std::vector<std::pair<CString, CString>> shown;  // caption, text
    };
    // The prefix appears in the term's first caption and in no other. A caption can differ from
    // the field label: the contacts head uses 4100 here and 4102 in its text fields.
    const Case cases[] = {
        {&term, {{u"3.1 " + Res(4051), u"Cache"}, {u"Cache", u"Def"}}},
        {&faq, {{Res(3605), u"Title"}, {Res(3607), u"Intro"}}},
        {&question, {{Res(3610), question.szQuestion}, {u"How long does the course take to complet...", u"Answer"}}},
        {&category, {{Res(3690), u"Cat"}}},
        {&contacts, {{Res(4100), u"Intro"}}},
        {&contact, {{Res(4108), u"Desk"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elem->GetRuntimeClass()->m_lpszClassName);
        // Both passes run on the same elements, so the second comparison also fails if the first
        // pass changed a text.
        for (bool spelling : {true, false}) {
            ScriptedPassDlg dlg;
            const int result = spelling ? c.elem->SpellCheck(&dlg, nullptr, u"3.1 ")
                                        : c.elem->EditText(&dlg, nullptr, u"3.1 ");
            EXPECT_EQ(TEXTPASS_DONE, result);
            std::vector<std::pair<CString, CString>> shown;
            for (const auto& s : dlg.shown)
                shown.emplace_back(s.caption, s.text);
            EXPECT_EQ(c.shown, shown);
        }
    }
}

TEST_F(BackMatterPasses, EditedTextsAreTakenBackUntilCancel)
{
    cGlossHead term;
    term.szTerm = u"Cahce";
    term.szText = u"Def";
    // Answer 1 accepts the text that comes with it, and answer 2 cancels. The term is therefore
    // corrected before the cancel, and "lost" must not reach the definition.
    ScriptedPassDlg dlg({{1, CString(u"Cache")}, {2, CString(u"lost")}});
    EXPECT_EQ(TEXTPASS_CANCELLED, term.SpellCheck(&dlg, nullptr, u""));
    EXPECT_EQ(CString(u"Cache"), term.szTerm);
    EXPECT_EQ(CString(u"Def"), term.szText);
    // The definition is captioned with the corrected term.
    EXPECT_EQ(CString(u"Cache"), dlg.shown[1].caption);

    cContact contact;
    contact.szText = u"Desk";
    ScriptedPassDlg cancel({ScriptedPassDlg::Answer{2, {}}});
    EXPECT_EQ(TEXTPASS_CANCELLED, contact.EditText(&cancel, nullptr, u""));
    // A pass without a dialog counts as cancelled and must not touch the null pointer.
    EXPECT_EQ(TEXTPASS_CANCELLED, contact.EditText(nullptr, nullptr, u""));
}

} // namespace
