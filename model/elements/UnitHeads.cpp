/*
 * Tests a code against a fixed list; a code not listed counts as lying inside a unit.
 */
#include "model/elements/UnitHeads.h"

#include "model/elements/ElemType.h"

bool IsUnitHead(int code)
{
    switch (code) {
    case CLASSHEAD:
    case CHAPHEAD:
    case PAGEHEAD:
    case QZHEAD:
    case TMMHEAD:
    case SBSHEAD:
    case TRYHEAD:
    case TSTHEAD:
    case DDHEAD:
        return true;
    default:
        return false;
    }
}
