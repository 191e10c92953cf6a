// Stage transitions on the null GL backend: the crossfade's timing and its
// end in the update, the page exchange's held and retired layers, the
// scroll's textures, and what the rule, wave, scroll and crossfade draws
// hand to the shaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../KagHostFixture.h"
#include "../KagResourceFolder.h"
#include "../KagScriptedScenario.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/compile/KAGTagRegistry.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/module/KagDraw_local.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"

namespace dravel::test::stagetransition {
namespace {

namespace cmn = mirel::app::gamedata::cmn;
namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using krkrz::ComponentTexture;
using krkrz::DrawRecord;
using krkrz::KAGLayer;
using krkrz::Renderer;
using LayerRef = std::shared_ptr<KAGLayer>;
using TextureRef = std::shared_ptr<ComponentTexture>;

// A tag's context whose host schedule is (or is not) on the way to a jump.
class TransitionHost {
public:
    // The command is parsed into a span that this object owns. `skipping` and `duration` go
    // straight to the host schedule, and `context_` reaches them through `&host_`.
    TransitionHost(bool skipping, std::int64_t duration)
        : span_(kag::spanOf(kag::ScriptedScenario::command("transex_w"))),
          host_(span_.get(), skipping, duration),
          context_(nullptr, &host_, nullptr, 0)
    {
    }
    krkrz::KagExecContext& context() { return context_; }

private:
    // Members are built in declaration order: `host_` takes the raw pointer of `span_` and
    // `context_` the address of `host_`. They are destroyed in reverse, so nothing pointed at dies
    // before its user. Reordering these lines would break both.
    std::unique_ptr<krkrz::ScenarioSpan> span_;
    krkrz::SubSchedule host_;
    krkrz::KagExecContext context_;
};

// A scenario held on its only command, so that updates keep stepping it.
class HoldingScenario : public krkrz::KagScenario {
public:
    // SetUp writes this same constant into hold.ks after the "@", so the script's command and the
    // registered handler cannot drift apart.
    static constexpr const char* kTag = "stagetransition_hold";

    explicit HoldingScenario(const char* name) : KagScenario(name, kNoStartLine, nullptr) {}
    // A result of 0 leaves the command unfinished, as `tag_transex_w` does while a timer runs; a
    // result of 1 would end the wait.
    std::int32_t hold(krkrz::KagExecContext*, krkrz::ScenarioData*, std::int32_t) { return 0; }

private:
    // Registered while the scenario lives, so later tests see the registry as built.
    krkrz::ScopedTagRegistration tag_{kTag, static_cast<krkrz::KagTagHandler>(&HoldingScenario::hold)};
};

// Gives each test a running scenario that stays on one command. The transitions put their held and
// retired layers into that scenario's `heldLayers()`, so it must be set as running before a
// transition starts.
class StageTransition : public kag::KagStageFixture {
protected:
    void SetUp() override
    {
        KagStageFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it is checked
        // here before the rest relies on the stage.
        ASSERT_FALSE(HasFatalFailure());
        // The first clock reading gives no delta; later updates do.
        Kag::advanceClock(0.1f, false);
        // The script must exist before `load` looks for it.
        folder_.write("hold.ks", std::string("@") + HoldingScenario::kTag + "\n");
        scenario_ = std::make_shared<HoldingScenario>("hold.ks");
        scenario_->load(nullptr, krkrz::KagScenario::kNoStartLine);
        ASSERT_NE(scenario_->track(), nullptr);
        Kag::setRunningScenario(scenario_);
        // Draws made during set-up must not count in a test that looks at the log without clearing
        // it first.
        Renderer::clearDrawLog();
    }
    void TearDown() override
    {
        // The log is static and outlives the fixture. It is emptied after the base teardown, so
        // draws made there are dropped as well.
        KagStageFixture::TearDown();
        Renderer::clearDrawLog();
    }

