// The pad device's maps: the pad type's button and axis maps, derived from
// the raw layout and counts, and the player's assignment in the save database.
#include "dravel/fw/input/GamePad.h"

#include <algorithm>
#include <limits>
#include <string>

#include "dravel/fw/db/Database.h"

namespace dravel::fw::input {
namespace {

// The fixed maps of pad types 1 and 2: logical buttons 0-17, 24-27 and the
// axes (18-23 are left as they were). 28 selects nothing.
struct FixedMaps {
    std::array<uint8_t, 18> low;
    std::array<uint8_t, 4> high;
    std::array<uint8_t, GamePad::kAxisCount> axes;
};
constexpr FixedMaps kType1Maps = {
    {2, 0, 1, 3, 4, 5, 10, 11, 6, 7, 8, 9, 12, 12, 14, 15, 16, 17},
    {12, 12, 12, 12},
    {0, 1, 4, 3, 2, 2},
};
constexpr FixedMaps kType2Maps = {
    {3, 1, 0, 2, 6, 7, 8, 9, 11, 10, 4, 5, 28, 28, 13, 14, 15, 12},
    {24, 25, 26, 27},
    {0, 1, 2, 3, 28, 28},
};
// Raw layout 4: one raw axis carries both triggers (logical 4 and 5), the
// right stick's horizontal comes from raw axis 4.
constexpr std::array<uint8_t, GamePad::kAxisCount> kFiveAxesMap = {0, 1, 4, 3, 2, 2};
constexpr int kFiveAxesCount = 5;

// The pad layer puts the d-pad block 14 below the raw button count; a pad
// with fewer buttons has no such block and no button order to assume.
constexpr int kDerivedMinimumButtons = 14;
// Logical buttons 14-17: d-pad up, right, down, left.
constexpr int kDpadLogicalFirst = 14;
constexpr int kMappedDpadButtons = 4;

// Four groups of eight map entries, one byte each, least significant first.
constexpr int kGroupCount = 4;
constexpr int kGroupEntries = 8;
// An absent group reads as all bytes 255: nothing assigned.
constexpr int64_t kAbsentGroup = -1;

std::string groupKey(int group)
{
    return std::string(GamePad::kButtonGroupKeyPrefix) + char('0' + group);
}

int storedPadType()
{
    const db::Database* database = db::Database::getInstance();
    if (database == nullptr) return GamePad::kDefaultPadType;
    const int64_t type = database->getInteger(GamePad::kPadTypeKey, GamePad::kDefaultPadType);
    // A value no int holds would wrap onto some other type.
    const bool fits = type >= std::numeric_limits<int>::min() && type <= std::numeric_limits<int>::max();
    return fits ? int(type) : GamePad::kDefaultPadType;
}

} // namespace

void GamePad::setPadType(int type)
{
    if (type == kStoredPadType) type = storedPadType();
    padType_ = type;
    resetState();
    if (type == 0) {
        setIdentityMaps();
        return;
    }
    if (type == 1 || type == 2) {
        const FixedMaps& maps = type == 1 ? kType1Maps : kType2Maps;
        std::copy(maps.low.begin(), maps.low.end(), buttonMap_.begin());
        std::copy(maps.high.begin(), maps.high.end(), buttonMap_.end() - maps.high.size());
        axisMap_ = maps.axes;
        return;
    }
    if (rawLayout_ == kRawLayoutUnlisted) {
        if (rawAxisCount_ == kFiveAxesCount) {
            axisMap_ = kFiveAxesMap;
            rawButtonCount_ += 2;
            rawLayout_ = kRawLayoutFiveAxes;
        } else {
            for (int i = 0; i < kAxisCount; ++i) axisMap_[i] = uint8_t(i);
        }
        const int n = rawButtonCount_;
        if (n >= kDerivedMinimumButtons) {
            for (int i = 0; i < std::min(n, kButtonCount); ++i) buttonMap_[i] = uint8_t(i);
        }
    }
    loadButtonMap();
}

void GamePad::loadButtonMap()
{
    if (const db::Database* database = db::Database::getInstance()) {
        for (int g = 0; g < kGroupCount; ++g) {
            const auto value = uint64_t(database->getInteger(groupKey(g), kAbsentGroup));
            for (int k = 0; k < kGroupEntries && g * kGroupEntries + k < kButtonCount; ++k) {
                const auto raw = uint8_t(value >> (8 * k));
                if (raw == kUnassigned) continue;
                buttonMap_[g * kGroupEntries + k] = raw;
                userMapped_ = true;
            }
        }
    }
    // XInput pads deliver the logical order whatever the player stored.
    if (rawLayout_ == kRawLayoutXInput) setIdentityMaps();
    // The d-pad follows the counts, whatever the stored assignment says.
    const int n = rawButtonCount_;
    if (n >= kDerivedMinimumButtons) {
        for (int i = 0; i < kMappedDpadButtons; ++i) {
            buttonMap_[kDpadLogicalFirst + i] = uint8_t(n - kDerivedMinimumButtons + i);
        }
    }
}

void GamePad::saveButtonMap(int group) const
{
    db::Database* database = db::Database::getInstance();
    if (database == nullptr || group < 0 || group >= kGroupCount) return;
    uint64_t value = 0;
    for (int k = 0; k < kGroupEntries && group * kGroupEntries + k < kButtonCount; ++k) {
        value |= uint64_t(buttonMap_[group * kGroupEntries + k]) << (8 * k);
    }
    database->setInteger(groupKey(group), int64_t(value));
}

uint8_t GamePad::buttonMap(int logical) const
{
    return logical >= 0 && logical < kButtonCount ? buttonMap_[logical] : kUnassigned;
}

uint8_t GamePad::axisMap(int logical) const
{
    return logical >= 0 && logical < kAxisCount ? axisMap_[logical] : kUnassigned;
}

void GamePad::setButtonMap(int logical, uint8_t raw)
{
    if (logical >= 0 && logical < kButtonCount) buttonMap_[logical] = raw;
}

void GamePad::setAxisMap(int logical, uint8_t raw)
{
    if (logical >= 0 && logical < kAxisCount) axisMap_[logical] = raw;
}

void GamePad::setIdentityMaps()
{
    for (int i = 0; i < kButtonCount; ++i) buttonMap_[i] = uint8_t(i);
    for (int i = 0; i < kAxisCount; ++i) axisMap_[i] = uint8_t(i);
}

} // namespace dravel::fw::input
