// The scroll view's zoom mode: the view's first image node is fitted to the
// frame and enlarged in a fixed number of steps by the wheel or by calls,
// until at the last step it fills the frame on both axes.
#include "ScrollviewComponentNode.h"

#include <algorithm>
#include <array>
#include <vector>

#include "tvn/gui/GuiServices.h"
#include "tvn/gui/IGuiImageNode.h"

namespace tvn::gui {

namespace {

constexpr std::int32_t kMaxZoomStepCount = 127;

// The factor of zoom step `step` of `steps` when the fitted image must grow
// by `fill` to cover the other axis too: 1 at step 0, `fill` at the last.
float zoomFactor(float fill, std::int32_t steps, std::int32_t step)
{
    return fill > 1.0f ? (fill - 1.0f) / static_cast<float>(steps) * static_cast<float>(step) + 1.0f : 1.0f;
}

} // namespace

void ScrollviewComponentNode::setZoomMode(bool on)
{
    if (zoomMode_ == on) {
        return;
    }
    zoomMode_ = on;
    setRecoilDisabled(on);
    setCollisionFlag(on);
    if (on) {
        refreshZoomLayout();
        return;
    }
    const Pair size = getLayoutSize();
    setPositionOffset(0.0f, 0.0f);
    setSizeAll(size[0], size[1]);
}

void ScrollviewComponentNode::onRefresh(bool /*flag*/)
{
    if (zoomMode_) {
        refreshZoomLayout();
    }
}

// The frame takes at least the screen's height (in design units), centred
// on its layout place, so a picture can be shown as tall as the screen.
void ScrollviewComponentNode::refreshZoomLayout()
{
    GuiServices* manager = getGuiManager();
    if (manager == nullptr) {
        return;
    }
    const std::array<std::int32_t, 4> screen = manager->getScreenRect();
    const float screenHeight = static_cast<float>(
        static_cast<std::int32_t>(static_cast<float>(screen[3] - screen[1]) / getWidgetScale() + 0.5f));
    const Pair layout = getLayoutSize();
    float height = layout[1];
    if (screenHeight >= layout[1]) {
        setPositionOffset(0.0f, -(screenHeight - layout[1]) * 0.5f);
        height = screenHeight;
    } else {
        setPositionOffset(0.0f, 0.0f);
    }
    setSizeAll(layout[0], height);
}

std::int32_t ScrollviewComponentNode::applyZoom()
{
    if (!zoomMode_ || view_ == nullptr) {
        return 0;
    }
    std::vector<GuiNode*> images;
    view_->collectNodesByTag(GuiNodeKind::Image, orlet::OlQID(), images);
    if (images.empty()) {
        return 0;
    }
    GuiNode& image = *images.front();
    std::int32_t pixelWidth = 0;
    std::int32_t pixelHeight = 0;
    image.asImageFace()->getImageSize(pixelWidth, pixelHeight);
    // A picture not loaded yet has no size to fit; dividing by it would
    // leave the image and the view at infinite or undefined sizes.
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        return 0;
    }
    const float iw = static_cast<float>(pixelWidth);
    const float ih = static_cast<float>(pixelHeight);
    const Pair before = image.getSize();
    const Pair frame = getSize();
    const float sx = frame[0] / iw;
    const float sy = frame[1] / ih;
    const std::int32_t steps = zoomStepCount_ > 0 ? zoomStepCount_ : 1;

    Pair base{};
    Pair size{};
    if (sx < sy) {
        base = {iw * sx, ih * sx};
        const float factor = zoomFactor(frame[1] / base[1], steps, zoomStep_);
        size = {base[0] * factor, base[1] * factor};
        image.setPosition(0.0f, (frame[1] - size[1]) * 0.5f);
    } else {
        base = {iw * sy, ih * sy};
        const float factor = zoomFactor(frame[0] / base[0], steps, zoomStep_);
        size = {base[0] * factor, base[1] * factor};
        image.setPosition((frame[0] - size[0]) * 0.5f, 0.0f);
    }
    image.setSize(size[0], size[1]);
    const Pair extent = view_->getChildrenExtent();
    view_->setSize(extent[0], extent[1]);
    updateAxes();

    // Centred on the enlargement, unless the user scrolled away from the
    // centre: then the scroll keeps its proportion to the image.
    Pair position{-(size[0] - base[0]) * 0.5f, -(size[1] - base[1]) * 0.5f};
    if (zoomStep_ > 1) {
        Pair current{};
        getScrollPosition(current[0], current[1]);
        for (std::size_t axis = 0; axis < 2; ++axis) {
            // An image without a size before gives no proportion to keep.
            if (before[axis] > 0.0f && current[axis] != -(before[axis] - frame[axis]) * 0.5f) {
                position[axis] = size[axis] / before[axis] * current[axis];
            }
        }
    }
    setScrollPosition(position[0], position[1]);
    return 1;
}

void ScrollviewComponentNode::stepZoom(std::int32_t value)
{
    if (value != 0) {
        stepZoomBy(static_cast<float>(value));
    } else {
        zoomStep_ = 0;
    }
}

void ScrollviewComponentNode::setZoomStepCount(std::int32_t count)
{
    zoomStepCount_ = static_cast<std::int8_t>(std::clamp(count, 1, kMaxZoomStepCount));
}

// One step per call whatever the size of `value`: one wheel event, one step,
// a fraction of a wheel unit included.
void ScrollviewComponentNode::stepZoomBy(float value)
{
    if (value == 0.0f) {
        return;
    }
    const std::int32_t step =
        value < 0.0f ? std::max(zoomStep_ - 1, 0) : std::min(zoomStep_ + 1, std::int32_t{zoomStepCount_});
    if (step == zoomStep_) {
        return;
    }
    zoomStep_ = static_cast<std::int8_t>(step);
    applyZoom();
}

} // namespace tvn::gui
