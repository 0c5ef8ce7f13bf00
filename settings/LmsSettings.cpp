/*
 * Moves the result-reporting choices between the course's elements and a set of plain working
 * values. Read fills the values and looks up the stored target among the profiles; Choose then
 * switches target in memory, and Save writes everything back, creating or deleting elements as the
 * target requires. The chosen entry, the reporting kind and the server mode are tied together, so
 * Choose and MatchTarget set them as a group. Save checks nothing itself: Refusal has to be asked
 * first, because an unusable number would simply be stored as -1. The free functions at the end
 * check or build the address, file name and number texts.
 */
#include "settings/LmsSettings.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cAuthor.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/html/CourseIdentifier.h"
#include "model/html/HtmlText.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The first two are handed out as bare ids by ChoiceQuestion, for the caller to ask; the other
// three are loaded by Refusal and returned as finished text.
constexpr unsigned IDS_ENTER_KIND_TWO = 16056;
constexpr unsigned IDS_LEAVE_KIND_TWO = 16057;
constexpr unsigned IDS_BAD_SCRIPT_URL = 26960;
constexpr unsigned IDS_BAD_REG_NUMBER = 26961;
constexpr unsigned IDS_BAD_USER_FILE = 26962;

CString Trimmed(CString text)
{
    text.Trim();
    return text;
}

// Whether a target uses the test server: as its profile says, but always
// where the server keeps the results beside the system.
int UsesServer(const LmsProfileEntry& profile)
{
    return ServerBesideLms(profile.kind) ? 1 : profile.usesServer;
}

// Removes every occurrence of each listed character, inside the text as well as at its ends,
// unlike Trimmed.
CString Without(CString text, const char16_t* characters)
{
    for (const char16_t* c = characters; *c; ++c)
        text.Remove(*c);
    return text;
}

// Places new course-wide elements: the first right before the course's
// first chapter (at the end of a course without one), each next one after
// the one before.
class SettingInserter {
public:
    explicit SettingInserter(CObList& list) : m_list(list) {}

    // The inserter has to live across all insertions of one save: m_last carries the place
    // forward, so elements end up in the order of the calls. A fresh inserter would search for the
    // first chapter again.
    void Insert(cElem* elem)
    {
        if (m_last) {
            m_last = m_list.InsertAfter(m_last, elem);
            return;
        }
        for (POSITION pos = m_list.GetHeadPosition(); pos;) {
            // GetNext moves pos on to the following element, so the position of the one being
            // tested is kept beforehand.
            const POSITION at = pos;
            if (static_cast<const cElem*>(m_list.GetNext(pos))->iType == CHAPHEAD) {
                m_last = m_list.InsertBefore(at, elem);
                return;
            }
        }
        m_last = m_list.AddTail(elem);
    }

private:
    // Null until the first insertion, afterwards the position of the element inserted last.
    CObList& m_list;
    POSITION m_last = nullptr;
};

// Takes the first element of the type out of the list and deletes it; without one, nothing
// happens. A document pointer to that element dangles afterwards, so callers must clear it.
void RemoveFirst(CObList& list, int type)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* elem = static_cast<cElem*>(list.GetNext(pos));
        if (elem->iType == type) {
            list.RemoveAt(at);
            delete elem;
            return;
        }
    }
}

} // namespace

CString DefaultScriptUrl()
{
    return u"http://127.0.0.1/scripts/nvlsvtst.exe";
}

