// The shrine scene's pointer input: presses and releases go to the first
// open menu reached from the story's main menu, or to the history, or into
// the gesture tracker; every point is also handed to the shrine's KAG
// buttons as fractions of the story layout's image view.
#include <array>
#include <cstdint>
#include <memory>

#include "game/app/frame/minigame/SubFrameJinja.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KAGLayer.h"

namespace mirel::app::frame::minigame {
namespace {

// Kind 4 presses reach the menus but start no gesture; kind 8 is the back
// input.
constexpr std::int32_t kUntrackedKind = 4;
constexpr std::int32_t kBackKind = 8;
// The main frame's request of the back input (the story menu's), which the
// next update drops.
constexpr std::uint8_t kBackRequest = 2;
// A hovered layer of this name shows no hint.
constexpr const char* kDeadLayerName = "dead";

// The first point, or the midpoint of the first two.
std::array<std::int32_t, 2> touchPoint(const std::int32_t* x, const std::int32_t* y, std::int32_t count)
{
    // Integer halves, so x values of 100 and 205 give 152. A third point is ignored. With one
    // point or fewer x[0] and y[0] are read, so callers must reject a count of zero first.
    if (count >= 2) {
        return {(x[0] + x[1]) / 2, (y[0] + y[1]) / 2};
    }
    return {x[0], y[0]};
}

// Where `p` falls between `low` and `high`, 0 outside.
float fraction(std::int32_t p, std::int32_t low, std::int32_t high)
{
    // Testing high <= low first keeps the division below away from zero. Both edges count as
    // inside: from 100 to 500, a point at 200 gives 0.25 and one at 500 gives 1. A point outside
    // gives the same 0 as one on the low edge.
    if (high <= low || p < low || p > high) {
        return 0.0f;
    }
    return static_cast<float>(p - low) / static_cast<float>(high - low);
}

} // namespace

// Each axis is worked out alone, so a point left of the view gives 0 for x but keeps its true
// fraction for y. Without a view rectangle both are 0.
std::array<float, 2> SubFrameJinja::imageViewPoint(std::int32_t x, std::int32_t y) const
{
    menu::MenuStory::ViewRect view;
    if (!menuStory_.getImageViewRect(view)) {
        return {0.0f, 0.0f};
    }
    return {fraction(x, view.left, view.right), fraction(y, view.top, view.bottom)};
}

// Alternate touches change nothing and report false, where the plain touch handlers report true.
bool SubFrameJinja::onAltTouchEnd(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t)
{
    return false;
}

bool SubFrameJinja::onAltTouchBegin(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t)
{
    return false;
}

bool SubFrameJinja::onTouchBegin(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t kind)
{
    if (count <= 0) {
        return true;
    }
    const auto [px, py] = touchPoint(x, y, count);
    // The order of these tests decides who takes the press when several menus are open.
    // routeTouchEnd asks in the same order, so a press and its release reach the same menu as long
    // as none opens or closes between them; keep the two in step.
    if (menuStoryMain_.isOpen()) {
        if (menuSave_.isOpen()) {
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
            menuKeyGuide_.onInputBegin();
        } else {
            menuStoryMain_.guardTime = 0.0f;
        }
    } else if (menuHistory_.isOpen()) {
        menuHistory_.onInputBegin();
    } else if (kind != kUntrackedKind && gesture_.enabled) {
        // The old gesture is dropped before the new start point and time are written. onUpdate
        // then adds the frame time to touchTime while the touch is active.
        gesture_.cancel();
        gesture_.touchTime = 0.0f;
        gesture_.startX = px;
        gesture_.startY = py;
    }
    // Runs even when a menu has taken the press above, so the KAG buttons get the point in either
    // case.
    const auto [u, v] = imageViewPoint(px, py);
    krkrz::Kag::hoverButtonAt(u, v);
    return true;
}

// Hands one release to a single receiver: the first open menu under the story menu, the story menu
// itself, the history, or the gesture tracker. A back release with no menu open becomes a request
// to the main frame instead.
void SubFrameJinja::routeTouchEnd(bool back)
{
    const std::int32_t kind = back ? menu::MenuBase::kInputBack : menu::MenuBase::kInputAny;
    if (menuStoryMain_.isOpen()) {
        menu::MenuBase* const takers[] = {&menuSave_,   &menuLoad_,   &menuFlowchart_,
                                          &menuTalvek_, &menuWeapon_, &menuConfig_};
        for (menu::MenuBase* taker : takers) {
            if (!taker->isOpen()) {
                continue;
            }
            // The flowchart takes the plain back flag through a call of its own, while the others
            // take the input kind.
            if (taker == &menuFlowchart_) {
                menuFlowchart_.onInput(back);
            } else {
                taker->onInputEnd(1, kind);
            }
            return;
        }
        // The key guide is not among the takers, so its state is tested here. While it is open the
        // story menu gets nothing, and only a back that counts as a quick release closes the
        // guide. Testing closeRequest keeps a second back from playing the cancel sound again.
        if (!menuKeyGuide_.isOpen()) {
            menuStoryMain_.onBackInput(1, kind);
        } else if (back && menuKeyGuide_.isQuickRelease() && !menuKeyGuide_.closeRequest) {
            menuKeyGuide_.closeRequest = true;
            story::storyframe::playUiSound(story::storyframe::kUiSoundCancel);
        }
    } else if (menuHistory_.isOpen()) {
        menuHistory_.onInput(1, kind);
    } else if (back) {
        story::storyframe::mainFrame().postRequest(kBackRequest);
    } else {
        // play() reads the tracker's tap flag in the next update, and onUpdate clears the flags
        // only after that.
        gesture_.onTouchEnd();
    }
}

bool SubFrameJinja::onTouchEnd(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t kind)
{
    if (count <= 0) {
        return true;
    }
    const auto [px, py] = touchPoint(x, y, count);
    routeTouchEnd(kind == kBackKind);
    // The local shared pointer keeps the scenario alive through the click, whatever the routing
    // above or the click itself sets off.
    if (const std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario()) {
        const auto [u, v] = imageViewPoint(px, py);
        scenario->clickButtonAt(u, v);
    }
    return true;
}

bool SubFrameJinja::onTouchCancel(const std::int32_t*, const std::int32_t*, std::int32_t count)
{
    // An open menu leaves the gesture as it is, just as onTouchMove does.
    if (count > 0 && !menuStoryMain_.isOpen() && !menuHistory_.isOpen()) {
        gesture_.cancel();
    }
    return true;
}

bool SubFrameJinja::onTouchMove(const std::int32_t* x, const std::int32_t* y, std::int32_t count)
{
    if (count > 0 && !menuStoryMain_.isOpen() && !menuHistory_.isOpen()) {
        const auto [px, py] = touchPoint(x, y, count);
        gesture_.onTouchMove(px, py);
    }
    return true;
}

bool SubFrameJinja::onPointerMove(std::int32_t x, std::int32_t y, std::int32_t)
{
    const auto [u, v] = imageViewPoint(x, y);
    // Must run before pressedButton() is read, since the hint below follows the button found at
    // this point.
    krkrz::Kag::pressButtonAt(u, v);
    const std::shared_ptr<krkrz::KAGLayer>& layer = krkrz::Kag::pressedButton();
    if (layer == nullptr || layer->name() == kDeadLayerName) {
        hideHint();
    } else {
        // The fractions are scaled to the hint's own area: u of 0.5 lands at half of
        // kHoverHintWidth.
        showHintFor(layer, u * kHoverHintWidth, v * kHoverHintHeight);
    }
    return true;
}

bool SubFrameJinja::onWheel(float delta)
{
    // The flowchart is the only wheel target. With it closed the result is false.
    if (!menuFlowchart_.isOpen()) {
        return false;
    }
    menuFlowchart_.zoomByWheel(delta);
    return true;
}

} // namespace mirel::app::frame::minigame
