/*
 * Snapshots the records of an unmarked course, compares them again on destruction and clears the
 * mark when they are equal.
 */
#include "document/UnchangedMark.h"

#include "document/CTovrin1Doc.h"

UnchangedMark::UnchangedMark(CTovrin1Doc& doc) : m_doc(doc), m_unmarked(!doc.IsModified())
{
    if (m_unmarked)
        m_records = doc.RecordBytes();
}

UnchangedMark::~UnchangedMark()
{
    if (m_unmarked && m_doc.IsModified() && m_doc.RecordBytes() == m_records)
        m_doc.SetModifiedFlag(FALSE);
}
