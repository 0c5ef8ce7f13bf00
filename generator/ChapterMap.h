#pragma once
// The head of the course map page, written by the first chapter: the page
// head with its scripts, the body, and either the course title block (a
// course that starts on its map) or the map's title line, up to the opening
// of the chapter list the chapters append their entries to.

#include <cstdio>

class CTovrin1Doc;

// Writes into `map` at the site root. The page kind of the page scripts is
// 11 while it writes; the caller sets its own afterwards.
void WriteChapterMapHead(CTovrin1Doc& doc, FILE* map);

// Whether the map head opened a list around the whole map that its tail
// closes: the table layout's title line opens one, with or without a style
// sheet, and so does the course title block without a style sheet.
bool MapHeadOpensList(const CTovrin1Doc& doc);
