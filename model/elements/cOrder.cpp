/*
 * Moves a list of texts and their numbers through the archive and writes it as a text record. The
 * two arrays run in parallel by index, and the text list sets the length. A text without a number
 * is written with 0.
 */
#include "model/elements/cOrder.h"

#include "model/elements/ElemType.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cOrder, cElem, ELEM_SCHEMA)

cOrder::cOrder()
{
    iType = TSTPTS;
    iSave = 1;
}

cOrder::~cOrder()
{
    szItems.RemoveAll();
    nItems.clear();
}

void cOrder::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << iOrderValue << szItems.GetSize();
        for (int i = 0; i < szItems.GetSize(); ++i)
            ar << szItems[i];
        // Writes exactly one number per text, because loading reads as many numbers as texts;
        // three texts with the numbers 5 and 7 store 5, 7, 0.
        for (int i = 0; i < szItems.GetSize(); ++i)
            ar << (i < static_cast<int>(nItems.size()) ? nItems[i] : 0U);
        return;
    }
    int count = 0;
    ar >> iOrderValue >> count;
    szItems.RemoveAll();
    nItems.clear();
    // Each text takes at least one byte, so a count larger than the archive
    // ends in the archive's own error rather than in a huge allocation.
    for (int i = 0; i < count; ++i) {
        CString item;
        ar >> item;
        szItems.Add(item);
    }
    for (int i = 0; i < count; ++i) {
        UINT number = 0;
        ar >> number;
        nItems.push_back(number);
    }
}

BOOL cOrder::GetTextFields(cTextFieldArray&)
{
    // Succeeds without adding a field, so the caller gets none of the list's texts.
    return TRUE;
}

void cOrder::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString text;
    text.Format(u"*ELE %ld %d\n", iType, iOrderValue);
    for (int i = 0; i < szItems.GetSize(); ++i)
        text.AppendFormat(u"%s %d\n", szItems[i], i < static_cast<int>(nItems.size()) ? nItems[i] : 0U);
    WriteTextString(file, text);
}
