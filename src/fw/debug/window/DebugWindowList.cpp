/*
 * Keeps a column of buttons below the window's own position, owns them through raw pointers, and
 * turns touches into a choice. The touch handlers offer each event to the buttons, and a button
 * remembers a release on it. The next update() draws the buttons and reports a remembered press
 * through onSelected().
 */
#include "dravel/fw/debug/DebugWindowList.h"

#include <algorithm>

namespace dravel::fw::debug {

DebugWindowList::~DebugWindowList()
{
    for (std::int32_t i = 0; i < itemcount_; ++i) {
        // The cell is given up while the button still exists; after the delete its pointer would
        // dangle.
        forgetCell(items_[i]);
        delete items_[i];
        items_[i] = nullptr;
    }
}

void DebugWindowList::addItem(const std::string& label)
{
    if (itemcount_ >= kMaxItems) {
        return;
    }
    // The row at the window's own y stays free: the third item is placed at y() + 3 * kHeight.
    const auto y = static_cast<std::int16_t>(this->y() + DebugWindowPartsBase::kHeight * (itemcount_ + 1));
    auto* button = new DebugWindowPartsButton(x(), y, label);
    items_[itemcount_++] = button;
    addCell(button);
}

std::int32_t DebugWindowList::textWidth() const
{
    std::size_t widest = title() != nullptr ? title()->text().size() : 0;
    for (std::int32_t i = 0; i < itemcount_; ++i) {
        widest = std::max(widest, items_[i]->text().size());
    }
    return static_cast<std::int32_t>(widest);
}

std::int32_t DebugWindowList::update()
{
    DebugWindowBase::update();
    for (std::int32_t i = 0; i < itemcount_; ++i) {
        if (items_[i]->draw() != 0) {
            // Choices are numbered from 1, while item() counts from 0.
            onSelected(i + 1);
        }
    }
    // A negative chosen_ is returned as 0, a number no item has.
    return std::max(chosen_, 0);
}

const DebugWindowPartsBase* DebugWindowList::item(std::int32_t index) const
{
    return index >= 0 && index < itemcount_ ? items_[index] : nullptr;
}

bool DebugWindowList::offer(Operation operation, const int* xs, const int* ys, int count)
{
    // any_of stops at the first button that returns true, so the buttons after it are not told of
    // the event.
    return std::any_of(items_.begin(), items_.begin() + itemcount_,
                       [&](DebugWindowPartsBase* item) { return (item->*operation)(xs, ys, count); });
}

bool DebugWindowList::onTouchBegan(const int* xs, const int* ys, int count)
{
    return offer(&DebugTouchEvent::onTouchBegan, xs, ys, count);
}

bool DebugWindowList::onTouchEnded(const int* xs, const int* ys, int count)
{
    return offer(&DebugTouchEvent::onTouchEnded, xs, ys, count);
}

bool DebugWindowList::onTouchCancelled(const int* xs, const int* ys, int count)
{
    return offer(&DebugTouchEvent::onTouchCancelled, xs, ys, count);
}

bool DebugWindowList::onTouchMoved(const int* xs, const int* ys, int count)
{
    return offer(&DebugTouchEvent::onTouchMoved, xs, ys, count);
}

} // namespace dravel::fw::debug
