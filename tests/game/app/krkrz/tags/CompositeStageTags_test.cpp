// The composite stage tags: "bg", "black", "white", the letterbox bars and
// the transition presets, checked by the commands they insert behind
// themselves, what they write into their own command and what the presets do
// to the text window; and the black screen the interlude tags cover a layer
// with.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "../KagStageSnapshot.h"
#include "../LayerStateAccess.h"
#include "../TextWindowModule.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace dravel::test::compositetags {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using kag::KagStageSnapshot;
using krkrz::KAGAttributeMap;
using krkrz::KagScenario;
using krkrz::KagStepRecord;
using LayerStateAccess = mirel::app::krkrz::KAGLayerStateTestAccess;
using krkrz::ScenarioData;
using krkrz::SubSchedule;
using Attributes = std::map<std::string, std::string>;

// Time at which the text window is opened. It is not 0, so a fade that ends right at the start can
// be told apart from a fade field that was never written.
constexpr std::int32_t kStart = 604800000;

// Copies into an ordinary map, so that two attribute sets compare by content, whatever order they
// were written in.
Attributes plain(const KAGAttributeMap& attributes)
{
    return Attributes(attributes.begin(), attributes.end());
}

// Attributes written as in a script line: key=value pairs.
Attributes parsed(const char* text)
{
    return plain(krkrz::parseTagAttributes(text));
}

// One tag in a span of its own, run once through a schedule that calls only
// that tag, so what it inserts stays unrun.
class TagRun {
public:
    // `all`: the inserted commands run too.
    TagRun(const char* name, const KAGAttributeMap& attributes, bool skipping = false, bool all = false)
        : command_(std::make_shared<ScenarioData>(name, attributes)),
          span_(std::make_unique<krkrz::kscmd::HasTime>(10, command_, 0)),
          schedule_(span_.get(), skipping, 0)
    {
        // The filter compares addresses and not names, so an inserted command is held back even if
        // it has the tag's own name. The raw pointer stays valid because command_ shares ownership
        // of the data.
        if (!all) {
            schedule_.setFilter([tag = command_.get()](const ScenarioData& data) { return &data == tag; });
        }
    }

    std::int32_t call(KagScenario& scenario)
    {
        // Both output values are local, because the tests judge a run by its return value and by
        // the commands in the schedule.
        KagStepRecord step;
        bool running = false;
        return schedule_.exec(&step, scenario, nullptr, 0, 16, running);
    }

    // The tag itself comes first and the inserted commands follow in the order they would run.
    std::vector<std::string> names()
    {
        std::vector<std::string> names;
        for (const auto& command : schedule_.commands()) {
            names.push_back(command->name);
        }
        return names;
    }

    // The attributes of the command at `index` (0 is the tag itself).
    Attributes at(std::size_t index)
    {
        // There is no range check: an index past the end is undefined, so tests check the number
        // or the names of the commands first. The result is a copy and does not follow later
        // changes.
        return plain((*std::next(schedule_.commands().begin(), static_cast<std::ptrdiff_t>(index)))->attributes());
    }

private:
    // The order of these three members matters. The span is built from the command and the
    // schedule from a raw pointer to the span, and destruction in reverse order lets the schedule
    // go while the span still exists.
    std::shared_ptr<ScenarioData> command_;
    std::unique_ptr<krkrz::kscmd::HasTime> span_;
    SubSchedule schedule_;
};

class BackgroundTags : public ::testing::Test {
protected:
    // The window size is shared by the whole process and two tests change it, so it is put back
    // after each one.
    void TearDown() override { krkrz::Renderer::setWindowSize(800, 600); }

    KagStageSnapshot stage_;
    KagScenario scenario_{"bg.ks", KagScenario::kNoStartLine, {}};
};

