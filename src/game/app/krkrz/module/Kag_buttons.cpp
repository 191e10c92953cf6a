// Pause, auto play and the pointer on button layers: what the story frame's
// input handlers call, and the release of a button, which the scenario takes
// for its "s" tag.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz::Kag {
namespace {

// Hover and press put the visible buttons back to normal, look for the layer under the pointer,
// mark it and then apply the frames; a press also remembers its button through setPressedButton. A
// release copies the label, callback and layer of the button under the pointer into the scenario.
// decideWaitingButton fills the same three fields without a pointer, preferring the remembered
// button. Pause and auto play stand apart from this and change nothing while switchableScenario
// returns null.
constexpr const char* kSwitchLogSource = "Kag.cpp";
constexpr std::int32_t kSwitchInfo = 200;
constexpr std::string_view kButtonPrefix = "button";
constexpr std::int32_t kNormal = 0;
constexpr std::int32_t kHover = 1;
constexpr std::int32_t kPressed = 2;

// Only the start of the name counts, and case matters: "button3" and "buttons" are buttons,
// "Button3" is not.
bool isButton(const KAGLayer& layer)
{
    return layer.name().starts_with(kButtonPrefix);
}

// The scenario whose switches may change; null without one or under its lock.
KagScenario* switchableScenario()
{
    KagScenario* scenario = moduleState().scenario.get();
    return scenario != nullptr && !scenario->switchLock() ? scenario : nullptr;
}

// Walks in set order, skips null entries and stops at the first visit that returns true. A missing
// set counts as an empty one.
template <class Visit>
void forEachLayer(Visit visit)
{
    const auto set = moduleService().stateManager()->layerSet();
    if (set == nullptr) {
        return;
    }
    for (const std::shared_ptr<KAGLayer>& layer : set->layers()) {
        if (layer != nullptr && visit(layer)) {
            return;
        }
    }
}

// Inclusive on every edge: a point on the right edge of the first frame hits.
bool frameContains(const KAGLayer& layer, float x, float y)
{
    // x and y are fractions of the target size: 0.5 on a target 1280 wide becomes 640.
    const RendererScreen& screen = Renderer::screen();
    const float px = x * static_cast<float>(screen.targetWidth);
    const float py = y * static_cast<float>(screen.targetHeight);
    // The frames lie side by side in one image, so an image 400 wide with 4 frames is hit over
    // 100. A count of 0 is raised to 1 to keep the division valid.
    const float frames = static_cast<float>(std::max(layer.frameCount(), 1));
    const float right = layer.screenX() + static_cast<float>(layer.getImageWidth()) / frames;
    const float bottom = layer.screenY() + static_cast<float>(layer.getImageHeight());
    return layer.screenX() <= px && px <= right && layer.screenY() <= py && py <= bottom;
}

} // namespace

// Returns the pause state that holds afterwards; when switching is refused, that is the unchanged
// one.
bool switchPause()
{
    KagModuleState& module = moduleState();
    KagScenario* scenario = switchableScenario();
    if (scenario == nullptr) {
        return module.paused != 0;
    }
    const std::uint8_t next = module.paused != 0 ? 0 : 1;
    kagLogV(kSwitchInfo, kSwitchLogSource, __LINE__, "switchPause: %d => %d", module.paused, next);
    module.paused = next;
    // Skipping ends on resuming as well as on pausing.
    scenario->setSkipNext(false);
    scenario->setSkipMode(false);
    return next != 0;
}

void switchAutoPlay(std::uint8_t mode)
{
    KagModuleState& module = moduleState();
    if (switchableScenario() == nullptr) {
        return;
    }
    if (mode != module.autoPlay) {
        kagLogV(kSwitchInfo, kSwitchLogSource, __LINE__, "switchAutoPlay %d", mode);
    }
    module.autoPlay = mode;
}

void hoverButtonAt(float x, float y)
{
    KagModuleState& module = moduleState();
    if (module.scenario == nullptr) {
        return;
    }
    // The reset must come before the new state is set, or it would wipe the hover again.
    resetButtonStates();
    const std::shared_ptr<KAGLayer> button = findButtonLayerAt(x, y);
    if (button != nullptr && module.stage.buttonsEnabled != 0 && !button->meshes().empty()) {
        button->setButtonState(kHover);
    }
    // Runs even when nothing was hit, so that a button the pointer has just left gets its normal
    // frame back.
    applyButtonFrames();
}

