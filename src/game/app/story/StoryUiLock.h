#pragma once
// The story UI lock word: a process-wide int the story frame creates at its
// start and deletes at its end. -1 blocks everything; bit values 1 menu
// actions, 2 backlog, 4 story menu and panel, 8 a yes/no select is shown,
// 16 a select is shown. The scenario runtime's movie tag writes the same
// word (as the story frame state's lock mask).
#include <cstdint>

namespace mirel::app::story {

inline constexpr std::int32_t kUiLockAll = -1;
inline constexpr std::int32_t kUiLockStoryMenu = 4;
inline constexpr std::int32_t kUiLockYesNoSelect = 8;
inline constexpr std::int32_t kUiLockSelect = 16;

// Null while no story frame holds the word.
std::int32_t* uiLockWord();
// Creates the word with value 0 unless it exists.
void createUiLockWord();
void deleteUiLockWord();

} // namespace mirel::app::story
