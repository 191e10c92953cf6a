// The layer set tags: the commands "rep", "ldall", "superpose" and "redraw"
// insert behind themselves, the tint "fillcolor" puts on a base layer, the
// overlay layer's release and removal, "cl_fadein", the window frame during
// a fade and the position test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../KagStageSnapshot.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGRepLists.h"
#include "game/app/krkrz/tags/KAGStoryTags.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace dravel::test::layersettags {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using kag::KagStageSnapshot;
using krkrz::KAGAttributeMap;
using krkrz::KAGLayer;
using krkrz::KagScenario;
using krkrz::ScenarioData;
using Attributes = std::map<std::string, std::string>;
using Names = std::vector<std::string>;

// Runs the layer set tags on a real stage and checks either the commands they insert or the layer
// state they leave. Tags that insert go through TagRun, whose schedule runs the tag alone, so the
// inserted commands can be read back in order. Tags that act on layers directly are called through
// their handler pointer on the fixture's scenario. The stage, clock, window size and text window
// are shared module state, so the fixture sets them before a test and resets them after it.
// Expected fade times are counted from this clock value.
constexpr std::int32_t kStart = 604800000;

// Expected attributes are written as tag text and read by the parser the tags use. The ordered map
// makes a comparison depend on names and values, not on the order they were written in.
Attributes parsed(const char* text)
{
    const KAGAttributeMap attributes = krkrz::parseTagAttributes(text);
    return Attributes(attributes.begin(), attributes.end());
}

// One tag in a span of its own, called once; what it inserts stays unrun.
class TagRun {
public:
    TagRun(const char* name, const char* attributes, bool skipping = false)
        : command_(std::make_shared<ScenarioData>(name, krkrz::parseTagAttributes(attributes))),
          span_(std::make_unique<krkrz::kscmd::HasTime>(10, command_, 0)),
          schedule_(span_.get(), skipping, 0)
    {
        // The filter compares addresses, not names, so an inserted command is held back even if it
        // bears the tag's own name. The raw pointer stays valid because command_ lives as long as
        // the schedule.
        schedule_.setFilter([tag = command_.get()](const ScenarioData& data) { return &data == tag; });
    }

    // Hands back the result of one pass through the schedule; the tests expect 1 for a finished
    // tag. The step record and the running flag are needed for the call and then dropped.
    std::int32_t call(KagScenario& scenario)
    {
        krkrz::KagStepRecord step;
        bool running = false;
        return schedule_.exec(&step, scenario, nullptr, 0, 16, running);
    }

    // Entry 0 is the tag itself and the inserted commands follow in schedule order, so a test sees
    // both what was inserted and where.
    Names names()
    {
        Names names;
        for (const auto& command : schedule_.commands()) {
            names.push_back(command->name);
        }
        return names;
    }

    // The attributes of the command at `index` (0 is the tag itself).
    Attributes at(std::size_t index)
    {
        // The index is not checked: it must be below names().size(), or std::next walks past the
        // end of the list. Tests with a variable count assert the size first.
        const auto& command = *std::next(schedule_.commands().begin(), static_cast<std::ptrdiff_t>(index));
        return Attributes(command->attributes().begin(), command->attributes().end());
    }

private:
    // The order of these three members matters. The span is built from the command and the
    // schedule from a raw pointer to the span, so they must be constructed in this order;
    // destruction runs the other way and ends the schedule first.
    std::shared_ptr<ScenarioData> command_;
    std::unique_ptr<krkrz::kscmd::HasTime> span_;
    krkrz::SubSchedule schedule_;
};

