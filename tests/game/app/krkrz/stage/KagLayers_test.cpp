// Layer access of the Kag module: lookups that pass over dead layers, base
// replacement on removal and clearing, noise and haze layers, free layer
// codes, the layer dump and the shared attribute readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "../KagStageSnapshot.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/motion/MagnifyOption.h"

namespace dravel::test::kaglayers {
namespace {

using kag::KagStageSnapshot;
using mirel::app::krkrz::KAGAttributeMap;
using mirel::app::krkrz::KAGLayer;
using mirel::app::krkrz::MagnifyOption;
namespace Kag = mirel::app::krkrz::Kag;

// Page numbers as the Kag lookups take them. The fill loop in the first test relies on them being
// 0 and 1, because it picks a page with code % 2.
constexpr std::int32_t kFore = 0;
constexpr std::int32_t kBack = 1;

// Compares shared pointers, not names, so two layers both called "noise" are counted apart. 0
// means the layer has left the set, 1 that it is listed once, and 2 or more that it was inserted
// twice.
std::size_t countInSet(const std::shared_ptr<KAGLayer>& layer)
{
    std::size_t count = 0;
    for (const auto& each : KagStageSnapshot::manager().layerSet()->layers()) {
        count += each == layer ? 1 : 0;
    }
    return count;
}

// A layer becomes dead through its storage name alone. It is not taken out of the set, which is
// why the lookups below have to pass over it.
void kill(const std::shared_ptr<KAGLayer>& layer)
{
    layer->setStorageName("dead");
}

TEST(LayerAccess, AllocFreeLayerDeadIsFree)
{
    KagStageSnapshot stage;
    stage.add("0", kFore);
    kill(stage.add("1", kFore));              // dead: free
    stage.add("2", kBack)->setReleased(true); // released: free
    stage.add("3", kBack);

    // The index is both input and output: the search starts there and leaves it one past the code
    // it returned. From 0, code 0 is taken, so "1" comes back and the index is 2. The next call
    // returns "2", and the third passes the live 3, returns "4" and leaves 5.
    std::size_t index = 0;
    EXPECT_EQ(Kag::allocFreeLayer(index), "1");
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(Kag::allocFreeLayer(index), "2");
    EXPECT_EQ(Kag::allocFreeLayer(index), "4");
    EXPECT_EQ(index, 5u);
    // Nothing is made or taken: asking again from 0 gives the same codes.
    EXPECT_EQ(Kag::allocFreeLayers(3), (std::vector<std::string>{"1", "2", "4"}));

    // Fills 4 to 39 on alternating pages, since a code counts as taken whichever page holds it.
    // With 0 and 3 already live, only 1 and 2 stay free below 40.
    for (int code = 4; code < 40; ++code) {
        stage.add(std::to_string(code).c_str(), code % 2);
    }
    CapturingSink sink;
    // The search restarts at 0. After "1" and "2" the third call runs through to 40, finds
    // nothing, and reports this with an empty string and a log line.
    index = 0;
    EXPECT_EQ(Kag::allocFreeLayer(index), "1");
    EXPECT_EQ(Kag::allocFreeLayer(index), "2");
    EXPECT_EQ(Kag::allocFreeLayer(index), "");
    EXPECT_EQ(index, 40u);
    EXPECT_TRUE(sink.contains("failed to get free layer code"));
    // The list stops at the first empty code.
    EXPECT_EQ(Kag::allocFreeLayers(5), (std::vector<std::string>{"1", "2", ""}));
}

TEST(LayerAccess, LookupsPassOverDeadLayers)
{
    KagStageSnapshot stage;
    // The dead layer goes in first and has the same name, page and last argument as the live one,
    // so a search that took the first match without a dead check would return the wrong layer.
    // "menuX" and "men" show that the name must match in full.
    kill(stage.add("menu", kFore, 5));
    const auto overlay = stage.add("menu", kFore, 5);
    stage.add("menuX", kFore, 5);
    EXPECT_EQ(Kag::findFrontLayerByName("menu"), overlay);
    EXPECT_EQ(Kag::findFrontLayerByName("menuX")->name(), "menuX");
    EXPECT_EQ(Kag::findFrontLayerByName("men"), nullptr);
    stage.add("backmenu", kBack, 5);
    EXPECT_EQ(Kag::findFrontLayerByName("backmenu"), nullptr);

    // The dead noise layer must not be handed out again. The first call gives a live one, and the
    // second returns that same layer instead of making another.
    kill(stage.add("noise", kBack));
    const auto noise = Kag::getNoiseLayer(true);
    EXPECT_FALSE(noise->isDead());
    EXPECT_EQ(Kag::getNoiseLayer(true), noise);

    // Same trap for the numbered lookups, dead layer first. getLayer and getLayerCstr keep to the
    // page they are given, while getLayerByName takes no page and answers a null name with the
    // back base.
    kill(stage.add("2", kBack));
    const auto two = stage.add("2", kBack);
    EXPECT_EQ(Kag::getLayer("2", kBack), two);
    EXPECT_EQ(Kag::getLayerCstr("2", kFore), nullptr);
    EXPECT_EQ(Kag::getLayerByName("2"), two);
    EXPECT_EQ(Kag::getLayerByName(nullptr), stage.manager().backBase());
    EXPECT_EQ(Kag::getLayer("base", kFore), stage.manager().foreBase());

    // A storage lookup accepts part of the name: "hall" finds "bg_hall_dress". The page still has
    // to agree, so the same search on the fore page returns null and logs the failure.
    const auto dress = stage.add("4", kBack);
    dress->setStorageName("bg_hall_dress");
    EXPECT_EQ(Kag::getLayerByStorage("bg_hall_dress", 1, kBack), dress);
    EXPECT_EQ(Kag::getLayerByStorage("hall", 1, kBack), dress);
    CapturingSink sink;
    EXPECT_EQ(Kag::getLayerByStorage("hall", 1, kFore), nullptr);
    EXPECT_TRUE(sink.contains("failed to get layer no by storage=hall"));
}

TEST(LayerAccess, NoiseAndHazeLayers)
{
    KagStageSnapshot stage;
    // The stage has no noise layer yet, so this call makes one. On the back page it starts
    // invisible.
    const auto noise = Kag::getNoiseLayer(true);
    EXPECT_EQ(noise->name(), "noise");
    EXPECT_EQ(noise->storage(), "white");
    EXPECT_TRUE(noise->isBack());
    EXPECT_FALSE(noise->isVisible());
    EXPECT_EQ(noise->positionCode(), 'n');
    EXPECT_FLOAT_EQ(noise->x(), 400.0f);
    EXPECT_FLOAT_EQ(noise->z(), 9999.0f);
    // The fore page has a noise layer of its own, shown at once.
    const auto foreNoise = Kag::getNoiseLayer(false);
    EXPECT_NE(foreNoise, noise);
    EXPECT_FALSE(foreNoise->isBack());
    EXPECT_TRUE(foreNoise->isVisible());

    // Unlike noise, haze is not shared: two calls for the same page give two different layers, and
    // both are in the set.
    const auto haze = Kag::getHazeLayer(false);
    const auto second = Kag::getHazeLayer(false);
    EXPECT_NE(haze, second);
    EXPECT_EQ(countInSet(haze) + countInSet(second), 2u);
    EXPECT_EQ(haze->positionCode(), 'h');
    EXPECT_FLOAT_EQ(haze->z(), 65277.0f);
    EXPECT_EQ(haze->storage(), "white");
}

TEST(LayerAccess, BaseLayerSurvivesRemovalAndClearing)
{
    KagStageSnapshot stage;
    // Holding the old base keeps its address in use, so the later inequality can't be upset by a
    // new layer landing in the same memory.
    const auto oldFore = stage.manager().foreBase();
    // Removing the base must leave the page with one. The manager ends up pointing at a new layer
    // of kind 0 named "base", and the old one is gone from the set.
    Kag::removeLayer(oldFore);
    const auto newFore = stage.manager().foreBase();
    ASSERT_NE(newFore, nullptr);
    EXPECT_NE(newFore, oldFore);
    EXPECT_EQ(newFore->name(), "base");
    EXPECT_EQ(newFore->kind(), 0);
    EXPECT_EQ(countInSet(oldFore), 0u);

    // Category 0 on the back page: one fresh invisible base is left.
    Kag::createBaseLayer();
    const auto oldBack = stage.manager().backBase();
    Kag::clearLayersOfKind(0, kBack);
    // Counts the kind 0 layers of the back page in the set itself. The manager's pointer is
    // checked separately further down, so a base known only to the manager, or only to the set,
    // would fail.
    std::size_t backBases = 0;
    for (const auto& layer : stage.manager().layerSet()->layers()) {
        backBases += layer->kind() == 0 && layer->isBack() ? 1 : 0;
    }
    EXPECT_EQ(backBases, 1u);
    EXPECT_NE(stage.manager().backBase(), oldBack);
    EXPECT_EQ(stage.manager().backBase()->name(), "base");
    EXPECT_FALSE(stage.manager().backBase()->isVisible());
    EXPECT_EQ(countInSet(stage.manager().backBase()), 1u);

    // Category 1: only the kept placements stay.
    std::vector<std::shared_ptr<KAGLayer>> kept;
    // Position codes that protect a layer from clearing; 'h' and 'n' are the ones haze and noise
    // layers carry. All four share the name "k", so the code alone must tell them apart from other
    // layers.
    for (const char code : {'a', 'h', 'n', 's'}) {
        kept.push_back(Kag::createLayer("k"));
        kept.back()->setPositionCode(static_cast<std::uint16_t>(code));
    }
    // Two layers named "3", one on each page and neither given a protecting code. Clearing the
    // back page must drop the first and leave the second.
    const auto gone = Kag::createLayer("3");
    const auto fore = stage.add("3", kFore);
    Kag::clearLayersOfKind(1, kBack);
    for (const auto& layer : kept) {
        EXPECT_EQ(countInSet(layer), 1u) << static_cast<char>(layer->positionCode());
    }
    EXPECT_EQ(countInSet(gone), 0u);
    EXPECT_EQ(countInSet(fore), 1u);
}

TEST(LayerAccess, NewLayersWaitOnTheBackPage)
{
    KagStageSnapshot stage;
    // Both layers are created before the loop body runs. Each has to be in the set exactly once,
    // hidden on the back page, without the caller adding it.
    for (const auto& layer : {Kag::createLayer("7"), Kag::createBaseLayer()}) {
        EXPECT_TRUE(layer->isBack());
        EXPECT_FALSE(layer->isVisible());
        EXPECT_EQ(countInSet(layer), 1u);
    }
    EXPECT_EQ(Kag::createBaseLayer()->name(), "base");
    // Selector 2 also takes dead layers, so nothing on the back page is left out of this size
    // comparison.
    EXPECT_EQ(Kag::getAllLayers().size(), Kag::getLayersOfPage(kBack, 2).size());
}

TEST(LayerAccess, BaseReplacementRetiresThePrevious)
{
    KagStageSnapshot stage;
    const auto previous = stage.manager().foreBase();
    // The new base goes straight to the fore page. The previous one is marked dead, renamed, and
    // linked to its replacement through successor_, so code still holding the old layer can find
    // the new one.
    const auto replacement = Kag::replaceBaseLayer("white", {});
    EXPECT_EQ(stage.manager().foreBase(), replacement);
    EXPECT_EQ(replacement->kind(), 0);
    EXPECT_EQ(replacement->storage(), "white");
    EXPECT_TRUE(previous->isDead());
    EXPECT_EQ(previous->name(), "_deadbase");
    EXPECT_EQ(layerLocal(*previous).successor_, replacement);
    // Dead now, so no lookup by page finds it.
    EXPECT_EQ(Kag::getLayer("base", kFore), replacement);
}

TEST(LayerAccess, LiveLayerSelectors)
{
    KagStageSnapshot stage;
    const auto live = stage.add("1", kBack);
    const auto anchored = stage.add("2", kBack);
    anchored->setPositionCode('s');
    const auto dead = stage.add("3", kBack);
    kill(dead);
    // Counts by pointer, so base layers that belong to the stage do not affect the results.
    const auto count = [](const Kag::LayerList& list, const std::shared_ptr<KAGLayer>& layer) {
        return std::count(list.begin(), list.end(), layer);
    };
    // The selector narrows the list: 2 takes dead layers too, 0 drops the dead ones, and 1 also
    // drops a layer anchored with position code 's'.
    const auto all = Kag::getLayersOfPage(kBack, 2);
    const auto notDead = Kag::getLayersOfPage(kBack, 0);
    const auto movable = Kag::getLayersOfPage(kBack, 1);
    EXPECT_EQ(count(all, dead) + count(all, anchored) + count(all, live), 3);
    EXPECT_EQ(count(notDead, dead), 0);
    EXPECT_EQ(count(notDead, anchored), 1);
    EXPECT_EQ(count(movable, anchored), 0);
    EXPECT_EQ(count(movable, live), 1);
}

TEST(LayerAccess, DumpWritesEveryLayer)
{
    KagStageSnapshot stage;
    // Emptying the set removes the stage's own layers, so the dump is exactly three texts: header,
    // one layer line, footer.
    stage.manager().layerSet()->clear();
    stage.add("0", kBack)->setStorageName("ch_a");
    ScopedLogThreshold threshold(200);
    CapturingSink sink;
    Kag::dumpLayers();
    const auto texts = sink.texts();
    ASSERT_EQ(texts.size(), 3u);
    // The search text starts at a closing bracket, so whatever prefix the log puts before it does
    // not matter.
    EXPECT_NE(texts[0].find("]Dump current layer info --------"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("]Layer[0]: file=ch_a, code=0, category=1, isBack=1"), std::string::npos) << texts[1];
    EXPECT_NE(texts[2].find("]Dump end -----------------------"), std::string::npos) << texts[2];
}

TEST(LayerAccess, SharedAttributeReaders)
{
    // Words match whole and in exact case: "Center", "cc" and "c " all give 0, as a missing
    // attribute does. The capitals R and L stand for the combined positions, apart from plain r
    // and l.
    const std::pair<std::string, std::uint16_t> words[] = {
        {"c", 'c'},    {"center", 'c'}, {"r", 'r'},  {"right", 'r'},      {"rc", 'R'}, {"rightcenter", 'R'},
        {"l", 'l'},    {"left", 'l'},   {"lc", 'L'}, {"leftcenter", 'L'}, {"a", 'a'},  {"all", 'a'},
        {"Center", 0}, {"", 0},         {"cc", 0},   {"c ", 0},
    };
    for (const auto& [word, code] : words) {
        EXPECT_EQ(mirel::app::krkrz::getPosAttribute({{"pos", word}}), code) << word;
    }
    EXPECT_EQ(mirel::app::krkrz::getPosAttribute({}), 0);

    // "true" reads as 1 and digits as their value. Other words and negative numbers give 0, and a
    // number too long for 32 bits stops at INT32_MAX instead of wrapping.
    const std::pair<KAGAttributeMap, std::int32_t> both[] = {
        {{}, 0},
        {{{"both", "true"}}, 1},
        {{{"both", "3"}}, 3},
        {{{"both", "yes"}}, 0},
        {{{"both", "-3"}}, 0},
        {{{"both", "99999999999999999999"}}, INT32_MAX},
    };
    for (const auto& [attributes, expected] : both) {
        EXPECT_EQ(mirel::app::krkrz::getBothAttribute(attributes), expected);
    }

    // Script digits of any length: the "spread" zero test saturates.
    const struct {
        KAGAttributeMap attributes;
        float magnify;
        std::uint8_t flags;
    } magnify[] = {
        {{{"spread", "99999999999999999999"}}, 1.0f, 2},
        {{{"spread", "-99999999999999999999"}}, 1.0f, 2},
        {{{"spread", " +0"}, {"continuous", "99999999999999999999"}}, 1.0f, 6},
    };
    for (const auto& c : magnify) {
        const MagnifyOption option = MagnifyOption::parse(c.attributes);
        EXPECT_FLOAT_EQ(option.magnify, c.magnify);
        EXPECT_EQ(option.flags, c.flags);
    }
}

} // namespace
} // namespace dravel::test::kaglayers
