/*
 * Builds a shop screen of plaque buttons in steps that can spread over several calls. open makes
 * the back button, loads two hidden template pictures, then places a button for each unlocked
 * plaque and links the buttons for directional focus. It answers false until all that is done, and
 * a flag per finished step lets a repeated call resume where the last one stopped. Prices,
 * conditions and images come from a fixed table whose row index is the plaque number. The grid
 * slot is a separate number that placeOf derives, and neighbours are stored as slots, not plaques.
 */
#include "game/app/krkrz/tags/EmaMenu.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGImageLoadRequest.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/tags/KagJinjaObject.h"
#include "game/app/krkrz/tags/KagShrineData.h"

namespace mirel::app::krkrz {
namespace {

constexpr std::int32_t kPlaqueFrames = 4;
constexpr float kPlaqueZ = 100.0f;
constexpr std::int32_t kBackX = 675;
constexpr std::int32_t kBackY = 536;
// Also the mark by which buildButtons recognises the back button's layer, so both uses must keep
// sharing this constant.
constexpr const char* kBackStorage = "jj_ret";
// Index 0 is the picture for a plaque still on sale, index 1 for one already bought; the order
// matches templates_.
constexpr std::array<const char*, 2> kTemplateNames = {"jj_emabutton", "jj_emabutton_e"};
constexpr std::string_view kLevelPrefix = "[level]";
constexpr std::string_view kCountPrefix = "[emacnt]";
// The player's level the shop counts with: "[level]N" holds up to 1.
constexpr std::int32_t kShopLevel = 1;
constexpr std::int32_t kGridLeft = 80;
constexpr std::int32_t kGridTop = 145;
constexpr std::int32_t kColumnStep = 83;
constexpr std::int32_t kRowStep = 71;

struct PlaqueRow {
    std::vector<std::string> labels;
    std::vector<std::string> images;
    std::int32_t price;
};

// The row position becomes the plaque number, which sets the grid place, the button name and the
// default image name. Inserting or reordering rows therefore shifts all three, and also what the
// numbers in bought_ refer to.
std::vector<EmaPlaque> makePlaqueTable()
{
    // An empty image list means the plaque's own name; "none" is one empty
    // condition.
    const std::vector<PlaqueRow> rows = {
        {{"arcA2-26", "arcB-d4-26"}, {}, 500},
        {{"houseX-nightstart-15"}, {}, 800},
        {{"houseX-nightstart-15"}, {}, 800},
        {{"arcC-d2-07", "placeY-d4-07"}, {}, 500},
        {{"houseX-d3-22"}, {}, 800},
        {{"arcD-05"}, {}, 800},
        {{"arcD-05"}, {}, 800},
        {{"arcC-d4-04"}, {}, 500},
        {{"arcC-d4-16", "arcC-d1-04"}, {}, 800},
        {{"houseX-nightmap-15"}, {}, 1000},
        {{"houseX-d4-04"}, {}, 1000},
        {{"arcD-07"}, {}, 800},
        {{"arcD-05"}, {}, 800},
        {{"arcD-14"}, {}, 800},
        {{"arcD-02", "arcE-15"}, {}, 800},
        {{"arcB-d3-26"}, {}, 300},
        {{"arcB-d3-26"}, {}, 100},
        {{""}, {}, 300},
        {{"placeY-d4-02", "arcB-d3-11"}, {}, 300},
        {{"houseX-d4-04", "arcC-d2-24"}, {}, 500},
        {{"arcC-d4-17"}, {}, 2000},
        {{"arcC-d4-17"}, {}, 2000},
        {{"arcC-d4-17"}, {"ema23_01", "ema23_02", "ema23_03", "ema23_04"}, 4000},
        {{""}, {}, 1000},
        {{"intro-05"}, {}, 300},
        {{"intro-04"}, {}, 300},
        {{"houseX-nightstart-15"}, {}, 1000},
        {{"houseX-d1-06", "placeY-d4-02"}, {}, 2000},
        {{"arcC-d4-04"}, {}, 2000},
        {{""}, {}, 200},
        {{""}, {}, 200},
        {{""}, {}, 200},
        {{""}, {}, 200},
        {{"houseX-nightstart-15"}, {}, 1000},
        {{"[level]4"}, {}, 1000},
        {{"arcC-d4-04", "houseX-d1-37"}, {}, 1000},
        {{"arcD-08"}, {}, 50000},
        {{"intro-10"}, {}, 50000},
        {{"arcD-04"}, {"ema39_01", "ema39_02", "ema39_03"}, 30000},
        {{"[emacnt]39"}, {}, 100},
    };
    std::vector<EmaPlaque> plaques;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EmaPlaque plaque;
        plaque.unlockLabels_ = rows[i].labels;
        plaque.images_ = rows[i].images;
        if (plaque.images_.empty()) {
            const std::string number = std::to_string(i + 1);
            // Image numbers start at 1 and have at least two digits: row 6 gives "ema07", row 9
            // gives "ema10".
            plaque.images_.push_back("ema" + std::string(number.size() < 2 ? "0" : "") + number);
        }
        plaque.price_ = rows[i].price;
        plaques.push_back(std::move(plaque));
    }
    return plaques;
}

// Gives 0 while the layer has no texture, so the caller needs no check of its own.
float negatedCorrection(const KAGLayer& layer)
{
    const std::shared_ptr<ComponentTexture> texture = layer.getTexture(0);
    return texture != nullptr ? -texture->correction : 0.0f;
}

} // namespace

