#pragma once
// String ids of the words and field labels that several elements write into
// their plain texts, text passes and pages.

#include "platform/core/WinTypes.h"

inline constexpr UINT IDS_TRUE = 190;
inline constexpr UINT IDS_FALSE = 191;
inline constexpr UINT IDS_RIGHT_ANSWER = 950;
inline constexpr UINT IDS_QUIZ_ANSWER = 14470;
inline constexpr UINT IDS_ANSWER_PASS = 14549;
inline constexpr UINT IDS_SECOND_TEXT = 14786;
