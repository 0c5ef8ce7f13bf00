#pragma once
// The state of a folder tree for before-and-after comparisons: every entry
// (links not followed) with its kind and mode bits, its link count, and for
// a plain file its bytes, for a link its target.
//
//     const auto before = TreeSnapshot(folder(u"outside"));
//     ... code under test ...
//     EXPECT_EQ(before, TreeSnapshot(folder(u"outside")));

#include "platform/core/CString.h"

#include <map>
#include <string>

std::map<std::string, std::string> TreeSnapshot(const CString& folder);
