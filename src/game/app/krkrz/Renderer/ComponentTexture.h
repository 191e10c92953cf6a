#pragma once
// A read-only picture of a layer: its name, sizes and the per-image
// correction the layer writes into it.
//
// Stand-in: the renderer's GL texture plugs in here; nothing is uploaded.
#include <cstdint>
#include <memory>
#include <string>

namespace mirel::app::krkrz {

class ComponentTexture {
public:
    ComponentTexture(std::string name, std::int32_t width, std::int32_t height)
        : name_(std::move(name)), width_(width), height_(height)
    {
    }

    const std::string& name() const { return name_; }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

    float correction = 0.0f;      // correction value written by the layer
    float correctionShift = 0.0f; // added to the quad unless the mesh opts out
    bool condition = false;       // a colour condition was baked in
    bool isPrivate = false;       // recoloured silhouette pixels: never shared between layers
    bool scaled = false;

private:
    std::string name_;
    std::int32_t width_;
    std::int32_t height_;
};

} // namespace mirel::app::krkrz
