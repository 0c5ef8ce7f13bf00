/*
 * Holds the version as plain text, stores it in the archive and in a one-line record, and takes
 * numbers from it only on request. Parse gives all three parts as integers for comparing, while
 * GetBuild extracts just the third as a float.
 */
#include "model/elements/cVersion.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cVersion, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_VERSION_LABEL = 14790;
constexpr int kBuildChars = 50;
} // namespace

VersionNumber VersionNumber::Parse(const CString& text)
{
    VersionNumber number;
    long* parts[] = {&number.major, &number.minor, &number.build};
    int at = 0;
    // Each round reads one run of digits and needs a '.' right after it to go on. "3.15.2" gives
    // 3, 15, 2; "3.x" stops at the empty second run and leaves minor and build at 0.
    for (long* part : parts) {
        int end = at;
        while (text[end] >= u'0' && text[end] <= u'9')
            ++end;
        if (end == at)
            break;
        ScanFormat(text.Mid(at, end - at).GetString(), u"%ld", part);
        if (text[end] != u'.')
            break;
        at = end + 1;
    }
    return number;
}

cVersion::cVersion()
{
    iType = VERSION;
    iSave = 1;
}

void cVersion::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << text;
    else
        ar >> text;
}

void cVersion::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (out)
        *out = ResString(IDS_VERSION_LABEL) + u" " + text + u"\n";
}

void cVersion::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString record;
    record.Format(u"*ELE %ld %s\n", static_cast<int>(VERSION), text);
    WriteTextString(file, record);
}

int cVersion::ReadText(FILE* file, CString& line)
{
    // The version is one word of at most 49 characters; a longer one is cut.
    ScanRecordNumbers(line, u"%49s", &text);
    return SkipRecord(file, line);
}

float cVersion::GetBuild() const
{
    const int first = text.Find(u'.');
    const int second = first < 0 ? -1 : text.Find(u'.', first + 1);
    if (second < 0)
        return 0.0f;
    float build = 0.0f;
    // For "3.15.207" the dots are at 1 and 4, so "207" is scanned and 207 returned; text that does
    // not start with a number gives 0.
    if (ScanFormat(text.Mid(second + 1, kBuildChars).GetString(), u"%f", &build) != 1)
        return 0.0f;
    return build;
}
