/*
 * Takes archive images of elements so that later changes can be detected and undone in place. Each
 * image is paired with its element's pointer, which is not owned, so the order of use is: take the
 * images, let the change happen, confirm the list is the same, then put back.
 */
#include "document/ElemImages.h"

#include "model/elements/UnitHeads.h"
#include "model/elements/cElem.h"
#include "platform/core/CArchive.h"
#include "platform/core/CMemFile.h"

namespace {

std::vector<BYTE> ImageOf(cElem& elem)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    elem.Serialize(ar);
    ar.Close();
    return file.Detach();
}

} // namespace

ElemImages::ElemImages(CObList& list) : m_list(list)
{
    m_images.reserve(static_cast<std::size_t>(list.GetCount()));
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* elem = static_cast<cElem*>(list.GetNext(pos));
        m_images.emplace_back(elem, ImageOf(*elem));
    }
}

bool ElemImages::SameElements() const
{
    // Equal counts also keep the index below within the images.
    if (static_cast<std::size_t>(m_list.GetCount()) != m_images.size())
        return false;
    std::size_t i = 0;
    for (POSITION pos = m_list.GetHeadPosition(); pos; ++i)
        if (m_list.GetNext(pos) != m_images[i].first)
            return false;
    return true;
}

void ElemImages::PutBack() const
{
    for (const auto& [elem, image] : m_images) {
        // Unchanged elements are skipped, so only those that differ are loaded over.
        if (ImageOf(*elem) == image)
            continue;
        CMemFile file(image.data(), image.size());
        CArchive ar(&file, CArchive::load);
        elem->Serialize(ar);
        ar.Close();
    }
}

UnitImage ImageOfUnit(CObList& list, POSITION head)
{
    UnitImage image;
    for (POSITION pos = head; pos;) {
        auto* elem = static_cast<cElem*>(list.GetNext(pos));
        // The emptiness test lets the starting head in; without it the walk would stop there at
        // once. A null head gives an empty image.
        if (!image.empty() && IsUnitHead(elem->iType))
            break;
        image.emplace_back(elem, ImageOf(*elem));
    }
    return image;
}
