// Certificate, user list, header, footer, learning-management target and
// author: their records' edge cases, plain text and text passes.

#include "ElemTestKit.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cAuthor.h"
#include "model/elements/cCertif.h"
#include "model/elements/cHeaderFooter.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cUsrList.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace elemtest;

namespace {

class CertifTest : public WithResources {};

TEST_F(CertifTest, NewElementRecord)
{
    cCertif certif;
    // The default texts come from the resources and are written in UTF-8. The empty sixth line is
    // szCertServer, which has no default text; the record puts it after szCertLink.
    const std::string expected = "*ELE 264 0 0 1 1 0 0 80.000000\n" + Res(16708).ToUtf8() + "\n"
        + Res(16710).ToUtf8() + "\n" + Res(16713).ToUtf8() + "\n" + Res(16715).ToUtf8() + "\n"
        + Res(16723).ToUtf8() + "\n\n" + Res(16771).ToUtf8() + "\n";
    EXPECT_EQ(expected, Record(certif));
    // Both sides of the comparison above would be equally empty if the resource strings were
    // missing, so the texts are checked for content as well. szCertServer is left out because it
    // starts empty.
    for (const CString* text : {&certif.master_title, &certif.master_act, &certif.comp_title, &certif.comp_act,
             &certif.szCertLink, &certif.szCertAlert})
        EXPECT_FALSE(text->IsEmpty());
}

TEST_F(CertifTest, SetDefaultsUndoesEveryChange)
{
    cCertif changed;
    // Each value here differs from its default, such as 55.5 against 80. A field added to the
    // class has to be changed here too, or the test can't notice that SetDefaults skips it.
    changed.iLastTest = 3;
    changed.iBestFirst = 1;
    changed.iShowScore = 0;
    changed.iShowDate = 0;
    changed.iUseTitle = 1;
    changed.iCertMode = 1;
    changed.fCertPerc = 55.5f;
    changed.master_title = changed.master_act = changed.comp_title = changed.comp_act = u"x";
    changed.szCertServer = changed.szCertLink = changed.szCertAlert = u"x";
    changed.SetDefaults();
    cCertif fresh;
    // Comparing the archive bytes checks the numbers and the texts in one step.
    EXPECT_EQ(Archived(fresh), Archived(changed));
}

TEST_F(CertifTest, Reader)
{
    struct Case {
        const char* name;
        const char* bytes;
        bool eof;
        const char* numbers;   // the record the reader leaves, as its number line
        // Declaration order has szCertServer before szCertLink, while the record stores the link
        // first. That is why "Link" and "Server" change places between the bytes and the expected
        // texts of the first case.
        const char16_t* texts[7];  // master_title ... szCertAlert in declaration order; null: the default
    };
    // Missing numbers keep their defaults, so "264 1" changes only iLastTest. A missing text line
    // keeps the default too, except for the alert, which takes whatever lines remain and is
    // therefore empty when there are none. A blank line is a value and empties its text. An alert
    // over several lines is joined without the line ends.
    const Case cases[] = {
        {"full, alert over two lines", "*ELE 264 2 1 2 0 1 1 62.5\nMT\nMA\nCT\nCA\nLink\nServer\nNot yet,\r\n please.\n*ELE 61\n",
            false, "*ELE 264 2 1 2 0 1 1 62.500000\n",
            {u"MT", u"MA", u"CT", u"CA", u"Server", u"Link", u"Not yet, please."}},
        {"short number line, texts end early", "*ELE 264 1\nOnly\n", true, "*ELE 264 1 0 1 1 0 0 80.000000\n",
            {u"Only", nullptr, nullptr, nullptr, u"", nullptr, u""}},
        {"header only", "*ELE 264\n*ELE 61\n", false, "*ELE 264 0 0 1 1 0 0 80.000000\n",
            {nullptr, nullptr, nullptr, nullptr, u"", nullptr, u""}},
        {"empty alert", "*ELE 264 1 0 1 1 0 0 80\n\n\n\n\n\n\n", true, "*ELE 264 1 0 1 1 0 0 80.000000\n",
            {u"", u"", u"", u"", u"", u"", u""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cCertif fresh;
        RecordStream in(c.bytes);
        cCertif certif;
        // The result is reduced to whether the file ended, as the other return values do not
        // matter here.
        EXPECT_EQ(c.eof, certif.ReadText(in.get(), in.line) == RECORD_EOF);
        const std::string record = Record(certif);
        // Writing the element again gives all seven numbers in one line, those that kept their
        // defaults included.
        EXPECT_EQ(c.numbers, record.substr(0, record.find('\n') + 1));
        const CString* read[7] = {&certif.master_title, &certif.master_act, &certif.comp_title, &certif.comp_act,
            &certif.szCertServer, &certif.szCertLink, &certif.szCertAlert};
        const CString* defaults[7] = {&fresh.master_title, &fresh.master_act, &fresh.comp_title, &fresh.comp_act,
            &fresh.szCertServer, &fresh.szCertLink, &fresh.szCertAlert};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(c.texts[i] ? CString(c.texts[i]) : *defaults[i], *read[i]) << i;
    }
}

class CertifWithDocument : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        // The document is made after the resources are loaded. If loading fails, the fatal
        // assertion leaves SetUp early and the test body does not run, so the null pointer is not
        // used.
        doc = std::make_unique<CTovrin1Doc>();
    }
    std::unique_ptr<CTovrin1Doc> doc;
};

TEST_F(CertifWithDocument, PlainText)
{
    // One local element serves all cases through a plain pointer in the document; the loop changes
    // its two fields before each run.
    cTestInfo server;
    struct Case {
        const char* name;
        bool hasServer;
        int serverOn, reportKind;
        int lastTest, bestFirst, certMode, showScore, showDate;
        CString expected;
    };
    const CString master = Res(16707) + u": Master\n";
    const CString alert = Res(16771) + u"\nNot yet\n";
    const CString completion = Res(16770) + u"\n" + Res(16712) + u": Done\n";
    const CString link = Res(16722) + u": Ask\n";
    // An iLastTest of 0 or reporting kind 2 gives no text at all. Otherwise 1 selects string 16702
    // and the larger values 2 and 5 select 16703; iBestFirst chooses between 25255 and 25256.
    // iCertMode 0 adds the alert and 1 the completion part. The last part depends on the server:
    // its own text when it is on, the link for kinds 0 and 4 or without an element, and nothing
    // for the unknown kind 7.
    const Case cases[] = {
        {"no certificate", true, 0, 0, 0, 0, 0, 1, 1, CString()},
        {"reporting kind 2", true, 0, 2, 1, 0, 0, 1, 1, CString()},
        {"last test, percent, date, link", true, 0, 0, 1, 0, 0, 1, 1,
            Res(16700) + u"\n" + Res(16702) + u"\n" + Res(25255) + u"\n" + master + alert + Res(16719) + u": "
                + Res(16720) + u"\n" + Res(16718) + u"\n" + link},
        {"no test-server element", false, 0, 0, 2, 1, 1, 2, 0,
            Res(16700) + u"\n" + Res(16703) + u"\n" + Res(25256) + u"\n" + master + completion + Res(16719)
                + u": " + Res(16721) + u"\n" + link},
        {"own test server", true, 1, 3, 5, 0, 1, 0, 0,
            Res(16700) + u"\n" + Res(16703) + u"\n" + Res(25255) + u"\n" + master + completion + u"Server text\n"},
        {"learning-management kind without server", true, 0, 4, 1, 0, 0, 0, 0,
            Res(16700) + u"\n" + Res(16702) + u"\n" + Res(25255) + u"\n" + master + alert + link},
        {"unknown reporting kind", true, 0, 7, 1, 0, 0, 0, 0,
            Res(16700) + u"\n" + Res(16702) + u"\n" + Res(25255) + u"\n" + master + alert},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.iServer = c.serverOn;
        server.iReportKind = c.reportKind;
        doc->p_testInfo = c.hasServer ? &server : nullptr;
        cCertif certif;
        certif.iLastTest = c.lastTest;
        certif.iBestFirst = c.bestFirst;
        certif.iCertMode = c.certMode;
        certif.iShowScore = c.showScore;
        certif.iShowDate = c.showDate;
        certif.master_title = u"Master";
        certif.comp_title = u"Done";
        certif.szCertLink = u"Ask";
        certif.szCertServer = u"Server text";
        certif.szCertAlert = u"Not yet";
        // The first two cases expect an empty result, so the old text has to be cleared even when
        // there is nothing to say.
        CString out = u"left over from another element";
        certif.GetPlainText(0, &out, doc.get());
        EXPECT_EQ(c.expected, out);
    }
    // The document belongs to the fixture and outlives the local element, so the pointer is taken
    // back before that element goes out of scope.
    doc->p_testInfo = nullptr;
}

TEST_F(CertifTest, TextPasses)
{
    cCertif certif;
    // The server text is filled to prove that the passes leave it out: six of the seven texts are
    // shown, in the order of the labels below.
    certif.szCertServer = u"never shown";
    const UINT labels[] = {16707, 16709, 16712, 16714, 16722, 16771};
    const CString* texts[] = {&certif.master_title, &certif.master_act, &certif.comp_title, &certif.comp_act,
        &certif.szCertLink, &certif.szCertAlert};
    for (const bool spelling : {true, false}) {
        // The script is empty, so the dialog has no replacement to give and the texts must stay as
        // they are.
        ScriptedPassDlg dlg;
        EXPECT_EQ(TEXTPASS_DONE, spelling ? certif.SpellCheck(&dlg, nullptr, u"1 ") : certif.EditText(&dlg, nullptr, u"1 "));
        ASSERT_EQ(6u, dlg.shown.size());
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(Res(labels[i]), dlg.shown[i].caption);
            EXPECT_EQ(*texts[i], dlg.shown[i].text);
        }
    }
    // Cancelling at the second text does not undo the first: "Mastered" stays, and only the text
    // given with the cancelling answer is lost.
    ScriptedPassDlg cancel({{1, CString(u"Mastered")}, {2, CString(u"lost")}});
    EXPECT_EQ(TEXTPASS_CANCELLED, certif.EditText(&cancel, nullptr, CString()));
    EXPECT_EQ(CString(u"Mastered"), certif.master_title);
    EXPECT_NE(CString(u"lost"), certif.master_act);
}

