#pragma once
// The options of the course's site texts (cTxtList::iTxtFlags), as bits.

constexpr int kNoNextAtEnd = 2;   // no next button on the course's last page
constexpr int kStartWithMap = 4;  // the course starts on its map