TEST_F(BackgroundTags, SkippingInsertsNoTextoff)
{
    using Names = std::vector<std::string>;
    // Two independent choices: skipping drops "textoff" at the front, and "texton=false" drops
    // "texton" at the end. "fadein" stays in each case.
    const struct {
        bool skipping;
        const char* attributes;
        Names names;
    } cases[] = {
        {false, "storage=bg_blue", {"bg", "textoff", "fadein", "texton"}},
        {true, "storage=bg_blue", {"bg", "fadein", "texton"}},
        {false, "storage=bg_blue texton=false", {"bg", "textoff", "fadein"}},
        {true, "storage=bg_blue texton=false", {"bg", "fadein"}},
        // Only the exact word keeps the window hidden.
        {false, "storage=bg_blue texton=FALSE", {"bg", "textoff", "fadein", "texton"}},
        {false, "storage=bg_blue texton=0", {"bg", "textoff", "fadein", "texton"}},
    };
    for (const auto& c : cases) {
        // The inserted commands are not run here, so no picture is loaded and only the list
        // matters.
        TagRun run("bg", krkrz::parseTagAttributes(c.attributes), c.skipping);
        EXPECT_EQ(run.call(scenario_), 1);
        EXPECT_EQ(run.names(), c.names) << c.attributes << (c.skipping ? " skipping" : "");
    }
}

TEST_F(BackgroundTags, WindowCommandsNeverSeeTheTime)
{
    // The window text is what both "textoff" and "texton" should carry. With mode absent, 0 or
    // unreadable they get a copy without "time"; with any other number, negative ones included,
    // they get nothing.
    const struct {
        const char* attributes;
        const char* window;
    } cases[] = {
        {"storage=bg_blue time=500", "storage=bg_blue"},
        {"mode=1 time=500 storage=bg_blue", ""},
        {"mode=-2 storage=bg_blue", ""},
        // Not a number: as if absent.
        {"mode=x time=500 storage=bg_blue", "mode=x storage=bg_blue"},
        {"mode=0 rule=r1 vague=64", "mode=0 rule=r1 vague=64"},
    };
    for (const auto& c : cases) {
        TagRun run("bg", krkrz::parseTagAttributes(c.attributes));
        run.call(scenario_);
        // Fatal, because at(3) below has no range check of its own.
        ASSERT_EQ(run.names().size(), 4u) << c.attributes;
        EXPECT_EQ(run.at(1), parsed(c.window)) << c.attributes;
        // The picture command receives everything that was given, time and mode included.
        EXPECT_EQ(run.at(2), parsed(c.attributes)) << c.attributes;
        EXPECT_EQ(run.at(3), parsed(c.window)) << c.attributes;
    }
}

TEST_F(BackgroundTags, BlackAndWhiteOverwriteTheirFile)
{
    for (const char* tag : {"black", "white"}) {
        // The script's "bg_red" must lose: the tag writes its own name over "file".
        TagRun run(tag, krkrz::parseTagAttributes("file=bg_red time=300"));
        EXPECT_EQ(run.call(scenario_), 1);
        EXPECT_EQ(run.names(), (std::vector<std::string>{tag, "textoff", "fadein", "texton"}));
        const Attributes expected{{"file", tag}, {"time", "300"}};
        EXPECT_EQ(run.at(0), expected) << "written into the command itself";
        EXPECT_EQ(run.at(2), expected);
        // The window command already has the new file name, so the tag overwrites "file" before it
        // copies its attributes. Only "time" is left out.
        EXPECT_EQ(run.at(1), (Attributes{{"file", tag}}));
    }
}

