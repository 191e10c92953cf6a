/*
 * Answers input in the story and the screens over it, mostly by posting numbered requests to the
 * frame services. Handlers test the pad bits in a fixed order and return true once one test has
 * taken the input. Closing a screen takes two parts, the view pop and request 5: backOut does
 * both, while PlayView posts only the request when a command has already popped the view.
 */
#include "game/app/view/StoryViews.h"

#include <array>
#include <string_view>
#include <utility>

#include "dravel/fw/input/Input.h"
#include "dravel/fw/view/Service.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/view/MenuCalls.h"
#include "tvn/gui/IGuiManager.h"

namespace mirel::app::view {
namespace {

constexpr std::uint8_t kAdvanceRequest = 1;
constexpr std::uint8_t kPanelRequest = 4;
constexpr std::uint8_t kBackOutRequest = 5;
constexpr int kPanelAction = 38;
// "se01_cancel".
constexpr std::int32_t kBackSound = 1;

// The sub-screens the in-story menu opens, and the button that opened each.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kStorymenuButtons = {{
    {"f_savegame", "btn_save"},
    {"f_loadgame", "btn_load"},
    {"f_flowchart", "btn_flowchart"},
    {"f_talvek", "btn_talvek"},
    {"f_weapon", "btn_weapon"},
    {"f_config", "btn_config"},
    {"f_keyguide", "btn_keyguide"},
}};

void postFrameRequest(std::uint8_t request)
{
    // Without installed frame services the request is dropped.
    if (services::GameFrameServices* frame = services::GameFrameServices::installed()) {
        frame->postRequest(request);
    }
}

// The panel shortcut of the story: only with the both-hands pad layout,
// unlocked input and no window open.
bool panelShortcut()
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    const services::GameFrameServices* frame = services::GameFrameServices::installed();
    const input::GameKeyMap* keys = input::GameKeyMap::instance();
    // Action 38 needs a table of at least 39 entries, which is checked before isActionTrigger is
    // asked for it.
    if (input == nullptr || frame == nullptr || input->actionTable().size() <= static_cast<std::size_t>(kPanelAction)) {
        return false;
    }
    // With no key map the both-hands layout is assumed, so the shortcut stays available.
    const std::uint8_t padSetting = keys != nullptr ? keys->padLayoutStyle() : input::GameKeyMap::kPadBoth;
    return !frame->inputLocked() && input->isActionTrigger(kPanelAction) != 0 &&
           padSetting == input::GameKeyMap::kPadBoth && !MenuCalls::installed().isModalOpen();
}

} // namespace

bool backOut(dravel::fw::view::Service& service)
{
    // The constant true lets a handler return this call directly as input taken.
    service.popView();
    postFrameRequest(kBackOutRequest);
    return true;
}

void StoryView::onEnter(dravel::fw::view::Service& /*service*/, View* /*previous*/)
{
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        keys->setInGameMode();
    }
}

bool StoryView::onUserInput(dravel::fw::view::Service& service, const InputValue& value)
{
    // Decide pages: the GUI's decide button, which the game may swap with
    // cancel (then the default table's decide, action 6, is the cancel
    // that hides the message window and must not show it again).
    const tvn::gui::IGuiManager* gui = service.guiManager();
    // Without a GUI manager there is no decide button to ask for, so action 6 of the default table
    // stands in.
    const bool decide = gui != nullptr ? (value.mask2 & gui->getDecideButtonBit()) != 0 : hasAction(value.mask2, 6);
    if (decide || hasAction(value.mask2, 2)) {
        postFrameRequest(kAdvanceRequest);
        return true;
    }
    services::GameFrameServices* frame = services::GameFrameServices::installed();
    // Reached only if the input did not page, so a key that is also decide pages the story and
    // posts nothing else.
    if (frame != nullptr && frame->postRequestFromKeys(value.mask2)) {
        return true;
    }
    if (panelShortcut()) {
        postFrameRequest(kPanelRequest);
        return true;
    }
    return false;
}

void StorymenuView::onLeave(dravel::fw::view::Service& /*service*/, View* next)
{
    if (next == nullptr) {
        return;
    }
    // A next view that is not in the table leaves the focus where it is.
    for (const auto& [screen, button] : kStorymenuButtons) {
        if (next->getName() == screen) {
            focusComponent("menu_root", button);
            return;
        }
    }
}

bool StorymenuView::onUserInput(dravel::fw::view::Service& service, const InputValue& value)
{
    // Tested ahead of the base class so that the menu's handler cannot take this button first.
    if ((value.mask2 & kInputRLeft) != 0) {
        MenuCalls::installed().playSe(kBackSound);
        return backOut(service);
    }
    return MenuFirstView::onUserInput(service, value);
}

bool HistoryView::onUserInput(dravel::fw::view::Service& service, const InputValue& value)
{
    // The && keeps backOut from running unless the bit is set.
    return (value.mask2 & kInputRUp) != 0 && backOut(service);
}

void PlayView::onFocusChanged(dravel::fw::view::Service& /*service*/, dravel::fw::view::Component* /*oldComponent*/,
                              Element* oldTarget, dravel::fw::view::Component* /*newComponent*/, Element* newTarget)
{
    // Only the marks move; unlike MarkedView, this sends no focus notification.
    moveMarks(oldTarget, newTarget);
}

void PlayView::onCommandDone(dravel::fw::view::Service& /*service*/, const InputValue& /*value*/,
                             const dravel::fw::view::CommandResult& result)
{
    // The command has popped the view already, so calling backOut here would pop a second time.
    if (result.type == dravel::fw::view::CommandType::PopView) {
        postFrameRequest(kBackOutRequest);
    }
}

bool PlayView::onUserInput(dravel::fw::view::Service& service, const InputValue& value)
{
    // The sticks scroll the timeline; only the pad's own keys leave it.
    for (const int stick : {20, 22, 16, 18}) {
        // One stick action is enough to refuse the input, even if a leaving key is set in the same
        // mask.
        if (hasAction(value.mask2, stick)) {
            return false;
        }
    }
    const bool leaves = hasAction(value.mask2, 13) || hasAction(value.mask2, 0) || hasAction(value.mask2, 2);
    return leaves && backOut(service);
}

} // namespace mirel::app::view