    static krkrz::KagStageState& stage() { return Kag::moduleState().stage; }
    static auto manager() { return krkrz::KAGService::instance().stateManager(); }
    // Each call makes a new texture, and the tests compare textures by pointer. Two calls with the
    // same name are therefore different pictures, and a test that checks one must keep its
    // reference.
    static TextureRef picture(const char* name) { return std::make_shared<ComponentTexture>(name, 64, 32); }
    // Compares by pointer, so a retired layer is told apart from a new one with the same code.
    static bool inSet(const LayerRef& layer)
    {
        const auto& layers = manager()->layerSet()->layers();
        return std::find(layers.begin(), layers.end(), layer) != layers.end();
    }
    static bool held(const LayerRef& layer) { return krkrz::Kag::isHeld(*layer); }

    // The front base shows `front`, the back base `back`.
    static void setBases(const TextureRef& front, const TextureRef& back)
    {
        // Both pages get their own picture, so after a flip or a scroll the texture in slot 0
        // tells which page's picture ended up in front.
        manager()->foreBase()->setImageTexture(front, 0, 0);
        manager()->backBase()->setImageTexture(back, 0, 0);
    }

    // A layer of `page` showing a picture of its name.
    static LayerRef addLayer(const char* code, std::int32_t page)
    {
        // The two pages are filled by different calls: back layers through `Kag::createLayer`,
        // front layers directly in the layer set.
        LayerRef layer =
            page == krkrz::kBackPage ? Kag::createLayer(code) : manager()->layerSet()->createLayer(nullptr, 1, code);
        layer->setImageTexture(picture(code), 0, 0);
        return layer;
    }

    // The draws of `mesh` in the log.
    static std::vector<DrawRecord> drawsOf(const krkrz::ComponentMesh* mesh)
    {
        // The records are copied in draw order, so the result stays usable after the log is
        // cleared. Meshes are matched by address, so the mesh must still be alive when this is
        // called.
        std::vector<DrawRecord> draws;
        for (const DrawRecord& record : Renderer::drawLog()) {
            if (record.mesh == mesh) {
                draws.push_back(record);
            }
        }
        return draws;
    }

    // Dereferences `stageCapture`, so it may be called only while a capture exists.
    // `endRuleTransition` resets the capture, which is why the tests fetch the mesh anew instead
    // of keeping the pointer.
    static const krkrz::ComponentMesh* captureMesh() { return &Kag::moduleState().stageCapture->mesh(); }

    // Tests one bit of the mask, so other reasons to block saving do not disturb the answer. The
    // tests run an update first and then read it.
    bool isBusy() { return (story().saveBlockMask & krkrz::StoryFrameState::kStageBusy) != 0; }

