#pragma once
// What the GE-test and pad-configuration sub-frames read and change of the
// root frame: the world, the media mode, the save data's folder and system
// flags, and the waits and marks the pad configuration clears at its end.
// The root frame answers through its own implementation; tests hand the
// sub-frames one of theirs.
#include <cstdint>
#include <string>

namespace dravel::fw::world {
class World;
} // namespace dravel::fw::world

namespace tvn::gui {
class GuiManager;
} // namespace tvn::gui

namespace dravel::fw::frame {

class FrameBase;

class SystemFrameHost {
public:
    // Null without a game-engine plug-in.
    virtual world::World* world() = 0;
    virtual void applyMediaMode() = 0;
    // Null before the GUI exists: the GUI steps are then skipped.
    virtual tvn::gui::GuiManager* systemGuiManager() = 0;
    // Where the save data lives (at most 1024 characters).
    virtual std::string userDataDirectory() = 0;
    virtual bool saveStorageReliable() const = 0;
    // The system flag text's load: 1 once read (SystemFlagStore::load).
    virtual std::int32_t loadSystemFlags() = 0;
    // The waiting and networking requests and the three marks' visibility.
    virtual void clearWaitsAndMarks() = 0;

protected:
    ~SystemFrameHost() = default;
};

// The root frame's host for a sub-frame below it; null when the chain's root
// is not the engine's root frame.
SystemFrameHost* rootSystemFrameHost(FrameBase& frame);

} // namespace dravel::fw::frame