// Defaults go in first and are overwritten by whichever elements the course has, so a course with
// none of them still gets a script address and an identifier made from its title. The target is
// resolved after the test-server element, because it depends on the mode and kind read there.
LmsSettings LmsSettings::Read(const CTovrin1Doc& doc, std::vector<LmsProfileEntry> profiles)
{
    LmsSettings s;
    s.profiles = std::move(profiles);
    s.szScriptUrl = DefaultScriptUrl();
    s.szCourseId = CourseIdentifier(doc.szCourseTitle);
    if (const cTestInfo2* p = doc.p_testInfo2) {
        // The count is limited to the size of the name and value arrays, which the loop indexes
        // without a further check.
        s.iPairCount = std::clamp<int>(p->iPairCount, 0, kMaxParamPairs);
        for (int i = 0; i < s.iPairCount; ++i)
            p->GetPair(i, s.szNames[static_cast<std::size_t>(i)], s.szValues[static_cast<std::size_t>(i)]);
    }
    if (const cTestInfo* t = doc.p_testInfo) {
        s.iSstMode = static_cast<short>(t->iServer);
        s.iLmsKind = static_cast<short>(t->iReportKind);
        s.iSstOpts = static_cast<short>(t->iStoreOptions);
        // These two are reduced to 0 or 1: a stored value other than 1 counts as 0.
        s.iSstChoice = t->iRadio == 1 ? 1 : 0;
        s.iSstFlag = t->iValue5 == 1 ? 1 : 0;
        s.szScriptUrl = t->szScriptUrl;
        s.szSstFile = t->szScriptUrl2;
        s.iServerMode = t->iServerGrading;
    }
    if (const cRegInfo* r = doc.p_regInfo) {
        int start = 0;
        // Splits the stored text at its bars into at most four passwords. The last slot takes all
        // that remains, bars included: "a|b|c|d|e" gives "a", "b", "c" and "d|e". With fewer parts
        // the loop ends at the first missing bar and the later slots stay empty.
        for (std::size_t i = 0; i < s.szPasswords.size(); ++i) {
            const int bar = r->passwd.Find(u'|', start);
            if (bar < 0 || i + 1 == s.szPasswords.size()) {
                s.szPasswords[i] = r->passwd.Mid(start);
                break;
            }
            s.szPasswords[i] = r->passwd.Mid(start, bar - start);
            start = bar + 1;
        }
        // Bars and blanks alone do not count as passwords, so "| |" leaves the switch off.
        s.bPasswords = !Trimmed(Without(r->passwd, u"|")).IsEmpty();
        if (!r->course_id.IsEmpty())
            s.szCourseId = CourseIdentifier(r->course_id);
        s.iRegChoice = r->iLoginOnly == 1 ? 1 : 0;
        s.iRegFlag = r->iRegOptA == 1 ? 1 : 0;
        s.iRegOption = r->iRegOptB > 0 ? 1 : 0;
        // Zero and negative numbers show as an empty field; -1 is what Save stores for an empty
        // one.
        if (r->iRegValue > 0)
            s.szRegNumber.Format(u"%d", r->iRegValue);
        s.szRepPw = r->rep_pw;
    }
    if (s.iLmsKind == kReportNone)
        s.iChoice = s.iSstMode != 0 ? kChoiceServer : kChoiceNone;
    else if (const cLmsInfo* l = doc.p_lmsInfo) {
        // MatchTarget replaces the stored kind by the profile's own and sets iOptMax, which the
        // option below is limited to: a stored option 4 under a profile whose highest is 2 becomes
        // 2. Without a match it has already reset the target to none.
        if (!s.MatchTarget(l->szLmsName, l->szLmsId))
            s.missingProfile = std::array<CString, 2>{l->szLmsName + u".des", l->szLmsDesc};
        else if (l->iLmsChoice >= 0 && s.iOptMax >= 0)
            s.iOption = std::min<int>(l->iLmsChoice, s.iOptMax);
    } else {
        // A kind without its target: the test server when it runs the tests.
        s.iChoice = s.iSstMode != 0 ? kChoiceServer : kChoiceNone;
        s.iLmsKind = kReportNone;
    }
    if (doc.p_author)
        s.szAuthor = doc.p_author->szAuthor;
    return s;
}

// The first profile of that name wins. Profile i is entry i + 2 of the target list, so the third
// profile gives choice 4.
bool LmsSettings::MatchTarget(const CString& profileName, const CString& address)
{
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const LmsProfileEntry& p = profiles[i];
        if (p.name != profileName)
            continue;
        iChoice = kFirstProfileChoice + static_cast<int>(i);
        iOptMax = std::min(p.optMax, kMaxLmsOption);
        iLmsKind = p.kind;
        szLmsAddr = address;
        iUsesServer = UsesServer(p);
        return true;
    }
    iLmsKind = kReportNone;
    iSstMode = 0;
    iChoice = kChoiceNone;
    return false;
}

