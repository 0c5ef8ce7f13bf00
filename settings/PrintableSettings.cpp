/*
 * Carries the printable-version settings between the course document and a plain value copy. Read
 * builds the copy, any later edits touch only that copy, and Store writes all of it back and marks
 * the document modified. The two width functions stand apart and work on text alone.
 */
#include "settings/PrintableSettings.h"

#include "document/CTovrin1Doc.h"
#include "settings/CourseSettingElem.h"
#include "settings/LeadingNumber.h"


PrintableSettings PrintableSettings::Read(const CTovrin1Doc& doc)
{
    PrintableSettings s;
    if (doc.p_printable) {
        s.iOptions = doc.p_printable->iOptions;
        s.iSave = doc.p_printable->iSave;
        s.iNew = doc.p_printable->iNew;
    }
    for (int i = 0; i < doc.posChap.GetSize(); ++i)
        s.iChapPrint.push_back(doc.p_printable ? doc.p_printable->GetChapPrint(i) : 1);
    return s;
}

void PrintableSettings::Store(CTovrin1Doc& doc) const
{
    cPrintable* target = doc.p_printable;
    if (!target) {
        target = new cPrintable();
        InsertCourseSetting(doc.lstElem, target);
        doc.p_printable = target;
    }
    target->iSave = iSave;
    target->iNew = iNew;
    target->iOptions = iOptions;
    // Only the flags held in this copy are written, so SetChapPrint is not called for chapters
    // beyond its end.
    for (std::size_t i = 0; i < iChapPrint.size(); ++i)
        target->SetChapPrint(static_cast<int>(i), iChapPrint[i]);
    doc.SetModifiedFlag();
}

int PrintableSettings::GetChapPrint(int chapter) const
{
    if (chapter < 0 || chapter >= static_cast<int>(iChapPrint.size()))
        return 1;
    return iChapPrint[static_cast<std::size_t>(chapter)];
}

void PrintableSettings::SetChapPrint(int chapter, int flag)
{
    if (chapter < 0)
        return;
    // Growing fills the gap with 1: with two flags held, setting chapter 4 makes five, and
    // chapters 2 and 3 count as included.
    if (chapter >= static_cast<int>(iChapPrint.size()))
        iChapPrint.resize(static_cast<std::size_t>(chapter) + 1, 1);
    iChapPrint[static_cast<std::size_t>(chapter)] = flag;
}

CString FilterWidthText(const CString& text)
{
    CString kept;
    for (int i = 0; i < text.GetLength(); ++i) {
        // The sign test uses the position in the typed text, not in the kept one: "x-5" gives "5".
        const char16_t c = text[i];
        if ((c >= u'0' && c <= u'9') || (i == 0 && (c == u'+' || c == u'-')))
            kept += c;
    }
    return kept;
}

int ParseWidthText(const CString& text)
{
    int value = -1;
    return LeadingNumber(text, 18, value) ? value : -1;
}
