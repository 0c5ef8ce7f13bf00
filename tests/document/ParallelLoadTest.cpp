// A project file read with its records shared out among several threads
// must give the course the loading thread alone reads: each file is opened
// both ways, cut into small parts at many places, and must save to the same
// bytes with the same messages. Either way the open reads the project once
// and stamps it from those bytes, which a save then tells from a project
// another program changed.

#include "LxrTestPaths.h"
#include "ProjectTestKit.h"
#include "support/SampleCoursePath.h"

#include "document/ParallelRecordReader.h"
#include "platform/core/FileStamp.h"
#include "support/FileBytes.h"
#include "support/OneProcessorScope.h"

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

using namespace projecttest;

namespace {

const std::string kFixtures = std::string(LXR_FIXTURES_DIR) + "/";

// What comes before a project's first chapter, and the records from there on.
std::string Head(const std::string& project)
{
    return project.substr(0, project.find("\n*ELE 102") + 1);
}

std::string Body(const std::string& project)
{
    return project.substr(project.find("\n*ELE 102") + 1);
}

// The course-wide records of a project's head, its version left out.
std::string HeadRecords(const std::string& project)
{
    const std::string head = Head(project);
    return head.substr(head.find("\n*ELE") + 1);
}

std::string Repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Pages whose texts hold lines that begin like a record, or are one: a
// record header inside a text, a header without a code (read as the kind
// before it), a code too long for the plain digits, a guarded line.
const char* const kHeaderLikePages =
    "*ELE 105\nPage with headers inside\n<p>one</p>\n*ELE 143 1 0\nnot a bullet until now\n"
    "*ELEPHANT in the room\nstill the elephant\n*EL 143\n *ELE 105 guarded\n*ELE\n"
    "*ELE 00000000000143 2 0\nlong code\n*ELE 4294967439 1 0\nwrapped code\n";

// A file record whose bytes hold lines that look like records: the load
// reads it by its size and goes on after it.
std::string FileRecordWithHeaders()
{
    const std::string content = Repeated("*ELE 105\nFake page\n<p>fake</p>\n*ELE 143 1 0\nfake bullet\n", 30);
    return "*ELE 300 " + std::to_string(content.size()) + "\nfake.png\n" + content + "\n";
}

// A test whose records hold numbers their fields cannot hold, which the
// open names with their lines.
const char* const kOddNumbers =
    "*ELE 102 0 0 0 0 0\nOdd\nOdd\n<p>c</p>\n*ELE 105\nPage\n<p>p</p>\n"
    "*ELE 245 0 0 99999999999 0 0 0 2 0 0 0 0 0 0 0 0 1e9\nOdd test\n"
    "*ELE 248 0 0 0 0\n*IMAGE 99999999999 40 1 0\nx.png\n<p>Q</p>\n*ELE 251 0 0 many\n1\n"
    "*ELE 262 1 1 2 0 1e39 0 0 0 0 0\n\n\n";

struct Case {
    const char* name;
    std::string bytes;
    bool shared; // large enough that other threads must have read records
    const char* said = nullptr; // in the messages of the load
};

std::vector<Case> Cases()
{
    const std::string sample = ReadBytes(kSample);
    const std::string everyKind = ReadBytes(kFixtures + "project/every-kind.lxt");
    std::vector<Case> cases = {
        {"the sample course", sample, false},
        {"every kind", everyKind, false},
        {"file records", ReadBytes(kFixtures + "project/file-records.lxt"), false},
        {"logos", ReadBytes(kFixtures + "project/logos.lxt"), false},
        {"ANSI", ReadBytes(kFixtures + "project/course-ansi.lxt"), false},
        {"UTF-16", ReadBytes(kFixtures + "project/course-utf16.lxt"), false},
        {"version 3.1", ReadBytes(kFixtures + "project/version-3.1.lxt"), false},
        {"version 5.3", ReadBytes(kFixtures + "project/version-5.3.lxt"), false},
        {"activities", ReadBytes(kFixtures + "course/activities/Activities.lxt"), false},
        {"back matter", ReadBytes(kFixtures + "course/backmatter/BackMatter.lxt"), false},
        {"question kinds", ReadBytes(kFixtures + "course/question-kinds/QuestionKinds.lxt"), false},
        {"edited tests", ReadBytes(kFixtures + "course/tests-edited/QuestionKinds.lxt"), false},
        {"a large course with course-wide records amid its pages",
         Head(sample) + Repeated(Body(sample) + Body(everyKind) + HeadRecords(everyKind), 12), true},
        {"lines that begin like records",
         Head(sample) + Repeated(Body(sample) + kHeaderLikePages, 6), true},
        {"file records that hold record headers",
         Head(sample) + Repeated(Body(sample) + FileRecordWithHeaders(), 4) + Body(sample), true},
        {"a record code without a kind in the middle",
         Head(sample) + Repeated(Body(sample) + "*ELE 999 1\nstray line\n*ELE 5\n", 4) + Body(sample), true},
        {"the last record without a line feed", Head(sample) + Repeated(Body(sample), 4) + "*ELE 105\nLast\n<p>end</p>",
         true},
        {"numbers the fields cannot hold", Head(sample) + Repeated(Body(sample) + kOddNumbers, 4), true,
         "Attempts allowed of the test after page 1 of chapter 5 (line"},
        {"CR LF line ends and NUL bytes",
         Replaced(Head(sample) + Repeated(Body(sample), 4), "\n", "\r\n") + "*ELE 105\nNul\n<p>a" + std::string(1, '\0')
             + "b</p>\r\n",
         true},
    };
    return cases;
}

class ParallelLoad : public ProjectTest {
protected:
    // The stamp the open noted is the stamp of the project's bytes.
    void ExpectStampOfFile(const CString& name) const
    {
        const FileStamp onDisk = FileStamp::Of(folder(name));
        EXPECT_EQ(folder(name), doc->onDisk.project);
        EXPECT_TRUE(doc->onDisk.projectStamp.SameBytes(onDisk));
        EXPECT_EQ(onDisk.written, doc->onDisk.projectStamp.written);
    }

