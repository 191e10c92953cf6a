// The plaque shop's focus and clicks: keys and pad walk the grid and reach
// the back button from its first and last rows; a click on a plaque not yet
// owned opens a yes/no select whose answer buys it or puts the focus back.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "dravel/fw/input/Input.h"
#include "game/app/gamedata/zym/JinjaInfo.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/tags/EmaMenu.h"
#include "game/app/krkrz/tags/KagJinjaObject.h"
#include "game/app/krkrz/tags/KagShrineData.h"
#include "game/app/krkrz/tags/PocketMoney.h"
#include "game/app/krkrz/module/KagWindows.h"

namespace mirel::app::krkrz {
namespace {

using gamedata::zym::JinjaInfo;

constexpr const char* kEmaLogSource = "EmaMenu_input";
constexpr std::string_view kButtonPrefix = "button_";
constexpr const char* kBackButtonStorage = "jj_ret";
// The select's answers: 0 yes, 1 no.
constexpr std::int32_t kAnswerYes = 0;
constexpr std::int32_t kAnswerNo = 1;
// The values index the held_ and edge arrays, so their order must match the order in which
// handleInput fills `now`.
enum Direction { kLeft, kRight, kUp, kDown };

bool anyCodeTriggered(const dravel::fw::input::Input& input, std::initializer_list<int> codes)
{
    return std::any_of(codes.begin(), codes.end(), [&](int code) { return input.isCodeTrigger(code); });
}

// The visible back button; the shop tells it by its picture.
std::shared_ptr<KAGLayer> findBackButton()
{
    // Null when no such button is visible; handleInput then has nowhere to go from the grid's
    // outer rows and the focus stays where it is.
    const auto set = Kag::moduleService().stateManager()->layerSet();
    for (const std::shared_ptr<KAGLayer>& layer : set->layers()) {
        if (layer != nullptr && layer->name().starts_with("button") && layer->storage() == kBackButtonStorage &&
            layer->isVisible()) {
            return layer;
        }
    }
    return nullptr;
}

// One pixel inside the button's top-left corner, 0 to 1 across the screen.
void pressAtCorner(const KAGLayer& button)
{
    const RendererValues& values = Renderer::values();
    Kag::pressButtonAt((button.screenX() + 1.0f) / values.screenWidth, (button.screenY() + 1.0f) / values.screenHeight);
}

} // namespace

EmaKeys EmaKeys::fromInput()
{
    EmaKeys keys;
    if (const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance()) {
        keys.left = anyCodeTriggered(*input, {15, 123, 150});
        keys.right = anyCodeTriggered(*input, {17, 121, 151});
        keys.up = anyCodeTriggered(*input, {16, 120, 152});
        keys.down = anyCodeTriggered(*input, {18, 122, 153});
        keys.decide = anyCodeTriggered(*input, {3, 126});
    }
    return keys;
}

// Reads the codes once and hands them on; the overload does the work from a plain EmaKeys value,
// without touching the input device.
std::shared_ptr<KAGLayer> EmaMenu::handleInput()
{
    return handleInput(EmaKeys::fromInput());
}

// Works in a fixed order: update the edges, stop while a select is open, restore a pending focus,
// then act on one direction or on decide. Each stage returns early, so one call moves the focus at
// most once.
std::shared_ptr<KAGLayer> EmaMenu::handleInput(const EmaKeys& triggered)
{
    // The edges follow the keys even while a select holds the input.
    const std::array<bool, 4> now = {triggered.left, triggered.right, triggered.up, triggered.down};
    std::array<bool, 4> edge{};
    for (std::size_t i = 0; i < now.size(); ++i) {
        // A direction counts only in the step where it turns true. Reported as true, true, false,
        // true over four steps, it moves the focus in the first and the fourth.
        edge[i] = now[i] && !held_[i];
        held_[i] = now[i];
    }
    if (selectId_ != 0) {
        return nullptr;
    }
    // onPlaqueButton leaves the plaque number here once the select is answered. It is cleared
    // before the search, so a plaque without a button is tried only once, and this step's keys are
    // not used for anything else.
    if (refocus_ >= 0) {
        const std::int32_t plaque = refocus_;
        refocus_ = -1;
        for (const EmaButtonSlot& slot : slots_) {
            if (slot.button_ != nullptr && slot.plaque_ == plaque) {
                pressAtCorner(*slot.button_);
                return slot.button_;
            }
        }
        return nullptr;
    }
    std::int32_t direction = -1;
    // The first edge in the order left, right, up, down wins, so a diagonal moves sideways. A
    // direction also wins over decide in the same step.
    for (std::int32_t d : {kLeft, kRight, kUp, kDown}) {
        if (edge[static_cast<std::size_t>(d)]) {
            direction = d;
            break;
        }
    }
    if (direction < 0 && !triggered.decide) {
        return nullptr;
    }
    const std::shared_ptr<KAGLayer>& focus = Kag::pressedButton();
    const std::shared_ptr<KAGLayer> back = findBackButton();
    const EmaButtonSlot* focused = nullptr;
    // The back button is no grid cell and is kept out of the search. Cells are matched by layer
    // name, not by pointer.
    if (focus != nullptr && focus != back) {
        for (const EmaButtonSlot& slot : slots_) {
            if (slot.button_ != nullptr && slot.button_->name() == focus->name()) {
                focused = &slot;
            }
        }
    }
    // Without the null test, no focus and no back button would compare equal and count as standing
    // on it.
    const bool onBack = focus != nullptr && focus == back;
    if (direction < 0) {
        if (focused != nullptr || onBack) {
            clickShrineLayer(*focus);
            return focus;
        }
        return nullptr;
    }

    std::shared_ptr<KAGLayer> next;
    // A neighbour of -1 gives null, which leaves the focus unmoved and makes the call return null.
    const auto buttonAt = [this](std::int32_t slot) {
        return slot >= 0 ? slots_[static_cast<std::size_t>(slot)].button_ : nullptr;
    };
    if (focused != nullptr) {
        switch (direction) {
        case kLeft:
            next = buttonAt(focused->left_);
            break;
        case kRight:
            next = buttonAt(focused->right_);
            break;
        case kUp:
            // Slots run row by row, so 0 to 7 are the first row: up from slot 3 reaches the back
            // button, up from slot 11 follows up_.
            next = focused->slot_ < kColumns ? back : buttonAt(focused->up_);
            break;
        default:
            // The last row starts at 8 * (5 - 1) = 32, so down from slots 32 to 39 reaches the
            // back button.
            next = focused->slot_ >= kColumns * (kRows - 1) ? back : buttonAt(focused->down_);
            break;
        }
    } else if (onBack) {
        // The back button joins both ends of the grid: right or down enters at the first filled
        // slot, left or up at the last.
        next = direction == kRight || direction == kDown ? buttonAt(firstSlot()) : buttonAt(lastSlot());
    } else {
        // With nothing focused, any direction starts at the first filled slot.
        next = buttonAt(firstSlot());
    }
    if (next != nullptr) {
        pressAtCorner(*next);
    }
    return next;
}

// Runs in two phases told apart by selectId_. The first call checks the plaque and may open the
// select, returning 0; later calls ignore `button` and poll for the answer, working on the plaque
// kept in selected_.
std::int32_t EmaMenu::onPlaqueButton(const std::shared_ptr<KAGLayer>& button)
{
    if (selectId_ != 0) {
        // A select that is gone can give no answer: it counts as "no".
        const std::int32_t answer =
            KagWindows::installed().isOpen(selectId_) ? KagWindows::installed().getResult(selectId_) : kAnswerNo;
        // A negative result means that no answer has been given yet, so the caller has to ask
        // again.
        if (answer < 0) {
            return 0;
        }
        closePurchaseSelect();
        // Set for yes and no alike; handleInput acts on it once selectId_ is 0 again.
        refocus_ = selected_;
        if (answer != kAnswerYes) {
            return -1;
        }
        // Keeps bought_ free of duplicates.
        if (!isBought(selected_)) {
            bought_.push_back(selected_);
        }
        const std::int32_t price = plaques_[static_cast<std::size_t>(selected_)].price_;
        if (JinjaInfo* info = JinjaInfo::current()) {
            // The money was compared with the price before the select opened; the clamp keeps it
            // from going below 0 if it has shrunk since: 300 less 500 leaves 0.
            info->money_ = std::max(info->money_ - price, 0);
            if (shrine_ != nullptr) {
                PocketMoney::setDigits(info->money_, true);
            }
        }
        return 1;
    }
    if (button == nullptr || !button->name().starts_with(kButtonPrefix)) {
        return -1;
    }
    const std::int32_t plaque = std::atoi(button->name().c_str() + kButtonPrefix.size());
    // The number comes from a layer name: only the table's own indexes count.
    if (plaque < 0 || plaque >= static_cast<std::int32_t>(plaques_.size())) {
        return -1;
    }
    // The choice, its pictures and its script are set before the ownership and money tests, so
    // they change even when the purchase is then refused or declined.
    selected_ = plaque;
    currentImages_ = plaques_[static_cast<std::size_t>(plaque)].images_;
    char script[32];
    // Script numbers start at 1 while plaques start at 0: plaque 0 plays 絵馬001.ks and plaque 39
    // plays 絵馬040.ks.
    std::snprintf(script, sizeof(script), "絵馬%03d.ks", plaque + 1);
    currentScript_ = script;
    if (isBought(plaque)) {
        return 1;
    }
    const JinjaInfo* info = JinjaInfo::current();
    // Without shrine data the money counts as 0. The test below is strict, so having exactly the
    // price is enough.
    const std::int32_t money = info != nullptr ? info->money_ : 0;
    if (money < plaques_[static_cast<std::size_t>(plaque)].price_) {
        const std::string message = shrineUiText("jj_pup_004", "所持金が足りないので購入できません。");
        kagLogV(100, kEmaLogSource, __LINE__, "%s", message.c_str());
        return -1;
    }
    openPurchaseSelect();
    return 0;
}

void EmaMenu::openPurchaseSelect()
{
    SelectDescription description;
    description.title = replacePriceTag(shrineUiText("jj_pup_003", "この絵馬は <price> 円です。購入しますか？"),
                                        plaques_[static_cast<std::size_t>(selected_)].price_);
    description.yesNo = true;
    // From here on a non-zero selectId_ marks the purchase as pending, which blocks handleInput
    // and sends onPlaqueButton to its answer branch.
    selectId_ = KagWindows::installed().openSelect(description);
    Kag::moduleState().stage.buttonsEnabled = 0;
}

void EmaMenu::closePurchaseSelect()
{
    // The id is needed for the close request, so it is reset only afterwards; the buttons turned
    // off by openPurchaseSelect come back on last.
    KagWindows::installed().requestClose(selectId_);
    selectId_ = 0;
    Kag::moduleState().stage.buttonsEnabled = 1;
}

} // namespace mirel::app::krkrz
