// The sample course under examples/: built here element by element and
// saved with the document's own save, so that the committed project is what
// the program writes. The tests check that the committed files are still
// what the builder and the writer produce, that the course holds every kind
// of content it is meant to show, and that opening and saving it again gives
// the same bytes.
//
// After a change of a record's form, write the sample again with
//     LXR_WRITE_SAMPLE_COURSE=1 test_document --gtest_filter='SampleCourse.*'
// and commit the two files under examples/safe-lifting/.

#include "LxrTestPaths.h"
#include "ProjectTestKit.h"

#include "imaging/PngEncoder.h"
#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cBullet.h"
#include "model/elements/cCertif.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cConHead.h"
#include "model/elements/cContact.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cDDTxt.h"
#include "model/elements/cFaqCat.h"
#include "model/elements/cFaqHead.h"
#include "model/elements/cFaqQuest.h"
#include "model/elements/cFigure.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cHead.h"
#include "model/elements/cItsTrue.h"
#include "model/elements/cLink.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cQzAns.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cQzQuest.h"
#include "model/elements/cQzRight.h"
#include "model/elements/cSbsHead.h"
#include "model/elements/cSbsMore.h"
#include "model/elements/cSbsTxt.h"
#include "model/elements/cTip.h"
#include "model/elements/cTmmHead.h"
#include "model/elements/cTmmTxt.h"
#include "model/elements/cTryHead.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTryTxt.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstHint.h"
#include "model/elements/cTstJump.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "document/project/ElemFactory.h"
#include "platform/core/FileSystem.h"
#include "support/FileBytes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace projecttest;

namespace {

// Two levels above the fixtures folder is where examples/ is found. The trailing slash matters,
// since the file names below are appended to this string directly.
const std::string kSampleFolder = std::string(LXR_FIXTURES_DIR) + "/../../examples/safe-lifting/";
const char* const kProject = "SafeLifting.lxt";
// A save is asked for the .lxt name only and writes this list beside it under the same base name.
// The tests rely on that when they read the .lxg without having named it.
const char* const kFileList = "SafeLifting.lxg";

// Returns void because the ASSERT macros need that. A failed ASSERT leaves only this helper, so
// the caller runs on with the failure recorded. The target folder must already exist, as an
// ofstream does not create one.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps each byte as given. In text mode Windows would turn every \n into \r\n and
    // break both the pictures and the byte comparison of the project.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// A small picture: a coloured field with a darker band, as a course's
// drawings would have.
void WritePicture(const CString& path, int width, int height, COLORREF field, COLORREF band)
{
    PictureSurface surface;
    ASSERT_TRUE(surface.Create(width, height, field));
    // The band covers the middle third in whole-number arithmetic, with its end row left out. For
    // a height of 32 it runs from row 10 (32 / 3) up to row 20, because 2 * 32 / 3 is 21.
    for (int y = height / 3; y < 2 * height / 3; ++y)
        for (int x = 0; x < width; ++x)
            surface.SetPixel(x, y, band);
    std::vector<BYTE> png;
    ASSERT_TRUE(EncodePng(surface, png));
    WriteBytes(path.ToUtf8(), std::string(png.begin(), png.end()));
}

// A short mono 8 kHz WAV clip of a falling tone; `start` sets its pitch.
void WriteSound(const CString& path, std::uint32_t start = 8)
{
    constexpr std::uint32_t kRate = 8000;
    // 800 samples at 8000 a second make a clip of a tenth of a second. The count is even, so the
    // data chunk needs no padding byte, which RIFF asks for after an odd length.
    constexpr std::uint32_t kSamples = 800;
    std::string bytes;
    // Writes the lowest `size` bytes of a number, low byte first, as RIFF wants them whatever the
    // machine's own byte order. put(8000, 4), which is 0x1F40, gives 40 1F 00 00.
    auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    bytes += "RIFF";
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the format
    // chunk with its header, 8 for the data chunk's header, and the samples. That is 836 here, in
    // a file of 844 bytes. A change to the header must change the 36 too.
    put(36 + kSamples, 4);
    bytes += "WAVEfmt ";
    // The format chunk is 16 bytes long: PCM, one channel, the sample rate, bytes per second,
    // bytes per sample frame and bits per sample. With one channel of 8 bits a frame is one byte,
    // so the byte rate equals the sample rate. More channels or bits would change both derived
    // values.
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(kRate, 4);
    put(kRate, 4);
    put(1, 2);
    put(8, 2);
    bytes += "data";
    put(kSamples, 4);
    // The wave's period in samples grows by one every 100 samples, which makes the tone fall. With
    // a start of 8 it goes from 8 to 15 samples, or from 1000 Hz down to about 533 Hz. A larger
    // `start` therefore means a lower tone, and it must not be 0, because the period is a divisor.
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        const std::uint32_t period = start + i / 100;
        // A square wave: high for the first half of each period, low for the rest. 8-bit WAV
        // samples are unsigned with silence at 128, so 160 and 96 lie 32 above and below it. An
        // odd period rounds down, so 9 samples give 4 high and 5 low.
        put(i % period < period / 2 ? 160 : 96, 1);
    }
    WriteBytes(path.ToUtf8(), bytes);
}

