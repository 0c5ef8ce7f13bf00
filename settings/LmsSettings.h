#pragma once
// Where the course's test results go, without a window: nowhere, to the
// course's own test server, or to a learning-management system of one of
// the program's profiles. The dialog edits these working values; a change
// of target changes only them; storing writes them into the registration,
// test-server, test-parameter, LMS and author elements at once, making or
// removing those elements as the target needs.

#include "document/LmsProfileList.h"
#include "platform/core/CString.h"

#include <array>
#include <optional>
#include <vector>

class CTovrin1Doc;

// The entries of the target list before the profiles.
constexpr int kChoiceNone = 0;
constexpr int kChoiceServer = 1;
constexpr int kFirstProfileChoice = 2;
constexpr int kMaxParamPairs = 20;
constexpr int kMaxLmsOption = 4;

struct LmsSettings {
    // The course's values as the dialog opens, with the stored target
    // found among the profiles. A target no longer listed leaves
    // `missingProfile` set (its file name and title) and falls back to no
    // reporting.
    static LmsSettings Read(const CTovrin1Doc& doc, std::vector<LmsProfileEntry> profiles);

    // Finds the element's profile name, exactly, among the profiles; false
    // (and no reporting) when it is not there.
    bool MatchTarget(const CString& profileName, const CString& address);

    // The question a change to `choice` asks first (16056 entering a kind-2
    // target, 16057 leaving one), or 0.
    unsigned ChoiceQuestion(int choice) const;
    // A new target: mode, kind, options, the server fields and the address
    // text follow it. `hasLmsElement`: the course already names a target,
    // whose option stays chosen.
    void Choose(int choice, bool hasLmsElement);

    // The chosen profile, or null for entries 0 and 1.
    const LmsProfileEntry* Profile() const;
    // The course's own test server keeps the results, chosen as the target
    // or beside a profile's page templates: its grading modes apply.
    bool OwnServerChosen() const;
    // The layout shows the course identifier and the script address.
    bool ServerFieldsInUse() const;

    // Why the values cannot be stored (the message), or nothing.
    std::optional<CString> Refusal() const;
    // Into the course's elements; marks the course modified.
    void Save(CTovrin1Doc& doc);

    std::vector<LmsProfileEntry> profiles;
    int iChoice = kChoiceNone;
    int iSstMode = 0;        // 0 off, 1 or 2
    // The mode (1 or 2) the server targets had when last left, 0 none yet,
    // also in an earlier opening of the dialog: a look at another target
    // does not change how the server grades.
    int iServerMode = 0;
    int iLmsKind = 0;
    int iSstOpts = 0;
    int iSstChoice = 0;
    int iSstFlag = 0;        // 1: results are not kept (box 25128 clear)
    int iOptMax = -1;
    int iUsesServer = 0;
    CString szScriptUrl;
    CString szSstFile;       // the user-list file; empty: none
    CString szCourseId;
    bool bPasswords = false;
    std::array<CString, 4> szPasswords;
    CString szRepPw;
    int iRegChoice = 0;
    int iRegFlag = 0;
    int iRegOption = 0;
    CString szRegNumber;     // as typed
    int iPairCount = 0;
    std::array<CString, kMaxParamPairs> szNames;
    std::array<CString, kMaxParamPairs> szValues;
    CString szLmsAddr;
    CString szAuthor;
    int iOption = -1;        // the option radio chosen, -1 none
    // Set by Read when the stored target has no profile: "<name>.des" and
    // the stored title.
    std::optional<std::array<CString, 2>> missingProfile;
};

// The default address of the test server's script: the local web server's.
CString DefaultScriptUrl();

// "http" or "https", "://", a host; the host, or nothing.
std::optional<CString> WebAddressHost(const CString& address);

// The report script's verification page beside the test script, with the
// course identifier and the report password percent-encoded; nothing when
// the script address is no web address.
std::optional<CString> VerificationAddress(const CString& scriptUrl, const CString& courseId, const CString& repPw);

// A file name that stands in a web address as it is: letters, digits,
// '_', '.', '-', not "." or "..".
bool IsWebSafeFileName(const CString& name);

// The registration number of the typed text: -1 for an empty text or one
// that starts with no number; nothing for a number outside -32768..32767.
std::optional<int> ParseRegNumber(const CString& text);
