#include "../../../tvngui/src/input/FocusSearch.h"

#include <gtest/gtest.h>

#include <vector>

namespace tvn::gui {
namespace {

FocusRect box(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    return {left, top, left + width, top + height};
}

// Three 100x50 buttons in a row, 50 apart, and a 3x3 grid of 100x50 cells.
const std::vector<FocusRect> kRow = {box(0, 0, 100, 50), box(150, 0, 100, 50), box(300, 0, 100, 50)};

std::vector<FocusRect> grid()
{
    std::vector<FocusRect> cells;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            cells.push_back(box(column * 150, row * 100, 100, 50));
        }
    }
    return cells;
}

TEST(FocusSearch, CentreTruncatesHalfTheSpan)
{
    const FocusRect odd = box(10, 11, 5, 3);
    EXPECT_EQ(odd.centreX(), 12);
    EXPECT_EQ(odd.centreY(), 12);
    // A flipped rectangle measures from its smaller edge.
    const FocusRect flipped{20, 40, 10, 30};
    EXPECT_EQ(flipped.centreX(), 15);
    EXPECT_EQ(flipped.centreY(), 35);
}

TEST(FocusSearch, NearestInEachDirectionOnAGrid)
{
    const std::vector<FocusRect> cells = grid();
    struct Case {
        FocusDirection direction;
        int from;
        int expected;
    };
    const Case cases[] = {
        {FocusDirection::Right, 4, 5}, {FocusDirection::Left, 4, 3},   {FocusDirection::Down, 4, 7},
        {FocusDirection::Up, 4, 1},    {FocusDirection::Right, 5, -1}, {FocusDirection::Down, 7, -1},
        {FocusDirection::Up, 0, -1},   {FocusDirection::Left, 3, -1},
    };
    for (const Case& c : cases) {
        std::vector<FocusRect> others;
        std::vector<int> indices;
        for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
            if (i != c.from) {
                others.push_back(cells[i]);
                indices.push_back(i);
            }
        }
        const std::int32_t found = findNearestInDirection(c.direction, cells[c.from], others, false);
        EXPECT_EQ(found < 0 ? -1 : indices[found], c.expected)
            << "from " << c.from << " direction " << static_cast<int>(c.direction);
    }
}

TEST(FocusSearch, WrapGoesToTheFarSideNearestAcross)
{
    // Right from the rightmost button wraps to the leftmost; left from the
    // leftmost wraps to the rightmost; without wrap nothing is found.
    const std::vector<FocusRect> fromRight = {kRow[0], kRow[1]};
    EXPECT_EQ(findNearestInDirection(FocusDirection::Right, kRow[2], fromRight, false), -1);
    EXPECT_EQ(findNearestInDirection(FocusDirection::Right, kRow[2], fromRight, true), 0);
    const std::vector<FocusRect> fromLeft = {kRow[1], kRow[2]};
    EXPECT_EQ(findNearestInDirection(FocusDirection::Left, kRow[0], fromLeft, true), 1);

    // Down from the bottom row of the grid wraps to the top row, same column.
    const std::vector<FocusRect> cells = grid();
    const std::vector<FocusRect> rest(cells.begin(), cells.begin() + 6);
    EXPECT_EQ(findNearestInDirection(FocusDirection::Down, cells[7], rest, true), 1);
    EXPECT_EQ(findNearestInDirection(FocusDirection::Up, cells[1],
                                     std::vector<FocusRect>(cells.begin() + 3, cells.end()), true),
              4);
}

TEST(FocusSearch, ConeDropsCandidatesFarAcrossTheTravel)
{
    const FocusRect from = box(0, 0, 100, 50);
    // Lower by 20 but 300 to the side: outside the downward cone.
    const std::vector<FocusRect> side = {box(300, 20, 100, 50)};
    EXPECT_EQ(findNearestInDirection(FocusDirection::Down, from, side, false), -1);
    // Lower by 300 and 200 to the side: inside.
    const std::vector<FocusRect> below = {box(200, 300, 100, 50)};
    EXPECT_EQ(findNearestInDirection(FocusDirection::Down, from, below, false), 0);
    // Rightwards, a node far below the row is outside the cone.
    const std::vector<FocusRect> low = {box(150, 400, 100, 50)};
    EXPECT_EQ(findNearestInDirection(FocusDirection::Right, from, low, false), -1);
}

TEST(FocusSearch, TiesGoToTheEarlierCandidate)
{
    // Two nodes mirrored about the current one's column score the same.
    const FocusRect from = box(100, 0, 100, 50);
    const std::vector<FocusRect> twins = {box(150, 200, 100, 50), box(50, 200, 100, 50)};
    EXPECT_EQ(findNearestInDirection(FocusDirection::Down, from, twins, false), 0);
    const std::vector<FocusRect> swapped = {twins[1], twins[0]};
    EXPECT_EQ(findNearestInDirection(FocusDirection::Down, from, swapped, false), 0);
}

TEST(FocusSearch, FarOffScreenNodesDoNotOverflowTheScore)
{
    // Squared in 32 bits, 196608 wraps to 0 and 100000 to about 37550², so
    // both would beat the node 40000 away.
    const FocusRect from = box(0, 0, 100, 50);
    const std::vector<FocusRect> right = {box(196608, 0, 100, 50), box(100000, 0, 100, 50), box(40000, 0, 100, 50)};
    EXPECT_EQ(findNearestInDirection(FocusDirection::Right, from, right, false), 2);
    const std::vector<FocusRect> left = {box(-196608, 0, 100, 50), box(-40000, 0, 100, 50)};
    EXPECT_EQ(findNearestInDirection(FocusDirection::Left, from, left, false), 1);
    // Beyond any int32 score: never chosen, nothing overflows.
    const std::vector<FocusRect> beyond = {box(2000000000, 0, 100, 50)};
    EXPECT_EQ(findNearestInDirection(FocusDirection::Right, box(-2000000000, 0, 100, 50), beyond, false), -1);
}

TEST(FocusSearch, CoverFormsDependOnTheWidget)
{
    const FocusRect target = box(100, 100, 100, 50);
    // Wholly inside: covered whatever the widget.
    EXPECT_TRUE(coversRect(box(90, 90, 200, 100), target, false));
    EXPECT_TRUE(coversRect(target, target, false));
    // Left edge and centre inside but sticking out: covered only from
    // another widget.
    const FocusRect partly = box(50, 110, 100, 20);
    EXPECT_FALSE(coversRect(partly, target, false));
    EXPECT_TRUE(coversRect(partly, target, true));
    // Left edges equal: not strictly inside.
    EXPECT_FALSE(coversRect(box(100, 110, 100, 20), target, true));
    // Apart.
    EXPECT_FALSE(coversRect(box(300, 100, 100, 50), target, true));
}

} // namespace
} // namespace tvn::gui