// Appends at the tail and hands back the pointer with its own type, so that a caller can fill the
// fields without a cast. The order of the calls is thus the order of the elements in the course,
// and the builder depends on it throughout. The list stores the pointer itself, so the element has
// to come from new and must not be deleted by the caller.
template <class T>
T* Add(CObList& list, T* elem)
{
    list.AddTail(elem);
    return elem;
}

cBullet* Bullet(CObList& list, const CString& text, int level = 1)
{
    auto* bullet = Add(list, new cBullet(text));
    bullet->iLevel = level;
    return bullet;
}

// The width and height are text, and they are the same for each figure, whatever the size of the
// picture file. The caller picks the list position simply by when it calls, since the figure goes
// behind the element added last.
cFigure* Figure(CObList& list, const CString& file, const CString& caption, int align)
{
    auto* figure = Add(list, new cFigure);
    figure->szFile = file;
    figure->szCaption = caption;
    figure->szWidth = u"240";
    figure->szHeight = u"160";
    figure->iAlign = align;
    return figure;
}

// The picture of a page's row, beside it and the `span` rows below it.
cFigBull* RowFigure(CObList& list, const CString& file, const CString& caption, int align, int span)
{
    auto* figure = Add(list, new cFigBull);
    figure->szFile = file;
    figure->szCaption = caption;
    figure->szWidth = u"240";
    figure->szHeight = u"160";
    figure->iAlign = align;
    figure->iRowSpan = span;
    return figure;
}

// A heading element: `hidden` keeps the page out of the contents,
// `noNavigation` takes its navigation rows away.
cHead* Heading(CObList& list, const CString& html, int hidden, int noNavigation)
{
    auto* heading = Add(list, new cHead);
    heading->szText = html;
    heading->iOption2 = hidden;
    heading->iNoTopNav = noNavigation;
    return heading;
}

// `kind` tells which sort of address `address` holds. The calls at the end of the builder use 0
// for mail, 1 for a web page, 2 for FTP and 3 for a newsgroup.
cContact* Contact(CObList& list, const CString& text, const CString& address, short kind)
{
    auto* contact = Add(list, new cContact);
    contact->szText = text;
    contact->szLink = address;
    contact->iHasLink = kind;
    return contact;
}

void NetLink(CObList& list, const CString& url, const CString& text)
{
    auto* link = Add(list, new cNetLink);
    link->szUrl = url;
    link->szText = text;
}

// One test question with its scoring, answers and feedback.
cTstQuest* Question(CObList& list, TstQuestKind kind, const CString& text, const std::vector<CString>& answers)
{
    // The order in the list is question, scoring record, answers, then the feedback for 0 (wrong)
    // and for 1 (right). The kind is stored in both the question and its scoring record, and the
    // two must agree. The right answer is not set here: the caller does that through LastRight.
    // True/false, text and number questions pass an empty answer list and get no answer elements.
    auto* question = Add(list, new cTstQuest);
    question->iKind = kind;
    question->szText = text;
    auto* right = Add(list, new cTstRight);
    right->iKind = kind;
    for (const CString& answer : answers) {
        auto* elem = Add(list, new cTstAns);
        elem->szText = answer;
    }
    Add(list, new cTstFdb(u"<p>Not quite. Look at the chapter again.</p>\r\n", 0));
    Add(list, new cTstFdb(u"<p>Right.</p>\r\n", 1));
    return question;
}

// Finds the scoring record of the question added last by walking back from the tail. After a
// question with three answers it steps over two feedbacks and three answers first. Call it before
// the next Question, or it finds that one's record instead. With no question in the list it
// returns null, which the callers do not expect.
cTstRight* LastRight(CObList& list)
{
    // GetPrev returns the element at pos and moves pos back one place, so the loop ends when pos
    // becomes null after the head.
    for (POSITION pos = list.GetTailPosition(); pos;) {
        auto* elem = static_cast<cElem*>(list.GetPrev(pos));
        if (elem->iType == TSTRIGHT)
            return static_cast<cTstRight*>(elem);
    }
    return nullptr;
}

