// The story's pointer input: presses, releases, moves and the wheel go to
// the open menu or into the gesture tracker, and every point is passed on to
// the scenario's buttons in the overlay's image view. Also the two per-frame
// input steps: the scenario position line and the cursor's hide delay.
#include <memory>
#include <string>

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/input/Input.h"
#include "game/app/debug/DebugKeys.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/standin/KagTextTagStandIn.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace mirel::app::frame::story {

using namespace storyframe;

namespace {

// Kind 4 presses reach the menus but are not tracked as gestures; kind 8 is
// the back input.
constexpr std::int32_t kUntrackedKind = 4;
constexpr std::int32_t kBackKind = 8;
// One wheel step counts per this long.
constexpr float kWheelCooldownSeconds = 0.5f;
// The key guide takes a back input this soon after its last press.
constexpr float kKeyGuideBackWindow = 0.4f;
// Main-frame requests of the back input: close the entered panel, else open
// the story menu.
constexpr std::uint8_t kBackToStoryMenu = 2;
// The cursor hides almost at once after pad or key use, later after mouse use.
constexpr float kCursorHideAfterKeys = 0.01f;
constexpr float kCursorHideAfterMouse = 5.0f;
// The engine keyboard's numbers of the debug toggles (F11, F12).
constexpr int kScenarioNameToggleKey = 83;
constexpr int kShowAllLinesToggleKey = 84;

// Reports false without an input system, so callers need no check of their own.
bool keyPressed(int code)
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    return input != nullptr && input->isCodeTrigger(code);
}

} // namespace

// With two or more touches the point is the middle of the first two: (100, 200) and (300, 400)
// give (200, 300). It needs at least one touch, because x[0] and y[0] are read unchecked; the
// handlers return early or skip the call for a count of 0 or less.
std::array<std::int32_t, 2> SubFrameStory::touchPoint(const std::int32_t* x, const std::int32_t* y, std::int32_t count)
{
    if (count >= 2) {
        return {(x[0] + x[1]) / 2, (y[0] + y[1]) / 2};
    }
    return {x[0], y[0]};
}

// Converts a screen point to fractions of the image view. In a view from x 100 to 900, x 300 gives
// 200 / 800 = 0.25. A point outside the view, or a view without a size, gives (0, 0), which
// callers cannot tell from the top left corner.
std::array<float, 2> SubFrameStory::imageViewPoint(std::int32_t x, std::int32_t y) const
{
    menu::MenuStory::ViewRect view;
    // Without a view rectangle the width is 0, so the function returns before it divides.
    const std::int32_t width = menuStory_.getImageViewRect(view) ? view.right - view.left : 0;
    const std::int32_t height = view.bottom - view.top;
    if (width <= 0 || height <= 0) {
        return {0.0f, 0.0f};
    }
    const float u = static_cast<float>(x - view.left) / static_cast<float>(width);
    const float v = static_cast<float>(y - view.top) / static_cast<float>(height);
    if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f) {
        return {0.0f, 0.0f};
    }
    return {u, v};
}

// Starts a new press: a gesture still running is cancelled before the new start point is stored,
// so that two presses do not mix.
void SubFrameStory::recordPress(std::int32_t x, std::int32_t y, std::int32_t kind)
{
    if (kind == kUntrackedKind) {
        return;
    }
    gesture_.cancel();
    gesture_.touchTime = 0.0f;
    gesture_.startX = x;
    gesture_.startY = y;
}

