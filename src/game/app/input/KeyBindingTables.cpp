#include "game/app/input/KeyBindingTables.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "game/app/input/GameKeyMap.h"

namespace mirel::app::input {
namespace {
// Named inside the file's own namespace: unity batches join files.
namespace kbt {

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

constexpr std::uint32_t kFaceDownBit = 0x40;
constexpr int kPadUp = 120;
constexpr int kPadFaceRight = 125;
constexpr int kPadFaceDown = 126;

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

using Codes = std::vector<int>;
using CodeTable = std::map<int, Codes>;

// Actions 0-23 with their own pad code plus the keys given.
CodeTable padTable(const CodeTable& keys)
{
    CodeTable table;
    for (int action = 0; action < 24; ++action) {
        Codes& codes = table[action];
        codes.push_back(padCodeOf(action));
        if (const auto found = keys.find(action); found != keys.end()) {
            codes.insert(codes.end(), found->second.begin(), found->second.end());
        }
    }
    return table;
}

const Codes kDecideKeys = {key::kZ, key::kEnter, key::kSpace};
const Codes kCancelKeys = {key::kX, key::kEscape, key::kBackspace, key::kDelete};

// Decide keys follow the decide button, cancel keys the other face button.
void placeDecideAndCancel(CodeTable& table, std::uint32_t decideBit, const Codes& cancelKeys)
{
    const bool faceDownDecides = decideBit == kFaceDownBit;
    Codes& faceRight = table[5] = {kPadFaceRight};
    Codes& faceDown = table[6] = {kPadFaceDown};
    const Codes& rightKeys = faceDownDecides ? cancelKeys : kDecideKeys;
    const Codes& downKeys = faceDownDecides ? kDecideKeys : cancelKeys;
    faceRight.insert(faceRight.end(), rightKeys.begin(), rightKeys.end());
    faceDown.insert(faceDown.end(), downKeys.begin(), downKeys.end());
}

CodeTable storyCodes(std::uint8_t mode, std::uint32_t decideBit)
{
    CodeTable table = padTable({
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
    // The back shortcut sits on the cancel button.
    table[33] = {decideBit == kFaceDownBit ? kPadFaceRight : kPadFaceDown, key::kBackspace, key::kDelete};
    table[34] = {key::kS};
    table[35] = {key::kL};
    table[36] = {key::kC};
    table[37] = {key::kP};
    // Only the first story mode lets Up and the pad's up fire 38; the other
    // keeps Up for moving up.
    if (mode == GameKeyMap::kInGame) {
        table[38] = {kPadUp, key::kT, key::kUp};
    } else {
        table[0].push_back(key::kUp);
        table[38] = {key::kT};
    }
    return table;
}

CodeTable menuCodes(std::uint8_t mode, std::uint32_t decideBit)
{
    CodeTable table = padTable({
        {0, {key::kUp}},
        {1, {key::kRight}},
        {2, {key::kDown}},
        {3, {key::kLeft}},
    });
    Codes cancelKeys = kCancelKeys;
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

} // namespace kbt
} // namespace

BindingTable bindingTableOf(std::uint8_t mode, std::uint32_t decideBit)
{
    const kbt::CodeTable codes =
        mode <= GameKeyMap::kInGameAlt ? kbt::storyCodes(mode, decideBit) : kbt::menuCodes(mode, decideBit);
    BindingTable table;
    for (const auto& [action, list] : codes) {
        // No modifiers, threshold 0.5: what a fresh binding holds.
        dravel::fw::input::KeyAction binding;
        std::copy_n(list.begin(), std::min(list.size(), binding.codes.size()), binding.codes.begin());
        binding.value = kbt::valueOf(action);
        table.emplace(action, binding);
    }
    return table;
}

} // namespace mirel::app::input
