#pragma once
// A read-only picture of a layer: its name, sizes and the per-image
// correction the layer writes into it.
//
// Stand-in: the renderer's GL texture plugs in here; nothing is uploaded,
// the pixels of a texture made from pixels are kept as they were given.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mirel::app::krkrz {

class ComponentTexture {
public:
    ComponentTexture(std::string name, std::int32_t width, std::int32_t height)
        : name_(std::move(name)), width_(width), height_(height)
    {
    }

    // A texture made from RGBA8 pixels (width x height x 4 bytes; null
    // gives an empty picture of that size).
    static std::shared_ptr<ComponentTexture> CreateTextureRO(std::int32_t format, std::int32_t width,
                                                             std::int32_t height, const std::uint8_t* pixels,
                                                             float scale, const std::string& name,
                                                             std::uint8_t options);
    // The renderer's built-in 4 x 4 plain textures, one shared object each.
    static std::shared_ptr<ComponentTexture> makeBlack();
    static std::shared_ptr<ComponentTexture> makeWhite();
    static std::shared_ptr<ComponentTexture> makeRed();
    static std::shared_ptr<ComponentTexture> makeRed2();

    const std::string& name() const { return name_; }
    std::int32_t format() const { return format_; }
    float scale() const { return scale_; }
    std::uint8_t options() const { return options_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // The image size; a picture rescaled to powers of two keeps its own.
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    // The size of the stored pixels.
    std::int32_t storageWidth() const { return storageWidth_; }
    std::int32_t storageHeight() const { return storageHeight_; }
    void setImageSize(std::int32_t width, std::int32_t height)
    {
        width_ = width;
        height_ = height;
    }

    float correction = 0.0f;      // correction value written by the layer
    float correctionShift = 0.0f; // added to the quad unless the mesh opts out
    bool condition = false;       // a colour condition was baked in
    bool isPrivate = false;       // recoloured silhouette pixels: never shared between layers
    bool scaled = false;

private:
    std::int32_t format_ = 0;
    float scale_ = 1.0f;
    std::uint8_t options_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::string name_;
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t storageWidth_ = width_;
    std::int32_t storageHeight_ = height_;
};

} // namespace mirel::app::krkrz