void FillThreeColumns(cUsrList& list)
{
    list.iColCount = 3;
    const char16_t* names[] = {u"dept", u"site", u"badge"};
    const char16_t* titles[] = {u"Department", u"Site\r\n", u"Badge number"};
    // Column 0 is a list with choices, column 1 a list without any, and column 2 no list. The
    // second title has a line end, which would split the record if it were written as it is.
    for (int i = 0; i < 3; ++i) {
        list.szColName[i] = names[i];
        list.szColTitle[i] = titles[i];
        list.iColOpt[i] = 10 * (i + 1);
    }
    list.iColList[0] = 1;
    list.szColChoices[0] = u"Sales|Support|Research";
    list.iColList[1] = 1;
}

TEST(cUsrList, ThreeColumnsRecord)
{
    cUsrList list;
    FillThreeColumns(list);
    // Choices of a column that is not marked as a list must not reach the record, so this text has
    // to be missing from it and from the copy.
    list.szColChoices[2] = u"not a list column";
    // The header holds the column count and then one option per column. Name and title lines
    // follow in pairs, then a line with index and choices for each list column. Column 1 has no
    // choices, yet its line "1 " is written, as the index alone marks it as a list.
    EXPECT_EQ("*ELE 320 3 10 20 30 \ndept\nDepartment\nsite\nSite\nbadge\nBadge number\n"
              "0 Sales|Support|Research\n1 \n",
        Record(list));
    EXPECT_EQ(CString(u"Site\r\n"), list.szColTitle[1]) << "the element keeps its own";

    RecordStream in(Record(list) + "*ELE 61\n");
    cUsrList copy;
    EXPECT_NE(RECORD_EOF, copy.ReadText(in.get(), in.line));
    EXPECT_EQ(3, copy.iColCount);
    EXPECT_EQ(CString(u"badge"), copy.szColName[2]);
    EXPECT_EQ(CString(u"Badge number"), copy.szColTitle[2]);
    EXPECT_EQ(30, copy.iColOpt[2]);
    EXPECT_EQ(1, copy.iColList[0]);
    EXPECT_EQ(CString(u"Sales|Support|Research"), copy.szColChoices[0]);
    // A list column whose choices are empty stays a list column.
    EXPECT_EQ(1, copy.iColList[1]);
    EXPECT_TRUE(copy.szColChoices[1].IsEmpty());
    EXPECT_EQ(0, copy.iColList[2]);
    EXPECT_TRUE(copy.szColChoices[2].IsEmpty());
}

