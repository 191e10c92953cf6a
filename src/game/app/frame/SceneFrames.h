#pragma once
// The sub-frame each scene state runs, made by a factory per state so the
// tests' scripted frames plug in without touching the state machine.
#include <array>
#include <cstdint>

#include "game/app/frame/FrameBase.h"

namespace mirel::app::frame {

class SceneFrames {
public:
    static constexpr std::int32_t kStateCount = 19;

    // The frame of every state that runs one.
    SceneFrames();

    // Null when `state` runs no sub-frame.
    const FrameBase::ChildFactory* factory(std::int32_t state) const;
    // Replaces the frame a scene runs (for a state that runs one).
    void setFactory(std::int32_t state, FrameBase::ChildFactory make);

private:
    std::array<FrameBase::ChildFactory, kStateCount> factories_;
};

} // namespace mirel::app::frame
