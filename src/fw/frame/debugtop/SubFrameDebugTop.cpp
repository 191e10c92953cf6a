/*
 * Runs the boot menu as a sub-frame: it makes the menu, updates it until an entry is chosen,
 * returns that number once and deletes the menu at the end. The sub-frame owns the menu; the debug
 * menu manager only has it linked in its window list.
 */
#include "fw/frame/debugtop/SubFrameDebugTop.h"

#include <new>

#include "dravel/fw/debug/DebugMenuManager.h"
#include "dravel/fw/debug/DebugMenuTop.h"
#include "dravel/fw/util/Assert.h"

namespace dravel::fw::frame::debugtop {
namespace {

constexpr const char* kDebugTopAssertionSource = "src/fw/frame/debugtop/SubFrameDebugTop";

} // namespace

SubFrameDebugTop::~SubFrameDebugTop()
{
    releaseMenu();
}

int SubFrameDebugTop::onInitialize()
{
    uncoverScreen();
    dbgmenutop_ = new (std::nothrow) debug::DebugMenuTop(0, 0);
    if (dbgmenutop_ == nullptr) {
        assertionFailed(kDebugTopAssertionSource, __LINE__, nullptr, "dbgmenutop_ != 0");
        return 1;
    }
    // Without a manager the menu still works, since onUpdate steps it directly.
    if (debug::DebugMenuManager* manager = debug::DebugMenuManager::getInstance()) {
        manager->windows().pushBack(dbgmenutop_);
    }
    return 1;
}

int SubFrameDebugTop::onUpdate(float /*dt*/)
{
    if (step_ == -1) {
        return 0;
    }
    if (step_ == 1) {
        return 1;
    }
    // Without a menu there is nothing to choose from: the boot waits here.
    const std::int32_t chosen = dbgmenutop_ != nullptr ? dbgmenutop_->update() : 0;
    if (chosen >= 1 && chosen <= debug::DebugMenuTop::kEntryCount) {
        step_ = 1;
        return chosen;
    }
    return 0;
}

int SubFrameDebugTop::onTerminate()
{
    releaseMenu();
    coverScreen();
    return 1;
}

void SubFrameDebugTop::releaseMenu()
{
    if (dbgmenutop_ == nullptr) {
        return;
    }
    // The menu may never have been linked, so it is looked for first. Unlinking has to precede the
    // delete, or the list would keep a dangling pointer.
    if (debug::DebugMenuManager* manager = debug::DebugMenuManager::getInstance();
        manager != nullptr && manager->windows().contains(dbgmenutop_)) {
        manager->windows().remove(dbgmenutop_);
    }
    delete dbgmenutop_;
    // Both onTerminate and the destructor come here; null makes the second call return at once.
    dbgmenutop_ = nullptr;
}

} // namespace dravel::fw::frame::debugtop