TEST(cUsrList, ChoicesWithALineBreakStayOnTheirLine)
{
    cUsrList list;
    FillThreeColumns(list);
    // Written with its line break, the second half would be a line of its own and read as column 2
    // with the choices "Support". The writer drops the break, so the choices stay whole and column
    // 2 stays an ordinary column.
    list.szColChoices[0] = u"Sales|\r\n2 Support";
    RecordStream in(Record(list));
    cUsrList copy;
    copy.ReadText(in.get(), in.line);
    EXPECT_EQ(CString(u"Sales|2 Support"), copy.szColChoices[0]);
    EXPECT_EQ(0, copy.iColList[2]);
}

TEST(cUsrList, ReaderLimitsAndSkips)
{
    struct Case {
        const char* name;
        std::string bytes;
        int count;
        std::vector<int> lists;  // the list columns afterwards
        const char16_t* lastChoices;  // of the last list column
    };
    // The count of 25 is five more than the tables hold. The titles are bare numbers, so a reader
    // that lost its place and took the title "3" for a choices line would mark column 3 as a list.
    // The last line names index 19, the highest that fits.
    std::string many = "*ELE 320 25";
    for (int i = 0; i < 25; ++i)
        many += " " + std::to_string(i);
    many += "\n";
    for (int i = 0; i < 25; ++i)
        many += "name" + std::to_string(i) + "\n" + std::to_string(i) + "\n";
    many += "19 a|b\n";
    // Choices lines are bounded by the tables and not by the column count, so "3 x" marks column 3
    // even after a count of -4, which is read as 0. Indexes 20 and -1 fall outside and are
    // skipped, and a bare "7" is a list without choices. Cut to 32 bits, 4294967296 would become
    // 0, 4294967299 would become 3 and -4294967295 would become 1.
    const Case cases[] = {
        {"more columns than the tables", many, 20, {19}, u"a|b"},
        {"negative count", "*ELE 320 -4 1 2\n3 x\n", 0, {3}, u"x"},
        {"index outside the tables and stray lines",
            "*ELE 320 1 0\nn\nt\n20 no\n-1 no\n\nnot a number\n 5 five\n7\n", 1, {5, 7}, u""},
        {"header only", "*ELE 320\n", 0, {}, u""},
        // A number past an int names no column, rather than wrap into one.
        {"indexes beyond an int", "*ELE 320 0\n4294967296 zero\n4294967299 three\n-4294967295 one\n6 six\n", 0,
         {6}, u"six"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordStream in(c.bytes);
        cUsrList list;
        // None of the cases names column 4, so its old mark and choices must be gone after the
        // read.
        list.iColList[4] = 1;
        list.szColChoices[4] = u"old";
        EXPECT_EQ(RECORD_EOF, list.ReadText(in.get(), in.line));
        EXPECT_EQ(c.count, list.iColCount);
        std::vector<int> lists;
        for (int i = 0; i < cUsrList::kMaxColumns; ++i)
            if (list.iColList[i])
                lists.push_back(i);
        EXPECT_EQ(c.lists, lists);
        // The indexes were gathered in rising order, so the last one is the highest list column,
        // and lastChoices belongs to that.
        if (!lists.empty()) {
            EXPECT_EQ(CString(c.lastChoices), list.szColChoices[lists.back()]);
        }
        if (list.iColList[4] == 0) {
            EXPECT_TRUE(list.szColChoices[4].IsEmpty());
        }
        // Writing has to cope with what the reader left behind, such as list columns beyond the
        // column count; the bytes themselves are not compared.
        Record(list);
    }
}

TEST(cUsrList, ArchiveBeyondTheTablesReadsWithoutOverflow)
{
    // The archive ends with the count and the columns, so the bytes of one
    // column are what a one-column list has beyond an empty one.
    cUsrList none;
    cUsrList one;
    one.iColCount = 1;
    one.szColName[0] = u"extra";
    const std::vector<BYTE> noneBytes = Archived(none);
    const std::vector<BYTE> oneBytes = Archived(one);
    // What the one-column archive has past the length of the empty one is exactly the serialized
    // form of the column "extra".
    const std::vector<BYTE> column(oneBytes.begin() + noneBytes.size(), oneBytes.end());

    cUsrList full;
    FillThreeColumns(full);
    full.iColCount = cUsrList::kMaxColumns;
    std::vector<BYTE> bytes = Archived(full);
    // Two more columns go after the twenty real ones, so the data agrees with the count of 22 that
    // is patched in below.
    bytes.insert(bytes.end(), column.begin(), column.end());
    bytes.insert(bytes.end(), column.begin(), column.end());
    // An empty list's archive ends with its two-byte count, and the part before it is equally long
    // in the full list, so the same offset finds the count there. Changing the low byte is enough,
    // because 22 fits into it and the high byte is 0.
    const std::size_t countAt = noneBytes.size() - 2;
    bytes[countAt] = cUsrList::kMaxColumns + 2;

    std::unique_ptr<cElem> copy = Unarchived(bytes);
    ASSERT_NE(nullptr, copy);
    const auto& list = static_cast<const cUsrList&>(*copy);
    EXPECT_EQ(cUsrList::kMaxColumns, list.iColCount);
    EXPECT_EQ(CString(u"badge"), list.szColName[2]);
    // Archiving the result again shows that the first twenty columns came through unchanged and
    // that neither extra column was kept.
    EXPECT_EQ(Archived(full), Archived(list));

    cUsrList over;
    FillThreeColumns(over);
    // The writer limits the count as well: 30 gives an archive as long as the one for twenty
    // columns.
    over.iColCount = 30;
    EXPECT_EQ(Archived(full).size(), Archived(over).size());
}

class UsrListWithResources : public WithResources {};

TEST_F(UsrListWithResources, TextPasses)
{
    cUsrList list;
    FillThreeColumns(list);
    list.szColChoices[1] = u"North|South";
    // The script has two steps, but five texts are shown, so the pass goes on after the script
    // runs out. The columns come in order, each title followed by the choices if the column is a
    // list, and the second answer therefore replaces the choices of column 0.
    ScriptedPassDlg dlg({{1, {}}, {1, CString(u"A|B")}});
    EXPECT_EQ(TEXTPASS_DONE, list.SpellCheck(&dlg, nullptr, u"1 "));
    const std::vector<CString> shown = {u"Department", u"Sales|Support|Research", u"Site\r\n", u"North|South",
        u"Badge number"};
    ASSERT_EQ(shown.size(), dlg.shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], dlg.shown[i].text);
        EXPECT_EQ(Res(16009), dlg.shown[i].caption);
    }
    EXPECT_EQ(CString(u"A|B"), list.szColChoices[0]);
}

