#pragma once
// An element's HTML read back as a tree, for tests of the switches between
// HTML and rich text: whether it is well formed, and what it means as the
// rich text shows it.
//
// Well formed: every end tag ends the element opened last, everything is
// closed at the end, and no block (p, center, ul, ol, li) lies inside a
// character format (b, i, u, s, strike, em, sub, sup, font).
//
// Meaning: one line per run of text, with the blocks it lies in (each with
// its alignment and its number in the text, so two paragraphs never read as
// one) and its formats (em as i, strike as s, a font by its attributes, a
// face in lower case); white space collapsed and trimmed at block edges, as
// a page shows it. A list's class and the quotes of attribute values do
// not count. Tags the rich text cannot show are not read; br and img are
// empty.

#include <string>

struct HtmlMeaning {
    bool wellFormed = true;
    std::string fault;    // the first fault found, when not well formed
    std::string meaning;  // as far as it could be read
};

HtmlMeaning ReadHtmlMeaning(const std::string& html);
