#include "document/GenRunState.h"

#include "model/html/PageSkeleton.h"

int ChapterNumbers::operator[](int chapter) const
{
    return chapter >= 0 && chapter < static_cast<int>(m_values.size()) ? m_values[chapter] : 0;
}

int& ChapterNumbers::operator[](int chapter)
{
    const std::size_t index = chapter > 0 ? static_cast<std::size_t>(chapter) : 0;
    if (index >= m_values.size())
        m_values.resize(index + 1, 0);
    return m_values[index];
}

CString ChapterFolders::Get(int chapter) const
{
    return chapter >= 0 && chapter < static_cast<int>(m_names.size()) ? m_names[chapter] : CString();
}

void ChapterFolders::Set(int chapter, const CString& folder)
{
    const std::size_t index = chapter > 0 ? static_cast<std::size_t>(chapter) : 0;
    if (index >= m_names.size())
        m_names.resize(index + 1);
    m_names[index] = folder;
}

GenRunState::GenRunState() = default;
GenRunState::~GenRunState() = default;
GenRunState::GenRunState(GenRunState&&) noexcept = default;
GenRunState& GenRunState::operator=(GenRunState&&) noexcept = default;
