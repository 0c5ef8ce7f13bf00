#pragma once
// The links of a content page to its drill-downs: a coloured link block
// with the drill-down's description in the text-box area, or a button in
// the bottom row, each with the drill-down's caption or its link picture
// (with a roll-over picture), leading to the sub-page 'd' + the
// drill-down's index on the page or to its outside address.
//
// A drill-down head's numbers: the first places its link in the text-box
// area (else in the bottom row), the second makes it a picture link (the
// figure right after the head); its options are the outside address, a new
// window and the parent frame. A drill-down beyond the letters a page's
// file names allow (PageNames.h) has no link.

#include "platform/core/CObList.h"
#include "platform/core/CString.h"

#include <cstdio>

class CTovrin1Doc;
class cDDHead;

// The rule every list of a page's drill-downs follows. `letter` is the
// sub-page letter of the page's drill-down `index`, or 0 for a drill-down
// that leads to its outside address; `target` is " target=\"newdd\"" for a
// new window (and for an outside address in a frameless site),
// " target=\"_parent\"" for the parent frame of a framed site, else empty.
// False when the drill-down has no page: beyond the letters a page's file
// names allow.
bool DrillDownRule(const cDDHead& head, int index, bool frameless, char16_t& letter, CString& target);

// Whether the drill-down's link goes into the text-box area.
bool DrillDownInTextBox(const cDDHead& head);

// The roll-over preloads ("imgc<n>" in the text box, "imgb<n>" in the
// bottom row) of the picture links of the page whose head is at
// `pageHead`, n counting the page's drill-downs from 0.
CString DrillDownPreloads(CTovrin1Doc& doc, POSITION pageHead);

// The text-box link of the drill-down head at `head`, the page's
// drill-down `index`; `numbers` are the activity number spans of the
// class markup. Written for the content page being written (iGenPage).
void WriteDrillDownBox(CTovrin1Doc& doc, FILE* file, POSITION head, int index, const CString& numbers);

// The bottom-row button of the drill-down head at `head`; true when one was
// written.
bool WriteDrillDownButton(CTovrin1Doc& doc, FILE* file, POSITION head, int index);
