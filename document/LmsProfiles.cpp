// Reading the learning-management target's profile from the program's lms/
// folder into the document.

#include "document/CTovrin1Doc.h"
#include "document/LmsProfileList.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/cLmsInfo.h"
#include "document/project/ProjectMessages.h"
#include "document/StylePartFile.h"
#include "model/text/EncodingScope.h"
#include "platform/core/CFileFind.h"
#include "platform/core/CStdioFile.h"
#include "platform/core/MessageBox.h"
#include "platform/core/PlainFileName.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr UINT IDS_LMS_PROFILE_MISSING = 15795;

// Reads the next line of the profile; false at its end.
bool NextLine(FILE* file, CString& line)
{
    return ReadTextLine(file, line) != -1;
}

// The rest of a line as a file name: no line end, no blanks (and, on the
// last line of names, no tabs).
CString SqueezedFileName(CString rest, bool tabsToo)
{
    rest.Remove(u'\r');
    rest.Remove(u'\n');
    rest.Remove(u' ');
    if (tabsToo)
        rest.Remove(u'\t');
    return rest;
}

// Cuts the word before the next blank off `rest`, which then loses its
// leading blanks. False, with nothing cut, when no blank follows.
bool CutWord(CString& rest, CString& word)
{
    const int blank = rest.Find(u' ');
    if (blank < 0)
        return false;
    word = rest.Left(blank);
    rest = rest.Mid(blank);
    rest.TrimLeft(u' ');
    return true;
}

// The launch parameter on the line of the option and kind: what follows
// the blank after the second number.
CString LaunchParamOf(const CString& line)
{
    int numbersEnded = 0;
    for (int i = 1; i < line.GetLength(); ++i) {
        const char16_t previous = line[i - 1];
        if (line[i] == u' ' && previous >= u'0' && previous <= u'9' && ++numbersEnded == 2)
            return line.Mid(i + 1).Left(LmsProfile::kMaxText);
    }
    return CString();
}

// A number read as a long into an int member, which keeps its value when
// the number lies beyond an int: no such number becomes another.
void TakeInt(long number, int& member)
{
    if (number >= INT_MIN && number <= INT_MAX)
        member = static_cast<int>(number);
}

// A note or file list line, when it holds more than its line end.
void TakeTextLine(FILE* file, CString& member)
{
    CString line;
    if (!NextLine(file, line))
        return;
    line.TrimLeft(u' ');
    if (!WithoutLineEnd(line).IsEmpty())
        member = line.Left(LmsProfile::kMaxText);
}

