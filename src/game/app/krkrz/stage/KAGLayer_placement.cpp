// Where a layer stands: its virtual position by code or coordinates, the
// image offset, and the screen position the renderer's values give it.
#include "game/app/krkrz/stage/KAGLayer.h"

#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/stage/KagStageServices.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

constexpr std::int32_t kOverscanWidth = 2040;
constexpr std::int32_t kOverscanHeight = 1200;
// Overscan reaches this far past the window's edges; coded layers stand
// this far below the bottom unless their image is exactly window-sized.
constexpr float kOverscanMargin = 60.0f;

// Placement is reckoned in the pixels of the undivided screen (the
// renderer's factors, the overscan sizes and margin), while a resolution
// divisor shrinks the screen buffers and the pictures alike: those terms
// shrink with them by this factor (1 without a divisor).
float placementScale()
{
    return Renderer::values().renderScale;
}

// An overscan side as the loader delivers it under the divisor.
std::int32_t scaledSide(std::int32_t side, float scale)
{
    // The product is cut toward zero: at scale 0.5 the sides 2040 and 1200 become 1020 and 600.
    // computeAnchor compares for equality, so an image one pixel off does not count as overscan.
    return static_cast<std::int32_t>(static_cast<float>(side) * scale);
}

// Image offsets follow the story modes 0 and 1 only.
bool storyModeTakesOffset()
{
    const std::int32_t mode = KagStageServices::installed().runtimeStage().storymode_;
    return mode == 0 || mode == 1;
}

} // namespace

// A code without a column of its own, 0 included, stands at the middle, 400. Only x carries
// meaning here; setPosCode passes y 0 itself.
KAGPoint KAGLayer::posCodeToX(std::uint16_t code)
{
    switch (code) {
    case 'l':
        return {200.0f, 0.0f};
    case 'L':
        return {300.0f, 0.0f};
    case 'R':
        return {500.0f, 0.0f};
    case 'r':
        return {600.0f, 0.0f};
    default:
        return {400.0f, 0.0f};
    }
}

// The first mesh speaks for the whole layer; without meshes the side is 0.
std::int32_t KAGLayer::getImageWidth() const
{
    return meshes_.empty() ? 0 : meshes_[0]->width();
}

std::int32_t KAGLayer::getImageHeight() const
{
    return meshes_.empty() ? 0 : meshes_[0]->height();
}

float KAGLayer::getCenterX() const
{
    return screenx_ + static_cast<float>(getImageWidth()) / 2.0f;
}

// Code 0 and 'a' stand by coordinates and can only gain the overscan flags. Any other code ties
// the layer to the bottom of the screen buffer. The result depends on the present image size, so
// it must be worked out again after the image changes.
KAGAnchor KAGLayer::computeAnchor() const
{
    const std::int32_t iw = getImageWidth();
    const std::int32_t ih = getImageHeight();
    const float scale = placementScale();
    KAGAnchor anchor;
    anchor.wideX = iw == scaledSide(kOverscanWidth, scale);
    anchor.tallY = ih == scaledSide(kOverscanHeight, scale);
    if (poscode_ == 0 || poscode_ == 'a') {
        return anchor;
    }
    const RendererScreen& screen = Renderer::screen();
    anchor.coded = true;
    // At scale 1, an image 500 high on a target 600 high gets y 100, then 160 with the margin. An
    // image of exactly the target size stays at 0.
    anchor.y = static_cast<float>(screen.targetHeight - ih);
    if (iw != screen.targetWidth || ih != screen.targetHeight) {
        anchor.y += kOverscanMargin * scale;
    }
    // The code alone places the layer, so toScreenPosition must not also draw it back by the
    // overscan margin.
    anchor.wideX = false;
    anchor.tallY = false;
    return anchor;
}

// Turns a virtual point into buffer pixels and records the mode, which updateScreenPosition uses
// again later. The caller has to store the result in screenx_ and screeny_ itself.
KAGPoint KAGLayer::toScreenPosition(KAGPoint point, std::uint8_t mode)
{
    local_->posmode_ = mode;
    const RendererScreen& screen = Renderer::screen();
    const KAGAnchor anchor = computeAnchor();
    // ax and ay are in buffer pixels already (image size, buffer height).
    float ax = anchor.coded ? -static_cast<float>(getImageWidth()) / 2.0f : 0.0f;
    float ay = anchor.y;
    const auto ox = static_cast<float>(screen.contentOffsetX);
    const float scale = placementScale();
    KAGPoint out;
    // Mode 1 takes no account of the overscan flags, so even an overscan-sized picture is not
    // drawn back by the margin.
    if (mode == 1) {
        out.x = ax + (point.x * screen.contentScaleX + ox) * scale;
        out.y = ay + point.y * screen.scaleY * scale;
    } else if (mode == 3) {
        // The content offset fades with x: it counts in full at 0, cancels out at 400 and is
        // subtracted in full at 800.
        out.x = ax + (kOverscanMargin + ox + point.x * screen.windowScaleX - point.x * ox / 400.0f) * scale;
        out.y = ay + (kOverscanMargin + point.y * screen.windowScaleX) * scale;
    } else {
        // An overscan-wide picture spans the window and its margins, so the content offset is left
        // out: at scale 1, x 0 lands at -60.
        if (anchor.wideX) {
            ax -= kOverscanMargin * scale;
            out.x = ax + point.x * screen.windowScaleX * scale;
        } else {
            out.x = ax + (point.x * screen.contentScaleX + ox) * scale;
        }
        if (anchor.tallY) {
            ay -= kOverscanMargin * scale;
        }
        out.y = ay + point.y * screen.scaleY * scale;
    }
    // The origin is taken off last, whatever the mode. Its y factor follows the texture:
    // windowScaleX when there is none or it is marked scaled, scaleY otherwise.
    if (affine_) {
        const std::shared_ptr<ComponentTexture> texture = getTexture(0);
        const float yFactor = !texture || texture->scaled ? screen.windowScaleX : screen.scaleY;
        out.x -= originx_ * originscale_ * screen.contentScaleX * scale;
        out.y -= originy_ * originscale_ * yFactor * scale;
    }
    return out;
}

