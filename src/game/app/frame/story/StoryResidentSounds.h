#pragma once
// The sound effects the story keeps in memory while it runs: requested when
// play starts and unloaded when the story frame ends, so the effects the
// scenarios use most start without a read.
#include <array>
#include <cstddef>
#include <string>

namespace mirel::app::frame::story {

inline constexpr std::size_t kResidentSoundCount = 132;

// "se083.fcd" ... "se431.fcd" in the order they are requested.
const std::array<std::string, kResidentSoundCount>& residentSoundNames();

// Ask the sound manager to preload (unload) every resident effect; nothing
// without a sound manager.
void requestResidentSounds();
void unloadResidentSounds();

} // namespace mirel::app::frame::story
