#pragma once
// Touch feedback: every new touch spawns one short-lived mark per layer
// ("mark" and "mark2") at the touch point, configured by
// "root/system/tapaction.config".
//
// Stand-in: the real tap-action marks (textures, cell animation, drawing,
// per-frame aging) plug in here. Until they exist a mark keeps what the
// input dispatch drives: the layers' offsets, the live records, the
// "show_only_touch_device" setting, the active flag and the screen size; its
// step and draw do nothing.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fw/frame/ScreenMark.h"

namespace dravel::fw::frame {

class TapActionMark : public ScreenMark {
public:
    static constexpr std::string_view kConfigName = "root/system/tapaction.config";
    // A spawn first drops the two oldest records once this many are live,
    // so at most kMaxRecords + 1 remain after it.
    static constexpr std::size_t kMaxRecords = 24;
    // Only the first two touches of an event leave a mark.
    static constexpr int kMaxTouches = 2;

    struct TapLayer {
        int offsetX = 0;
        int offsetY = 0;
    };
    struct TapRecord {
        const TapLayer* layer = nullptr;
        float x = 0.0f;
        float y = 0.0f;
    };

    // Reads kConfigName below `dataDir` (the engine data root); a missing
    // file leaves every setting at its default.
    void loadConfig(const std::string& dataDir);

    // One touch-began event; `fromMouse` when a mouse button made it.
    void spawn(const int* xs, const int* ys, int count, bool fromMouse);

    bool isActive() const { return active_; }
    bool showOnlyTouchDevice() const { return showOnlyTouchDevice_; }
    void setShowOnlyTouchDevice(bool on) { showOnlyTouchDevice_ = on; }
    const std::vector<TapRecord>& records() const { return records_; }
    const std::array<TapLayer, 2>& layers() const { return layers_; }

private:
    std::array<TapLayer, 2> layers_{};
    std::vector<TapRecord> records_;
    bool active_ = false;
    bool showOnlyTouchDevice_ = false;
};

} // namespace dravel::fw::frame
