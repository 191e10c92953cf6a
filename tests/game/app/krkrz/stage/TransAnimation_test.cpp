// The transition animations on the null GL backend: the quake's offsets,
// amplitudes and still layer, the defocus phases, the TV-off colour and
// rectangles, the whole-stage blur's start and end, and the owners' rules
// for dropping them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../KagEffectStage.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/stage/KAGTransAnimation.h"
#include "game/app/krkrz/transition/KAGTransStage.h"

namespace dravel::test::kageffects {
namespace {

using krkrz::KAGAttributeMap;
using krkrz::KAGTransDefocus;
using krkrz::KAGTransTVOff;

// Runs the stage's transition effects by moving the Kag clock, calling update and reading the
// effect's state, the layer's mesh flags or the renderer's draw log. The clock, the list of
// running animations and the draw log are shared, so times are taken relative to the current clock
// and the log is cleared before a draw is examined. What update answers differs by effect: a quake
// gives 0 while it runs and 1 when over, a TV-off gives 1 while it runs and 0 when over, and a
// defocus gives 1 even after its end. The owners' side is covered too: an effect can be stopped,
// replaced, dropped when finished or kept by its layer.
class TransQuake : public EffectStage {};
class TransDefocus : public EffectStage {};
class TransTVOff : public EffectStage {};
class TransBlur : public EffectStage {};

// Tells whether a layer is left out of the shake, read from its first mesh; the layer must have at
// least one.
bool exempt(const krkrz::KAGLayer& layer)
{
    return layer.meshes()[0]->uniforms.noQuakeOnce;
}

TEST_F(TransQuake, StorageLayerStaysStill)
{
    const LayerRef picture = addLayer(1, "1");
    struct Case {
        const char* storage;
        krkrz::KAGLayer* still;
    };
    // The name picks the layer that stays still: the fore base by "base", another by its own name.
    // A name that matches none leaves both shaking, which the null pointer stands for since it
    // equals neither layer.
    for (const Case c : {Case{"base", foreBase().get()}, Case{"1", picture.get()}, Case{"nosuch", nullptr}}) {
        SCOPED_TRACE(c.storage);
        // Taken before the quake starts, so that the offsets below count from its own start time.
        const std::int32_t start = Kag::now();
        Kag::startQuake(500, 10, 10, c.storage);
        const auto quake = Kag::currentQuake();
        ASSERT_NE(quake, nullptr);
        Kag::setNow(start + 100);
        EXPECT_EQ(quake->update(), 0);
        EXPECT_EQ(exempt(*foreBase()), c.still == foreBase().get());
        EXPECT_EQ(exempt(*picture), c.still == picture.get());

        Kag::setNow(start + 501);
        EXPECT_EQ(quake->update(), 1) << "the time is up";
        EXPECT_EQ(Kag::quakeX(), 0);
        EXPECT_EQ(Kag::quakeY(), 0);
        // The update that finds the time up also clears the mark, before any stop is called.
        EXPECT_FALSE(exempt(*foreBase()));
        EXPECT_FALSE(exempt(*picture));
        Kag::stopQuake();
    }
}

TEST_F(TransQuake, StopLetsTheStillLayerGo)
{
    // With time 0 the quake does not end by itself, so a mark that goes away is the work of the
    // stop.
    Kag::startQuake(0, 10, 10, "base");
    Kag::currentQuake()->update();
    ASSERT_TRUE(exempt(*foreBase()));
    const std::size_t count = Kag::transAnimationCount();
    Kag::stopQuake();
    EXPECT_FALSE(exempt(*foreBase()));
    EXPECT_EQ(Kag::transAnimationCount(), count - 1);
    EXPECT_EQ(Kag::currentQuake(), nullptr);
    Kag::stopQuake(); // nothing left to stop
    EXPECT_EQ(Kag::transAnimationCount(), count - 1);
}

TEST_F(TransQuake, TimeZeroShakesUntilStopped)
{
    Kag::startQuake(0, 10, 10, "");
    Kag::startQuake(0, 10, 10, "");
    EXPECT_EQ(Kag::transAnimationCount(), 1u) << "a new quake replaces the running one";
    const auto quake = Kag::currentQuake();
    ASSERT_EQ(quake->vamp(), 36);
    const std::int32_t start = Kag::now();
    std::int32_t largest = 0;
    for (std::int32_t frame = 0; frame < 60; ++frame) {
        Kag::setNow(start + 100000000 + frame * 16);
        Kag::DrawGameLayer();
        // An amplitude of 36 allows 36 whole offsets, from -18 to 17, which is why the two limits
        // differ.
        EXPECT_GE(Kag::quakeY(), -18);
        EXPECT_LE(Kag::quakeY(), 17);
        EXPECT_GE(Kag::quakeX(), -18);
        EXPECT_LE(Kag::quakeX(), 17);
        largest = std::max({largest, std::abs(Kag::quakeX()), std::abs(Kag::quakeY())});
    }
    EXPECT_EQ(Kag::transAnimationCount(), 1u) << "still running long after its start";
    // The 60 frames give 120 offsets. At full strength some should come near the limit of 18,
    // while a shake that had died down would stay close to 0.
    EXPECT_GE(largest, 12) << "no decay without a time";
    Kag::stopQuake();
    EXPECT_EQ(Kag::transAnimationCount(), 0u);
    EXPECT_EQ(Kag::quakeX(), 0);
    EXPECT_EQ(Kag::quakeY(), 0);
    // The handle taken earlier still answers after the list has let the quake go.
    EXPECT_TRUE(quake->stopped());
}

TEST_F(TransQuake, AmplitudesAndRepeatableOffsets)
{
    struct Case {
        std::int32_t height;
        std::int32_t vmax;
        std::int32_t hmax;
        std::int32_t vamp;
        std::int32_t hamp;
    };
    // 1.8f x 10 rounds to 18 in single precision (17 in double).
    for (const Case c : {Case{1080, 10, 0, 36, 0}, Case{600, 5, 3, 10, 6}, Case{720, 7, -7, 16, -16},
                         Case{1080, 2000000000, 0, 2147483520, 0}}) {
        SCOPED_TRACE(c.height);
        // The amplitudes scale with the window height, so the size is set before the quake starts.
        krkrz::Renderer::setWindowSize(c.height * 16 / 9, c.height);
        Kag::startQuake(0, c.vmax, c.hmax, "");
        // The limit is scaled by height / 600, cut towards zero and doubled: at 720, 7 x 1.2 = 8.4
        // becomes 8 and then 16, and -7 gives -16. The huge limit is held at 2147483520, the
        // largest single-precision value that fits a signed 32-bit integer.
        EXPECT_EQ(Kag::currentQuake()->vamp(), c.vamp);
        EXPECT_EQ(Kag::currentQuake()->hamp(), c.hamp);
    }
    Kag::setNow(Kag::now() + 1);
    Kag::startQuake(0, 10, 10, "");
    std::vector<std::int32_t> first;
    std::vector<std::int32_t> second;
    for (std::vector<std::int32_t>* run : {&first, &second}) {
        // Both runs use the same quake with the clock standing still, so setting the seed again is
        // what makes the second repeat the first.
        purchase::Client::instance().setRandomSeed(3);
        for (int frame = 0; frame < 8; ++frame) {
            Kag::currentQuake()->update();
            run->push_back(Kag::quakeX());
            run->push_back(Kag::quakeY());
        }
    }
    EXPECT_EQ(first, second) << "a fixed seed and clock repeat the shake";
    // Guards the check above, which a shake stuck at one value would pass as well.
    EXPECT_NE(first, std::vector<std::int32_t>(first.size(), first[0]));
}

TEST_F(TransDefocus, OpenHoldCloseTimes)
{
    const std::int32_t start = Kag::now();
    // Despite the names, ctime is the length of the hold and htime that of the close. The opening
    // runs from 0 to 500 ms, the hold to 700 and the close to 1200.
    KAGTransDefocus defocus(*foreBase(), KAGAttributeMap{{"otime", "500"}, {"ctime", "200"}, {"htime", "500"}});
    // The steps depend on their order: the hold repeats the value of the last opening update, so
    // 600 gives 0.998 because 499 came before it. In the close the value is 1 - (950 - 700) / 500
    // = 0.5 at 950. At 1200 it has reached 0 but still counts as active; one millisecond later it
    // does not.
    struct Step {
        std::int32_t at;
        float value;
        bool active;
    };
    // The hold keeps the last opening value; the close starts from 1.
    for (const Step s : {Step{0, 0.0f, true}, Step{250, 0.5f, true}, Step{499, 0.998f, true}, Step{600, 0.998f, true},
                         Step{700, 1.0f, true}, Step{950, 0.5f, true}, Step{1200, 0.0f, true}, Step{1201, 0.0f, false},
                         Step{9000, 0.0f, false}}) {
        SCOPED_TRACE(s.at);
        Kag::setNow(start + s.at);
        // Emptied for each step, so the last record must come from this update.
        krkrz::Renderer::clearDrawLog();
        EXPECT_EQ(defocus.update(), 1);
        EXPECT_NEAR(defocus.value(), s.value, 1e-4f);
        EXPECT_EQ(defocus.active(), s.active);
        ASSERT_FALSE(krkrz::Renderer::drawLog().empty()) << "drawn every call";
        EXPECT_FLOAT_EQ(krkrz::Renderer::drawLog().back().uniforms.blurMix, s.value);
    }
}

TEST_F(TransDefocus, AttributesAndZeroTimes)
{
    const KAGAttributeMap nine{{"blur", "9"}, {"displacement", "30"}};
    EXPECT_EQ(KAGTransDefocus(*foreBase(), nine).blur(), 3) << "display mode 0 takes a third";
    EXPECT_FLOAT_EQ(KAGTransDefocus(*foreBase(), nine).displacement(), 15.0f);
    EXPECT_EQ(KAGTransDefocus(*foreBase(), KAGAttributeMap{}).blur(), 1);
    EXPECT_FLOAT_EQ(KAGTransDefocus(*foreBase(), KAGAttributeMap{}).displacement(), 10.0f);
    // The same attributes now keep their full blur of 9. The mode is set on the shared service and
    // stays for the rest of the test.
    krkrz::KAGService::instance().setStoryMode(1);
    EXPECT_EQ(KAGTransDefocus(*foreBase(), nine).blur(), 9);

    // Script times of 0 count as elapsed: no phase divides by them.
    const std::int32_t start = Kag::now();
    KAGTransDefocus instant(*foreBase(), KAGAttributeMap{{"otime", "0"}, {"ctime", "0"}, {"htime", "0"}});
    EXPECT_EQ(instant.update(), 1);
    EXPECT_FALSE(instant.active());
    EXPECT_EQ(instant.value(), 0.0f);
    // A negative opening time counts as elapsed like 0, so the hold of 200 ms begins at once. At
    // 100 it is still holding; at 201 the hold is over and a close of 0 ends it in the same
    // update.
    KAGTransDefocus heldOpen(*foreBase(), KAGAttributeMap{{"otime", "-5"}, {"ctime", "200"}, {"htime", "0"}});
    Kag::setNow(start + 100);
    heldOpen.update();
    EXPECT_EQ(heldOpen.value(), 1.0f) << "an elapsed opening holds at full strength";
    Kag::setNow(start + 201);
    heldOpen.update();
    EXPECT_FALSE(heldOpen.active());
}

TEST_F(TransDefocus, LayerKeepsItAfterTheEnd)
{
    const LayerRef layer = addLayer(1, "1");
    // Placed straight into the layer's slot, with zero times so that it is over by the first
    // frame.
    layerLocal(*layer).transanim2_ =
        std::make_unique<KAGTransDefocus>(*layer, KAGAttributeMap{{"otime", "0"}, {"ctime", "0"}, {"htime", "0"}});
    for (int frame = 0; frame < 3; ++frame) {
        layer->updateFrame(true);
    }
    // The finished defocus stays with its layer, unlike a TV-off, which leaves its slot empty.
    ASSERT_NE(layerLocal(*layer).transanim2_, nullptr);
    EXPECT_FALSE(layerLocal(*layer).transanim2_->active());
}

TEST_F(TransTVOff, ColourBytesAlphaForced)
{
    struct Case {
        KAGAttributeMap attributes;
        std::int32_t kind;
        std::uint32_t colour;
    };
    // Without the 0x prefix the colour is black. Reading stops at the first character that is not
    // a hex digit, so 0xfFz9 gives FF, and of too many digits the last eight count. The top byte
    // is then replaced by bgopacity, or by FF without one: 0x123456789 becomes 23456789 and then
    // FF456789. Kind 1 ignores the colour attribute.
    const std::vector<Case> cases{
        {{{"color", "0x102030"}}, 0, 0xFF102030u}, {{{"color", "0x80102030"}}, 0, 0xFF102030u},
        {{{"color", "0x"}}, 0, 0xFF000000u},       {{{"color", "102030"}}, 0, 0xFF000000u},
        {{{"color", "0xfFz9"}}, 0, 0xFF0000FFu},   {{{"color", "0x123456789"}}, 0, 0xFF456789u},
        {{{"color", "0x102030"}}, 1, 0xFF000000u}, {{{"color", "0x102030"}, {"bgopacity", "128"}}, 0, 0x80102030u},
        {{{"bgopacity", "0"}}, 2, 0x00000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour);
        EXPECT_EQ(KAGTransTVOff::readColour(c.attributes, c.kind), c.colour);
    }
    const KAGTransTVOff tvoff(*foreBase(), 1000, 0, KAGAttributeMap{{"color", "0x102030"}});
    // The order is blue, green, red, alpha, so the lowest byte of the colour comes first.
    const std::array<float, 4> expected{0x30 / 255.0f, 0x20 / 255.0f, 0x10 / 255.0f, 1.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(tvoff.colour()[i], expected[i]) << i;
    }
}

TEST_F(TransTVOff, OpenAndCloseRectangles)
{
    // Rectangles are left, top, right, bottom as shares of the screen. Kind 1 shrinks towards the
    // middle and kind 2 grows from it, so both pass 0.25 to 0.75 half way; the mode selects which
    // pair of edges moves.
    struct Case {
        std::int32_t kind;
        const char* mode;
        std::array<float, 4> half; // the rectangle half way
        std::array<float, 4> end;
    };
    for (const Case c :
         {Case{1, "lr", {0.25f, 0, 0.75f, 1}, {0.5f, 0, 0.5f, 1}}, Case{2, "lr", {0.25f, 0, 0.75f, 1}, {0, 0, 1, 1}},
          Case{1, "ud", {0, 0.25f, 1, 0.75f}, {0, 0.5f, 1, 0.5f}},
          Case{1, "both", {0.25f, 0.25f, 0.75f, 0.75f}, {0.5f, 0.5f, 0.5f, 0.5f}}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.mode);
        const std::int32_t start = Kag::now();
        KAGTransTVOff tvoff(*foreBase(), 1000, c.kind, KAGAttributeMap{{"mode", c.mode}});
        Kag::setNow(start + 500);
        EXPECT_EQ(tvoff.update(), 1);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(tvoff.rect()[i], c.half[i], 1e-6f) << i;
        }
        // One millisecond past the duration: the rectangle is held at its end state instead of
        // running beyond the middle or the screen's edge.
        Kag::setNow(start + 1001);
        EXPECT_EQ(tvoff.update(), 0) << "the last state is drawn once more";
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(tvoff.rect()[i], c.end[i], 1e-6f) << i;
        }
        EXPECT_EQ(tvoff.update(), 0);
    }
}

