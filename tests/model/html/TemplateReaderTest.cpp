#include "model/html/TemplateReader.h"

#include "support/PageTestKit.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using gentest::SinkStream;

class TemplateReaderTest : public WithTestFolder {
protected:
    void SetUp() override { gentest::LoadResources(); }

    CString Prog() const { return folder(u"prog/"); }
    void Put(const CString& name, std::string_view bytes) const { folder.WriteFile(u"prog/" + name, bytes); }

    // The page bytes CopyTemplate writes.
    std::string Copy(const CString& name) const
    {
        SinkStream sink;
        TemplateReader(Prog()).CopyTemplate(sink.get(), name);
        return sink.bytes();
    }
    // The text ReadTemplate returns, as UTF-8.
    std::string Read(const CString& name) const
    {
        CString out = u"left over";
        TemplateReader(Prog()).ReadTemplate(name, out);
        return out.ToUtf8();
    }

    // Checks that exactly the given templates were reported, in order, each
    // with its full path in a warning box.
    void ExpectWarnings(std::initializer_list<const char16_t*> names)
    {
        ASSERT_EQ(boxes.Count(), static_cast<int>(names.size()));
        int i = 0;
        for (const char16_t* name : names) {
            EXPECT_EQ(boxes[i].type & MB_ICONMASK, MB_ICONWARNING);
            CString expected;
            expected.Format(gentest::Res(17372).GetString(), Prog() + name);
            EXPECT_EQ(boxes[i].text, expected);
            ++i;
        }
        boxes.Clear();
    }

    gentest::EncodingScope encodings{ENC_UTF8};
    MessageBoxRecorder boxes;
};

TEST_F(TemplateReaderTest, TheWarningNamesTheTemplate)
{
    EXPECT_GE(gentest::Res(17372).Find(u"%s"), 0);
}

TEST_F(TemplateReaderTest, IncludeLinesExpandWhereverTheyStand)
{
    Put(u"css/a.js", "A1\nA2\n");
    struct Case {
        const char* name;
        const char* in;
        const char* copied;  // page bytes: LF line ends
        const char* read;    // text: the first line of each file ends in LF, the others in CR LF
    };
    const Case cases[] = {
        {"first line", "#include css/a.js\nx\n", "A1\nA2\nx\n", "A1\nA2\r\nx\r\n"},
        {"middle line", "x\n#include css/a.js\ny\n", "x\nA1\nA2\ny\n", "x\nA1\nA2\r\ny\r\n"},
        {"last line without a line end", "x\n#include css/a.js", "x\nA1\nA2\n", "x\nA1\nA2\r\n"},
        {"trailing blanks and CR LF", "x\r\n#include css/a.js  \t \r\ny\r\n", "x\nA1\nA2\ny\n", "x\nA1\nA2\r\ny\r\n"},
        {"blanks before the name", "#include    css/a.js\n", "A1\nA2\n", "A1\nA2\r\n"},
        {"upper case", "x\n#Include css/a.js\n", "x\n#Include css/a.js\n", "x\n#Include css/a.js\r\n"},
        {"no blank after the keyword", "#includecss/a.js\n", "#includecss/a.js\n", "#includecss/a.js\n"},
        {"a tab after the keyword", "#include\tcss/a.js\n", "#include\tcss/a.js\n", "#include\tcss/a.js\n"},
        {"indented", "  #include css/a.js\n", "  #include css/a.js\n", "  #include css/a.js\n"},
    };
    for (const Case& c : cases) {
        Put(u"t.js", c.in);
        EXPECT_EQ(Copy(u"t.js"), c.copied) << c.name;
        EXPECT_EQ(Read(u"t.js"), c.read) << c.name;
        EXPECT_EQ(boxes.Count(), 0) << c.name;
    }
}

