/*
 * Loads the page editor's button bitmaps in the constructor and hands out pointers into its own
 * arrays, so a pointer is good only while the object lives and is null for a bitmap that did not
 * load.
 */
#include "editors/PageButtonPictures.h"

#include "resources/dialogs/pagebuttons.h"

namespace {

const CBitmap* Loaded(const CBitmap& bitmap)
{
    return bitmap.IsValid() ? &bitmap : nullptr;
}

} // namespace

PageButtonPictures::PageButtonPictures()
{
    // Same order as RowButton, whose value indexes m_rows.
    const UINT rows[] = {IDB_ROW_LEVEL_IN, IDB_ROW_LEVEL_OUT, IDB_ROW_UP, IDB_ROW_DOWN};
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].LoadBitmap(rows[i]);
    // Rows follow Item, columns are absent then present: ItemPicture(kQuiz, true) reads
    // items[4][1], IDB_QUIZ_ON.
    const UINT items[kItems][2] = {
        {IDB_TELLMORE_OFF, IDB_TELLMORE_ON}, {IDB_TRYTHIS_OFF, IDB_TRYTHIS_ON}, {IDB_STEPBYSTEP_OFF, IDB_STEPBYSTEP_ON},
        {IDB_LINK_OFF, IDB_LINK_ON},         {IDB_QUIZ_OFF, IDB_QUIZ_ON},       {IDB_TEST_OFF, IDB_TEST_ON},
        {IDB_TIP_OFF, IDB_TIP_ON},           {IDB_ITSTRUE_OFF, IDB_ITSTRUE_ON}};
    for (std::size_t i = 0; i < m_items.size(); ++i)
        for (std::size_t j = 0; j < 2; ++j)
            m_items[i][j].LoadBitmap(items[i][j]);
}

const CBitmap* PageButtonPictures::Row(RowButton which) const
{
    return Loaded(m_rows[static_cast<std::size_t>(which)]);
}

const CBitmap* PageButtonPictures::ItemPicture(int item, bool present) const
{
    if (item < 0 || item >= kItems)
        return nullptr;
    return Loaded(m_items[static_cast<std::size_t>(item)][present ? 1 : 0]);
}