TEST_F(BackgroundTags, CinescoIndexRewrite)
{
    // Without attributes the bars get index 1 and 2, so the upper bar lies one step above the
    // lower one.
    TagRun plainBars("cinesco", {});
    EXPECT_EQ(plainBars.call(scenario_), 1);
    EXPECT_EQ(plainBars.names(), (std::vector<std::string>{"cinesco", "ld_notrans", "ld_notrans"}));
    // Both bars use the same black picture at opposite offsets: the lower one is moved down by 558
    // and the upper one up by as much.
    EXPECT_EQ(plainBars.at(1), (Attributes{{"left", "0"},
                                           {"page", "back"},
                                           {"layer", "cinescoD"},
                                           {"index", "1"},
                                           {"top", "558"},
                                           {"storage", "black"}}));
    EXPECT_EQ(plainBars.at(2), (Attributes{{"left", "0"},
                                           {"page", "back"},
                                           {"layer", "cinescoU"},
                                           {"index", "2"},
                                           {"top", "-558"},
                                           {"storage", "black"}}));

    // The lower bar takes the index and the upper one the index plus 1, so -3 gives -3 and -2.
    // Unreadable text counts as 0, which is not the default of 1 for an absent index. An oversized
    // number stops at 2147483647, and its successor needs more than a signed 32-bit integer.
    const struct {
        const char* tag;
        const char* attributes;
        const char* command;
        const char* lower;
        const char* upper;
    } cases[] = {
        {"cinescoT", "index=5", "ld_notrans", "5", "6"},
        {"cinesco_off", "index=5", "cl_notrans", "5", "6"},
        {"cinesco_offT", "", "cl_notrans", "1", "2"},
        {"cinesco", "index=x", "ld_notrans", "0", "1"},
        {"cinesco", "index=-3", "ld_notrans", "-3", "-2"},
        // The largest index still has a successor.
        {"cinesco", "index=99999999999", "ld_notrans", "2147483647", "2147483648"},
    };
    for (const auto& c : cases) {
        TagRun run(c.tag, krkrz::parseTagAttributes(c.attributes));
        EXPECT_EQ(run.call(scenario_), 1);
        // The "off" tags insert "cl_notrans" for the same two layer names, which is how they find
        // the bars again.
        EXPECT_EQ(run.names(), (std::vector<std::string>{c.tag, c.command, c.command})) << c.tag;
        EXPECT_EQ(run.at(1).at("layer"), "cinescoD") << c.tag;
        EXPECT_EQ(run.at(1).at("index"), c.lower) << c.tag << " " << c.attributes;
        EXPECT_EQ(run.at(2).at("layer"), "cinescoU") << c.tag;
        EXPECT_EQ(run.at(2).at("index"), c.upper) << c.tag << " " << c.attributes;
    }
}

TEST_F(BackgroundTags, BarsComeAndGoOnTheBackPage)
{
    // The last argument lets the inserted commands run too, so this test checks real layers and
    // not just the list.
    TagRun on("cinesco", krkrz::parseTagAttributes("index=7"), false, true);
    EXPECT_EQ(on.call(scenario_), 1);
    const auto lower = stage_.manager().getLayer("cinescoD", 1);
    const auto upper = stage_.manager().getLayer("cinescoU", 1);
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(stage_.manager().getLayer("cinescoD", 0), nullptr) << "back page only";
    // The index becomes the layer's z, and the upper bar again lies one above the lower.
    EXPECT_FLOAT_EQ(lower->z(), 7.0f);
    EXPECT_FLOAT_EQ(upper->z(), 8.0f);
    EXPECT_EQ(lower->positionCode(), 'a');
    EXPECT_EQ(upper->positionCode(), 'a');
    EXPECT_EQ(lower->storage(), "black");

    // No index is given, though the bars were loaded with 7 and 8. They must go all the same,
    // because removal goes by layer name.
    TagRun off("cinesco_offT", {}, false, true);
    EXPECT_EQ(off.call(scenario_), 1);
    EXPECT_EQ(stage_.manager().getLayer("cinescoD", 1), nullptr);
    EXPECT_EQ(stage_.manager().getLayer("cinescoU", 1), nullptr);
}

