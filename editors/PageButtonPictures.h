#pragma once
// The page editor's button pictures, loaded with its controls and freed
// with them: the four row buttons, and each page item button without and
// with its item. A picture the resources lack is null: its button shows
// its caption.

#include "platform/window/Gdi.h"

#include <array>

class PageButtonPictures {
public:
    enum RowButton { kLevelIn, kLevelOut, kRowUp, kRowDown };
    // The page items in the order of the editor's item buttons, then the
    // two boxes.
    enum Item { kTellMore, kTryThis, kStepByStep, kLink, kQuiz, kTest, kTip, kItsTrue, kItems };

    PageButtonPictures();
    const CBitmap* Row(RowButton which) const;
    const CBitmap* ItemPicture(int item, bool present) const;

private:
    std::array<CBitmap, 4> m_rows;
    std::array<std::array<CBitmap, 2>, kItems> m_items;
};
