/*
 * Asks two questions in turn through a small state machine that takes one step per update. An
 * answer of 0 means nothing has been chosen yet and keeps the current state. One selector is held
 * at a time: closeSelector hands it back to the debug menu manager before the next is made, and
 * the destructor does the same for one still open.
 */
#include "game/app/frame/debugstory/SubFrameDebugStory.h"

#include <cstdlib>

#include "game/app/debug/DebugMenuManager.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/util/DebugAssert.h"

namespace mirel::app::frame::debugstory {
namespace {

enum State : std::int32_t { kOpenRoute = 0, kWaitRoute = 1, kWaitDay = 2, kDone = 4 };

// No route has a day 8.
const std::vector<std::string> kDayLists[3] = {
    {"SELECT DAY", "01 DAY", "02 DAY", "03 DAY", "04 DAY", "05 DAY", "06 DAY", "07 DAY", "09 DAY", "10 DAY", "11 DAY",
     "12 DAY", "13 DAY", "14 DAY", "15 DAY"},
    {"SELECT DAY", "03 DAY", "04 DAY", "05 DAY", "06 DAY", "07 DAY", "09 DAY", "10 DAY", "11 DAY", "12 DAY", "13 DAY",
     "14 DAY"},
    {"SELECT DAY", "04 DAY", "05 DAY", "06 DAY", "07 DAY", "09 DAY", "10 DAY", "11 DAY", "12 DAY", "13 DAY", "14 DAY",
     "15 DAY", "16 DAY"},
};

// A missing selector counts as "no answer yet", so without a debug menu manager the scene simply
// keeps waiting.
std::int32_t answerOf(debug::DebugMenuSelector* selector)
{
    return selector != nullptr ? selector->update() : 0;
}

} // namespace

SubFrameDebugStory::~SubFrameDebugStory()
{
    closeSelector();
}

std::vector<std::string> SubFrameDebugStory::dayList(std::int32_t route)
{
    return route >= 0 && route < 3 ? kDayLists[route] : std::vector<std::string>{};
}

std::int32_t SubFrameDebugStory::onUpdate(float)
{
    debug::DebugMenuManager* menus = debug::DebugMenuManager::instance();
    switch (state_) {
    case kOpenRoute:
        selector_ = menus != nullptr ? menus->createRouteSelector() : nullptr;
        state_ = kWaitRoute;
        return 0;
    case kWaitRoute: {
        const std::int32_t chosen = answerOf(selector_);
        if (chosen == 0) {
            return 0;
        }
        closeSelector();
        // Answers count from 1 while routes count from 0, so the first button gives route 0.
        route_ = chosen - 1;
        if (route_ < 0 || route_ > 2) {
            MIREL_ASSERT(false);
        }
        // The list is kept as a member because kWaitDay needs it again to turn the answer into a
        // day. For a route outside 0 to 2 it is empty and no selector is made.
        dayList_ = dayList(route_);
        selector_ = menus != nullptr && !dayList_.empty() ? menus->createSelector(dayList_) : nullptr;
        state_ = kWaitDay;
        return 0;
    }
    case kWaitDay: {
        const std::int32_t chosen = answerOf(selector_);
        if (chosen == 0) {
            return 0;
        }
        closeSelector();
        // The title fills entry 0, so the answer indexes the list directly. The day comes from the
        // text, not the position: on route 0, answer 8 is "09 DAY" and gives 9.
        day_ = std::atoi(dayList_[static_cast<std::size_t>(chosen)].c_str());
        if (gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance()) {
            gamedata::flowdata::debugJump(*root) = {route_, day_, 0, 0};
        }
        state_ = kDone;
        return 0;
    }
    default:
        return 1;
    }
}

void SubFrameDebugStory::closeSelector()
{
    if (selector_ != nullptr) {
        if (debug::DebugMenuManager* menus = debug::DebugMenuManager::instance()) {
            menus->remove(selector_);
        }
    }
    // Cleared even when the manager is gone, so the pointer is neither updated nor removed again.
    selector_ = nullptr;
}

} // namespace mirel::app::frame::debugstory
