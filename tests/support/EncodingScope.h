#pragma once
// Sets both text encodings for one test and puts the defaults back
// afterwards, whatever the test left them at.

#include "model/text/TextEncoding.h"

class EncodingScope {
public:
    explicit EncodingScope(TextEncoding encoding)
    {
        iInEncoding = encoding;
        iOutEncoding = encoding;
    }
    ~EncodingScope()
    {
        iInEncoding = iDefInEncoding;
        iOutEncoding = iDefOutEncoding;
    }
    EncodingScope(const EncodingScope&) = delete;
    EncodingScope& operator=(const EncodingScope&) = delete;
};