// Returns a pointer into the profiles vector, valid only as long as that vector is not changed.
const LmsProfileEntry* LmsSettings::Profile() const
{
    const int index = iChoice - kFirstProfileChoice;
    if (index < 0 || index >= static_cast<int>(profiles.size()))
        return nullptr;
    return &profiles[static_cast<std::size_t>(index)];
}

// Compares the proposed entry with the kind still in force, so it must be asked before Choose.
// Moving from one kind-2 target to another, or between two targets of other kinds, needs no
// question.
unsigned LmsSettings::ChoiceQuestion(int choice) const
{
    const int index = choice - kFirstProfileChoice;
    const bool toKindTwo = index >= 0 && index < static_cast<int>(profiles.size()) &&
                           ReportsBySession(profiles[static_cast<std::size_t>(index)].kind);
    if (toKindTwo && !ReportsBySession(iLmsKind))
        return IDS_ENTER_KIND_TWO;
    if (!toKindTwo && ReportsBySession(iLmsKind))
        return IDS_LEAVE_KIND_TWO;
    return 0;
}

void LmsSettings::Choose(int choice, bool hasLmsElement)
{
    // The old kind is needed further down, after iLmsKind has been replaced.
    const int oldKind = iLmsKind;
    // Has to run before iChoice and iLmsKind change, since OwnServerChosen looks at both. Leaving
    // the server in mode 2 for a learning-management system puts 1 into iSstMode; the remembered 2
    // brings the mode back on return.
    if (OwnServerChosen() && (iSstMode == 1 || iSstMode == 2))
        iServerMode = iSstMode;
    iUsesServer = 0;
    iChoice = choice;
    const LmsProfileEntry* profile = Profile();
    if (choice == kChoiceNone) {
        iLmsKind = kReportNone;
        iSstMode = 0;
    } else if (!profile || ProfileBesideOwnServer(profile->kind)) {
        // The remembered mode comes first; without one, a current 1 is kept and anything else
        // becomes 2. Going from no reporting to the server for the first time therefore gives mode
        // 2.
        iSstMode = iServerMode ? iServerMode : iSstMode == 1 ? 1 : 2;
        iLmsKind = profile ? kReportOwn : kReportNone;
    } else {
        iOptMax = std::min(profile->optMax, kMaxLmsOption);
        // The record's first number also says that results are reported, so
        // a learning-management target stores 1 there as stored courses do;
        // whether the own test server grades is the reporting kind's to say
        // (cTestInfo::UsesTestServer).
        iSstMode = 1;
        iLmsKind = profile->kind;
        iUsesServer = UsesServer(*profile);
        szLmsAddr = ReportsThroughRunTime(profile->kind) ? profile->address : CString();
        // The first option is preselected only when neither the previous kind nor the course had a
        // learning-management target; otherwise the earlier option stays, subject to the limit
        // below. A profile without options has iOptMax -1, which brings iOption to -1 as well.
        if (!ReportsToLms(oldKind) && !hasLmsElement)
            iOption = iOptMax >= 0 ? 0 : -1;
        if (iOption > iOptMax)
            iOption = iOptMax;
    }
}

bool LmsSettings::OwnServerChosen() const
{
    return iChoice == kChoiceServer || ProfileBesideOwnServer(iLmsKind);
}

bool LmsSettings::ServerFieldsInUse() const
{
    return OwnServerChosen() || (Profile() && iUsesServer == 1);
}

// Returns the first failing check only. The address matters just where the layout shows it, while
// the number and the file name are checked for every target except none; an empty file name
// passes.
std::optional<CString> LmsSettings::Refusal() const
{
    if (ServerFieldsInUse() && !WebAddressHost(szScriptUrl))
        return LoadResString(IDS_BAD_SCRIPT_URL);
    if (iChoice != kChoiceNone && !ParseRegNumber(szRegNumber))
        return LoadResString(IDS_BAD_REG_NUMBER);
    if (iChoice != kChoiceNone && !szSstFile.IsEmpty() && !IsWebSafeFileName(szSstFile))
        return LoadResString(IDS_BAD_USER_FILE);
    return std::nullopt;
}

