#pragma once
// How much text the editor windows' fields take.

// What a rich-text control takes; a one-line field takes less.
constexpr long kTextLimit = 500000;
constexpr long kLineLimit = 2048;
