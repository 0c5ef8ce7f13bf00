#pragma once
// Helpers of the project file tests: a document in a test folder with the
// resource module loaded, loading bytes into it and saving it to bytes.

#include "document/CTovrin1Doc.h"
#include "model/elements/cElem.h"
#include "model/text/TextEncoding.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace projecttest {

// An in-memory file over bytes; fmemopen refuses an empty buffer, so an
// empty file is one byte read as nothing.
class ByteFile {
public:
    explicit ByteFile(std::string bytes, const char* mode = "rb") : m_bytes(std::move(bytes))
    {
        if (m_bytes.empty()) {
            m_bytes.push_back('\0');
            m_file = fmemopen(m_bytes.data(), 1, mode);
            std::fgetc(m_file);
        } else {
            m_file = fmemopen(m_bytes.data(), m_bytes.size(), mode);
        }
    }
    ~ByteFile() { std::fclose(m_file); }
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;
    FILE* get() const { return m_file; }

private:
    std::string m_bytes;
    FILE* m_file = nullptr;
};

// The codes of a list's elements in order.
inline std::vector<int> Codes(const CObList& list)
{
    std::vector<int> codes;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        codes.push_back(static_cast<cElem*>(list.GetNext(pos))->iType);
    return codes;
}

template <class T = cElem>
T* At(const CObList& list, int index)
{
    return static_cast<T*>(list.GetAt(list.FindIndex(index)));
}

class ProjectTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        doc = std::make_unique<CTovrin1Doc>();
    }

    // Loads the records (read as UTF-8 without a mark) into the document,
    // as read from the folder `from`.
    int Load(const std::string& bytes, CObList* list1 = nullptr, CObList* list2 = nullptr,
             const CString& from = CString())
    {
        ByteFile file(bytes);
        const TextEncoding saved = iInEncoding;
        iInEncoding = ENC_UTF8;
        const int code = doc->LoadFile(file.get(), list1, list2, from);
        iInEncoding = saved;
        return code;
    }

    // The records SaveFile writes for the lists, in UTF-8.
    std::string Save(CObList* list1 = nullptr, CObList* list2 = nullptr)
    {
        char* buffer = nullptr;
        std::size_t size = 0;
        FILE* file = open_memstream(&buffer, &size);
        const TextEncoding saved = iOutEncoding;
        iOutEncoding = ENC_UTF8;
        doc->SaveFile(file, list1, list2);
        iOutEncoding = saved;
        std::fclose(file);
        std::string bytes(buffer, size);
        std::free(buffer);
        return bytes;
    }

    MessageBoxRecorder boxes;
    std::unique_ptr<CTovrin1Doc> doc;
};

} // namespace projecttest