// The first open menu in the chain takes the press, so the order of the tests is the priority.
// Without the main menu, only save, load and configuration keep a press from being tracked; the
// backlog is told about it and the gesture is tracked as well. With the main menu open, a press is
// tracked only if nothing is open above it.
bool SubFrameStory::onTouchBegin(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t kind)
{
    if (count <= 0) {
        return true;
    }
    const auto [px, py] = touchPoint(x, y, count);
    if (!menuStoryMain_.isOpen()) {
        if (menuSave_.isOpen()) {
            menuSave_.onInputBegin();
        } else if (menuLoad_.isOpen()) {
            menuLoad_.onInputBegin();
        } else if (menuConfig_.isOpen()) {
            menuConfig_.onInputBegin();
        } else {
            if (menuHistory_.isOpen()) {
                menuHistory_.onInputBegin();
            }
            recordPress(px, py, kind);
        }
    } else if (menuSave_.isOpen()) {
        menuSave_.onInputBegin();
    } else if (menuLoad_.isOpen()) {
        menuLoad_.onInputBegin();
    } else if (menuFlowchart_.isOpen()) {
        menuFlowchart_.guardTime = 0.0f;
    } else if (menuTalvek_.isOpen()) {
        menuTalvek_.onInputBegin();
    } else if (menuWeapon_.isOpen()) {
        menuWeapon_.onInputBegin();
    } else if (menuConfig_.isOpen()) {
        menuConfig_.onInputBegin();
    } else if (menuKeyGuide_.isOpen()) {
        // Restarts the time that routeTouchEnd compares with kKeyGuideBackWindow when the press is
        // released.
        keyGuideGuard_ = 0.0f;
    } else {
        menuStoryMain_.guardTime = 0.0f;
        recordPress(px, py, kind);
    }
    const auto [u, v] = imageViewPoint(px, py);
    // Done for every press, even one that a menu took above.
    krkrz::Kag::hoverButtonAt(u, v);
    return true;
}

// The counterpart of onTouchBegin for releases. The first open menu gets the release as a back
// input or as any other input, and nothing behind it sees it. A back input never ends a gesture
// here.
void SubFrameStory::routeTouchEnd(std::int32_t, std::int32_t, bool back)
{
    if (menuStoryMain_.isOpen()) {
        menu::MenuBase* const takers[] = {&menuSave_, &menuLoad_, &menuTalvek_, &menuWeapon_, &menuConfig_};
        for (menu::MenuBase* taker : takers) {
            if (taker->isOpen()) {
                taker->onInputEnd(1, back ? menu::MenuBase::kInputBack : menu::MenuBase::kInputAny);
                return;
            }
        }
        if (menuFlowchart_.isOpen()) {
            menuFlowchart_.onInput(back);
        } else if (menuKeyGuide_.isOpen()) {
            // A back input counts only if it follows its press quickly: 0.3 s is accepted, 0.5 s
            // is not. keyGuideBack_ keeps a repeated input from playing the sound again.
            if (back && keyGuideGuard_ < kKeyGuideBackWindow && !keyGuideBack_) {
                keyGuideBack_ = true;
                playUiSound(kUiSoundCancel);
            }
        } else {
            menuStoryMain_.onBackInput(1, back ? menu::MenuBase::kInputBack : menu::MenuBase::kInputAny);
            if (!back) {
                gesture_.onTouchEnd();
            }
        }
        return;
    }
    menu::MenuBase* const takers[] = {&menuSave_, &menuLoad_, &menuConfig_};
    for (menu::MenuBase* taker : takers) {
        if (taker->isOpen()) {
            taker->onInputEnd(1, back ? menu::MenuBase::kInputBack : menu::MenuBase::kInputAny);
            return;
        }
    }
    // The backlog is told about each release, but the gesture tracker hears only of those that are
    // not back inputs, since a drag may have begun over the backlog.
    if (menuHistory_.isOpen()) {
        menuHistory_.onInput(1, back ? menu::MenuBase::kInputBack : menu::MenuBase::kInputAny);
        if (!back) {
            gesture_.onTouchEnd();
        }
    } else if (back) {
        // With no menu open, back is posted to the main frame as a request and not carried out
        // here.
        mainFrame().postRequest(menuControl_.entered() ? kRequestClose : kBackToStoryMenu);
    } else {
        gesture_.onTouchEnd();
    }
}

