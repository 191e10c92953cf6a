#pragma once
// The texture type of the KAG renderer: a GL texture with three sizes (the
// picture's own, the power-of-two storage it is allocated with, and the
// nominal size it stands for), a scale, sampling modes and flags. Made from
// decoded pixels by CreateTextureRO, which pads them to the storage size
// with the edge pixels repeated, uploads them and keeps no CPU copy. The GL
// texture is deleted with the last reference, on the GL thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mirel::app::krkrz {

class ComponentTexture {
public:
    // The largest side a decoded picture may have; larger ones are refused.
    static constexpr std::int32_t kMaxSide = 16384;
    // Flags bit 0: meshes take their size as image size x scale.
    static constexpr std::uint8_t kFlagScaledSize = 1;

    // Nominal sizes below 0 mean the image size. No GL texture yet.
    ComponentTexture(std::int32_t kind, std::int32_t imageWidth, std::int32_t imageHeight, float scale,
                     std::int32_t nominalWidth, std::int32_t nominalHeight);
    // A named texture of that image size without a GL texture.
    ComponentTexture(std::string name, std::int32_t width, std::int32_t height);
    virtual ~ComponentTexture();
    ComponentTexture(const ComponentTexture&) = delete;
    ComponentTexture& operator=(const ComponentTexture&) = delete;

    // Fills `result` from a picture: format 0 RGBA, 1 one byte a pixel
    // (becoming (b, b, b, b)); `width` is also the source row length. The
    // used and nominal sizes take -1 for "as the source" / "as the used size".
    static void CreateTextureRO(std::shared_ptr<ComponentTexture>& result, std::int32_t format, std::int32_t width,
                                std::int32_t height, const std::uint8_t* pixels, float scale, const char* name,
                                const std::uint8_t* flags, std::int32_t usedWidth, std::int32_t usedHeight,
                                std::int32_t nominalWidth, std::int32_t nominalHeight);
    // The same for the whole source, returned.
    static std::shared_ptr<ComponentTexture> CreateTextureRO(std::int32_t format, std::int32_t width,
                                                             std::int32_t height, const std::uint8_t* pixels,
                                                             float scale, const std::string& name, std::uint8_t flags);

    // The built-in solid colours, made on first request at the screen size
    // plus the 60-pixel margin on every side, over a 2 x 2 GL texture.
    static std::shared_ptr<ComponentTexture> makeBlack();
    static std::shared_ptr<ComponentTexture> makeWhite();
    static std::shared_ptr<ComponentTexture> makeRed();
    static std::shared_ptr<ComponentTexture> makeRed2();
    // Drops the four; the next request makes them anew.
    static void releaseBuiltIns();

    // The smallest power of two, at least 2, not below `side`.
    static std::int32_t storageSide(std::int32_t side);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The image size.
    std::int32_t width() const { return imageWidth_; }
    std::int32_t height() const { return imageHeight_; }
    std::int32_t storageWidth() const { return storageWidth_; }
    std::int32_t storageHeight() const { return storageHeight_; }
    std::int32_t nominalWidth() const { return nominalWidth_; }
    std::int32_t nominalHeight() const { return nominalHeight_; }
    float scale() const { return scale_; }
    // Sets the image size; the storage follows it.
    void setImageSize(std::int32_t width, std::int32_t height);
    std::uint32_t textureName() const { return textureName_; }
    void setTextureName(std::uint32_t name) { textureName_ = name; }
    // The uploaded image as the null GL backend recorded it (empty under GL);
    // for headless checks only, as the texture itself keeps no pixels.
    std::vector<std::uint8_t> pixels() const;

    std::int32_t filterMode = 0; // 0 linear, 1 nearest
    std::int32_t wrapMode = 0;   // 0 clamp to edge, 1 repeat
    std::uint8_t flags = 0;

    // Written by the layer that loads the picture.
    float correction = 0.0f;      // correction value looked up for the picture's name
    float correctionShift = 0.0f; // the horizontal offset the mesh builders add to x
    bool condition = false;       // a colour condition was baked in
    bool isPrivate = false;       // recoloured silhouette pixels: never shared between layers
    bool scaled = false;

private:
    std::string name_;
    std::int32_t imageWidth_ = 0;
    std::int32_t imageHeight_ = 0;
    std::int32_t storageWidth_ = 2;
    std::int32_t storageHeight_ = 2;
    std::int32_t nominalWidth_ = 0;
    std::int32_t nominalHeight_ = 0;
    float scale_ = 1.0f;
    std::uint32_t textureName_ = 0;
};

} // namespace mirel::app::krkrz
