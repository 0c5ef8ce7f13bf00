#pragma once
// The process-wide text encodings set for a span of code and put back on
// every way out of it, so that a reader or writer that needs another
// encoding cannot forget to restore the one it found.
//
//     OutEncodingScope utf8(ENC_UTF8);     // iOutEncoding until the end of the block
//     InEncodingScope bom(DetectBom(file));

#include "model/text/TextEncoding.h"

class OutEncodingScope {
public:
    // With `alsoDefault` the default output encoding is set and restored too.
    explicit OutEncodingScope(TextEncoding encoding, bool alsoDefault = false)
        : m_saved(iOutEncoding), m_savedDefault(iDefOutEncoding), m_alsoDefault(alsoDefault)
    {
        iOutEncoding = encoding;
        if (alsoDefault)
            iDefOutEncoding = encoding;
    }
    ~OutEncodingScope()
    {
        iOutEncoding = m_saved;
        if (m_alsoDefault)
            iDefOutEncoding = m_savedDefault;
    }
    OutEncodingScope(const OutEncodingScope&) = delete;
    OutEncodingScope& operator=(const OutEncodingScope&) = delete;

private:
    TextEncoding m_saved;
    TextEncoding m_savedDefault;
    bool m_alsoDefault;
};

class InEncodingScope {
public:
    explicit InEncodingScope(TextEncoding encoding) : m_saved(iInEncoding) { iInEncoding = encoding; }
    ~InEncodingScope() { iInEncoding = m_saved; }
    InEncodingScope(const InEncodingScope&) = delete;
    InEncodingScope& operator=(const InEncodingScope&) = delete;

private:
    TextEncoding m_saved;
};