class HeaderFooterTest : public WithResources {};

TEST_F(HeaderFooterTest, RecordsAndPlainText)
{
    cHeader header;
    cFooter footer;
    // An empty text still writes one blank line, and such a line reads back as CR LF and not as an
    // empty text.
    EXPECT_EQ("*ELE 61\n\n", Record(header));
    EXPECT_EQ("*ELE 64\n\n", Record(footer));

    // Both elements read from one stream. The header's reader stops at "*ELE 64" and leaves that
    // line in the buffer, where the footer's reader picks it up, so the two calls must keep this
    // order.
    RecordStream in("*ELE 61\n\n*ELE 64\n<p>(c) 2024</p>\n\n");
    EXPECT_NE(RECORD_EOF, header.ReadText(in.get(), in.line));
    EXPECT_EQ(CString(u"\r\n"), header.szText);
    EXPECT_EQ(RECORD_EOF, footer.ReadText(in.get(), in.line));
    EXPECT_EQ(CString(u"<p>(c) 2024</p>\r\n\r\n"), footer.szText);

    // A stored line that would read as a header gets a blank in front.
    footer.szText = u"*ELE 5\r\nend";
    EXPECT_EQ("*ELE 64\n *ELE 5\nend\n", Record(footer));

    CString out = u"replaced";
    header.GetPlainText(0, &out, nullptr);
    // The header's text already ends its line and is followed by one LF; the footer's text below
    // ends in "end" and gets two. The blank that protects a stored "*ELE" line is not part of the
    // plain text.
    EXPECT_EQ(u"\n" + Res(14834) + u": \r\n\n", out);
    footer.GetPlainText(0, &out, nullptr);
    EXPECT_EQ(u"\n" + Res(14835) + u": *ELE 5\r\nend\n\n", out);
}

