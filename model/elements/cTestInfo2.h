#pragma once
// Name and value pairs passed with tests to the test server, with a note:
// cTestInfo2 for all of the course's tests, cTstParm for one test, which also
// names the test (its identifier names the server-side test file).

#include "model/elements/cElem.h"

#include <vector>

class cTestInfo2 : public cElem {
    LXR_DECLARE_SERIAL(cTestInfo2)
public:
    // The editors offer this many pairs. A file may hold more; they are kept
    // and written back as they were read.
    static constexpr int kPairSlots = 20;

    cTestInfo2();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    void WriteText(FILE* file) const override;
    // Both pass the note only.
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    int ReadText(FILE* file, CString& line);

    // Copies pair `index` (from 0); false, with both texts empty, outside the
    // pairs in use.
    bool GetPair(int index, CString& name, CString& value) const;
    // Sets pair `index`, growing the slots when a caller goes past them; the
    // pair count is the dialog's to set.
    void SetPair(int index, const CString& name, const CString& value);
    void SetText(CString text) override { szText = text; }
    CString GetText() const override { return szText; }

    CString szText;                                // multi-line note
    short iPairCount = 0;                          // pairs in use
    // Sized with parentheses: braces would make one text of the character 20.
    std::vector<CString> szNames = std::vector<CString>(kPairSlots);   // at least kPairSlots
    std::vector<CString> szValues = std::vector<CString>(kPairSlots);

protected:
    void SerializePairs(CArchive& ar);
    // The pair lines, then `text` as the note (a single LF when empty).
    void WritePairsAndText(FILE* file, const CString& text) const;
    // Reads up to iPairCount pair lines from the line after the header, then
    // the note; iPairCount becomes the number of pairs found.
    int ReadPairsAndText(FILE* file, CString& line, int status);
    void AppendPairsPlainText(CString& out) const;
};

class cTstParm : public cTestInfo2 {
    LXR_DECLARE_SERIAL(cTstParm)
public:
    cTstParm();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    void WriteText(FILE* file) const override;

    int ReadText(FILE* file, CString& line);

    CString GetTestName() const { return szTestName; }
    void SetTestName(const CString& name) { szTestName = name; }
    CString GetTestName2() const { return szTestName2; }
    void SetTestName2(const CString& name) { szTestName2 = name; }

    CString szTestName;   // the test's identifier: "test/<name>.tst" on the server
    CString szTestName2;  // the name used with reporting kind 2
    int iServerFlag = 0;
};
