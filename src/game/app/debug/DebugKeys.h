#pragma once
// The developer keys that frames, menus and tools read at the moment they
// need them. Each is looked up in the application section at every call and
// never cached, so a reloaded configuration applies at the next read.
#include <cstdint>
#include <string>

namespace mirel::app::debug {

// Boot check and scene flow.
bool storyDebug();
bool debugStoryContinue();
// Empty without the key.
std::string debugMenuStart();
bool debugReadKs();
// -1 without the key.
std::int32_t debugEnding();

} // namespace mirel::app::debug