    kag::KagResourceFolder folder_;
    std::shared_ptr<HoldingScenario> scenario_;
};

TEST_F(StageTransition, SkippingCrossfadeEndsNextUpdate)
{
    // On the way to a jump the offset is the whole duration; in normal play
    // it is the host's duration (0), and the crossfade runs on.
    for (const bool skipping : {true, false}) {
        SCOPED_TRACE(skipping ? "skipping" : "playing");
        const TextureRef red = picture("bg_red");
        const TextureRef blue = picture("bg_blue");
        setBases(red, blue);
        // Taken before the start, because `startTimedWait` flips the bases and `foreBase()` then
        // returns the former back base.
        const LayerRef oldBase = manager()->foreBase();
        TransitionHost host(skipping, 0);
        host.context().startTimedWait(1000, false);

        const LayerRef newBase = manager()->foreBase();
        ASSERT_NE(newBase, oldBase);
        EXPECT_EQ(newBase->getTexture(0), blue);
        EXPECT_EQ(newBase->name(), "base");
        EXPECT_TRUE(held(newBase));
        EXPECT_EQ(scenario_->heldLayers(), std::vector<LayerRef>{newBase});
        EXPECT_EQ(oldBase->name(), krkrz::kDeadBaseName);
        EXPECT_EQ(Kag::crossfadeStart(), Kag::now());
        EXPECT_EQ(stage().fadeOffset, skipping ? 1000 : 0);

        // Passes 16 ms of the 1000. With the offset of 1000 the crossfade is already past its end;
        // with an offset of 0 it has 984 ms left.
        Kag::update(0.016f);
        EXPECT_EQ(Kag::crossfadeStart() == 0, skipping);
        EXPECT_EQ(held(newBase), !skipping);
        EXPECT_EQ(scenario_->heldLayers().empty(), skipping);
        // The retired base stays while the crossfade runs, else it goes.
        Kag::DrawGameLayer();
        EXPECT_EQ(inSet(oldBase), !skipping);
        // In the playing pass the crossfade is still running here. Ending it and drawing once more
        // leaves no fade or retired base behind.
        Kag::endCrossfade();
        Kag::DrawGameLayer();
    }
}

TEST_F(StageTransition, CrossfadeHalfWayAlpha127AndReleasedAtItsEnd)
{
    setBases(picture("bg_red"), picture("bg_blue"));
    const LayerRef petals = addLayer("petals", krkrz::kForePage);
    petals->setStaysAbove(true);
    TransitionHost host(false, 0);
    host.context().startTimedWait(1000, false);
    // Kept in a local because `crossfadeStart()` goes back to 0 when the crossfade ends.
    const std::int32_t start = Kag::crossfadeStart();
    const LayerRef newBase = manager()->foreBase();

    Kag::setNow(start + 500);
    Kag::DrawGameLayer();
    ASSERT_FALSE(captureMesh()->vertices().empty());
    // 500 of 1000 ms is a half, and 255 * 0.5 = 127.5 is cut to 127, which is 0x7F in the top
    // byte. The colour bytes stay 0xFF, so only the alpha fades the capture.
    EXPECT_EQ(captureMesh()->vertices().front().color, 0x7FFFFFFFu);
    // The stays-above layer is drawn again, after the held base went into
    // the capture.
    const auto& log = Renderer::drawLog();
    // Finds the index of the mesh's draw number `nth`, counted from 0. `seen` grows only on a
    // matching mesh, because `&&` skips the increment otherwise. With too few draws the result is
    // `log.size()`, which is greater than any real index, so the draw counts are asserted before
    // positions are compared.
    const auto at = [&log](const krkrz::ComponentMesh* mesh, std::size_t nth) {
        std::size_t seen = 0;
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (log[i].mesh == mesh && seen++ == nth) return i;
        }
        return log.size();
    };
    const krkrz::ComponentMesh* petalMesh = petals->meshes().front().get();
    ASSERT_EQ(drawsOf(petalMesh).size(), 2u);
    const std::vector<DrawRecord> captured = drawsOf(newBase->meshes().front().get());
    ASSERT_EQ(captured.size(), 1u);
    // The held base is drawn once, into the capture and not straight to the screen; the capture's
    // alpha then does the blending.
    EXPECT_EQ(captured[0].target, Kag::moduleState().stageCapture.get());
    EXPECT_GT(at(petalMesh, 1), at(newBase->meshes().front().get(), 0));