    struct Result {
        std::string saved;
        std::vector<std::string> boxes;
    };

    Result OpenAndSave(const std::string& bytes, const ParallelReadOptions& options)
    {
        const ParallelReadOptionsScope scope(options);
        boxes.Clear();
        // The working folder's name goes into messages: the old document
        // gives its folder up first.
        doc.reset();
        doc = std::make_unique<CTovrin1Doc>();
        folder.WriteFile(u"in.lxt", bytes);
        folder.WriteFile(u"in.lxg", "");
        EXPECT_TRUE(doc->OnOpenDocument(folder(u"in.lxt")));
        ExpectStampOfFile(u"in.lxt");
        // The pictures the empty list lacks go with the author's OK.
        if (!doc->loadLosses.Empty())
            boxes.Answer(IDOK);
        EXPECT_TRUE(doc->OnSaveDocument(folder(u"out.lxt")));
        Result result{folder.ReadFile(u"out.lxt"), {}};
        for (const MessageBoxRecorder::Box& box : boxes.Boxes())
            result.boxes.push_back(box.text.ToUtf8());
        return result;
    }
};

TEST_F(ParallelLoad, SharedOutReadsAsTheLoadingThreadAlone)
{
    ParallelReadOptions alone;
    alone.leastFileBytes = std::numeric_limits<std::int64_t>::max();
    for (const Case& c : Cases()) {
        const Result expected = OpenAndSave(c.bytes, alone);
        if (c.said)
            EXPECT_NE(::testing::PrintToString(expected.boxes).find(c.said), std::string::npos) << c.name;
        // With one other thread the load reads many parts itself while the
        // other reads one; with more it mostly takes what they read. The
        // smallest parts leave the other thread time to start before the
        // load has read them all.
        const struct {
            std::int64_t chunk;
            int threads;
        } splits[] = {{61, 2}, {700, ParallelReadOptions::kMostThreads}, {5000, ParallelReadOptions::kMostThreads}};
        for (const auto& split : splits) {
            SCOPED_TRACE(std::string(c.name) + ", parts of " + std::to_string(split.chunk) + " bytes on "
                         + std::to_string(split.threads) + " threads");
            std::size_t taken = 0;
            ParallelReadOptions shared;
            shared.leastFileBytes = 1;
            shared.partBytes = split.chunk;
            shared.threads = split.threads;
            shared.taken = &taken;
            const Result result = OpenAndSave(c.bytes, shared);
            EXPECT_EQ(expected.saved, result.saved);
            EXPECT_EQ(expected.boxes, result.boxes);
            if (c.shared)
                EXPECT_GT(taken, 0u);
        }
    }
}

// The threads a load starts are those of the processors the program may run
// on: started on one processor, it reads alone, where other threads would
// only take turns with it.
TEST_F(ParallelLoad, AProgramOnOneProcessorReadsAlone)
{
    const std::string sample = ReadBytes(kSample);
    // Parts enough that a thread started beside the load finds some left.
    const std::string project = Head(sample) + Repeated(Body(sample), 100);
    const Result expected = OpenAndSave(project, ParallelReadOptions{});

    std::size_t taken = 0;
    ParallelReadOptions machine;
    machine.leastFileBytes = 1;
    machine.partBytes = 4096;
    machine.taken = &taken;
    int processors = 0;
    {
        const OneProcessorScope one;
        ASSERT_TRUE(one.Held());
        processors = one.ProcessorsBefore();
        EXPECT_EQ(expected.saved, OpenAndSave(project, machine).saved);
    }
    EXPECT_EQ(0u, taken);

    if (processors > 1) {
        EXPECT_EQ(expected.saved, OpenAndSave(project, machine).saved);
        EXPECT_GT(taken, 0u) << "a program on several processors read alone";
    }
}

// An open reads the project once, by the load alone or shared out, and the
// stamp it notes is of those bytes: a project another program changed by one
// byte, its size kept, is asked about at the save (No keeps that file), and
// one rewritten with the bytes that were opened is saved over unasked.
TEST_F(ParallelLoad, AnOpenReadsTheProjectOnceAndASaveTellsATouchedProject)
{
    const std::string sample = ReadBytes(kSample);
    const std::string list = ReadBytes(kSample.substr(0, kSample.size() - 1) + "g");
    const std::string project = Head(sample) + Repeated(Body(sample), 140);
    ASSERT_GT(project.size(), 1000000u);
    ASSERT_FALSE(list.empty());
    ParallelReadOptions alone;
    alone.leastFileBytes = std::numeric_limits<std::int64_t>::max();
    ParallelReadOptions shared;
    shared.leastFileBytes = 1;
    shared.threads = ParallelReadOptions::kMostThreads;
    struct Case {
        const char* name;
        ParallelReadOptions options;
        std::size_t touched; // the byte another program changes
    };
    const Case cases[] = {
        {"read alone, first byte", alone, 0},
        {"shared out, a byte amid the parts", shared, project.size() / 2 + 12345},
        {"shared out, last byte", shared, project.size() - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParallelReadOptionsScope scope(c.options);
        doc.reset();
        doc = std::make_unique<CTovrin1Doc>();
        folder.WriteFile(u"in.lxt", project);
        folder.WriteFile(u"in.lxg", list);
        const std::int64_t before = BytesReadSoFar();
        ASSERT_GE(before, 0) << "the system does not count the bytes read";
        ASSERT_TRUE(doc->OnOpenDocument(folder(u"in.lxt")));
        const std::int64_t read = BytesReadSoFar() - before;
        EXPECT_GE(read, static_cast<std::int64_t>(project.size()));
        EXPECT_LT(read, static_cast<std::int64_t>(project.size() * 2)) << "the project was read twice";
        ExpectStampOfFile(u"in.lxt");

        std::string theirs = project;
        theirs[c.touched] ^= 0x01;
        folder.WriteFile(u"in.lxt", theirs);
        boxes.Clear();
        boxes.Answer(IDNO);
        EXPECT_FALSE(doc->OnSaveDocument(folder(u"in.lxt")));
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ(MB_YESNO, boxes[0].type & MB_TYPEMASK);
        EXPECT_NE(-1, boxes[0].text.Find(folder(u"in.lxt"))) << boxes[0].text.ToUtf8();
        EXPECT_EQ(theirs, folder.ReadFile(u"in.lxt"));

        folder.WriteFile(u"in.lxt", project);
        boxes.Clear();
        EXPECT_TRUE(doc->OnSaveDocument(folder(u"in.lxt")));
        EXPECT_EQ(0, boxes.Count());
    }
}

} // namespace
