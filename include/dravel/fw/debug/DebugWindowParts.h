#pragma once
// The parts of a debug window: its title, its cells and its buttons, each a
// label drawn as boxed debug text, 16 pixels a character and 56 high.
#include <cstdint>
#include <string>

#include "dravel/fw/debug/DebugTouchEvent.h"
#include "dravel/fw/util/ListNode.h"
#include "orlet/OlMemory.h"

namespace dravel::fw::debug {

class DebugWindowPartsBase : public orlet::OlMemoryObjectAttr<orlet::noncopyable>,
                             public util::ListNode<DebugWindowPartsBase>,
                             public DebugTouchEvent {
public:
    static constexpr std::int16_t kCharacterWidth = 16;
    static constexpr std::int16_t kHeight = 56;

    // At (x, y), as wide as the label's bytes.
    DebugWindowPartsBase(std::int16_t x, std::int16_t y, std::string label);
    ~DebugWindowPartsBase() override = default;

    // Draws the part; a button answers 1 once after it was pressed.
    virtual std::int32_t draw() = 0;

    const std::string& text() const { return text_; }
    std::int16_t x() const { return x_; }
    std::int16_t y() const { return y_; }
    std::int16_t width() const { return width_; }
    std::int16_t height() const { return height_; }
    std::int16_t textOffset() const { return textoffset_; }
    bool isPressed() const { return pressed_; }
    bool isHighlighted() const { return highlighted_; }

    void moveTo(std::int16_t x, std::int16_t y);
    // Widens the part to `characters` and centres its label in it.
    void widen(std::int32_t characters);

protected:
    // The label at the part's place with its centring offset; answers 0.
    std::int32_t drawLabel(std::uint32_t textColour, std::uint32_t boxColour) const;

    bool pressed_ = false;
    bool highlighted_ = false;

private:
    std::string text_;
    std::int16_t x_;
    std::int16_t y_;
    std::int16_t width_;
    std::int16_t height_ = kHeight;
    std::int16_t textoffset_ = 0;
};

class DebugWindowPartsTitle : public DebugWindowPartsBase {
public:
    using DebugWindowPartsBase::DebugWindowPartsBase;
    std::int32_t draw() override;
};

class DebugWindowPartsCell : public DebugWindowPartsBase {
public:
    using DebugWindowPartsBase::DebugWindowPartsBase;
    // Light with a dark box while highlighted, grey without a box otherwise.
    std::int32_t draw() override;
};

// A cell that is pressed by a touch that ends on it. The hit box reaches 20
// pixels beyond the label left and right and starts 20 above it.
class DebugWindowPartsButton : public DebugWindowPartsCell {
public:
    using DebugWindowPartsCell::DebugWindowPartsCell;

    // Began, cancelled and moved highlight the button while the first point
    // is on it; ended does too and presses it on a hit. Each answers the hit;
    // a count of 0 or less is never taken.
    bool onTouchBegan(const int* xs, const int* ys, int count) override;
    bool onTouchEnded(const int* xs, const int* ys, int count) override;
    bool onTouchCancelled(const int* xs, const int* ys, int count) override;
    bool onTouchMoved(const int* xs, const int* ys, int count) override;

    // As the cell, and 1 once after a press.
    std::int32_t draw() override;

private:
    bool follow(const int* xs, const int* ys, int count);
};

} // namespace dravel::fw::debug
