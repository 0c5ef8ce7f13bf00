/*
 * Resets the state of a generation run and sets where its walk starts, and implements the
 * per-chapter lists that state holds. Those lists read as zero or empty outside their range and
 * grow on writing, so callers need not size them.
 */
#include "document/GenRunState.h"

#include "document/CTovrin1Doc.h"
#include "model/html/PageSkeleton.h"

namespace {

void CloseQuietly(FILE*& file)
{
    if (file)
        std::fclose(file);
    file = nullptr;
}

} // namespace

void CTovrin1Doc::ResetRunState()
{
    // Files a failed run left open are not part of the next one.
    CloseQuietly(gen.fpPrint);
    CloseQuietly(gen.fpPrint2);
    CloseQuietly(gen.fpGloss);
    CloseQuietly(gen.fpAnswers);
    CloseQuietly(gen.fpSettings);
    // The raw stream pointers are overwritten here, so those above are closed first; the side-bar
    // streams close through their owners.
    gen = GenRunState();
    // A preview keeps its chapter and page numbers and starts at the chosen element.
    if (iPreview) {
        gen.posGen = posPreview;
    } else {
        iGenChap = 0;
        iGenPage = 0;
        gen.posGen = lstElem.GetHeadPosition();
    }
    gen.pElemGen = gen.posGen ? static_cast<cElem*>(lstElem.GetAt(gen.posGen)) : nullptr;
}

int ChapterNumbers::operator[](int chapter) const
{
    return chapter >= 0 && chapter < static_cast<int>(m_values.size()) ? m_values[chapter] : 0;
}

int& ChapterNumbers::operator[](int chapter)
{
    const std::size_t index = chapter > 0 ? static_cast<std::size_t>(chapter) : 0;
    // Writing chapter 5 into an empty list makes six entries, the others 0; a negative chapter
    // lands in entry 0.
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

// Defaulted here, where PageSkeleton is a complete type; the header only declares it.
GenRunState::GenRunState() = default;
GenRunState::~GenRunState() = default;
GenRunState::GenRunState(GenRunState&&) noexcept = default;
GenRunState& GenRunState::operator=(GenRunState&&) noexcept = default;
