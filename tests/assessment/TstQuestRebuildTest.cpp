// The question-kinds course (tests/fixtures/course/question-kinds) with
// every question of every test made again through the question editor:
// a new question added after it, its answers counted up or down (a paired
// question's last answer added after its other pairs are typed), its
// texts, keys, ranks, partners, targets, rectangles, scale, script values,
// feedback and hint entered, and the old question deleted. The rebuilt
// course keeps each test's questions and kinds; with LXR_REBUILT_KINDS
// naming a folder it is written there, where the browser suite generates
// it and grades each kind as it does the fixture.

#include "LxrTestPaths.h"
#include "TestGroupKit.h"
#include "assessment/TestRun.h"
#include "assessment/TstCtl.h"
#include "assessment/TstQuestCtl.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<POSITION> TestHeads(const CTovrin1Doc& doc)
{
    std::vector<POSITION> heads;
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        if (static_cast<cElem*>(doc.lstElem.GetNext(pos))->GetType() == TSTHEAD)
            heads.push_back(at);
    }
    return heads;
}

// Kind by kind, question by question: what each test holds.
std::vector<std::vector<int>> Kinds(CTovrin1Doc& doc)
{
    std::vector<std::vector<int>> kinds;
    for (const POSITION head : TestHeads(doc)) {
        TstCtl test(doc, head);
        kinds.emplace_back(test.iKinds.begin(), test.iKinds.begin() + test.iQuestCnt);
    }
    return kinds;
}

// Makes question `index` of the test again after it and deletes the old one.
void Rebuild(CTovrin1Doc& doc, POSITION head, int index, MessageBoxRecorder& boxes)
{
    TstQuestCtl old(doc, head, index);
    old.Refresh(index);
    const TstQuestCtl::Form form = old.form;
    const int kind = old.iKind;
    const int answers = old.iAns;
    const int answers2 = old.iAns2;
    const auto sel = old.iSel;
    const auto frames = old.frames;
    const int frameCount = old.iFrameCnt;
    const CString picture = old.picture;
    const CString questPicture = old.Quest()->szPicture;
    const CString targetPicture = old.Quest()->szTargetPicture;
    const cTstRight* oldRule = old.Right();
    const int right = oldRule ? oldRule->iRight : 0;

    // The question's own fields the editor has no control for (the applet
    // kind's option and targets, the spare number, the grade-button caption,
    // the options and sizes of kinds that do not use them) reach no page, so
    // the rebuilt question has what a new one gets. A custom script's right
    // and wrong texts do reach its page; the editor keeps them unshown on
    // the question it edits but cannot make them on a new one, so they
    // alone are carried over as they are.
    std::vector<std::pair<int, CString>> unshownFeedback;
    if (kind == TSTQ_SCRIPT) {
        const POSITION end = TestRun::End(doc.lstElem, old.posTstQuest, true);
        for (POSITION pos = old.posTstQuest; pos != end;) {
            const auto* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
            if (elem->GetType() == TSTFDB)
                unshownFeedback.emplace_back(static_cast<const cTstFdb*>(elem)->GetKind(), elem->GetText());
        }
    }

    TstQuestCtl& c = old;
    ASSERT_TRUE(c.AddQuestion());
    ASSERT_EQ(c.iQuest, index + 1);
    ASSERT_EQ(c.iKind, kind);
    if (kind == TSTQ_SCALE && form.thirdLabel)
        c.OnThirdLabel(1);
    // A paired question's pairs are typed before its last answer is added:
    // the answer count's arrow must leave them as they are.
    const bool grown = TstCtl::Paired(kind) && answers >= 2;
    const int typedFirst = grown ? answers - 1 : answers;
    while (c.iAns < typedFirst && c.OnChangeAnsCnt(c.iAns + 1)) {
    }
    while (c.iAns > typedFirst && kind != TSTQ_SCRIPT && kind != TSTQ_SCALE && c.OnChangeAnsCnt(c.iAns - 1)) {
    }
    if (grown) {
        for (int k = 0; k < c.iAns; ++k)
            c.form.answers[static_cast<std::size_t>(k)] = form.answers[static_cast<std::size_t>(k)];
        for (int k = 0; k < c.iAns2; ++k)
            c.form.answers2[static_cast<std::size_t>(k)] = form.answers2[static_cast<std::size_t>(k)];
        ASSERT_TRUE(c.OnChangeAnsCnt(c.iAns + 1));
    }
    while (c.iAns2 < answers2 && c.OnChangeAnsCnt2(c.iAns2 + 1) > 0 && c.iAns2 < answers2) {
    }
    // What the author types and clicks.
    TstQuestCtl::Form& f = c.form;
    f.text = form.text;
    f.text2 = form.text2;
    f.weight = form.weight;
    f.scoreCheck = form.scoreCheck;
    // The rows typed before the last answer came are not typed again.
    for (std::size_t k = grown ? static_cast<std::size_t>(typedFirst) : 0; k < f.answers.size(); ++k) {
        f.answers[k] = form.answers[k];
        f.answers2[k] = form.answers2[k];
    }
    f.feedback = form.feedback;
    f.feedback2 = form.feedback2;
    f.partner = form.partner;
    f.lineOption = form.lineOption;
    f.continued = form.continued;
    f.count2 = form.count2;
    f.picWidth = form.picWidth;
    f.picHeight = form.picHeight;
    if (form.hint) {
        c.OnHintCheck(1);
        f.hintText = form.hintText;
        f.hintShow = form.hintShow;
        f.hintHide = form.hintHide;
    }
    if (TstQuestCtl::SingleKey(kind)) {
        c.OnKeyButton(kind == TSTQ_TRUEFALSE ? (right == 1 ? 1 : 0) : right);
    } else if (kind == TSTQ_MULTISEL || kind == TSTQ_LISTMULTI) {
        for (int k = 0; k < TstQuestCtl::kMaxAns; ++k)
            if (form.keys[static_cast<std::size_t>(k)])
                c.OnKeyButton(k);
    } else if (kind == TSTQ_RANKING) {
        for (int i = 0; i < TstQuestCtl::kMaxAns && sel[static_cast<std::size_t>(i)] >= 0; ++i)
            c.OnOrderRow(sel[static_cast<std::size_t>(i)]);
    } else if (TstCtl::Paired(kind)) {
        for (int k = 0; k < answers; ++k)
            c.OnOrderRow(k, sel[static_cast<std::size_t>(k)]);
    }
    if (TstQuestCtl::PictureKind(kind)) {
        c.picture = picture;
        for (int k = 0; k < frameCount; ++k)
            c.SetFrame(k, frames[static_cast<std::size_t>(k)]);
    } else if (!questPicture.IsEmpty()) {
        c.SetPicture(0, questPicture);
    }
    if (!targetPicture.IsEmpty())
        c.SetPicture(1, targetPicture);
    c.GetData();
    const POSITION end = TestRun::End(doc.lstElem, c.posTstQuest, true);
    for (const auto& [fdbKind, text] : unshownFeedback) {
        if (end)
            doc.lstElem.InsertBefore(end, new cTstFdb(text, fdbKind));
        else
            doc.lstElem.AddTail(new cTstFdb(text, fdbKind));
    }

    ASSERT_TRUE(c.Select(index));
    boxes.Answer(IDYES);
    ASSERT_TRUE(c.OnDeleteQuestion());
}

