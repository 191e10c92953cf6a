#pragma once
// The debug boot menu's scene (scene state 1), reached only while the debug
// top is enabled.
//
// Stand-in: the debug tools' boot menu plugs in here. Until it exists no
// menu is shown; the entry a developer would pick is scripted with
// `setScriptedEntry` and returned by the first update (0, the default, keeps
// the scene waiting).
#include <cstdint>

#include "game/app/frame/FrameBase.h"

namespace mirel::app::frame::debugtop {

class SubFrameDebugTop final : public FrameBase {
public:
    static void setScriptedEntry(std::int32_t entry) { scriptedEntry() = entry; }

    std::int32_t onInitialize() override { return 1; }
    std::int32_t onUpdate(float) override { return scriptedEntry(); }
    std::int32_t onTerminate() override { return 1; }

private:
    static std::int32_t& scriptedEntry()
    {
        static std::int32_t entry = 0;
        return entry;
    }
};

} // namespace mirel::app::frame::debugtop
