/*
 * Finds the course's test-server element or makes it on first use.
 */
#include "settings/TestServerElem.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cTestInfo.h"
#include "platform/core/Resources.h"
#include "settings/CourseSettingElem.h"

cTestInfo& CourseTestInfo(CTovrin1Doc& doc)
{
    if (!doc.p_testInfo) {
        auto* info = new cTestInfo;
        info->iSave = 1;
        info->iNew = 1;
        info->szText = LoadResString(kTestServerText);
        InsertCourseSetting(doc.lstElem, info);
        // The document's pointer and the list share one object, so later calls return it.
        doc.p_testInfo = info;
    }
    return *doc.p_testInfo;
}
