// What a scroll bar does with the events of its knob, its track and its
// scroll view, and its fading.
//
// Sections: knob size and position; dragging the knob; page requests; show
// and hide requests; fading.
#include "ScrollbarComponentNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "../node/NodeTransformMath.h"
#include "ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiServices.h"

namespace tvn::gui {
namespace {

// 0 at the start of a fade's time, 1 at its end, along a quarter sine.
float fadeAlpha(float timer)
{
    return std::sin((timer / ScrollbarComponentNode::kFadeSeconds - 1.0f) * std::numbers::pi_v<float> * 0.5f) + 1.0f;
}

} // namespace

// --- Knob size and position ----------------------------------------------------

void ScrollbarComponentNode::onScrollAreaChanged(IGuiScrollviewComponent* /*node*/, float frameWidth, float frameHeight,
                                                 float contentWidth, float contentHeight)
{
    if (knob_ == nullptr) {
        return;
    }
    const float ratio = vertical_ ? frameHeight / contentHeight : frameWidth / contentWidth;
    // Written so that a content of size 0 (no number) counts as fitting too.
    if (!(ratio < 1.0f)) {
        hide(true);
        return;
    }
    const std::size_t a = axis();
    Pair size = knob_->getSize();
    size[a] = std::max(getSize()[a] * ratio, knobMinimumSize_[a]);
    knob_->setSize(size[0], size[1]);
    if (const GuiServices* manager = getGuiManager(); manager == nullptr || !manager->isComponentLocked()) {
        for (GuiNode* child = knob_->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
            if (child->isFit()) {
                child->markRelayoutRecursive();
            }
        }
    }
    show(true);
}

void ScrollbarComponentNode::onScrolled(IGuiScrollviewComponent* /*node*/, float ratioX, float ratioY)
{
    if (knob_ == nullptr) {
        return;
    }
    const std::size_t a = axis();
    Pair position = knob_->getPosition();
    position[a] = (getSize()[a] - knob_->getSize()[a]) * (vertical_ ? ratioY : ratioX);
    knob_->setPosition(position[0], position[1]);
}

// --- Dragging the knob -----------------------------------------------------------

bool ScrollbarComponentNode::isDragging() const
{
    const CollisionNode* hit = knob_ != nullptr ? knob_->getCollisionNode() : nullptr;
    return hit != nullptr && hit->isFocused();
}

void ScrollbarComponentNode::onButtonDown(IGuiButtonComponent* /*button*/, const orlet::OlQID& /*param*/,
                                          std::int32_t x, std::int32_t y)
{
    if (CollisionNode* hit = knob_ != nullptr ? knob_->getCollisionNode() : nullptr) {
        hit->setFocus(true, false);
    }
    requestFade(true);
    dragPoint_ = {static_cast<float>(x), static_cast<float>(y)};
}

void ScrollbarComponentNode::onButtonMove(IGuiButtonComponent* /*button*/, std::int32_t x, std::int32_t y)
{
    if (knob_ == nullptr) {
        return;
    }
    const float dx = static_cast<float>(x) - dragPoint_[0];
    const float dy = static_cast<float>(y) - dragPoint_[1];
    dragPoint_ = {static_cast<float>(x), static_cast<float>(y)};
    // A direction: the inverse's translation does not apply. A knob whose
    // matrix has no inverse takes the screen movement as it is.
    orlet::dw::Matrix44 inverse = orlet::dw::Matrix44::identity();
    node_transform::invertAffine(knob_->getWorldMatrix(), inverse);
    const int row = static_cast<int>(axis());
    moveKnob(inverse.at(row, 0) * dx + inverse.at(row, 1) * dy);
}

void ScrollbarComponentNode::onButtonEnd(IGuiButtonComponent* /*button*/)
{
    if (CollisionNode* hit = knob_ != nullptr ? knob_->getCollisionNode() : nullptr) {
        hit->setFocus(false, false);
    }
    requestFade(false);
}

void ScrollbarComponentNode::moveKnob(float delta)
{
    const std::size_t a = axis();
    const float track = getSize()[a];
    const float knob = knob_->getSize()[a];
    Pair position = knob_->getPosition();
    const float move = delta > 0.0f ? std::min(delta, track - (knob + position[a])) : std::max(delta, -position[a]);
    position[a] += move;
    knob_->setPosition(position[0], position[1]);
    // A knob as long as its track has nowhere to go: it stands at the start
    // rather than reporting a ratio that is no number.
    const float freeLength = track - knob;
    const float ratio = freeLength > 0.0f ? position[a] / freeLength : 0.0f;
    listeners_.forEach([this, ratio](IGuiScrollbarListener& listener) { listener.onScrollbarMoved(this, ratio); });
}

// --- Page requests -----------------------------------------------------------------

void ScrollbarComponentNode::onClicked(CollisionNode* node, std::int32_t x, std::int32_t y)
{
    const GuiServices* manager = getGuiManager();
    if ((manager != nullptr && manager->isScrollbarAlwaysShown()) || node == nullptr || !alwaysVisible_ ||
        knob_ == nullptr) {
        return;
    }
    const std::size_t a = axis();
    const float start = knob_->getScreenOrigin()[a];
    const float end = start + knob_->getSize()[a];
    const float at = static_cast<float>(vertical_ ? y : x);
    if (at < start || at > end) {
        const bool towardStart = at < start;
        listeners_.forEach(
            [this, towardStart](IGuiScrollbarListener& listener) { listener.onScrollbarPage(this, towardStart); });
    }
}

// --- Show and hide requests ----------------------------------------------------------

void ScrollbarComponentNode::requestFade(bool show)
{
    if (!pointerOver_) {
        fadeState_ = show ? kFadeShowRequested : kFadeHideRequested;
    }
}

void ScrollbarComponentNode::onTouchBegan(IGuiScrollviewComponent* /*node*/)
{
    requestFade(true);
}

void ScrollbarComponentNode::onScrollEnded(IGuiScrollviewComponent* /*node*/)
{
    requestFade(false);
}

void ScrollbarComponentNode::setPointerOver(bool over)
{
    if (alwaysVisible_) {
        return;
    }
    pointerOver_ = over;
    if (over && fadeState_ != kFadeShown) {
        fadeState_ = kFadeShowRequested;
    } else if (!over && fadeState_ != kFadeIdle) {
        fadeState_ = kFadeHideRequested;
    }
}

// --- Fading ----------------------------------------------------------------------------

void ScrollbarComponentNode::onPreUpdate(float dt)
{
    if (alwaysVisible_) {
        return;
    }
    switch (fadeState_) {
    case kFadeShowRequested:
        fadeTimer_ = std::min(dt, kFadeSeconds);
        fadeState_ = kFadeShown;
        setAlpha(fadeAlpha(fadeTimer_));
        break;
    case kFadeHideRequested:
        // The fade-out goes back along the fade-in from where it is; a hold
        // (whose timer counts seconds of its own) fades out from full.
        fadeTimer_ = std::min(fadeTimer_, kFadeSeconds);
        fadeState_ = kFadeFadingOut;
        setAlpha(fadeAlpha(fadeTimer_));
        break;
    case kFadeShown:
        fadeTimer_ = std::min(fadeTimer_ + dt, kFadeSeconds);
        setAlpha(fadeAlpha(fadeTimer_));
        break;
    case kFadeFadingOut:
        fadeTimer_ -= dt;
        if (fadeTimer_ <= 0.0f) {
            fadeTimer_ = 0.0f;
            fadeState_ = kFadeIdle;
        }
        setAlpha(fadeAlpha(fadeTimer_));
        break;
    case kFadeHolding:
        fadeTimer_ -= dt;
        if (fadeTimer_ <= 0.0f) {
            fadeTimer_ = kFadeSeconds;
            fadeState_ = kFadeFadingOut;
        }
        setAlpha(1.0f);
        break;
    default:
        break;
    }
}

} // namespace tvn::gui