// Reads a profile file from its first line: the title (when asked for),
// the numbers, the template names, the note and the further files. What
// the file lacks keeps the profile's value.
void ParseLmsProfile(FILE* in, LmsProfile& prof, CString* title)
{
    CString line;
    // A profile is outside input: a name that is not one file of lms/ would
    // read a template from elsewhere, or write a launch page outside the
    // site.
    auto setFile = [&prof](int index, const CString& text) {
        const CString name = text.Left(LmsProfile::kMaxFileName);
        CString& slot = prof.szLmsFile[static_cast<std::size_t>(index)];
        if (LmsFileOff(name) || IsPlainFileName(name)) {
            slot = name;
        } else {
            slot = u"none";
            prof.refusedFiles.push_back(name);
        }
    };

    if (NextLine(in, line) && title) {
        *title = line;
        title->Remove(u'\r');
        title->Remove(u'\n');
    }
    if (NextLine(in, line)) {
        float version = 0.0f;
        long numbers[4] = {};
        const int read = ScanFormat(WithoutLineEnd(line).GetString(), u"%f %ld %ld %ld %ld\n", &version,
                                    &numbers[0], &numbers[1], &numbers[2], &numbers[3]);
        int* targets[] = {&prof.iScoreScale, &prof.iLmsMode, &prof.iLmsXmlEnc, &prof.iLmsDisplay};
        if (read >= 1 && std::isfinite(version))
            prof.fLmsVersion = version;
        for (int i = 0; i + 1 < read; ++i)
            TakeInt(numbers[i], *targets[i]);
    }
    if (NextLine(in, line)) {
        line = WithoutLineEnd(line);
        long option = 0;
        long kind = 0;
        const int read = ScanFormat(line.GetString(), u"%ld %ld", &option, &kind);
        if (read >= 1)
            TakeInt(option, prof.iLmsOption);
        if (read >= 2)
            TakeInt(kind, prof.iLmsKind);
        prof.szLaunchParam = LaunchParamOf(line);
    }
    for (const auto& [first, count] : {std::pair{0, 4}, std::pair{4, 3}}) {
        if (!NextLine(in, line))
            break;
        line.TrimLeft(u' ');
        CString words[4];
        const int read = count == 4 ? ScanFormat(line.GetString(), u"%s %s %s %s", &words[0], &words[1], &words[2],
                                                 &words[3])
                                    : ScanFormat(line.GetString(), u"%s %s %s", &words[0], &words[1], &words[2]);
        for (int i = 0; i < read; ++i)
            setFile(first + i, words[i]);
    }

    CString word;
    if (NextLine(in, line)) {
        line.TrimLeft(u' ');
        if (CutWord(line, word)) {
            setFile(7, word);
            if (CutWord(line, word)) {
                setFile(8, word);
                setFile(9, SqueezedFileName(line, false));
            }
        }
    }
    if (NextLine(in, line)) {
        line.TrimLeft(u' ');
        if (CutWord(line, word)) {
            setFile(10, word);
            if (CutWord(line, word)) {
                setFile(11, word);
                if (const CString rest = SqueezedFileName(line, false); !rest.IsEmpty())
                    setFile(12, rest);
            } else if (const CString rest = SqueezedFileName(line, false); !rest.IsEmpty()) {
                setFile(11, rest);
            }
        }
    }
    if (NextLine(in, line)) {
        line.TrimLeft(u' ');
        if (CutWord(line, word)) {
            setFile(13, word);
            for (int i = 14; i <= 16 && CutWord(line, word); ++i)
                setFile(i, word);
            setFile(17, SqueezedFileName(line, false));
        }
    }
    if (NextLine(in, line)) {
        line.TrimLeft(u' ');
        if (CutWord(line, word)) {
            setFile(18, word);
            if (CutWord(line, word)) {
                setFile(19, word);
                setFile(20, SqueezedFileName(line, true));
            }
        }
    }
    TakeTextLine(in, prof.szLmsNote);
    TakeTextLine(in, prof.szLmsExtra);
}

} // namespace

bool LmsFileOff(const CString& name)
{
    CString trimmed = name;
    trimmed.Trim();
    return trimmed.IsEmpty() || trimmed.CompareNoCase(u"none") == 0;
}

int ProfileManifestKind(int profileKind)
{
    switch (profileKind) {
    case kStructureScorm11:
        return kManifestScorm12;
    case kStructureIms:
        return kManifestIms;
    case kStructureScorm12Schemas:
        return kManifestScorm12Schemas;
    case kStructureScorm2004:
        return kManifestScorm2004;
    default:
        return kManifestNone;
    }
}

bool ProfileReadsStructureFiles(int profileKind)
{
    return profileKind == kStructureAicc || profileKind == kStructureAicc3b;
}

bool ManifestDisagrees(int expectedKind, int manifest, int kind)
{
    // Both SCORM 1.2 kinds describe the same package; only their schema
    // files differ.
    auto family = [](int k) { return k == kManifestScorm12Schemas ? kManifestScorm12 : k; };
    return expectedKind != 0 && manifest != 0 && kind != 0 && family(kind) != family(expectedKind);
}

