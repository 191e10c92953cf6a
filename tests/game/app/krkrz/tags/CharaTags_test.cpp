// The character layer tags: the tint colour and its byte order, the layer
// "ld_notrans" chooses and how it places it (or leaves it with "replace"),
// the full stage, and the commands the composite tags insert behind
// themselves with their transition defaults.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "../KagStageSnapshot.h"
#include "../KagTagRun.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/tags/KAGCharaTagRules.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"

namespace dravel::test::charatags {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using kag::KagStageSnapshot;
using kag::KagTagRun;
using krkrz::KAGAttributeMap;
using krkrz::KAGLayer;
using krkrz::KagScenario;

// Page number of the back page, where these tests look for the layers that "ld_notrans" creates or
// fills.
constexpr std::int32_t kBack = 1;

// Googletest builds a new fixture for each test, so no test sees another's scenario_. The stage is
// declared first, which means it is built before the scenario and destroyed after it.
class CharaTags : public ::testing::Test {
protected:
    // Runs "ld_notrans" once; built-in pictures arrive at once.
    std::int32_t load(KAGAttributeMap attributes)
    {
        // The 0 passed to call() is the elapsed time of a command's first call.
        KagTagRun run("ld_notrans", std::move(attributes));
        return run.call(scenario_, 0);
    }

    // A name that is not on the back page gives null. Tests that dereference the result at once
    // rely on the load just before them having put the layer there.
    std::shared_ptr<KAGLayer> back(const char* name) { return stage_.manager().getLayer(name, kBack); }

    // Counts the whole layer set, so comparing the number before and after a load shows whether
    // the tag created a layer.
    std::size_t layerCount() const { return stage_.manager().layerSet()->layers().size(); }

