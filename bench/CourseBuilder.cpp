/*
 * Builds a course in memory by appending elements straight to the document's main list.
 * BuildCourse starts a new course, writes the one picture that the figures share, then appends
 * eight elements a page in a fixed order, with a chapter heading ahead of some pages. One
 * generator is passed by reference through the text helpers, so each word depends on the draws
 * before it.
 */
#include "bench/CourseBuilder.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cBullet.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cLink.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cTip.h"

#include <cstdint>
#include <cstdio>
#include <iterator>

namespace {

constexpr int kPagesPerChapter = 25;

// A small deterministic generator, so that every run builds the same course.
class Random {
public:
    // The multiplier is odd, so different seeds start from different states.
    explicit Random(unsigned seed) : m_state(0x9E3779B97F4A7C15ULL + seed * 0xD1B54A32D192ED03ULL) {}

    // Uses the top 31 bits of the state, because the low bits of such a generator modulo 2^64
    // repeat after short periods. The result runs from 0 to bound - 1; bound must not be 0.
    std::uint32_t next(std::uint32_t bound)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_state >> 33) % bound;
    }

private:
    std::uint64_t m_state;
};

// The last two entries put two-byte and three-byte UTF-8 characters into the text. Changing the
// list's length or order changes the generated courses.
const char16_t* const kWords[] = {
    u"the", u"course", u"learner", u"safety", u"procedure", u"check", u"valve", u"pressure",
    u"before", u"after", u"select", u"answer", u"chapter", u"page", u"module", u"review",
    u"and", u"of", u"to", u"in", u"with", u"for", u"is", u"a", u"caf\u00E9", u"\u20AC20",
};

CString Words(Random& random, int count)
{
    CString text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += u' ';
        text += kWords[random.next(static_cast<std::uint32_t>(std::size(kWords)))];
    }
    return text;
}

CString Paragraphs(Random& random, int count, int words)
{
    CString text;
    for (int i = 0; i < count; ++i)
        text += u"<p>" + Words(random, words) + u"</p>\r\n";
    return text;
}

// Keeps the chapter count, the heading's list position and the two per-chapter lists in step: with
// a count of 1, the heading's position goes into slot 1 and the count becomes 2.
void AddChapter(CTovrin1Doc& doc, cChapHead* head)
{
    doc.posChap.SetAtGrow(doc.iChapCnt++, doc.lstElem.AddTail(head));
    doc.iChapNoTitle.push_back(head->iNoTitlePage);
    doc.iChapTest.push_back(head->iTestChap);
}

// The figures' picture, one pixel, in the course's working folder: a saved
// course holds it in its file list, so that opening it again loses nothing.
void AddFigurePicture(const CTovrin1Doc& doc)
{
    static constexpr unsigned char kPng[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x30, 0x48, 0x98, 0x00, 0x00, 0x01, 0xE4, 0x01, 0x21, 0xCA, 0x6C, 0xD2, 0x32, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // Without a working folder the picture is skipped, though the figures still name it.
    if (!doc.HasWorkingFolder())
        return;
    std::FILE* f = std::fopen((doc.szTempDir.ToUtf8() + "/figure.png").c_str(), "wb");
    if (f) {
        std::fwrite(kPng, 1, sizeof kPng, f);
        std::fclose(f);
    }
}

} // namespace

void BuildCourse(CTovrin1Doc& doc, int pages, unsigned seed)
{
    doc.iFileEnc = ENC_UTF8;
    doc.NewCourse();
    AddFigurePicture(doc);
    Random random(seed);
    for (int page = 0; page < pages; ++page) {
        // True for page indexes 24, 49, 74 and so on: 1,000 pages add 40 chapters, the first new
        // one after 24 pages and the last holding a single page.
        if (page % kPagesPerChapter == kPagesPerChapter - 1)
            AddChapter(doc, new cChapHead(Words(random, 3), Words(random, 5), Paragraphs(random, 1, 30)));
        doc.lstElem.AddTail(new cPageHead(Words(random, 4), Paragraphs(random, 2, 40)));
        for (int i = 0; i < 4; ++i)
            doc.lstElem.AddTail(new cBullet(Words(random, 18) + u"\r\n"));
        auto* figure = new cFigure;
        figure->szFile = u"figure.png";
        figure->szCaption = Words(random, 4);
        doc.lstElem.AddTail(figure);
        auto* tip = new cTip;
        tip->szText = Paragraphs(random, 1, 25);
        doc.lstElem.AddTail(tip);
        auto* link = new cNetLink;
        // One word only, since Words puts spaces between words and the address must have none.
        link->szUrl = u"https://www.example.org/" + Words(random, 1);
        link->szText = Words(random, 3);
        doc.lstElem.AddTail(link);
    }
}
