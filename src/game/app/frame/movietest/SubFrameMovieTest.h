#pragma once
// The movie test (scene state 11): plays the opening movie once and ends
// with exit code 1 on the first update after it stopped. Downloads are
// permitted while it runs; the permission goes back at termination.
#include <cstdint>

#include "game/app/frame/FrameBase.h"

namespace mirel::app::frame::movietest {

class SubFrameMovieTest final : public FrameBase {
public:
    static constexpr const char* kMovieName = "op01.ogv";

    std::int32_t onInitialize() override;
    std::int32_t onUpdate(float dt) override;
    std::int32_t onTerminate() override;
    bool onTouchEnd(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t kind) override;

    std::int32_t updateState() const { return updateState_; }
    bool inputSeen() const { return inputSeen_ != 0; }

private:
    std::int32_t updateState_ = 0;
    // Set by a release; nothing in this frame reads it.
    std::int32_t inputSeen_ = 0;
    float elapsed_ = 0.0f;
};

} // namespace mirel::app::frame::movietest