    // Short of its duration it still runs; once past it the same update
    // ends it and releases the held base.
    Kag::setNow(start + 990);
    // `update` takes seconds while the clock counts milliseconds: 990 + 5 = 995 is short of 1000,
    // and the next call reaches 1005.
    Kag::update(0.005f);
    EXPECT_NE(Kag::crossfadeStart(), 0);
    EXPECT_TRUE(held(newBase));
    Kag::update(0.01f);
    EXPECT_EQ(Kag::crossfadeStart(), 0);
    EXPECT_FALSE(held(newBase));
    EXPECT_TRUE(scenario_->heldLayers().empty());
}

TEST_F(StageTransition, ScrollType2EndsNewInSlot0)
{
    const TextureRef red = picture("bg_red");
    const TextureRef blue = picture("bg_blue");
    setBases(red, blue);
    Kag::startBaseTransition(500, 2, false);
    // `scrollFrom` is the picture in the first slot, not always the outgoing one. For type 2 that
    // is the back page's new picture, and the old one is `scrollTo`.
    EXPECT_EQ(stage().scrollFrom, blue);
    EXPECT_EQ(stage().scrollTo, red);
    const LayerRef base = manager()->foreBase();
    EXPECT_TRUE(held(base));

    // Only a scroll runs: a transition still runs, the stage is not busy.
    Kag::update(0.1f);
    EXPECT_TRUE(Kag::isTransitionRunning());
    EXPECT_FALSE(isBusy());

    // 100 + 500 = 600 ms is past the duration of 500, so this update ends the scroll. The new
    // picture remains in slot 0, slot 1 is emptied and the base is released.
    Kag::update(0.5f);
    EXPECT_FALSE(Kag::isTransitionRunning());
    EXPECT_EQ(base->getTexture(0), blue);
    EXPECT_EQ(base->getTexture(1), nullptr);
    EXPECT_EQ(stage().scrollFrom, nullptr);
    EXPECT_EQ(stage().scrollTo, nullptr);
    EXPECT_FALSE(held(base));
}

TEST_F(StageTransition, ScrollDrawSlidesByType)
{
    struct Case {
        std::int32_t type;
        bool newFirst;
        std::int32_t vertical;
        float interpolation; // a quarter of the way
    };
    // At 100 of 400 ms the progress is 0.25. Types 1 and 2 hand it over as it is, types 0 and 3 as
    // 1 - 0.25 = 0.75. Types 0 and 1 keep the old picture in slot 0, types 2 and 3 the new one;
    // odd types move vertically.
    const Case cases[] = {{0, false, 0, 0.75f}, {1, false, 1, 0.25f}, {2, true, 0, 0.25f}, {3, true, 1, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const TextureRef oldPicture = picture("old");
        const TextureRef newPicture = picture("new");
        setBases(oldPicture, newPicture);
        Kag::startBaseTransition(400, c.type, false);
        Kag::setNow(Kag::now() + 100);
        // Leaves only the draws of the next call in the log, so the count of one below belongs to
        // this case.
        Renderer::clearDrawLog();
        Kag::DrawGameLayer();
        const krkrz::ComponentMesh* mesh = manager()->foreBase()->meshes().front().get();
        const std::vector<DrawRecord> draws = drawsOf(mesh);
        ASSERT_EQ(draws.size(), 1u) << "the held base is drawn by the scroll alone";
        EXPECT_EQ(draws[0].shader, "scroll");
        EXPECT_EQ(draws[0].uniforms.scrollVertical, c.vertical);
        EXPECT_FLOAT_EQ(draws[0].uniforms.blurMix, c.interpolation);
        EXPECT_EQ(mesh->getTexture(0), c.newFirst ? newPicture : oldPicture);
        EXPECT_EQ(mesh->getTexture(1), c.newFirst ? oldPicture : newPicture);
        // The scroll still has 300 ms to run, so it is ended by hand before the next case sets new
        // bases.
        Kag::endBaseTransition();
    }
}

TEST_F(StageTransition, ExchangeDropsDeadBack)
{
    // The dropped back layer shares code "0" with `frontSame`. The front layer is retired all the
    // same, so no live front layer "0" is left after the exchange.
    const LayerRef deadBack = addLayer("0", krkrz::kBackPage);
    deadBack->markDropped();
    const LayerRef back = addLayer("1", krkrz::kBackPage);
    back->setStaysAbove(true);
    // These two fields are set to values of their own so that the test notices if the front copy
    // loses them.
    layerLocal(*back).secondname_ = "second";
    layerLocal(*back).linktarget_ = "*label";
    const LayerRef frontSame = addLayer("0", krkrz::kForePage);
    // Has no partner on the back page, yet it is retired too: the exchange replaces the whole
    // front page apart from stays-above layers.
    const LayerRef frontAlone = addLayer("2", krkrz::kForePage);
    const LayerRef frontAbove = addLayer("3", krkrz::kForePage);
    frontAbove->setStaysAbove(true);
    // The pressed button is a layer about to be retired, so the exchange has to clear it;
    // otherwise it would still refer to a dead layer.
    Kag::setPressedButton(frontAlone);

    Kag::exchangePages(false);

    EXPECT_EQ(deadBack->storage(), krkrz::kDeadStorage);
    EXPECT_EQ(Kag::getLayer("0", krkrz::kForePage), nullptr) << "nothing copied of the dead back layer";
    const LayerRef copy = Kag::getLayer("1", krkrz::kForePage);
    ASSERT_NE(copy, nullptr);
    // The front gets a new layer object, while the back layer stays on its own page. The texture
    // itself is shared, as the next check shows.
    EXPECT_NE(copy, back);
    EXPECT_EQ(copy->getTexture(0), back->getTexture(0));
    EXPECT_TRUE(held(copy));
    EXPECT_TRUE(copy->staysAbove());
    EXPECT_EQ(layerLocal(*copy).secondname_, "second");
    EXPECT_EQ(layerLocal(*copy).linktarget_, "*label");
    for (const LayerRef& retired : {frontSame, frontAlone}) {
        EXPECT_EQ(retired->storage(), krkrz::kDeadStorage);
        EXPECT_FALSE(held(retired));
    }
    EXPECT_EQ(Kag::pressedButton(), nullptr);
    EXPECT_EQ(frontAbove->storage(), "3") << "a stays-above front layer is kept";
    // The list holds two kinds of layer: the new copy, which is held, and the retired ones, which
    // are not. Both wait there for the end of the transition.
    const std::vector<LayerRef>& list = scenario_->heldLayers();
    for (const LayerRef& layer : {copy, frontSame, frontAlone}) {
        EXPECT_NE(std::find(list.begin(), list.end(), layer), list.end());
    }

    // At the end the copy becomes ordinary and the retired layers leave.
    scenario_->releaseHeldLayers();
    Kag::DrawGameLayer();
    EXPECT_FALSE(held(copy));
    EXPECT_TRUE(inSet(copy));
    EXPECT_FALSE(inSet(frontSame));
    EXPECT_FALSE(inSet(frontAlone));
    EXPECT_TRUE(inSet(frontAbove));
}

TEST_F(StageTransition, RuleAndWaveDrawValues)
{
    setBases(picture("bg_red"), picture("bg_blue"));
    const TextureRef rule = picture("rule_lr");
    Kag::startRuleTransition(rule, 1000, 128, true);
    Kag::flipBaseLayer(false);
    Kag::update(0.01f);
    EXPECT_TRUE(isBusy()) << "a rule transition keeps the stage busy";
    // 250 of 1000 ms gives the mix of 0.25 expected below. The clock is set from `ruleStart`, so
    // the update before it does not shift the value.
    Kag::setNow(stage().ruleStart + 250);
    Kag::DrawGameLayer();
    std::vector<DrawRecord> draws = drawsOf(captureMesh());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].shader, "universal");
    EXPECT_FLOAT_EQ(draws[0].uniforms.blurMix, 0.25f);
    EXPECT_FLOAT_EQ(draws[0].uniforms.vague, 128.0f / 255.0f);
    EXPECT_FALSE(draws[0].uniforms.wipeout);
    EXPECT_TRUE(draws[0].uniforms.noQuakeOnce) << "crystal_bt draws without the quake";
    EXPECT_EQ(captureMesh()->getTexture(1), rule);
    EXPECT_NE(captureMesh()->flipMask & krkrz::ComponentMesh::kFlipTopBottom, 0);
    // The rule's end releases the held base at once.
    const LayerRef base = manager()->foreBase();
    Kag::endRuleTransition();
    EXPECT_FALSE(held(base));
    EXPECT_EQ(stage().ruleTexture, nullptr);
    EXPECT_EQ(Kag::moduleState().stageCapture, nullptr) << "the next transition gets a capture not reshaped";

