/*
 * Draws a pulsing coloured glow for the image nodes below a component. Relayout creates the
 * effector if it finds images, each update works out the current size, and the draw step, after
 * the children, hands the images and then the glow request to the effector. Nothing is drawn until
 * a relayout has found images.
 */
#include "GlowComponentNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "../node/ImageNode.h"

namespace tvn::gui {
namespace {

// Where the glow is drawn from the component's screen origin.
constexpr float kGlowOffsetX = -32.0f;
constexpr float kGlowOffsetY = -31.5f;

} // namespace

const GutElement* GlowComponentNode::loadLayout(const GutElement& element)
{
    // The base's stop element is returned unchanged. The glow's keys are looked up by name, so
    // their order in the element does not matter, and a missing key keeps the member's value.
    const GutElement* stop = ComponentNode::loadLayout(element);
    if (const GutElement* color = element.findChild(gutKey("GlowColorValue"))) {
        color_ = color->getColor(color_);
    }
    if (const GutElement* alpha = element.findChild(gutKey("GlowAlpha"))) {
        alpha_ = alpha->getFloat(1.0f);
    }
    // Written so that NaN, like any value outside (0, 1], becomes 1.
    if (!(alpha_ > 0.0f && alpha_ <= 1.0f)) {
        alpha_ = 1.0f;
    }
    if (const GutElement* size = element.findChild(gutKey("PixcelSize"))) {
        pixelSize_ = size->getInt(30);
    }
    if (const GutElement* animation = element.findChild(gutKey("GlowAnimation"))) {
        animated_ = animation->getBool(true);
    }
    if (const GutElement* period = element.findChild(gutKey("PeriodSec"))) {
        period_ = period->getFloat(3.0f);
    }
    // onUpdate divides by the period, so zero, a negative number or NaN must switch the pulse off.
    // The glow then keeps its full size: 30 pixels plus the margin of 4 gives 34.
    if (!(period_ > 0.0f)) {
        animated_ = false;
    }
    return stop;
}

GuiNode* GlowComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new GlowComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void GlowComponentNode::copyFrom(const GuiNode& source)
{
    ComponentNode::copyFrom(source);
    // The cast is a query.
    const GlowComponentNode* glow = const_cast<GuiNode&>(source).asGlowComponent();
    // A source of another kind gives only its component part. The effector, phase and current size
    // are not copied; the copy makes its own effector at relayout.
    if (glow == nullptr || glow == this) {
        return;
    }
    color_ = glow->color_;
    alpha_ = glow->alpha_;
    pixelSize_ = glow->pixelSize_;
    period_ = glow->period_;
    animated_ = glow->animated_;
}

void GlowComponentNode::onRelayoutDone()
{
    ComponentNode::onRelayoutDone();
    images_.clear();
    collectKind4Nodes(images_);
    if (!images_.empty()) {
        effector_.reset(new orlet::dw::OlGlow());
    }
    phase_ = 0.0f;
}

void GlowComponentNode::onUpdate(float dt)
{
    float size = static_cast<float>(pixelSize_);
    if (animated_) {
        phase_ += dt;
        // The remainder rather than one period less, so a step longer than
        // the period keeps the phase within it.
        if (phase_ >= period_) {
            phase_ = std::fmod(phase_, period_);
        }
        const float t = phase_ / period_;
        // Rises in the first half of the period and falls in the second. With 30 pixels and 3
        // seconds, a phase of 0.75 gives 7.5, cut to 7 and drawn as 11; 1.5 gives the peak of 15,
        // drawn as 19; 2.25 gives 11 again.
        size *= t > 0.5f ? 1.0f - t : t;
    }
    // Saturating, so the largest pixel size cannot overflow.
    const auto grown = static_cast<std::int64_t>(size) + kSizeMargin;
    currentSize_ = static_cast<std::int32_t>(std::min<std::int64_t>(grown, std::numeric_limits<std::int32_t>::max()));
}

void GlowComponentNode::onDrawAfterChildren()
{
    if (!effector_) {
        return;
    }
    // Collected again for each draw, so pointers kept from the relayout are not used after the
    // subtree changes.
    images_.clear();
    collectKind4Nodes(images_);
    // Stays true until an image is really added; skipped nodes do not use it up.
    bool first = true;
    for (IGuiNode* face : images_) {
        ImageNode* image = face->getNode() != nullptr ? face->getNode()->asImageNode() : nullptr;
        if (image == nullptr) {
            continue;
        }
        const Pair origin = image->getScreenOrigin();
        const Pair extent = image->getScreenExtent();
        effector_->addImage(origin[0], origin[1], extent[0], extent[1], image->getTexture().get(), first);
        first = false;
    }
    const Pair extent = getScreenExtent();
    orlet::dw::OlGlowRequest glow;
    glow.offsetX = kGlowOffsetX;
    glow.offsetY = kGlowOffsetY;
    glow.width = extent[0];
    glow.height = extent[1];
    // Colour bytes become fractions: 255 gives 1.0 and 51 gives 0.2.
    glow.red = color_[0] / 255.0f;
    glow.green = color_[1] / 255.0f;
    glow.blue = color_[2] / 255.0f;
    glow.alpha = alpha_;
    // The size from the last update, with the margin already added.
    glow.size = currentSize_;
    effector_->drawGlow(glow);
}

} // namespace tvn::gui