UINT ManifestMismatchMessage(int profileKind, int manifestKind)
{
    // The system records nothing in each case; why differs: it offers SCORM
    // pages of the other version an interface they do not look for, offers
    // none at all for an IMS package, and waits in vain for pages that do
    // not report through the SCORM run-time.
    constexpr UINT kOtherScormVersion = 27141;
    constexpr UINT kDeclaresNoRunTime = 26540;
    constexpr UINT kRunTimeNeverCalled = 26541;
    if (const int expected = ProfileManifestKind(profileKind)) {
        if (!ManifestDisagrees(expected, 1, manifestKind))
            return 0;
        if (!IsScormManifest(manifestKind))
            return kDeclaresNoRunTime;
        return IsScormManifest(expected) ? kOtherScormVersion : kRunTimeNeverCalled;
    }
    // AICC pages report over HTTP to the address they are launched with;
    // an IMS package declares no run-time, a SCORM one a unit they never
    // report to.
    return ProfileReadsStructureFiles(profileKind) && IsScormManifest(manifestKind) ? kRunTimeNeverCalled : 0;
}

void CTovrin1Doc::ReadLmsProfile()
{
    LmsProfile& prof = lmsProf;
    prof.szLaunchParam.Empty();
    prof.refusedFiles.clear();
    prof.szLmsNote.Empty();
    prof.szLmsExtra.Empty();
    for (CString& name : prof.szLmsFile)
        name = u"none";
    prof.iScoreScale = 1001;
    prof.iLmsMode = 1;
    prof.iLmsXmlEnc = 0;
    prof.iLmsDisplay = 0;
    if (!p_lmsInfo)
        return;

    CString name = p_lmsInfo->szLmsName;
    name.MakeLower();
    const CString path = szProgDir + u"lms/" + name + u".des";
    CStdioFile file;
    // The name comes from the course file: only a plain name may pick a profile.
    if (!IsPlainFileName(name) || !file.Open(path, "rb")) {
        ReportResString(IDS_LMS_PROFILE_MISSING, MB_ICONWARNING, path, p_lmsInfo->szLmsDesc);
        return;
    }
    FILE* in = file.GetStream();
    {
        const InEncodingScope encoding(DetectBom(in));
        ParseLmsProfile(in, prof, nullptr);
    }
    if (prof.iLmsXmlEnc > 6)
        iXmlEnc = prof.iLmsXmlEnc;
    if (p_lmsInfo->iLmsChoice < prof.iLmsOption)
        prof.iLmsOption = p_lmsInfo->iLmsChoice;
    if (prof.iLmsOption == -1)
        p_lmsInfo->iLmsChoice = -1;
    file.Close();
}

std::vector<LmsProfileEntry> ListLmsProfiles(const CString& progDir)
{
    std::vector<LmsProfileEntry> list;
    CString folder = progDir + u"lms/";
    folder.Replace(u'\\', u'/');
    CFileFind finder;
    BOOL more = finder.FindFile(folder + u"*.des");
    while (more && static_cast<int>(list.size()) < kMaxLmsProfiles) {
        more = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory())
            continue;
        CStdioFile file;
        if (!file.Open(finder.GetFilePath(), "rb"))
            continue;
        LmsProfile prof;
        LmsProfileEntry entry;
        {
            FILE* in = file.GetStream();
            const InEncodingScope encoding(DetectBom(in));
            ParseLmsProfile(in, prof, &entry.title);
        }
        file.Close();
        // The name the course stores to find the profile again: the whole
        // file name but its ".des".
        entry.name = FileNameStem(finder.GetFileName());
        entry.name.MakeLower();
        entry.kind = prof.iLmsMode;
        entry.optMax = prof.iLmsOption;
        entry.usesServer = prof.iLmsDisplay;
        entry.address = WithoutLineEnd(prof.szLmsNote).Trim().Left(LmsProfile::kMaxText);
        list.push_back(std::move(entry));
    }
    std::stable_sort(list.begin(), list.end(), [](const LmsProfileEntry& a, const LmsProfileEntry& b) {
        return a.title.CompareNoCase(b.title) < 0;
    });
    return list;
}
