// The pocket-money display: an amount's places (blank leading places, one
// "0" for 0 or less, at most 99,999,999 shown), digits set on the layers of
// one page only and left-aligned from x 110 with the yen sign behind them,
// and "showmoneyinfo" on the front page followed by "updatemoneyinfo".
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "../KagImageFolder.h"
#include "../KagStageSnapshot.h"
#include "../KagTagRun.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/tags/KagShrineData.h"
#include "game/app/krkrz/tags/PocketMoney.h"

namespace dravel::test::pocketmoney {
namespace {

using mirel::app::gamedata::zym::GameDataRoot;
using mirel::app::krkrz::KAGLayer;
using mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::PocketMoney;
namespace Kag = mirel::app::krkrz::Kag;

constexpr std::int32_t kOverlay = 5;
// Marks a leading place that shows no digit, as opposed to a real 0.
constexpr std::int32_t B = PocketMoney::kBlank;

// Builds the layers that PocketMoney::setDigits looks up by name. Two displays, one per page,
// carry identical names and differ in the back flag and the layer number given to createLayer, so
// a test can fill one and check that the other did not change. Index 0 is the highest place and
// index 7 the units. The digits start hidden.
class PocketMoneyDisplay {
public:
    // Eight digit layers and a yen sign on one page.
    PocketMoneyDisplay(kag::KagStageSnapshot& stage, bool front)
    {
        auto& set = *stage.manager().layerSet();
        for (std::size_t i = 0; i < digits.size(); ++i) {
            digits[i] = set.createLayer(nullptr, front ? kOverlay : 1, ("moneynum_" + std::to_string(i)).c_str());
            digits[i]->setBack(!front);
            digits[i]->setVisible(false);
        }
        yen = set.createLayer(nullptr, front ? kOverlay : 1, "yen");
        yen->setBack(!front);
    }

    // Counts by the visible flag alone; opacity is checked separately where it matters.
    std::int32_t shown() const
    {
        std::int32_t count = 0;
        for (const auto& digit : digits) {
            count += digit->isVisible() ? 1 : 0;
        }
        return count;
    }

