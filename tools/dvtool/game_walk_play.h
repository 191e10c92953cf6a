#pragma once
// One walk of the story in this process: the player on the data folder with
// the offscreen host, the story bot on (fast play, movies and staff rolls
// passed, the bonus corner entered and its continue question answered as the
// bot answers them), New game from the title, every flow choice taken from
// the picks (option 0 past their end), until the game is back at the title
// after the story or the frame budget is spent. In the story the walk reads
// as a reader who lets fast play run over unread text, and at a wait for a
// button ("s") it presses the first button the stage shows
// (game_walk_button.h). The saves of the run land in the data folder.
#include <cstdint>
#include <string>
#include <vector>

#include "game_walk_record.h"

namespace dvtool::walk {

enum class WalkEnd {
    Title,  // back at the title after the story
    Budget, // the frame budget ran out first: a hang
    Failed, // the player failed or ended some other way
};

struct WalkPlay {
    WalkRecord record;
    WalkEnd end = WalkEnd::Failed;
};

// Game frames (start-up and updates) of 1/60 s each.
WalkPlay playWalk(const std::string& dataDirectory, const std::vector<std::int32_t>& picks, std::int32_t frameBudget);

} // namespace dvtool::walk
