#include "fw/frame/TapActionMark.h"

#include <algorithm>

#include "dravel/fw/config/ConfigFile.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::frame {
namespace {

constexpr std::string_view kSection = "dravel";

} // namespace

void TapActionMark::loadConfig(const std::string& dataDir)
{
    util::ConfigFile config(kConfigName);
    std::string root = dataDir;
    if (!root.empty() && root.back() == '/') {
        root.pop_back();
    }
    config.setPath(root.empty() ? std::string(kConfigName) : root + "/" + std::string(kConfigName));
    if (!config.load()) {
        orlet::OlLogger::info("TapActionMark not config.isloaded");
        return;
    }
    orlet::OlLogger::info("TapActionMark config.isloaded");
    layers_[0] = {config.getInt(kSection, "offset_x", 0), config.getInt(kSection, "offset_y", 0)};
    layers_[1] = {config.getInt(kSection, "mark2_offset_x", 0), config.getInt(kSection, "mark2_offset_y", 0)};
    showOnlyTouchDevice_ = config.getBool(kSection, "show_only_touch_device", false);
}

void TapActionMark::spawn(const int* xs, const int* ys, int count, bool fromMouse)
{
    if (showOnlyTouchDevice_ && fromMouse) {
        return;
    }
    for (int i = 0; i < std::min(count, kMaxTouches); ++i) {
        active_ = true;
        if (records_.size() >= kMaxRecords) {
            records_.erase(records_.begin(), records_.begin() + 2);
        }
        for (const TapLayer& layer : layers_) {
            records_.push_back(
                {&layer, static_cast<float>(xs[i] + layer.offsetX), static_cast<float>(ys[i] + layer.offsetY)});
        }
    }
}

} // namespace dravel::fw::frame
