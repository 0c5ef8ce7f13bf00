#pragma once
// A page found by the rich-text page splitter: a title and its paragraphs.

#include "model/rtf/RtfPara.h"

class RtfPage {
public:
    int AddPara(const CString& text, const RtfNode* node, const CString& extra, int level)
    {
        paras.push_back(RtfPara{text, {node}, level, extra});
        return static_cast<int>(paras.size()) - 1;
    }
    void Assign(const RtfPage& page) { *this = page; }
    RtfPara GetCopy(int index) const { return paras.at(static_cast<size_t>(index)); }

    std::vector<RtfPara> paras;
    CString title;
    CString text2;   // stays empty
};
