// TextNode: drawing the text image with its effect, gradient and ruby
// layers, the overflow marks, and the widget's shadow pass.
#include <cmath>

#include "../draw/GuiDrawTarget.h"
#include "DrawingNodeSupport.h"
#include "../text/TextNodeRendering.h"
#include "../draw/GuiDraw.h"
#include "../draw/GuiDrawAudit.h"
#include "tvn/gui/GuiServices.h"
#include "TextNode.h"

namespace tvn::gui {

namespace tr = text_render;

namespace {

using Rgba = std::array<float, 4>;

// Stands in for a missing under colour and for the plain glyphs of colour-coded text.
constexpr TextNode::Rgb kWhite{255, 255, 255};

// Maps the colour bytes to the range 0 to 1 and passes alpha through, as it is already in that
// range: {255, 51, 0} with 0.5 gives {1, 0.2, 0, 0.5}.
Rgba rgba(const TextNode::Rgb& color, float alpha)
{
    return {color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f, alpha};
}

// An image can be held before its normal layer has a texture; the drawing passes skip it until
// then.
bool hasNormalTexture(const TextNode::ImageRef& image)
{
    return image && image->layer(GuiFontSprite::kNormal).texture() != nullptr;
}

// Where and how the image goes: its origin, the transform its layers take
// and the sub-pixel flag.
struct ImagePlacement {
    // Measured in the space of the transform: the node's own space as a rule, the screen in a
    // fixed layout.
    float x = 0.0f;
    float y = 0.0f;
    Matrix4 transform;
    bool exact = false;
};

// Sets the image's scale and clip and places it in the node by the
// alignment; `divisor` is how much larger than the node the image was
// rendered.
ImagePlacement placeImage(const TextNode& node, GuiFontSprite& image, const Matrix4& matrix, float divisor)
{
    ImagePlacement placement;
    placement.transform = matrix;
    placement.exact = drawing::isSubPixel(node);
    // Undoes the enlarged rendering. A 200-pixel image with divisor 2 is drawn at 0.5, so it takes
    // 100 units and leaves 20 free in a node 120 wide.
    float scaleX = 1.0f / divisor;
    float scaleY = scaleX;
    float freeX = node.getSize()[0] - image.getWidth() * scaleX;
    float freeY = node.getSize()[1] - image.getHeight() * scaleY;
    const GuiServices* manager = node.getGuiManager();
    if (manager != nullptr && manager->isFixedLayout()) {
        // Placed on the screen directly: the node's own scale goes into the
        // image's.
        const IGuiNode::Rect& bounds = node.getScreenBounds();
        // The lengths of the matrix's first two axis vectors are the scales in x and y, whatever
        // the rotation. A length of 1.5 with divisor 2 gives 0.75. The rotation itself is not
        // carried over, as the transform becomes the identity.
        const auto& m = matrix.m;
        scaleX = std::hypot(m[0], m[1], m[2]) / divisor;
        scaleY = std::hypot(m[4], m[5], m[6]) / divisor;
        placement.x = bounds[0];
        placement.y = bounds[1];
        placement.transform = Matrix4::identity();
        // The free space has to be worked out again, now from the screen rectangle, because the
        // first values were in node units.
        freeX = (bounds[2] - bounds[0]) - image.getWidth() * scaleX;
        freeY = (bounds[3] - bounds[1]) - image.getHeight() * scaleY;
    }
    // The free space is negative when the image is larger than its box, and it is passed on
    // unclamped.
    const std::array<float, 2> offset = tr::anchorOffset(node.getAlignment(), freeX, freeY);
    placement.x += offset[0];
    placement.y += offset[1];
    // Scale and clip are state of the sprite, not arguments of its draw calls, so a pass must
    // place the image before it draws any layer.
    image.setScale(scaleX, scaleY);
    const GuiNode::IntRect& clip = node.getClipRect();
    image.setClipRect(clip[0], clip[1], clip[2], clip[3]);
    return placement;
}

} // namespace

// Paints back to front: shadow, blur, the outlines from back to front, the glyphs, then the ruby
// over its own effects. Changing that order changes what covers what. A hidden image ends the call
// at once.
void TextNode::onDraw()
{
    if (imageHidden_) {
        return;
    }
    GuiServices* manager = getGuiManager();
    countImageBytes();
    const Matrix44* matrix = drawing::drawMatrix(*this);
    // The first two factors are those the request was enlarged by. The third is the width ratio
    // found by setText, which evens out text that did not grow exactly with the widget scale.
    const float divisor = getWidgetScale() * resolutionFactor_ * widgetScaleRatio_;
    // A divisor of 0 (a widget scaled to nothing) would scale the image by infinity.
    if (hasNormalTexture(image_) && matrix != nullptr && divisor > 0.0f) {
        // The colour is read in bytes but set in fractions, hence the division. Each way out of
        // this block has to call the restore.
        const GuiColor saved = detail::drawColor();
        const auto restoreColour = [&saved] {
            detail::setDrawColor(saved.r / 255.0f, saved.g / 255.0f, saved.b / 255.0f, saved.a / 255.0f);
        };
        Matrix4 opacity = Matrix4::identity();
        // Element 15 scales alpha alone, so the node's opacity reaches the layers through the
        // colour matrix and their own colours need not include it.
        opacity.m[15] = opacity_;
        if (manager != nullptr) {
            manager->setDrawColorMatrix(opacity);
        }
        GuiFontSprite& image = *image_;
        const ImagePlacement at = placeImage(*this, image, drawing::toMatrix4(*matrix), divisor);
        if (opacity_ > 0.0f) {
            const float widget = getWidgetScale();
            DrawAudit::checkText(*this, text_, auditGlyphs_[0], auditGlyphs_[1], getSize()[0], getSize()[1],
                                 widget > 0.0f ? 1.0f / widget : 1.0f);
        }
        // Saturation is adjusted layer by layer on the colour only; alpha goes through unchanged.
        const auto colour = [this](const Rgb& color, float alpha) {
            return rgba(saturationAdjust_ ? adjustSaturation(color) : color, alpha);
        };
        bool blended = false;
        // A negative mode means no change, so a layer without a mode of its own is drawn with the
        // one an earlier layer left. The flag records whether there is anything to restore at the
        // end.
        const auto blend = [&blended](std::uint8_t code) {
            const std::int32_t mode = tr::blendModeForCode(code);
            if (mode >= 0) {
                detail::drawQueue().setBlendMode(mode);
                blended = true;
            }
        };
        const TextEffects* effects = effects_.get();
        if (effects != nullptr) {
            if (effects->shadowAlpha > 0.0f) {
                blend(shadowBlend_);
                const Rgba color = colour(effects->shadowColor, effects->shadowAlpha);
                image.drawDropShadow(at.x, at.y, effects->shadowOffsetX, effects->shadowOffsetY, color.data(),
                                     at.transform, at.exact);
            }
            if (effects->blurSize != 0) {
                blend(blurBlend_);
                // The colour array is a temporary that lives until the end of this statement, so
                // its pointer is good only during the call.
                image.drawBlur(at.x, at.y, colour(effects->blurColor, effects->blurAlpha).data(), at.transform,
                               at.exact);
            }
            if (effects->outlineEx2Size != 0) {
                blend(outlineBlend_);
                image.drawOutlineBack(at.x, at.y, colour(effects->outlineEx2Color, 1.0f).data(), at.transform,
                                      at.exact);
            }
            if (effects->outlineExSize != 0) {
                blend(outlineBlend_);
                image.drawOutlineMiddle(at.x, at.y, colour(effects->outlineExColor, 1.0f).data(), at.transform,
                                        at.exact);
            }
            if (effects->outlineSize != 0) {
                blend(outlineBlend_);
                image.drawOutline(at.x, at.y, colour(effects->outlineColor, 1.0f).data(), at.transform, at.exact);
            }
        }
        if (gradationActive_) {
            // The gradient is the whole text: no ruby, and the blend mode is
            // left as the effect layers set it. Without an effect record the
            // under colour is its default, white.
            const Rgb under = effects != nullptr ? effects->underColor : kWhite;
            const bool horizontal = effects != nullptr && effects->gradationDir != 0;
            image.drawNormalGradient(at.x, at.y, colour(color_, 1.0f).data(), colour(under, 1.0f).data(), at.transform,
                                     horizontal, at.exact);
            // This path returns early, so it has to restore the colour itself.
            restoreColour();
            return;
        }
        // Colour-coded text carries its colours; the plain glyphs stay white
        // unless the saturation adjust tints them.
        const Rgb normal = colorCoded_ && !saturationAdjust_ ? kWhite : color_;
        // No blend call precedes the plain glyphs: they use the mode the effect layers left, and
        // mainBlend_ is applied only for the ruby.
        image.drawNormal(at.x, at.y, colour(normal, 1.0f).data(), at.transform, at.exact);
        // The ruby has a shadow, a blur and the plain outline, but no middle or back outline. Its
        // effects come after the main glyphs, so they lie on top of them.
        if (effects != nullptr) {
            if (effects->shadowAlpha > 0.0f) {
                blend(shadowBlend_);
                image.drawRubyDropShadow(at.x, at.y, effects->shadowOffsetX, effects->shadowOffsetY,
                                         colour(effects->shadowColor, 1.0f).data(), at.transform, at.exact);
            }
            if (effects->blurSize != 0) {
                blend(blurBlend_);
                image.drawRubyBlur(at.x, at.y, colour(effects->blurColor, effects->blurAlpha).data(), at.transform,
                                   at.exact);
            }
            if (effects->outlineSize != 0) {
                blend(outlineBlend_);
                image.drawRubyOutline(at.x, at.y, colour(effects->outlineColor, 1.0f).data(), at.transform, at.exact);
            }
        }
        blend(mainBlend_);
        image.drawRuby(at.x, at.y, colour(color_, 1.0f).data(), at.transform, at.exact);
        restoreColour();
        // Goes back to a fixed mode, not to the one found on entry, and only if some layer changed
        // it.
        if (blended) {
            detail::drawQueue().setBlendMode(tr::kRestoredBlendMode);
        }
    }
    // The marks do not depend on the image being drawable. They use the flags left by setText or
    // checkOverflow, and their alpha follows the manager's total time.
    if (manager != nullptr && manager->isOverflowCheck() && (overflowWidth_ || overflowHeight_)) {
        const tr::OverflowPulse pulse = tr::overflowPulse(manager->getTotalTime());
        const Matrix4 world = drawing::toMatrix4(getWorldMatrix());
        const float width = getSize()[0];
        const float height = getSize()[1];
        if (overflowWidth_) {
            const auto alpha = static_cast<std::uint8_t>(pulse.redAlpha);
            GuiRect::drawColored({1.0f, 1.0f, width - 1.0f, height - 1.0f}, world, {255, 0, 0, alpha}, false);
        }
        if (overflowHeight_) {
            const auto alpha = static_cast<std::uint8_t>(pulse.yellowAlpha);
            // Inset by 2 where the red one is inset by 1, so the two do not coincide when both
            // directions overflow.
            GuiRect::drawColored({2.0f, 2.0f, width - 2.0f, height - 2.0f}, world, {255, 255, 0, alpha}, false);
        }
    }
    drawDebugArea();
}

// A reduced pass for the widget's shadow: the same placement and effect layers, but no ruby,
// gradient, blend modes or saturation adjust.
void TextNode::onDrawShadow()
{
    Matrix4 matrix;
    const float divisor = getWidgetScale() * resolutionFactor_;
    // The negated comparison also turns away a NaN divisor. shadowDrawMatrix comes last because it
    // fills the matrix, which is needed only when the other tests have passed.
    if (imageHidden_ || !hasNormalTexture(image_) || !(divisor > 0.0f) || !drawing::shadowDrawMatrix(*this, matrix)) {
        return;
    }
    Matrix44 opacity = Matrix44::identity();
    opacity.at(3, 3) = opacity_;
    drawing::applyShadowColorMatrix(*this, opacity);
    GuiFontSprite& image = *image_;
    const ImagePlacement at = placeImage(*this, image, matrix, divisor);
    const TextEffects* effects = effects_.get();
    bool anyEffect = false;
    if (effects != nullptr) {
        if (effects->shadowAlpha > 0.0f) {
            image.drawDropShadow(at.x, at.y, effects->shadowOffsetX, effects->shadowOffsetY,
                                 rgba(effects->shadowColor, effects->shadowAlpha).data(), at.transform, at.exact);
            anyEffect = true;
        }
        if (effects->blurSize != 0) {
            image.drawBlur(at.x, at.y, rgba(effects->blurColor, effects->blurAlpha).data(), at.transform, at.exact);
            anyEffect = true;
        }
        if (effects->outlineEx2Size != 0) {
            image.drawOutlineBack(at.x, at.y, rgba(effects->outlineEx2Color, 1.0f).data(), at.transform, at.exact);
            anyEffect = true;
        }
        if (effects->outlineExSize != 0) {
            image.drawOutlineMiddle(at.x, at.y, rgba(effects->outlineExColor, 1.0f).data(), at.transform, at.exact);
            anyEffect = true;
        }
        if (effects->outlineSize != 0) {
            image.drawOutline(at.x, at.y, rgba(effects->outlineColor, 1.0f).data(), at.transform, at.exact);
            anyEffect = true;
        }
    }
    // The glyphs are drawn only when no effect layer was; otherwise the effect layers alone make
    // up the shadow.
    if (!anyEffect) {
        image.drawNormal(at.x, at.y, rgba(colorCoded_ ? kWhite : color_, 1.0f).data(), at.transform, at.exact);
    }
}

} // namespace tvn::gui
