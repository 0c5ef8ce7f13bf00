#pragma once
// Room a test page reserves for a question's answers.

#include <span>

class cTstAns;
struct GenContext;

// The heights of the answers' page texts plus 30 pixels per answer; 0 for no
// answers.
int SumAnsImgHeights(std::span<const cTstAns* const> answers, const GenContext& ctx);