// Plaques fill the grid column by column, while slots count row by row. Plaque 0 lies at (80, 145)
// in slot 0. Plaque kRows starts the second column: column 1, row 0, so slot 1 at x = 80 + 83 =
// 163, y = 145. There is no range check; the caller passes a valid plaque number.
EmaMenu::Place EmaMenu::placeOf(std::int32_t plaque)
{
    const std::int32_t column = plaque / kRows;
    const std::int32_t row = plaque % kRows;
    return {column + kColumns * row, kGridLeft + kColumnStep * column, kGridTop + kRowStep * row};
}

EmaMenu::EmaMenu() : plaques_(makePlaqueTable()) {}

EmaMenu::~EmaMenu()
{
    releaseSlots();
}

// All conditions of a plaque must hold, and the first one that fails decides. A plain condition
// must appear in sceneLabels_ exactly as written. A number outside the table counts as locked.
bool EmaMenu::isUnlocked(std::int32_t plaque) const
{
    if (plaque < 0 || plaque >= static_cast<std::int32_t>(plaques_.size())) {
        return false;
    }
    for (const std::string& condition : plaques_[static_cast<std::size_t>(plaque)].unlockLabels_) {
        // An empty condition unlocks at once, without looking at the conditions after it.
        if (condition.empty()) {
            return true;
        }
        if (condition.starts_with(kLevelPrefix)) {
            // "[level]4" compares 4 > 1 and keeps the plaque locked.
            if (std::atoi(condition.c_str() + kLevelPrefix.size()) > kShopLevel) {
                return false;
            }
        } else if (condition.starts_with(kCountPrefix)) {
            // "[emacnt]39" stays locked while bought_ has 38 entries and opens at 39.
            if (std::atoi(condition.c_str() + kCountPrefix.size()) > static_cast<std::int32_t>(bought_.size())) {
                return false;
            }
        } else if (std::find(sceneLabels_.begin(), sceneLabels_.end(), condition) == sceneLabels_.end()) {
            return false;
        }
    }
    return true;
}

bool EmaMenu::isBought(std::int32_t plaque) const
{
    return std::find(bought_.begin(), bought_.end(), plaque) != bought_.end();
}

// Makes the background layer once and answers true from then on, until close clears the flag. A
// false result leaves the flag unset, so the caller can simply try again. The shrine pointer is
// taken over on each call, even when the picture already shows.
bool EmaMenu::showEmaBackground(KagExecContext* context, KagJinjaObject* shrine)
{
    shrine_ = shrine;
    if (backgroundShown_) {
        return true;
    }
    if (shrine == nullptr) {
        return false;
    }
    const std::string storage = "jj_emabg" + shrine->timeOfDay();
    if (shrine->createImageLayer(context, storage.c_str(), "0", 0, true, true) == nullptr) {
        return false;
    }
    backgroundShown_ = true;
    return true;
}

