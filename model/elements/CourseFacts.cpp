/*
 * Answers course questions by calling the one installed source afresh each time, so nothing is
 * cached here; without a document or source, default-constructed facts are read.
 */
#include "model/elements/CourseFacts.h"

namespace {

CourseFactsSource g_source = nullptr;

CourseFacts FactsOf(CTovrin1Doc* doc)
{
    return doc && g_source ? g_source(*doc) : CourseFacts();
}

} // namespace

void SetCourseFactsSource(CourseFactsSource source)
{
    g_source = source;
}

const cTestInfo* CourseTestServer(CTovrin1Doc* doc)
{
    return FactsOf(doc).testServer;
}

CString CourseIdentifier(CTovrin1Doc* doc)
{
    return FactsOf(doc).identifier;
}

CString CourseProgramFolder(CTovrin1Doc* doc)
{
    return FactsOf(doc).programFolder;
}
