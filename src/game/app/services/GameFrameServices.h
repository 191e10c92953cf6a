#pragma once
// What the menus, views and tools ask of the running game frame. The game
// main frame implements this face and installs itself while it lives; the
// code below the frame sees it through this face only, and copes with none
// (before start-up and after termination nothing is installed).
#include <cstdint>
#include <memory>
#include <string>

namespace dravel::fw::view {
class Service;
class View;
} // namespace dravel::fw::view
namespace mirel::app::media {
class MediaManager;
}
namespace mirel::app::sysmessage {
class SysMessageManager;
}

namespace mirel::app::services {

class GameFrameServices {
public:
    // The installed game frame; null while none is.
    static GameFrameServices* installed();
    // Installs `frame` (null uninstalls).
    static void install(GameFrameServices* frame);

    // The view the frame's factory made for `name`; blocks while the views
    // are built.
    virtual std::shared_ptr<dravel::fw::view::View> findView(const std::string& name) = 0;
    // Null before start-up made them and after termination.
    virtual dravel::fw::view::Service* viewService() const = 0;
    virtual media::MediaManager* mediaManager() = 0;
    virtual sysmessage::SysMessageManager* sysMessageManager() const = 0;

    // The frame's request queue: appends `id` unless it is queued already
    // (the entry); removes the first queued `id` (false when none was).
    virtual std::uint8_t postRequest(std::uint8_t id) = 0;
    virtual bool cancelRequest(std::uint8_t id) = 0;
    // A GUI input event's key mask turned into a request; true when it posted.
    virtual bool postRequestFromKeys(std::uint32_t keyMask) = 0;

    // The published screen size and the content area's height in window
    // pixels.
    virtual std::int32_t width() const = 0;
    virtual std::int32_t height() const = 0;
    virtual std::int32_t contentHeight() const = 0;

    virtual bool storyRunning() const = 0;
    // The story's play controller exists (from the story's start to its end).
    virtual bool storyPlayActive() const = 0;
    virtual bool isFirstBoot() const = 0;
    // Locks or unlocks the player's input everywhere.
    virtual bool inputLocked() const = 0;
    virtual void setInputLocked(bool locked) = 0;

protected:
    GameFrameServices() = default;
    ~GameFrameServices() = default;
};

} // namespace mirel::app::services