TEST_F(BackgroundTags, BlackScreenCoversTheScreen)
{
    // A small 16:9 screen keeps the pixel check quick.
    krkrz::Renderer::setWindowSize(640, 360);
    // The layer is built directly and never added to the stage, since the function needs only the
    // layer it is given.
    const auto layer = std::make_shared<krkrz::KAGLayer>(1, "cover");
    KagScenario::setLayerBlackScreen(layer);
    // Covering also hides the layer; showing it is left to whoever asked for the cover.
    EXPECT_FALSE(layer->isVisible());
    const auto texture = layer->getTexture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 640);
    EXPECT_EQ(texture->height(), 360);
    // Real and nominal size agree, so the texture is drawn at scale 1 and one pixel covers one
    // screen pixel.
    EXPECT_EQ(texture->nominalWidth(), 640);
    EXPECT_EQ(texture->nominalHeight(), 360);
    EXPECT_FLOAT_EQ(texture->scale(), 1.0f);
    const std::vector<std::uint8_t> pixels = texture->pixels();
    // The storage may be larger than the picture, so the length is checked against the storage
    // size at four bytes a pixel. The loop below covers any padding as well.
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(texture->storageWidth()) * texture->storageHeight() * 4);
    // Wrong pixels are counted and reported once. A check per pixel could print over 230,000
    // failures for a 640 by 360 picture.
    std::size_t other = 0;
    for (std::size_t at = 0; at < pixels.size(); at += 4) {
        // The conditional applies to the whole chain of comparisons, so a pixel adds 1 at most,
        // however many of its bytes differ. Black is three zero bytes followed by 0xFF.
        other += pixels[at] != 0 || pixels[at + 1] != 0 || pixels[at + 2] != 0 || pixels[at + 3] != 0xFF ? 1 : 0;
    }
    EXPECT_EQ(other, 0u) << "every pixel opaque black";
}

TEST_F(BackgroundTags, BlackScreenWithoutBufferLeavesTheLayer)
{
    // A screen whose pixels the allocator cannot supply.
    krkrz::Renderer::setWindowSize(65536, 65536);
    const auto layer = std::make_shared<krkrz::KAGLayer>(1, "cover");
    // A small picture put on beforehand, to show afterwards whether the failed call touched the
    // layer.
    const auto before = std::make_shared<krkrz::ComponentTexture>("ev_a", 4, 4);
    layer->setImageTexture(before, 0, 0);
    CapturingSink sink;
    KagScenario::setLayerBlackScreen(layer);
    // On success the layer ends up hidden, so staying visible means a failure is noticed before
    // anything on the layer is changed.
    EXPECT_TRUE(layer->isVisible());
    // A pointer comparison: the very same texture must still be there.
    EXPECT_EQ(layer->getTexture(0), before);
    EXPECT_TRUE(sink.contains("setLayerBlackScreen"));
}

// The presets over a configuration whose rule keys name distinct pictures,
// so that each step shows which key it used.
class PresetTags : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each key names a different picture, so a preset that looks up the wrong key gives a
        // visibly wrong rule. The configuration is shared, which is why TearDown releases it.
        krkrz::KAGConfig::loadText(R"({"rule": {"RULE_SHUTTER_FROM_L": "shutter_l", "RULE_SHUTTER_FROM_B": "shutter_b",
            "RULE_SHUTTER_FROM_T": "shutter_t", "RULE_CURTAIN_FROM_L": "curtain_l", "RULE_RUN": "run"}})",
                                   "KAGConfig.json");
        // The current picture of the presets that reveal it again.
        LayerStateAccess::setStorage(*stage_.manager().foreBase(), "bg_now.webp");
    }
    void TearDown() override { krkrz::KAGConfig::release(); }

    KagStageSnapshot stage_;
    KagScenario scenario_{"presets.ks", KagScenario::kNoStartLine, {}};
};

