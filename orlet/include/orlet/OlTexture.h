#pragma once
// A counted handle on one GL 2D texture, with the pixel formats the system
// uploads. GL thread only.
#include <cstddef>
#include <cstdint>

#include "orlet/OlDwResource.h"

namespace orlet::dw {

// Upload formats, by the index callers pass.
enum OlTextureFormat : int {
    kTextureRgba8888 = 0,
    kTextureRgba4444 = 1,
    kTextureRgba5551 = 2,
    kTextureRgb888 = 3,
    kTextureRgb565 = 4,
    kTextureLuminanceAlpha88 = 5,
    kTextureSingleChannel8 = 6, // expanded to RGBA: v becomes (v, 0, 0, 0)
    kTextureAlpha8 = 7,
    kTextureFormatCount = 8,
};

enum OlTextureFilter : int { kFilterNearest = 0, kFilterLinear = 1 };
enum OlTextureWrap : int { kWrapClamp = 0, kWrapRepeat = 1 };

class OlTexture : public OlDwResource<OlTexture> {
public:
    static constexpr std::uint16_t kFlagOwnsName = 1u << 0;
    static constexpr std::uint16_t kFlagLinear = 1u << 1;
    static constexpr std::uint16_t kFlagRepeat = 1u << 2;

    // Uploads `pixels` (may be null for an uninitialised image) as a new
    // texture. `holder` receives it, or null when the format index is unknown
    // or a side is outside 1..65535. Repeat on a side that is not a power of
    // two is logged and replaced by clamping.
    static void create(OlRefPtr<OlTexture>& holder, int format, int width, int height, const void* pixels, int filter,
                       int wrap);
    // Nearest filtering and clamping; the flags still record linear filtering.
    static void createNearest(OlRefPtr<OlTexture>& holder, int format, int width, int height, const void* pixels);
    // Decodes an uncompressed true-colour TGA (OlTga.h) and uploads it as
    // RGBA; `holder` becomes null when the image is not one.
    static void createFromTga(OlRefPtr<OlTexture>& holder, const void* data, std::size_t size, int filter, int wrap);
    // Wraps a GL texture that someone else owns and deletes.
    static void wrapGlTexture(OlRefPtr<OlTexture>& holder, std::uint32_t name, int width, int height);

    ~OlTexture() override;

    // Replaces the whole image: width x height pixels laid out as the
    // texture was created (RGBA for the single-channel format). Does nothing
    // on a wrapped texture, whose layout is unknown.
    void updatePixels(const void* pixels);
    // Makes GL_TEXTURE0 + unit active and binds this texture to it.
    void bind(int unit) const;

    std::uint32_t getName() const { return name_; }
    std::uint16_t getFlags() const { return flags_; }
    std::uint16_t getWidth() const { return width_; }
    std::uint16_t getHeight() const { return height_; }
    // The GL pixel format of uploads, or -1 for a wrapped texture.
    std::int16_t getFormat() const { return format_; }

    // The textures this class owns that are alive, and the bytes their
    // level 0 holds as uploaded: what a memory probe counts by kind.
    static std::uint64_t liveCount();
    static std::uint64_t liveBytes();

private:
    static void upload(OlRefPtr<OlTexture>& holder, int format, int width, int height, const void* pixels, int glFilter,
                       int glWrap, std::uint16_t flags);

    OlTexture(std::uint32_t name, std::uint16_t flags, int width, int height, std::int16_t format,
              std::int8_t uploadFormatIndex);

    std::uint32_t name_;
    std::uint16_t flags_;
    std::uint16_t width_;
    std::uint16_t height_;
    std::int16_t format_;
    // Index of the format updates are uploaded in (-1 when wrapped); kept so
    // an update reads exactly as many bytes as the format holds.
    std::int8_t uploadFormatIndex_;
    // The bytes counted in liveBytes for this texture; 0 when not owned.
    std::uint64_t countedBytes_ = 0;
};

} // namespace orlet::dw