// Meant to be called again until it answers true. With no templates made yet that takes at least
// three calls, since loadButtonTemplates ends the call after creating each of the two. Once the
// buttons are built, further calls change nothing but shrine_, so a different `disp` has no effect
// until close has run.
bool EmaMenu::open(KagScenario& scenario, KagExecContext* context, KagJinjaObject* shrine, const std::string& target,
                   const std::string& disp)
{
    shrine_ = shrine;
    if (!backButtonMade_) {
        const std::string hint = shrineUiText("hint_ema_ret", "一つ戻ります。");
        const std::shared_ptr<KAGLayer> back =
            scenario.createButton(context, kBackX, kBackY, kBackStorage, target.c_str(), hint.c_str(), kPlaqueFrames);
        // backButtonMade_ is still false here, so the next call tries the button again.
        if (back == nullptr) {
            return false;
        }
        back->setButtonFrames(0, 2, 1);
        backButtonMade_ = true;
    }
    if (buttonsBuilt_) {
        return true;
    }
    if (!loadButtonTemplates(context)) {
        return false;
    }
    buildButtons(context, disp);
    // The buttons have taken over the pictures by now, so the template layers can go. This must
    // stay after buildButtons, which returns without building when a template is null.
    for (std::shared_ptr<KAGLayer>& layer : templates_) {
        Kag::removeLayer(layer);
        layer.reset();
    }
    buttonsBuilt_ = true;
    return true;
}

// Creates at most one template per call and answers true only when both exist and neither is still
// loading. Call one creates the first, call two polls it and creates the second, and call three is
// the earliest that can succeed.
bool EmaMenu::loadButtonTemplates(KagExecContext* context)
{
    KAGLayerSet<KAGLayer>& layers = *stageOf(context).stateManager()->layerSet();
    bool ready = true;
    for (std::size_t i = 0; i < templates_.size(); ++i) {
        std::shared_ptr<KAGLayer>& layer = templates_[i];
        if (layer == nullptr) {
            layer = layers.createLayer(nullptr, kPictureLayerKind, nullptr);
            layer->loadFromRequest(&layers, KAGImageLoadRequest(kTemplateNames[i], 0, false, false, false, {}));
            // The template only carries a picture to copy from and must not appear on the stage
            // itself.
            layer->setVisible(false);
            return false;
        }
        // Hidden layers are never drawn, so their loads are polled here.
        layer->pollImageLoads();
        if (layer->isImageLoadPending()) {
            if (context != nullptr) {
                // Sets the first-call flag again on the context while a load is pending; without a
                // context the result alone tells the caller to wait.
                context->flags |= KagExecContext::kFirstCall;
            }
            ready = false;
        }
    }
    return ready;
}

// Needs both templates loaded and shrine_ set: without a shrine the weak pointer is empty and each
// click answers -1. Locked plaques get no button, and their slot stays empty.
void EmaMenu::buildButtons(KagExecContext*, const std::string& disp)
{
    if (templates_[0] == nullptr || templates_[1] == nullptr) {
        return;
    }
    // Only unlocked plaques are written below, so slots from an earlier build must be emptied
    // first or they would count as filled.
    releaseSlots();
    const std::weak_ptr<EmaMenu> self = shrine_ != nullptr ? shrine_->emaMenu() : nullptr;
    for (std::int32_t plaque = 0; plaque < static_cast<std::int32_t>(plaques_.size()); ++plaque) {
        if (!isUnlocked(plaque)) {
            continue;
        }
        const EmaPlaque& entry = plaques_[static_cast<std::size_t>(plaque)];
        const bool owned = isBought(plaque);
        const std::string hint =
            owned ? shrineUiText("hint_ema_done", "購入済み")
                  : replacePriceTag(shrineUiText("hint_ema_price", "価格: <price> 円"), entry.price_);
        const KAGLayer& picture = *templates_[owned ? 1 : 0];
        const std::string name = "button_" + std::to_string(plaque);
        // The name carries the plaque number, not the slot, so a rebuild finds and reuses the
        // layer made before.
        std::shared_ptr<KAGLayer> button = Kag::getLayerByName(name.c_str());
        // The back button may carry a plaque's name (the scenario numbers its
        // buttons); it keeps its own layer.
        if (button == nullptr || button->storage() == kBackStorage) {
            button = Kag::createLayer(name);
        }
        const Place place = placeOf(plaque);
        button->setColorMatrix(kIdentityColorMatrix.data());
        button->setNoCorrect(false);
        button->applyLoadedImage(picture.getTexture(0), KAGImageLoadRequest::fromLayer(picture, 0));
        // The correction is read from the button's own texture, so the image has to be applied
        // before this line.
        button->setLeft(static_cast<float>(place.x), negatedCorrection(*button));
        button->setTop(static_cast<float>(place.y));
        button->setZ(kPlaqueZ);
        button->setFrameCount(kPlaqueFrames);
        button->setButtonFrames(0, 2, 1);
        button->setButtonLink(disp, hint);
        // The layer may outlive the shop (the shrine object goes at
        // "releasejinja"): a click then finds no menu and is dropped.
        button->setButtonCallback([self](const std::shared_ptr<KAGLayer>& clicked) {
            const std::shared_ptr<EmaMenu> menu = self.lock();
            return menu != nullptr ? menu->onPlaqueButton(clicked) : -1;
        });
        EmaButtonSlot& slot = slots_[static_cast<std::size_t>(place.slot)];
        // `button` is empty after the move, so the position is read through the slot. It is taken
        // after setLeft and setTop because buildNeighbours compares these screen coordinates.
        slot.button_ = std::move(button);
        slot.plaque_ = plaque;
        slot.slot_ = place.slot;
        slot.x_ = slot.button_->screenX();
        slot.y_ = slot.button_->screenY();
    }
    buildNeighbours();
}

