// The move made from pad input: newly pressed directions first, in the order
// left, right, up, down, then repeating ones.
#include "dravel/fw/view/DirectionalMove.h"

#include <gtest/gtest.h>

namespace dravel::fw::view {
namespace {

TEST(DirectionalMove, PressedLeftBeforeUp)
{
    FvInputValue input;
    // Two new directions compete with a repeating one. Left wins over up by the fixed order, and
    // down is not considered because a new press exists.
    input.mask2 = kInputLeft | kInputUp;
    input.mask4 = kInputDown;
    const DirectionalMove move = makeDirectionalMove(input);
    EXPECT_EQ(move.commandType, CommandType::MoveLeft);
    EXPECT_EQ(move.viewEvent, ViewEvent::onLeft);
    ASSERT_NE(move.direction, nullptr);
    // The vector points in screen directions: x is -1 for left, and y is -1 for up and +1 for
    // down, as the table in the next test shows.
    EXPECT_EQ(*move.direction, (DirectionVector{-1.0f, 0.0f}));
    EXPECT_FALSE(move.repeated);
}

TEST(DirectionalMove, EachDirectionPressedAndRepeating)
{
    struct Case {
        std::uint32_t pressed;
        std::uint32_t repeating;
        CommandType commandType;
        ViewEvent viewEvent;
        DirectionVector direction;
        bool repeated;
    };
    // Each row sets one rule against another. In the second row a new up beats a repeating left,
    // though left comes first in the order. In the last row the new press 0x10 is no direction, so
    // the repeating left is used and the move is marked as repeated.
    const Case cases[] = {
        {kInputRight | kInputDown, 0, CommandType::MoveRight, ViewEvent::onRight, {1.0f, 0.0f}, false},
        {kInputUp | kInputDown, kInputLeft, CommandType::MoveUp, ViewEvent::onUp, {0.0f, -1.0f}, false},
        {kInputDown, 0, CommandType::MoveDown, ViewEvent::onDown, {0.0f, 1.0f}, false},
        {0, kInputDown, CommandType::MoveDown, ViewEvent::onDown, {0.0f, 1.0f}, true},
        {0, kInputUp | kInputRight, CommandType::MoveRight, ViewEvent::onRight, {1.0f, 0.0f}, true},
        // Bits other than the four directions make no move.
        {0x10, kInputLeft | 0x100, CommandType::MoveLeft, ViewEvent::onLeft, {-1.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        FvInputValue input;
        input.mask2 = c.pressed;
        input.mask4 = c.repeating;
        const DirectionalMove move = makeDirectionalMove(input);
        SCOPED_TRACE(testing::Message() << "pressed " << c.pressed << " repeating " << c.repeating);
        EXPECT_EQ(move.commandType, c.commandType);
        EXPECT_EQ(move.viewEvent, c.viewEvent);
        // The pointer is dereferenced on the next line, so a null has to end the test here. That
        // also skips the remaining rows.
        ASSERT_NE(move.direction, nullptr);
        EXPECT_EQ(*move.direction, c.direction);
        EXPECT_EQ(move.repeated, c.repeated);
    }

    FvInputValue idle;
    // mask1 alone makes no move: all three parts of the result keep their empty values.
    idle.mask1 = kInputLeft; // held but neither new nor repeating
    const DirectionalMove none = makeDirectionalMove(idle);
    EXPECT_EQ(none.commandType, CommandType::None);
    EXPECT_EQ(none.viewEvent, ViewEvent::None);
    EXPECT_EQ(none.direction, nullptr);
}

} // namespace
} // namespace dravel::fw::view