TEST_F(TransTVOff, SwitchOffEndsAsAPointAndZeroTimeEndsAtOnce)
{
    const std::int32_t start = Kag::now();
    KAGTransTVOff tvoff(*foreBase(), 1000, 0, KAGAttributeMap{});
    Kag::setNow(start + 100);
    EXPECT_EQ(tvoff.update(), 1);
    krkrz::Renderer::clearDrawLog();
    // The clock jumps from 100 to 2000, past the end, and the rectangle must still close to a
    // point.
    Kag::setNow(start + 2000);
    EXPECT_EQ(tvoff.update(), 0);
    EXPECT_NEAR(tvoff.rect()[2] - tvoff.rect()[0], 0.0f, 1e-6f);
    EXPECT_NEAR(tvoff.rect()[3] - tvoff.rect()[1], 0.0f, 1e-6f);
    ASSERT_FALSE(krkrz::Renderer::drawLog().empty());
    EXPECT_EQ(krkrz::Renderer::drawLog().back().shader, "stretch");

    // With a duration of 0 the first update gives the end state and the finished answer, at the
    // very time it was made.
    KAGTransTVOff instant(*foreBase(), 0, 1, KAGAttributeMap{{"mode", "lr"}});
    EXPECT_EQ(instant.update(), 0);
    EXPECT_NEAR(instant.rect()[2] - instant.rect()[0], 0.0f, 1e-6f);

    // The layer drops its TV-off once the update answers 0.
    const LayerRef layer = addLayer(1, "1");
    layer->startTVOff(1, KAGAttributeMap{{"time", "0"}});
    // Makes sure there was something to drop, or the null check after the frame would prove
    // nothing.
    ASSERT_NE(layerLocal(*layer).transanim_, nullptr);
    layer->updateFrame(true);
    EXPECT_EQ(layerLocal(*layer).transanim_, nullptr);
}