TEST_F(PresetTags, SequenceTable)
{
    // Each row is one preset: a cover to black, a wait, and a reveal, in that order. The reveal is
    // a "bg" in the i2i, i2o and pasttime rows and a "fadein" in the a2a and turnaround rows.
    const struct {
        const char* tag;
        // The first "i2i" row gives a time, rule and vague of its own, to show that the preset
        // overwrites all three. "a2a" and "turnaround" use fixed values in the inserted commands
        // and leave a given time as it was.
        const char* given;
        // The cover's values are separate from those of the reveal: "i2o" covers in 1000 but
        // reveals in 1500.
        const char* cover; // "name key=value..."
        const char* hold;
        const char* reveal;
        // In the i2i and i2o rows this equals the reveal, as the preset rewrites its own
        // attributes and passes them on. Their T forms add "texton=false", which thus reaches the
        // "bg". "a2aT" writes it into itself only, and "pasttimeT" does not write it at all.
        const char* after; // the preset's own attributes afterwards
    } cases[] = {
        {"i2i", "storage=bg_blue time=300 rule=old vague=7", "fadein file=black time=1000 rule=shutter_l vague=128",
         "1000", "bg storage=bg_blue time=1000 rule=shutter_l vague=128",
         "storage=bg_blue time=1000 rule=shutter_l vague=128"},
        {"i2iT", "storage=bg_blue", "fadein file=black time=1000 rule=shutter_l vague=128", "1000",
         "bg storage=bg_blue texton=false time=1000 rule=shutter_l vague=128",
         "storage=bg_blue texton=false time=1000 rule=shutter_l vague=128"},
        {"i2i_fast", "storage=bg_blue", "fadein file=black time=400 rule=shutter_l vague=128", "600",
         "bg storage=bg_blue time=400 rule=shutter_l vague=128", "storage=bg_blue time=400 rule=shutter_l vague=128"},
        {"i2i_fastT", "storage=bg_blue", "fadein file=black time=400 rule=shutter_l vague=128", "600",
         "bg storage=bg_blue texton=false time=400 rule=shutter_l vague=128",
         "storage=bg_blue texton=false time=400 rule=shutter_l vague=128"},
        {"i2o", "storage=bg_blue", "fadein file=black time=1000 rule=curtain_l vague=128", "1000",
         "bg storage=bg_blue time=1500 rule=curtain_l vague=128", "storage=bg_blue time=1500 rule=curtain_l vague=128"},
        {"i2oT", "storage=bg_blue", "fadein file=black time=1000 rule=curtain_l vague=128", "1000",
         "bg storage=bg_blue texton=false time=1500 rule=curtain_l vague=128",
         "storage=bg_blue texton=false time=1500 rule=curtain_l vague=128"},
        {"i2o_curtain", "storage=bg_blue", "fadein file=black time=1000 rule=curtain_l vague=128", "1000",
         "bg storage=bg_blue time=1500 rule=curtain_l vague=128", "storage=bg_blue time=1500 rule=curtain_l vague=128"},
        {"i2o_fast", "storage=bg_blue", "fadein file=black time=800 rule=curtain_l vague=128", "600",
         "bg storage=bg_blue time=900 rule=curtain_l vague=128", "storage=bg_blue time=900 rule=curtain_l vague=128"},
        {"i2o_fastT", "storage=bg_blue", "fadein file=black time=800 rule=curtain_l vague=128", "600",
         "bg storage=bg_blue texton=false time=900 rule=curtain_l vague=128",
         "storage=bg_blue texton=false time=900 rule=curtain_l vague=128"},
        {"a2a", "file=ev_a time=300", "fadein file=black time=800 rule=run vague=96", "1500",
         "fadein file=ev_a time=1000 rule=shutter_l vague=128", "file=ev_a time=300"},
        {"a2aT", "file=ev_a", "fadein file=black time=800 rule=run vague=96", "1500",
         "fadein file=ev_a time=1000 rule=shutter_l vague=128", "file=ev_a texton=false"},
        {"a2a_fast", "file=ev_a time=300", "blackout time=800 rule=shutter_b vague=128", "1300",
         "fadein file=ev_a time=800 rule=shutter_l vague=128", "file=ev_a time=800"},
        {"a2a_fastT", "file=ev_a", "blackout time=800 rule=shutter_b vague=128", "1300",
         "fadein file=ev_a time=800 rule=shutter_l vague=128", "file=ev_a texton=false time=800"},
        {"turnaround", "storage=bg_blue time=300", "blackout time=700 rule=shutter_b vague=128", "700",
         "fadein file=bg_now time=700 rule=shutter_b vague=128", "storage=bg_blue time=300"},
        {"pasttime", "texton=false", "blackout time=800 method=crossfade vague=128", "1000",
         "bg file=bg_now time=800 rule=shutter_b vague=128 texton=false", "texton=false"},
        {"pasttimeT", "", "blackout time=800 method=crossfade vague=128", "1000",
         "bg file=bg_now time=800 rule=shutter_b vague=128", ""},
        {"pasttime_long", "storage=ignored", "blackout time=1200 method=crossfade vague=128", "1700",
         "bg file=bg_now time=1200 rule=shutter_t vague=128", "storage=ignored"},
    };
    // Cuts a step at its first blank into command name and attributes. A step without a blank
    // would be read a second time as attributes, so each row must have at least one.
    const auto split = [](const char* step) {
        const std::string text(step);
        const std::size_t blank = text.find(' ');
        return std::make_pair(text.substr(0, blank), parsed(text.substr(blank + 1).c_str()));
    };
    for (const auto& c : cases) {
        TagRun run(c.tag, krkrz::parseTagAttributes(c.given));
        EXPECT_EQ(run.call(scenario_), 1) << c.tag;
        const auto [coverName, cover] = split(c.cover);
        const auto [revealName, reveal] = split(c.reveal);
        // Fatal, because the checks below take commands 1 to 3 by index.
        ASSERT_EQ(run.names(), (std::vector<std::string>{c.tag, coverName, "wait", revealName})) << c.tag;
        EXPECT_EQ(run.at(1), cover) << c.tag;
        // The wait is the same in each preset except for its length.
        EXPECT_EQ(run.at(2), (Attributes{{"time", c.hold}, {"canskip", "0"}, {"elapreset", "true"}})) << c.tag;
        EXPECT_EQ(run.at(3), reveal) << c.tag;
        // Read after the run, so it shows what the preset wrote into its own command.
        EXPECT_EQ(run.at(0), parsed(c.after)) << c.tag;
    }
}

