#pragma once
// What the story-flag tags read of their attributes and of the KAG
// configuration, and how they post their notices (KAGStoryTags_flags.cpp,
// KAGStoryTags_flagsOther.cpp).
#include <cstdint>
#include <string_view>

namespace mirel::app::krkrz {

class KagHost;

inline constexpr const char* kNewTalvekNotice = "string_msg_newtalvek";
inline constexpr const char* kNewWeaponNotice = "string_msg_newweapon";
inline constexpr float kStoryFlagNoticeSeconds = 3.0f;

// The position of `name` in the configuration's string list `key`
// ("talveks", "weapons"): exact, case-sensitive, the first match; -1 when
// it is not there.
std::int32_t configListPosition(const char* key, std::string_view name);

// Route 0, 1 or 2 for the heroine's name of the kestle, yunn or pelora
// route as the scripts write it; -1 for any other text.
std::int32_t routeOfHeroineName(std::string_view name);

// The flowchart node (0 to 1023) that `text` names as a whole decimal
// number; -1 for anything else ("", "abc", "0x21", "1024").
std::int32_t flowNodeNumber(const char* text);

// Queues the notice `key` on the host's system notices, once while it
// waits, for 3 s; nothing while the story plays as a replay or when no main
// frame is there.
void postStoryFlagNotice(KagHost& host, const char* key);

} // namespace mirel::app::krkrz
