// Rule images of a layer: a window-sized one goes on the meshes at once, any
// other is enlarged to power-of-two sides on the scaling worker, polled from
// the frame and never waited on. Also the layer's extra texture loads.
#include <cstring>
#include <memory>

#include "game/app/util/GameLog.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {

bool KAGLayer::acceptRuleImage(const char* name, std::int32_t format, const std::uint8_t* pixels, std::int32_t width,
                               std::int32_t height, float scale, std::uint8_t options)
{
    MIREL_LOG_INFO("RuleImage (%d,%d),%f", width, height, static_cast<double>(scale));
    MIREL_ASSERT((width != 0) && (height != 0));
    const std::string textureName = name ? name : "";
    if (width == Renderer::framebufferWidth() && height == Renderer::framebufferHeight()) {
        setRuleTexture(ComponentTexture::CreateTextureRO(format, width, height, pixels, scale, textureName, options));
        return true;
    }
    if (scalerstate_ == 0) {
        if (pixels == nullptr || width <= 0 || height <= 0) {
            // Nothing to scale: taken, so the load is not offered again.
            return true;
        }
        // The worker keeps its own copy: the loader may drop the delivered
        // image while the worker still reads it.
        const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        std::shared_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes]);
        std::memcpy(copy.get(), pixels, bytes);
        // A thread that cannot start throws std::system_error from here.
        if (!startScaler(std::shared_ptr<const std::uint8_t>(copy, copy.get()), width, height)) {
            // Sides beyond the decoders' limit: nothing to put on the meshes.
            return true;
        }
        return false;
    }
    if (!isScalerReady()) {
        return false;
    }
    ScaledImage image = takeScaledImage();
    if (image.pixels.empty()) {
        return true;
    }
    auto texture = ComponentTexture::CreateTextureRO(format, image.width, image.height, image.pixels.data(), scale,
                                                     textureName, options);
    texture->setImageSize(width, height);
    setRuleTexture(texture);
    return true;
}

void KAGLayer::setRuleTexture(const std::shared_ptr<ComponentTexture>& texture)
{
    for (const std::unique_ptr<ComponentMesh>& mesh : meshes_) {
        mesh->setTexture(texture, 1);
    }
}

void KAGLayer::requestRuleImage(const char* name)
{
    if (!ruleload_) {
        ruleload_ = std::make_unique<KAGImageLoadDelegate<KAGLayer>>(this);
    }
    ruleload_->setCallback(&KAGLayer::acceptRuleImage);
    ruleload_->requestImage(name);
}

void KAGLayer::requestExtraImage(const char* name)
{
    auto load = std::make_unique<KAGImageLoadDelegate<KAGLayer>>(this);
    load->setCallback(&KAGLayer::addExtraTexture);
    load->requestImage(name);
    extraloads_.push_back(std::move(load));
}

} // namespace mirel::app::krkrz
