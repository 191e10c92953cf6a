/*
 * Shows a waiting screen: a black backdrop and up to two animated images, placed relative to the
 * screen's centre. The configuration gives sizes, offsets and opacity limits;
 * onResolutionUpdated() turns them into screen values. Each update() lets fade_ decide how visible
 * the mark is and whether the layers animate, and draw() only reads what update() and the last
 * resolution change left behind.
 */
#include "fw/frame/WaitingMark.h"

#include <algorithm>

#include "dravel/fw/config/ConfigFile.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::frame::standby {

WaitingMark::WaitingMark(std::string_view dataRoot, std::string_view configName, int width, int height)
    : configName_(configName)
{
    setDataDir(dataRoot);
    loadConfig();
    createWidth_ = std::max(width, 0);
    createHeight_ = std::max(height, 0);
    // Comes after loadConfig(), since the scale needs the base size and the layers need their
    // textures and offsets.
    onResolutionUpdated(createWidth_, createHeight_);
}

void WaitingMark::setDataDir(std::string_view root)
{
    dataDir_ = marks::trimDataDir(root);
}

void WaitingMark::loadConfig()
{
    util::ConfigFile config(configName_);
    config.setPath(marks::joinPath(dataDir_, configName_));
    if (!config.load()) {
        orlet::OlLogger::debug("WaitingMark not config.isloaded");
        return;
    }
    orlet::OlLogger::debug("WaitingMark config.isloaded");
    const auto base = [&](std::string_view key) {
        const std::int32_t value = config.getInt(marks::kSection, key, 0);
        // Sizes below 1 become 0, so fitScale() never gets a negative base.
        return value < 1 ? 0 : value;
    };
    baseWidth_ = base("base_screen_width");
    baseHeight_ = base("base_screen_height");
    fade_.readConfig(config);
    backAlphaMax_ = config.getFloat(marks::kSection, "back_alpha_max", 0.0f);
    for (int index = 0; index < 2; ++index) {
        setLayer(config, index);
    }
}

void WaitingMark::setLayer(const util::ConfigFile& config, int index)
{
    MarkLayer& layer = layers_[static_cast<std::size_t>(index)];
    const std::string name = config.getString(marks::kSection, marks::layerKey(index, true, "texture"), "");
    if (!name.empty()) {
        layer.texturePath = marks::joinPath(dataDir_, name);
        layer.texture = marks::loadTexture(layer.texturePath);
        // The image values are read against the texture's real size, so they need a loaded
        // texture; the motion below is read either way.
        if (layer.texture) {
            marks::readLayerImage(config, index, layer.texture->getWidth(), layer.texture->getHeight(), layer);
        }
    }
    marks::readLayerMotion(config, index, layer);
}

void WaitingMark::onResolutionUpdated(int width, int height)
{
    screenWidth_ = width;
    screenHeight_ = height;
    scale_ = marks::fitScale(width, height, baseWidth_, baseHeight_, "WaitingMark");
    for (MarkLayer& layer : layers_) {
        if (layer.texture) {
            // Computed from the configured offset each time, not from the previous drawOffsetX, so
            // repeated size changes do not add up.
            layer.drawOffsetX = static_cast<float>(layer.offsetX) * scale_;
            layer.drawOffsetY = static_cast<float>(layer.offsetY) * scale_;
            layer.drawScale = layer.scale * scale_;
        }
    }
}

bool WaitingMark::hasVisual() const
{
    // A backdrop alone is enough to be visible, even without textures.
    return backAlphaMax_ != 0.0f || layers_[0].texture || layers_[1].texture;
}

void WaitingMark::update(float dt)
{
    const MarkFade::Step step = fade_.step(state_, dt);
    if (step.fadeInStarted) {
        for (MarkLayer& layer : layers_) {
            // The cast assigns only the LayerClock part: each fade-in starts the animation from
            // the beginning while texture, scale and motion stay.
            static_cast<marks::LayerClock&>(layer) = marks::LayerClock{};
        }
    }
    if (step.hasLevel) {
        // The level scales each configured maximum: level 0.5 with a back_alpha_max of 0.6 gives
        // 0.3.
        backAlpha_ = step.level * backAlphaMax_;
        for (MarkLayer& layer : layers_) {
            layer.fadeAlpha = step.level * layer.alphaMax;
        }
    }
    if (!step.animates) {
        return;
    }
    for (MarkLayer& layer : layers_) {
        // The layer serves as both the motion and the clock to advance. It moves by the fade
        // step's dt, not by the dt passed in.
        layer.advance(layer, step.dt);
    }
}

void WaitingMark::draw(MarkDrawPass& pass)
{
    // Fully faded out: the pass is not even prepared.
    if (backAlpha_ == 0.0f && layers_[0].fadeAlpha == 0.0f && layers_[1].fadeAlpha == 0.0f) {
        return;
    }
    pass.prepare(screenWidth_, screenHeight_);
    if (backAlpha_ != 0.0f) {
        pass.fillBlack(marks::alphaByte(backAlpha_));
    }
    drawLayers(pass);
}

void WaitingMark::drawLayers(MarkDrawPass& pass)
{
    for (const MarkLayer& layer : layers_) {
        if (!layer.texture) {
            continue;
        }
        // Blink and fade multiply, so either one at 0 hides the layer.
        const float alpha = layer.blinkAlpha * layer.fadeAlpha;
        if (alpha == 0.0f) {
            continue;
        }
        // drawCell() takes half sizes around a centre point: a pattern 64 wide at drawScale 1.5
        // gives 48. On a screen 1920 wide, a drawOffsetX of 30 puts that centre at 990.
        const float halfWidth = static_cast<float>(layer.patternWidth) * layer.drawScale * 0.5f;
        const float halfHeight = static_cast<float>(layer.patternHeight) * layer.drawScale * 0.5f;
        pass.drawCell(layer.texture.get(), marks::cellUv(layer.currentPattern, layer.columns, layer.rows), halfWidth,
                      halfHeight, layer.angle, static_cast<float>(screenWidth_) * 0.5f + layer.drawOffsetX,
                      static_cast<float>(screenHeight_) * 0.5f + layer.drawOffsetY, marks::alphaByte(alpha));
    }
}

} // namespace dravel::fw::frame::standby
