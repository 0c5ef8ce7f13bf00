// A folder that holds the site of another course: before a run writes into
// it, the start page's course identifier is compared with the course's own.
// Another course's site is told of and the person may stop, which leaves
// the folder as it was; the same course, however its identifier is
// written (its own id or its title, in the page or its script file, in
// UTF-8 or UTF-16), also after it got an id of its own, is generated again
// without a question.

#include "LxrTestPaths.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"
#include "support/TreeSnapshot.h"

#include "GenFixturePaths.h"

#include "document/CTovrin1Doc.h"
#include "document/project/ElemFactory.h"
#include "generator/CourseIdentity.h"
#include "generator/GenerateCommand.h"
#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cRegInfo.h"
#include "model/html/HtmlText.h"
#include "model/text/TextEncoding.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

namespace {

struct Course {
    const char16_t* title;
    const char16_t* id;   // the registration's course id; null: no registration
    int encoding = ENC_UTF8;
    int sideJs = 0;
};

std::unique_ptr<CTovrin1Doc> Open(const Course& course)
{
    auto doc = std::make_unique<CTovrin1Doc>();
    doc->szProgDir = kProgDir;
    EXPECT_TRUE(doc->OnOpenDocument(CString::FromUtf8(kSample)));
    doc->szProgDir = kProgDir;
    cClassHead* head = doc->CourseHead();
    head->szTitle = course.title;
    head->iHtmlEnc = course.encoding;
    head->iSideJs = course.sideJs;
    if (course.id) {
        auto* reg = static_cast<cRegInfo*>(CreateElem(REGINFO));
        reg->course_id = course.id;
        doc->lstElem.AddHead(reg);
        doc->p_regInfo = reg;
    }
    return doc;
}

class OtherCourseSite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gentest::LoadResources(); }
};

TEST_F(OtherCourseSite, AnotherCoursesSiteIsToldOfAndStoppingLeavesTheFolderAsItWas)
{
    struct Case {
        Course first;
        Course second;
        bool asks;
    };
    const Case cases[] = {
        {{u"Safe Lifting", nullptr}, {u"Safe Lifting", nullptr}, false},
        {{u"Safe Lifting", nullptr}, {u"Safe <b>Lifting</b>", nullptr}, false},
        {{u"Safe Lifting", nullptr}, {u"Forklift Basics", nullptr}, true},
        {{u"Safe Lifting", u"lift-101"}, {u"Safe Lifting, revised", u"lift-101"}, false},
        {{u"Safe Lifting", u"lift-101"}, {u"Safe Lifting", u"lift-102"}, true},
        {{u"Safe Lifting", u"lift-101"}, {u"Safe Lifting", nullptr}, true},
        // Given an identifier of its own (a reporting target does), the
        // course still owns the site that declared its title.
        {{u"Safe Lifting", nullptr}, {u"Safe Lifting", u"safe_lifting"}, false},
        {{u"Safe Lifting", nullptr}, {u"Forklift Basics", u"safe_lifting"}, true},
        {{u"Lifting \"heavy\" loads", nullptr}, {u"Lifting \"heavy\" loads", nullptr}, false},
        {{u"Safe Lifting", nullptr, ENC_UNICODE}, {u"Safe Lifting", nullptr, ENC_UNICODE}, false},
        {{u"Safe Lifting", nullptr, ENC_UNICODE}, {u"Forklift Basics", nullptr}, true},
        {{u"Safe Lifting", nullptr, ENC_UTF8, 1}, {u"Safe Lifting", nullptr}, false},
        {{u"Safe Lifting", nullptr, ENC_UTF8, 1}, {u"Forklift Basics", nullptr}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.first.title).ToUtf8() + " then " + CString(c.second.title).ToUtf8() + " " +
                     std::to_string(c.first.encoding) + std::to_string(c.first.sideJs));
        TestFolder place;
        const CString site = place(u"site/");
        CreateDirectory(site);
        {
            auto first = Open(c.first);
            MessageBoxRecorder quiet;
            ASSERT_EQ(1, RunGeneration(*first, site, GenMode::Site).result);
        }
        const auto before = TreeSnapshot(site);
        auto second = Open(c.second);
        for (const int answer : {IDNO, IDYES}) {
            MessageBoxRecorder boxes;
            boxes.Answer(answer);
            const GenOutcome outcome = RunGeneration(*second, site, GenMode::Site);
            int asked = 0;
            for (const MessageBoxRecorder::Box& box : boxes.Boxes())
                asked += (box.type & MB_TYPEMASK) == MB_YESNO && box.text.Find(site) >= 0 ? 1 : 0;
            EXPECT_EQ(asked, c.asks ? 1 : 0);
            if (c.asks && answer == IDNO) {
                EXPECT_EQ(0, outcome.result);
                EXPECT_EQ(before, TreeSnapshot(site));
            } else {
                EXPECT_EQ(1, outcome.result);
            }
            if (!c.asks)
                break;
        }
        // Written again, the folder holds this course's site.
        EXPECT_EQ(FolderCourseId(site), JsEscape(CourseIdOf(*second)));
    }
}

} // namespace
