#pragma once
// A decoded picture the GUI texture loader works on: it is decoded once,
// then may be resized, smoothed, given a colour under its transparent
// pixels and packed to 16-bit RGBA4444 before it becomes a texture.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace tvn::gui {

class ImageDecoderBase {
public:
    enum Format : std::int32_t {
        kFormatRgba8888 = 0,
        // 16 bits a pixel: red in bits 12-15, green 8-11, blue 4-7, alpha
        // 0-3 (OpenGL's 4-4-4-4 short layout).
        kFormatRgba4444 = 1,
    };

    ImageDecoderBase() = default;
    ImageDecoderBase(const ImageDecoderBase&) = delete;
    ImageDecoderBase& operator=(const ImageDecoderBase&) = delete;
    virtual ~ImageDecoderBase();

    // Replaces the picture by the one decoded from `data`; without a picture
    // when the data cannot be decoded. The data stays the caller's.
    virtual void decode(const std::uint8_t* data, std::size_t size) = 0;

    // The block, still owned by the decoder; null without a picture.
    std::uint8_t* getPixels() const { return pixels_; }
    // The block, now owned by the caller (free with OlMemoryProvider).
    std::uint8_t* detachPixels();
    std::int32_t getFormat() const { return format_; }
    std::int32_t getHeight() const { return height_; }
    std::int32_t getWidth() const { return width_; }

    // Nearest-neighbour resampling to the new size; sizes outside
    // 1..kMaxImageSide leave the picture as it is.
    void resize(std::int32_t width, std::int32_t height);
    // Packs to RGBA4444 unless already packed.
    void convert();
    // True when packing to 4 bits a channel loses nothing.
    bool fitsIn4Bits() const;
    // The blurs of GuiImageUtil; they act on RGBA8888 pictures only.
    void filterA();
    void filterB();
    void toRgba4444();
    // Gives every pixel of alpha 0 the colour `rgb` (red bits 0-7, green
    // 8-15, blue 16-23); alpha stays 0. RGBA8888 pictures only.
    void setTransparentColor(std::int32_t rgb);

protected:
    // Takes over a decoded RGBA8888 block, freeing the one held before.
    void adoptPixels(std::uint8_t* pixels, std::int32_t width, std::int32_t height);
    // Allocates a width x height RGBA8888 block, lets `fill` decode into it
    // and adopts it when `fill` answers true; otherwise frees it and holds no
    // picture.
    void decodeInto(std::int32_t width, std::int32_t height, const std::function<bool(std::uint8_t*)>& fill);
    void clearPixels();

private:
    std::size_t pixelCount() const;
    void replacePixels(std::uint8_t* pixels);

    std::uint8_t* pixels_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t format_ = kFormatRgba8888;
};

} // namespace tvn::gui
