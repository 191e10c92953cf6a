#include "game/app/input/GameKeyMap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <span>

#include "dravel/fw/input/Input.h"
#include "game/app/input/KeyActionTable.h"
#include "tvn/gui/IGuiManager.h"

namespace mirel::app::input {
namespace {
// Named inside the file's own namespace: unity batches join files.
namespace gkm {

// Main thread only.
GameKeyMap* g_gameKeyMap = nullptr;

// Keyboard input codes of the engine's Input.
namespace key {
constexpr int kBackspace = 1;
constexpr int kEnter = 3;
constexpr int kShift = 4;
constexpr int kCtrl = 5;
constexpr int kEscape = 9;
constexpr int kSpace = 10;
constexpr int kPageUp = 11;
constexpr int kPageDown = 12;
constexpr int kLeft = 15;
constexpr int kUp = 16;
constexpr int kRight = 17;
constexpr int kDown = 18;
constexpr int kDelete = 21;
constexpr int kA = 32;
constexpr int kC = 34;
constexpr int kJ = 41;
constexpr int kL = 43;
constexpr int kP = 47;
constexpr int kR = 49;
constexpr int kS = 50;
constexpr int kT = 51;
constexpr int kX = 55;
constexpr int kZ = 57;
constexpr int kPeriod = 71;
constexpr int kF6 = 78;
constexpr int kF7 = 79;
constexpr int kComma = 89;
} // namespace key

// The GUI's face-button bits: which one decides.
constexpr std::uint32_t kFaceDownBit = 0x40;
constexpr std::uint32_t kFaceRightBit = 0x20;
constexpr int kPadFaceRight = 125;
constexpr int kPadFaceDown = 126;
constexpr int kPadUp = 120;

// Actions 16-23 stand for the stick directions in this order.
constexpr std::array<int, 8> kStickCodes = {152, 151, 153, 150, 156, 155, 157, 154};
constexpr std::array<std::int32_t, 8> kStickBits = {0x400000,  0x200000,  0x800000,  0x100000,
                                                    0x4000000, 0x2000000, 0x8000000, 0x1000000};

// The pad code of actions 0-23: the pad button or stick direction.
int padCodeOf(int action)
{
    return action < 16 ? 120 + action : kStickCodes[static_cast<std::size_t>(action - 16)];
}

// Actions 0-23 report their GUI input bit, the story shortcuts 1.
std::int32_t valueOf(int action)
{
    if (action < 16) {
        return std::int32_t{1} << action;
    }
    if (action < 24) {
        return kStickBits[static_cast<std::size_t>(action - 16)];
    }
    return 1;
}

using Table = std::map<int, std::vector<int>>;

// Actions 0-23 with their own pad code plus the keys given.
Table padTable(const std::map<int, std::vector<int>>& keys)
{
    Table table;
    for (int action = 0; action < 24; ++action) {
        std::vector<int>& codes = table[action];
        codes.push_back(padCodeOf(action));
        if (const auto found = keys.find(action); found != keys.end()) {
            codes.insert(codes.end(), found->second.begin(), found->second.end());
        }
    }
    return table;
}

// Decide keys follow the decide button, cancel keys the other face button.
void placeDecideAndCancel(Table& table, std::uint32_t decideBit, const std::vector<int>& cancelKeys)
{
    const std::vector<int> decideKeys = {key::kZ, key::kEnter, key::kSpace};
    const bool faceDownDecides = decideBit == kFaceDownBit;
    std::vector<int>& faceRight = table[5] = {kPadFaceRight};
    std::vector<int>& faceDown = table[6] = {kPadFaceDown};
    const std::vector<int>& rightKeys = faceDownDecides ? cancelKeys : decideKeys;
    const std::vector<int>& downKeys = faceDownDecides ? decideKeys : cancelKeys;
    faceRight.insert(faceRight.end(), rightKeys.begin(), rightKeys.end());
    faceDown.insert(faceDown.end(), downKeys.begin(), downKeys.end());
}

const std::vector<int> kCancelKeys = {key::kX, key::kEscape, key::kBackspace, key::kDelete};

Table storyTable(std::uint8_t mode, std::uint32_t decideBit)
{
    Table table = padTable({
        {2, {key::kDown}},
        {4, {key::kLeft, key::kR}},
        {7, {key::kX, key::kEscape}},
        {9, {key::kA, key::kRight}},
        {10, {key::kComma, key::kShift}},
        {11, {key::kPeriod, key::kCtrl}},
        {14, {key::kF7}},
        {15, {key::kF6}},
    });
    placeDecideAndCancel(table, decideBit, kCancelKeys);
    const int backPad = decideBit == kFaceDownBit ? kPadFaceRight : kPadFaceDown;
    table[33] = {backPad, key::kBackspace, key::kDelete};
    table[34] = {key::kS};
    table[35] = {key::kL};
    table[36] = {key::kC};
    table[37] = {key::kP};
    // Only the first story mode lets Up and the pad's up skip back (38).
    if (mode == GameKeyMap::kInGame) {
        table[38] = {kPadUp, key::kT, key::kUp};
    } else {
        table[0].push_back(key::kUp);
        table[38] = {key::kT};
    }
    return table;
}

Table menuTable(std::uint8_t mode, std::uint32_t decideBit)
{
    Table table = padTable({
        {0, {key::kUp}},
        {1, {key::kRight}},
        {2, {key::kDown}},
        {3, {key::kLeft}},
    });
    std::vector<int> cancelKeys = kCancelKeys;
    switch (mode) {
    case GameKeyMap::kMenu:
    case GameKeyMap::kTimelineMenu:
        table[4].insert(table[4].end(), {key::kLeft, key::kR});
        table[7].push_back(key::kJ);
        table[8].insert(table[8].end(), {key::kPageDown, key::kShift});
        table[9].insert(table[9].end(), {key::kPageUp, key::kCtrl});
        table[13].push_back(key::kT);
        if (mode == GameKeyMap::kTimelineMenu) {
            table[8].push_back(key::kComma);
            table[9].push_back(key::kPeriod);
        }
        break;
    case GameKeyMap::kSaveLoad:
        // Delete removes a save here instead of cancelling.
        table[4].push_back(key::kDelete);
        cancelKeys.pop_back();
        break;
    case GameKeyMap::kPicture:
        table[8].push_back(key::kPageDown);
        table[9].push_back(key::kPageUp);
        break;
    default:
        break;
    }
    placeDecideAndCancel(table, decideBit, cancelKeys);
    return table;
}

// Writes the table's entries over the Input's game action table (39
// entries at least; new entries have no codes and value 1). Entries the
// table lacks keep their binding.
void applyToInput(const Table& table)
{
    dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    if (input == nullptr) {
        return;
    }
    const std::span<const dravel::fw::input::KeyAction> current = input->actionTable();
    std::vector<dravel::fw::input::KeyAction> actions(current.begin(), current.end());
    if (actions.size() < static_cast<std::size_t>(GameKeyMap::kActionCount)) {
        dravel::fw::input::KeyAction unbound;
        unbound.value = 1;
        actions.resize(GameKeyMap::kActionCount, unbound);
    }
    for (const auto& [action, codes] : table) {
        if (!KeyActionTable::contains(action)) {
            continue;
        }
        dravel::fw::input::KeyAction binding;
        std::copy_n(codes.begin(), std::min(codes.size(), binding.codes.size()), binding.codes.begin());
        binding.value = valueOf(action);
        actions[static_cast<std::size_t>(action)] = binding;
    }
    input->setActionTable(actions);
}

struct PadLayoutNames {
    const char* single;
    const char* both;
};

constexpr std::array<PadLayoutNames, 7> kPadLayoutNames = {{
    {"zym-ingame-single", "zym-ingame-both"},
    {"zym-ingame-single", "zym-ingame-both"},
    {"zym-menu-single", "zym-menu-both"},
    {"zym-menu-single", "zym-timeline-menu-both"},
    {"zym-menu-single", "zym-saveload-both"},
    {"zym-menu-single", "zym-picture-both"},
    {"zym-menu-single", "zym-flowchart-both"},
}};

constexpr std::array<const char*, 8> kRegisteredLayouts = {
    "zym-ingame-both",  "zym-menu-both",      "zym-timeline-menu-both", "zym-saveload-both",
    "zym-picture-both", "zym-flowchart-both", "zym-ingame-single",      "zym-menu-single"};

} // namespace gkm
} // namespace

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
    gkm::g_gameKeyMap = nullptr;
}

// The hold layouts themselves (and the engine's pad layout switch) plug in
// here; the names are what the modes choose from.
void GameKeyMap::registerPadLayouts()
{
    if (registered_.empty()) {
        registered_.assign(gkm::kRegisteredLayouts.begin(), gkm::kRegisteredLayouts.end());
    }
    setInGameMode();
}

void GameKeyMap::applyPadLayout()
{
    if (inputMode_ >= gkm::kPadLayoutNames.size()) {
        return;
    }
    const gkm::PadLayoutNames& names = gkm::kPadLayoutNames[inputMode_];
    if (padLayoutStyle_ == kPadSingle) {
        padLayoutName_ = names.single;
        validPadHolds_ = kSingleHolds;
    } else if (padLayoutStyle_ == kPadBoth) {
        padLayoutName_ = names.both;
        validPadHolds_ = kBothHolds;
    }
}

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

void GameKeyMap::applyMode(std::uint8_t mode)
{
    const std::uint32_t decideBit = gui_ != nullptr ? gui_->getDecideButtonBit() : gkm::kFaceDownBit;
    gkm::applyToInput(mode <= kInGameAlt ? gkm::storyTable(mode, decideBit) : gkm::menuTable(mode, decideBit));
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