// The stage as found is put back afterwards; the text window is made fresh.
class LayerSetTags : public ::testing::Test {
protected:
    void SetUp() override
    {
        krkrz::Renderer::setWindowSize(800, 600);
        krkrz::StoryFrameState::instance().reset();
        Kag::moduleState().stage = krkrz::KagStageState();
        Kag::setNow(kStart);
        // The window is made after the stage state is replaced, so that it starts from the fresh
        // state. window_ is a borrowed raw pointer and must not be used after TearDown.
        Kag::setTextWindowImage("", nullptr);
        window_ = Kag::windowImageLayer().get();
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override
    {
        // The module's layers, stage state, window size and clock outlive the fixture, so they are
        // put back here or the next test would start from them.
        Kag::moduleState().textLayer.reset();
        Kag::moduleState().windowLayer.reset();
        Kag::moduleState().stage = krkrz::KagStageState();
        krkrz::Renderer::setWindowSize(800, 600);
        Kag::setNow(0);
    }

    void run(const char* name)
    {
        ScenarioData tag(name, {});
        // The handler is a pointer to a KagScenario member function stored in the tag data, hence
        // the call syntax. A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ((scenario_.*tag.handler)(nullptr, &tag, 0), 1);
    }

    // A picture layer showing `storage` at position `code`.
    static std::shared_ptr<KAGLayer> picture(const char* name, std::int32_t page, const char* storage,
                                             std::uint16_t code)
    {
        // Page 0 is the fore page and page 1 the back page. The position code is the character of
        // the position word, such as 'c' for the centre.
        auto layer = KagStageSnapshot::add(name, page);
        layer->setStorageName(storage);
        layer->setPositionCode(code);
        return layer;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it sees the stage
    // before the fixture changes anything.
    KagStageSnapshot stage_;
    KagScenario scenario_{"rep.ks", KagScenario::kNoStartLine, {}};
    KAGLayer* window_ = nullptr;
};

TEST_F(LayerSetTags, RepKeepsCharacterAtPosition)
{
    picture("7", 1, "chr_green", 'c');
    picture("5", 1, "chr_blue", 'l');
    picture("6", 1, "chr_gone", 'r');
    // The back page holds green at c, blue at l and gone at r, and the tag asks for green at c and
    // blue at r. Green keeps layer 7. Blue moves to the layer of r, so its old layer 5 is cleared,
    // and layer 6 is cleared because its picture is not in the list.
    TagRun run("rep", "storages=chr_green,chr_blue poss=c,r backlaymode=1 time=500");
    EXPECT_EQ(run.call(scenario_), 1);
    EXPECT_EQ(run.names(),
              (Names{"rep", "backlay", "cl_notrans", "cl_notrans", "ld_notrans", "ld_notrans", "transex_w"}));
    EXPECT_EQ(run.at(1), parsed("backlaymode=1"));
    EXPECT_EQ(run.at(2), parsed("layer=5"));
    EXPECT_EQ(run.at(3), parsed("layer=6"));
    // The character in the centre keeps its layer; the one at the wrong
    // place goes to the position's layer.
    EXPECT_EQ(run.at(4), parsed("index=1000 storage=chr_green layer=7 pos=c"));
    EXPECT_EQ(run.at(5), parsed("index=1000 storage=chr_blue layer=1 pos=r"));
    // The closing transition repeats the tag's attributes. The method and vague values are added
    // because the tag gave none, while its own time of 500 stays.
    EXPECT_EQ(run.at(6), parsed("storages=chr_green,chr_blue poss=c,r backlaymode=1 time=500 method=crossfade "
                                "vague=128"));

    // The position attribute alone: index 3000, the character's own layer
    // when it stands in the centre, else the centre layer.
    TagRun centre("rep", "c=chr_green");
    centre.call(scenario_);
    // The inserted commands were never run, so the back page still has green on layer 7. The last
    // command is the transition, which makes size() - 2 the last load whatever number of clears
    // comes before it.
    EXPECT_EQ(centre.at(centre.names().size() - 2), parsed("index=3000 storage=chr_green layer=7 pos=c"));
    TagRun moved("rep", "l=chr_green");
    moved.call(scenario_);
    // Green stands at c but is asked for at l, so it goes to the layer of l, which is 0, and not
    // to its own layer 7.
    EXPECT_EQ(moved.at(moved.names().size() - 2), parsed("index=1000 storage=chr_green layer=0 pos=l"));
}

TEST_F(LayerSetTags, RepListsStayAligned)
{
    const krkrz::RepLists lists =
        krkrz::readRepLists(krkrz::parseTagAttributes("storages=a,,b poss=,l indexes=9 rc=d c=e leavelayers=,x"));
    // The empty middle entry is kept, so b stays the third name. The names given by position
    // attributes come after the list, e for c before d for rc, although rc is written first.
    EXPECT_EQ(lists.storages, (Names{"a", "", "b", "e", "d"}));
    EXPECT_EQ(lists.poss, (Names{"", "l", "c", "rc"}));
    // The list gives 9 and the two position attributes add an index each: 3000 for c, then 4000
    // for rc.
    EXPECT_EQ(lists.indexes, (Names{"9", "3000", "4000"}));
    EXPECT_EQ(lists.leavelayers, (Names{"", "x"}));
    EXPECT_TRUE(lists.opacities.empty());

    // Each expected string holds the full attributes of one inserted load, in the order of the
    // storages list, so an attribute too many fails as well as a missing one.
    const struct {
        const char* attributes;
        std::vector<const char*> loads;
    } cases[] = {
        // An empty opacity entry is full opacity; a missing one gives none.
        {"storages=a,b,c opacities=,80",
         {"index=1000 storage=a layer=0 opacity=255", "index=1000 storage=b layer=1 opacity=80",
          "index=1000 storage=c layer=2"}},
        // An empty index entry sets none; flips, left and top by entry.
        {"storages=a,b indexes=,7 fliplrs=1 tops=,-5 lefts=3",
         {"storage=a layer=0 fliplr=1 left=3", "index=7 storage=b layer=1 top=-5"}},
        // A free name never goes to a layer another entry takes by its word.
        {"storages=a,b,c,d,e,f poss=,,,,,c",
         {"index=1000 storage=a layer=0", "index=1000 storage=b layer=1", "index=1000 storage=c layer=2",
          "index=1000 storage=d layer=3", "index=1000 storage=e layer=5", "index=1000 storage=f layer=4 pos=c"}},
        // The same position twice: both take its layer; "all" has none.
        {"storages=a,b poss=all,lc", {"index=1000 storage=a layer=0 pos=all", "index=1000 storage=b layer=2 pos=lc"}},
    };
    for (const auto& c : cases) {
        TagRun run("rep", c.attributes);
        run.call(scenario_);
        // Three commands surround the loads: the tag, backlay and the closing transition. No clear
        // appears because the back page has no pictures, so the first load is at index 2.
        ASSERT_EQ(run.names().size(), c.loads.size() + 3) << c.attributes;
        for (std::size_t n = 0; n < c.loads.size(); ++n) {
            EXPECT_EQ(run.at(2 + n), parsed(c.loads[n])) << c.attributes << " entry " << n;
        }
    }
}

TEST_F(LayerSetTags, RepLeavesNamedLayersAndLoadsTheBackground)
{
    picture("3", 1, "chr_a", 'c');
    picture("8", 1, "chr_b", 'l');
    picture("2", 0, "chr_c", 'c');
    // The look-up with a null name gives the base layer here. Its storage is what the tag compares
    // with its bg attribute, so bg_blue counts as a change and bg_red does not.
    Kag::getLayerByName(nullptr)->setStorageName("bg_red");

    // "layers" names a fore layer: its name is taken even when used on the back.
    TagRun run("rep", "storages=chr_c leavelayers=8 layers=2 bg=bg_blue imcond=night");
    run.call(scenario_);
    // Layer 3 is cleared, layer 8 stays because leavelayers names it, and chr_c loads into layer
    // 2. The background load comes before backlay.
    EXPECT_EQ(run.names(), (Names{"rep", "imageex", "backlay", "cl_notrans", "ld_notrans", "transex_w"}));
    // Attributes the tag lacks, such as time and method, are passed on as present but empty. The
    // map is exact, so leaving them out would fail here.
    EXPECT_EQ(run.at(1), (Attributes{{"storage", "bg_blue"},
                                     {"layer", "base"},
                                     {"time", ""},
                                     {"method", ""},
                                     {"rep", "1"},
                                     {"isbg", "true"},
                                     {"imcond", "night"}}));
    EXPECT_EQ(run.at(2), (Attributes{{"backlaymode", ""}}));
    EXPECT_EQ(run.at(3), parsed("layer=3"));
    EXPECT_EQ(run.at(4), parsed("index=1000 storage=chr_c layer=2"));

    // The background already shown: no reload, unless a jump passes.
    TagRun same("rep", "bg=bg_red");
    same.call(scenario_);
    // This tag names no pictures and no layers to leave, so both back pictures, 3 and 8, are
    // cleared.
    EXPECT_EQ(same.names(), (Names{"rep", "backlay", "cl_notrans", "cl_notrans", "transex_w"}));
    TagRun skipping("rep", "bg=bg_red", true);
    skipping.call(scenario_);
    // The third argument marks the schedule as skipping. The background is then loaded again
    // although bg_red is already the shown name.
    EXPECT_EQ(skipping.names(), (Names{"rep", "imageex", "backlay", "cl_notrans", "cl_notrans", "transex_w"}));
}

TEST_F(LayerSetTags, LdallClearsAllAndReloadsPositions)
{
    TagRun run("ldall", "c=chr_green ic=42 time=100");
    EXPECT_EQ(run.call(scenario_), 1);
    EXPECT_EQ(run.names(), (Names{"ldall", "cl_notrans", "ld_notrans", "transex_w"}));
    // One clear for all positions replaces the clears by layer that "rep" inserts.
    EXPECT_EQ(run.at(1), parsed("pos=all"));
    // The load carries all of the tag's attributes and adds storage, pos and index. The index of
    // 42 comes from ic, the index attribute that belongs to position c.
    EXPECT_EQ(run.at(2), parsed("c=chr_green ic=42 time=100 storage=chr_green pos=c index=42"));
    EXPECT_EQ(run.at(3), parsed("c=chr_green ic=42 time=100 method=crossfade vague=128"));

    // A fore character standing at its position takes the position's name;
    // one standing elsewhere keeps its own.
    krkrz::KAGConfig::loadText(R"({"charactors": ["yunn", "pel"]})", "KAGConfig.json");
    auto fore = picture("12", 0, "yunn_smile", 'c');
    // In an 800 pixel window 400 is the centre, so this character stands where the second tag asks
    // for it. The other one is also put at 400 but is asked for at l.
    fore->setScreenPosition(400.0f, fore->screenY());
    auto aside = picture("13", 0, "pel_smile", 'c');
    aside->setScreenPosition(400.0f, aside->screenY());
    TagRun kept("ldallT", "l=pel_a c=yunn_a");
    kept.call(scenario_);
    EXPECT_EQ(kept.names(), (Names{"ldallT", "cl_notrans", "ld_notrans", "ld_notrans", "transex_w"}));
    EXPECT_EQ(kept.at(2), parsed("l=pel_a c=yunn_a storage=pel_a pos=l"));
    // The storages differ (yunn_smile on stage, yunn_a asked for), so the match rests on the
    // character names loaded above. The load gets layer=4, the layer of c, and the fore layer is
    // renamed to 4 to agree with it. The load for pel gets no layer.
    EXPECT_EQ(kept.at(3), parsed("l=pel_a c=yunn_a storage=yunn_a pos=c layer=4"));
    EXPECT_EQ(fore->name(), "4");
    EXPECT_EQ(aside->name(), "13");
}

TEST_F(LayerSetTags, PositionWithinTwoScreenPixels)
{
    KAGLayer layer(1, "x");
    const struct {
        const char* word;
        float screenX;
        bool at;
    } cases[] = {
        {"c", 400.0f, true}, {"c", 401.5f, true},  {"c", 402.0f, false},    {"l", 198.5f, true}, {"rc", 500.0f, true},
        {"r", 600.0f, true}, {"lc", 300.0f, true}, {"left", 200.0f, false}, {"", 400.0f, false}, {"r", 400.0f, false},
    };
    for (const auto& c : cases) {
        // At 800 pixels the places are l 200, lc 300, c 400, rc 500 and r 600. A distance of 1.5
        // passes on either side and exactly 2 fails. The words "left" and "" match nothing, even
        // with the layer on a valid place.
        layer.setScreenPosition(c.screenX, layer.screenY());
        EXPECT_EQ(krkrz::isLayerAtPosCode(c.word, layer), c.at) << c.word << " " << c.screenX;
    }
    // A 16:9 window: the content area (1600 wide, 160 in from the left)
    // scales and shifts the place.
    krkrz::Renderer::setWindowSize(1920, 1080);
    ASSERT_EQ(krkrz::Renderer::screen().contentOffsetX, 160);
    // The centre is 160 + 1600 / 2 = 960. The content area is twice the layer's 800 pixels, so
    // both the offset and the scale must be applied to get there.
    layer.setScreenPosition(960.0f, layer.screenY());
    EXPECT_TRUE(krkrz::isLayerAtPosCode("c", layer));
    // Three screen pixels are 1.5 layer pixels at this scale. The failure shows that the tolerance
    // of two is measured on the screen.
    layer.setScreenPosition(layer.screenX() - 3.0f, layer.screenY());
    EXPECT_FALSE(krkrz::isLayerAtPosCode("c", layer));
}

TEST_F(LayerSetTags, FillcolorTintsTowardTheColour)
{
    // The tint is a 4 x 4 matrix that scales the picture by `keep` and adds the colour in its last
    // row. Opacity 128 keeps 127/255 of the picture and adds 128/255 of the colour; no opacity
    // counts as 255. The last row runs blue, green, red, so 0xFF0000 fills the third column.
    const struct {
        const char* attributes;
        bool back;
        std::array<float, 4> lastRow;
        float keep;
    } cases[] = {
        {"page=back color=0xFF0000 opacity=128", true, {0.0f, 0.0f, 128.0f / 255.0f, 1.0f}, 127.0f / 255.0f},
        {"page=fore color=0x0000FF", false, {1.0f, 0.0f, 0.0f, 1.0f}, 0.0f},
        // Without "0x" the colour is white.
        {"page=back color=FF0000 opacity=0", true, {0.0f, 0.0f, 0.0f, 1.0f}, 1.0f},
        {"page=fore color=123 opacity=255", false, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f},
    };
    for (const auto& c : cases) {
        const auto base = c.back ? KagStageSnapshot::manager().backBase() : KagStageSnapshot::manager().foreBase();
        ScenarioData tag("fillcolor", krkrz::parseTagAttributes(c.attributes));
        EXPECT_EQ((scenario_.*tag.handler)(nullptr, &tag, 0), 1) << c.attributes;
        const krkrz::ColorMatrix& matrix = layerLocal(*base).colormatrices_[0];
        // The first three rows hold `keep` on the diagonal and zero elsewhere, so no colour
        // channel leaks into another.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column) {
                EXPECT_NEAR(matrix[row * 4 + column], row == column ? c.keep : 0.0f, 1e-5f) << c.attributes;
            }
        }
        // The fourth row starts at element 12. Its first three columns are the added colour and
        // its last one stays 1.
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(matrix[12 + column], c.lastRow[column], 1e-5f) << c.attributes << " column " << column;
        }
        EXPECT_EQ(scenario_.loadingLayer(), nullptr);
    }
    // Without a usable page nothing is tinted and nothing waits.
    for (const char* attributes : {"color=0xFF", "page=front color=0xFF"}) {
        // A missing page and an unknown word are treated alike: the tag still returns 1, so the
        // story goes on.
        ScenarioData tag("fillcolor", krkrz::parseTagAttributes(attributes));
        EXPECT_EQ((scenario_.*tag.handler)(nullptr, &tag, 0), 1);
        EXPECT_EQ(scenario_.loadingLayer(), nullptr);
    }
}

