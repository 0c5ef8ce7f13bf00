#pragma once
// RTF documents built in code for the tests that write them out and read
// them back: a paragraph of runs and a document of paragraphs in Arial.

#include "platform/rtf/RtfDocument.h"

#include <utility>
#include <vector>

inline RtfParagraph Para(std::vector<RtfRun> runs, RtfParaFormat format = {})
{
    RtfParagraph p;
    p.format = format;
    p.runs = std::move(runs);
    return p;
}

inline RtfDocument Doc(std::vector<RtfParagraph> paragraphs)
{
    RtfDocument d;
    d.defaultFace = u"Arial";
    d.paragraphs = std::move(paragraphs);
    return d;
}
