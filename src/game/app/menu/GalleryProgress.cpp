/*
 * Answers what the gallery may show by testing bits and flags of the saved progress, and derives
 * picture names from the answers. Lookups start at the game data roots, which may be absent; that
 * counts as nothing earned. Debug switches are joined with || after the saved test. The stamp
 * count feeds the stage picture and the rewards, so a switch that opens stamps changes those as
 * well.
 */
#include "game/app/menu/GalleryProgress.h"

#include <algorithm>
#include <cstdio>

#include "game/app/debug/DebugKeys.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataSystem.h"
#include "game/app/gamedata/zym/TalvekEntry.h"
#include "game/app/gamedata/zym/ZymDataUtil.h"

namespace mirel::app::menu::gallery {
namespace {

// Positions in kGalleryButtons, so reordering that table means changing these three.
constexpr std::size_t kTalvekButton = 4;
constexpr std::size_t kWeaponButton = 5;
constexpr std::size_t kLibraryButton = 7;
// The low 17 bits, 0x1ffff; higher bits of the weapon word do not unlock the button.
constexpr std::uint64_t kWeaponBits = (std::uint64_t{1} << 17) - 1;
constexpr std::uint32_t kSkillBits = 0x1f;
constexpr std::uint32_t kSpecialBits = 0x7;
constexpr std::int32_t kStampsPerPicture = 10;
constexpr std::int32_t kLastPicture = 4;
constexpr std::int32_t kRewardButtonCount = 3;

// The test stops at the first entry the reader has come to know.
bool anyCompanionKnown(const gamedata::zym::GameDataSystem& progress)
{
    // One sign on one entry is enough: an open flag, a known patron or hidden name, a patron slot
    // other than the empty one, or a used skill or special inside the masks.
    for (const auto& entry : progress.statusChara) {
        if (entry.listopen || entry.statusopen || entry.knowpatron || entry.knowhiddenname ||
            entry.currentpatron != gamedata::zym::ZymDataUtil::kNoPatronSlot ||
            (entry.useskillmask & kSkillBits) != 0 || (entry.usespecialmask & kSpecialBits) != 0) {
            return true;
        }
    }
    return false;
}

struct EndingNumbers {
    std::int32_t list, scenarioTitle, endingTitle;
};
// Indexed by the ending counted from 0, while the picture numbers start at 1. Ending 3 gives
// "30_edlist_04a", "30_stitle_03a" and "30_txt_01a".
constexpr std::array<EndingNumbers, kEndingCount> kEndingNumbers = {{
    {1, 1, 3},
    {2, 2, 2},
    {3, 2, 3},
    {4, 3, 1},
    {5, 3, 3},
}};

} // namespace

// The format must take exactly one int. A result over 31 characters is cut off, not overrun.
std::string numberedName(const char* format, std::int32_t number)
{
    char name[32];
    std::snprintf(name, sizeof(name), format, static_cast<int>(number));
    return name;
}

bool isGalleryButtonUnlocked(std::size_t index, const gamedata::zym::GameDataSystem* progress)
{
    switch (index) {
    case kTalvekButton:
        return (progress != nullptr && anyCompanionKnown(*progress)) || debug::debugOpenGalleryTalvek();
    case kWeaponButton:
        return (progress != nullptr && (progress->weaponlist & kWeaponBits) != 0) || debug::debugOpenGalleryWeapon();
    case kLibraryButton:
        return (progress != nullptr && progress->lastepflag) || debug::debugOpenGalleryLibrary();
    // The other five buttons need no progress; an index past the table is never unlocked.
    default:
        return index < kGalleryButtonCount;
    }
}

const gamedata::zym::GameDataSystem* systemProgress()
{
    const auto* product = gamedata::zym::GameDataRoot::instance();
    // Points into the root object, so it is valid only as long as that root is.
    return product != nullptr ? &product->system : nullptr;
}

bool isEndingCleared(std::int32_t ending)
{
    const auto* common = gamedata::cmn::GameDataRoot::instance();
    // The range test comes before the shift, since shifting a 32-bit value by 32 or more is
    // undefined.
    return ending >= 0 && ending < 32 && common != nullptr && (common->system.gameclear & (1u << ending)) != 0;
}

bool isEndingOpen(std::int32_t route)
{
    // Tested ahead of the switch, which would otherwise open a negative route too.
    if (route < 0) {
        return false;
    }
    return isEndingCleared(route) || debug::debugOpenGalleryEndinglist();
}

bool isStampOwned(std::int32_t stamp)
{
    // Stamp numbers come from saves: past the forty there is no stamp.
    if (stamp < 0 || stamp >= kStampCount) {
        return false;
    }
    const gamedata::zym::GameDataSystem* progress = systemProgress();
    // The shifted one is 64 bits wide because stamp numbers run up to 39.
    const bool stamped = progress != nullptr && (progress->brummelstamp & (std::uint64_t{1} << stamp)) != 0;
    return stamped || debug::debugOpenGalleryBrummelstamp();
}

std::int32_t ownedStampCount()
{
    std::int32_t owned = 0;
    for (std::int32_t n = 0; n < kStampCount; ++n) {
        // Goes through isStampOwned, so the count is forty while the debug switch is on.
        owned += isStampOwned(n) ? 1 : 0;
    }
    return owned;
}

std::string stagePictureName(std::int32_t ownedStamps)
{
    // Division drops the remainder: 25 stamps give "30_brummel_02a". The clamp holds larger counts
    // at 04.
    return numberedName("30_brummel_%02da", std::clamp(ownedStamps / kStampsPerPicture, 0, kLastPicture));
}

std::int32_t shownRewardCount(std::int32_t ownedStamps)
{
    // Forty stamps still give 3; the step at forty belongs to finalRewardShown.
    return std::clamp(ownedStamps / kStampsPerPicture, 0, kRewardButtonCount);
}

bool finalRewardShown(std::int32_t ownedStamps)
{
    return ownedStamps >= kStampCount;
}

EndingPictures endingPictures(std::int32_t ending, bool cleared)
{
    // Zeros stay for a locked ending and for a number outside the table, giving names such as
    // "30_edlist_00a".
    EndingNumbers numbers{0, 0, 0};
    if (cleared && ending >= 0 && ending < kEndingCount) {
        numbers = kEndingNumbers[static_cast<std::size_t>(ending)];
    }
    return {numberedName("30_edlist_%02da", numbers.list), numberedName("30_stitle_%02da", numbers.scenarioTitle),
            numberedName("30_txt_%02da", numbers.endingTitle)};
}

} // namespace mirel::app::menu::gallery