TEST_F(LayerSetTags, SuperposeAndRedrawInsertions)
{
    // "superpose" forces page=back and layer=superpose over the tag's own values, but index and
    // opacity are filled in only when missing. "redraw" inserts two commands: one reloads the base
    // picture on the back page, the other carries the tag's attributes, with time=800 added when
    // none is given.
    const struct {
        const char* tag;
        const char* attributes;
        std::vector<const char*> inserted;
    } cases[] = {
        {"superpose",
         "storage=ov layerfore=true imcond=x",
         {"storage=ov layerfore=true imcond=x page=back layer=superpose index=65279 opacity=255"}},
        {"superpose",
         "storage=ov page=fore layer=9 index=5 opacity=10",
         {"storage=ov page=back layer=superpose index=5 opacity=10"}},
        {"redraw",
         "fliplr=1",
         {"page=back layer=base replace=1 storage=bg_red fliplr=1", "fliplr=1 time=800 layer=base"}},
        {"redraw",
         "time=50 method=wave",
         {"page=back layer=base replace=1 storage=bg_red", "time=50 method=wave layer=base"}},
    };
    // "redraw" has no storage of its own in these cases; it takes bg_red from the base layer.
    Kag::getLayerByName(nullptr)->setStorageName("bg_red");
    for (const auto& c : cases) {
        TagRun run(c.tag, c.attributes);
        EXPECT_EQ(run.call(scenario_), 1);
        ASSERT_EQ(run.names().size(), c.inserted.size() + 1) << c.tag << " " << c.attributes;
        EXPECT_EQ(run.names()[1], "imageex");
        for (std::size_t n = 0; n < c.inserted.size(); ++n) {
            EXPECT_EQ(run.at(1 + n), parsed(c.inserted[n])) << c.tag << " " << c.attributes;
        }
    }
}