    // A wave of type 1 half way: full height, half the angular speed, the
    // colours mixed evenly.
    setBases(picture("bg_blue"), picture("bg_red"));
    Kag::flipBaseLayer(false);
    // The wave is started by writing the stage's fields directly. A start other than 0 marks it as
    // running, as with the other timers.
    stage().waveStart = Kag::now();
    stage().waveDuration = 1000;
    stage().waveType = 1;
    // The colours are opaque black and opaque white, so half way each colour channel is near 0.5
    // while alpha stays 1. The casts are needed because the fields are signed 32-bit.
    stage().waveColor1 = static_cast<std::int32_t>(0xFF000000u);
    stage().waveColor2 = static_cast<std::int32_t>(0xFFFFFFFFu);
    Kag::setNow(stage().waveStart + 500);
    // The earlier rule draw must go: `drawsOf` matches by address, and a new capture could lie
    // where the old one was.
    Renderer::clearDrawLog();
    Kag::DrawGameLayer();
    draws = drawsOf(captureMesh());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].shader, "wave");
    EXPECT_FLOAT_EQ(draws[0].uniforms.waveAmplitude, 50.0f);
    EXPECT_NEAR(draws[0].uniforms.waveFrequency, 0.1f, 1e-6f);
    // An 8-bit half is 127/255 = 0.498 or 128/255 = 0.502, so the tolerance of 0.01 accepts
    // either.
    EXPECT_NEAR(draws[0].colorVector[0], 0.5f, 0.01f);
    EXPECT_NEAR(draws[0].colorVector[3], 1.0f, 1e-6f);
}

