#pragma once
// The graphics set's picture slots and options that more than one of the
// generator's writers reads, and the lookup of a slot by its stock picture.

#include "platform/core/CString.h"

#include <cstddef>

class cGraphSet;

// Picture slots (cGraphSet::szFile, cGraphSet::iFrom).
constexpr std::size_t kBackSlot = 0;
constexpr std::size_t kNextSlot = 2;
constexpr std::size_t kTitlePictureSlot = 17;
constexpr int kSlotMainBack = 23;
constexpr int kSlotSideBack = 28;
constexpr int kSlotMenuBack = 54;

// Options (cGraphSet::iOpt).
constexpr int kOptSideColour = 3;      // bit 0: no colour and no background on the side bar's body
constexpr int kOptMenuColour = 4;      // bit 0: no colour and no background on the menu's body
constexpr int kOptListActivities = 6;  // 1: activities are listed under their pages
constexpr int kOptNoSideBack = 7;      // not 0: no background picture on the side bar

// The file name of the slot whose stock picture has this stem; empty when
// the set has no such slot.
CString SlotFile(const cGraphSet& set, const char16_t* stem);
