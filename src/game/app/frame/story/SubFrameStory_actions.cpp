// The menu actions of a frame, from the main-frame requests it consumed, the
// overlay's hover and the drags the gesture tracker recorded: at most one
// bit, the first of 2, 32, 64, 128, 256, 4, 8, 16.
#include <array>
#include <cstdint>

#include "game/app/story/StoryRootValues.h"
#include "game/app/story/StoryUiLock.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/saveload/SaveloadAccess.h"

namespace mirel::app::frame::story {

using namespace storyframe;

namespace {

// Chooses the single menu action a frame may start, by gathering candidates, removing the blocked
// ones and keeping the first that remains. readDragActions turns the recorded gesture into
// candidate bits; readPointerActions adds those from the requests and the hover, then clears whole
// groups according to the modal, lock and fade state. Both methods are const and leave acting on
// the result to their caller. The order of this array is the priority, so moving an entry changes
// which action wins when several are asked for together.
constexpr std::array<std::uint32_t, 8> kActionOrder = {kActionStoryMenu,   kActionSave,     kActionLoad,
                                                       kActionConfig,      kActionTitle,    kActionBacklog,
                                                       kActionPanelFollow, kActionPanelOpen};
constexpr std::uint32_t kMenuActions = kActionStoryMenu | kActionSave | kActionLoad | kActionConfig | kActionTitle;
constexpr std::uint32_t kPanelActions = kActionPanelFollow | kActionPanelOpen;

// Bits of the UI lock word that block the actions.
constexpr std::int32_t kLockMenus = 1;
constexpr std::int32_t kLockBacklog = 2;
constexpr std::int32_t kLockPanel = 4;

// Drag zones are set for a 1080-pixel-high screen.
constexpr float kReferenceHeight = 1080.0f;

// Truncates toward zero: a length of 100 on content 720 pixels high has a scale of about 0.667 and
// gives 66.
std::int32_t scaled(std::int32_t length, float scale)
{
    return static_cast<std::int32_t>(static_cast<float>(length) * scale);
}

// Lengths compare squared, unscaled.
bool atLeast(std::int64_t dx, std::int64_t dy, std::int32_t length)
{
    // Comparing squares avoids a root, and widening to 64 bits first keeps the products from
    // overflowing. With dx 120, dy 160 and length 200, both sides are 40000 and the drag counts.
    return dx * dx + dy * dy >= static_cast<std::int64_t>(length) * length;
}

// A numbered save, or an extra-slot save while autosave is on.
bool hasSaveToLoad()
{
    const saveload::SaveloadManager* saves = saveload::SaveloadManager::instance();
    if (saves == nullptr) {
        return false;
    }
    if (!saves->gameDataList().empty()) {
        return true;
    }
    const gamedata::zym::GameDataRoot* root = gamedata::zym::GameDataRoot::instance();
    // The extra slots count only with the root present and its switch on; a missing root therefore
    // means nothing to load from them.
    const bool extraSlotData = saves->hasExSlotData(0) || saves->hasExSlotData(1);
    return extraSlotData && root != nullptr && root->autosave.enableautosaveall;
}

} // namespace

std::uint32_t SubFrameStory::readDragActions() const
{
    // A fast or rewind hold, by drag or key, owns the gesture, so the same movement must not open
    // a menu too.
    if (!gesture_.touchActive() || dragFastHold_ || dragRewindHold_ || keyFastHold_ || keyRewindHold_) {
        return 0;
    }
    const ContentRect& content = mainFrame().contentRect();
    const float scale = static_cast<float>(content.height) / kReferenceHeight;
    const std::int32_t right = content.x + content.width;
    const std::int32_t bottom = content.y + content.height;
    // A drag that starts in this bottom strip yields neither sideways action; the upward one is
    // not affected.
    const bool nearBottom = gesture_.startY >= bottom - scaled(mouseoverUnderRange_, scale);
    const std::int64_t dx = static_cast<std::int64_t>(gesture_.lastX) - gesture_.startX;
    const std::int64_t dy = static_cast<std::int64_t>(gesture_.lastY) - gesture_.startY;
    // A negative lastX is taken as no recorded movement, since dx and dy would then be
    // meaningless.
    const bool moved = gesture_.lastX >= 0;
    std::uint32_t bits = 0;
    // The start point must lie in the right-hand side zone: with content from 0 to 1920 at full
    // scale and a side range of 100, startX must be at least 1820.
    if (moved && !nearBottom && gesture_.movedLeft && gesture_.startX >= right - scaled(dragSideRange_, scale) &&
        atLeast(dx, dy, dragBacklogLength_)) {
        bits |= kActionStoryMenu;
    }
    if (moved && !nearBottom && gesture_.movedRight && gesture_.startX <= content.x + scaled(dragSideRange_, scale) &&
        atLeast(dx, dy, dragMenuLength_)) {
        bits |= kActionBacklog;
    }
    if (gesture_.movedUp) {
        bits |= kActionPanelOpen;
    }
    return bits;
}

std::uint32_t SubFrameStory::readPointerActions(std::uint32_t requests) const
{
    // Answered before any lock, fade or scenario test, so an open menu keeps reporting its action
    // whatever else is blocked.
    if (menuStoryMain_.isOpen()) {
        return kActionStoryMenu;
    }
    if (krkrz::Kag::runningScenario() == nullptr) {
        return 0;
    }
    std::uint32_t candidates = readDragActions();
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
    if (requested(14) && saveload::saveloadListReady() && hasSaveToLoad()) {
        candidates |= kActionLoad;
    }
    if (requested(15)) {
        candidates |= kActionConfig;
    }
    if (requested(16)) {
        candidates |= kActionTitle;
    }

    const bool fadeOrBlock = !fadeFinished() || app::story::rootvalues::inputBlock() != 0;
    const bool modal = menu::MenuApi::isModalOpen();
    const std::int32_t* lock = app::story::uiLockWord();
    // A missing lock word reads as no lock bits set.
    const std::int32_t lockBits = lock != nullptr ? *lock : 0;
    if (modal || (lockBits & kLockMenus) != 0 || fadeOrBlock) {
        candidates &= ~kMenuActions;
    }
    if (modal || (lockBits & kLockBacklog) != 0 || fadeOrBlock) {
        candidates &= ~kActionBacklog;
    }
    // Unlike the two groups above, the panel follows the lock word alone when there is one; a fade
    // or input block stops it only when the word is missing.
    if (modal || (lockBits & kLockPanel) != 0 || (lock == nullptr && fadeOrBlock)) {
        candidates &= ~kPanelActions;
    }
    // Runs after the masking, so a blocked action cannot hide a lower one: save and backlog
    // together give save, but with the menus locked they give backlog.
    for (const std::uint32_t action : kActionOrder) {
        if ((candidates & action) != 0) {
            return action;
        }
    }
    return 0;
}

} // namespace mirel::app::frame::story
