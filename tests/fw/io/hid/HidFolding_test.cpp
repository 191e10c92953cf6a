// Folding of a frame's batch and the nearest-touch table.
#include <gtest/gtest.h>

#include <vector>

#include "dravel/fw/io/hid/HidEvent.h"
#include "fw/io/hid/HidCoalesce.h"

namespace dravel::fw::io::hid {
namespace {

using K = HidEventKind;

// Point p lies at (10(p+1), 20(p+1)), so two points are (10,20) and (20,40). Two events built with
// the same count carry the same coordinates, so a test that must tell them apart overwrites one.
HidEvent touch(K kind, int points, int code = 0)
{
    HidEvent event;
    event.kind = kind;
    event.mouseCode = code;
    for (int p = 0; p < points; ++p) {
        event.addPoint(10 * (p + 1), 20 * (p + 1));
    }
    return event;
}

HidEvent scroll(float delta)
{
    HidEvent event;
    event.kind = K::Scroll;
    event.delta = delta;
    return event;
}

// The kind is checked at each step because foldFollowing can turn later entries into Consumed. The
// batch changes in place: folded entries keep their slots, and survivors hold the merged points or
// delta for the caller to inspect.
std::vector<K> foldAll(std::vector<HidEvent>& batch)
{
    std::vector<K> delivered;
    for (int i = 0; i < int(batch.size()); ++i) {
        if (batch[i].kind != K::Consumed) {
            foldFollowing(batch.data(), int(batch.size()), i);
            delivered.push_back(batch[i].kind);
        }
    }
    return delivered;
}

TEST(HidFolding, TouchRunsFoldUpToTwoPoints)
{
    struct Case {
        const char* name;
        std::vector<HidEvent> batch;
        std::vector<K> delivered;
        std::vector<int> counts; // point counts of the delivered events
    };
    // In the case of three ends, the first takes the second and reaches two points, so the third
    // stays on its own and the counts are 2 and 1.
    const std::vector<Case> cases = {
        {"two one-point begins", {touch(K::TouchBegin, 1, 1), touch(K::TouchBegin, 1, 4)}, {K::TouchBegin}, {2}},
        {"two points then one",
         {touch(K::TouchBegin, 2), touch(K::TouchBegin, 1)},
         {K::TouchBegin, K::TouchBegin},
         {2, 1}},
        {"three one-point ends",
         {touch(K::TouchEnd, 1), touch(K::TouchEnd, 1), touch(K::TouchEnd, 1)},
         {K::TouchEnd, K::TouchEnd},
         {2, 1}},
        {"cancels", {touch(K::TouchCancel, 1), touch(K::TouchCancel, 1)}, {K::TouchCancel}, {2}},
        {"another kind between",
         {touch(K::TouchBegin, 1), touch(K::TouchEnd, 1), touch(K::TouchBegin, 1)},
         {K::TouchBegin, K::TouchEnd, K::TouchBegin},
         {1, 1, 1}},
        {"moves never fold", {touch(K::TouchMove, 1), touch(K::TouchMove, 1)}, {K::TouchMove, K::TouchMove}, {1, 1}},
        {"middle never folds",
         {touch(K::MiddleDown, 1), touch(K::MiddleDown, 1)},
         {K::MiddleDown, K::MiddleDown},
         {1, 1}},
    };
    // Each case is copied because foldAll rewrites the batch and the table is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(foldAll(c.batch), c.delivered);
        std::vector<int> counts;
        for (const HidEvent& event : c.batch) {
            if (event.kind != K::Consumed) {
                counts.push_back(event.count);
            }
        }
        EXPECT_EQ(counts, c.counts);
    }
}

TEST(HidFolding, FoldedTouchKeepsTheFirstCodeAndAppendsPoints)
{
    std::vector<HidEvent> batch = {touch(K::TouchBegin, 1, 1), touch(K::TouchBegin, 1, 4)};
    // Without this the second event's point would equal the first event's (10,20), and the check
    // could not tell which point was appended.
    batch[1].x[0] = 77;
    batch[1].y[0] = 88;
    foldAll(batch);
    EXPECT_EQ(batch[0].mouseCode, 1);
    EXPECT_EQ(batch[0].x[1], 77);
    EXPECT_EQ(batch[0].y[1], 88);
}

TEST(HidFolding, AWholeScrollRunBecomesOneDelta)
{
    // The first four add up to 1 + 2 + 0.5 - 0.25 = 3.25. The cursor move ends the run, so the
    // last scroll keeps its own 4.0.
    std::vector<HidEvent> batch = {scroll(1.0f), scroll(2.0f), scroll(0.5f), scroll(-0.25f), touch(K::CursorMove, 1),
                                   scroll(4.0f)};
    EXPECT_EQ(foldAll(batch), (std::vector<K>{K::Scroll, K::CursorMove, K::Scroll}));
    EXPECT_FLOAT_EQ(batch[0].delta, 3.25f);
    EXPECT_FLOAT_EQ(batch[5].delta, 4.0f);
}

TEST(HidTouchTable, NearestIsTheLowerIndexOnTies)
{
    HidTouches touches;
    touches.append(0, 0);
    touches.append(10, 0);
    touches.append(20, 0);
    touches.append(30, 0); // a fourth is not recorded
    ASSERT_EQ(touches.count, 3);
    // x = 5 is 5 away from both 0 and 10, so index 0 wins. (15,7) ties between 10 and 20, while 16
    // is 6 from 10 but only 4 from 20.
    EXPECT_EQ(touches.nearest(5, 0), 0);
    EXPECT_EQ(touches.nearest(15, 7), 1);
    EXPECT_EQ(touches.nearest(16, 0), 2);

    touches.moveNearest(15, 0); // tie between 1 and 2: index 1 moves
    EXPECT_EQ(touches.x[1], 15);
    EXPECT_EQ(touches.x[2], 20);

    // The x values are now 0, 15 and 20. (1,1) is nearest to 0, so index 0 goes and the other two
    // shift down in order.
    touches.removeNearest(1, 1); // the later touches move down
    ASSERT_EQ(touches.count, 2);
    EXPECT_EQ(touches.x[0], 15);
    EXPECT_EQ(touches.x[1], 20);
}

TEST(HidTouchTable, EmptyTable)
{
    HidTouches touches;
    EXPECT_EQ(touches.nearest(1, 1), -1);
    touches.removeNearest(1, 1);
    EXPECT_EQ(touches.count, 0);
    touches.moveNearest(4, 5); // the first entry is overwritten, nothing is down
    EXPECT_EQ(touches.count, 0);
    EXPECT_EQ(touches.x[0], 4);
    EXPECT_EQ(touches.y[0], 5);
}

TEST(HidTouchTable, FarApartPointsDoNotOverflow)
{
    HidTouches touches;
    touches.append(-2000000000, 0);
    touches.append(2000000000, 0);
    // The distance to index 0 is 3999999999, beyond a 32-bit int, and its square is beyond a
    // signed 64-bit integer. A wrapped result could make the far point look nearer.
    EXPECT_EQ(touches.nearest(1999999999, 0), 1);
}

} // namespace
} // namespace dravel::fw::io::hid