TEST_F(HeaderFooterTest, TextPasses)
{
    cHeader header;
    cFooter footer;
    header.SetText(u"top");
    footer.SetText(u"bottom");
    // The elements are used through their base class, so one loop covers both; they differ in
    // nothing but the caption.
    const std::pair<cElem*, UINT> cases[] = {{&header, 1164}, {&footer, 1166}};
    for (const auto& [elem, caption] : cases) {
        ScriptedPassDlg dlg({{1, CString(u"new")}});
        EXPECT_EQ(TEXTPASS_DONE, elem->SpellCheck(&dlg, nullptr, u"1 "));
        ASSERT_EQ(1u, dlg.shown.size());
        EXPECT_EQ(Res(caption), dlg.shown[0].caption);
        EXPECT_EQ(CString(u"new"), elem->GetText());
        // Accepting "new" stores it at once, while the text that comes with the cancelling answer
        // is thrown away.
        ScriptedPassDlg cancel({{2, CString(u"lost")}});
        EXPECT_EQ(TEXTPASS_CANCELLED, elem->EditText(&cancel, nullptr, u"1 "));
        EXPECT_EQ(CString(u"new"), elem->GetText());
    }
}

TEST(cLmsInfo, Records)
{
    cLmsInfo lms;
    lms.iLmsChoice = 2;
    lms.szLmsName = u"Campus";
    lms.szLmsId = u"C-1";
    // The description is empty but still has its line in the record.
    EXPECT_EQ("*ELE 67 2\nCampus\nC-1\n\n", Record(lms));

    // The description takes the lines up to the next header and joins them without the line ends,
    // so the blank that starts the second line is what keeps the words apart.
    RecordStream in("*ELE 67 3\nCampus\nC-2\nFirst part,\r\n second part\n*ELE 70 0\n");
    cLmsInfo read;
    EXPECT_NE(RECORD_EOF, read.ReadText(in.get(), in.line));
    EXPECT_EQ(3, read.iLmsChoice);
    EXPECT_EQ(CString(u"C-2"), read.szLmsId);
    EXPECT_EQ(CString(u"First part, second part"), read.szLmsDesc);

    // This element has no plain text, but it still clears what the caller passed in.
    CString out = u"replaced";
    read.GetPlainText(0, &out, nullptr);
    EXPECT_TRUE(out.IsEmpty());
}

