#include "game/app/krkrz/Renderer/ComponentTexture.h"

#include <array>
#include <cstddef>

namespace mirel::app::krkrz {
namespace {

constexpr std::int32_t kBuiltInSide = 4;

std::shared_ptr<ComponentTexture> plainTexture(const char* name, std::array<std::uint8_t, 4> rgba)
{
    std::vector<std::uint8_t> pixels;
    for (std::int32_t i = 0; i < kBuiltInSide * kBuiltInSide; ++i) {
        pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    }
    return ComponentTexture::CreateTextureRO(0, kBuiltInSide, kBuiltInSide, pixels.data(), 1.0f, name, 0);
}

} // namespace

std::shared_ptr<ComponentTexture> ComponentTexture::CreateTextureRO(std::int32_t format, std::int32_t width,
                                                                    std::int32_t height, const std::uint8_t* pixels,
                                                                    float scale, const std::string& name,
                                                                    std::uint8_t options)
{
    auto texture = std::make_shared<ComponentTexture>(name, width, height);
    texture->format_ = format;
    texture->scale_ = scale;
    texture->options_ = options;
    if (pixels != nullptr && width > 0 && height > 0) {
        const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        texture->pixels_.assign(pixels, pixels + bytes);
    }
    return texture;
}

std::shared_ptr<ComponentTexture> ComponentTexture::makeBlack()
{
    static const std::shared_ptr<ComponentTexture> texture = plainTexture("black", {0, 0, 0, 255});
    return texture;
}

std::shared_ptr<ComponentTexture> ComponentTexture::makeWhite()
{
    static const std::shared_ptr<ComponentTexture> texture = plainTexture("white", {255, 255, 255, 255});
    return texture;
}

std::shared_ptr<ComponentTexture> ComponentTexture::makeRed()
{
    static const std::shared_ptr<ComponentTexture> texture = plainTexture("red", {255, 0, 0, 255});
    return texture;
}

// The second red is the same colour under its own name, so that a layer
// showing it is told apart from one showing "red".
std::shared_ptr<ComponentTexture> ComponentTexture::makeRed2()
{
    static const std::shared_ptr<ComponentTexture> texture = plainTexture("red2", {255, 0, 0, 255});
    return texture;
}

} // namespace mirel::app::krkrz
