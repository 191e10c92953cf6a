// The four built-in solid colours that layers can name instead of a picture.
#include "game/app/krkrz/Renderer/ComponentTexture.h"

#include <array>

#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGL.h"

namespace mirel::app::krkrz {
namespace {

// The screen plus a 60-pixel margin on every side.
constexpr std::int32_t kMarginSum = 120;

struct BuiltIn {
    const char* name;
    std::array<std::uint8_t, 4> rgba;
    std::shared_ptr<ComponentTexture> texture;
};

// Read and set on the GL thread only.
std::array<BuiltIn, 4>& builtIns()
{
    static std::array<BuiltIn, 4> table{{{"black", {0, 0, 0, 255}, nullptr},
                                         {"white", {255, 255, 255, 255}, nullptr},
                                         {"red", {156, 1, 32, 255}, nullptr},
                                         {"red2", {255, 0, 0, 255}, nullptr}}};
    return table;
}

std::shared_ptr<ComponentTexture> builtIn(std::size_t index)
{
    BuiltIn& entry = builtIns()[index];
    if (!entry.texture) {
        const std::int32_t width = Renderer::framebufferWidth() + kMarginSum;
        const std::int32_t height = Renderer::framebufferHeight() + kMarginSum;
        auto texture = std::make_shared<ComponentTexture>(0, width, height, 1.0f, width, height);
        texture->setName(entry.name);
        // Every coordinate samples the same colour, so 2 x 2 texels do
        // whatever the recorded size.
        std::array<std::uint8_t, 16> block{};
        for (std::size_t i = 0; i < block.size(); ++i) {
            block[i] = entry.rgba[i % 4];
        }
        RendererGL::uploadTexture(*texture, block.data(), 2, 2);
        texture->flags |= ComponentTexture::kFlagScaledSize;
        entry.texture = std::move(texture);
    }
    return entry.texture;
}

} // namespace

std::shared_ptr<ComponentTexture> ComponentTexture::makeBlack()
{
    return builtIn(0);
}

std::shared_ptr<ComponentTexture> ComponentTexture::makeWhite()
{
    return builtIn(1);
}

std::shared_ptr<ComponentTexture> ComponentTexture::makeRed()
{
    return builtIn(2);
}

std::shared_ptr<ComponentTexture> ComponentTexture::makeRed2()
{
    return builtIn(3);
}

void ComponentTexture::releaseBuiltIns()
{
    for (BuiltIn& entry : builtIns()) {
        entry.texture.reset();
    }
}

} // namespace mirel::app::krkrz