// Left and right run round the filled slots of one row; up and down go to the nearest button above
// or below in any column and do not wrap. Requires button_, slot_, x_ and y_ of the filled slots
// to be set.
void EmaMenu::buildNeighbours()
{
    const auto filled = [this](std::int32_t slot) { return slots_[static_cast<std::size_t>(slot)].button_ != nullptr; };
    for (std::int32_t row = 0; row < kRows; ++row) {
        std::vector<std::int32_t> inRow;
        for (std::int32_t column = 0; column < kColumns; ++column) {
            if (filled(column + kColumns * row)) {
                inRow.push_back(column + kColumns * row);
            }
        }
        const auto count = inRow.size();
        for (std::size_t i = 0; i < count; ++i) {
            EmaButtonSlot& slot = slots_[static_cast<std::size_t>(inRow[i])];
            // Adding count before subtracting 1 keeps the unsigned index from going below zero.
            // With three buttons in a row, index 0 goes left to (0 + 3 - 1) % 3 = 2; a lone button
            // is its own neighbour.
            slot.left_ = inRow[(i + count - 1) % count];
            slot.right_ = inRow[(i + 1) % count];
        }
    }
    for (EmaButtonSlot& slot : slots_) {
        if (slot.button_ == nullptr) {
            continue;
        }
        float bestUp = std::numeric_limits<float>::max();
        float bestDown = std::numeric_limits<float>::max();
        // Starting from the slot itself means that focus stays put where nothing lies above or
        // below.
        slot.up_ = slot.slot_;
        slot.down_ = slot.slot_;
        // Slots in rising order, so on equal distances the lower one stays.
        for (const EmaButtonSlot& other : slots_) {
            if (other.button_ == nullptr || other.slot_ == slot.slot_) {
                continue;
            }
            const float dx = other.x_ - slot.x_;
            const float dy = other.y_ - slot.y_;
            // Squared distance is enough for comparing. At plain grid steps a diagonal neighbour
            // is 83² + 71² = 11930 away and a button two rows off in the same column 142² = 20164,
            // so the diagonal one wins when the place between is empty.
            const float distance = dx * dx + dy * dy;
            if (distance <= 0.0f) {
                continue;
            }
            if (other.y_ < slot.y_ && distance < bestUp) {
                bestUp = distance;
                slot.up_ = other.slot_;
            } else if (other.y_ > slot.y_ && distance < bestDown) {
                bestDown = distance;
                slot.down_ = other.slot_;
            }
        }
    }
}

// Drops the references and neighbour links only; the layers are not removed from the stage here.
void EmaMenu::releaseSlots()
{
    slots_ = {};
}

// Slots count along the rows, so this is the leftmost button of the topmost row that has one; -1
// when no slot is filled.
std::int32_t EmaMenu::firstSlot() const
{
    for (const EmaButtonSlot& slot : slots_) {
        if (slot.button_ != nullptr) {
            return slot.slot_;
        }
    }
    return -1;
}

// The counterpart from the end: the rightmost button of the lowest filled row, or -1.
std::int32_t EmaMenu::lastSlot() const
{
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
        if (it->button_ != nullptr) {
            return it->slot_;
        }
    }
    return -1;
}

// Clears the step flags so that the next open goes through every step again, and removes templates
// left over from an opening that did not finish. The bought plaques and scene labels are kept.
void EmaMenu::close()
{
    backgroundShown_ = false;
    backButtonMade_ = false;
    buttonsBuilt_ = false;
    for (std::shared_ptr<KAGLayer>& layer : templates_) {
        if (layer != nullptr) {
            Kag::removeLayer(layer);
            layer.reset();
        }
    }
    releaseSlots();
}

} // namespace mirel::app::krkrz
