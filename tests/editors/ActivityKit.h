#pragma once
// Small courses for the activity editors' controller tests, written as one
// letter per element, and a scripted stand-in for the media and heading
// dialogs. An item letter takes the kind of the unit head before it.
//
//   P page head   M tell-me-more   T try-this   D drill-down   Q quiz
//   S step-by-step   X test   i item or row   f figure   a sound
//   h page heading   q question   n answer   r right answer   s step
//   m "more" text   b bullet
//
// Items, questions, answers, right answers and steps get the text "t<k>",
// k counting the texts of the course from 0.

#include "document/CTovrin1Doc.h"
#include "document/MediaRun.h"
#include "editors/ActivityRun.h"
#include "model/elements/ElemType.h"
#include "model/elements/cActivityTxt.h"
#include "model/elements/cAudio.h"
#include "model/elements/cBullet.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cDDTxt.h"
#include "model/elements/cFigure.h"
#include "model/elements/cHead.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cQzAns.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cQzQuest.h"
#include "model/elements/cQzRight.h"
#include "model/elements/cSbsHead.h"
#include "model/elements/cSbsMore.h"
#include "model/elements/cSbsTxt.h"
#include "model/elements/cTmmHead.h"
#include "model/elements/cTmmTxt.h"
#include "model/elements/cTryHead.h"
#include "model/elements/cTryTxt.h"
#include "model/elements/cTstHead.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace activitykit {

inline char LetterOf(int type)
{
    switch (type) {
    case PAGEHEAD: return 'P';
    case TMMHEAD: return 'M';
    case TRYHEAD: return 'T';
    case DDHEAD: return 'D';
    case QZHEAD: return 'Q';
    case SBSHEAD: return 'S';
    case TSTHEAD: return 'X';
    case TMMTXT:
    case TRYTXT:
    case DDTXT: return 'i';
    case FIGURE: return 'f';
    case AUDIO: return 'a';
    case HEAD: return 'h';
    case QZQUEST: return 'q';
    case QZANS: return 'n';
    case QZRIGHT: return 'r';
    case SBSTXT: return 's';
    case SBSMORE: return 'm';
    default: return 'b';
    }
}

// The media dialog's stand-in: each run takes the next answer (Done with
// the flags to keep, or another result); without answers it cancels.
struct MediaAnswer {
    int result = 0;
    int figure = 1;
    int sound = 0;
};

class FakeUi : public ActivityUi {
public:
    int Media(MediaRun& run) override
    {
        runs.push_back(run);
        if (answers.empty())
            return IDCANCEL;
        const MediaAnswer a = answers.front();
        answers.pop_front();
        if (a.result == 0) {
            run.iHasFigure = a.figure;
            run.iHasAudio = a.sound;
        }
        return a.result;
    }
    int PageHeading(cHead& head) override
    {
        ++headings;
        head.szText = u"heading";
        return headingResult;
    }
    std::deque<MediaAnswer> answers;
    std::vector<MediaRun> runs;
    int headings = 0;
    int headingResult = IDOK;
};

class ActivityTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        doc = std::make_unique<CTovrin1Doc>();
    }

    // Builds the course; returns the position of the first element of
    // `headType` (null when none).
    POSITION Build(const std::string& letters, int headType)
    {
        int unit = 0;
        int texts = 0;
        POSITION head = nullptr;
        for (char letter : letters) {
            cElem* elem = nullptr;
            const CString text = CString::FromUtf8("t" + std::to_string(texts));
            switch (letter) {
            case 'P': elem = new cPageHead(); break;
            case 'M': elem = new cTmmHead(); break;
            case 'T': elem = new cTryHead(); break;
            case 'D': elem = new cDDHead(); break;
            case 'Q': elem = new cQzHead(); break;
            case 'S': elem = new cSbsHead(); break;
            case 'X': elem = new cTstHead(); break;
            case 'f': elem = new cFigure(); break;
            case 'a': elem = new cAudio(); break;
            case 'h': elem = new cHead(); break;
            case 'q': elem = new cQzQuest(); break;
            case 'n': elem = new cQzAns(); break;
            case 'r': elem = new cQzRight(); break;
            case 's': elem = new cSbsTxt(); break;
            case 'm': elem = new cSbsMore(); break;
            case 'i':
                elem = unit == TRYHEAD ? static_cast<cElem*>(new cTryTxt())
                       : unit == DDHEAD ? static_cast<cElem*>(new cDDTxt())
                                        : static_cast<cElem*>(new cTmmTxt());
                break;
            default: elem = new cBullet(u"bullet"); break;
            }
            if (std::string("iqnrs").find(letter) != std::string::npos) {
                elem->SetText(text);
                ++texts;
            }
            const POSITION pos = doc->lstElem.AddTail(elem);
            if (std::string("MTDQSX").find(letter) != std::string::npos)
                unit = elem->GetType();
            if (!head && elem->GetType() == headType)
                head = pos;
        }
        return head;
    }

    // Empties the course for the next case.
    void Clear()
    {
        while (!doc->lstElem.IsEmpty())
            delete static_cast<cElem*>(doc->lstElem.RemoveHead());
    }

    std::string Layout() const
    {
        std::string out;
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;)
            out += LetterOf(static_cast<cElem*>(doc->lstElem.GetNext(pos))->GetType());
        return out;
    }

    // The text of the k-th element (from 0) of the list.
    CString TextAt(int k) const
    {
        POSITION pos = doc->lstElem.FindIndex(k);
        return pos ? static_cast<cElem*>(doc->lstElem.GetAt(pos))->GetText() : CString(u"<none>");
    }

    std::unique_ptr<CTovrin1Doc> doc;
    MessageBoxRecorder boxes;
    FakeUi ui;
};

} // namespace activitykit