void pressButtonAt(float x, float y)
{
    KagModuleState& module = moduleState();
    if (module.scenario == nullptr) {
        return;
    }
    resetButtonStates();
    // Forgotten before the search, so a press beside the buttons leaves no earlier one remembered.
    setPressedButton(nullptr);
    const std::shared_ptr<KAGLayer> button = findButtonLayerAt(x, y);
    if (button != nullptr && module.stage.buttonsEnabled != 0) {
        if (!button->meshes().empty()) {
            button->setButtonState(kPressed);
        }
        // A button without a pressed frame is still clicked on release.
        setPressedButton(button);
    }
    applyButtonFrames();
}

// Where buttons overlap, the first in set order wins; the draw order is not consulted. Null when
// nothing visible is hit.
std::shared_ptr<KAGLayer> findButtonLayerAt(float x, float y)
{
    std::shared_ptr<KAGLayer> found;
    forEachLayer([&](const std::shared_ptr<KAGLayer>& layer) {
        if (isButton(*layer) && layer->isVisible() && frameContains(*layer, x, y)) {
            found = layer;
        }
        return found != nullptr;
    });
    return found;
}

// The whole name must equal the code and also carry the button prefix, so a code such as "bg"
// finds nothing even if a layer has that name.
std::shared_ptr<KAGLayer> findButtonLayer(const std::string& code, bool visibleOnly)
{
    std::shared_ptr<KAGLayer> found;
    forEachLayer([&](const std::shared_ptr<KAGLayer>& layer) {
        if (isButton(*layer) && layer->name() == code && (!visibleOnly || layer->isVisible())) {
            found = layer;
        }
        return found != nullptr;
    });
    return found;
}

// Hidden buttons and those without meshes keep the state they have.
void resetButtonStates()
{
    forEachLayer([](const std::shared_ptr<KAGLayer>& layer) {
        if (isButton(*layer) && layer->isVisible() && !layer->meshes().empty()) {
            layer->setButtonState(kNormal);
        }
        return false;
    });
}

void applyButtonFrames()
{
    forEachLayer([](const std::shared_ptr<KAGLayer>& layer) {
        if (isButton(*layer) && layer->isVisible()) {
            layer->applyButtonFrame();
        }
        return false;
    });
}

} // namespace mirel::app::krkrz::Kag

namespace mirel::app::krkrz {

void KagScenario::clickButtonAt(float x, float y)
{
    Kag::resetButtonStates();
    // The button under the release counts, whether or not the press began on it.
    const std::shared_ptr<KAGLayer> button = Kag::findButtonLayerAt(x, y);
    if (button != nullptr && Kag::moduleState().stage.buttonsEnabled != 0) {
        // A release on a button without a label is taken and changes nothing.
        if (!button->buttonTarget().empty()) {
            targetlabel_ = button->buttonTarget();
            clickcallback_ = button->buttonCallback();
            pressedbutton_ = button;
        }
    } else {
        // A release off the buttons, or while they are disabled, also drops the remembered press,
        // so decideWaitingButton cannot choose it later.
        Kag::setPressedButton(nullptr);
    }
    Kag::applyButtonFrames();
}

bool KagScenario::decideWaitingButton()
{
    // A label already set means a choice is pending, and it must not be overwritten.
    if (curspan_ == nullptr || curspan_->data()->name != "s" || !targetlabel_.empty() ||
        Kag::moduleState().stage.buttonsEnabled == 0) {
        return false;
    }
    std::shared_ptr<KAGLayer> button = Kag::pressedButton();
    if (button == nullptr || !button->isVisible() || button->buttonTarget().empty()) {
        // The walk below stops once button is set, so an unusable remembered button left here
        // would end it at the first layer and be chosen.
        button.reset();
        Kag::forEachLayer([&button](const std::shared_ptr<KAGLayer>& layer) {
            if (Kag::isButton(*layer) && layer->isVisible() && !layer->buttonTarget().empty()) {
                button = layer;
            }
            return button != nullptr;
        });
    }
    if (button == nullptr) {
        return false;
    }
    targetlabel_ = button->buttonTarget();
    clickcallback_ = button->buttonCallback();
    pressedbutton_ = button;
    return true;
}

} // namespace mirel::app::krkrz
