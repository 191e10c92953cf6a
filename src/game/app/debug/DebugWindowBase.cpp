/*
 * Lays out and owns what the debug windows share: a title, a linked list of parts and one child
 * window. The subclass supplies the item count and the longest text; fitWidth hands that length to
 * the title and parts, and layoutCenter turns the counts into a position. createList hangs a new
 * list window below this one and links the two through parent_ and child_.
 */
#include "game/app/debug/DebugWindowBase.h"

#include "game/app/debug/DebugString.h"
#include "game/app/debug/DebugWindowList.h"

namespace mirel::app::debug {

DebugWindowBase::~DebugWindowBase()
{
    delete child_;
    delete title_;
}

void DebugWindowBase::fitWidth()
{
    const std::int32_t characters = getMaxTextLength();
    if (title_ != nullptr) {
        title_->fitWidth(characters);
    }
    for (DebugWindowPartsBase* part = parts_.head(); part != nullptr; part = part->nextNode()) {
        part->fitWidth(characters);
    }
}

void DebugWindowBase::layoutCenter()
{
    if (title_ == nullptr) {
        return;
    }
    // The game's own layout works in 16 bits with arithmetic halvings.
    const auto halfWidth = static_cast<std::int16_t>(static_cast<std::int16_t>(DebugString::drawingWidth()) >> 1);
    const auto halfTitle = static_cast<std::int16_t>(
        static_cast<std::int16_t>(DebugWindowPartsBase::kCharacterWidth * title_->textLength() + 24) >> 1);
    const auto x = static_cast<std::int16_t>(halfWidth - halfTitle);
    // With a drawing area of 1280 by 720, a 10-byte title and 5 items, x is 640 - (160 + 24) / 2 =
    // 548 and y is 360 - 100 = 260.
    const auto y = static_cast<std::int16_t>((DebugString::drawingHeight() >> 1) - 20 * getItemCount());
    // The shift must be taken before placeAt overwrites the old position. Parts move by this
    // difference, so their spacing within the window is kept.
    const auto dx = static_cast<std::int16_t>(x - x_);
    const auto dy = static_cast<std::int16_t>(y - y_);
    for (DebugWindowPartsBase* part = parts_.head(); part != nullptr; part = part->nextNode()) {
        part->moveTo(static_cast<std::int16_t>(part->x() + dx), static_cast<std::int16_t>(part->y() + dy));
    }
    placeAt(x, y);
    title_->moveTo(x, y);
}

std::int32_t DebugWindowBase::update()
{
    drawTitle();
    return 0;
}

DebugWindowList* DebugWindowBase::createList(const char* title)
{
    delete child_;
    auto* list = new DebugWindowList();
    const auto x = static_cast<std::int16_t>(x_ + 32);
    const auto y = static_cast<std::int16_t>(y_ + 32);
    list->placeAt(x, y);
    list->title_ = new DebugWindowPartsTitle();
    list->title_->setup(x, y, title);
    list->parent_ = this;
    child_ = list;
    return list;
}

void DebugWindowBase::drawTitle() const
{
    if (title_ != nullptr) {
        title_->draw();
    }
}

void DebugWindowBase::placeAt(std::int16_t x, std::int16_t y)
{
    x_ = x;
    y_ = y;
}

} // namespace mirel::app::debug
