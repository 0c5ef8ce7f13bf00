#pragma once
// The file names of the glossary's term pages, for the pages themselves and
// for the package files that list them.
//
// A name is a stem of the term's first three characters (padded with 'n',
// every character that is not an ASCII letter made 'n', lower case), a
// four-digit counter and the page extension: "app0000.htm". Stems made
// only of letters are counted per stem over the whole glossary; stems with
// a replaced character share one running counter. A name already taken
// moves its counter on, so the names of one glossary are distinct.

#include "platform/core/CString.h"

#include <vector>

// One name per term, in the terms' order; a blank term gets an empty name
// (it has no page).
std::vector<CString> GlossaryPageNames(const std::vector<CString>& terms, const CString& ext);
