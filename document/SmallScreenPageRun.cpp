/*
 * Each object puts back the flag value it found, so nested runs end correctly.
 */
#include "document/SmallScreenPageRun.h"

namespace {

bool g_wanted = false;

} // namespace

SmallScreenPageRun::SmallScreenPageRun() : m_previous(g_wanted)
{
    g_wanted = true;
}

SmallScreenPageRun::~SmallScreenPageRun()
{
    g_wanted = m_previous;
}

bool SmallScreenPageRun::Wanted()
{
    return g_wanted;
}