class AuthorTest : public WithResources {};

TEST_F(AuthorTest, RecordsPlainTextAndPass)
{
    cAuthor author;
    author.iAuthorNum = 4;
    author.szAuthor = u"Kim Park";
    author.szAuthor2 = u"Training";
    // An empty note writes no line, unlike the empty description of the learning-management
    // target.
    EXPECT_EQ("*ELE 70 4\nKim Park\nTraining\n", Record(author));

    RecordStream in("*ELE 70 1\nKim Park\nTraining\nLine one\nLine two\n");
    cAuthor read;
    EXPECT_EQ(RECORD_EOF, read.ReadText(in.get(), in.line));
    EXPECT_EQ(1, read.iAuthorNum);
    // The note takes the remaining lines and keeps a CR LF after each, as it is a multi-line text.
    EXPECT_EQ(CString(u"Line one\r\nLine two\r\n"), read.szAuthorNote);

    CString out;
    read.GetPlainText(0, &out, nullptr);
    EXPECT_EQ(CString(u"\nKim Park (Training)\n\n Line one\r\nLine two\r\n\n\n"), out);

    // One step is enough, since the note is the only text offered; the two name texts are not
    // shown.
    ScriptedPassDlg dlg({{1, CString(u"Note")}});
    EXPECT_EQ(TEXTPASS_DONE, read.EditText(&dlg, nullptr, u"1 "));
    ASSERT_EQ(1u, dlg.shown.size());
    EXPECT_EQ(Res(15807), dlg.shown[0].caption);
    EXPECT_EQ(CString(u"Note"), read.szAuthorNote);
}

