/*
 * Reads the document's settings anew at each call, so a change made during the run shows at once.
 */
#include "generator/RunModes.h"

#include "document/CTovrin1Doc.h"

bool RunModes::Print() const
{
    return m_run.iPrint != 0;
}

bool RunModes::Preview() const
{
    return m_run.iPreview != 0;
}

bool RunModes::Sheet() const
{
    return m_run.cssGen.iSheetMode > 0;
}

bool RunModes::Block() const
{
    return m_run.cssGen.iLayout != 0;
}
