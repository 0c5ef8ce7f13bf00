#pragma once
// A generation run as the activity writers see it, in one of the three page
// layouts, with a course list the writers walk.

#include "ElemTestKit.h"

#include "model/html/PageSettings.h"
#include "model/html/PageSkeleton.h"
#include "model/elements/GenContext.h"
#include "model/elements/cCSS.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cPrintable.h"
#include "platform/core/CObList.h"

#include <initializer_list>

namespace elemtest {

enum class ActivityLayout {
    Table,     // no style sheet: font markup, table cells
    Class,     // a style sheet: span and div classes
    Division,  // a style sheet with the layout variant set
};

inline const char* ActivityLayoutName(ActivityLayout layout)
{
    switch (layout) {
    case ActivityLayout::Table:
        return "table";
    case ActivityLayout::Class:
        return "class";
    case ActivityLayout::Division:
        return "division";
    }
    return "";
}

// The font markup of table layout is "<f>" and "</f>", so that the tests
// see where the writers put it.
class ActivityRun {
public:
    explicit ActivityRun(ActivityLayout layout)
    {
        settings.tags = PageTagSettings::Defaults();
        graphics.SetDefaultNames();
        if (layout == ActivityLayout::Table) {
            settings.iFontMarkup = 1;
            PageFont font;
            font.szOpen = u"<f>";
            font.szClose = u"</f>";
            settings.font = font;
        } else {
            css.iSheetMode = 2;
            settings.iSheetMode = 2;
            css.iLayout = layout == ActivityLayout::Division ? 1 : 0;
        }
        ctx.page = &page;
        ctx.cssGen = &css;
        ctx.graphSetGen = &graphics;
        ctx.courseList = &list;
    }
    ActivityRun(const ActivityRun&) = delete;
    ActivityRun& operator=(const ActivityRun&) = delete;

    // Pages in an XML dialect: blank lines become "<br/><br/>".
    void MakeXmlPages() { settings.tags.szExt = u".xhtml"; }

    // The printable version, with its settings when `withSettings`.
    void MakePrintable(bool withSettings)
    {
        ctx.iPrint = 1;
        settings.iPrint = 1;
        ctx.printable = withSettings ? &printable : nullptr;
    }

    // The course list holds the given elements (not owned), in order; the
    // result is the position of the first.
    POSITION Hold(std::initializer_list<cElem*> elems)
    {
        list.RemoveAll();
        for (cElem* elem : elems)
            list.AddTail(elem);
        return list.GetHeadPosition();
    }

    PageSettings settings;
    PageSkeleton page{settings, [](const CString& a, const CString&, CString& out) {
                          out = a;
                          return 1;
                      }};
    cCSS css;
    cGraphSet graphics;
    cPrintable printable;
    CObList list;
    GenContext ctx;
};

} // namespace elemtest