TEST_F(PresetTags, A2aWithoutFileGetsEmptyFile)
{
    // One plain and one fast T form, to cover both ways the preset's own attributes are rewritten.
    for (const char* tag : {"a2a", "a2a_fastT"}) {
        TagRun run(tag, {});
        run.call(scenario_);
        ASSERT_EQ(run.names().size(), 4u);
        EXPECT_EQ(run.at(0).count("file"), 1u) << tag << ": the preset now holds an empty file";
        EXPECT_EQ(run.at(0).at("file"), "");
        // The reveal gets the key too, with an empty value, so a later step finds "file" present.
        EXPECT_EQ(run.at(3).at("file"), "") << tag;
    }
}

TEST_F(PresetTags, MissingRuleKeyAndPictureGiveEmptyTexts)
{
    // Replaces the configuration from SetUp by one without the shutter key that "turnaround" uses
    // for both cover and reveal.
    krkrz::KAGConfig::loadText(R"({"rule": {"RULE_RUN": "run"}})", "KAGConfig.json");
    // Takes away the current picture's name as well, which the reveal would otherwise show again.
    stage_.manager().foreBase()->setStorageName(nullptr);
    TagRun run("turnaround", {});
    EXPECT_EQ(run.call(scenario_), 1);
    // at() throws on a missing key, so this also proves that the rule is written as an empty text
    // and not left out.
    EXPECT_EQ(run.at(1).at("rule"), "");
    EXPECT_EQ(run.at(3).at("rule"), "");
    EXPECT_EQ(run.at(3).at("file"), "");
}