// Runs in three stages: settle mode and kind, create the elements the target lacks, then fill
// those that exist. With no target nothing is created, yet existing test-server and registration
// elements are still updated, which is how reporting gets switched off in the course.
void LmsSettings::Save(CTovrin1Doc& doc)
{
    if (iChoice == kChoiceServer)
        iLmsKind = kReportNone;
    if (iChoice == kChoiceNone) {
        iSstMode = 0;
        iLmsKind = kReportNone;
    }
    const LmsProfileEntry* profile = Profile();
    if ((iSstMode != 0 && iChoice == kChoiceServer) || profile) {
        // One inserter serves all the new elements, so a course with none of them gets
        // registration, test server, parameters, target and author in that order before its first
        // chapter.
        SettingInserter inserter(doc.lstElem);
        // Each new element goes into the list and into its document pointer; the code below
        // reaches it through the pointer alone.
        if (!doc.p_regInfo) {
            auto* r = new cRegInfo();
            r->SetDefaults();
            r->clrRegTitle = doc.clrTitle;
            r->course_id = CourseIdentifier(doc.szCourseTitle);
            inserter.Insert(r);
            doc.p_regInfo = r;
        }
        if (!doc.p_testInfo) {
            auto* t = new cTestInfo();
            t->szScriptUrl = DefaultScriptUrl();
            inserter.Insert(t);
            doc.p_testInfo = t;
        }
        if (!doc.p_testInfo2) {
            auto* p = new cTestInfo2();
            inserter.Insert(p);
            doc.p_testInfo2 = p;
        }
        if (profile && !doc.p_lmsInfo) {
            auto* l = new cLmsInfo();
            inserter.Insert(l);
            doc.p_lmsInfo = l;
        }
        if (profile && !doc.p_author) {
            auto* a = new cAuthor();
            inserter.Insert(a);
            doc.p_author = a;
        }
    }
    if (cTestInfo* t = doc.p_testInfo) {
        t->iServer = iSstMode;
        t->szScriptUrl = szScriptUrl;
        t->iStoreOptions = iSstOpts;
        t->iRadio = iSstChoice;
        t->szScriptUrl2 = szSstFile;
        t->iValue5 = iSstFlag;
        t->iReportKind = iLmsKind;
        // While the own server is in charge its current mode is stored, otherwise the remembered
        // one, so Read can restore it when the dialog opens again.
        const bool serverGrades = OwnServerChosen() && (iSstMode == 1 || iSstMode == 2);
        t->iServerGrading = serverGrades ? iSstMode : iServerMode;
    }
    if (cRegInfo* r = doc.p_regInfo) {
        szCourseId = CourseIdentifier(szCourseId);
        r->course_id = szCourseId;
        CString passwd;
        if (bPasswords) {
            // The first password is written even when blank, while blank later ones are skipped:
            // "a", "", "c" becomes "a|c", and "", "b" becomes "|b", which Read splits back into an
            // empty first and "b" second.
            passwd = Trimmed(szPasswords[0]);
            for (std::size_t i = 1; i < szPasswords.size(); ++i)
                if (!Trimmed(szPasswords[i]).IsEmpty())
                    passwd += u"|" + Trimmed(szPasswords[i]);
        }
        r->passwd = passwd;
        r->iLoginOnly = iRegChoice;
        r->iRegOptA = iRegFlag;
        r->iRegOptB = iRegOption;
        // -1 stands for no number, and also for a text ParseRegNumber rejects.
        r->iRegValue = ParseRegNumber(szRegNumber).value_or(-1);
        szRepPw = Trimmed(szRepPw);
        r->rep_pw = szRepPw;
    }
    if (cTestInfo2* p = doc.p_testInfo2) {
        for (int i = 0; i < iPairCount; ++i)
            p->SetPair(i, szNames[static_cast<std::size_t>(i)], szValues[static_cast<std::size_t>(i)]);
        p->iPairCount = static_cast<short>(iPairCount);
    }
    if (profile) {
        // Cannot be null here: with a profile chosen, the block above created the element if it
        // was absent.
        cLmsInfo* l = doc.p_lmsInfo;
        l->szLmsName = profile->name;
        l->szLmsId = Without(szLmsAddr, u" \t\r\n");
        l->szLmsDesc = profile->title;
        // An option outside the profile's range leaves the stored one as it was.
        if (iOption >= 0 && iOption <= iOptMax)
            l->iLmsChoice = static_cast<short>(iOption);
        // A blank name removes the author element, including one created a moment ago above. The
        // pointer is cleared because RemoveFirst has deleted the object.
        if (Trimmed(szAuthor).IsEmpty()) {
            RemoveFirst(doc.lstElem, AUTHOR);
            doc.p_author = nullptr;
        } else if (doc.p_author) {
            doc.p_author->szAuthor = Without(szAuthor, u"\r\n\t");
        }
    } else if (doc.p_lmsInfo) {
        RemoveFirst(doc.lstElem, LMSINFO);
        doc.p_lmsInfo = nullptr;
    }
    doc.SetModifiedFlag();
}

