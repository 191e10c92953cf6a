// The shrine buttons: a column of three-frame buttons that exist as the
// shrine record allows, and their keyboard and pad input (up and down move
// the pressed frame with wrapping, decide clicks the remembered button).
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "dravel/fw/input/Input.h"
#include "game/app/gamedata/zym/JinjaInfo.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/tags/KagJinjaObject.h"

namespace mirel::app::krkrz {
namespace {

using gamedata::zym::JinjaInfo;

constexpr std::int32_t kShrineButtonFrames = 3;
// A threshold for showing the draw button, not a charge: buttonAllowed only compares money_ with
// it, so 99 hides the button and 100 shows it.
constexpr std::int32_t kFortunePrice = 100;

enum class ButtonNeeds { always, known, knownAndMoney };

struct ShrineButton {
    const char* storage;
    std::int32_t x;
    std::int32_t y;
    const char* target;
    const char* hintLabel;
    const char* defaultHint;
    ButtonNeeds needs;
};

// Top to bottom, which is also their input order.
constexpr std::array<ShrineButton, 4> kButtons = {{
    {"jj_omikuji", 325, 316, "*omikuji", "hint_omikuji", "おみくじを引きます。", ButtonNeeds::knownAndMoney},
    {"jj_ema", 349, 383, "*buyema", "hint_ema", "絵馬を買います。", ButtonNeeds::known},
    {"jj_account", 350, 449, "*maesetsu", "hint_account", "説明を聞きます。", ButtonNeeds::always},
    {"jj_back", 350, 516, "*back", "hint_back", "戻ります。", ButtonNeeds::always},
}};

// A missing record counts as not known, which leaves the buttons marked always as the only ones
// allowed. The null test inside `known` also guards the read of money_ below, so `known` has to
// stay on the left of the &&.
bool buttonAllowed(const ShrineButton& button, const JinjaInfo* info)
{
    const bool known = info != nullptr && info->known_;
    switch (button.needs) {
    case ButtonNeeds::known:
        return known;
    case ButtonNeeds::knownAndMoney:
        return known && info->money_ >= kFortunePrice;
    default:
        return true;
    }
}

enum class ButtonPage { visible, back };

// The first button layer showing `storage`: a visible one, or one on the
// back page (where the buttons are made for the next page turn).
std::shared_ptr<KAGLayer> findShrineButton(const char* storage, ButtonPage page)
{
    const auto set = Kag::moduleService().stateManager()->layerSet();
    // Null entries can stand in the list and are skipped. A matching layer on the other page does
    // not end the search, since both pages can hold a button with the same storage.
    for (const std::shared_ptr<KAGLayer>& layer : set->layers()) {
        if (layer != nullptr && layer->name().starts_with("button") && layer->storage() == storage &&
            (page == ButtonPage::visible ? layer->isVisible() : layer->isBack())) {
            return layer;
        }
    }
    return nullptr;
}

// The normalised point one pixel inside the layer's top-left corner.
std::array<float, 2> cornerPoint(const KAGLayer& layer)
{
    // On an 800 x 600 screen a layer at 325, 316 gives 326 / 800 = 0.4075 and 317 / 600 = 0.528.
    // The extra pixel keeps the point off the layer's very edge.
    const RendererValues& values = Renderer::values();
    return {(layer.screenX() + 1.0f) / values.screenWidth, (layer.screenY() + 1.0f) / values.screenHeight};
}

bool anyTriggered(const dravel::fw::input::Input& input, std::initializer_list<int> codes)
{
    for (const int code : codes) {
        if (input.isCodeTrigger(code)) {
            return true;
        }
    }
    return false;
}

// True only in the first frame of a press.
bool risingEdge(bool& held, bool now)
{
    // The caller has to pass `now` on every frame, released frames included, because only a false
    // value lowers `held` and lets the next press count.
    const bool edge = now && !held;
    held = now;
    return edge;
}

} // namespace

ShrineKeys ShrineKeys::fromInput()
{
    ShrineKeys keys;
    if (const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance()) {
        keys.up = anyTriggered(*input, {16, 120, 152});
        keys.down = anyTriggered(*input, {18, 122, 153});
        keys.decide = anyTriggered(*input, {3, 126});
    }
    return keys;
}

bool createShrineButton(KagExecContext* context, std::int32_t x, std::int32_t y, const char* storage,
                        const char* target, const char* hint)
{
    const std::shared_ptr<KagScenario>& scenario = Kag::moduleState().scenario;
    // Having no scenario counts as a failure, just like a button that could not be made, and
    // showButtons passes that false on.
    return scenario != nullptr &&
           scenario->createButton(context, x, y, storage, target, hint, kShrineButtonFrames) != nullptr;
}

void clickShrineLayer(const KAGLayer& layer)
{
    // The point is worked out once, before the hover, so that hover and click get the same
    // position.
    const std::array<float, 2> point = cornerPoint(layer);
    Kag::hoverButtonAt(point[0], point[1]);
    if (const std::shared_ptr<KagScenario>& scenario = Kag::moduleState().scenario) {
        scenario->clickButtonAt(point[0], point[1]);
    }
}

bool KagJinjaObject::showButtons(KagExecContext* context)
{
    const JinjaInfo* info = JinjaInfo::current();
    for (const ShrineButton& button : kButtons) {
        // A button shown already is made again on the back page: the page
        // turn retires every front button without a back counterpart.
        if (!buttonAllowed(button, info) || findShrineButton(button.storage, ButtonPage::back) != nullptr) {
            continue;
        }
        const std::string hint = shrineUiText(button.hintLabel, button.defaultHint);
        if (!createShrineButton(context, button.x, button.y, button.storage, button.target, hint.c_str())) {
            // Buttons made before the failure stay. A later call skips those it finds on the back
            // page and carries on with the rest.
            return false;
        }
    }
    return true;
}

std::shared_ptr<KAGLayer> KagJinjaObject::handleButtonInput()
{
    return handleButtonInput(ShrineKeys::fromInput());
}

std::shared_ptr<KAGLayer> KagJinjaObject::handleButtonInput(const ShrineKeys& triggered)
{
    // Both edges are taken before any branch, so that each held flag follows its key even when the
    // other key wins. Up wins when both are pressed in the same frame.
    const bool up = risingEdge(upHeld_, triggered.up);
    const bool down = risingEdge(downHeld_, triggered.down);
    std::int32_t direction = 0;
    if (up) {
        direction = -1;
    } else if (down) {
        direction = 1;
    } else if (!triggered.decide) {
        // An idle frame leaves here, before any search through the layers.
        return nullptr;
    }
    // Built in kButtons order rather than layer order, so the frame moves from top to bottom and a
    // button that is not shown leaves no gap.
    std::vector<std::shared_ptr<KAGLayer>> shown;
    for (const ShrineButton& button : kButtons) {
        if (std::shared_ptr<KAGLayer> layer = findShrineButton(button.storage, ButtonPage::visible)) {
            shown.push_back(std::move(layer));
        }
    }
    if (shown.empty()) {
        return nullptr;
    }
    const auto count = static_cast<std::int32_t>(shown.size());
    // Stays -1 when the pressed button is none of those shown.
    std::int32_t at = -1;
    for (std::int32_t i = 0; i < count; ++i) {
        if (shown[static_cast<std::size_t>(i)] == Kag::pressedButton()) {
            at = i;
        }
    }
    std::int32_t next = 0;
    if (at >= 0) {
        // The second modulo is for the negative step: with four buttons, up from 0 gives (-1 % 4 +
        // 4) % 4 = 3, and down from 3 gives 0. Decide has direction 0 and stays on `at`.
        next = ((at + direction) % count + count) % count;
    } else {
        // With nothing pressed yet, down starts at the first button and up at the last.
        next = direction > 0 ? 0 : count - 1;
    }
    const std::shared_ptr<KAGLayer>& result = shown[static_cast<std::size_t>(next)];
    if (direction != 0) {
        const std::array<float, 2> point = cornerPoint(*result);
        Kag::pressButtonAt(point[0], point[1]);
    } else if (at >= 0) {
        // Decide clicks only a button that was already pressed. Without one the last shown layer
        // is still returned, so a non-null result does not prove that a click took place.
        clickShrineLayer(*result);
    }
    return result;
}

} // namespace mirel::app::krkrz
