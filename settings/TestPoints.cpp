/*
 * Works out which of three point elements applies and reads or changes it: ShownLevel picks the
 * level, Shown reads it, and Reset and Store write. The question's and test's elements are reached
 * through the request, the course's through the document, but all stand in the document's element
 * list. Pointer, list entry and kept position must agree, so making or deleting an element updates
 * them together. ValueOf and ShowValue translate between box text and numbers.
 */
#include "settings/TestPoints.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cTstPts.h"
#include "model/text/NumberText.h"
#include "settings/CourseSettingElem.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// The order must match PointsForm::Of, because Store pairs these pointers with the box texts by
// index.
std::array<double*, 7> Fields(cTstPts& p)
{
    return {&p.dPts1, &p.dPts2, &p.dPts3, &p.dPts4, &p.dPts5, &p.dPts6, &p.dPts7};
}

} // namespace

PointsForm PointsForm::Of(const cTstPts& points)
{
    PointsForm form;
    form.values = {points.dPts1, points.dPts2, points.dPts3, points.dPts4, points.dPts5, points.dPts6, points.dPts7};
    form.partial = points.iPtsFlag == 1;
    return form;
}

TestPoints::TestPoints(CTovrin1Doc& doc, TestPointsRequest& request) : m_doc(doc), m_request(request) {}

bool TestPoints::Offers(int level) const
{
    switch (level) {
    case kCoursePoints: return true;
    // With iLevels 1 only the test is offered beside the course, with 2 only the question, with 3
    // both.
    case kTestPoints: return (m_request.iLevels & 1) != 0;
    case kQuestionPoints: return m_request.iLevels >= 2;
    default: return false;
    }
}

int TestPoints::ShownLevel() const
{
    if (m_request.p_questPts)
        return kQuestionPoints;
    if (m_request.p_testPts)
        return kTestPoints;
    return kCoursePoints;
}

PointsForm TestPoints::Shown() const
{
    // Element can be null here only for the course, as ShownLevel names the other levels only when
    // their pointers are set.
    if (const cTstPts* shown = Element(ShownLevel()))
        return PointsForm::Of(*shown);
    // The defaults sit in a local object, so showing them adds nothing to the course.
    cTstPts defaults;
    defaults.SetDefaults();
    return PointsForm::Of(defaults);
}

cTstPts* TestPoints::Element(int level) const
{
    switch (level) {
    case kQuestionPoints: return m_request.p_questPts;
    case kTestPoints: return m_request.p_testPts;
    default: return m_doc.p_tstPts;
    }
}

cTstPts& TestPoints::CourseElement()
{
    if (!m_doc.p_tstPts) {
        auto* points = new cTstPts;
        points->SetDefaults();
        InsertCourseSetting(m_doc.lstElem, points);
        m_doc.p_tstPts = points;
    }
    return *m_doc.p_tstPts;
}

void TestPoints::Reset(int level)
{
    if (level == kQuestionPoints || level == kTestPoints) {
        cTstPts*& element = level == kQuestionPoints ? m_request.p_questPts : m_request.p_testPts;
        POSITION& pos = level == kQuestionPoints ? m_request.posQuestPts : m_request.posTestPts;
        // Nothing to delete means nothing changed, so the course is not marked modified.
        if (!element)
            return;
        // The entry leaves the list before the object is deleted, so the list never points at
        // freed memory. Clearing the pointer then makes ShownLevel fall back to the next level.
        m_doc.lstElem.RemoveAt(pos);
        delete element;
        element = nullptr;
        pos = nullptr;
    } else {
        CourseElement().SetDefaults();
    }
    m_doc.SetModifiedFlag();
}

void TestPoints::Store(int level, const std::array<CString, 7>& texts, bool partial)
{
    cTstPts* target = nullptr;
    if (level == kQuestionPoints || level == kTestPoints) {
        cTstPts*& element = level == kQuestionPoints ? m_request.p_questPts : m_request.p_testPts;
        if (!element) {
            element = new cTstPts;
            // Defaults come first because a text without a number keeps the value already in the
            // element.
            element->SetDefaults();
            POSITION after = level == kQuestionPoints ? m_request.posQuestAfter : m_request.posTestAfter;
            POSITION& pos = level == kQuestionPoints ? m_request.posQuestPts : m_request.posTestPts;
            // The returned position is kept in the request; Reset needs it to remove this entry.
            pos = m_doc.lstElem.InsertAfter(after, element);
        }
        target = element;
    } else {
        target = &CourseElement();
        // Any unknown level is stored as the course's, so the number written to iPtsMode below
        // matches the element used.
        level = kCoursePoints;
    }
    const std::array<double*, 7> fields = Fields(*target);
    for (std::size_t i = 0; i < fields.size(); ++i)
        *fields[i] = ReadValue(texts[i], *fields[i]);
    target->iPtsMode = level;
    target->iPtsFlag = partial ? 1 : 0;
    m_doc.SetModifiedFlag();
}

double TestPoints::ReadValue(const CString& text, double old)
{
    return ValueOf(text).value_or(old);
}

std::optional<double> TestPoints::ValueOf(const CString& text)
{
    // The whole text is the number, or there is none: "4 points" or "12,5"
    // would otherwise keep a part of it, silently another value.
    CString typed = text;
    typed.Trim();
    const std::string whole = typed.ToUtf8();
    const char* start = whole.c_str();
    const char* end = start + whole.size();
    // from_chars takes no plus sign, so "+5" is read from the 5. For "+-5" or a lone "+" the plus
    // stays and the loop below refuses it.
    if (start < end && *start == '+' && start + 1 < end && start[1] != '-')
        ++start;
    // This also keeps out forms that from_chars would accept, such as "1e5", "inf" and "nan"; a
    // minus counts only in front, so "5-3" is refused.
    for (const char* p = start; p < end; ++p)
        if (!((*p >= '0' && *p <= '9') || *p == '.' || (*p == '-' && p == start)))
            return std::nullopt;
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(start, end, value);
    // Empty text fails with an error code; "1.2.3" is read as 1.2 and fails because reading
    // stopped before the end.
    if (read.ec != std::errc() || read.ptr != end || !std::isfinite(value))
        return std::nullopt;
    // The boxes keep single precision, which rounds a fraction's last
    // figures; a whole part it cannot hold (99999999999 would be kept as
    // 99999997952) is none.
    const auto single = static_cast<float>(value);
    // 16777217 becomes 16777216 as a float, so the whole parts differ and it is refused; 0.1
    // passes, since both forms truncate to 0.
    if (!std::isfinite(single) || std::trunc(static_cast<double>(single)) != std::trunc(value))
        return std::nullopt;
    return static_cast<double>(single);
}

CString TestPoints::ShowValue(double value)
{
    // The boxes store single precision: shortened as a float, 0.1 typed
    // shows 0.1 again, not its widened 0.100000001490116.
    const auto single = static_cast<float>(value);
    return static_cast<double>(single) == value ? NumberText(single) : NumberText(value);
}
