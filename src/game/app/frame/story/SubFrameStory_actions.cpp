// The menu actions of a frame, from the main-frame requests it consumed and
// the overlay's hover: at most one bit, the first of 2, 32, 64, 128, 256, 4,
// 8, 16. The drag candidates (side strips, the upward swipe) join them with
// the story's touch handling, which records the gestures.
#include <array>

#include "game/app/frame/story/StoryRootValues.h"
#include "game/app/frame/story/StoryUiLock.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/krkrz/Kag.h"
#include "game/app/krkrz/KagMenuStandIn.h"
#include "game/app/krkrz/KagPlay.h"
#include "game/app/menu/SaveloadManager.h"

namespace mirel::app::frame::story {

using namespace storyframe;

namespace {

constexpr std::array<std::uint32_t, 8> kActionOrder = {kActionStoryMenu,   kActionSave,     kActionLoad,
                                                       kActionConfig,      kActionTitle,    kActionBacklog,
                                                       kActionPanelFollow, kActionPanelOpen};
constexpr std::uint32_t kMenuActions = kActionStoryMenu | kActionSave | kActionLoad | kActionConfig | kActionTitle;
constexpr std::uint32_t kPanelActions = kActionPanelFollow | kActionPanelOpen;

// Bits of the UI lock word that block the actions.
constexpr std::int32_t kLockMenus = 1;
constexpr std::int32_t kLockBacklog = 2;
constexpr std::int32_t kLockPanel = 4;

} // namespace

std::uint32_t SubFrameStory::readPointerActions(std::uint32_t requests) const
{
    if (menuStoryMain_.isOpen()) {
        return kActionStoryMenu;
    }
    if (krkrz::Kag::runningScenario() == nullptr) {
        return 0;
    }
    std::uint32_t candidates = 0;
    const auto requested = [requests](std::uint8_t id) { return (requests & requestBit(id)) != 0; };
    if (requested(kRequestStoryMenu)) {
        candidates |= kActionStoryMenu;
    }
    if (requested(kRequestBacklog)) {
        candidates |= kActionBacklog;
    }
    if (requested(kRequestPanel) || menuStory_.hover[1]) {
        candidates |= kActionPanelFollow;
    }
    if (requested(13)) {
        candidates |= kActionSave;
    }
    // Loading needs a save to load.
    if (requested(14) && menu::SaveloadManager::listReady() && !menu::SaveloadManager::savedSlots().empty()) {
        candidates |= kActionLoad;
    }
    if (requested(15)) {
        candidates |= kActionConfig;
    }
    if (requested(16)) {
        candidates |= kActionTitle;
    }

    const bool fadeOrBlock = !fadeFinished() || rootvalues::inputBlock() != 0;
    const bool modal = menu::MenuApi::isModalOpen();
    const std::int32_t* lock = uiLockWord();
    const std::int32_t lockBits = lock != nullptr ? *lock : 0;
    if (modal || (lockBits & kLockMenus) != 0 || fadeOrBlock) {
        candidates &= ~kMenuActions;
    }
    if (modal || (lockBits & kLockBacklog) != 0 || fadeOrBlock) {
        candidates &= ~kActionBacklog;
    }
    if (modal || (lockBits & kLockPanel) != 0 || (lock == nullptr && fadeOrBlock)) {
        candidates &= ~kPanelActions;
    }
    for (const std::uint32_t action : kActionOrder) {
        if ((candidates & action) != 0) {
            return action;
        }
    }
    return 0;
}

} // namespace mirel::app::frame::story