// x_ and y_ keep the values as given, while the virtual pair holds the same place without a code,
// from which a continuous move starts. The anchor comes from poscode_, not from the parameter, so
// callers set poscode_ first.
void KAGLayer::setPosition(std::uint16_t poscode, float x, float y)
{
    (void)poscode;
    x_ = x;
    y_ = y;
    local_->virtualx_ = x;
    local_->virtualy_ = y;
    const KAGAnchor anchor = computeAnchor();
    if (anchor.coded) {
        const RendererScreen& screen = Renderer::screen();
        // With a content offset of 100 and an inverse scale of 0.5, x 400 becomes a virtual 350.
        local_->virtualx_ += (0.0f - static_cast<float>(screen.contentOffsetX)) * screen.inverseContentScaleX;
        // anchor.y is in buffer pixels and already shrunk by the divisor; the division undoes that
        // before the change to virtual units.
        local_->virtualy_ += anchor.y / placementScale() * screen.inverseScaleY;
    }
}

// Outside story modes 0 and 1 the earlier offset stays. The position is set again even so, since a
// coded layer's anchor depends on the image height.
void KAGLayer::applyImageOffset(const std::shared_ptr<ComponentTexture>& texture)
{
    if (storyModeTakesOffset()) {
        const float correction = texture ? texture->correction : 0.0f;
        // toScreenPosition multiplies by the content scale, which the inverse cancels beforehand:
        // with scale 2 and correction 10 the offset is -5 and comes out as -10 buffer pixels at
        // render scale 1.
        imageoffsetx_ = -correction * (poscode_ != 0 ? Renderer::screen().inverseContentScaleX : 1.0f);
    }
    setPosition(poscode_, x_, y_);
    updateScreenPosition();
}

void KAGLayer::setPosCode(std::uint16_t code, float offset, bool apply)
{
    // The code must be in place before setPosition, which reads it through computeAnchor.
    poscode_ = code;
    setPosition(code, posCodeToX(code).x, 0.0f);
    if (storyModeTakesOffset()) {
        imageoffsetx_ = offset * (code != 0 ? Renderer::screen().inverseContentScaleX : 1.0f);
    }
    local_->posmode_ = 2;
    // Without apply, screenx_ and screeny_ keep their old values until a later update.
    if (apply) {
        updateScreenPosition();
    }
}

void KAGLayer::setPosCodeWithImageOffset(std::uint16_t code)
{
    const std::shared_ptr<ComponentTexture> texture = getTexture(0);
    setPosCode(code, texture ? -texture->correction : 0.0f, true);
}

// Coordinates replace a position code, except that 'a' is kept because it stands by coordinates
// too.
void KAGLayer::placeAt(float x, float offset, float y, std::uint8_t mode)
{
    if (poscode_ != 'a') {
        poscode_ = 0;
    }
    local_->posmode_ = mode;
    if (storyModeTakesOffset()) {
        imageoffsetx_ = offset * (poscode_ == 'a' ? Renderer::screen().inverseContentScaleX : 1.0f);
    }
    // The stored offset is passed, not the argument, so outside story modes 0 and 1 the offset
    // from before still applies.
    moveTo(x, imageoffsetx_, y, mode);
}

void KAGLayer::placeAtMode3(float x, float y)
{
    placeAt(x, 0.0f, y, 3);
}

// The offset shifts the screen position only. x_ stays bare, because updateScreenPosition adds
// imageoffsetx_ to it again.
void KAGLayer::moveTo(float x, float offset, float y, std::uint8_t mode)
{
    setPosition(poscode_, x, y);
    const KAGPoint screen = toScreenPosition({x + offset, y}, mode);
    screenx_ = screen.x;
    screeny_ = screen.y;
}

// Only the horizontal screen position changes, so the y passed on does not matter. The offset is
// stored in any story mode, and the placement mode becomes 2.
void KAGLayer::setLeft(float x, float offset)
{
    poscode_ = 0;
    setPosition(0, x, y_);
    imageoffsetx_ = offset;
    screenx_ = toScreenPosition({x + offset, 0.0f}, 2).x;
}

// Mirrors setLeft for the vertical: the code is dropped, while screenx_ and the image offset stay.
void KAGLayer::setTop(float y)
{
    poscode_ = 0;
    setPosition(0, x_, y);
    screeny_ = toScreenPosition({0.0f, y}, 2).y;
}

void KAGLayer::updateScreenPosition()
{
    const KAGPoint screen = toScreenPosition({imageoffsetx_ + x_, y_}, local_->posmode_);
    screenx_ = screen.x;
    screeny_ = screen.y;
}

void KAGLayer::setPlacementMode(std::uint8_t mode)
{
    local_->posmode_ = mode;
}

std::uint8_t KAGLayer::placementMode() const
{
    return local_->posmode_;
}

// zoom is kept apart from option.magnify. When a move starts and the option in force gives a
// magnify, that value replaces zoom_.
void KAGLayer::setMagnify(const MagnifyOption& option, float zoom)
{
    local_->magnify_ = option;
    zoom_ = zoom;
}

const MagnifyOption& KAGLayer::magnify() const
{
    return local_->magnify_;
}

} // namespace mirel::app::krkrz
