// The fortune slips: the lottery takes one slip of each of three groups in
// a random order and refuses a table it could never finish; slip texts are
// written in two colours without their brackets; a draw charges 100, writes
// the slips and slides them in; the money of a great blessing or curse never
// goes below 0; the result script falls back to the "通常" lines; the
// fortune characters zoom in from three times their size.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "../KagImageFolder.h"
#include "../KagStageSnapshot.h"
#include "../KagTagRun.h"
#include "../TextLayerFixture.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/base/KagRandom.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/tags/KagJinjaObject.h"
#include "game/app/krkrz/tags/KagShrineData.h"

namespace dravel::test::fortuneslips {
namespace {

using mirel::app::gamedata::zym::GameDataRoot;
using namespace mirel::app::krkrz;

// Reads the bytes unchanged, without newline conversion. A file that cannot be opened gives an
// empty string and no error here, so a wrong name shows up later, in what the shrine makes of it.
std::string shrineFixture(const char* name)
{
    std::ifstream in(fixturePath(std::string("shrine/") + name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A test first calls loadShrine(), which supplies the data files and pictures and runs "loadjinja"
// to its end; the tags then work on the KagJinjaObject the scenario holds. Money is read from
// root_, written slips from text_, and pictures from the stage. Time moves when a test calls
// Kag::setNow().
class FortuneSlips : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected positions belong to this size: the slip is centred on 400, and the fortune
        // characters stand at 200 and 600 with their middle at 300.
        Renderer::setWindowSize(800, 600);
        GameDataRoot::setInstance(root_.get());
        Kag::setTextLayer(text_);
        // With the clock at 0 when a draw starts its movers, a later setNow(800) is directly the
        // time they have been running.
        Kag::setNow(0);
    }
    // Runs before the fixture's members are destroyed, so the global data root is unset while
    // root_ still exists. The stage state is reset too, because a draw changes its drawWindowLayer
    // and the next test would inherit that.
    void TearDown() override
    {
        Kag::setTextLayer(nullptr);
        Kag::moduleState().stage = KagStageState();
        GameDataRoot::setInstance(nullptr);
    }

    // The shrine over these data texts, with the slip picture (60 x 120),
    // the fortune characters 大 and 吉 (40 x 20) and the result pictures.
    std::shared_ptr<KagJinjaObject> loadShrine(const char* slips, const char* results)
    {
        // The file name the shrine reads stays the same while the fixture behind it varies, which
        // lets a test choose its slip table and its result table separately.
        folder_.addFile(kSlipDataFile, shrineFixture(slips));
        folder_.addFile(kResultDataFile, shrineFixture(results));
        // The size matters to the slide test: the height of 120 gives the start at -120, and half
        // the width of 60 gives the left edge at 370.
        folder_.addWebp("jj_御神籤", kag::KagImageFolder::plain(60, 120, 200, 180, 120), 60, 120);
        for (const char* character : {"jj_大", "jj_吉"}) {
            folder_.addWebp(character, kag::KagImageFolder::plain(40, 20, 200, 0, 0), 40, 20);
        }
        for (const char* result : {"jj_御神籤結果01", "jj_御神籤結果02", "jj_御神籤結果03", "jj_御神籤結果04",
                                   "jj_御神籤結果05", "jj_御神籤結果大吉"}) {
            folder_.addWebp(result, kag::KagImageFolder::plain(8, 8, 0, 0, 200), 8, 8);
        }
        // Started once the data files and pictures are in the folder, and before "loadjinja" is
        // polled, since the tag needs several calls while they load.
        folder_.start();
        EXPECT_EQ(untilDone("loadjinja"), 1);
        // Seeded after loading, so the random choices of a test start from the same point in each
        // run. The returned object can be null, which is why the tests assert on it first.
        KagRandom::seed(7);
        return scenario_.jinjaObject();
    }

    // A tag called frame after frame until it is done.
    std::int32_t untilDone(const char* tag)
    {
        // One run is kept for all frames, with elapsed times 0, 16, 32 and so on, so the tag sees
        // a first call at 0. If polling gives up, the last result is returned and the caller's
        // comparison with 1 fails.
        kag::KagTagRun run(tag, {});
        run.only(tag);
        std::int32_t result = 0;
        std::int32_t calls = 0;
        kag::pollUntil([&] { result = run.call(scenario_, calls++ * 16); }, [&] { return result == 1; });
        return result;
    }

    // One frame that is not the first, for seeing a tag still at work: untilDone() would hide the
    // 0 by polling on.
    std::int32_t callOnce(const char* tag)
    {
        kag::KagTagRun run(tag, {});
        run.only(tag);
        return run.call(scenario_, 16);
    }

    std::shared_ptr<KAGLayer> layerNamed(const char* name) const
    {
        // Returns the first match in stage order and ignores the page. Empty entries in the list
        // are skipped, so they must not be dereferenced here.
        for (const auto& layer : stage_.manager().layerSet()->layers()) {
            if (layer != nullptr && layer->name() == name) {
                return layer;
            }
        }
        return nullptr;
    }

    std::unique_ptr<GameDataRoot> root_ = std::make_unique<GameDataRoot>();
    kag::KagStageSnapshot stage_;
    kag::KagImageFolder folder_;
    std::shared_ptr<kag_text_layer_fixture::FixedTextLayer> text_ =
        std::make_shared<kag_text_layer_fixture::FixedTextLayer>();
    KagScenario scenario_{"jinja.ks", KagScenario::kNoStartLine, {}};
};

TEST_F(FortuneSlips, ThreeGroupsEachOnce)
{
    const std::shared_ptr<KagJinjaObject> shrine = loadShrine("slips_three.txt", "results_normal.txt");
    ASSERT_NE(shrine, nullptr);
    std::set<char> firstGroups;
    KagRandom::seed(1);
    for (int draw = 0; draw < 40; ++draw) {
        const std::vector<std::string> slips = shrine->pickSlipTexts();
        // Three slips and, as the fourth text, the sum of their values in decimal.
        ASSERT_EQ(slips.size(), 4u);
        // The text's letter names its group and its digit is its value.
        std::set<char> groups;
        std::int32_t sum = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            ASSERT_EQ(slips[i].size(), 2u) << slips[i];
            groups.insert(slips[i][0]);
            // The digits add up as characters minus '0': "a1", "b3" and "c5" give 1 + 3 + 5 = 9,
            // so the fourth text would be "9".
            sum += slips[i][1] - '0';
        }
        EXPECT_EQ(groups, (std::set<char>{'a', 'b', 'c'})) << "draw " << draw;
        EXPECT_EQ(slips[3], std::to_string(sum));
        firstGroups.insert(slips[0][0]);
    }
    // A fixed order would put the same group first in all 40 draws and leave one entry in this
    // set.
    EXPECT_GT(firstGroups.size(), 1u) << "the groups come in a random order";

    // The sums choose the fortune word; none outside the 16 rows.
    const struct {
        std::int32_t sum;
        std::vector<std::string> characters;
    } rows[] = {{13, {"大", "吉"}}, {3, {"大", "凶"}}, {6, {"凶"}}, {2, {""}}, {16, {}}, {-1, {}}};
    for (const auto& row : rows) {
        EXPECT_EQ(fortuneCharsOf(row.sum), row.characters) << "sum " << row.sum;
    }
}

TEST_F(FortuneSlips, TooFewGroupsDrawNothing)
{
    const std::shared_ptr<KagJinjaObject> shrine = loadShrine("slips_sparse.txt", "results_normal.txt");
    ASSERT_NE(shrine, nullptr);
    EXPECT_TRUE(shrine->pickSlipTexts().empty());
    // Enough to pay the 100, so the unchanged balance shows that the draw was refused for its
    // table and not for lack of money. The tag still returns 1 and lets the script go on.
    root_->system.jinja.money_ = 150;
    EXPECT_EQ(untilDone("draw_omikuji"), 1);
    EXPECT_EQ(root_->system.jinja.money_, 150) << "no draw is charged";
    EXPECT_EQ(layerNamed("omikuji"), nullptr);
    EXPECT_TRUE(text_->pageText().empty());
    EXPECT_TRUE(shrine->updateMovers()) << "nothing moves";
}

TEST_F(FortuneSlips, DrawChargesWritesAndSlides)
{
    const std::shared_ptr<KagJinjaObject> shrine = loadShrine("slips_three.txt", "results_normal.txt");
    ASSERT_NE(shrine, nullptr);
    root_->system.jinja.money_ = 150;
    ASSERT_EQ(untilDone("draw_omikuji"), 1);
    EXPECT_EQ(root_->system.jinja.money_, 50);
    ASSERT_EQ(shrine->slipTexts().size(), 4u);
    // The fortune is not drawn separately: it follows from the sum in the fourth text, so slips
    // and word cannot disagree.
    EXPECT_EQ(shrine->fortuneChars(), fortuneCharsOf(std::stoi(shrine->slipTexts()[3])));
    std::u16string written(text_->pageText().begin(), text_->pageText().end());
    // The sum is kept in slipTexts() but not written to the page, otherwise there would be at
    // least one more character.
    EXPECT_EQ(written.size(), 6u) << "three slips of two characters";
    EXPECT_EQ(Kag::moduleState().stage.drawWindowLayer, 0);
    EXPECT_EQ(text_->layout().styleFlags, 0) << "the shrine style only while the slips are written";

    // Both the slip and the window start one slip height above the screen
    // and end at 19 after 800 ms.
    const std::shared_ptr<KAGLayer> slip = layerNamed("omikuji");
    ASSERT_NE(slip, nullptr);
    EXPECT_EQ(slip->y(), -120.0f);
    EXPECT_EQ(text_->y(), -120.0f);
    // The clock still stands at 0 although the tag is told 16, so the movers have made no
    // progress. They go by Kag's time and not by the elapsed value.
    EXPECT_EQ(callOnce("move_omikuji"), 0) << "the movers have just started";
    Kag::setNow(800);
    EXPECT_EQ(untilDone("move_omikuji"), 1);
    EXPECT_EQ(slip->y(), 19.0f);
    // Half of the 60 pixel width is taken off the centre, giving 370; the slide changes y and
    // leaves x alone.
    EXPECT_EQ(slip->x(), 400.0f - 30.0f) << "still centred on 400";
    EXPECT_EQ(text_->y(), 19.0f);
    EXPECT_TRUE(shrine->updateMovers()) << "the list is empty again";
}

TEST_F(FortuneSlips, MarkedTextColours)
{
    const std::uint32_t outside = 0x000000;
    const std::uint32_t inside = 0x0000FF;
    const struct {
        const char* text;
        std::u16string written;
        std::vector<std::uint32_t> colours;
    } cases[] = {
        {"a『b』c", u"abc", {outside, inside, outside}},
        {"『x』", u"x", {inside}},
        {"甲『乙丙』", u"甲乙丙", {outside, inside, inside}},
        // Up to the first invalid sequence only.
        {"ab\xff『c』", u"ab", {outside, outside}},
    };
    for (const auto& c : cases) {
        // Both results below accumulate, the page text and the displayed entries, so text, glyphs
        // and page are emptied before each case.
        text_->clearText();
        text_->clearGlyphs();
        text_->pageText().clear();
        appendMarkedText(nullptr, c.text, outside, inside);
        const std::u16string written(text_->pageText().begin(), text_->pageText().end());
        EXPECT_EQ(written, c.written) << c.text;
        std::vector<std::uint32_t> colours;
        for (const auto& entry : text_->displayedEntries()) {
            colours.push_back(entry.colour);
        }
        EXPECT_EQ(colours, c.colours) << c.text;
    }
    // The brackets alone append one empty run, in the inside colour.
    text_->layout().colour = 0x123456;
    // The colour set just before is neither the outside nor the inside one, so finding the inside
    // colour afterwards shows that this call set it even though no character was written.
    appendMarkedText(nullptr, "『』", outside, inside);
    EXPECT_EQ(text_->layout().colour, inside);
}

TEST_F(FortuneSlips, GreatCurseStopsAtZero)
{
    const std::shared_ptr<KagJinjaObject> shrine = loadShrine("slips_three.txt", "results_normal.txt");
    ASSERT_NE(shrine, nullptr);
    const struct {
        std::vector<std::string> characters;
        std::int32_t money;
        std::int32_t low;
        std::int32_t high;
    } cases[] = {
        {{"大", "凶"}, 60, 0, 0},
        {{"大", "凶"}, 5000, 5000 - 3000, 5000 - 300},
        {{"大", "吉"}, 0, 1000, 10000},
        {{"吉"}, 700, 700, 700},
    };
    for (const auto& c : cases) {
        root_->system.jinja.money_ = c.money;
        // No slip texts are given, since the money depends on the fortune characters alone.
        shrine->setDraw({}, c.characters);
        shrine->settleFortuneMoney();
        const std::int32_t money = root_->system.jinja.money_;
        EXPECT_GE(money, c.low) << shrine->getFortuneWord() << " from " << c.money;
        EXPECT_LE(money, c.high) << shrine->getFortuneWord() << " from " << c.money;
        // A result of 0 is left out because the stop at zero can cut a loss short: 60 down to 0 is
        // not a multiple of 100.
        if (money > 0) {
            EXPECT_EQ((money - c.money) % 100, 0) << "in steps of 100";
        }
    }
}

TEST_F(FortuneSlips, ResultScriptFallsBackToNormal)
{
    const std::shared_ptr<KagJinjaObject> shrine = loadShrine("slips_three.txt", "results_normal.txt");
    ASSERT_NE(shrine, nullptr);
    const struct {
        const char* time;
        const char* word;
        std::set<std::string> scripts;
    } cases[] = {
        {"夜", "大吉", {"おみくじ運勢001.ks"}},
        {"朝", "大吉", {"おみくじ運勢002.ks", "おみくじ運勢003.ks"}},
        {"夜", "凶", {"おみくじ運勢004.ks"}},
        {"朝", "凶", {""}},
        {"夜", "末吉", {""}},
    };
    for (const auto& c : cases) {
        std::set<std::string> seen;
        // Twenty picks are collected in a set, so the comparison shows both that the alternatives
        // all turn up and that nothing else does.
        for (int i = 0; i < 20; ++i) {
            seen.insert(shrine->pickResultScript(c.time, c.word));
        }
        EXPECT_EQ(seen, c.scripts) << c.time << " " << c.word;
    }

    // The comment fades the background in and calls the script; without a
    // script it only restores the window.
    shrine->setDraw({}, {"大", "吉"});
    // The comment tag takes no attributes; its script comes from this time of day together with
    // the word of the draw set above, so both must be in place before the call.
    shrine->setTimeOfDay("夜");
    kag::KagTagRun comment("omikuji_comment", {});
    comment.only("omikuji_comment");
    ASSERT_EQ(comment.call(scenario_, 0), 1);
    const auto inserted = comment.insertedCommands();
    // The order counts: the fade is inserted ahead of the call, so the background is handled
    // before the result script begins.
    ASSERT_EQ(inserted.size(), 2u);
    EXPECT_EQ(inserted[0].first, "fadein");
    EXPECT_STREQ(findAttribute(inserted[0].second, "time"), "600");
    EXPECT_EQ(inserted[1].first, "call");
    EXPECT_STREQ(findAttribute(inserted[1].second, "storage"), "おみくじ運勢001.ks");
    shrine->setDraw({}, {"末", "吉"});
    kag::KagTagRun none("omikuji_comment", {});
    none.only("omikuji_comment");
    ASSERT_EQ(none.call(scenario_, 0), 1);
    EXPECT_TRUE(none.insertedCommands().empty());
}

TEST_F(FortuneSlips, CharactersZoomInAndResultViewKeepsItsPicture)
{
    const std::shared_ptr<KagJinjaObject> shrine = loadShrine("slips_three.txt", "results_normal.txt");
    ASSERT_NE(shrine, nullptr);
    // Starting from 0 makes the settlement visible, because the smallest great blessing is 1000.
    root_->system.jinja.money_ = 0;
    shrine->setDraw({"a1", "b3", "c5", "9"}, {"大", "吉"});
    ASSERT_EQ(untilDone("draw_fortune"), 1);
    const auto& layers = shrine->fortuneLayers();
    ASSERT_NE(layers[0], nullptr);
    ASSERT_NE(layers[1], nullptr);
    EXPECT_EQ(layers[0]->name(), "fortune1");
    EXPECT_EQ(layers[0]->opacity(), 0);
    EXPECT_EQ(layers[0]->zoom(), 3.0f);
    // Centred at (200, 300) with three times 40 x 20.
    EXPECT_EQ(layers[0]->x(), 200.0f - 60.0f);
    // The zoomed size is 120 x 60, so half of it, 60 and 30, is taken off the centre. At zoom 1
    // the offsets shrink to 20 and 10, which is why x has to move along with the zoom to keep a
    // character centred.
    EXPECT_EQ(layers[0]->y(), 300.0f - 30.0f);
    EXPECT_GE(root_->system.jinja.money_, 1000) << "the blessing is settled";
    EXPECT_FALSE(shrine->updateMovers());
    Kag::setNow(600);
    // At 600 ms the first character is opaque while the second is still invisible, so movers are
    // left and the answer is false. It turns true at 1200 ms, when both have arrived.
    EXPECT_FALSE(shrine->updateMovers());
    EXPECT_EQ(layers[0]->opacity(), 255);
    EXPECT_EQ(layers[1]->opacity(), 0) << "the second waits 400 ms";
    Kag::setNow(1200);
    EXPECT_TRUE(shrine->updateMovers());
    EXPECT_EQ(layers[1]->zoom(), 1.0f);
    EXPECT_EQ(layers[1]->x(), 600.0f - 20.0f);

    // The result view: its first picture's number is chosen once and kept
    // while the pictures load (the loader's worker may have both in before
    // the first call returns, on a loaded machine as much as a fast one).
    kag::KagTagRun result("draw_omikuji_result", {});
    result.only("draw_omikuji_result");
    const bool shownAtOnce = result.call(scenario_, 0) == 1;
    // Read right after the first call, whether or not the pictures were ready, to compare with the
    // name at the end. The prefix accepts 01 to 05 and excludes the 大吉 picture.
    const std::string chosen = shrine->resultImageName();
    EXPECT_TRUE(chosen.starts_with("jj_御神籤結果0")) << chosen;
    // The same run is polled on, now with a later elapsed time, so the tag continues its first
    // call. When the view was shown at once, no further call is made.
    if (!shownAtOnce) {
        ASSERT_TRUE(kag::pollUntil([&] {}, [&] { return result.call(scenario_, 16) == 1; }));
    }
    EXPECT_EQ(shrine->resultImageName(), chosen);
    ASSERT_NE(shrine->resultLayers()[0], nullptr);
    EXPECT_EQ(shrine->resultLayers()[0]->x(), 28.0f);
    EXPECT_EQ(shrine->resultLayers()[1]->y(), 48.0f);
    // Red sits in the lowest byte: 169, 117 and 85 pack to 0x5575A9.
    EXPECT_EQ(text_->layout().colour, 169u | 117u << 8 | 85u << 16);
    EXPECT_EQ(untilDone("omikuji_end"), 1);
    EXPECT_EQ(shrine->resultLayers()[0], nullptr);
    EXPECT_EQ(shrine->fortuneLayers()[0], nullptr);
    EXPECT_TRUE(shrine->resultImageName().empty());
}

} // namespace
} // namespace dravel::test::fortuneslips