// Appends a chapter and records it in the document's chapter tables, which run in parallel under
// the same index. AddTail returns the new position, and it is stored at the old count before the
// count goes up. The two flags are copied at this moment, so iNoTitlePage and iTestChap must be
// set on the head before the call. Elements added afterwards belong to this chapter.
void AddChapter(CTovrin1Doc& doc, cChapHead* head)
{
    doc.posChap.SetAtGrow(doc.iChapCnt, doc.lstElem.AddTail(head));
    ++doc.iChapCnt;
    doc.iChapNoTitle.push_back(head->iNoTitlePage);
    doc.iChapTest.push_back(head->iTestChap);
}

// The sample course in a new document, with its pictures and sound in the
// working folder.
void BuildSampleCourse(CTovrin1Doc& doc)
{
    doc.iFileEnc = ENC_UTF8;
    // The rest of the builder needs what this call sets up: the class heading in p_classHead and a
    // first chapter at posChap index 0. The chapters added through AddChapter therefore start at
    // index 1.
    doc.NewCourse();
    CObList& course = doc.lstElem;
    CObList& back = doc.lstElem2;

    cClassHead* head = doc.p_classHead;
    head->szTitle = u"Safe Lifting at Work";
    head->szCourseName = u"Safe Lifting at Work<CR>A short course for warehouse staff";
    head->szCopyOwner = u"Harbourside Logistics";
    head->szCopyYears = u"2024\u20132026";
    head->szText = u"<p>Back injuries are the most common harm in warehouse work \u2014 and the easiest to avoid.</p>\r\n"
                   u"<p>This course takes about twenty minutes.</p>\r\n";
    // The document keeps its own title beside the one in the class heading, so both have to be
    // set.
    doc.szCourseTitle = head->szTitle;

    // CreateElem is used where the kind code decides the role: a cFigure serves as the logo here
    // and as a glossary picture further down. The cast is unchecked, so the code and the class
    // must match.
    auto* logo = static_cast<cFigure*>(CreateElem(LOGO1));
    logo->szFile = u"logo.png";
    logo->szCaption = u"Harbourside Logistics";
    // The logo goes right behind the class heading. Adding it at the tail would put it after the
    // first chapter, which is already in the list.
    course.InsertAfter(course.Find(head), logo);
    doc.p_logo1 = logo;
    // The pictures and sounds are written into the document's working folder under the same bare
    // names that the elements carry in szFile. A new file also belongs in the list of names in
    // HoldsEveryKindItShows.
    WritePicture(doc.szTempDir + u"logo.png", 64, 32, 0x804000, 0xFFFFFF);
    WritePicture(doc.szTempDir + u"spine.png", 48, 96, 0xE0E0E0, 0x4060C0);
    WritePicture(doc.szTempDir + u"lift.png", 96, 64, 0xF0F0F0, 0x208020);
    WritePicture(doc.szTempDir + u"pallet.png", 96, 48, 0xC0E0F0, 0x2050A0);
    WritePicture(doc.szTempDir + u"warehouse.png", 120, 80, 0xD0D8E0, 0x606870);
    WritePicture(doc.szTempDir + u"posture.png", 48, 80, 0xF0E8D8, 0xA06020);
    WritePicture(doc.szTempDir + u"box.png", 80, 48, 0xE8D0A0, 0x806030);
    WritePicture(doc.szTempDir + u"signals.png", 64, 40, 0xFFF0C0, 0xC08000);
    WritePicture(doc.szTempDir + u"signals-on.png", 64, 40, 0xFFE080, 0x804000);
    WritePicture(doc.szTempDir + u"grip.png", 64, 48, 0xE0F0E0, 0x306030);
    // The three clips differ only in their start: 8 by default begins at 1000 Hz, 4 at 2000 Hz and
    // 12 at about 667 Hz.
    WriteSound(doc.szTempDir + u"lift-tip.wav");
    WriteSound(doc.szTempDir + u"welcome.wav", 4);
    WriteSound(doc.szTempDir + u"disc.wav", 12);

    // The certificate, earned with the final test.
    auto* certificate = static_cast<cCertif*>(CreateElem(CERTIF));
    certificate->iLastTest = 1;
    certificate->master_title = u"Certificate of completion";
    certificate->master_act = u"has passed the final test of";
    certificate->szCertLink = u"Your certificate";
    certificate->szCertAlert = u"Pass the final test first.";
    // Places the certificate ahead of the first chapter. A list position stays valid when a
    // neighbour is inserted, so posChap index 0 can be used again just below.
    course.InsertBefore(doc.posChap.GetAt(0), certificate);
    doc.p_certif = certificate;

    // Chapter 1: why lifting matters.
    auto* first = static_cast<cChapHead*>(course.GetAt(doc.posChap.GetAt(0)));
    // This chapter came with the new course, so it is filled in and not passed to AddChapter,
    // which would count it twice.
    first->szTitle = u"Why lifting matters";
    first->szHeading = u"Your back at work";
    first->szIntro = u"<p>What a load does to your spine, and why it adds up over a career.</p>\r\n";

    // Bullets on three levels, with pictures left, right and centre and a
    // sound.
    Add(course, new cPageHead(u"How your back carries a load", u"<p>Your spine is built for movement, not for strain.</p>\r\n"));
    Bullet(course, u"Discs between the vertebrae take the pressure of every lift.\r\n");
    // With a span of 2 the picture stands beside this bullet and the next two, that is, down to
    // the one about twisting. A row figure must follow its own bullet directly, since its place in
    // the list ties it to the row.
    RowFigure(course, u"posture.png", u"Upright posture", 2, 2);
    Bullet(course, u"Bending forward multiplies the pressure on the lower back.\r\n");
    Bullet(course, u"Twisting under a load is the most harmful movement.\r\n", 2);
    RowFigure(course, u"spine.png", u"The lower spine under load", 1, 1);
    Bullet(course, u"Even a light box harms your back when you twist with it.\r\n", 3);
    RowFigure(course, u"box.png", u"A light box", 1, 1);
    auto* bulletSound = Add(course, new cAudio);
    bulletSound->szFile = u"lift-tip.wav";
    bulletSound->szCaption = u"Listen to the tip";
    Add(course, new cTip)->szText = u"<p>Keep the load close: every centimetre counts.</p>\r\n";

    // A self-check linked from the page's button row by its picture.
    auto* check = Add(course, new cTstHead);
    check->szText = u"Self-check";
    // Two questions of one point each, so both must be right. The pass mark may not exceed the
    // number of questions, which HoldsEveryKindItShows checks.
    check->iMastery = 2;
    check->iFeedback = 1;
    Question(course, TSTQ_TRUEFALSE, u"<p>Small, repeated strains cause most back injuries.</p>\r\n", {});
    // For a true/false question, 1 marks the statement as true and 0 as false.
    LastRight(course)->iRight = 1;
    Question(course, TSTQ_TRUEFALSE, u"<p>A cold back is ready for heavy lifting.</p>\r\n", {});
    LastRight(course)->iRight = 0;

    Add(course, new cPageHead(u"How injuries happen", u"<p>Most injuries come from small, repeated strains.</p>\r\n"));
    Bullet(course, u"Lifting too much at once.\r\n");
    Bullet(course, u"Lifting the same way hundreds of times a day.\r\n");
    Bullet(course, u"Lifting when tired or cold.\r\n");
    Add(course, new cItsTrue)->szText =
        u"<p>Four out of ten sick days in warehouse work are caused by back pain.</p>\r\n";
    NetLink(course, u"https://www.example.org/health/back-care", u"Back care at work");
    NetLink(course, u"https://www.example.org/health/ergonomics", u"Ergonomics basics");

    auto* quiz = Add(course, new cQzHead);
    quiz->szTitle = u"Quick check";
    quiz->szText = u"<p>Think about it before you uncover the answer.</p>\r\n";
    // The quiz is read in order: head, question, its possible answers, then the text that is
    // uncovered.
    Add(course, new cQzQuest)->szText = u"<p>Which movement harms your back most?</p>\r\n";
    Add(course, new cQzAns)->szText = u"Bending the knees\r\n";
    Add(course, new cQzAns)->szText = u"Twisting under a load\r\n";
    Add(course, new cQzAns)->szText = u"Walking with a load\r\n";
    Add(course, new cQzRight)->szText = u"Twisting under a load.\r\n";

    auto* more = Add(course, new cTmmHead);
    more->szTitle = u"More about discs";
    Add(course, new cTmmTxt)->szText =
        u"<p>Discs have no blood supply of their own; movement keeps them healthy.</p>\r\n";

    // Chapter 2: lifting the right way.
    auto* second = new cChapHead(u"Lifting the right way", u"Technique",
                                 u"<p>Six steps that protect your back on every lift.</p>\r\n");
    AddChapter(doc, second);

    Add(course, new cPageHead(u"Before you lift", u"<p>Plan the lift before you touch the load.</p>\r\n"));
    Bullet(course, u"Check the weight: tip one corner first.\r\n");
    Bullet(course, u"Clear the path to where the load goes.\r\n");
    Bullet(course, u"Ask for help or a trolley when in doubt.\r\n");
    RowFigure(course, u"pallet.png", u"A clear path from pallet to shelf", 1, 1);
    auto* sound = Add(course, new cAudio);
    sound->szFile = u"lift-tip.wav";
    sound->szCaption = u"Listen to the tip";

    // The steps with a picture column: a picture and a picture text.
    auto* steps = Add(course, new cSbsHead);
    steps->szTitle = u"The six-step lift";
    steps->szHeading = u"Step by step";
    steps->szIntro = u"<p>Follow the steps in this order.</p>\r\n";
    // The steps are added in three parts because the third one also has a picture text and a
    // figure behind it. Two here, one by hand and three in the later loop make six, which the
    // titles promise and the number question in the final test expects.
    for (const char16_t* text : {u"Stand close, feet apart.\r\n", u"Bend your knees, not your back.\r\n"})
        Add(course, new cSbsTxt)->szText = text;
    auto* grip = Add(course, new cSbsTxt);
    grip->szText = u"Get a firm grip.\r\n";
    grip->szText2 = u"Fingers under, not around";
    Figure(course, u"grip.png", u"Both hands under the box", 0);
    for (const char16_t* text : {u"Lift with your legs, smoothly.\r\n", u"Turn with your feet, never your waist.\r\n",
                                 u"Set the load down the same way.\r\n"})
        Add(course, new cSbsTxt)->szText = text;
    Add(course, new cSbsMore)->szText = u"<p>Practise the steps with an empty box first.</p>\r\n";

    auto* tryThis = Add(course, new cTryHead);
    tryThis->szTitle = u"Try it yourself";
    tryThis->szLinkText = u"Practise the lift";
    Add(course, new cTryTxt)->szText = u"<p>Lift a light box five times using the six steps.</p>\r\n";

    // Drill-downs: a button with a roll-over picture, one in the text box
    // whose page has pictures left and right, and one that leads outside
    // the course.
    Add(course, new cPageHead(u"Team lifts", u"<p>Some loads need two people.</p>\r\n"));
    Bullet(course, u"Agree who gives the signal.\r\n");
    Bullet(course, u"Lift and move together.\r\n");
    RowFigure(course, u"lift.png", u"Two people carrying a long load", 1, 1);
    auto* drill = Add(course, new cDDHead);
    drill->szTitle = u"Signals";
    drill->szText = u"<p>The words a team uses for each phase.</p>\r\n";
    drill->szLabel = u"Team signals";
    // Turns on the roll-over picture named in the next line. The button's normal picture is the
    // figure added right after the head, ahead of the text.
    drill->iValue2 = 1;
    drill->szUrl2 = u"signals-on.png";
    Figure(course, u"signals.png", u"Team signals", 0);
    Add(course, new cDDTxt)->szText = u"<p>\u201cReady?\u201d \u2014 \u201cLift!\u201d \u2014 \u201cWalk.\u201d \u2014 \u201cDown.\u201d</p>\r\n";

    auto* stairs = Add(course, new cDDHead);
    stairs->szTitle = u"Carrying on stairs";
    stairs->szText = u"<p>Stairs change who carries the weight.</p>\r\n";
    stairs->szLabel = u"On stairs";
    // This is the drill-down linked from the text box. Its page alternates text and figure, and
    // each picture comes after the text it goes with.
    stairs->iValue1 = 1;
    Add(course, new cDDTxt)->szText = u"<p>The person below carries most of the load; let the stronger lifter go there.</p>\r\n";
    Figure(course, u"lift.png", u"The lower lifter takes the weight", 1);
    Add(course, new cDDTxt)->szText = u"<p>Stop on a landing to change grip, never on a step.</p>\r\n";
    Figure(course, u"spine.png", u"A straight back on the stairs", 2);

    auto* guide = Add(course, new cDDHead);
    guide->szTitle = u"Team lifting guide";
    guide->szText = u"<p>A printable guide for team leaders.</p>\r\n";
    guide->szLabel = u"Team lifting guide";
    // This drill-down leads outside the course, so it has an address and no text elements of its
    // own.
    guide->iOption1 = 1;
    guide->iOption2 = 1;
    guide->szUrl = u"https://www.example.org/health/team-lifting";

    // Chapter 3: the final test, in a chapter of test pages only.
    auto* third = new cChapHead(u"Check your knowledge", u"Final test",
                                u"<p>Five questions; you need four right to pass.</p>\r\n");
    // Set before AddChapter, which copies the flag into the document's table.
    third->iTestChap = 1;
    AddChapter(doc, third);
    Add(course, new cPageHead(u"Summary", u"<p>Keep it close, bend your knees, turn with your feet.</p>\r\n"));
    Bullet(course, u"Plan the lift.\r\n");
    Bullet(course, u"Use your legs.\r\n");

    // Five questions of one point each: four right pass. Parameters for
    // the test's results, a branch after it and a time limit.
    auto* test = Add(course, new cTstHead);
    test->szText = u"Safe lifting test";
    // Four of five points, as the chapter's introduction and the score instruction both say.
    // Change the three together with the number of questions.
    test->iMastery = 4;
    test->iFeedback = 1;
    test->iCertif = 1;
    test->iTextLink = 1;
    test->szLinkText = u"Take the test";
    test->szScoreInst = u"You need 4 points to pass.\r\n";
    // The parameters and the branch belong to the test head, so they are added directly behind it
    // and before the first question.
    auto* parameters = static_cast<cTstParm*>(CreateElem(TSTPARM));
    parameters->szTestName = u"lifting-test";
    parameters->SetPair(0, u"audience", u"warehouse");
    parameters->SetPair(1, u"edition", u"2026");
    // The count is set by hand and has to match the pairs filled in above, at indexes 0 and 1.
    parameters->iPairCount = 2;
    course.AddTail(parameters);
    auto* jump = static_cast<cTstJump*>(CreateElem(TSTJUMP));
    jump->iBranch = 1;
    jump->iJump1 = 1;
    jump->iJump2 = 1;
    jump->iPassTarget = 2;
    jump->iFailTarget = 4;
    jump->iTimeLimit = 1;
    jump->fMinutes = 10.0f;
    course.AddTail(jump);

    Question(course, TSTQ_CHOICE, u"<p>Where should the load be while you lift it?</p>\r\n",
             {u"Close to the body\r\n", u"At arm's length\r\n", u"Above the head\r\n"});
    // For a choice question iRight is the index of the right answer, counted from 0, so this is
    // "Close to the body".
    LastRight(course)->iRight = 0;
    auto* hint = Add(course, new cTstHint);
    hint->szHint = u"<p>Think of a lever.</p>\r\n";

    Question(course, TSTQ_TRUEFALSE, u"<p>Twisting your waist while lifting is safe if the load is light.</p>\r\n", {});
    LastRight(course)->iRight = 0;

    Question(course, TSTQ_MULTISEL, u"<p>Which of these belong to planning a lift?</p>\r\n",
             {u"Checking the weight\r\n", u"Clearing the path\r\n", u"Lifting quickly\r\n"});
    // A multiple selection names its right answers by letter in list order: A is checking the
    // weight, B is clearing the path.
    LastRight(course)->szRight = u"AB";

    Question(course, TSTQ_TEXT, u"<p>With which part of the body should you lift?</p>\r\n", {});
    LastRight(course)->szRight = u"legs";

    Question(course, TSTQ_NUMBER, u"<p>How many steps has the safe lift?</p>\r\n", {});
    // A number question accepts a range. Equal ends leave 6 as the single right value, matching
    // the six steps of chapter 2.
    LastRight(course)->dLow = 6.0;
    LastRight(course)->dHigh = 6.0;

    // Chapter 4: a reference without chapter numbers, whose title page
    // stands outside the page sequence, without navigation, with a picture
    // and a sound; one page kept out of the contents.
    auto* fourth = new cChapHead(u"Quick reference", u"Reference",
                                 u"<p>The lift on one page, for the notice board.</p>\r\n");
    // Both flags are set before AddChapter because iNoTitlePage is copied there.
    fourth->iNoChapNum = 1;
    fourth->iNoTitlePage = 1;
    AddChapter(doc, fourth);
    // Placed straight behind the chapter head, this heading applies to the title page: it stays in
    // the contents but loses its navigation.
    Heading(course, u"<meta name=\"description\" content=\"The safe lift on one page\" />\r\n", 0, 1);
    Figure(course, u"warehouse.png", u"A warehouse aisle", 1);
    auto* welcome = Add(course, new cAudio);
    welcome->szFile = u"welcome.wav";
    welcome->szCaption = u"Welcome";
    Add(course, new cPageHead(u"Lifting card", u"<p>Print this page and keep it by the loading bay.</p>\r\n"));
    Bullet(course, u"Close, knees, grip, legs, feet.\r\n");
    Add(course, new cPageHead(u"Notes for team leaders", u"<p>How to brief a new team on lifting.</p>\r\n"));
    // Behind a page head the heading applies to that page. Here the flags are the other way round:
    // hidden from the contents, with navigation kept.
    Heading(course, u"<meta name=\"description\" content=\"Notes for team leaders\" />\r\n", 1, 0);
    Bullet(course, u"Show the six steps once, then watch each person lift.\r\n");

    // A survey, linked from the text box of its page.
    Add(course, new cPageHead(u"Your view", u"<p>Tell us what you think of the course.</p>\r\n"));
    auto* survey = Add(course, new cTstHead);
    survey->szText = u"Course survey";
    // A survey has no right answers, so its questions are added without a call to LastRight, and
    // the pass mark check skips it.
    survey->iSurvey = 1;
    survey->iLinkFlag = 1;
    survey->iTextLink = 1;
    survey->szLinkText = u"Give your view";
    survey->szLinkText2 = u"Two questions, one minute.";
    Question(course, TSTQ_CHOICE, u"<p>How useful was the course for your work?</p>\r\n",
             {u"Very useful\r\n", u"Somewhat useful\r\n", u"Not useful\r\n"});
    Question(course, TSTQ_TEXT, u"<p>What should the course add?</p>\r\n", {});

    // The back matter.
    auto* term = Add(back, new cGlossHead);
    term->szTerm = u"Disc";
    term->szText = u"<p>The cushion between two vertebrae.</p>\r\n";
    // A glossary picture or sound belongs to the term before it, so both are added before the next
    // term.
    auto* termFigure = static_cast<cFigure*>(CreateElem(GLOSSFIG));
    termFigure->szFile = u"spine.png";
    termFigure->szCaption = u"Discs of the lower spine";
    back.AddTail(termFigure);
    auto* termSound = static_cast<cAudio*>(CreateElem(GLOSSAUDIO));
    termSound->szFile = u"disc.wav";
    termSound->szCaption = u"How to say it";
    back.AddTail(termSound);
    auto* lever = Add(back, new cGlossHead);
    lever->szTerm = u"Lever";
    lever->szText = u"<p>A load far from the body acts on the back like a weight on a long lever.</p>\r\n";

    auto* faq = Add(back, new cFaqHead);
    faq->szTitle = u"Questions and answers";
    faq->szText = u"<p>What people ask most after the course.</p>\r\n";
    Add(back, new cFaqCat)->szName = u"At work";
    auto* question = Add(back, new cFaqQuest);
    question->szQuestion = u"Who decides when a trolley is needed?";
    question->szAnswer = u"You do. When in doubt, use one.\r\n";
    Add(back, new cFaqCat)->szName = u"Health";
    auto* pain = Add(back, new cFaqQuest);
    pain->szQuestion = u"What if my back already hurts?";
    pain->szAnswer = u"Tell your team leader and see the company doctor.\r\n";

    // A contact of each kind; the first address is whole, the others get
    // their kind's scheme.
    Add(back, new cConHead)->szText = u"<p>Questions about this course?</p>\r\n";
    // Mail appears twice, once with its scheme already in the address and once without, so that
    // both forms are in the sample.
    Contact(back, u"Health and safety desk\r\nphone 0100 555 0199\r\n", u"mailto:safety@example.org", 0);
    Contact(back, u"Training team\r\n", u"training@example.org", 0);
    Contact(back, u"Safety pages\r\n", u"www.example.org/safety", 1);
    Contact(back, u"Forms to download\r\n", u"ftp.example.org/forms", 2);
    Contact(back, u"Discussion group\r\n", u"example.safety.lifting", 3);
}

