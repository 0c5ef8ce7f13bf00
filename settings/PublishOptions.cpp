/*
 * Turns a publish request and the facts of the course into control states, and control states back
 * into a request, with no window involved. OpenControls first lets a learning-management profile
 * preset the manifest in the request and then derives the controls from it. ReadControls goes the
 * other way and replaces values that do not fit together. Both treat the printable-version run
 * apart, where the manifest is left alone.
 */
#include "settings/PublishOptions.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cChapHead.h"

void PresetManifest(int profileKind, int& manifest, int& kind)
{
    if (const int expected = ProfileManifestKind(profileKind)) {
        manifest = 1;
        kind = expected;
    }
}

bool ReportsToLms(const PublishFacts& facts)
{
    return facts.iPrint == 0 && facts.hasTestInfo && facts.hasLmsInfo && ReportsToLms(facts.iReportKind);
}

bool Utf16Locked(const PublishFacts& facts)
{
    if (!facts.hasTestInfo)
        return false;
    // The printable run counts as reporting to nothing, whatever kind the test-server element
    // holds.
    const int kind = facts.iPrint ? kReportNone : facts.iReportKind;
    return OwnServerInUse(kind, facts.iServer);
}

PublishControls OpenControls(OutputFolderRequest& request, const PublishFacts& facts)
{
    PublishControls c;
    c.iNumbers = request.iTextNumbers;
    c.saveFirstEnabled = facts.hasProjectPath;
    if (facts.iPrint == 0) {
        if (ReportsToLms(facts)) {
            c.iExpectedKind = ProfileManifestKind(facts.iProfileKind);
            c.structureTarget = ProfileReadsStructureFiles(facts.iProfileKind);
            // Has to precede the lines below, which take the tick, the kind and the enabling from
            // the request as preset here.
            PresetManifest(facts.iProfileKind, request.iManifest, request.iManifestKind);
        }
        c.manifestEnabled = true;
        c.kindsEnabled = request.iManifest == 1;
        c.iKind = IsManifestKind(request.iManifestKind) ? request.iManifestKind : kManifestNone;
        if (request.iManifest != 0) {
            c.iManifest = 1;
            if (request.iManifestKind == kManifestNone)
                request.iManifestKind = kManifestIms;
        }
        c.iZip = request.iZip == 1 ? 1 : 0;
        // Opening the manifest depends on the zip: iZip 0 with iOpenManifest 1 shows as 0.
        c.iOpenManifest = c.iZip && request.iOpenManifest == 1 ? 1 : 0;
        c.mediaEnabled = true;
    }
    c.iMediaLocal = request.options.iCopyToChapters ? 1 : 0;
    c.iSideJs = request.options.iSideJs ? 1 : 0;
    c.iXmlEnc = request.options.iXmlEnc == ENC_ANSI || request.options.iXmlEnc == ENC_UNICODE ? request.options.iXmlEnc : ENC_UTF8;
    c.utf16Enabled = !Utf16Locked(facts);
    // This and the next test rely on the numeric order of TextEncoding: values above ENC_UTF8 drop
    // to it when UTF-16 is locked, values below it show as ENC_ANSI.
    if (!c.utf16Enabled && request.options.iHtmlEnc > ENC_UTF8)
        request.options.iHtmlEnc = ENC_UTF8;
    c.iHtmlEnc = request.options.iHtmlEnc < ENC_UTF8 ? ENC_ANSI : request.options.iHtmlEnc;
    return c;
}

void ReadControls(const PublishControls& c, int iPrint, OutputFolderRequest& request)
{
    request.iTextNumbers = c.iNumbers;
    if (iPrint == 0) {
        request.iManifestKind = IsManifestKind(c.iKind) ? c.iKind : kManifestNone;
        request.iManifest = c.iManifest;
    }
    request.iZip = c.iZip;
    request.iOpenManifest = c.iZip ? c.iOpenManifest : 0;
    request.iSaveFirst = c.saveFirstEnabled ? c.iSaveFirst : 0;
    request.options.iCopyToChapters = c.iMediaLocal;
    request.options.iSideJs = c.iSideJs;
    // An HTML choice that matches nothing ends as ANSI, an XML choice as UTF-8.
    request.options.iHtmlEnc = c.iHtmlEnc == ENC_UTF8 ? ENC_UTF8 : c.iHtmlEnc == ENC_UNICODE && c.utf16Enabled ? ENC_UNICODE : ENC_ANSI;
    request.options.iXmlEnc = c.iXmlEnc == ENC_ANSI ? ENC_ANSI : c.iXmlEnc == ENC_UNICODE ? ENC_UNICODE : ENC_UTF8;
}

bool ClearsCharset(const CString& charset, TextEncoding htmlEnc)
{
    // Compares the first eight characters without regard to case, so "ISO-8859-15" matches for
    // UTF-8 pages but stays for ANSI ones.
    return charset.GetLength() > 3 && htmlEnc != ENC_ANSI && charset.Left(8).CompareNoCase(u"iso-8859") == 0;
}

int ChapSelActive(CTovrin1Doc& doc)
{
    if (doc.iTestCourse > 0)
        return 1;
    for (int i = 0; i < doc.posChap.GetSize(); ++i) {
        const POSITION pos = doc.posChap.GetAt(i);
        const auto* head = pos ? static_cast<const cChapHead*>(doc.lstElem.GetAt(pos)) : nullptr;
        if (head && head->iTestChap == 1)
            return 1;
    }
    return 0;
}
