/*
 * Holds one decoded picture and the edits made to it in place. decodeInto obtains the pixels
 * through a callback and adoptPixels installs them as RGBA8888; each edit that needs a new block
 * builds it fully before replacePixels releases the old one. Pixels, size and format must change
 * together, as every edit derives its block size from them. Packing to RGBA4444 goes one way, and
 * the filters and setTransparentColor ignore a packed picture, so they have to run before
 * convert().
 */
#include "ImageDecoderBase.h"

#include "orlet/OlMemory.h"
#include "tvn/gui/GuiImageUtil.h"
#include "tvn/gui/ImageLimits.h"

namespace tvn::gui {
namespace {

// Selects the low four bits of each of the four channels in a pixel word.
constexpr std::uint32_t kLowNibbles = 0x0F0F0F0Fu;

std::uint8_t* allocatePixels(std::size_t count, std::size_t bytesPerPixel)
{
    return static_cast<std::uint8_t*>(orlet::OlMemoryProvider::allocate(count * bytesPerPixel, 0));
}

std::size_t bytesPerPixel(std::int32_t format)
{
    return format == ImageDecoderBase::kFormatRgba4444 ? 2 : 4;
}

} // namespace

ImageDecoderBase::~ImageDecoderBase()
{
    orlet::OlMemoryProvider::deallocate(pixels_);
}

// The caller becomes the owner and must release the block through OlMemoryProvider. Size and
// format stay readable, while later edits do nothing because pixels_ is null.
std::uint8_t* ImageDecoderBase::detachPixels()
{
    std::uint8_t* pixels = pixels_;
    pixels_ = nullptr;
    return pixels;
}

void ImageDecoderBase::decodeInto(std::int32_t width, std::int32_t height,
                                  const std::function<bool(std::uint8_t*)>& fill)
{
    // The old picture goes first, so any failure below leaves the decoder empty rather than
    // showing the previous picture.
    clearPixels();
    if (!withinImageLimits(width, height)) {
        return;
    }
    std::uint8_t* pixels = allocatePixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 4);
    if (pixels == nullptr) {
        return;
    }
    // The callback gets a block of width x height x 4 bytes and returns false to have it
    // discarded.
    if (!fill(pixels)) {
        orlet::OlMemoryProvider::deallocate(pixels);
        return;
    }
    adoptPixels(pixels, width, height);
}

// Takes ownership of a block with 4 bytes per pixel. The format is reset too, since the previous
// picture may have been packed.
void ImageDecoderBase::adoptPixels(std::uint8_t* pixels, std::int32_t width, std::int32_t height)
{
    replacePixels(pixels);
    width_ = width;
    height_ = height;
    format_ = kFormatRgba8888;
}

void ImageDecoderBase::clearPixels()
{
    adoptPixels(nullptr, 0, 0);
}

// Releases the current block, so anything read from it must be finished. Size and format are left
// for the caller to update.
void ImageDecoderBase::replacePixels(std::uint8_t* pixels)
{
    orlet::OlMemoryProvider::deallocate(pixels_);
    pixels_ = pixels;
}

std::size_t ImageDecoderBase::pixelCount() const
{
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
}

// Keeps the pixel format. Refused sizes and a failed allocation leave the picture as it was.
void ImageDecoderBase::resize(std::int32_t width, std::int32_t height)
{
    if (pixels_ == nullptr || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        return;
    }
    // A packed picture has 2-byte pixels, which the resampler copies whole
    // as well; reading it as 4-byte pixels would run past its block.
    const std::size_t pixelBytes = bytesPerPixel(format_);
    std::uint8_t* resized =
        allocatePixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), pixelBytes);
    if (resized == nullptr) {
        return;
    }
    GuiImageUtil::resample(pixels_, width_, height_, resized, width, height, static_cast<int>(pixelBytes));
    replacePixels(resized);
    width_ = width;
    height_ = height;
}

void ImageDecoderBase::convert()
{
    if (format_ != kFormatRgba4444) {
        toRgba4444();
    }
}

// Tells whether packing would lose nothing: a channel of 0xF0 passes, 0xFF does not. Without
// pixels the loop never runs and the answer is true.
bool ImageDecoderBase::fitsIn4Bits() const
{
    if (format_ == kFormatRgba4444) {
        return true; // already 4 bits a channel
    }
    const std::size_t count = pixelCount();
    for (std::size_t i = 0; pixels_ != nullptr && i < count; ++i) {
        const std::uint8_t* p = pixels_ + i * 4;
        const std::uint32_t word = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                                   (std::uint32_t{p[3]} << 24);
        if ((word & kLowNibbles) != 0) {
            return false;
        }
    }
    return true;
}

void ImageDecoderBase::filterA()
{
    if (pixels_ == nullptr || format_ != kFormatRgba8888) {
        return;
    }
    // The blur reads neighbours of pixels already written, so it cannot run within one block. If
    // the allocation fails the picture stays unfiltered.
    std::uint8_t* filtered = allocatePixels(pixelCount(), 4);
    if (filtered != nullptr) {
        GuiImageUtil::filterA(pixels_, filtered, width_, height_);
        replacePixels(filtered);
    }
}

void ImageDecoderBase::filterB()
{
    if (pixels_ == nullptr || format_ != kFormatRgba8888) {
        return;
    }
    std::uint8_t* filtered = allocatePixels(pixelCount(), 4);
    if (filtered != nullptr) {
        GuiImageUtil::filterB(pixels_, filtered, width_, height_);
        replacePixels(filtered);
    }
}

void ImageDecoderBase::toRgba4444()
{
    if (pixels_ == nullptr || format_ != kFormatRgba8888) {
        return;
    }
    const std::size_t count = pixelCount();
    auto* packed = reinterpret_cast<std::uint16_t*>(allocatePixels(count, 2));
    if (packed == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = pixels_ + i * 4;
        // Keeps the high four bits of each channel, red topmost: bytes 0x12, 0x34, 0x56, 0x78
        // become 0x1357. The low bits are cut off, not rounded.
        packed[i] =
            static_cast<std::uint16_t>(((p[0] & 0xF0u) << 8) | ((p[1] & 0xF0u) << 4) | (p[2] & 0xF0u) | (p[3] >> 4));
    }
    replacePixels(reinterpret_cast<std::uint8_t*>(packed));
    format_ = kFormatRgba4444;
}

// Recolours only fully transparent pixels and keeps their alpha at 0. The lowest byte of rgb goes
// to the first channel: 0x112233 stores 0x33, 0x22, 0x11. The top byte is ignored.
void ImageDecoderBase::setTransparentColor(std::int32_t rgb)
{
    if (pixels_ == nullptr || format_ != kFormatRgba8888) {
        return;
    }
    const auto colour = static_cast<std::uint32_t>(rgb);
    const std::size_t count = pixelCount();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* p = pixels_ + i * 4;
        if (p[3] == 0) {
            p[0] = static_cast<std::uint8_t>(colour);
            p[1] = static_cast<std::uint8_t>(colour >> 8);
            p[2] = static_cast<std::uint8_t>(colour >> 16);
        }
    }
}

} // namespace tvn::gui