TEST_F(TransBlur, DrawsOnlyOnceStartedAndLeavesTheListFinished)
{
    // Of these arguments, 12 comes out below as the blur level and 4 as the extra blur.
    Kag::startBlur(2, 0, 12, false, 4, 0, false);
    const auto blur = Kag::currentBlur();
    ASSERT_NE(blur, nullptr);
    krkrz::Renderer::clearDrawLog();
    EXPECT_EQ(blur->update(), 0);
    EXPECT_TRUE(krkrz::Renderer::drawLog().empty()) << "nothing before the first base flip";
    EXPECT_EQ(blur->capture(), nullptr);

    // The first base flip is what starts the blur; until then an update draws nothing and has no
    // capture.
    Kag::flipBaseLayer(false);
    EXPECT_TRUE(blur->started());
    Kag::updateBlur();
    krkrz::Renderer::clearDrawLog();
    EXPECT_EQ(blur->update(), 0);
    ASSERT_NE(blur->capture(), nullptr);
    // This refers into the log, so it is read before the next update adds to it; after that the
    // last record is fetched anew.
    const krkrz::DrawRecord& draw = krkrz::Renderer::drawLog().back();
    EXPECT_EQ(draw.mesh, &blur->capture()->mesh());
    EXPECT_EQ(draw.uniforms.blurLevel, 12);
    EXPECT_FLOAT_EQ(draw.uniforms.blurMix, 1.0f);
    EXPECT_EQ(draw.uniforms.blurExtra, 0) << "outside the play modes";
    // The extra blur of 4 reaches the draw once a play mode is set, without starting the blur
    // again.
    Kag::setPlayMode(1);
    blur->update();
    EXPECT_EQ(krkrz::Renderer::drawLog().back().uniforms.blurExtra, 4);
    EXPECT_EQ(blur->capture()->receivedCopies(), 2) << "later frames redraw into the capture";

    // Being finished does not take the blur off the list by itself; the next draw of the game
    // layer does, so the count is taken in between.
    blur->setFinished();
    const std::size_t count = Kag::transAnimationCount();
    Kag::DrawGameLayer();
    EXPECT_EQ(Kag::transAnimationCount(), count - 1);
}

} // namespace
} // namespace dravel::test::kageffects