TEST_F(LayerSetTags, OverlayReleasedAndRemovedOneAtATime)
{
    // All four share one name, so the page, the storage and the order of creation are what tells
    // them apart.
    auto dead = picture("superpose", 1, "dead", 's');
    auto first = picture("superpose", 1, "ov1", 's');
    auto second = picture("superpose", 1, "ov2", 's');
    auto fore = picture("superpose", 0, "ov3", 's');

    ScenarioData off("superpose_off", {});
    // One call releases one overlay on the back page. The layer whose storage is "dead" is passed
    // over although it was made first, so ov1 is taken.
    EXPECT_EQ((scenario_.*off.handler)(nullptr, &off, 0), 1);
    EXPECT_FALSE(dead->isReleased());
    EXPECT_TRUE(first->isReleased());
    EXPECT_FALSE(second->isReleased());
    EXPECT_FALSE(fore->isReleased());

    // Compares the shared pointers, not the names, since the names are all the same.
    const auto inSet = [](const std::shared_ptr<KAGLayer>& layer) {
        const auto& layers = KagStageSnapshot::manager().layerSet()->layers();
        return std::find(layers.begin(), layers.end(), layer) != layers.end();
    };
    // Removal also takes one back layer for each call and passes over "dead". The fore overlay is
    // out of its reach because the argument is the page.
    Kag::removeSuperposeLayers(1);
    EXPECT_TRUE(inSet(dead));
    EXPECT_FALSE(inSet(first));
    EXPECT_TRUE(inSet(second));
    EXPECT_TRUE(inSet(fore));
    Kag::removeSuperposeLayers(1);
    // By now only the "dead" layer is left on the back page, so this call must find nothing to
    // remove.
    Kag::removeSuperposeLayers(1);
    EXPECT_FALSE(inSet(second));
    EXPECT_TRUE(inSet(dead));
    EXPECT_TRUE(inSet(fore));
}

