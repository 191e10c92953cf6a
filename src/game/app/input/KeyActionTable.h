#pragma once
// The 30 key actions the game uses: 0-23 (pad buttons and stick
// directions with their keys) and 33-38 (the story shortcuts).
#include <array>
#include <cstdint>

namespace mirel::app::input {

class KeyActionTable {
public:
    static constexpr std::size_t kCount = 30;

    static const std::array<std::int32_t, kCount>& actions();
    // `action` when the table holds it, else -1.
    static std::int32_t indexOf(std::int32_t action);
    static bool contains(std::int32_t action) { return indexOf(action) >= 0; }
    // 6 when the table holds action 6 (the ending and the flowchart ask).
    static std::int32_t indexOfAction6() { return indexOf(6); }
};

} // namespace mirel::app::input
