#pragma once
// The flowchart's look-ups of the first four key actions: each answers its
// own number while the game's action table holds it, else -1.
#include <cstdint>

#include "game/app/input/KeyActionTable.h"

namespace mirel::app::input::GameInput {

inline std::int32_t actionCodeOf(std::int32_t action)
{
    return KeyActionTable::contains(action) ? action : -1;
}
inline std::int32_t actionCode0()
{
    return actionCodeOf(0);
}
inline std::int32_t actionCode1()
{
    return actionCodeOf(1);
}
inline std::int32_t actionCode2()
{
    return actionCodeOf(2);
}
inline std::int32_t actionCode3()
{
    return actionCodeOf(3);
}

} // namespace mirel::app::input::GameInput
