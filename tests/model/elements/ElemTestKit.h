#pragma once
// Helpers of the element tests: record streams in memory, a scripted text-pass
// dialog, and the archive round trip of the clipboard.

#include "model/elements/ElemRecord.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/cElem.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"
#include "platform/core/CException.h"
#include "platform/core/CMemFile.h"
#include "platform/core/Resources.h"
#include "support/EncodingScope.h"
#include "support/PageTestKit.h"
#include "support/SinkStream.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace elemtest {

using ::EncodingScope;
using ::SinkStream;

// A read-only stream over bytes, positioned after the first line, which is
// in `line` as the project reader leaves it for a record reader.
class RecordStream {
public:
    explicit RecordStream(std::string bytes) : m_bytes(std::move(bytes))
    {
        // fmemopen refuses an empty buffer: an empty file is a one-byte
        // buffer whose byte has been read already.
        const bool empty = m_bytes.empty();
        if (empty)
            m_bytes.push_back('\0');
        m_file = fmemopen(m_bytes.data(), m_bytes.size(), "rb");
        if (empty)
            std::fgetc(m_file);
        ReadTextLine(m_file, line);
    }
    ~RecordStream() { std::fclose(m_file); }
    RecordStream(const RecordStream&) = delete;
    RecordStream& operator=(const RecordStream&) = delete;
    FILE* get() const { return m_file; }

    CString line;

private:
    std::string m_bytes;
    FILE* m_file = nullptr;
};

// The record an element writes, in the current output encoding.
inline std::string Record(cElem& elem)
{
    SinkStream sink;
    elem.WriteText(sink.get());
    return sink.bytes();
}

// An element of class T read from `record`; the reader's result goes to
// `status` when it is given.
template <class T>
std::unique_ptr<T> ReadAs(const std::string& record, int* status = nullptr)
{
    RecordStream in(record);
    auto elem = std::make_unique<T>();
    const int result = elem->ReadText(in.get(), in.line);
    if (status)
        *status = result;
    return elem;
}

// The archive form of an element, as the clipboard stores it: the class
// record followed by the element's members.
inline std::vector<BYTE> Archived(const cElem& elem)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << static_cast<const CObject*>(&elem);
    ar.Close();
    return file.Detach();
}

// Recreates an element from its archive form, by class name.
inline std::unique_ptr<cElem> Unarchived(const std::vector<BYTE>& bytes)
{
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    cElem* elem = nullptr;
    ar >> elem;
    return std::unique_ptr<cElem>(elem);
}

// A string of the resource module as the elements show it.
inline CString Res(UINT id)
{
    return FilterResString(ResourceModule::Current().GetString(id));
}

// Tests that compare labels load the resource module beside the test when
// it is there; without it every label is empty and the tests still check the
// order of the texts and the prefixes.
class WithResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadResources();
    }
};

// A text-pass dialog that records what it was shown and answers from a
// script: each run returns the next result and, on OK, hands back the
// scripted text (or the shown text when the script gives none).
class ScriptedPassDlg : public TextPassDlg {
public:
    struct Answer {
        int result = 1;
        std::optional<CString> text;
    };
    struct Shown {
        CString caption;
        CString text;
    };

    explicit ScriptedPassDlg(std::vector<Answer> script = {}) : m_script(script.begin(), script.end()) {}

    void SetPassCaption(const CString& caption) override { m_caption = caption; }
    void SetPassText(const CString& text) override { m_text = text; }
    CString GetPassText() const override { return m_text; }
    int RunPass() override
    {
        shown.push_back({m_caption, m_text});
        if (m_script.empty())
            return 1;
        Answer answer = m_script.front();
        m_script.pop_front();
        if (answer.text)
            m_text = *answer.text;
        return answer.result;
    }

    std::vector<Shown> shown;

private:
    std::deque<Answer> m_script;
    CString m_caption;
    CString m_text;
};