TEST(TstQuestRebuild, TheQuestionKindsCourseIsMadeAgainThroughTheEditor)
{
    ASSERT_TRUE(LoadResources());
    TestFolder folder;
    const char* named = std::getenv("LXR_REBUILT_KINDS");
    const fs::path target = named && *named ? fs::path(named) : fs::path(folder(u"rebuilt").ToUtf8());
    fs::create_directories(target);
    const fs::path source = fs::path(LXR_FIXTURES_DIR) / "course/question-kinds";
    for (const char* name : {"QuestionKinds.lxt", "QuestionKinds.lxg"})
        fs::copy_file(source / name, target / name, fs::copy_options::overwrite_existing);
    const CString path = CString::FromUtf8((target / "QuestionKinds.lxt").string());

    CTovrin1Doc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    const auto before = Kinds(doc);
    ASSERT_GE(before.size(), 15u);
    MessageBoxRecorder boxes;
    for (const POSITION head : TestHeads(doc)) {
        TstCtl test(doc, head);
        for (int q = 0; q < test.iQuestCnt; ++q) {
            SCOPED_TRACE(q);
            Rebuild(doc, head, q, boxes);
        }
    }
    EXPECT_EQ(Kinds(doc), before);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // Every box was a deletion's question.
    for (const auto& box : boxes.Boxes())
        EXPECT_EQ(box.type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO)) << box.text.ToUtf8();

    CTovrin1Doc again;
    ASSERT_TRUE(again.OnOpenDocument(path));
    EXPECT_EQ(Kinds(again), before);
}

} // namespace
