#pragma once
// U+FFFD, what the text conversions write in place of an invalid UTF-8
// sequence or an unpaired surrogate.

constexpr char16_t kReplacementCharacter = 0xFFFD;
