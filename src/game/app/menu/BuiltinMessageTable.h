#pragma once
// The game windows' built-in messages by number (game data, generated from
// tools/constants/builtin_messages.txt): the table has kBuiltinMessageCount
// entries, of which only the supplied ones hold a text.
#include <cstdint>
#include <span>

namespace mirel::app::menu {

inline constexpr std::int32_t kBuiltinMessageCount = 8235;

struct BuiltinMessage {
    std::int32_t number;
    const char* text;
};

// The supplied entries in number order.
std::span<const BuiltinMessage> suppliedBuiltinMessages();

// The text of message `number`; empty for an entry not supplied and for a
// number outside the table.
const char* builtinMessage(std::int32_t number);

} // namespace mirel::app::menu
