#pragma once
// Fills a document with a large course for the benchmarks: a new course
// whose chapters hold pages of generated text (a heading and two
// paragraphs, four bullets, a figure naming "figure.png", a tip and a web
// link each; the picture, one pixel, is put in the working folder), a new chapter before every 25th page, the first pages going
// to the new course's own chapter. Each page's text is about 1.2 KB, so
// the project file grows by that much a page.
//
// The same page count and seed always give the same course, byte for byte
// once saved; a different seed gives other words in the same structure.

class CTovrin1Doc;

// `doc` is a document fresh from construction; its file encoding becomes
// UTF-8. A page count below 1 gives the new course alone.
void BuildCourse(CTovrin1Doc& doc, int pages, unsigned seed = 0);
