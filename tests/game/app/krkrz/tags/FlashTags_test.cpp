// The flash tags: "flushcombo" pulses on the fore-page flash layer "10"
// and removes it, "flushin" and "flushout" fade that same layer, and
// "flicker" expands into "flushcombo" commands; a pulse or fade without
// length ends at once and a flicker without count inserts nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "../KagStageSnapshot.h"
#include "../KagTagRun.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/Renderer/GlBackend.h"

namespace dravel::test::flashtags {
namespace {

namespace krkrz = mirel::app::krkrz;
using kag::KagStageSnapshot;
using kag::KagTagRun;
using krkrz::KAGAttributeMap;
using krkrz::KAGLayer;
using krkrz::KagScenario;
using LayerRef = std::shared_ptr<KAGLayer>;

// Lies outside the 0 to 255 of an opacity byte, so a missing layer cannot be confused with a flash
// that is present but fully transparent.
constexpr int kRemoved = -1;

// Drives the handlers in two ways: call() invokes one directly with a chosen elapsed time, while
// flickerCombos() goes through a KagTagRun because "flicker" shows its effect in the schedule. The
// outcome of a direct call is read back from the stage manager, not from the handler.
class FlashTags : public ::testing::Test {
protected:
    void SetUp() override { krkrz::GlBackend::install(nullptr); }

    // The handler's result at `elapsed` on one command kept across calls.
    int call(const char* tag, krkrz::ScenarioData& command, std::int32_t elapsed)
    {
        // A tag name other than the two listed falls through to the "flushcombo" handler, so a
        // misspelt name runs a pulse instead of failing. The std::string makes this a comparison
        // of text; two char pointers would compare addresses.
        const auto handler = tag == std::string("flushin")    ? &KagScenario::tag_flushin
                             : tag == std::string("flushout") ? &KagScenario::tag_flushout
                                                              : &KagScenario::tag_flushcombo;
        // The caller's own command object goes in by pointer, so whatever a handler notes in it is
        // still there at the next elapsed time. The tests therefore build one command per effect
        // and reuse it for the later steps.
        return (scenario_.*handler)(nullptr, &command, elapsed);
    }

    // Looks the layer up afresh at each call, so it answers null as soon as the stage has dropped
    // it. A LayerRef that a test keeps stays valid beyond that point and can still be compared.
    static LayerRef flash() { return KagStageSnapshot::manager().layerSet()->findLayer("10", krkrz::kForePage); }
    static int flashOpacity() { return flash() != nullptr ? flash()->opacity() : kRemoved; }

    // The "flushcombo" commands a "flicker" inserted, as "time/repeatcount"
    // plus any further attribute as " key=value".
    std::vector<std::string> flickerCombos(KAGAttributeMap attributes)
    {
        KagTagRun run("flicker", std::move(attributes));
        // Restricts the run to "flicker" itself, so that the commands it inserts stay in the
        // schedule to be inspected and do not start pulsing.
        run.only("flicker");
        EXPECT_EQ(run.call(scenario_, 0), 1);
        std::vector<std::string> combos;
        for (const auto& command : run.schedule().commands()) {
            // Commands with another name are skipped, so an empty result means that no pulse was
            // inserted even when the schedule itself is not empty.
            if (command->name != "flushcombo") {
                continue;
            }
            std::string text;
            for (const auto& [key, value] : command->attributes()) {
                // The extras are joined in the map's own iteration order; the "passed on" case
                // relies on that being index, inonly, islockpos.
                if (key != "time" && key != "repeatcount") {
                    text += " " + key + "=" + value;
                }
            }
            // at() throws when a combo lacks its time or its repeatcount, so an incomplete command
            // fails the test instead of being compared as empty text.
            combos.push_back(command->attributes().at("time") + "/" + command->attributes().at("repeatcount") + text);
        }
        return combos;
    }

