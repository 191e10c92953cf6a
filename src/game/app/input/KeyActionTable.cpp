/*
 * Holds the fixed list of action numbers and answers whether a number is in it by a linear search.
 */
#include "game/app/input/KeyActionTable.h"

#include <algorithm>

namespace mirel::app::input {

const std::array<std::int32_t, KeyActionTable::kCount>& KeyActionTable::actions()
{
    static const std::array<std::int32_t, kCount> kActions = {
        0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 33, 34, 35, 36, 37, 38};
    return kActions;
}

std::int32_t KeyActionTable::indexOf(std::int32_t action)
{
    const auto& table = actions();
    // Gives back the number, not its position: 33 sits at position 24 but gives 33, while 24 gives
    // -1.
    return std::find(table.begin(), table.end(), action) != table.end() ? action : -1;
}

} // namespace mirel::app::input