TEST_F(StageTransition, TransexWaitsForEveryTimer)
{
    struct Case {
        const char* what;
        krkrz::KAGAttributeMap attributes;
        bool rule;
        std::int32_t duration;
    };
    // A `rule` attribute selects the rule transition; without it a crossfade runs. A time of 0
    // becomes a duration of 1, and a vague of 255 becomes 255/255 = 1.0.
    const Case cases[] = {
        // A built-in picture arrives at once, so the rule starts in the call.
        {"rule", {{"rule", "white"}, {"time", "300"}, {"vague", "255"}}, true, 300},
        {"crossfade", {{"time", "0"}}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setBases(picture("bg_red"), picture("bg_blue"));
        const LayerRef backLayer = addLayer("0", krkrz::kBackPage);
        krkrz::ScenarioData command("transex_w", c.attributes);
        TransitionHost host(false, 0);
        // This first call, with 0 as its last argument, exchanges the pages, starts the timer and
        // returns 0 to wait. The later calls with 500 find the wait either still on or over.
        EXPECT_EQ(scenario_->tag_transex_w(&host.context(), &command, 0), 0);
        EXPECT_EQ(stage().ruleStart != 0, c.rule);
        EXPECT_EQ(stage().fadeStart != 0, !c.rule);
        EXPECT_EQ(c.rule ? stage().ruleDuration : stage().fadeDuration, c.duration);
        if (c.rule) {
            EXPECT_FLOAT_EQ(stage().ruleVague, 1.0f);
            EXPECT_NE(stage().ruleTexture, nullptr);
        }
        EXPECT_TRUE(held(manager()->foreBase()));
        const LayerRef copy = Kag::getLayer("0", krkrz::kForePage);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(held(copy));

        // A scroll alone still holds the wait.
        Kag::update(0.5f);
        stage().scrollStart = Kag::now();
        EXPECT_EQ(scenario_->tag_transex_w(&host.context(), &command, 500), 0);
        stage().scrollStart = 0;
        EXPECT_EQ(scenario_->tag_transex_w(&host.context(), &command, 500), 1);
        EXPECT_FALSE(held(copy));
        // The exchange left this layer on the back page. It is removed so that the next case can
        // add its own back layer "0".
        Kag::removeLayer(backLayer);
    }
}

TEST_F(StageTransition, LargestScriptTimesKeepRunning)
{
    // A script's "time" may be as large as an int: the ends must not wrap.
    constexpr std::int32_t kLargest = 2147483647;
    setBases(picture("bg_red"), picture("bg_blue"));
    TransitionHost host(false, 0);
    host.context().startTimedWait(kLargest, false);
    Kag::startRuleTransition(picture("rule_lr"), kLargest, 64, false);
    stage().waveStart = Kag::now();
    stage().waveDuration = kLargest;
    Kag::startBaseTransition(kLargest, 0, false);
    // All four timers run together here, so a single update of 100 ms tests each end; a start that
    // is still not 0 means that the timer survived.
    Kag::update(0.1f);
    EXPECT_NE(stage().ruleStart, 0);
    EXPECT_NE(stage().fadeStart, 0);
    EXPECT_NE(stage().waveStart, 0);
    EXPECT_NE(stage().scrollStart, 0);
}

} // namespace
} // namespace dravel::test::stagetransition