bool SubFrameStory::onTouchEnd(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t kind)
{
    if (count <= 0) {
        return true;
    }
    const auto [px, py] = touchPoint(x, y, count);
    routeTouchEnd(px, py, kind == kBackKind);
    // The scenario is looked up after the routing, so the click goes to whichever one is running
    // once the menus have reacted. It is passed on even if a menu took the release.
    if (const std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario()) {
        const auto [u, v] = imageViewPoint(px, py);
        scenario->clickButtonAt(u, v);
    }
    return true;
}

bool SubFrameStory::onTouchCancel(const std::int32_t*, const std::int32_t*, std::int32_t count)
{
    // With the main menu or the backlog open, a cancelled touch leaves the gesture as it is.
    if (count > 0 && !menuStoryMain_.isOpen() && !menuHistory_.isOpen()) {
        gesture_.cancel();
    }
    return true;
}

bool SubFrameStory::onTouchMove(const std::int32_t* x, const std::int32_t* y, std::int32_t count)
{
    // Moves are kept from the gesture tracker only when the flowchart lies over the main menu;
    // under other menus they still get through.
    if (count > 0 && !(menuStoryMain_.isOpen() && menuFlowchart_.isOpen())) {
        const auto [px, py] = touchPoint(x, y, count);
        gesture_.onTouchMove(px, py);
    }
    return true;
}

bool SubFrameStory::onPointerMove(std::int32_t x, std::int32_t y, std::int32_t)
{
    const auto [u, v] = imageViewPoint(x, y);
    krkrz::Kag::pressButtonAt(u, v);
    return true;
}

bool SubFrameStory::onWheel(float delta)
{
    if (menuFlowchart_.isOpen()) {
        menuFlowchart_.zoomByWheel(delta);
    } else if (wheelCooldown_ <= 0.0f) {
        wheelCooldown_ = kWheelCooldownSeconds;
        wheelDelta_ = static_cast<std::int32_t>(delta);
    }
    return true;
}

// The toggle key works only if finishInit or the default has switched showScenarioName_ on;
// scenarioNameVisible_ is what the key flips.
void SubFrameStory::updateDebugLineDisplay()
{
    if (showScenarioName_) {
        if (keyPressed(kScenarioNameToggleKey)) {
            scenarioNameVisible_ = !scenarioNameVisible_;
        }
        if (scenarioNameVisible_) {
            std::string file;
            // Page and line are filled in only when the scenario has a current span. With no
            // scenario running the text reads "KS: PG:-1 LINE:-1".
            std::int32_t page = -1;
            std::int32_t line = -1;
            if (const std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario()) {
                file = scenario->ksname();
                if (const krkrz::ScenarioSpan* span = scenario->currentSpan()) {
                    page = scenario->page();
                    line = span->line();
                }
            }
            menuStory_.setDebugText(true,
                                    "KS:" + file + " PG:" + std::to_string(page) + " LINE:" + std::to_string(line));
        } else {
            menuStory_.setDebugText(false, std::string());
        }
    }
    // The setting is tested first, so without it the key has no effect.
    if (debug::showAllLineDebug() && keyPressed(kShowAllLinesToggleKey)) {
        krkrz::TextTagStandIn::setLineWaitsOff(false, !krkrz::TextTagStandIn::lineWaitsOff(false));
    }
}

void SubFrameStory::updateCursorHideDelay()
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    dravel::fw::frame::MainFrame* engine = dravel::fw::frame::mainFrameInstance();
    if (input == nullptr || engine == nullptr) {
        return;
    }
    // Keys must be tested before the mouse: the second test is also true for the keyboard, so in
    // the other order key use would get the long mouse delay. If nothing is active, the delay
    // stays as last set.
    if (input->isPadOrAxisActive() || input->keyboard().inputSeen()) {
        engine->setCursorHideDelay(kCursorHideAfterKeys);
    } else if (input->isKeyboardOrMouseActive()) {
        engine->setCursorHideDelay(kCursorHideAfterMouse);
    }
}

} // namespace mirel::app::frame::story
