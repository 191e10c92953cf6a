/*
 * Builds the eight named pad layouts from the mask tables below and the engine's standard key
 * layout. makeGamePadLayouts first derives the menu variants by patching copies of the tables,
 * then wraps each set of masks in a key layout and places it in the holds it serves. The work is
 * done anew on each call and keeps no state. GameKeyMap registers the result and later selects a
 * layout by its name.
 */
#include "game/app/input/GamePadLayouts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "dravel/fw/input/Input.h"

namespace mirel::app::input {
namespace {
// Named inside the file's own namespace: unity batches join files.
namespace gpl {

using dravel::fw::io::hid::PadHoldLayout;
using dravel::fw::io::hid::PadKeyLayout;
using Masks = std::array<std::uint32_t, PadKeyLayout::kMaskCount>;

// The masks are in the engine's slot order (PadKeyLayout.h).

// Both hands in the menus: the d-pad's directions also move with the stick
// halves and the shoulder buttons.
constexpr std::array<std::uint32_t, 4> kMenuDirections = {0x2000408, 0x4000804, 0x8001002, 0x10002001};

// Masks are matched to slots by position alone, so an entry added or removed would shift all that
// follow; a list that is too short is filled up with zeros without an error.
constexpr Masks kInGameHold2 = {0,   0,   0,   0,   0, 0, 0x10, 0x100, 0x40, 0,    0, 0,     0,      0,     0,
                                0x1, 0x8, 0x4, 0x2, 0, 0, 0x10, 0x200, 0x40, 0x80, 0, 0x800, 0x1000, 0x400, 0x4000};
constexpr Masks kInGameHold4 = {0,        0,         0,          0,         0,         0,       0,         0x800000,
                                0,        0,         0,          0,         0,         0,       0,         0x20000,
                                0x10000,  0x8000,    0x40000,    0,         0,         0x80000, 0x1000000, 0x200000,
                                0x400000, 0x4000000, 0x10000000, 0x2000000, 0x8000000, 0};
constexpr Masks kMenuHold2 = {0x2000, 0x400, 0x800, 0x1000, 0, 0, 0x100, 0x20, 0x40, 0,    0, 0, 0, 0, 0,
                              0x1,    0x8,   0x4,   0x2,    0, 0, 0x200, 0,    0x40, 0x80, 0, 0, 0, 0, 0};
constexpr Masks kMenuHold4 = {
    0x4000000, 0x8000000, 0x10000000, 0x2000000, 0, 0, 0x800000,  0,        0,        0,        0, 0, 0, 0, 0,
    0x20000,   0x10000,   0x8000,     0x40000,   0, 0, 0x1000000, 0x100000, 0x200000, 0x400000, 0, 0, 0, 0, 0};
constexpr Masks kInGameSingle = {0x2000400, 0x4000800, 0x8001000, 0x10002000, 0x100,     0x200,     0,       0x100020,
                                 0x40,      0,         0x400,     0x1000,     0x2000,    0x800,     0x4000,  0x40008,
                                 0x20004,   0x10002,   0x8001,    0x800000,   0x1000000, 0,         0x80010, 0x200040,
                                 0x400080,  0x2000000, 0x8000000, 0x10000000, 0x4000000, 0x20000000};

// Slot 24 of the menus' halves; the other menu screens leave it idle.
constexpr int kMenuHalfSlot = 24;
// Slots of the single menu layout that differ from story play.
constexpr int kSingleMenuSlotA = 6;
// Both slots are 0 in kInGameSingle. The menus give slot 6 the mask of slot 7 and slot 21 the mask
// of slot 22, so one input serves both slots of a pair.
constexpr int kSingleMenuSlotB = 21;

// Each call makes its own object, so layouts built from the same masks can be changed apart.
std::shared_ptr<PadKeyLayout> keyLayout(const Masks& masks)
{
    auto layout = std::make_shared<PadKeyLayout>();
    layout->masks = masks;
    return layout;
}

// A fresh copy of the engine's layout, which the caller may patch without touching the engine's or
// another caller's.
std::shared_ptr<PadKeyLayout> standard()
{
    return std::make_shared<PadKeyLayout>(dravel::fw::input::Input::makePadKeyLayout(0));
}

// Holds 1 and 3 stay empty. The three filled ones match the bits of GameKeyMap::kBothHolds: 0x15
// is bits 0, 2 and 4.
PadHoldLayout bothHolds(std::shared_ptr<PadKeyLayout> hold0, std::shared_ptr<PadKeyLayout> hold2,
                        std::shared_ptr<PadKeyLayout> hold4)
{
    PadHoldLayout layout;
    layout.holds[0] = std::move(hold0);
    layout.holds[2] = std::move(hold2);
    layout.holds[4] = std::move(hold4);
    return layout;
}

// Hold 0 alone matches GameKeyMap::kSingleHolds, which is bit 0.
PadHoldLayout singleHold(const Masks& masks)
{
    PadHoldLayout layout;
    layout.holds[0] = keyLayout(masks);
    return layout;
}

} // namespace gpl
} // namespace

std::vector<GamePadLayout> makeGamePadLayouts()
{
    using gpl::keyLayout;
    // One object shared by the menu, timeline and save layouts below: a later change through one
    // of them would show in all three. The picture and flowchart layouts take an unpatched
    // standard layout instead.
    const auto menuBoth = gpl::standard();
    // Replaces only slots 0 to 3, the directions; the remaining slots keep the engine's standard
    // masks.
    std::copy(gpl::kMenuDirections.begin(), gpl::kMenuDirections.end(), menuBoth->masks.begin());
    gpl::Masks otherHold2 = gpl::kMenuHold2;
    gpl::Masks otherHold4 = gpl::kMenuHold4;
    // Slot 24 holds 0x80 in kMenuHold2 and 0x400000 in kMenuHold4. Clearing it in the copies
    // leaves the tables whole for the menu layout.
    otherHold2[gpl::kMenuHalfSlot] = 0;
    otherHold4[gpl::kMenuHalfSlot] = 0;
    gpl::Masks menuSingle = gpl::kInGameSingle;
    menuSingle[gpl::kSingleMenuSlotA] = 0x100020;
    menuSingle[gpl::kSingleMenuSlotB] = 0x80010;

    // The names must match the ones GameKeyMap lists for its modes, since a layout is selected by
    // name only.
    return {
        {"zym-ingame-both",
         gpl::bothHolds(gpl::standard(), keyLayout(gpl::kInGameHold2), keyLayout(gpl::kInGameHold4))},
        {"zym-menu-both", gpl::bothHolds(menuBoth, keyLayout(gpl::kMenuHold2), keyLayout(gpl::kMenuHold4))},
        {"zym-timeline-menu-both", gpl::bothHolds(menuBoth, keyLayout(otherHold2), keyLayout(otherHold4))},
        {"zym-saveload-both", gpl::bothHolds(menuBoth, keyLayout(otherHold2), keyLayout(otherHold4))},
        {"zym-picture-both", gpl::bothHolds(gpl::standard(), keyLayout(otherHold2), keyLayout(otherHold4))},
        {"zym-flowchart-both", gpl::bothHolds(gpl::standard(), keyLayout(otherHold2), keyLayout(otherHold4))},
        {"zym-ingame-single", gpl::singleHold(gpl::kInGameSingle), true},
        {"zym-menu-single", gpl::singleHold(menuSingle), true},
    };
}

} // namespace mirel::app::input