    std::array<std::shared_ptr<KAGLayer>, 8> digits;
    std::shared_ptr<KAGLayer> yen;
};

TEST(PocketMoney, PlacesOfAnAmount)
{
    using Places = std::array<std::int32_t, 8>;
    // Index 0 holds the ten millions: 10000000 puts its 1 there and fills all eight places, while
    // 500 leaves five blanks and shows three digits. Zeros after the first digit are real digits
    // and count as shown.
    const struct {
        std::int32_t amount;
        Places places;
        std::int32_t shown;
    } cases[] = {
        {0, {B, B, B, B, B, B, B, 0}, 1},
        {-40, {B, B, B, B, B, B, B, 0}, 1},
        {7, {B, B, B, B, B, B, B, 7}, 1},
        {500, {B, B, B, B, B, 5, 0, 0}, 3},
        {10000000, {1, 0, 0, 0, 0, 0, 0, 0}, 8},
        {99999999, {9, 9, 9, 9, 9, 9, 9, 9}, 8},
        // Eight places hold no more: never a digit above 9.
        {100000000, {9, 9, 9, 9, 9, 9, 9, 9}, 8},
        {2147483647, {9, 9, 9, 9, 9, 9, 9, 9}, 8},
    };
    for (const auto& c : cases) {
        const PocketMoney::Digits digits = PocketMoney::splitDigits(c.amount);
        EXPECT_EQ(digits.places, c.places) << c.amount;
        EXPECT_EQ(digits.shown, c.shown) << c.amount;
    }
}

TEST(PocketMoney, FrontFlagFindsFrontLayersOnly)
{
    kag::KagStageSnapshot stage;
    // The back display is created first, so a lookup by name that ignored the page could come upon
    // its layers before the front ones.
    PocketMoneyDisplay back(stage, false);
    PocketMoneyDisplay front(stage, true);
    // Starts with all eight digits visible, so setDigits must hide the five unused places as well
    // as show the others.
    for (const auto& digit : front.digits) {
        digit->setVisible(true);
    }

    // Nothing here has placed the back yen sign, so its starting x is kept for comparison.
    const float backYen = back.yen->x();
    PocketMoney::setDigits(500, true);
    EXPECT_EQ(front.shown(), 3);
    EXPECT_FALSE(front.digits[0]->isVisible());
    EXPECT_EQ(front.digits[0]->opacity(), 0);
    // Left-aligned from 110 whatever their place.
    EXPECT_FLOAT_EQ(front.digits[5]->x(), 110.0f);
    // Digits stand 28 apart, counted from the first one shown: 110, 138, 166.
    EXPECT_FLOAT_EQ(front.digits[6]->x(), 138.0f);
    EXPECT_FLOAT_EQ(front.digits[7]->x(), 166.0f);
    EXPECT_FLOAT_EQ(front.digits[7]->y(), 569.0f);
    // The yen sign follows 5 after the last digit's cell: 110 + 3 x 28 + 5 = 199.
    EXPECT_FLOAT_EQ(front.yen->x(), 199.0f);
    EXPECT_FLOAT_EQ(front.yen->y(), 571.0f);
    EXPECT_EQ(back.shown(), 0) << "the back page is left alone";
    EXPECT_FLOAT_EQ(back.yen->x(), backYen);

    // An amount of 0 still shows its units digit, which moves to 110, with the yen sign at 110 +
    // 28 + 5 = 143.
    PocketMoney::setDigits(0, false);
    EXPECT_EQ(back.shown(), 1);
    EXPECT_TRUE(back.digits[7]->isVisible());
    EXPECT_EQ(back.digits[7]->opacity(), 255);
    EXPECT_FLOAT_EQ(back.digits[7]->x(), 110.0f);
    EXPECT_FLOAT_EQ(back.yen->x(), 143.0f);
    EXPECT_EQ(front.shown(), 3) << "the front page keeps its digits";
}

TEST(PocketMoney, ShowOnTopThenUpdate)
{
    kag::KagStageSnapshot stage;
    auto root = std::make_unique<GameDataRoot>();
    root->system.jinja.money_ = 1200;
    // The instance is a plain pointer; root keeps ownership and has to outlive its use by the
    // tags.
    GameDataRoot::setInstance(root.get());
    {
        kag::KagImageFolder folder;
        folder.addFile(mirel::app::krkrz::kSlipDataFile, "1\t0\t10\tslip\n");
        folder.addFile(mirel::app::krkrz::kResultDataFile, "\t1\t大吉\n");
        folder.addWebp("jj_money", kag::KagImageFolder::plain(8, 4, 10, 10, 10), 8, 4);
        folder.addWebp("jj_yen", kag::KagImageFolder::plain(2, 2, 10, 10, 10), 2, 2);
        // A strip 20 wide holds the ten digits at 2 each, matching the frame count of 10 checked
        // below.
        folder.addWebp("jj_number", kag::KagImageFolder::plain(20, 2, 10, 10, 10), 20, 2);
        folder.start();

        KagScenario scenario("jinja.ks", KagScenario::kNoStartLine, {});
        kag::KagTagRun load("loadjinja", {});
        std::int32_t result = 0;
        // The tag is called in 16 ms steps because loading runs over several calls; only a result
        // of 1 ends the wait.
        ASSERT_TRUE(kag::pollUntil([&] { result = load.call(scenario, 16); }, [&] { return result == 1; }));
        kag::KagTagRun show("showmoneyinfo", {{"layer", "top"}});
        result = 0;
        ASSERT_TRUE(kag::pollUntil([&] { result = show.call(scenario, 16); }, [&] { return result == 1; }));

        const std::shared_ptr<KAGLayer> frame = Kag::findFrontLayerByName("money");
        ASSERT_NE(frame, nullptr);
        EXPECT_FLOAT_EQ(frame->x(), 10.0f);
        EXPECT_FLOAT_EQ(frame->y(), 567.0f);
        std::int32_t shown = 0;
        for (std::int32_t i = 0; i < 8; ++i) {
            const std::shared_ptr<KAGLayer> digit = Kag::findFrontLayerByName("moneynum_" + std::to_string(i));
            ASSERT_NE(digit, nullptr) << i;
            EXPECT_EQ(digit->frameCount(), 10);
            EXPECT_FLOAT_EQ(digit->z(), 500.0f);
            shown += digit->isVisible() ? 1 : 0;
        }
        // 1200 fills places 4 to 7, so four digits show and the yen sign lands at 110 + 4 x 28 + 5
        // = 227.
        EXPECT_EQ(shown, 4);
        ASSERT_NE(Kag::findFrontLayerByName("yen"), nullptr);
        EXPECT_FLOAT_EQ(Kag::findFrontLayerByName("yen")->x(), 227.0f);
        // The strip's template layer is gone again.
        for (const auto& layer : stage.manager().layerSet()->layers()) {
            // A nameless layer holding the digit strip would be the one the ten-frame digits were
            // made from.
            EXPECT_FALSE(layer->name().empty() && layer->storage() == "jj_number");
        }

        // Changing the amount does not touch the layers; the tag reads it anew. It names no page
        // and still moves the front yen sign, to 110 + 2 x 28 + 5 = 171.
        root->system.jinja.money_ = 30;
        EXPECT_EQ(kag::KagTagRun("updatemoneyinfo", {}).call(scenario, 0), 1);
        EXPECT_FLOAT_EQ(Kag::findFrontLayerByName("yen")->x(), 171.0f);
        EXPECT_FALSE(Kag::findFrontLayerByName("moneynum_2")->isVisible());
        EXPECT_EQ(kag::KagTagRun("releasejinja", {}).call(scenario, 0), 1);
    }
    // root frees the data when the test returns, so the instance pointer is cleared first.
    GameDataRoot::setInstance(nullptr);
}

} // namespace
} // namespace dravel::test::pocketmoney
