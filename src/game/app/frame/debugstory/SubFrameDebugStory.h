#pragma once
// The debug story's scene (scene state 10): initialisation and termination
// answer at once, the update returns the frame's exit code.
//
// Stand-in: the debug tools' story frame plugs in here. Until it exists the
// exit code is scripted with `setExitCode`; the default 1 hands over to the
// story scene at once.
#include <cstdint>

#include "game/app/frame/FrameBase.h"

namespace mirel::app::frame::debugstory {

class SubFrameDebugStory final : public FrameBase {
public:
    static void setExitCode(std::int32_t code) { exitCode() = code; }

    std::int32_t onInitialize() override { return 1; }
    std::int32_t onUpdate(float) override { return exitCode(); }
    std::int32_t onTerminate() override { return 1; }

private:
    static std::int32_t& exitCode()
    {
        static std::int32_t code = 1;
        return code;
    }
};

} // namespace mirel::app::frame::debugstory