// The presets' direct call of the text window's hide, on the module's
// window made by its first picture and fully shown.
class PresetTextWindow : public PresetTags {
protected:
    void SetUp() override
    {
        // The base comes first and the window second; TearDown closes them in the opposite order.
        PresetTags::SetUp();
        kag_text_window_module::openTextWindow(kStart);
        // Plain pointers into layers owned by the module, good only until the window is closed in
        // TearDown.
        text_ = Kag::textLayer().get();
        window_ = Kag::windowImageLayer().get();
        // A fatal failure in SetUp keeps the test body from running, so the body may use both
        // pointers unchecked. TearDown still runs.
        ASSERT_NE(text_, nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override
    {
        kag_text_window_module::closeTextWindow();
        PresetTags::TearDown();
    }

    krkrz::KAGTextLayer* text_ = nullptr;
    krkrz::KAGLayer* window_ = nullptr;
};

TEST_F(PresetTextWindow, HiddenPerFamily)
{
    // The hide lasts 300 unless a time is given. While skipping, the i2i, i2o and a2a families
    // leave the window alone, but turnaround and pasttime hide it at once, with a length of 0.
    // "i2i time=500" fades for 500 although the preset then sets its time to 1000, whereas
    // "a2a_fast time=300" fades for 800, the time it writes into itself.
    const struct {
        const char* tag;
        const char* given;
        bool skipping;
        std::int32_t fadeOutEnd; // after kStart; -1: the window is not touched
        int logLines;            // of the preset, written by the hide
    } cases[] = {
        {"i2i", "storage=bg_blue", false, 300, 1},
        {"i2i", "storage=bg_blue time=500", false, 500, 1},
        {"i2i", "storage=bg_blue", true, -1, 0},
        {"i2o", "storage=bg_blue", false, 300, 2},
        {"i2o_fastT", "storage=bg_blue", true, -1, 0},
        {"a2a", "file=ev_a time=500", false, 500, 1},
        {"a2a_fast", "file=ev_a time=300", false, 800, 1},
        {"a2aT", "file=ev_a", true, -1, 0},
        {"turnaround", "", true, 0, 1},
        {"turnaround", "time=250", false, 250, 1},
        {"pasttime", "", true, 0, 1},
        {"pasttime_long", "", false, 300, 1},
    };
    // The log lines are counted below, so the threshold has to let information messages through.
    const ScopedLogThreshold info(orlet::OlLogLevel::Info);
    for (const auto& c : cases) {
        // All rows share one window, so the fade times of the row before are wiped first. An end
        // still at 0 after the run then means the window was not touched.
        layerLocal(*text_).fadeoutstart_ = layerLocal(*text_).fadeoutend_ = 0;
        layerLocal(*window_).fadeoutstart_ = layerLocal(*window_).fadeoutend_ = 0;
        // Makes both layers visible again, as the row before may have started to hide them.
        text_->setOpacity(255);
        window_->setOpacity(200);
        // A new sink for each row, so the count starts at 0.
        CapturingSink sink;
        TagRun run(c.tag, krkrz::parseTagAttributes(c.given), c.skipping);
        EXPECT_EQ(run.call(scenario_), 1);
        const std::string what = std::string(c.tag) + " " + c.given + (c.skipping ? " skipping" : "");
        // A row with 0 expects exactly kStart, and a row with -1 expects the 0 set above. Both
        // layers must end their fade at the same moment.
        EXPECT_EQ(layerLocal(*text_).fadeoutend_, c.fadeOutEnd < 0 ? 0 : kStart + c.fadeOutEnd) << what;
        EXPECT_EQ(layerLocal(*window_).fadeoutend_, c.fadeOutEnd < 0 ? 0 : kStart + c.fadeOutEnd) << what;
        int lines = 0;
        for (const std::string& text : sink.texts()) {
            // The blank after the name keeps "@i2i" from also matching a line of "@i2i_fast".
            lines += text.find("@" + std::string(c.tag) + " ") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(lines, c.logLines) << what;
    }
}

} // namespace
} // namespace dravel::test::compositetags