TEST_F(TemplateReaderTest, MissingTemplatesAreReportedAndLeftOut)
{
    Put(u"t.js", "one\n#include css/gone.js\ntwo\n");
    EXPECT_EQ(Copy(u"t.js"), "one\ntwo\n");
    ExpectWarnings({u"css/gone.js"});
    EXPECT_EQ(Read(u"t.js"), "one\ntwo\r\n");
    ExpectWarnings({u"css/gone.js"});

    // Every reference warns, each time it is met.
    Put(u"twice.js", "#include gone.js\nmid\n#include gone.js\n");
    EXPECT_EQ(Copy(u"twice.js"), "mid\n");
    ExpectWarnings({u"gone.js", u"gone.js"});

    // The template itself: nothing written, the output text emptied.
    EXPECT_EQ(Copy(u"css/none.js"), "");
    ExpectWarnings({u"css/none.js"});
    EXPECT_EQ(Read(u"css/none.js"), "");
    ExpectWarnings({u"css/none.js"});

    // A folder is no template, nor is an include line without a name.
    Put(u"css/sub/x.js", "x\n");
    EXPECT_EQ(Read(u"css/sub"), "");
    ExpectWarnings({u"css/sub"});
    Put(u"empty.js", "a\n#include \nb\n");
    EXPECT_EQ(Copy(u"empty.js"), "a\nb\n");
    ExpectWarnings({u""});
}

TEST_F(TemplateReaderTest, IncludeCyclesAreRefused)
{
    Put(u"self.js", "a1\n#include self.js\na2\n");
    EXPECT_EQ(Copy(u"self.js"), "a1\na2\n");
    ExpectWarnings({u"self.js"});
    EXPECT_EQ(Read(u"self.js"), "a1\na2\r\n");
    ExpectWarnings({u"self.js"});

    Put(u"a.js", "a1\n#include b.js\na2\n");
    Put(u"b.js", "b1\n#include a.js\nb2\n");
    EXPECT_EQ(Copy(u"a.js"), "a1\nb1\nb2\na2\n");
    ExpectWarnings({u"a.js"});

    // Twice on every level would double the work per level without the
    // check on the open templates.
    Put(u"fan.js", "#include fan.js\nmid\n#include fan.js\n");
    EXPECT_EQ(Copy(u"fan.js"), "mid\n");
    ExpectWarnings({u"fan.js", u"fan.js"});
}

TEST_F(TemplateReaderTest, NestingStopsAtTheDepthLimit)
{
    const int files = TemplateReader::kMaxIncludeDepth + 2;
    for (int i = 0; i < files; ++i) {
        CString name;
        name.Format(u"deep/t%d.js", i);
        std::string text = std::to_string(i) + "\n#include deep/t" + std::to_string(i + 1) + ".js\n";
        Put(name, text);
    }
    std::string expected;
    for (int i = 0; i < TemplateReader::kMaxIncludeDepth; ++i)
        expected += std::to_string(i) + "\n";
    CString refused;
    refused.Format(u"deep/t%d.js", TemplateReader::kMaxIncludeDepth);

    EXPECT_EQ(Copy(u"deep/t0.js"), expected);
    ExpectWarnings({refused.GetString()});
    CString read;
    TemplateReader(Prog()).ReadTemplate(u"deep/t0.js", read);
    read.Replace(u"\r\n", u"\n");
    EXPECT_EQ(read.ToUtf8(), expected);
    ExpectWarnings({refused.GetString()});
}

// Each file is read in the encoding of its own mark, and the outer file goes
// on in its encoding after an include in another.
TEST_F(TemplateReaderTest, EachFileKeepsItsOwnEncoding)
{
    const std::u16string outer = u"u1\r\n#include css/u8.txt\r\n#include css/ansi.txt\r\nu2 \u00e9\r\n";
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : outer) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    Put(u"outer.txt", bytes);
    Put(u"css/u8.txt", "\xEF\xBB\xBF\xC3\xBC" "8\n");
    Put(u"css/ansi.txt", "\xE9" "a\n");

    iInEncoding = ENC_ANSI;
    EXPECT_EQ(Copy(u"outer.txt"), "u1\n\xC3\xBC" "8\n\xC3\xA9" "a\nu2 \xC3\xA9\n");
    EXPECT_EQ(iInEncoding, ENC_ANSI);
    EXPECT_EQ(Read(u"outer.txt"), "u1\n\xC3\xBC" "8\n\xC3\xA9" "a\nu2 \xC3\xA9\r\n");
    EXPECT_EQ(iInEncoding, ENC_ANSI);
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace
