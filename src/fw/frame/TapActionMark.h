#pragma once
// Touch feedback: every new touch spawns one short-lived animated image per
// layer ("mark" and "mark2") at the touch point, configured by
// "root/system/tapaction.config" and scaled by the screen and its pixel
// density. Main thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fw/frame/MarkImage.h"
#include "fw/frame/ScreenMark.h"
#include "orlet/OlDwResource.h"
#include "orlet/OlTexture.h"

namespace dravel::fw::util {
class ConfigFile;
}

namespace dravel::fw::frame {

class TapActionMark : public ScreenMark {
public:
    static constexpr std::string_view kConfigName = "root/system/tapaction.config";
    // A spawn first drops the two oldest records once this many are live,
    // so at most kMaxRecords + 1 remain after it.
    static constexpr std::size_t kMaxRecords = 24;
    // Only the first two touches of an event leave a mark.
    static constexpr int kMaxTouches = 2;

    // The sheet, offsets (screen pixels from the touch), sizes, periods and
    // blink of marks::LayerMotion, and the grow and fade of a tap.
    struct TapLayer : marks::LayerMotion {
        // "mark_texture" first, then each type texture that is named.
        std::vector<orlet::dw::OlRefPtr<orlet::dw::OlTexture>> textures;
        float scaleBegin = 0.0f;
        float scaleEnd = 0.0f;
        float scaleSec = 0.0f;
        float fadeAlphaBegin = 0.0f;
        float fadeAlphaEnd = 0.0f;
        float fadeSec = 0.0f;
        float fadeStart = 0.0f;
    };
    // One layer's mark of one touch and where its animation stands.
    struct TapRecord : marks::LayerClock {
        const TapLayer* layer = nullptr;
        float x = 0.0f;
        float y = 0.0f;
        float scaleTimer = 0.0f;
        float scale = 1.0f;
        float alphaMax = 1.0f;
        float fadeTimer = 0.0f;
        float fadeAlpha = 1.0f;
    };

    // Reads kConfigName below `dataRoot` (the engine data root) for a
    // width × height screen of `ppi` pixels per inch.
    TapActionMark(std::string_view dataRoot, int width, int height, std::int32_t ppi);
    TapActionMark(const TapActionMark&) = delete;
    TapActionMark& operator=(const TapActionMark&) = delete;

    // One touch-began event; `fromMouse` when a mouse button made it.
    void spawn(const int* xs, const int* ys, int count, bool fromMouse);

    void update(float dt) override;
    void draw(MarkDrawPass& pass) override;
    void onResolutionUpdated(int width, int height) override;

    // False when neither layer has a texture.
    bool hasVisual() const { return !layers_[0].textures.empty() || !layers_[1].textures.empty(); }
    bool isActive() const { return active_; }
    bool showOnlyTouchDevice() const { return showOnlyTouchDevice_; }
    float screenScale() const { return screenScale_; }
    std::int32_t typeIndex() const { return typeIndex_; }
    const std::vector<TapRecord>& records() const { return records_; }
    const std::array<TapLayer, 2>& layers() const { return layers_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

private:
    void loadConfig();
    void setLayer(const util::ConfigFile& config, int index);
    // Advances one record; true when it has finished.
    bool step(TapRecord& record, float dt) const;
    void drawRecords(MarkDrawPass& pass);

    std::string dataDir_;
    std::string configName_{kConfigName};
    std::int32_t baseWidth_ = 0;
    std::int32_t baseHeight_ = 0;
    std::int32_t createWidth_ = 0;
    std::int32_t createHeight_ = 0;
    std::int32_t screenWidth_ = 0;
    std::int32_t screenHeight_ = 0;
    std::int32_t typeIndex_ = 0;
    std::int32_t ppi_ = 0;
    float screenScale_ = 1.0f;
    std::array<TapLayer, 2> layers_;
    std::vector<TapRecord> records_;
    bool active_ = false;
    bool enabled_ = true;
    bool showOnlyTouchDevice_ = false;
};

} // namespace dravel::fw::frame