    // Declared before the scenario, so the stage exists first and is destroyed last. The tests
    // reach it through the static manager() and not through this member.
    KagStageSnapshot stage_;
    KagScenario scenario_{"flash.ks", KagScenario::kNoStartLine, {}};
};

TEST_F(FlashTags, FlushComboPulsesAndRemovesTheLayer)
{
    struct Case {
        const char* label;
        KAGAttributeMap attributes;
        std::vector<std::pair<std::int32_t, int>> steps; // elapsed, opacity or kRemoved
    };
    // Without an opacity the peak is 224, reached at half time: 25 of 100 ms gives 224 * 25 / 50 =
    // 112, and 99 ms gives 224 * 1 / 50 = 4 after rounding down. With "inonly" a pulse rises over
    // its whole length and drops back to 0, so 99 ms gives 221. A repeatcount of 2 means two
    // pulses after the first, hence the end at 300.
    const Case cases[] = {
        {"one triangle", {{"time", "100"}}, {{0, 0}, {25, 112}, {50, 224}, {75, 112}, {99, 4}, {100, kRemoved}}},
        {"three ramps",
         {{"time", "100"}, {"repeatcount", "2"}, {"inonly", "true"}},
         {{50, 112}, {99, 221}, {100, 0}, {150, 112}, {299, 221}, {300, kRemoved}}},
        // The peak is not clamped before use: only the byte is.
        {"peak beyond a byte", {{"time", "100"}, {"opacity", "1000"}}, {{10, 200}, {50, 255}, {90, 200}}},
        {"negative peak", {{"time", "100"}, {"opacity", "-50"}}, {{50, 0}}},
        {"inonly other than true", {{"time", "100"}, {"inonly", "yes"}}, {{75, 112}}},
        // A pulse without length would divide by it: the flash ends at once.
        {"zero time", {{"time", "0"}}, {{0, kRemoved}}},
        {"negative time", {{"time", "-5"}, {"repeatcount", "3"}}, {{0, kRemoved}}},
    };
    for (const Case& c : cases) {
        // One command serves all steps of a case, and the steps run in ascending time as they
        // would on screen. Going back in time is not covered here.
        krkrz::ScenarioData command("flushcombo", c.attributes);
        for (const auto& [elapsed, opacity] : c.steps) {
            EXPECT_EQ(call("flushcombo", command, elapsed), opacity == kRemoved ? 1 : 0) << c.label << " e=" << elapsed;
            EXPECT_EQ(flashOpacity(), opacity) << c.label << " e=" << elapsed;
        }
        // Several cases stop before their pulse is over, such as the one with peak 1000 at 90 ms,
        // and leave their layer behind. Without this the next case would start on that old layer.
        KagStageSnapshot::manager().clearLayers();
    }
}

TEST_F(FlashTags, FlashLayerIsWhiteOnTheForePage)
{
    // Added before the first pulse, so a lookup that ignored the page would find this layer and
    // use it instead of making a new one on the fore page.
    const LayerRef backFlash = KagStageSnapshot::add("10", krkrz::kBackPage);
    krkrz::ScenarioData ordered("flushcombo", {{"time", "100"}, {"index", "42"}});
    ASSERT_EQ(call("flushcombo", ordered, 50), 0);
    const LayerRef layer = flash();
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer, backFlash) << "a back-page layer \"10\" does not count";
    EXPECT_EQ(layer->storage(), "white");
    EXPECT_EQ(layer->kind(), krkrz::kPictureLayerKind);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_FLOAT_EQ(layer->z(), 42.0f);
    // The top byte is masked out because it carries the opacity, which is in mid-pulse at 50 of
    // 100 ms; the three colour bytes have to stay white.
    EXPECT_EQ(layer->color() & 0x00FFFFFFu, 0x00FFFFFFu) << "only the opacity byte changes";

    // A later pulse uses the same layer and its order stays.
    krkrz::ScenarioData plain("flushcombo", {{"time", "100"}});
    // This command has no "index". On an existing layer that leaves the order at 42, while a newly
    // made layer gets 9999, as the last part of this test shows.
    ASSERT_EQ(call("flushcombo", plain, 25), 0);
    EXPECT_EQ(flash(), layer);
    EXPECT_FLOAT_EQ(layer->z(), 42.0f);
    ASSERT_EQ(call("flushcombo", plain, 100), 1);
    EXPECT_EQ(flash(), nullptr);
    EXPECT_EQ(KagStageSnapshot::manager().layerSet()->findLayer("10", krkrz::kBackPage), backFlash);