TEST(CourseSettingsElems, MalformedRecordsNeverCrash)
{
    // The inputs are a header without a type, a header cut short, words in place of numbers, a
    // long row of ones with blank lines after it, and numbers too large for an int with no final
    // line end. The type in the header need not match the element that reads it.
    const char* const cases[] = {"*ELE", "*E", "*ELE 999 x y z\n", "*ELE 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n\n\n\n",
        "*ELE 5 99999999999999999999 -99999999999999999999 1e99\nx"};
    for (const char* bytes : cases) {
        SCOPED_TRACE(bytes);
        cCertif certif;
        cUsrList list;
        cHeader header;
        cLmsInfo lms;
        cAuthor author;
        // The wrappers give the five readers one signature. They hold references, so what they
        // read stays in the elements for the writing step below.
        const std::vector<std::function<int(FILE*, CString&)>> readers = {
            [&](FILE* f, CString& l) { return certif.ReadText(f, l); },
            [&](FILE* f, CString& l) { return list.ReadText(f, l); },
            [&](FILE* f, CString& l) { return header.ReadText(f, l); },
            [&](FILE* f, CString& l) { return lms.ReadText(f, l); },
            [&](FILE* f, CString& l) { return author.ReadText(f, l); },
        };
        for (const auto& read : readers) {
            // Each reader gets a new stream, because the one before it has read to the end of the
            // file.
            RecordStream in(bytes);
            EXPECT_EQ(RECORD_EOF, read(in.get(), in.line));
        }
        // Whatever a damaged record left in the fields must still be writable, so the elements are
        // written once more and the result is dropped.
        for (cElem* elem : std::initializer_list<cElem*>{&certif, &list, &header, &lms, &author})
            Record(*elem);
    }
}

} // namespace
