#pragma once
// Course lists for the test editors' tests, written as one letter per
// element and read back the same way:
//   C chapter head, P page head, T test head, h page heading, p parameters,
//   j branching, c test colours, x points, H hint, F figure,
//   q<k> question of kind k (hex digit), a answer, A second-list answer,
//   f per-answer feedback (kind 0), g second per-answer feedback (kind 3),
//   r right feedback, w wrong feedback, R rule (scored), X rule (excluded).

#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cHead.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstColors.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstHint.h"
#include "model/elements/cTstJump.h"
#include "model/elements/cTstPts.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"

#include <string>

// Appends the elements; returns the position of the first test head.
inline POSITION BuildGroup(CTovrin1Doc& doc, const std::string& letters)
{
    POSITION head = nullptr;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char c = letters[i];
        cElem* elem = nullptr;
        switch (c) {
        case 'C': elem = new cChapHead(); break;
        case 'P': elem = new cPageHead(); break;
        case 'T': elem = new cTstHead(); break;
        case 'h': elem = new cHead(); break;
        case 'p': elem = new cTstParm(); break;
        case 'j': elem = new cTstJump(); break;
        case 'c': elem = new cTstColors(); break;
        case 'x': elem = new cTstPts(); break;
        case 'H': elem = new cTstHint(); break;
        case 'F': elem = new cFigure(); break;
        case 'q': {
            auto* quest = new cTstQuest();
            quest->iKind = std::stoi(std::string(1, letters[++i]), nullptr, 16);
            elem = quest;
            break;
        }
        case 'a': case 'A': {
            auto* answer = new cTstAns();
            answer->iList = c == 'A' ? 1 : 0;
            elem = answer;
            break;
        }
        case 'f': elem = new cTstFdb(CString(), 0); break;
        case 'g': elem = new cTstFdb(CString(), 3); break;
        case 'r': elem = new cTstFdb(CString(), 1); break;
        case 'w': elem = new cTstFdb(CString(), 2); break;
        case 'R': case 'X': {
            auto* rule = new cTstRight();
            rule->iParam = c == 'X' ? 1 : 0;
            elem = rule;
            break;
        }
        default: continue;
        }
        const POSITION pos = doc.lstElem.AddTail(elem);
        if (c == 'T' && !head)
            head = pos;
    }
    // A rule takes its question's kind.
    int kind = 0;
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;) {
        auto* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
        if (elem->GetType() == TSTQUEST)
            kind = static_cast<cTstQuest*>(elem)->iKind;
        else if (elem->GetType() == TSTRIGHT)
            static_cast<cTstRight*>(elem)->iKind = kind;
    }
    return head;
}

inline std::string GroupLayout(const CTovrin1Doc& doc)
{
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;) {
        const auto* elem = static_cast<const cElem*>(doc.lstElem.GetNext(pos));
        switch (elem->GetType()) {
        case CHAPHEAD: out += 'C'; break;
        case PAGEHEAD: out += 'P'; break;
        case TSTHEAD: out += 'T'; break;
        case HEAD: out += 'h'; break;
        case TSTPARM: out += 'p'; break;
        case TSTJUMP: out += 'j'; break;
        case TSTCOLORS: out += 'c'; break;
        case TSTPTS: out += 'x'; break;
        case TSTHINT: out += 'H'; break;
        case FIGURE: out += 'F'; break;
        case TSTQUEST:
            out += 'q';
            out += hex[static_cast<const cTstQuest*>(elem)->iKind & 15];
            break;
        case TSTANS: out += static_cast<const cTstAns*>(elem)->iList ? 'A' : 'a'; break;
        case TSTFDB: out += "frwg"[static_cast<const cTstFdb*>(elem)->GetKind() & 3]; break;
        case TSTRIGHT: out += static_cast<const cTstRight*>(elem)->iParam == 1 ? 'X' : 'R'; break;
        default: out += '?'; break;
        }
    }
    return out;
}
