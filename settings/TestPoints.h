#pragma once
// The question points of a course, a test or one question without the
// dialog's window: which element the dialog shows, the reset of a level,
// which acts on the course at once, and what OK stores. The request is
// the opener's: every change of an element or its position is written
// back into it as it happens.

#include "document/DocLaunchers.h"
#include "platform/core/CString.h"

#include <array>
#include <optional>

class CTovrin1Doc;
class cTstPts;

enum PointsLevel { kCoursePoints = 0, kTestPoints = 1, kQuestionPoints = 2 };

// The seven values, first to seventh, and the partial-credit switch.
struct PointsForm {
    std::array<double, 7> values{};
    bool partial = false;

    static PointsForm Of(const cTstPts& points);
};

class TestPoints {
public:
    TestPoints(CTovrin1Doc& doc, TestPointsRequest& request);

    bool Offers(int level) const;
    // The lowest level that has its own element: the question's, else the
    // test's, else the course.
    int ShownLevel() const;
    // The values of the shown level; the defaults when the course has no
    // element yet.
    PointsForm Shown() const;

    // Deletes the question's or the test's element, or gives the course's
    // its defaults (making it when the course has none); marks the course
    // modified when something changed.
    void Reset(int level);

    // Stores the boxes' texts into the level's element, made when missing,
    // and marks the course modified. A text that holds no number leaves its
    // value as the element had it.
    void Store(int level, const std::array<CString, 7>& texts, bool partial);

    // The number a box's whole text holds (a sign, digits, a decimal
    // point), kept in single precision; none when the text holds anything
    // else or a number single precision cannot keep as typed.
    static std::optional<double> ValueOf(const CString& text);
    // What one box stores: its number, or `old` when it holds none.
    static double ReadValue(const CString& text, double old);
    // What one box shows: the value as an author types it ("1", "0.5").
    static CString ShowValue(double value);

private:
    cTstPts* Element(int level) const;
    cTstPts& CourseElement();

    CTovrin1Doc& m_doc;
    TestPointsRequest& m_request;
};