TEST_F(LayerSetTags, ClFadeinFadesUpToThePresentOpacity)
{
    auto fore = picture("5", 0, "chr_a", 'c');
    auto back = picture("5", 1, "chr_a", 'c');
    auto other = picture("6", 0, "chr_b", 'l');
    fore->setOpacity(200);
    // The hold delays the whole fade: it starts at kStart + 30 and, with 400 ms to run, ends at
    // kStart + 430. The present opacity of 200 becomes the value to fade up to.
    layerLocal(*fore).fadeholdlength_ = 30;
    ScenarioData tag("cl_fadein", krkrz::parseTagAttributes("layer=5 time=400"));
    EXPECT_EQ((scenario_.*tag.handler)(nullptr, &tag, 0), 1);
    EXPECT_EQ(layerLocal(*fore).fadeinstart_, kStart + 30);
    EXPECT_EQ(layerLocal(*fore).fadeinend_, kStart + 430);
    EXPECT_EQ(layerLocal(*fore).fadeinopacity_, 200);
    // The back layer has the same name 5, so its untouched end time shows that the tag works on
    // the fore page.
    EXPECT_EQ(layerLocal(*back).fadeinend_, 0);
    EXPECT_EQ(layerLocal(*other).fadeinend_, 0);

    // A time no clock reaches ends at the clock's last value.
    ScenarioData endless("cl_fadein", krkrz::parseTagAttributes("layer=5 time=2147483647"));
    EXPECT_EQ((scenario_.*endless.handler)(nullptr, &endless, 0), 1);
    // Start plus time would pass the 32-bit range, so the end is held at the largest value instead
    // of wrapping to a time already gone.
    EXPECT_EQ(layerLocal(*fore).fadeinend_, INT32_MAX);
}

