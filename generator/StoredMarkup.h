#pragma once
// The side-bar and menu markup the run keeps for frameless pages and the
// test server (gen.szSideHtml, gen.szMenuHtml), where "$path" stands for the
// path from the page to the site root.

#include "platform/core/CString.h"

#include <cstdio>
#include <functional>

// Markup as it is kept: relative link targets get "$path" in front, so do
// the picture folders images/ and graphics/ after a quote or an apostrophe,
// and every ' target="hub"' goes (a frameless page has no hub frame).
CString RootRelative(const CString& html);

// Script text as it is kept: only the picture folders after a quote or an
// apostrophe get "$path"; link-like texts inside the script stay as they are.
CString PicturesRootRelative(const CString& script);

// What `write` writes into a page, as text: it writes into an unnamed
// scratch stream in the current output encoding, which is read back and
// discarded, so nothing is left in the site.
CString CaptureHtml(const std::function<void(FILE*)>& write);
