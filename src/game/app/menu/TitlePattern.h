#pragma once
// The title's main-menu pattern: which of the seven "menu_%d" nodes the
// reader's progress selects, and the button it focuses first.
//
//   1 no save, prologue not seen        5 saves, prologue seen, one outside it
//   2 no save, prologue seen            6 ending reached, saves
//   3 saves, prologue seen, all inside  7 ending reached, no save
//   4 saves, prologue not seen
#include <cstdint>
#include <vector>

namespace mirel::app::saveload {
struct GameDataInfo;
}

namespace mirel::app::menu {

struct TitleProgress {
    bool saveData = false;
    // Some listed save was made outside the prologue.
    bool saveOutsidePrologue = false;
    bool prologueSeen = false;
    // All five routes cleared, or the last episode seen.
    bool endingReached = false;
};

struct TitlePattern {
    std::int32_t number = 1;
    // The pattern table's default button.
    const char* defaultFocus = "btn_newgame";
    // Pattern 3 focuses "btn_newgame" in place of its default "btn_load".
    bool newGameInstead = false;
    const char* firstFocus() const { return newGameInstead ? "btn_newgame" : defaultFocus; }
};

TitlePattern chooseTitlePattern(const TitleProgress& progress);

// A save outside the prologue: it has a save time and its scenario text
// does not name the prologue.
bool savedOutsidePrologue(const saveload::GameDataInfo& save);

// The progress from the saves listed (numbered and extra slots, with data)
// and the progress words.
TitleProgress titleProgressOf(const std::vector<const saveload::GameDataInfo*>& saves, bool prologueSeen,
                              std::uint32_t gameclear, bool lastEpisodeSeen);

// The progress as the save manager and the game data hold it now; no save
// while the manager's list is not built.
TitleProgress currentTitleProgress();

// The game-clear word holds all five routes.
bool allRoutesCleared(std::uint32_t gameclear);

} // namespace mirel::app::menu
