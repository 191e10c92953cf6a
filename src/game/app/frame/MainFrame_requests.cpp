// Frame requests: a small queue, without duplicates, through which the
// views and the shortcut keys post menu actions to the running scene; the
// scene's sub-frame and menus remove the ids they handle.
#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <utility>

#include "dravel/fw/input/Input.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/View.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/view/ViewBase.h"

namespace mirel::app::frame {
namespace {

// While the play-mode flags are set the four global shortcuts all post this.
constexpr std::uint8_t kSpecialPlayRequest = 12;
// Also posted by postRequestFromKeys for action 13, so the pad shortcut and that key lead to the
// same request.
constexpr std::uint8_t kPanelRequest = 4;
constexpr int kPanelAction = 38;

// The bounds test comes before the query; a negative action turns into a huge index in the cast
// and is rejected as well.
bool actionTriggered(int action)
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    if (input == nullptr || static_cast<std::size_t>(action) >= input->actionTable().size()) {
        return false;
    }
    return input->isActionTrigger(action) != 0;
}

// The GUI input bits bound to an action; 0 when the action has no entry.
std::uint32_t actionMask(int action)
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    if (input == nullptr || static_cast<std::size_t>(action) >= input->actionTable().size()) {
        return 0;
    }
    return static_cast<std::uint32_t>(input->actionTable()[static_cast<std::size_t>(action)].value);
}

// Missing game data counts as normal play, so the shortcuts then post their own ids.
bool inSpecialPlayMode()
{
    auto* root = gamedata::cmn::GameDataRoot::instance();
    return root != nullptr && gamedata::flowdata::playModeFlags(*root) != 0;
}

} // namespace

// The id comes back whether or not it was added, so the result does not reveal a duplicate.
// Posting 3, 14, 3 leaves 3, 14 in the queue.
std::uint8_t MainFrame::postRequest(std::uint8_t id)
{
    if (std::find(requestList_.begin(), requestList_.end(), id) == requestList_.end()) {
        requestList_.push_back(id);
    }
    return id;
}

// Erasing one entry is enough because postRequest never queues an id twice. The result tells the
// caller whether the request was waiting.
bool MainFrame::cancelRequest(std::uint8_t id)
{
    const auto found = std::find(requestList_.begin(), requestList_.end(), id);
    if (found == requestList_.end()) {
        return false;
    }
    requestList_.erase(found);
    return true;
}

// Shortcuts count only if the current view is found in the map by name, is a ViewBase and accepts
// them; otherwise no key is even looked at.
bool MainFrame::checkShortcutKeysInView()
{
    const dravel::fw::view::View* current = viewService_ ? viewService_->currentView() : nullptr;
    const std::string name = current != nullptr ? current->getName() : std::string();
    bool accepts = false;
    {
        // The lock covers the lookup and the use of the found view, and is released before
        // checkShortcutKeys runs.
        const std::lock_guard lock(viewMapMutex_);
        const auto found = viewMap_.find(name);
        if (found != viewMap_.end()) {
            const auto* view = dynamic_cast<const view::ViewBase*>(found->second.get());
            accepts = view != nullptr && view->acceptsShortcuts();
        }
    }
    return accepts && checkShortcutKeys();
}

bool MainFrame::checkShortcutKeys()
{
    // The first triggered action wins and ends the call, so pressing 34 and 35 together posts only
    // 13, or 12 in special play.
    static constexpr std::array<std::pair<int, std::uint8_t>, 4> kShortcuts = {
        {{34, 13}, {35, 14}, {36, 15}, {37, 16}}};
    for (const auto& [action, request] : kShortcuts) {
        if (actionTriggered(action)) {
            postRequest(inSpecialPlayMode() ? kSpecialPlayRequest : request);
            return true;
        }
    }
    const input::GameKeyMap* keys = input::GameKeyMap::instance();
    // Checked after the four shortcuts, and only for the pad layout that uses both sides, with no
    // modal menu open.
    if (actionTriggered(kPanelAction) && keys != nullptr && keys->padLayoutStyle() == input::GameKeyMap::kPadBoth &&
        !menu::MenuApi::isModalOpen()) {
        postRequest(kPanelRequest);
        return true;
    }
    return false;
}

bool MainFrame::postRequestFromKeys(std::uint32_t keyMask)
{
    // The order sets the priority: a mask matching both action 7 and action 4 posts only request
    // 2.
    static constexpr std::array<std::pair<int, std::uint8_t>, 3> kKeys = {{{7, 2}, {4, 3}, {13, 4}}};
    for (const auto& [action, request] : kKeys) {
        // An action without an entry has a mask of 0 and so cannot match.
        if ((keyMask & actionMask(action)) != 0) {
            postRequest(request);
            return true;
        }
    }
    return false;
}

} // namespace mirel::app::frame
