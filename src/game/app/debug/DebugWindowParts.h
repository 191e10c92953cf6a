#pragma once
// The labels of a game debug window: its title, plain cells and buttons,
// each drawn as a boxed label of the game debug string, 16 pixels a
// character and 40 high.
#include <cstdint>

#include "game/app/debug/DebugTouchEvent.h"
#include "game/app/util/ListNode.h"
#include "orlet/OlMemory.h"

namespace orlet {
class OlSharedString;
}

namespace mirel::app::debug {

class DebugWindowPartsBase : public util::ListNode<DebugWindowPartsBase>,
                             public orlet::OlMemoryObjectAttr<orlet::noncopyable>,
                             public DebugTouchEvent {
public:
    static constexpr std::int16_t kCharacterWidth = 16;
    static constexpr std::int16_t kHeight = 40;

    DebugWindowPartsBase() = default;
    // Releases the text.
    ~DebugWindowPartsBase() override;

    // Queues the label; a button answers 1 once after it was clicked.
    virtual std::int32_t draw() = 0;

    // At (x, y) with a copy of `text`, as wide as its bytes and kHeight high;
    // the margin stays.
    void setup(std::int16_t x, std::int16_t y, const char* text);
    // A text shorter than `characters` gets that width, centred by the margin.
    void fitWidth(std::int32_t characters);
    void moveTo(std::int16_t x, std::int16_t y);

    // The empty text before setup.
    const char* text() const;
    std::int32_t textLength() const;
    std::int16_t x() const { return x_; }
    std::int16_t y() const { return y_; }
    std::int16_t width() const { return width_; }
    std::int16_t height() const { return height_; }
    std::int16_t margin() const { return margin_; }
    bool isHovered() const { return hovered_ != 0; }

protected:
    std::int32_t drawLabel(std::uint32_t textColour, std::uint32_t boxColour) const;

    std::uint8_t hovered_ = 0;

private:
    orlet::OlSharedString* text_ = nullptr;
    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
    std::int16_t width_ = 0;
    std::int16_t height_ = 0;
    std::int16_t margin_ = 0;
};

// A plain entry: light on the default box, white on a dark one while hovered.
class DebugWindowPartsCell : public DebugWindowPartsBase {
public:
    std::int32_t draw() override;
};

// A cell that follows touches: hovered while the first touch lies in [x, x +
// width) x [y, y + height) after the offsets, clicked when one ends there. A
// count of 0 or less is never taken and leaves the hover alone.
class DebugWindowPartsButton : public DebugTouchForwarder<DebugWindowPartsCell> {
public:
    // As the cell, and 1 once after a click (the click is then forgotten).
    std::int32_t draw() override;

protected:
    bool forward(DebugTouchHandler handler, const std::int32_t* xs, const std::int32_t* ys, std::int32_t count,
                 std::int32_t offsetX, std::int32_t offsetY) override;

private:
    std::int32_t clicked_ = 0;
};

class DebugWindowPartsTitle : public DebugWindowPartsBase {
public:
    std::int32_t draw() override;
};

} // namespace mirel::app::debug
