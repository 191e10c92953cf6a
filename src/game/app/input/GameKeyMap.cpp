/*
 * Switches the keys and the pad layout of the game together. A mode setter goes through applyMode,
 * which builds the binding table for the current decide button, writes it into Input and then
 * selects the pad layout by name. The key map must be created first, and registerPadLayouts must
 * run before the modes can select the game's own layouts. Where Input does not exist yet, the
 * writes are skipped but the mode is still stored.
 */
#include "game/app/input/GameKeyMap.h"

#include <array>
#include <bit>
#include <vector>

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/input/Input.h"
#include "game/app/input/GamePadLayouts.h"
#include "game/app/input/KeyActionTable.h"
#include "tvn/gui/IGuiManager.h"

namespace mirel::app::input {
namespace {
// Named inside the file's own namespace: unity batches join files.
namespace gkm {

// Main thread only.
GameKeyMap* g_gameKeyMap = nullptr;

// The GUI's face-button bits: which one decides.
constexpr std::uint32_t kFaceDownBit = 0x40;
// Bit 5, as the face-down bit is bit 6: the position of the bit is also the action number.
constexpr std::uint32_t kFaceRightBit = 0x20;

struct PadLayoutNames {
    const char* single;
    const char* both;
};

// Indexed by key mode, so the rows must keep the order of the mode constants 0 to 6. The five menu
// modes share one single layout and differ only in the layout for both.
constexpr std::array<PadLayoutNames, 7> kPadLayoutNames = {{
    {"zym-ingame-single", "zym-ingame-both"},
    {"zym-ingame-single", "zym-ingame-both"},
    {"zym-menu-single", "zym-menu-both"},
    {"zym-menu-single", "zym-timeline-menu-both"},
    {"zym-menu-single", "zym-saveload-both"},
    {"zym-menu-single", "zym-picture-both"},
    {"zym-menu-single", "zym-flowchart-both"},
}};

} // namespace gkm
} // namespace

// Once the key map exists, a later call returns it and ignores its `gui`.
GameKeyMap* GameKeyMap::create(const tvn::gui::IGuiManager* gui)
{
    if (gkm::g_gameKeyMap == nullptr) {
        gkm::g_gameKeyMap = new GameKeyMap(gui);
    }
    return gkm::g_gameKeyMap;
}

GameKeyMap* GameKeyMap::instance()
{
    return gkm::g_gameKeyMap;
}

void GameKeyMap::destroy()
{
    delete gkm::g_gameKeyMap;
    // Clearing the pointer lets instance report null and create make a new key map.
    gkm::g_gameKeyMap = nullptr;
}

void GameKeyMap::registerPadLayouts()
{
    if (dravel::fw::frame::MainFrame* engine = dravel::fw::frame::mainFrameInstance()) {
        engine->setGamePadLayout(true);
    }
    if (dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance()) {
        for (const GamePadLayout& pad : makeGamePadLayouts()) {
            input->addPadHoldLayout(pad.name, pad.layout);
            if (pad.knownName) {
                input->addPadLayoutName(pad.name);
            }
        }
        // Filled only when empty, so a table already in place is kept. It has to come before
        // setInGameMode, whose bindings need slots to go into; 39 entries make room for action 38.
        if (input->actionTable().empty()) {
            dravel::fw::input::KeyAction unbound;
            unbound.value = 1;
            const std::vector<dravel::fw::input::KeyAction> table(kActionCount, unbound);
            input->setActionTable(table);
        }
    }
    setInGameMode();
}

// Setting the pad style alone does not reach Input; it takes effect when this runs, at the latest
// on the next mode change.
void GameKeyMap::applyPadLayout()
{
    if (inputMode_ >= gkm::kPadLayoutNames.size()) {
        return;
    }
    const gkm::PadLayoutNames& names = gkm::kPadLayoutNames[inputMode_];
    selectPadLayout(names.single, names.both);
}

void GameKeyMap::selectPadLayout(const char* single, const char* both)
{
    dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    if (input == nullptr || (padLayoutStyle_ != kPadSingle && padLayoutStyle_ != kPadBoth)) {
        return;
    }
    const bool useSingle = padLayoutStyle_ == kPadSingle;
    input->setPadHoldLayoutName(useSingle ? single : both);
    input->setValidPadHold(useSingle ? kSingleHolds : kBothHolds);
    input->setSingleLayout(useSingle);
}

void GameKeyMap::applyToInput(const BindingTable& table)
{
    dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    if (input == nullptr) {
        return;
    }
    // The reset comes first so that keys the previous mode put into the engine's own table do not
    // linger beside the new ones.
    input->setDefaultKeyActions();
    for (const auto& [action, entry] : table) {
        if (!KeyActionTable::contains(action)) {
            continue;
        }
        dravel::fw::input::KeyAction binding = entry;
        binding.exclusiveKeyboard = 1;
        binding.digitalOnly = 1;
        input->setAction(action, binding);
        // The story shortcuts 33 to 38 lie past the own table and go to the game table only.
        if (action < dravel::fw::input::Input::kOwnActionCount) {
            input->setOwnAction(action, binding);
        }
    }
    // One rebuild over the whole table gives what one per entry would.
    input->rebuildActionIndex();
}

// The number of trailing zero bits turns the button's bit into its action: 0x40 gives 6, 0x20
// gives 5.
int GameKeyMap::decideAction() const
{
    return std::countr_zero(gui_ != nullptr ? gui_->getDecideButtonBit() : gkm::kFaceDownBit);
}

int GameKeyMap::currentDecideAction()
{
    const GameKeyMap* keys = instance();
    return keys != nullptr ? keys->decideAction() : std::countr_zero(gkm::kFaceDownBit);
}

int GameKeyMap::cancelAction() const
{
    return std::countr_zero(gui_ != nullptr ? gui_->getCancelButtonBit() : gkm::kFaceRightBit);
}

int GameKeyMap::currentCancelAction()
{
    const GameKeyMap* keys = instance();
    return keys != nullptr ? keys->cancelAction() : std::countr_zero(gkm::kFaceRightBit);
}

// The mode is stored before applyPadLayout, which reads it to choose the names; the other order
// would select the previous mode's layout. The decide button is read here, so a swap in the GUI
// changes the bindings only at the next mode change.
void GameKeyMap::applyMode(std::uint8_t mode)
{
    const std::uint32_t decideBit = gui_ != nullptr ? gui_->getDecideButtonBit() : gkm::kFaceDownBit;
    applyToInput(bindingTableOf(mode, decideBit));
    inputMode_ = mode;
    applyPadLayout();
}

void GameKeyMap::setInGameMode()
{
    applyMode(kInGame);
}

void GameKeyMap::setInGameAltMode()
{
    applyMode(kInGameAlt);
}

void GameKeyMap::setMenuMode()
{
    applyMode(kMenu);
}

void GameKeyMap::setTimelineMenuMode()
{
    applyMode(kTimelineMenu);
}

void GameKeyMap::setSaveLoadMode()
{
    applyMode(kSaveLoad);
}

void GameKeyMap::setPictureMode()
{
    applyMode(kPicture);
}

void GameKeyMap::setFlowchartMode()
{
    applyMode(kFlowchart);
}

} // namespace mirel::app::input
