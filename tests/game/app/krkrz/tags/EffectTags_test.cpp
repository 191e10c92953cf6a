// The background effect tags: "defocus" attaching its animation (at once or
// after a new picture) and waiting for every running one, "falldown" with
// its colour and the new falling base, "wfalldown" on the scenario clock,
// "download"; and the cut of a falldown piece and the hexadecimal reader
// the colour goes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../KagImageFolder.h"
#include "../KagStageSnapshot.h"
#include "../KagTagRun.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/tags/KAGStoryTags.h"
#include "game/app/krkrz/stage/KAGTransAnimation.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/loader/Loader.h"

namespace dravel::test::effecttags {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using kag::KagStageSnapshot;
using kag::KagTagRun;
using krkrz::FalldownPiece;
using krkrz::KAGAttributeMap;
using krkrz::KAGLayer;
using krkrz::KagScenario;
using LayerRef = std::shared_ptr<KAGLayer>;

// Falldown stores its start as a reading of this clock, so the expected start is this value itself
// and every later time is added to it.
constexpr std::int32_t kStart = 604800000;

// Drives the effect tags against the real stage manager. The tags leave their lasting state on
// layers: falldown writes its times and pieces to the new fore base, defocus puts its animation
// into transanim2_, and the waiting calls read these back. Time passes only when a test sets the
// clock, so every wait is exact.
class EffectStage : public ::testing::Test {
protected:
    void SetUp() override { Kag::setNow(kStart); }

    // The colour condition and the BGM mode are global and belong to no layer, so they are reset
    // by hand.
    void TearDown() override
    {
        krkrz::KAGColorCondition::resetCurrent();
        krkrz::KagSound::setBgmNonStopMode(false);
    }

    // Each use is a new command, which suits tags that finish in one call or keep their state on
    // the layer. The defocus tests hold on to one command instead, because they call it
    // repeatedly.
    std::int32_t run(const char* tag, KAGAttributeMap attributes, std::int32_t elapsed = 0)
    {
        KagTagRun command(tag, std::move(attributes));
        return command.call(scenario_, elapsed);
    }

    // Looked up on each use, since falldown and defocus with a storage replace the base. A test
    // that needs the old one has to keep its own reference first.
    static LayerRef fore() { return KagStageSnapshot::manager().foreBase(); }
    static LayerRef back() { return KagStageSnapshot::manager().backBase(); }

    static void showPicture(KAGLayer& layer, std::int32_t width, std::int32_t height)
    {
        layer.setImageTexture(std::make_shared<krkrz::ComponentTexture>("picture", width, height), 0, 0);
    }

    // Runs the layer's defocus at `time` ms after the start.
    static void defocusAt(KAGLayer& layer, std::int32_t time)
    {
        Kag::setNow(kStart + time);
        // A fatal assertion leaves only this helper, not the test, but that is enough to keep the
        // null animation from being used.
        ASSERT_NE(layerLocal(layer).transanim2_, nullptr);
        layerLocal(layer).transanim2_->update();
    }

    static bool hasDefocus(const LayerRef& layer) { return layerLocal(*layer).transanim2_ != nullptr; }

