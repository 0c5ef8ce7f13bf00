#include "generator/SumAnsImgHeights.h"

#include "model/elements/GenContext.h"
#include "model/elements/cTstAns.h"
#include "model/html/HtmlImgHeight.h"

namespace {
// Per answer, besides its pictures: the room of its text line.
constexpr int kAnswerLineHeight = 30;
} // namespace

int SumAnsImgHeights(std::span<const cTstAns* const> answers, const GenContext& ctx)
{
    int total = 0;
    for (const cTstAns* answer : answers)
        total += GetHtmlImgHeight(answer->GetHtmlText(ctx), ctx.szTempDir) + kAnswerLineHeight;
    return total;
}
