#pragma once
// Switching a test's feedback setting (0 none, 1 a right and a wrong text
// per question, 2 a text per answer for the per-answer kinds and a right and
// a wrong text for the others): the feedback elements of the test's first
// ten questions are made or removed to fit the new setting. New texts are
// empty; a multiple-select answer gets two (kind 0, then kind 3). Answers
// and feedback past the twentieth of a question and every question past the
// tenth are left as they are.

#include "platform/core/CObList.h"

void ConvertFeedback(CObList& list, POSITION head, int from, int to);
