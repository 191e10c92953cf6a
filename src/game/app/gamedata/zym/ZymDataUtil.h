#pragma once
// Turns the numbers the story uses for companions, patrons and weapons into
// the slots of the companion records, and finds skill and special names in
// the KAG configuration ("talvek_skill", "talvek_specials"). No state.
#include <cstdint>
#include <string_view>

namespace mirel::app::gamedata::zym::ZymDataUtil {

inline constexpr std::int32_t kTalvekSlots = 10;
// What talvekSlot gives for a number it does not know: no entry has it.
inline constexpr std::int32_t kNoTalvekSlot = kTalvekSlots;
// Patron slots 0 to 8; 9 means no patron.
inline constexpr std::int32_t kNoPatronSlot = 9;
// Weapon slots 0 to 16; 17 means no weapon.
inline constexpr std::int32_t kNoWeaponSlot = 17;
// Skills and specials are bits of a 32-bit mask.
inline constexpr std::int32_t kMaskBits = 32;

// Companions 0 to 9 give slots 0, 7, 1, 2, 3, 4, 5, 6, 9, 8; any other
// number raises the game assertion and gives kNoTalvekSlot.
std::int32_t talvekSlot(std::int32_t number);
// Patrons 0 to 8 keep their number; any other (9 included) raises the game
// assertion and gives kNoPatronSlot.
std::int32_t patronSlot(std::int32_t number);
// Weapons 3 and 4 trade places, 0 to 16 otherwise keep their number; any
// other number gives kNoWeaponSlot without an assertion.
std::int32_t weaponSlot(std::int32_t number);

// The position of the first text equal to `name` in element `number` of the
// configuration's skill (special) list; -1 when it is not there.
std::int32_t findTalvekSkill(std::int32_t number, std::string_view name);
std::int32_t findTalvekSpecial(std::int32_t number, std::string_view name);

} // namespace mirel::app::gamedata::zym::ZymDataUtil
