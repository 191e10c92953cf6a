// ImageAsset: design pixels to texture pixels, and the draws.
#include <utility>

#include "orlet/OlLogger.h"
#include "GuiAtlasInfo.h"
#include "../draw/GuiDraw.h"
#include "../draw/GuiImageResource.h"
#include "tvn/gui/GuiImageUtil.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/ImageAsset.h"
#include "GuiTexture.h"

namespace tvn::gui {
namespace {

// In chiplessRect an all-zero source stands for the whole image.
bool isAllZeroRect(const GuiRectF& r)
{
    return r.x0 == 0.0f && r.y0 == 0.0f && r.x1 == 0.0f && r.y1 == 0.0f;
}

GuiRectF movedBy(GuiRectF r, float dx, float dy)
{
    return {r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy};
}

// A texture object can be held while its kind is still kNotLoaded, so a non-null pointer alone is
// not enough to draw.
bool isTextureReady(const std::shared_ptr<GuiTexture>& texture)
{
    return texture != nullptr && texture->getKind() != GuiTexture::kNotLoaded;
}

} // namespace

// Source rectangle in texture pixels. Without chips, chip and useSource have no effect. Chip (88,
// 0) of 88 by 88 in a scale-2 file becomes (132, 0, 264, 132), and in a sprite at (10, 20) it ends
// as (142, 20, 274, 152). A rectangle given with useSource is only moved, not scaled.
GuiRectF ImageAsset::pixelRect(const GuiRectF& source, std::int32_t chip, bool useSource) const
{
    if (chips_ != nullptr) {
        const float spriteX = sprite_ != nullptr ? static_cast<float>(sprite_->x) : 0.0f;
        const float spriteY = sprite_ != nullptr ? static_cast<float>(sprite_->y) : 0.0f;
        GuiRectF r;
        if (useSource) {
            r = source;
        } else if (const ImageAssetChip* c = getChip(chip)) {
            r = {static_cast<float>(c->x), static_cast<float>(c->y), static_cast<float>(c->x + c->width),
                 static_cast<float>(c->y + c->height)};
            // Chips are in design pixels of a scale-1, full-size image.
            const float factor = getPixelFactor();
            // Scaling comes before the move, because the sprite's position is already in atlas
            // pixels and must not be scaled.
            r = {r.x0 * factor, r.y0 * factor, r.x1 * factor, r.y1 * factor};
        }
        return movedBy(r, spriteX, spriteY);
    }
    return chiplessRect(source);
}

// A given source is relative to the sprite: for a 64 by 32 sprite at (10, 20), (4, 4, 12, 12)
// becomes (14, 24, 22, 32), and all zeros gives (10, 20, 74, 52).
GuiRectF ImageAsset::chiplessRect(const GuiRectF& source) const
{
    if (sprite_ != nullptr) {
        const auto x = static_cast<float>(sprite_->x);
        const auto y = static_cast<float>(sprite_->y);
        return isAllZeroRect(source) ? GuiRectF{x, y, x + sprite_->width, y + sprite_->height} : movedBy(source, x, y);
    }
    if (!isAllZeroRect(source)) {
        return source;
    }
    const orlet::dw::OlTexture* texture = texture_ != nullptr ? texture_->getTexture() : nullptr;
    if (texture == nullptr) {
        return {};
    }
    return {0.0f, 0.0f, static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight())};
}

// False means that the texture is not ready and nothing was drawn; an unknown kind is logged and
// still returns true.
bool ImageAsset::draw(const GuiRectF& source, const GuiRectF& destination, const Matrix4& matrix,
                      const GuiScissor& clip, std::int32_t chip, float shear, bool flipH, bool flipV, bool useSource,
                      bool subPixel) const
{
    if (!isTextureReady(texture_)) {
        return false;
    }
    GuiRectF r = pixelRect(source, chip, useSource);
    if (flipH) {
        // Swapped source edges mirror the picture while the destination stays as it is.
        std::swap(r.x0, r.x1);
    }
    if (flipV) {
        std::swap(r.y0, r.y1);
    }
    const GuiImageResource image(texture_->getTextureRef());
    switch (texture_->getKind()) {
    case GuiTexture::kTga:
        GuiDraw::drawImageTextureFlipped(&image, r, destination, matrix, shear, clip, subPixel);
        break;
    case GuiTexture::kPng:
    case GuiTexture::kWebp:
    case GuiTexture::kAvif:
        GuiDraw::drawImageTexture(&image, r, destination, matrix, shear, clip, subPixel);
        break;
    default:
        orlet::OlLogger::error("%d %s : 未解決のテクスチャタイプ", texture_->getKind(), texture_->getName().c_str());
        break;
    }
    return true;
}

void ImageAsset::drawRadial(const GuiRectF& source, const GuiRectF& destination, const Matrix4& matrix,
                            const GuiScissor& clip, float ratio, bool flipH, bool flipV) const
{
    if (!isTextureReady(texture_)) {
        return;
    }
    const std::uint8_t kind = texture_->getKind();
    // TGA textures are skipped here without a message, although draw accepts them.
    if (kind != GuiTexture::kPng && kind != GuiTexture::kWebp && kind != GuiTexture::kAvif) {
        return;
    }
    // Chips play no part in a radial fill.
    const GuiRectF r = chiplessRect(source);
    const GuiImageResource image(texture_->getTextureRef());
    GuiDraw::drawImageTextureSector(&image, r, destination, matrix, clip, ratio, flipH ? 1 : 0, flipV ? 1 : 0);
}

// The fit uses the same rectangle as a draw of that chip, so with chips the source is ignored. out
// is written only when the result is true.
bool ImageAsset::fitInto(GuiRectF& out, const GuiRectF& source, const GuiRectF& target, std::int32_t chip) const
{
    if (!isTextureReady(texture_)) {
        return false;
    }
    out = GuiImageUtil::fitRectKeepAspect(pixelRect(source, chip, false), target);
    return true;
}

} // namespace tvn::gui
