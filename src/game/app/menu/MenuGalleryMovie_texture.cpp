// The preview's frame sink. A frame of another size than the one before
// makes the buffer and the texture again, so a copy never runs past them.
#include <bit>
#include <cstddef>
#include <cstring>

#include "game/app/menu/MenuGalleryMovie.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"
#include "tvn/gui/IGuiImageNode.h"

namespace mirel::app::menu {
namespace {

// The movie library's pixel type: 4 bytes a pixel, R G B A.
struct PixType {
    static constexpr int PIX_RGBA = tvn::movie::IMovieClipListener::kPixelRgba8;
};

constexpr std::size_t kBytesPerPixel = 4;

} // namespace

MenuGalleryMovie::MovieTexture::~MovieTexture()
{
    destroy();
}

void MenuGalleryMovie::MovieTexture::onMoviePicture(int type, const std::uint8_t* pixels, int width, int height)
{
    MIREL_ASSERT(type == PixType::PIX_RGBA);
    if (imagenode_ == nullptr || pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    if (!texture_ || width != width_ || height != height_) {
        build(width, height);
        if (!texture_) {
            return;
        }
    }
    copyOpaque(pixels_.data(), pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    texture_->updatePixels(pixels_.data());
}

void MenuGalleryMovie::MovieTexture::copyOpaque(std::uint8_t* out, const std::uint8_t* in, std::size_t count)
{
    // The fourth byte of a pixel read as one 32-bit word.
    constexpr std::uint32_t kAlpha = std::endian::native == std::endian::little ? 0xff000000u : 0x000000ffu;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t pixel;
        std::memcpy(&pixel, in + i * kBytesPerPixel, sizeof pixel);
        pixel |= kAlpha;
        std::memcpy(out + i * kBytesPerPixel, &pixel, sizeof pixel);
    }
}

void MenuGalleryMovie::MovieTexture::build(int width, int height)
{
    if (texture_ && imagenode_ != nullptr) {
        imagenode_->releaseTexture();
    }
    texture_.reset();
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel, 0);
    orlet::dw::OlTexture::create(texture_, orlet::dw::kTextureRgba8888, width, height, pixels_.data(),
                                 orlet::dw::kFilterLinear, orlet::dw::kWrapClamp);
    if (!texture_) {
        MIREL_LOG_ERROR("%s: no texture of %d x %d", kTextureName, width, height);
        pixels_.clear();
        width_ = height_ = 0;
        return;
    }
    width_ = width;
    height_ = height;
    imagenode_->setTexture(texture_, width, height);
}

void MenuGalleryMovie::MovieTexture::destroy()
{
    index_ = -1;
    if (imagenode_ != nullptr && texture_) {
        imagenode_->releaseTexture();
    }
    imagenode_ = nullptr;
    texture_.reset();
    pixels_.clear();
    pixels_.shrink_to_fit();
    width_ = height_ = 0;
}

} // namespace mirel::app::menu
