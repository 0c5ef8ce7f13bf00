#pragma once
// The targets the results-reporting dialog offers: one per profile file in
// the program folder's lms/ folder.

#include "platform/core/CString.h"

#include <vector>

struct LmsProfileEntry {
    CString title;    // line 1, without line ends
    CString name;     // the file name up to its first '.', in lower case
    int kind = 1;     // the reporting kind of line 2
    int optMax = 0;   // the highest option index of line 3 (-1: none)
    int usesServer = 0;
    CString address;  // line 10, the target's address text
};

// The profiles of progDir + "lms/*.des", at most kMaxLmsProfiles of them,
// sorted by title without regard to letter case; equal titles keep the
// order of their file names. Folders and files that cannot be read are
// not listed.
constexpr int kMaxLmsProfiles = 198;
std::vector<LmsProfileEntry> ListLmsProfiles(const CString& progDir);
