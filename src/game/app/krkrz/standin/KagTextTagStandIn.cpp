/*
 * Holds the two line-wait switches and the preloaded list in one function-local state, while the
 * staff roll calls work on the effect manager's overlay and do nothing without a manager. Because
 * of that split, reset leaves a running staff roll as it is.
 */
#include "game/app/krkrz/standin/KagTextTagStandIn.h"

#include "game/app/vfx/VfxManager.h"

namespace mirel::app::krkrz::TextTagStandIn {
namespace {

struct State {
    bool lineWaitsOffRead = false;
    bool lineWaitsOffUnread = false;
    std::vector<std::string> preloaded;
};

State& state()
{
    static State instance;
    return instance;
}

} // namespace

bool lineWaitsOff(bool read)
{
    return read ? state().lineWaitsOffRead : state().lineWaitsOffUnread;
}

void setLineWaitsOff(bool read, bool on)
{
    (read ? state().lineWaitsOffRead : state().lineWaitsOffUnread) = on;
}

std::vector<std::string>& preloadedScenarios()
{
    return state().preloaded;
}

void startStaffRoll()
{
    if (vfx::VfxManager* manager = vfx::VfxManager::instance()) {
        vfx::VfxManager::Overlay& overlay = manager->overlay();
        overlay.active = true;
        overlay.closing = false;
    }
}

bool hasStaffRollObject()
{
    vfx::VfxManager* manager = vfx::VfxManager::instance();
    return manager != nullptr && manager->overlay().active;
}

void closeStaffRoll()
{
    if (vfx::VfxManager* manager = vfx::VfxManager::instance()) {
        // Only marks the overlay as closing; active stays set here, so hasStaffRollObject can
        // still answer true afterwards.
        manager->overlay().closing = true;
    }
}

void reset()
{
    state() = State();
}

} // namespace mirel::app::krkrz::TextTagStandIn