    KagStageSnapshot stage_;
    KagScenario scenario_{"effects.ks", KagScenario::kNoStartLine, {}};
};

using FalldownTags = EffectStage;
using DefocusTag = EffectStage;

TEST_F(FalldownTags, WfalldownWaitsOnClock)
{
    const LayerRef previous = fore();
    showPicture(*previous, 800, 600);
    const krkrz::KAGColorCondition::ColorMatrix sepia{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1};
    // Set before the tag runs, because the new base takes over the matrix that is current when it
    // is made.
    krkrz::KAGColorCondition::setColorMatrix(sepia, 1, false);

    // Returns 1 although the fall has only begun: "falldown" just starts it, and "wfalldown" does
    // the waiting.
    ASSERT_EQ(run("falldown", {{"time", "2000"}, {"bgcolor", "0xFF000000"}}), 1);
    const LayerRef fallen = fore();
    ASSERT_NE(fallen, previous) << "a new base layer takes the picture";
    EXPECT_TRUE(previous->isDead()) << "the old base retires";
    EXPECT_EQ(fallen->kind(), krkrz::kBaseLayerKind);
    EXPECT_EQ(fallen->name(), "base");
    EXPECT_EQ(fallen->color(), 0xFF000000u) << "opaque black behind the pieces";
    EXPECT_EQ(layerLocal(*fallen).colormatrices_[0], sepia);
    EXPECT_EQ(layerLocal(*fallen).falldowntime_, 2000);
    EXPECT_EQ(layerLocal(*fallen).falldownstart_, kStart);
    EXPECT_EQ(fallen->falldownPieces().size(), 128u);
    // All three layers share one texture object, so the picture is handed on and not loaded again.
    EXPECT_EQ(fallen->getTexture(0), previous->getTexture(0));
    EXPECT_EQ(back()->getTexture(0), fallen->getTexture(0)) << "the back page shows the picture too";

    struct Step {
        std::int32_t time;
        std::int32_t result;
    };
    // The elapsed argument stays at 16 throughout, so only the clock can decide. The fall is over
    // once the full 2000 ms have passed: 1999 still waits and 2000 finishes.
    for (const Step step : {Step{0, 0}, Step{1999, 0}, Step{2000, 1}, Step{5000, 1}}) {
        Kag::setNow(kStart + step.time);
        EXPECT_EQ(run("wfalldown", {}, 16), step.result) << step.time << " ms after the start";
    }
}

TEST_F(FalldownTags, WithoutTimeFinishesAtOnceAndEmptyStageWaitsForNothing)
{
    showPicture(*fore(), 64, 64);
    ASSERT_EQ(run("falldown", {}), 1);
    // A missing time counts as 0, so the wait ends immediately, and a missing colour gives opaque
    // white.
    EXPECT_EQ(layerLocal(*fore()).falldowntime_, 0);
    EXPECT_EQ(fore()->color(), 0xFFFFFFFFu);
    EXPECT_EQ(run("wfalldown", {}), 1);

    // A script time past the hour is cut there, so the pieces' start times
    // stay within 32 bits.
    ASSERT_EQ(run("falldown", {{"time", "99999999999"}}), 1);
    EXPECT_EQ(layerLocal(*fore()).falldowntime_, 3600000);
    // The clock has not moved since the tag ran, so the cut time ends exactly 3600000 ms after
    // kStart.
    Kag::setNow(kStart + 3599999);
    EXPECT_EQ(run("wfalldown", {}), 0);
    Kag::setNow(kStart + 3600000);
    EXPECT_EQ(run("wfalldown", {}), 1);

    // With no layers left there is no fore base to ask for its times, and the tag must finish and
    // not wait for one.
    KagStageSnapshot::manager().layerSet()->clear();
    EXPECT_EQ(run("wfalldown", {}), 1);
}

TEST_F(FalldownTags, BackgroundColourPrefixes)
{
    struct Case {
        const char* bgcolor;
        std::uint32_t colour;
    };
    // The second character must be a lowercase x, while the first may be anything, as "3x8000ff00"
    // shows. Hexadecimal digits are then read up to the first other character, so "0x12zz" gives
    // 0x12. Without a digit the reader returns -1, whose 32 bits are 0xFFFFFFFF, the same white as
    // for a missing prefix.
    for (const Case c : {Case{"0xFF000000", 0xFF000000u}, Case{"3x8000ff00", 0x8000FF00u}, Case{"0x12zz", 0x12u},
                         Case{"0x", 0xFFFFFFFFu}, Case{"0xg1", 0xFFFFFFFFu}, Case{"FF000000", 0xFFFFFFFFu},
                         Case{"0XFF000000", 0xFFFFFFFFu}, Case{"#000000", 0xFFFFFFFFu}}) {
        showPicture(*fore(), 16, 16);
        ASSERT_EQ(run("falldown", {{"bgcolor", c.bgcolor}}), 1);
        EXPECT_EQ(fore()->color(), c.colour) << c.bgcolor;
    }
}

// An odd mode cuts the height and an even one the width; -1 counts as odd although its remainder
// by 2 is negative in C++. The part cut off grows with r from 10 to 55 percent: of a height of 100
// it takes 10 at r 0 and 55 at 32767, and halfway, at 16384, 32.5 is cut down to 32. The kept part
// gets the rest, so the two always add up to the old size.
TEST(FalldownPieces, CutTakesBottomOrRightPart)
{
    struct Case {
        std::int32_t mode;
        std::int32_t r;
        std::array<std::int32_t, 4> kept; // x, y, width, height
        std::array<std::int32_t, 4> cut;
    };
    // The piece: x 20, y 30, 200 x 100.
    for (const Case c :
         {Case{1, 0, {20, 30, 200, 90}, {20, 120, 200, 10}}, Case{1, 32767, {20, 30, 200, 45}, {20, 75, 200, 55}},
          Case{-1, 0, {20, 30, 200, 90}, {20, 120, 200, 10}}, Case{0, 0, {20, 30, 180, 100}, {200, 30, 20, 100}},
          Case{6, 32767, {20, 30, 90, 100}, {110, 30, 110, 100}},
          Case{3, 16384, {20, 30, 200, 68}, {20, 98, 200, 32}}}) {
        // The piece starts with a limit of its own, nonzero motion values and its started mark
        // set, so it shows which of them the cut part inherits. Only the limit is passed on;
        // position and timing begin anew.
        std::vector<FalldownPiece> pieces{{20, 30, 200, 100, 777, 5, 6, 7, true}};
        krkrz::splitFalldownPiece(pieces, 0, c.mode, c.r);
        ASSERT_EQ(pieces.size(), 2u);
        // Taken after the split, because adding a piece can move the vector's contents.
        const FalldownPiece& kept = pieces[0];
        const FalldownPiece& cut = pieces[1];
        const std::string label = "mode " + std::to_string(c.mode) + " r " + std::to_string(c.r);
        EXPECT_EQ((std::array{kept.x, kept.y, kept.width, kept.height}), c.kept) << label;
        EXPECT_EQ((std::array{cut.x, cut.y, cut.width, cut.height}), c.cut) << label;
        EXPECT_EQ(cut.limit, 777) << label;
        EXPECT_EQ(cut.startx, cut.x) << label;
        EXPECT_EQ(cut.currenty, cut.y) << label;
        EXPECT_EQ(cut.starttime, 0) << label;
        EXPECT_FALSE(cut.started) << label;
    }
}

TEST(StoryTagHelpers, ParseHexNumber)
{
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Reading stops at the first character that is no hexadecimal digit, and -1 means there was
    // none, even for a leading space or sign. Only 32 bits are kept, so the ninth digit of
    // "123456789" pushes the 1 out and leaves 0x23456789.
    for (const Case c : {Case{"ff", 255}, Case{"1A2b", 0x1A2B}, Case{"12g4", 0x12}, Case{"7fffffff", 0x7FFFFFFF},
                         Case{"FF000000", static_cast<std::int32_t>(0xFF000000u)}, Case{"123456789", 0x23456789},
                         Case{"", -1}, Case{"g", -1}, Case{" 1", -1}, Case{"-1", -1}}) {
        EXPECT_EQ(krkrz::parseHexNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST_F(EffectStage, DownloadEndsBgmNonStopMode)
{
    krkrz::KagSound::setBgmNonStopMode(true);
    EXPECT_EQ(run("download", {}), 1);
    EXPECT_FALSE(krkrz::KagSound::bgmNonStopMode());
}

TEST_F(DefocusTag, WithoutStorageBlursTheForeBaseAndClearsPictures)
{
    const LayerRef base = fore();
    const LayerRef picture = KagStageSnapshot::add("1", krkrz::kForePage);
    const LayerRef bar = KagStageSnapshot::add("cinescoU", krkrz::kForePage);
    // The position code is what spares this layer when the other fore pictures are removed.
    bar->setPositionCode('a');
    const LayerRef backPicture = KagStageSnapshot::add("2", krkrz::kBackPage);
    // The three times add up to 1200 ms, so the animation is halfway at 600 and over at 1201.
    const KAGAttributeMap attributes{{"otime", "500"}, {"ctime", "200"}, {"htime", "500"}};

    KagTagRun command("defocus", attributes);
    EXPECT_EQ(command.call(scenario_, 0), 0) << "the animation runs";
    ASSERT_TRUE(hasDefocus(base));
    EXPECT_EQ(scenario_.loadingLayer(), nullptr);
    EXPECT_TRUE(base->isVisible());
    const auto& layers = KagStageSnapshot::manager().layerSet()->layers();
    EXPECT_EQ(std::count(layers.begin(), layers.end(), picture), 0) << "fore pictures go";
    EXPECT_EQ(std::count(layers.begin(), layers.end(), bar), 1) << "a bar at 'a' stays";
    EXPECT_EQ(std::count(layers.begin(), layers.end(), backPicture), 1) << "the back page is left alone";

    // Later calls wait on the animation and attach nothing new.
    const krkrz::KAGTransDefocus* attached = layerLocal(*base).transanim2_.get();
    // The test updates the animation itself before calling the tag, which then finds out whether
    // it still runs.
    defocusAt(*base, 600);
    EXPECT_EQ(command.call(scenario_, 600), 0);
    EXPECT_EQ(layerLocal(*base).transanim2_.get(), attached);
    defocusAt(*base, 1201);
    EXPECT_EQ(command.call(scenario_, 1201), 1);
    EXPECT_TRUE(hasDefocus(base)) << "the ended animation stays on the layer";
}

TEST_F(DefocusTag, StorageMakesANewBaseAndWaitsForEveryDefocus)
{
    const LayerRef previous = fore();
    // Sits on the back page and is not the tag's own target, so a wait that looked only at the
    // fore base would end too early.
    const LayerRef other = KagStageSnapshot::add("haze", krkrz::kBackPage, 0);
    layerLocal(*other).transanim2_ =
        std::make_unique<krkrz::KAGTransDefocus>(*other, KAGAttributeMap{{"otime", "100"}});

    KagTagRun command("defocus", {{"storage", "white"}, {"otime", "100"}, {"ctime", "0"}, {"htime", "100"}});
    EXPECT_EQ(command.call(scenario_, 0), 0);
    const LayerRef base = fore();
    ASSERT_NE(base, previous);
    EXPECT_TRUE(previous->isDead());
    // "white" needs no file: the shared white texture is there within the first call, so nothing
    // is left loading and the blur can start at once.
    EXPECT_EQ(base->getTexture(0), krkrz::ComponentTexture::makeWhite());
    EXPECT_TRUE(base->isVisible()) << "shown once its picture is there";
    ASSERT_TRUE(hasDefocus(base));
    EXPECT_EQ(scenario_.loadingLayer(), nullptr);

    // The new base needs 100 + 0 + 100 ms and is done by now. The other animation gets its first
    // update only at 3001 ms, so until then it holds the tag back.
    defocusAt(*base, 300);
    EXPECT_EQ(command.call(scenario_, 300), 0) << "the other layer's defocus still runs";
    defocusAt(*other, 3001);
    EXPECT_EQ(command.call(scenario_, 3001), 1);
}

// A picture that is still loading: the new base stays hidden and nothing
// blurs; a picture that does not exist ends the load without one, and the
// blur then runs on the empty base.
TEST_F(DefocusTag, WaitsHiddenForThePicture)
{
    kag::KagImageFolder folder;
    // A loader whose worker starts only later, so the first frames find the
    // picture still loading.
    const auto loader = std::make_shared<mirel::app::loader::Loader>();
    mirel::app::loader::Loader::setInstance(loader);

    KagTagRun command("defocus", {{"storage", "no_such_picture"}});
    EXPECT_EQ(command.call(scenario_, 0), 0);
    // Kept separately, because the scenario drops its own reference once the load is over and the
    // layer is still checked after that.
    const LayerRef loading = scenario_.loadingLayer();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading, fore());
    EXPECT_FALSE(loading->isVisible());
    EXPECT_FALSE(hasDefocus(loading));
    EXPECT_EQ(command.call(scenario_, 0), 0);
    EXPECT_EQ(scenario_.loadingLayer(), loading) << "a repeated first call starts nothing new";

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Starting may not succeed at first, so it is tried again each millisecond, with the deadline
    // to keep a failure from hanging the test.
    while (!loader->startWorker()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The tag has to be called on every round, since it is the tag that notices the end of the
    // load, shows the base and attaches the blur. The result stays 0 even then: the scenario clock
    // stands still, so the new blur cannot finish.
    while (scenario_.loadingLayer() != nullptr && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(command.call(scenario_, 16), 0);
    }
    EXPECT_EQ(scenario_.loadingLayer(), nullptr);
    EXPECT_TRUE(loading->isVisible());
    EXPECT_TRUE(hasDefocus(loading));
    // No picture was found, so the base has no texture, yet it is visible and has its blur like
    // any other.
    EXPECT_EQ(loading->getTexture(0), nullptr);
    // The worker is stopped before the loader reference and the image folder go out of scope.
    while (!loader->stopWorker() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace
} // namespace dravel::test::effecttags
