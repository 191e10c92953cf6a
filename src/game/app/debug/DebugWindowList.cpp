/*
 * Keeps a column of buttons that it owns through items_ and also links into the base's part list,
 * which is how the base's width fitting and centring reach them. Touches arrive through forward
 * and leave a click in a button; the next update draws the buttons and turns that click into the
 * selection.
 */
#include "game/app/debug/DebugWindowList.h"

#include <algorithm>

namespace mirel::app::debug {

DebugWindowList::~DebugWindowList()
{
    for (std::int32_t i = 0; i < count_; ++i) {
        // Unlinked before deletion, because the base's part list outlives this destructor.
        ownParts().remove(items_[static_cast<std::size_t>(i)]);
        delete items_[static_cast<std::size_t>(i)];
    }
}

std::int32_t DebugWindowList::getMaxTextLength() const
{
    std::int32_t longest = title() != nullptr ? title()->textLength() : 0;
    for (std::int32_t i = 0; i < count_; ++i) {
        longest = std::max(longest, items_[static_cast<std::size_t>(i)]->textLength());
    }
    return longest;
}

std::int32_t DebugWindowList::update()
{
    drawTitle();
    for (std::int32_t i = 0; i < count_; ++i) {
        // When two buttons were clicked since the last update, the lower one wins, as onSelect
        // overwrites the selection.
        if (items_[static_cast<std::size_t>(i)]->draw() > 0) {
            onSelect(i + 1);
        }
    }
    return 0;
}

void DebugWindowList::addItem(const char* text)
{
    if (count_ >= kMaxItems) {
        return;
    }
    auto* button = new DebugWindowPartsButton();
    // The title takes the first row: with y at 100, the third button (count_ 2) lands at 100 + 40
    // * 3 = 220.
    button->setup(x(), static_cast<std::int16_t>(y() + DebugWindowPartsBase::kHeight * (count_ + 1)), text);
    items_[static_cast<std::size_t>(count_)] = button;
    ownParts().pushBack(button);
    ++count_;
}

bool DebugWindowList::forward(DebugTouchHandler handler, const std::int32_t* xs, const std::int32_t* ys,
                              std::int32_t count, std::int32_t offsetX, std::int32_t offsetY)
{
    for (std::int32_t i = 0; i < count_; ++i) {
        DebugTouchEvent& item = *items_[static_cast<std::size_t>(i)];
        if ((item.*handler)(xs, ys, count, offsetX, offsetY)) {
            return true;
        }
    }
    return false;
}

} // namespace mirel::app::debug
