#pragma once
// What the saved progress opens in the gallery: the eight buttons of the
// gallery top, the endings and the forty hint-corner stamps, and the
// picture names that follow from them. Progress is read afresh at every
// call; each debug switch is read only when the progress says locked, so a
// switch opens content without touching the saves.
#include <array>
#include <cstdint>
#include <string>

namespace mirel::app::gamedata::zym {
struct GameDataSystem;
}

namespace mirel::app::menu::gallery {

struct GalleryButton {
    const char* node;
    const char* signal;
    std::uint32_t flag;
    // The page the host opens (its view and layout name).
    const char* page;
};

inline constexpr std::size_t kGalleryButtonCount = 8;
// In table order: positions, layout and localized textures follow it.
inline constexpr std::array<GalleryButton, kGalleryButtonCount> kGalleryButtons = {{
    {"btn_picture", "sel_picture", 0x2, "picture"},
    {"btn_movie", "sel_movie", 0x4, "movie"},
    {"btn_music", "sel_music", 0x8, "music"},
    {"btn_flowchart", "sel_flowchart", 0x10, "flowchart"},
    {"btn_talvek", "sel_talvek", 0x20, "talvek"},
    {"btn_weapon", "sel_weapon", 0x40, "weapon"},
    {"btn_ending", "sel_ending", 0x80, "endinglist"},
    {"btn_library", "sel_library", 0x100, "library"},
}};

// Button `index` of the table is shown; a null progress locks the three
// that depend on it (their switches still open them).
bool isGalleryButtonUnlocked(std::size_t index, const gamedata::zym::GameDataSystem* progress);
// The system-wide progress of the installed game data root, or null.
const gamedata::zym::GameDataSystem* systemProgress();

inline constexpr std::int32_t kStampCount = 40;
inline constexpr std::int32_t kEndingCount = 5;

// A route's ending: its game-clear bit, else the switch; a negative route
// never.
bool isEndingOpen(std::int32_t route);
// A stamp below 40: its bit of the stamp word, else the switch.
bool isStampOwned(std::int32_t stamp);
std::int32_t ownedStampCount();
// "30_brummel_%02da" with one picture a ten stamps, 04 from forty on.
std::string stagePictureName(std::int32_t ownedStamps);
// The reward buttons 1 to 3 shown for that many stamps (one per ten), and
// the final reward at forty.
std::int32_t shownRewardCount(std::int32_t ownedStamps);
bool finalRewardShown(std::int32_t ownedStamps);

// The ending list's pictures of ending n (0 to 4), number 0 while locked:
// "30_edlist_%02da", "30_stitle_%02da", "30_txt_%02da".
struct EndingPictures {
    std::string list;
    std::string scenarioTitle;
    std::string endingTitle;
};
EndingPictures endingPictures(std::int32_t ending, bool cleared);
// The name `format` ("%02d"-style) makes of the number.
std::string numberedName(const char* format, std::int32_t number);
// Bit n of the game-clear word.
bool isEndingCleared(std::int32_t ending);

} // namespace mirel::app::menu::gallery