// One row of a record round-trip table: how to make the element to write,
// what the reader starts from, and the class's reader. `type` sets the type
// code for classes that carry several.
struct RoundTripCase {
    const char* name;
    std::function<std::unique_ptr<cElem>()> make;
    std::function<std::unique_ptr<cElem>()> blank;
    std::function<int(cElem&, FILE*, CString&)> read;
    // Whether the element read back holds the members of the one written.
    bool sameMembers = true;
};

// A rich text of the round-trip cases. Multi-line texts are given as a read
// returns them: every line ends in CR LF.
inline const CString kHtml = u"<p>Caf\u00e9 \u2013 \u20ac5</p>\r\n<ul><li>one</li></ul>\r\n";

// A case whose texts are not given as a read returns them (a read ends every
// line of a multi-line text in CR LF): only its record must come back.
inline RoundTripCase RecordOnly(RoundTripCase c)
{
    c.sameMembers = false;
    return c;
}

template <class T>
RoundTripCase Case(const char* name, std::function<void(T&)> fill, int type = 0)
{
    auto blank = [type] {
        auto elem = std::make_unique<T>();
        if (type)
            elem->iType = type;
        return elem;
    };
    return {
        name,
        [fill, blank] {
            auto elem = blank();
            fill(*elem);
            return std::unique_ptr<cElem>(std::move(elem));
        },
        [blank] { return std::unique_ptr<cElem>(blank()); },
        [](cElem& elem, FILE* file, CString& line) { return static_cast<T&>(elem).ReadText(file, line); },
    };
}

// Each case's archive image makes an element of the same class and type
// again, with the same image and, both saved, the same record.
template <class Cases>
void ExpectArchivesRecreateTheirClass(const Cases& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto original = c.make();
        original->iSave = 0;
        original->iNew = 0;
        const std::vector<BYTE> bytes = Archived(*original);
        std::unique_ptr<cElem> copy = Unarchived(bytes);
        ASSERT_NE(nullptr, copy);
        EXPECT_EQ(original->GetRuntimeClass(), copy->GetRuntimeClass());
        EXPECT_EQ(original->iType, copy->iType);
        EXPECT_EQ(bytes, Archived(*copy));
        original->iSave = copy->iSave = 1;
        EXPECT_EQ(Record(*original), Record(*copy));
    }
}

// Each case's record reads back into a blank element that holds the same
// members and writes the same record again, both where another record
// follows it (the reader stops at that one's header) and where the file ends
// with it.
template <class Cases>
void ExpectRecordsReadBack(const Cases& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto original = c.make();
        const std::string written = Record(*original);
        for (const bool lastOfFile : {false, true}) {
            SCOPED_TRACE(lastOfFile ? "last record of the file" : "followed by another record");
            RecordStream in(lastOfFile ? written : written + Record(*c.make()));
            auto copy = c.blank();
            const int status = c.read(*copy, in.get(), in.line);
            if (lastOfFile) {
                EXPECT_EQ(RECORD_EOF, status);
            } else {
                EXPECT_NE(RECORD_EOF, status);
                EXPECT_TRUE(IsRecordHeader(in.line)) << in.line.ToUtf8();
            }
            EXPECT_EQ(written, Record(*copy));
            if (c.sameMembers)
                EXPECT_EQ(Archived(*original), Archived(*copy));
        }
    }
}

// Every `step`th cut of each case's archive image ends in the archive's
// error, and what was read before it is not leaked.
template <class Cases>
void ExpectCutArchivesThrow(const Cases& cases, std::size_t step = 1)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> bytes = Archived(*c.make());
        for (std::size_t cut = 0; cut < bytes.size(); cut += step) {
            const std::vector<BYTE> part(bytes.begin(), bytes.begin() + cut);
            EXPECT_THROW(Unarchived(part), CArchiveException) << "cut at " << cut;
        }
    }
}

} // namespace elemtest
