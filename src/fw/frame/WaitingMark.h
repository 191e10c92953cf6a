#pragma once
// The animated full-screen mark the engine shows while the player waits: a
// black dimming layer and up to two animated images (mark and mark2) around
// the middle of the screen, configured by a key:value file of the system
// folder ("root/system/waiting.config" and its networking and accessing
// siblings). Main thread.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dravel/fw/frame/MarkFade.h"
#include "fw/frame/MarkImage.h"
#include "fw/frame/ScreenMark.h"
#include "orlet/OlDwResource.h"
#include "orlet/OlTexture.h"

namespace dravel::fw::util {
class ConfigFile;
}

namespace dravel::fw::frame::standby {

class WaitingMark : public ScreenMark {
public:
    // The sheet, offsets (design-screen pixels from the centre), sizes,
    // periods and blink of marks::LayerMotion, and the layer's running
    // animation.
    struct MarkLayer : marks::LayerMotion, marks::LayerClock {
        std::string texturePath;
        orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
        float drawOffsetX = 0.0f;
        float drawOffsetY = 0.0f;
        float fadeAlpha = 0.0f;
    };

    // Reads `configName` below `dataRoot` (the engine data root) and fits the
    // mark to a width × height screen.
    WaitingMark(std::string_view dataRoot, std::string_view configName, int width, int height);
    WaitingMark(const WaitingMark&) = delete;
    WaitingMark& operator=(const WaitingMark&) = delete;

    void show() { fade_.show(state_, false); }
    void hide() { fade_.hide(state_, false); }

    void update(float dt) override;
    void draw(MarkDrawPass& pass) override;
    void onResolutionUpdated(int width, int height) override;

    // False when the configuration leaves it nothing to draw: no dimming and
    // no image texture.
    bool hasVisual() const;

    std::int32_t state() const { return state_; }
    float backAlpha() const { return backAlpha_; }
    float backAlphaMax() const { return backAlphaMax_; }
    float scale() const { return scale_; }
    const MarkFade& fade() const { return fade_; }
    const MarkLayer& layer(int index) const { return layers_[static_cast<std::size_t>(index)]; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

private:
    void setDataDir(std::string_view root);
    void loadConfig();
    void setLayer(const util::ConfigFile& config, int index);
    void drawLayers(MarkDrawPass& pass);

    std::string dataDir_;
    std::string configName_;
    std::int32_t baseWidth_ = 0;
    std::int32_t baseHeight_ = 0;
    float backAlphaMax_ = 0.0f;
    MarkFade fade_;
    std::int32_t createWidth_ = 0;
    std::int32_t createHeight_ = 0;
    std::int32_t screenWidth_ = 0;
    std::int32_t screenHeight_ = 0;
    float scale_ = 1.0f;
    float backAlpha_ = 0.0f;
    std::array<MarkLayer, 2> layers_;
    std::int32_t state_ = kMarkHidden;
};

} // namespace dravel::fw::frame::standby
