// What the encyclopedia may show of a companion: the four progress tests
// over the play's or the installation's record, the rank table of the
// gauges and the tarot card of a slot.
#include <cstdlib>

#include "game/app/debug/DebugKeys.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/gamedata/zym/TalvekEntry.h"
#include "game/app/menu/MenuGalleryTalvek.h"
#include "game/app/menu/MenuGalleryTalvek_local.h"
#include "game/app/util/DebugAssert.h"

namespace mirel::app::menu {
namespace {

using gamedata::zym::isTalvekSlot;

// Calls `read` on the slot's entry of the play's or the installation's
// record; false (after the assertion) for a slot outside 0 to 9.
template <class Read>
bool readEntry(bool inPlay, std::int32_t slot, Read&& read)
{
    if (!isTalvekSlot(slot)) {
        MIREL_ASSERT(false);
        return false;
    }
    const auto* product = gamedata::zym::GameDataRoot::instance();
    if (product == nullptr) {
        return false;
    }
    const auto index = static_cast<std::size_t>(slot);
    return inPlay ? read(product->context.statusChara[index]) : read(product->system.statusChara[index]);
}

struct RankLevel {
    std::string_view rank;
    std::int32_t level;
};
constexpr RankLevel kRankTable[] = {
    {"E", 1}, {"D", 2}, {"C", 3}, {"B", 4}, {"A", 5}, {"A+", 5}, {"A++", 5}, {"??", 6}, {"EX", 7},
};

// Slots 7, 8 and 9 (ids 8, 9 and 10) are drawn on the cards of ids 1, 6 and 2.
constexpr std::int32_t kSharedCards[] = {0, 5, 1};
constexpr std::int32_t kFirstSharedCardSlot = 7;

} // namespace

bool MenuGalleryTalvek::isStatusOpen(bool inPlay, std::int32_t slot)
{
    return readEntry(inPlay, slot, [](const auto& entry) { return entry.statusopen; }) ||
           debug::debugOpenGalleryTalvek();
}

bool MenuGalleryTalvek::isHiddenNameKnown(bool inPlay, std::int32_t slot)
{
    const auto known = [](const auto& entry) { return entry.knowhiddenname; };
    // The companion in slot 7 shares the hidden name of slot 0.
    constexpr std::int32_t kSharedNameSlot = 7;
    return readEntry(inPlay, slot, known) || (slot == kSharedNameSlot && readEntry(inPlay, 0, known)) ||
           debug::debugOpenGalleryTalvek();
}

bool MenuGalleryTalvek::isSkillUsed(bool inPlay, std::int32_t slot, std::int32_t bit)
{
    if (bit < 0) {
        return false;
    }
    const auto* product = gamedata::zym::GameDataRoot::instance();
    bool used = false;
    if (product != nullptr) {
        used = inPlay ? product->context.isSkillUsed(slot, bit) : product->system.isSkillUsed(slot, bit);
    }
    return used || debug::debugOpenGalleryTalvek();
}

bool MenuGalleryTalvek::isUnlockPictureOpen(const char* picture)
{
    const auto* common = gamedata::cmn::GameDataRoot::instance();
    const bool open =
        picture != nullptr && *picture != '\0' && common != nullptr && common->system.isPictureOpen(picture);
    return open || debug::debugOpenGalleryTalvek();
}

const char* MenuGalleryTalvek::skillPicture(const talvek::SkillColumns& skill)
{
    // A skill without an unlocked picture keeps its own (the debug switch
    // opens every unlocking picture, named or not).
    const bool unlocked = *talvek::orEmpty(skill.unlockPicture) != '\0' && isUnlockPictureOpen(skill.unlock);
    return talvek::orEmpty(unlocked ? skill.unlockPicture : skill.picture);
}

std::int32_t MenuGalleryTalvek::rankLevel(std::string_view rank)
{
    for (const RankLevel& entry : kRankTable) {
        if (entry.rank == rank) {
            return entry.level;
        }
    }
    return kNoRank;
}

std::int32_t MenuGalleryTalvek::slotOf(const dravel::epk::autogen::TALVEK_DATA& row)
{
    orlet::OlQID id;
    row.id(&id);
    return static_cast<std::int32_t>(std::strtol(id.c_str(), nullptr, 10)) - 1;
}

std::int32_t MenuGalleryTalvek::cardNumber(std::int32_t slot)
{
    if (slot >= kFirstSharedCardSlot && slot < kSlots) {
        return kSharedCards[slot - kFirstSharedCardSlot];
    }
    return slot;
}

} // namespace mirel::app::menu
