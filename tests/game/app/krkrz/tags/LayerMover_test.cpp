// The shrine's slip movers on the KAG clock: the delay holds the layer and
// restarts the clock, the eased time is cut to whole ms, the opacity goes
// into the colour word's top byte only, a finished mover applies its end
// again, and a centred mover puts the scaled picture's centre on its point.
#include <gtest/gtest.h>

#include <memory>

#include "../KagStageSnapshot.h"
#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/tags/KagJinjaObject.h"
#include "game/app/krkrz/tags/LayerMover.h"

namespace dravel::test::layermover {
namespace {

using mirel::app::krkrz::KagJinjaObject;
using mirel::app::krkrz::KAGLayer;
namespace Kag = mirel::app::krkrz::Kag;

class LayerMover : public ::testing::Test {
protected:
    void SetUp() override { Kag::setNow(1000); }
    void TearDown() override { Kag::setNow(0); }

    std::shared_ptr<KAGLayer> layer()
    {
        auto made = stage_.manager().layerSet()->createLayer(nullptr, mirel::app::krkrz::kPictureLayerKind, "slip");
        made->setColor(0x00123456u);
        return made;
    }

    kag::KagStageSnapshot stage_;
};

TEST_F(LayerMover, DelayThenEaseOut)
{
    const std::shared_ptr<KAGLayer> slip = layer();
    slip->setTop(-5.0f);
    // Made long before its first update: the clock counts from that update.
    auto mover = std::make_shared<mirel::app::krkrz::LayerMover>(slip, 0.0f, 0.0f, 0.0f, 100.0f, 0.0f, 1.0f, 1.0f, 1.0f,
                                                                 false, 800.0f, -3.0f, 400.0f);
    KagJinjaObject shrine;
    EXPECT_TRUE(shrine.updateMovers()) << "no mover: finished";
    shrine.addMover(mover);

    Kag::setNow(5000);
    EXPECT_FALSE(shrine.updateMovers());
    Kag::setNow(5399);
    EXPECT_FALSE(shrine.updateMovers());
    EXPECT_FLOAT_EQ(slip->y(), -5.0f) << "untouched while the delay runs";
    EXPECT_EQ(slip->color(), 0x00123456u);

    Kag::setNow(5400);
    EXPECT_FALSE(shrine.updateMovers());
    EXPECT_FLOAT_EQ(slip->y(), 0.0f) << "starts from its start values";
    EXPECT_EQ(slip->opacity(), 0);

    // Half the time eased out by power 3: 700 of 800 ms, 87.5 % of the way.
    Kag::setNow(5800);
    EXPECT_FALSE(shrine.updateMovers());
    EXPECT_FLOAT_EQ(slip->y(), 87.5f);
    EXPECT_EQ(slip->opacity(), 223);
    EXPECT_EQ(slip->color() & 0x00FFFFFFu, 0x00123456u);

    Kag::setNow(6200);
    EXPECT_TRUE(shrine.updateMovers());
    EXPECT_FLOAT_EQ(slip->y(), 100.0f);
    EXPECT_EQ(slip->color(), 0xFF123456u);
    // Finished movers stay listed and are applied again at their end.
    slip->setTop(3.0f);
    EXPECT_TRUE(shrine.updateMovers());
    EXPECT_FLOAT_EQ(slip->y(), 100.0f);
}

TEST_F(LayerMover, ZeroDurationEndsAtOnceAndCentredPlaces)
{
    const std::shared_ptr<KAGLayer> slip = layer();
    mirel::app::krkrz::LayerMover instant(slip, 10.0f, 400.0f, 20.0f, 300.0f, 1.0f, 0.0f, 1.0f, 2.0f, true, 0.0f, 2.0f,
                                          0.0f);
    EXPECT_TRUE(instant.update());
    EXPECT_EQ(slip->opacity(), 0);
    // A picture of no size: its centre is its corner, in the layer's own
    // 800 x 600 pixels whatever the screen's size.
    EXPECT_FLOAT_EQ(slip->x(), 400.0f);
    EXPECT_FLOAT_EQ(slip->y(), 300.0f);
    EXPECT_FLOAT_EQ(slip->zoom(), 2.0f);
}

} // namespace
} // namespace dravel::test::layermover
