// GuiManager: the per-frame update, the hooks through which menus report
// their state changes, and the four fixed menu arrays behind both.
//
// The arrays hold 20 menus each and the frame never allocates; an entry that
// would be the 21st is refused with an error naming the menu, so nothing
// already queued or active is overwritten.
#include <array>

#include "orlet/OlLogger.h"
#include "../input/GuiCollisionList.h"
#include "tvn/gui/GuiCursor.h"
#include "../input/GuiFocusManager.h"
#include "../font/GuiFontManager.h"
#include "GuiManager_local.h"
#include "../texture/GuiTextureManager.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/IGuiBehavior.h"

namespace tvn::gui {
namespace {

// Drawing stays held this long after the settle flag is set.
constexpr float kSettleSeconds = 0.1f;

} // namespace

bool GuiManager::MenuArray::append(GuiMenu* menu, const char* arrayName)
{
    if (count >= static_cast<std::int32_t>(kMenuArrayCapacity)) {
        orlet::OlLogger::error("[tvngui] %s is full (%d menus): %s refused", arrayName,
                               static_cast<int>(kMenuArrayCapacity), menu->getName().c_str());
        return false;
    }
    entries[static_cast<std::size_t>(count++)] = menu;
    return true;
}

void GuiManager::MenuArray::removeAt(std::int32_t index)
{
    for (std::int32_t i = index + 1; i < count; ++i) {
        entries[static_cast<std::size_t>(i - 1)] = entries[static_cast<std::size_t>(i)];
    }
    --count;
}

std::int32_t GuiManager::MenuArray::indexOf(const GuiMenu* menu) const
{
    for (std::int32_t i = 0; i < count; ++i) {
        if (entries[static_cast<std::size_t>(i)] == menu) {
            return i;
        }
    }
    return -1;
}

void GuiManager::Local::sortActiveMenus()
{
    // Stable: an entry moves left only past strictly greater priorities, so
    // menus of equal priority keep the order in which they were activated.
    auto& entries = activeMenus_.entries;
    for (std::int32_t i = 1; i < activeMenus_.count; ++i) {
        GuiMenu* menu = entries[static_cast<std::size_t>(i)];
        const auto priority = static_cast<std::uint32_t>(menu->getPriority());
        std::int32_t at = i;
        while (at > 0 &&
               static_cast<std::uint32_t>(entries[static_cast<std::size_t>(at - 1)]->getPriority()) > priority) {
            entries[static_cast<std::size_t>(at)] = entries[static_cast<std::size_t>(at - 1)];
            --at;
        }
        entries[static_cast<std::size_t>(at)] = menu;
    }
}

void GuiManager::logActiveMenus()
{
    local_->sortActiveMenus();
    static constexpr const char* kRule = "------------------------------------";
    orlet::OlLogger::info("%s", kRule);
    for (std::int32_t i = 0; i < local_->activeMenus_.count; ++i) {
        const GuiMenu* menu = local_->activeMenus_.entries[static_cast<std::size_t>(i)];
        orlet::OlLogger::info("name : %s, priority: %d", menu->getName().c_str(),
                              static_cast<int>(menu->getPriority()));
    }
    orlet::OlLogger::info("%s", kRule);
}

std::vector<GuiMenu*> GuiManager::getActiveMenus() const
{
    return {local_->activeMenus_.entries.begin(), local_->activeMenus_.entries.begin() + local_->activeMenus_.count};
}

void GuiManager::notifyMenuPrepared(GuiMenu* menu)
{
    if (local_->behavior_ != nullptr) {
        local_->behavior_->onPreparedMenu(menu);
    }
}

bool GuiManager::notifyMenuOpenStart(GuiMenu* menu)
{
    if (!local_->activeQueue_.append(menu, "active queue")) {
        return false;
    }
    if (local_->behavior_ != nullptr) {
        local_->behavior_->onOpenMenu(menu, local_->activeQueue_.count - 1);
    }
    return true;
}

void GuiManager::notifyMenuCloseStart(GuiMenu* menu)
{
    if (local_->behavior_ != nullptr) {
        local_->behavior_->onCloseMenu(menu);
    }
}

void GuiManager::notifyMenuOpened(GuiMenu* menu)
{
    if (local_->behavior_ != nullptr) {
        local_->behavior_->onOpenedMenu(menu);
    }
}

void GuiManager::notifyMenuClosed(GuiMenu* menu)
{
    if (!local_->deactiveQueue_.append(menu, "deactive queue")) {
        return;
    }
    if (local_->behavior_ != nullptr) {
        local_->behavior_->onClosedMenu(menu, local_->deactiveQueue_.count - 1);
    }
}

void GuiManager::notifyMenuUpdateBegin(GuiMenu* menu)
{
    if (local_->behavior_ != nullptr) {
        local_->behavior_->onUpdateMenuBegin(menu);
    }
}

void GuiManager::notifyMenuUpdateEnd(GuiMenu* menu, float step)
{
    if (local_->behavior_ != nullptr) {
        menu->setLastStep(step);
        local_->behavior_->onUpdateMenuEnd(menu, step);
    }
}

void GuiManager::notifySectionDrawBegin(GuiMenu* menu)
{
    if (local_->behavior_ != nullptr) {
        local_->behavior_->onDrawSectionBegin(menu);
    }
}

void GuiManager::notifySectionDrawEnd(GuiMenu* menu)
{
    if (local_->behavior_ != nullptr) {
        local_->behavior_->onDrawSectionEnd(menu);
    }
}

bool GuiManager::notifyMenuInput(GuiMenu* menu, std::uint32_t first, std::uint32_t second)
{
    return local_->behavior_ != nullptr && local_->behavior_->onFilterInput(menu, first, second);
}

// The key, shortcut and back-key passes; true when the key or shortcut pass
// handled this frame's input (the focus then stands still).
bool GuiManager::handleInput(float step)
{
    if (!settings_.inputTaken && systemCollisions_->dispatchKeys(this, touchManager_.get()) > 0) {
        settings_.inputTaken = true;
        return true;
    }
    if (!settings_.inputTaken && systemCollisions_->dispatchShortcuts(this, touchManager_.get(), step) > 0) {
        settings_.inputTaken = true;
        return true;
    }
    if (!settings_.inputTaken && !settings_.keyShortcuts && touchManager_->getKeyUp() == GuiTouchManager::kBackKey &&
        !focusManager_->isBusy()) {
        const std::int32_t pressed = systemCollisions_->dispatchBackKey(touchManager_.get());
        if (pressed == 0) {
            if (local_->behavior_ != nullptr) {
                local_->behavior_->onUnhandledBack();
            }
        } else if (pressed > 1) {
            // Taken but not handled: the focus still moves this frame.
            settings_.inputTaken = true;
        }
    }
    return false;
}

void GuiManager::updateMenuQueues()
{
    // Closed menus leave the active list, unless a pending menu action holds
    // them; those are looked at again next frame.
    const std::int32_t closing = local_->deactiveQueue_.count;
    for (std::int32_t i = 0; i < closing; ++i) {
        GuiMenu* menu = local_->deactiveQueue_.entries[static_cast<std::size_t>(i)];
        const std::int32_t at = local_->activeMenus_.indexOf(menu);
        if (at >= 0 && menu->isHeld()) {
            local_->keepQueue_.append(menu, "keep queue");
            continue;
        }
        if (at >= 0) {
            local_->activeMenus_.removeAt(at);
        }
        menu->deactivate();
    }
    local_->deactiveQueue_.count = 0;
    for (std::int32_t i = 0; i < local_->keepQueue_.count; ++i) {
        local_->deactiveQueue_.append(local_->keepQueue_.entries[static_cast<std::size_t>(i)], "deactive queue");
    }
    local_->keepQueue_.count = 0;

    // Opened menus join after the closed ones left, so a menu opened and
    // closed within one frame ends it active.
    for (std::int32_t i = 0; i < local_->activeQueue_.count; ++i) {
        GuiMenu* menu = local_->activeQueue_.entries[static_cast<std::size_t>(i)];
        if (local_->activeMenus_.indexOf(menu) < 0 && !local_->activeMenus_.append(menu, "active menu list")) {
            continue;
        }
        menu->activate();
    }
    local_->sortActiveMenus();
    local_->activeQueue_.count = 0;
}

void GuiManager::update(float step)
{
    settings_.totalTime += step;
    settings_.inputTaken = false;

    textureManager_->applyPendingReload();
    touchManager_->update(step);
    // A resize during a transition takes effect once the transitions are
    // over; the change may itself start one, which the input step then sees.
    if (settings_.pendingScreenChange && !transitionManager_->isBusy()) {
        settings_.pendingScreenChange = false;
        applyScreenChange();
    }
    systemCollisions_->rebuildActive();

    const bool transitioning = transitionManager_->isBusy();
    const bool handled = !transitioning && handleInput(step);
    if (!handled) {
        focusManager_->update(step);
    }
    transitionManager_->update(step);
    if (cursor_ && !focusManager_->isSuspended()) {
        cursor_->update(step);
    }

    if (!transitioning) {
        std::array<const TouchRecord*, GuiTouchManager::kMaxTouches> touches{};
        std::int32_t count = 0;
        while (count < GuiTouchManager::kMaxTouches && count < touchManager_->getTouchCount()) {
            touches[static_cast<std::size_t>(count)] = touchManager_->getTouch(count);
            ++count;
        }
        systemCollisions_->dispatchTouches(touches.data(), count, settings_.multiTouch);
    }
    // The nodes' updates below hand out the keys of the next frame's passes.
    systemCollisions_->resetSequence();

    // The count is taken once; a menu unloaded by a behaviour during the loop
    // shortens the list, and the loop stops at its new end.
    // A behaviour may also unload the menu from its own update event; the
    // reference keeps it alive until its update returns.
    const std::int32_t updating = local_->activeMenus_.count;
    for (std::int32_t i = 0; i < updating && i < local_->activeMenus_.count; ++i) {
        const orlet::dw::OlRefPtr<GuiMenu> updated(local_->activeMenus_.entries[static_cast<std::size_t>(i)]);
        updated->update(step);
    }

    updateMenuQueues();

    focusManager_->updateCursor(step);
    touchManager_->endFrame();
    if (fontManager_) {
        fontManager_->update(step);
    }

    if (settings_.settle) {
        settings_.settleTimer += step;
        if (settings_.settleTimer > kSettleSeconds) {
            settings_.settle = false;
            settings_.settleTimer = 0.0f;
        }
    }
    if (settings_.inputBlock) {
        settings_.inputTaken = true;
    }
}

} // namespace tvn::gui
