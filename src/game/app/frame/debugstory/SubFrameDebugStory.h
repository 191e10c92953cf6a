#pragma once
// The debug story's scene (scene 10): asks for a route and then for a day of
// it with two debug selectors, stores the answer as the pending
// special-scenario start (route, day, 0, 0) and ends with 1, which starts
// the story there. It draws nothing itself; the selectors are windows of the
// debug menu manager, one at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/frame/FrameBase.h"

namespace mirel::app::debug {
class DebugMenuSelector;
}

namespace mirel::app::frame::debugstory {

class SubFrameDebugStory final : public FrameBase {
public:
    SubFrameDebugStory() = default;
    ~SubFrameDebugStory() override;

    std::int32_t onInitialize() override { return 1; }
    // 0 while asking, 1 the frame after the day was chosen.
    std::int32_t onUpdate(float dt) override;
    std::int32_t onTerminate() override { return 1; }

    // The texts of a route's day selector, title first; empty for a route
    // outside 0 to 2.
    static std::vector<std::string> dayList(std::int32_t route);

private:
    void closeSelector();

    std::int32_t state_ = 0;
    std::int32_t route_ = 0;
    std::int32_t day_ = 0;
    debug::DebugMenuSelector* selector_ = nullptr;
    std::vector<std::string> dayList_;
};

} // namespace mirel::app::frame::debugstory
