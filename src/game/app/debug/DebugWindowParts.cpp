/*
 * Implements the labels of a debug window: text, position, size and margin live in the base, and
 * the subclasses choose colours and react to touches. setup must come before fitWidth, since the
 * width and margin are computed from the stored text. A button records hover and click in forward,
 * and its draw later shows the first and reports the second.
 */
#include "game/app/debug/DebugWindowParts.h"

#include <cstring>

#include "game/app/debug/DebugString.h"
#include "orlet/OlSharedString.h"

namespace mirel::app::debug {
namespace {

constexpr std::uint32_t kTitleColour = 0xff70ffff;
constexpr std::uint32_t kCellColour = 0xffc0c0c0;
constexpr std::uint32_t kHoveredColour = 0xffffffff;
constexpr std::uint32_t kHoveredBox = 0xff301010;

void releaseText(orlet::OlSharedString* text)
{
    if (text != nullptr) {
        orlet::OlSharedString::release(text);
    }
}

} // namespace

DebugWindowPartsBase::~DebugWindowPartsBase()
{
    releaseText(text_);
}

void DebugWindowPartsBase::setup(std::int16_t x, std::int16_t y, const char* text)
{
    // The new text is made before the old one is released, so a label can be given its own current
    // text.
    orlet::OlSharedString* copy = orlet::OlSharedString::create(text, false);
    releaseText(text_);
    text_ = copy;
    x_ = x;
    y_ = y;
    // Reads the text just stored, so this has to follow the assignment to text_.
    width_ = static_cast<std::int16_t>(kCharacterWidth * textLength());
    height_ = kHeight;
}

void DebugWindowPartsBase::fitWidth(std::int32_t characters)
{
    const std::int32_t length = textLength();
    // A text that already fills the width keeps its present width and margin. Otherwise, 4 bytes
    // in 10 characters give a width of 160 and a margin of (160 - 64) >> 1 = 48.
    if (length >= characters) {
        return;
    }
    width_ = static_cast<std::int16_t>(kCharacterWidth * characters);
    margin_ = static_cast<std::int16_t>((kCharacterWidth * characters - kCharacterWidth * length) >> 1);
    height_ = kHeight;
}

void DebugWindowPartsBase::moveTo(std::int16_t x, std::int16_t y)
{
    x_ = x;
    y_ = y;
}

const char* DebugWindowPartsBase::text() const
{
    return text_ != nullptr ? text_->c_str() : "";
}

std::int32_t DebugWindowPartsBase::textLength() const
{
    // Counts bytes, so a multi-byte character widens the label by 16 pixels for each of its bytes.
    return static_cast<std::int32_t>(std::strlen(text()));
}

std::int32_t DebugWindowPartsBase::drawLabel(std::uint32_t textColour, std::uint32_t boxColour) const
{
    DebugString::drawLabel(x_, y_, text(), margin_, textColour, boxColour);
    return 0;
}

std::int32_t DebugWindowPartsCell::draw()
{
    return isHovered() ? drawLabel(kHoveredColour, kHoveredBox) : drawLabel(kCellColour, 0);
}

std::int32_t DebugWindowPartsTitle::draw()
{
    return drawLabel(kTitleColour, 0);
}

bool DebugWindowPartsButton::forward(DebugTouchHandler handler, const std::int32_t* xs, const std::int32_t* ys,
                                     std::int32_t count, std::int32_t offsetX, std::int32_t offsetY)
{
    if (count <= 0) {
        return false;
    }
    const std::int32_t px = xs[0] - offsetX;
    const std::int32_t py = ys[0] - offsetY;
    const bool hit = px >= x() && px < x() + width() && py >= y() && py < y() + height();
    hovered_ = hit ? 1 : 0;
    // Every kind of touch updates the hover, but only the end of one sets the click.
    if (hit && handler == &DebugTouchEvent::onTouchEnd) {
        clicked_ = 1;
    }
    return hit;
}

std::int32_t DebugWindowPartsButton::draw()
{
    DebugWindowPartsCell::draw();
    if (clicked_ == 0) {
        return 0;
    }
    // A flag and not a counter: several clicks between two draws are reported once.
    clicked_ = 0;
    return 1;
}

} // namespace mirel::app::debug
