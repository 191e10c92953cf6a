#pragma once
// The game-data facade: puts the common and the product game-data roots into
// their start state and stores and restores play-state snapshots. A snapshot
// is the pair of play contexts as they were when the story entered a
// scenario file; it lives in the common system progress's `contextsavemap`
// under that file's name, so it is saved with the system data and outlives
// the play. All five work on the two global roots, on the main thread.
#include <string>

namespace mirel::app::gamedata::GameData {

// Start-up: the facade counter, the common root, the product records and the
// product root's frame values, in that order. True, or false (after the game
// assertion) while a global root is missing.
bool initialize();
// Both play contexts back to their reset state.
void resetContext();
// The user and the autosave settings back to their defaults; saving them is
// the caller's business.
void resetConfig();
// Stores both play contexts under `name`, replacing an older snapshot.
void saveContext(const std::string& name);
// Restores both play contexts from the snapshot under `name`. False, with
// both contexts as they were, when there is no snapshot or it cannot be
// restored as a whole: a text that is not a JSON object, or a context member
// that is not a string holding a JSON object. A context whose member is
// absent is left as it was.
bool loadContext(const std::string& name);

} // namespace mirel::app::gamedata::GameData
