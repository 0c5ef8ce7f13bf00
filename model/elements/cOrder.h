#pragma once
// An ordered list of texts with one number each. It carries the question
// points' type code, so a project file never reads one back: it only comes
// from a clipboard archive that names the class.

#include "model/elements/cElem.h"
#include "platform/core/CStringArray.h"

#include <vector>

class cOrder : public cElem {
    LXR_DECLARE_SERIAL(cOrder)
public:
    cOrder();
    ~cOrder() override;

    void Serialize(CArchive& ar) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;

    int iOrderValue = 0;
    CStringArray szItems;
    std::vector<UINT> nItems;  // one per text
};
