#pragma once
// A game debug window: an optional title over a list of parts, with an
// owned child window. Windows are laid out centred on the drawing area and
// drawn through the game debug string during their owner's update.
#include <cstdint>

#include "game/app/debug/DebugTouchEvent.h"
#include "game/app/debug/DebugWindowParts.h"
#include "game/app/util/ListNode.h"
#include "orlet/OlMemory.h"

namespace mirel::app::debug {

class DebugWindowList;

class IDebugWindowEvent {
public:
    // An entry was chosen; entries count from 1.
    virtual void onSelect(std::int32_t item) = 0;
    virtual ~IDebugWindowEvent() = default;
};

class DebugWindowBase : public IDebugWindowEvent,
                        public util::ListNode<DebugWindowBase>,
                        public orlet::OlMemoryObjectAttr<orlet::noncopyable>,
                        public DebugTouchEvent {
public:
    DebugWindowBase() = default;
    // Destroys the child window and the title; the parts belong to the
    // subclass that made them.
    ~DebugWindowBase() override;

    virtual std::int32_t getItemCount() const = 0;
    // The longest text in bytes.
    virtual std::int32_t getMaxTextLength() const = 0;
    // The title and every part as wide as getMaxTextLength, texts centred.
    virtual void fitWidth();
    // Centres the window by its title's length and its item count on the
    // drawing area; the parts move with it. Nothing without a title.
    virtual void layoutCenter();
    // Draws the title; answers 0.
    virtual std::int32_t update();

    // Replaces the child by a new list at (x + 32, y + 32) titled `title`.
    DebugWindowList* createList(const char* title);

    DebugWindowBase* parent() const { return parent_; }
    DebugWindowBase* child() const { return child_; }
    const DebugWindowPartsTitle* title() const { return title_; }
    const util::IntrusiveList<DebugWindowPartsBase>& parts() const { return parts_; }
    std::int16_t x() const { return x_; }
    std::int16_t y() const { return y_; }

protected:
    void drawTitle() const;
    util::IntrusiveList<DebugWindowPartsBase>& ownParts() { return parts_; }
    void placeAt(std::int16_t x, std::int16_t y);

private:
    DebugWindowBase* parent_ = nullptr;
    DebugWindowBase* child_ = nullptr;
    DebugWindowPartsTitle* title_ = nullptr;
    util::IntrusiveList<DebugWindowPartsBase> parts_;
    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
};

} // namespace mirel::app::debug
