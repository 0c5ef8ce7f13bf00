#pragma once
// Twips, the unit of rich text's sizes: a twentieth of a point.

constexpr long long kTwipsPerInch = 1440;