    KagStageSnapshot stage_;
    KagScenario scenario_{"chara.ks", KagScenario::kNoStartLine, {}};
};

TEST_F(CharaTags, ColourFormatsTable)
{
    struct Case {
        const char* color;
        const char* format; // null: absent
        bool playMode;
        std::uint32_t expected;
    };
    // The result has opacity in its top byte. "abgr" leaves the number as written, while "argb"
    // exchanges the first and third colour bytes: 0x80FF0000 becomes 0x800000FF, with 80 and the
    // middle byte staying put. With no usable format, play mode reads as "argb" and the other mode
    // as "abgr". Text that is not a number still counts as a colour, with value 0.
    const Case cases[] = {
        {"0x80FF0000", "abgr", true, 0x80FF0000u},
        {"0x80FF0000", "argb", false, 0x800000FFu},
        {"0x80FF0000", nullptr, false, 0x80FF0000u},
        {"0x80FF0000", nullptr, true, 0x800000FFu},
        {"0x80FF0000", "ARGB", true, 0x800000FFu}, // another word behaves as none
        {"0x80FF0000", "ARGB", false, 0x80FF0000u},
        {"0X10", "abgr", false, 0u}, // only a lower-case x reads hexadecimal
        {"0x", "abgr", false, 0u},
        {"0x1234567890", "abgr", false, 0x34567890u}, // the low 32 bits of a long run
        {"255", "abgr", false, 255u},
        {"-1", "abgr", false, 0xFFFFFFFFu},
        {"4294967296", "abgr", false, 0u}, // decimal keeps the low 32 bits too
        {"2164260863", "abgr", false, 0x80FFFFFFu},
        {"blue", "abgr", false, 0u},
    };
    for (const Case& c : cases) {
        KAGAttributeMap attributes{{"color", c.color}};
        // A null format leaves the key out altogether, which is a different input from an empty or
        // unknown word.
        if (c.format != nullptr) attributes.insert_or_assign("colorfmt", c.format);
        const std::optional<std::uint32_t> colour = krkrz::readCharaColour(attributes, c.playMode);
        // This has to be the fatal check: dereferencing an empty optional on the next line would
        // be undefined.
        ASSERT_TRUE(colour.has_value()) << c.color;
        EXPECT_EQ(*colour, c.expected) << c.color << " " << (c.format ? c.format : "-") << " " << c.playMode;
    }
    // Only a missing "color" gives no value. That keeps "no colour asked for" apart from a colour
    // that reads as 0, such as "blue" in the table.
    EXPECT_FALSE(krkrz::readCharaColour({{"colorfmt", "abgr"}}, true).has_value());
}

TEST_F(CharaTags, ColourTopByteIsOpacity)
{
    // A half-transparent white silhouette on a created layer, whatever
    // "opacity" said.
    ASSERT_EQ(load({{"layer", "7"}, {"storage", "white"}, {"color", "0x80FFFFFF"}, {"opacity", "255"}}), 1);
    const auto seven = back("7");
    ASSERT_NE(seven, nullptr);
    // The colour's top byte 0x80 is 128 and beats the "opacity" of 255 given with it.
    EXPECT_EQ(seven->opacity(), 128);
    EXPECT_TRUE(seven->hasSilhouette());
    // The silhouette keeps only the low 24 bits; the alpha byte has already gone into the layer's
    // opacity.
    EXPECT_EQ(layerLocal(*seven).silhouettecolor_, 0x00FFFFFFu);

    // A decimal value without an alpha byte gives opacity 0.
    ASSERT_EQ(load({{"layer", "8"}, {"storage", "white"}, {"color", "65280"}, {"colorfmt", "abgr"}}), 1);
    // 65280 is 0x0000FF00, so the top byte, and with it the opacity, is 0.
    EXPECT_EQ(back("8")->opacity(), 0);
    EXPECT_EQ(layerLocal(*back("8")).silhouettecolor_, 0x00FF00u);

    // Without "color" the "opacity" holds and no silhouette is set.
    ASSERT_EQ(load({{"layer", "9"}, {"storage", "white"}, {"opacity", "77"}}), 1);
    EXPECT_EQ(back("9")->opacity(), 77);
    EXPECT_FALSE(back("9")->hasSilhouette());

    // An existing layer found by name takes the colour's opacity but not
    // its silhouette.
    ASSERT_EQ(load({{"layer", "9"}, {"storage", "white"}, {"color", "0x40000000"}}), 1);
    // Layer "9" was made by the load before, so this one finds it by name. 0x40 replaces the 77
    // set there.
    EXPECT_EQ(back("9")->opacity(), 0x40);
    EXPECT_FALSE(back("9")->hasSilhouette());
}

TEST_F(CharaTags, ReplaceKeepsPlacement)
{
    // Created ahead of the tag, so that both loads find an existing layer. Reading everything
    // through this one pointer also shows that the tag refills the same object and does not put a
    // new one in its place.
    const auto layer = Kag::createLayer("2");
    ASSERT_EQ(load({{"layer", "2"}, {"storage", "white"}, {"pos", "l"}, {"opacity", "100"}, {"index", "42"}}), 1);
    EXPECT_EQ(layer->positionCode(), 'l');
    // The coordinates are taken from the first load and not written as numbers, so the comparison
    // holds wherever "pos=l" puts the picture.
    const float x = layer->x();
    const float y = layer->y();

    // Each placement attribute here differs from what the layer holds (l to r, 100 to 10, 42 to 5,
    // 1.0 to 2.0), so if "replace" let one through, a check below would fail.
    ASSERT_EQ(load({{"layer", "2"},
                    {"storage", "black"},
                    {"replace", "1"},
                    {"pos", "r"},
                    {"opacity", "10"},
                    {"index", "5"},
                    {"magnify", "2.0"}}),
              1);
    EXPECT_EQ(layer->storage(), "black") << "the new picture is shown";
    // This compares pointers, so the layer must hold the shared black texture itself and not an
    // equal copy.
    EXPECT_EQ(layer->getTexture(0), krkrz::ComponentTexture::makeBlack());
    EXPECT_EQ(layer->positionCode(), 'l');
    EXPECT_FLOAT_EQ(layer->x(), x);
    EXPECT_FLOAT_EQ(layer->y(), y);
    EXPECT_EQ(layer->opacity(), 100);
    // "index" ends up as the layer's z; the 42 of the first load survives the 5 given with
    // "replace".
    EXPECT_FLOAT_EQ(layer->z(), 42.0f);
    EXPECT_FLOAT_EQ(layer->zoom(), 1.0f);

    // The same without "replace" places it anew.
    ASSERT_EQ(load({{"layer", "2"},
                    {"storage", "white"},
                    {"pos", "r"},
                    {"opacity", "10"},
                    {"index", "5"},
                    {"magnify", "2.0"}}),
              1);
    EXPECT_EQ(layer->positionCode(), 'r');
    EXPECT_EQ(layer->opacity(), 10);
    EXPECT_FLOAT_EQ(layer->z(), 5.0f);
    EXPECT_FLOAT_EQ(layer->zoom(), 2.0f);
}

TEST_F(CharaTags, LayerChoiceAndPlacement)
{
    // Without "layer", layer mode 0 takes the position's layer.
    stage_.manager().storymode_ = 0;
    // The position "lc" has to lead to the layer named "2", with no layer name given.
    ASSERT_EQ(load({{"pos", "lc"}, {"storage", "white"}}), 1);
    const auto leftCentre = back("2");
    ASSERT_NE(leftCentre, nullptr);
    EXPECT_EQ(leftCentre->storage(), "white");
    // The capital L is the code of "lc"; plain "l" gives a small l, so case carries meaning in
    // these codes.
    EXPECT_EQ(leftCentre->positionCode(), 'L');
    // Once the picture is in, no character layer may be left pending on the scenario.
    EXPECT_EQ(scenario_.pendingCharaLayer(), nullptr);

    // "file" wins over "storage"; "left"/"top" place by coordinates.
    ASSERT_EQ(load({{"layer", "5"}, {"storage", "white"}, {"file", "black"}, {"left", "120"}, {"top", "30"}}), 1);
    const auto five = back("5");
    EXPECT_EQ(five->storage(), "black");
    // Code 0 marks a layer placed by coordinates, without a named position; the placement mode 2
    // below goes with it.
    EXPECT_EQ(five->positionCode(), 0);
    EXPECT_EQ(five->placementMode(), 2);
    EXPECT_FLOAT_EQ(five->y(), 30.0f);

    // The bars and the superpose layer take their own codes; a bar ignores
    // the quake.
    ASSERT_EQ(load({{"layer", "superpose"}, {"storage", "white"}}), 1);
    EXPECT_EQ(back("superpose")->positionCode(), 's');
    ASSERT_EQ(load({{"layer", "cinescoU"}, {"storage", "black"}}), 1);
    EXPECT_EQ(back("cinescoU")->positionCode(), 'a');
}

TEST_F(CharaTags, FullStageWarnsAndLoadsNothing)
{
    // Takes the names "0" to "39", which leaves the tag no free name to hand out.
    for (int index = 0; index < 40; ++index) {
        Kag::createLayer(std::to_string(index));
    }
    // Counted after the filling loop, so it already includes those forty layers.
    const std::size_t before = layerCount();
    ScopedLogThreshold threshold(200);
    CapturingSink sink;
    // An empty "layer" asks for any free name, unlike an absent one. The tag returns 1 here as it
    // does on success, so the failure shows only in the log and in the unchanged layer count.
    EXPECT_EQ(load({{"layer", ""}, {"storage", "white"}}), 1);
    EXPECT_EQ(layerCount(), before);
    EXPECT_EQ(scenario_.pendingCharaLayer(), nullptr);
    EXPECT_TRUE(sink.contains("[KAGParserTagMirel:"));
    EXPECT_TRUE(sink.contains("failed to create new back layer: layer is full"));
    EXPECT_TRUE(sink.contains("Dump current layer info --------"));

    // Without "layer", layer mode 1 needs a free name for a new character
    // too: a warning of its own, nothing loaded.
    stage_.manager().storymode_ = 1;
    // Both warnings end in the same dump line. Without clearing, the text of the first would
    // satisfy the second check.
    sink.clear();
    EXPECT_EQ(load({{"storage", "white"}}), 1);
    EXPECT_EQ(layerCount(), before);
    EXPECT_TRUE(sink.contains("failed to get back chara layer"));
    EXPECT_TRUE(sink.contains("Dump current layer info --------"));

    // One name freed: the empty "layer" takes it.
    Kag::removeLayer(back("17"));
    // "17" is the only gap among the forty names, so the choice is forced and can be checked by
    // name.
    EXPECT_EQ(load({{"layer", ""}, {"storage", "white"}}), 1);
    ASSERT_NE(back("17"), nullptr);
    EXPECT_EQ(back("17")->storage(), "white");
}

// The inserted commands of a composite tag, each as its name followed by
// its attributes.
std::vector<std::string> expand(KagScenario& scenario, const char* tag, KAGAttributeMap attributes)
{
    KagTagRun run(tag, std::move(attributes));
    // Limits the run to the tag under test, so that the inserted commands stay in the list as they
    // were written.
    run.only(tag);
    // Not a fatal assertion, because googletest allows those only in functions that return void.
    EXPECT_EQ(run.call(scenario, 0), 1) << tag;
    std::vector<std::string> lines;
    const auto& commands = run.schedule().commands();
    // The first command is the tag itself, so listing starts at the second.
    for (auto it = std::next(commands.begin()); it != commands.end(); ++it) {
        std::string line = (*it)->name;
        // The map hands out its keys in sorted order. The expected texts must therefore list
        // attributes alphabetically, whatever order the test gave them in.
        for (const auto& [key, value] : (*it)->attributes()) {
            line += " " + key + "=" + value;
        }
        lines.push_back(line);
    }
    return lines;
}

TEST_F(CharaTags, CompositesInsertInOrderWithDefaults)
{
    using Lines = std::vector<std::string>;
    // The loading command gets the attributes as given; only the transition command has missing
    // ones filled in, with crossfade, 300 and 128.
    EXPECT_EQ(expand(scenario_, "ld", {{"pos", "c"}, {"storage", "chr_green"}}),
              (Lines{"ld_notrans pos=c storage=chr_green",
                     "transex_w method=crossfade pos=c storage=chr_green time=300 vague=128"}));
    // A given time and method survive, and only the missing "vague" is added.
    EXPECT_EQ(
        expand(scenario_, "ld_auto", {{"storage", "a"}, {"time", "500"}, {"method", "wave"}}),
        (Lines{"ld_notrans method=wave storage=a time=500", "transex_w method=wave storage=a time=500 vague=128"}));
    EXPECT_EQ(expand(scenario_, "cl", {{"layer", "3"}}),
              (Lines{"cl_notrans layer=3", "transex_w layer=3 method=crossfade time=300 vague=128"}));
    // "fg" adds the transition only when its attributes ask for one. Neither a plain storage, nor
    // "vague=0", nor the exact word "false" in "trans" does.
    EXPECT_EQ(expand(scenario_, "fg", {{"storage", "a"}}), (Lines{"ld_notrans storage=a"}));
    EXPECT_EQ(expand(scenario_, "fg", {{"storage", "a"}, {"vague", "0"}}), (Lines{"ld_notrans storage=a vague=0"}));
    EXPECT_EQ(expand(scenario_, "fg", {{"storage", "a"}, {"trans", "false"}}),
              (Lines{"ld_notrans storage=a trans=false"}));
    EXPECT_EQ(
        expand(scenario_, "fg", {{"storage", "a"}, {"trans", "no"}}),
        (Lines{"ld_notrans storage=a trans=no", "transex_w method=crossfade storage=a time=300 trans=no vague=128"}));
    EXPECT_EQ(expand(scenario_, "clfg", {{"layer", "3"}}), (Lines{"cl_notrans layer=3"}));
    EXPECT_EQ(expand(scenario_, "clfg", {{"layer", "3"}, {"vague", "64"}}),
              (Lines{"cl_notrans layer=3 vague=64", "transex_w layer=3 method=crossfade time=300 vague=64"}));

    // "chgfg" splits the storage at commas, passes over the empty part and loads each picture by
    // itself. The transition still carries the unsplit text.
    EXPECT_EQ(expand(scenario_, "chgfg", {{"storage", "a,,b"}}),
              (Lines{"ld_notrans storage=a", "ld_notrans storage=b",
                     "transex_w method=crossfade storage=a,,b time=300 vague=128"}));
    EXPECT_EQ(expand(scenario_, "chgfg", {{"storage", "a"}, {"rule", "r1"}, {"backlaymode", "2"}}),
              (Lines{"backlay backlaymode=2", "ld_notrans backlaymode=2 rule=r1 storage=a",
                     "transex_w backlaymode=2 method=crossfade rule=r1 storage=a time=300 vague=128"}));
    // Without a storage there is still one load. An absent "backlaymode" is passed on as an empty
    // value, and a given time of 0 is not taken for a missing one.
    EXPECT_EQ(expand(scenario_, "chgfg", {{"pos", "l"}, {"time", "0"}}),
              (Lines{"backlay backlaymode=", "ld_notrans pos=l time=0",
                     "transex_w method=crossfade pos=l time=0 vague=128"}));
}

TEST_F(CharaTags, TransitionAttributesTable)
{
    // The rule differs by key: "rule" and "method" must be non-empty, "time" need only be present,
    // "trans" must not be exactly "false", and "vague" must read as a number other than 0. So "x"
    // counts as 0, while a number too large to hold still counts as set.
    const std::pair<KAGAttributeMap, bool> cases[] = {
        {{}, false},
        {{{"storage", "a"}}, false},
        {{{"trans", "false"}}, false},
        {{{"trans", "False"}}, true},
        {{{"trans", ""}}, true},
        {{{"rule", ""}}, false},
        {{{"rule", "r"}}, true},
        {{{"method", ""}}, false},
        {{{"method", "crossfade"}}, true},
        {{{"time", ""}}, true},
        {{{"vague", "0"}}, false},
        {{{"vague", "x"}}, false},
        {{{"vague", "-3"}}, true},
        {{{"vague", "99999999999999999999"}}, true},
    };
    for (const auto& [attributes, expected] : cases) {
        // An empty map has no first element to name, so a blank pair stands in for the failure
        // message. Both branches give a temporary, which the const reference keeps alive until the
        // end of the pass.
        const auto& [key, value] =
            attributes.empty() ? std::pair<const std::string, std::string>{"", ""} : *attributes.begin();
        EXPECT_EQ(krkrz::hasTransitionAttributes(attributes), expected) << key << "=" << value;
    }
}

} // namespace
} // namespace dravel::test::charatags
