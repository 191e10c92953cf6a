/*
 * Reduces the input masks to at most one directional move. The vector table and the row table run
 * in parallel: the index of the matching row also picks the vector, so both must keep the order
 * left, right, up, down.
 */
#include "dravel/fw/view/DirectionalMove.h"

namespace dravel::fw::view {

const DirectionVector kDirectionVectors[4] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};

namespace {

struct DirectionRow {
    std::uint32_t bit;
    CommandType commandType;
    ViewEvent viewEvent;
};

constexpr DirectionRow kDirectionRows[4] = {
    {kInputLeft, CommandType::MoveLeft, ViewEvent::onLeft},
    {kInputRight, CommandType::MoveRight, ViewEvent::onRight},
    {kInputUp, CommandType::MoveUp, ViewEvent::onUp},
    {kInputDown, CommandType::MoveDown, ViewEvent::onDown},
};

} // namespace

DirectionalMove makeDirectionalMove(const FvInputValue& input)
{
    DirectionalMove move;
    // All four directions are tried against mask2 before mask4 is looked at, so a right bit in
    // mask2 beats a left bit in mask4. Within one mask the earlier row wins: left and up together
    // give left.
    for (const bool repeated : {false, true}) {
        const std::uint32_t mask = repeated ? input.mask4 : input.mask2;
        for (int row = 0; row < 4; ++row) {
            if ((mask & kDirectionRows[row].bit) != 0) {
                move.commandType = kDirectionRows[row].commandType;
                move.viewEvent = kDirectionRows[row].viewEvent;
                move.direction = &kDirectionVectors[row];
                move.repeated = repeated;
                return move;
            }
        }
    }
    return move;
}

} // namespace dravel::fw::view