    krkrz::ScenarioData defaultOrder("flushin", {});
    // The result is not checked, since this part is about the order given to a new layer and not
    // about how long the fade takes.
    call("flushin", defaultOrder, 0);
    ASSERT_NE(flash(), nullptr);
    EXPECT_FLOAT_EQ(flash()->z(), 9999.0f);
}

TEST_F(FlashTags, FlushInKeepsTheLayerForFlushOut)
{
    // The fade in is linear up to 255 and rounds down: 100 of 200 ms gives 127. At its end it
    // reports 1 but leaves the layer fully opaque, where a pulse would have removed it.
    krkrz::ScenarioData in("flushin", {{"time", "200"}});
    EXPECT_EQ(call("flushin", in, 100), 0);
    EXPECT_EQ(flashOpacity(), 127);
    EXPECT_EQ(call("flushin", in, 200), 1);
    EXPECT_EQ(flashOpacity(), 255);
    const LayerRef layer = flash();

    krkrz::ScenarioData out("flushout", {{"time", "200"}});
    EXPECT_EQ(call("flushout", out, 0), 0);
    // The fade out takes over the very layer that "flushin" left, starting from 255. At 150 ms a
    // quarter is left, 255 * 50 / 200 = 63 after rounding down, and at 200 ms the layer is gone.
    EXPECT_EQ(flash(), layer);
    EXPECT_EQ(flashOpacity(), 255);
    EXPECT_EQ(call("flushout", out, 150), 0);
    EXPECT_EQ(flashOpacity(), 63);
    EXPECT_EQ(call("flushout", out, 200), 1);
    EXPECT_EQ(flash(), nullptr);

    // Without a flash layer "flushout" ends at once and creates none.
    EXPECT_EQ(call("flushout", out, 0), 1);
    EXPECT_EQ(flash(), nullptr);
}

TEST_F(FlashTags, FadesWithoutLengthEndAtOnce)
{
    // With length 0 the first call already sets the final state, opacity 255. The "flushout" below
    // needs this layer: with none on the stage it would also return 1, and the check for removal
    // would prove nothing.
    krkrz::ScenarioData in("flushin", {{"time", "0"}});
    EXPECT_EQ(call("flushin", in, 0), 1);
    EXPECT_EQ(flashOpacity(), 255);
    krkrz::ScenarioData out("flushout", {{"time", "-3"}});
    EXPECT_EQ(call("flushout", out, 0), 1);
    EXPECT_EQ(flash(), nullptr);
}

TEST_F(FlashTags, FlickerInsertsGrowingCombos)
{
    struct Case {
        const char* label;
        KAGAttributeMap attributes;
        std::vector<std::string> combos;
    };
    // The length in a combo is half of a pulse's share of the time: 600 over 3 pulses gives 200,
    // halved to 100, and 401 over 2 gives 100 after rounding down. Accelerated pulses shrink as
    // 150, 100, 50, which adds up to the same 300. "inonly" and "islockpos" go on when they read
    // exactly "true", so "1" is dropped like "false".
    const Case cases[] = {
        {"no attributes", {}, {"100/0"}},
        {"even", {{"count", "3"}, {"time", "600"}}, {"100/0", "100/1", "100/2"}},
        {"accelerating", {{"count", "3"}, {"time", "600"}, {"isaccel", "true"}}, {"150/0", "100/1", "50/2"}},
        {"odd time halves down", {{"count", "2"}, {"time", "401"}}, {"100/0", "100/1"}},
        {"passed on",
         {{"inonly", "true"}, {"index", "7"}, {"islockpos", "true"}},
         {"100/0 index=7 inonly=true islockpos=true"}},
        {"empty index and other words dropped", {{"index", ""}, {"inonly", "1"}, {"islockpos", "false"}}, {"100/0"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(flickerCombos(c.attributes), c.combos) << c.label;
    }
}

TEST_F(FlashTags, FlickerCountZeroInsertsNothing)
{
    // "none" holds no number and counts like 0. Both spacings are tried because they divide the
    // time among the pulses differently; flickerCombos() also checks that the tag still finishes
    // with 1, so the script is not held up.
    for (const char* count : {"0", "-4", "none"}) {
        for (const char* accel : {"false", "true"}) {
            EXPECT_TRUE(flickerCombos({{"count", count}, {"isaccel", accel}}).empty())
                << "count " << count << " isaccel " << accel;
        }
    }
}

TEST_F(FlashTags, FlickerCountAboveTheCapWarnsAndPulsesThousand)
{
    // Has to exist before "flicker" runs, as the warning is issued during that run.
    CapturingSink sink;
    // The capped count sets the lengths as well: 4000000 / 1000 / 2 = 2000. Divided by the count
    // as written, the time would round down to 0 and the pulses would have no length.
    const auto combos = flickerCombos({{"count", "2147483647"}, {"time", "4000000"}});
    ASSERT_EQ(combos.size(), 1000u);
    EXPECT_EQ(combos.front(), "2000/0") << "the pulses share the time by the capped count";
    EXPECT_TRUE(sink.contains("flicker: count 2147483647 above 1000; 1000 pulses"));
}

} // namespace
} // namespace dravel::test::flashtags