bool UpdatingTheSample()
{
    // getenv returns null for an unset variable, and building a std::string from null is not
    // allowed, hence the test first. Only the exact value "1" turns writing on; "0", "yes" or an
    // empty value leave the files alone.
    const char* value = std::getenv("LXR_WRITE_SAMPLE_COURSE");
    return value && std::string(value) == "1";
}

// Adds nothing to the fixture; it gives these tests the suite name that the filter in the write
// command selects.
class SampleCourse : public ProjectTest {};

TEST_F(SampleCourse, CommittedFilesAreWhatTheWriterProduces)
{
    BuildSampleCourse(*doc);
    ASSERT_TRUE(doc->OnSaveDocument(folder(u"SafeLifting.lxt")));
    EXPECT_EQ(0, boxes.Count());
    const std::string project = folder.ReadFile(u"SafeLifting.lxt");
    // Writing does not end the test: the comparison below then reads back the files just written.
    // As gtest runs tests in the order they are defined unless told to shuffle, the two later
    // tests also see the new files.
    if (UpdatingTheSample()) {
        std::filesystem::create_directories(kSampleFolder);
        WriteBytes(kSampleFolder + kProject, project);
        WriteBytes(kSampleFolder + kFileList, folder.ReadFile(u"SafeLifting.lxg"));
    }
    // The file list holds the pictures, whose compressed bytes depend on the
    // compression library; the project alone must match.
    EXPECT_EQ(project, ReadBytes(kSampleFolder + kProject))
        << "the sample course is out of date; write it again (see the top of this file)";
}

