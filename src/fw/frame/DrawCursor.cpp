// DrawCursor: the fade every cursor shares, the per-frame step of the current
// image and animation, and the records the GUI draws from. Reading the
// configuration is DrawCursor_config.cpp.
#include "dravel/fw/frame/DrawCursor.h"

#include "fw/frame/MarkImage.h"

namespace dravel::fw::frame {
namespace {

// One fade for the whole program: every cursor shows and hides together.
std::int32_t sharedFadeState = kMarkHidden;

} // namespace

DrawCursor::DrawCursor(std::string_view configDirectory, std::string_view configName, int width, int height)
    : screenWidth_(width), screenHeight_(height)
{
    // The qualified name calls this class's own load. It also publishes the records, so the GUI
    // has them before the first update.
    DrawCursor::load(configDirectory, configName, width, height);
}

DrawCursor::~DrawCursor() = default;

std::int32_t DrawCursor::fadeState()
{
    return sharedFadeState;
}

bool DrawCursor::hasVisual() const
{
    // A nonzero back alpha limit counts as something to show even when no image has a texture.
    if (backAlphaMax_ != 0.0f) {
        return true;
    }
    for (const CursorImage& image : images_) {
        if (image.texture) {
            return true;
        }
    }
    return false;
}

bool DrawCursor::isVisible() const
{
    // Tests the levels that update() writes, not the shared fade state.
    if (backAlpha_ != 0.0f) {
        return true;
    }
    for (const CursorImage& image : images_) {
        if (image.fadeAlpha != 0.0f) {
            return true;
        }
    }
    return false;
}

void DrawCursor::show(bool immediate)
{
    // The state passed in belongs to the whole program, while the timings inside fade_ belong to
    // this cursor.
    fade_.show(sharedFadeState, immediate);
}

void DrawCursor::hide(bool immediate)
{
    fade_.hide(sharedFadeState, immediate);
}

tvn::gui::GuiCursorOffset DrawCursor::getHotspot() const
{
    return {static_cast<float>(hotspotX_), static_cast<float>(hotspotY_), 0.0f, 1.0f};
}

const tvn::gui::GuiCursorSprite* DrawCursor::firstImage() const
{
    // Points at a member that publish() refills in place, so the address stays the same from frame
    // to frame.
    return images_.empty() ? nullptr : &firstSprite_;
}

void DrawCursor::update(float dt)
{
    // The fade is stepped first: its result decides whether the levels are rewritten and whether
    // anything animates in this frame.
    const MarkFade::Step step = fade_.step(sharedFadeState, dt);
    if (step.fadeInStarted) {
        // The move keeps its clock across fades.
        patternTimer_ = 0.0f;
        currentPattern_ = 0;
        rotationTimer_ = 0.0f;
        angle_ = 0.0f;
    }
    // Without a level the alphas keep their last values. With an alphaMax of 0.8, a level of 0.5
    // gives a fadeAlpha of 0.4.
    if (step.hasLevel) {
        backAlpha_ = step.level * backAlphaMax_;
        for (CursorImage& image : images_) {
            image.fadeAlpha = step.level * image.alphaMax;
        }
    }
    if (step.animates) {
        const ModeSelect& select = modeSelect_[static_cast<std::size_t>(mode_)];
        // Indexes past the lists are a configuration error: that part does
        // not step.
        if (select.image >= 0 && static_cast<std::size_t>(select.image) < images_.size()) {
            stepImage(images_[static_cast<std::size_t>(select.image)], step.dt);
        }
        // Cleared first, so that a mode without an animation, or with an empty move list, is drawn
        // without an offset.
        moveX_ = 0.0f;
        moveY_ = 0.0f;
        if (select.animation >= 0 && static_cast<std::size_t>(select.animation) < animations_.size()) {
            stepAnimation(animations_[static_cast<std::size_t>(select.animation)], step.dt);
        }
    }
    publish();
}

void DrawCursor::stepImage(CursorImage& image, float dt)
{
    if (image.patternSec != 0.0f) {
        patternTimer_ += dt;
        const std::int32_t cells = marks::takePeriods(patternTimer_, image.patternSec, image.patterns);
        // Guards the modulo against a sheet without cells. With 4 patterns, cell 3 advanced by 2
        // wraps to cell 1.
        if (image.patterns > 0) {
            currentPattern_ = (currentPattern_ + cells) % image.patterns;
        }
    }
    // The blink clock is kept in the image, unlike the pattern clock, which the cursor holds once
    // for its images.
    if (image.blinkSec != 0.0f) {
        image.blinkTimer += dt;
        marks::takePeriods(image.blinkTimer, image.blinkSec, 0);
        image.blinkAlpha =
            marks::blinkAlpha(image.blinkTimer, image.blinkSec, image.blinkAlphaBegin, image.blinkAlphaEnd);
    }
    image.drawOffsetX = static_cast<float>(image.offsetX);
    image.drawOffsetY = static_cast<float>(image.offsetY);
}

void DrawCursor::stepAnimation(const CursorAnimation& animation, float dt)
{
    if (!animation.moves.empty()) {
        moveTimer_ += dt;
        // The total is above 0 here, because readAnimation() empties a move list whose seconds do
        // not add up to a positive time.
        marks::takePeriods(moveTimer_, animation.totalMoveSec, 0);
        // Each move starts where the one before ended, so the offsets add up
        // along the sequence; past the last move the cursor stays at its end.
        float remaining = moveTimer_;
        float startX = 0.0f;
        float startY = 0.0f;
        for (const MoveStep& move : animation.moves) {
            const float endX = startX + move.x;
            const float endY = startY + move.y;
            // With moves of 0.5 s to x +12 and 0.5 s to x -12, a timer at 0.75 passes the first
            // move with 0.25 left; the second then eases from 12 to 0 at t = 0.5.
            if (move.sec >= remaining || &move == &animation.moves.back()) {
                // A move without a duration jumps to its end, which also avoids a division by
                // zero.
                const float t = move.sec > 0.0f && remaining < move.sec ? remaining / move.sec : 1.0f;
                moveX_ = tvn::gui::easeValue(move.type, startX, endX, t);
                moveY_ = tvn::gui::easeValue(move.type, startY, endY, t);
                break;
            }
            remaining -= move.sec;
            startX = endX;
            startY = endY;
        }
    }
    // The turn comes from the first entry; if that lasts 0 seconds, angle_ keeps its last value.
    if (!animation.rotations.empty() && animation.rotations.front().sec != 0.0f) {
        const RotationStep& turn = animation.rotations.front();
        rotationTimer_ += dt;
        marks::takePeriods(rotationTimer_, turn.sec, 0);
        angle_ = marks::turnAngle(rotationTimer_, turn.sec, turn.inverse);
    }
}

void DrawCursor::publish()
{
    // Without images the sprite record is left as it was, and firstImage() returns null instead of
    // it.
    if (!images_.empty()) {
        const CursorImage& image = images_.front();
        // The record borrows the texture through a raw pointer. The image in images_ keeps its own
        // hold on it, so the record must not outlive that image.
        firstSprite_ = {image.texture.get(), image.offsetX,   image.offsetY,    image.patternWidth, image.patternHeight,
                        image.patternsX,     image.patternsY, image.blinkAlpha, image.fadeAlpha};
    }
    drawnState_.x = position_[0];
    drawnState_.y = position_[1];
    drawnState_.scale = scale_;
    drawnState_.opacity = alpha_;
    drawnState_.offsetX = moveX_;
    drawnState_.offsetY = moveY_;
    drawnState_.chipIndex = currentPattern_;
    drawnState_.angle = angle_;
}

} // namespace dravel::fw::frame