TEST_F(LayerSetTags, InvisibleFrameDuringFade)
{
    // A fade of the window picture in progress keeps its opacity.
    window_->setOpacity(100);
    // The clock stands at kStart, inside this fade. The stored window opacity drops to 0 while the
    // picture keeps its 100.
    layerLocal(*window_).fadeinstart_ = kStart - 100;
    layerLocal(*window_).fadeinend_ = kStart + 200;
    run("invisibleframeT");
    EXPECT_EQ(window_->opacity(), 100);
    EXPECT_EQ(Kag::moduleState().stage.windowOpacity, 0);

    // An ended or degenerate fade does not hold it.
    const std::pair<std::int32_t, std::int32_t> stopped[] = {{kStart - 100, kStart}, {kStart + 50, kStart + 50}};
    // An end equal to the present time counts as over, and a fade whose start and end are equal
    // never runs even when it lies ahead. In both cases the picture goes to 0 at once.
    for (const auto& [start, end] : stopped) {
        window_->setOpacity(100);
        layerLocal(*window_).fadeinstart_ = start;
        layerLocal(*window_).fadeinend_ = end;
        run("invisibleframe");
        EXPECT_EQ(window_->opacity(), 0) << end;
    }
    // Text mode 2 keeps the picture as it is.
    layerLocal(*window_).fadeinend_ = 0;
    // With both times cleared no fade can hold the picture, so the text mode is the one reason
    // left for it to stay at 100.
    layerLocal(*window_).fadeinstart_ = 0;
    window_->setOpacity(100);
    Kag::textLayer()->setTextMode(krkrz::KAGTextLayer::kBonusMode);
    run("invisibleframe");
    EXPECT_EQ(window_->opacity(), 100);

    run("visibleframeT");
    EXPECT_EQ(Kag::moduleState().stage.windowOpacity, 255);
}

} // namespace
} // namespace dravel::test::layersettags