TEST_F(SampleCourse, HoldsEveryKindItShows)
{
    const std::string path = kSampleFolder + kProject;
    ASSERT_TRUE(doc->OnOpenDocument(CString::FromUtf8(path)));
    const std::vector<int> course = Codes(doc->lstElem);
    const std::vector<int> back = Codes(doc->lstElem2);
    // Looks only for presence, not order or number. EXPECT lets the loop go on, so one run names
    // every kind that is absent.
    for (const int code : {VERSION, CLASSHEAD, LOGO1, PAGEHEAD, BULLET, FIGURE, AUDIO, TIP, ITSTRUE, NETLINK,
                           QZHEAD, QZQUEST, QZANS, QZRIGHT, TMMHEAD, TMMTXT, SBSHEAD, SBSTXT, SBSMORE, TRYHEAD,
                           TRYTXT, DDHEAD, DDTXT, TSTHEAD, TSTQUEST, TSTRIGHT, TSTANS, TSTFDB, TSTHINT, TSTPARM,
                           TSTJUMP, HEAD, CERTIF})
        EXPECT_NE(course.end(), std::find(course.begin(), course.end(), code)) << ElemKindName(code).ToUtf8();
    for (const int code : {GLOSSHEAD, GLOSSFIG, GLOSSAUDIO, FAQHEAD, FAQCAT, FAQQUEST, CONHEAD, CONTACT})
        EXPECT_NE(back.end(), std::find(back.begin(), back.end(), code)) << ElemKindName(code).ToUtf8();
    // The first chapter from NewCourse and the three added by the builder.
    EXPECT_EQ(4, doc->iChapCnt);
    // A title page outside the sequence, a chapter of tests, an unnumbered
    // chapter.
    std::vector<const cChapHead*> chapters;
    for (int i = 0; i < doc->iChapCnt; ++i)
        chapters.push_back(static_cast<const cChapHead*>(doc->lstElem.GetAt(doc->posChap.GetAt(i))));
    EXPECT_EQ(1, chapters[3]->iNoTitlePage);
    EXPECT_EQ(1, chapters[2]->iTestChap);
    EXPECT_EQ(1, chapters[3]->iNoChapNum);
    // Every graded test can be passed: its pass mark is within the points
    // of its questions (one each); and there is a survey.
    int surveys = 0;
    const cTstHead* test = nullptr;
    int questions = 0;
    // Judges the test whose questions have just been counted. It does nothing before the first
    // test head, when `test` is still null, nor for a survey.
    const auto passable = [&] {
        if (test && !test->iSurvey) {
            EXPECT_LE(test->iMastery, questions) << test->szText.ToUtf8();
        }
    };
    for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
        const auto* elem = static_cast<const cElem*>(doc->lstElem.GetNext(pos));
        if (elem->iType == TSTHEAD) {
            // A new test head ends the previous test, so that one is judged before `test` and
            // `questions` are replaced. For the sample this compares 2 with 2 for the self-check
            // and 4 with 5 for the final test.
            passable();
            test = static_cast<const cTstHead*>(elem);
            questions = 0;
            // The flag is added as a number, so two tests without it and one survey give 1.
            surveys += test->iSurvey;
        } else if (elem->iType == TSTQUEST) {
            ++questions;
        }
    }
    // The last test has no head after it to trigger the check, so it is judged here.
    passable();
    EXPECT_EQ(1, surveys);
    EXPECT_EQ(CString(u"Safe Lifting at Work"), doc->szCourseTitle);
    // The builder does not run in this test, so these files must have come out of the committed
    // file list when the project was opened.
    for (const char16_t* name : {u"logo.png", u"spine.png", u"lift.png", u"pallet.png", u"warehouse.png",
                                 u"posture.png", u"box.png", u"signals.png", u"signals-on.png", u"grip.png",
                                 u"lift-tip.wav", u"welcome.wav", u"disc.wav"})
        EXPECT_LT(0, GetFileLength(doc->szTempDir + name)) << CString(name).ToUtf8();
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(SampleCourse, OpensAndSavesToTheSameBytes)
{
    ASSERT_TRUE(doc->OnOpenDocument(CString::FromUtf8(kSampleFolder + kProject)));
    // Saved under another base name and still expected to be equal, so neither file may contain
    // the project's own file name.
    ASSERT_TRUE(doc->OnSaveDocument(folder(u"again.lxt")));
    EXPECT_EQ(ReadBytes(kSampleFolder + kProject), folder.ReadFile(u"again.lxt"));
    // The file list can be compared here, unlike in the first test, because the pictures come from
    // the committed list and are not encoded again by the builder.
    EXPECT_EQ(ReadBytes(kSampleFolder + kFileList), folder.ReadFile(u"again.lxg"));
    EXPECT_EQ(0, boxes.Count());
}

} // namespace
