/*
 * Draws the text cells of debug windows and lets the button kind react to touches. Each touch
 * handler goes through follow(), which tests the first touch point against the hit box and sets
 * the highlight that the next draw() shows. A release inside the box sets pressed_, which draw()
 * hands to its caller once and then clears.
 */
#include "dravel/fw/debug/DebugWindowParts.h"

#include <utility>

#include "dravel/fw/debug/DebugString.h"

namespace dravel::fw::debug {
namespace {

constexpr std::uint32_t kTitleColour = 0xFF70FFFF;
constexpr std::uint32_t kHighlightedColour = 0xFFFFFFFF;
constexpr std::uint32_t kHighlightedBox = 0xFF101030;
constexpr std::uint32_t kPlainColour = 0xFFC0C0C0;
// The hit box's margin around the label.
constexpr int kHitMargin = 20;

} // namespace

DebugWindowPartsBase::DebugWindowPartsBase(std::int16_t x, std::int16_t y, std::string label)
    : text_(std::move(label)), x_(x), y_(y), width_(static_cast<std::int16_t>(kCharacterWidth * text_.size()))
{
}

void DebugWindowPartsBase::moveTo(std::int16_t x, std::int16_t y)
{
    x_ = x;
    y_ = y;
}

void DebugWindowPartsBase::widen(std::int32_t characters)
{
    width_ = static_cast<std::int16_t>(kCharacterWidth * characters);
    // Half of the unused width goes before the label to centre it: a label of 4 characters in a
    // cell of 10 starts 3 character widths in.
    textoffset_ = static_cast<std::int16_t>((width_ - kCharacterWidth * static_cast<int>(text_.size())) / 2);
    height_ = kHeight;
}

std::int32_t DebugWindowPartsBase::drawLabel(std::uint32_t textColour, std::uint32_t boxColour) const
{
    DebugString::drawLabel(x_, y_, text_.c_str(), textoffset_, textColour, boxColour);
    return 0;
}

std::int32_t DebugWindowPartsTitle::draw()
{
    return drawLabel(kTitleColour, 0);
}

std::int32_t DebugWindowPartsCell::draw()
{
    return highlighted_ ? drawLabel(kHighlightedColour, kHighlightedBox) : drawLabel(kPlainColour, 0);
}

bool DebugWindowPartsButton::follow(const int* xs, const int* ys, int count)
{
    // Without a touch point the highlight stays as it was.
    if (count <= 0) {
        return false;
    }
    const int px = xs[0];
    const int py = ys[0];
    // The lower bounds belong to the box, the upper ones do not: with x() 100 and width() 80, px
    // may be 80 to 199.
    highlighted_ = px >= x() - kHitMargin && px < x() + width() + kHitMargin && py >= y() - kHitMargin &&
                   py < y() - kHitMargin + height();
    return highlighted_;
}

bool DebugWindowPartsButton::onTouchBegan(const int* xs, const int* ys, int count)
{
    return follow(xs, ys, count);
}

bool DebugWindowPartsButton::onTouchEnded(const int* xs, const int* ys, int count)
{
    const bool hit = follow(xs, ys, count);
    if (hit) {
        // A release outside the box leaves pressed_ alone, so a press not yet reported is kept.
        pressed_ = true;
    }
    return hit;
}

bool DebugWindowPartsButton::onTouchCancelled(const int* xs, const int* ys, int count)
{
    return follow(xs, ys, count);
}

bool DebugWindowPartsButton::onTouchMoved(const int* xs, const int* ys, int count)
{
    return follow(xs, ys, count);
}

std::int32_t DebugWindowPartsButton::draw()
{
    DebugWindowPartsCell::draw();
    if (!pressed_) {
        return 0;
    }
    // Cleared before returning, so one press gives a single 1, however many frames follow.
    pressed_ = false;
    return 1;
}

} // namespace dravel::fw::debug
