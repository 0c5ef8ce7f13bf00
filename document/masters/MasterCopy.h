#pragma once
// What applying a master and saving one share: copying an element's fields
// and deciding which graphics-set entries are in use.

class cElem;
class cGraphSet;

// Numbered pictures a graphics set may carry ("images/" entries).
constexpr int kMasterNumberedImages = 60;

// Every field of one element into another of the same class, through the
// archive form the clipboard uses.
void CopyElemFields(cElem* from, cElem* to);

// Whether a graphics-set entry is one of a button pair (normal and hover).
bool IsPairedGraphicsEntry(int entry);

// The number that decides whether a graphics-set entry is in use: for the
// button pairs, that of the pair's even entry.
int DecidingNumber(const cGraphSet& set, int entry);