std::optional<CString> WebAddressHost(const CString& address)
{
    CString lower = address;
    lower.MakeLower();
    int start = 0;
    if (lower.Left(7) == u"http://")
        start = 7;
    else if (lower.Left(8) == u"https://")
        start = 8;
    else
        return std::nullopt;
    int end = start;
    while (end < address.GetLength() && address[end] != u'/' && address[end] != u'?' && address[end] != u'#')
        ++end;
    CString host = lower.Mid(start, end - start);
    // The user part goes before the port is cut; in the other order the colon in "me:pw@host"
    // would leave "me" as the host.
    if (const int at = host.ReverseFind(u'@'); at >= 0)
        host = host.Mid(at + 1);
    // A bracketed IPv6 address contains colons of its own, so it is not cut at the first one.
    if (host.Left(1) != u"[")
        if (const int colon = host.Find(u':'); colon >= 0)
            host = host.Left(colon);
    if (host.IsEmpty())
        return std::nullopt;
    for (int i = 0; i < host.GetLength(); ++i)
        if (host[i] <= u' ')
            return std::nullopt;
    return host;
}

std::optional<CString> VerificationAddress(const CString& scriptUrl, const CString& courseId, const CString& repPw)
{
    CString url = scriptUrl;
    url.Replace(u'\\', u'/');
    url.Trim();
    if (!WebAddressHost(url))
        return std::nullopt;
    const int slash = url.ReverseFind(u'/');
    const int dot = url.ReverseFind(u'.');
    const CString extension = dot > slash ? url.Mid(dot) : CString();
    return url.Left(slash + 1) + u"nvlrpt" + extension + u"?course_name=" + UrlComponentEscape(courseId) +
           u"&action=verify&name=administrator&password=" + UrlComponentEscape(repPw);
}

bool IsWebSafeFileName(const CString& name)
{
    if (name.IsEmpty() || name == u"." || name == u"..")
        return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const char16_t c = name[i];
        // Only ASCII letters and digits pass, so accented letters, blanks and path separators are
        // refused.
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'_' || c == u'.' || c == u'-';
        if (!plain)
            return false;
    }
    return true;
}

std::optional<int> ParseRegNumber(const CString& text)
{
    // The cut at 90 characters bounds the text to convert. strtoll stops at the first non-digit,
    // so "12abc" gives 12, and it saturates on overflow, so a very long number still fails the
    // range check below.
    const std::string digits = Trimmed(text).Left(90).ToUtf8();
    if (digits.empty())
        return -1;
    char* end = nullptr;
    const long long value = std::strtoll(digits.c_str(), &end, 10);
    if (end == digits.c_str())
        return -1;
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return static_cast<int>(value);
}
