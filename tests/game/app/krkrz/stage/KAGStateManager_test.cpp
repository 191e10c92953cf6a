// The state manager: a base layer on each page at all times, clears that keep
// anchored layers and an unreleased back "superpose", the position clear of
// `cl_notrans`, page copies, `find`, lookups, and free layer codes of the
// compile-time twin.
#include "game/app/krkrz/stage/KAGStateManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "../LayerStateAccess.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"

namespace dravel::test::kagstatemanager {

using mirel::app::krkrz::KAGAttributeMap;
using mirel::app::krkrz::KAGLayer;
using mirel::app::krkrz::KAGLayerStateBuilder;
using mirel::app::krkrz::KAGStateManager;

using Runtime = KAGStateManager<KAGLayer>;
using Twin = KAGStateManager<KAGLayerStateBuilder>;
using LayerStateAccess = mirel::app::krkrz::KAGLayerStateTestAccess;

// Puts a layer straight into the manager's set, without going through a tag. It serves both the
// runtime manager and the compile-time twin. Fore layers get kind 1, and the position code is set
// after creation so that it replaces the default.
template <class T>
std::shared_ptr<T> addLayer(KAGStateManager<T>& manager, const char* name, bool back, char code,
                            const char* storage = "")
{
    auto layer = back ? manager.layerSet()->createBackLayer(name) : manager.layerSet()->createLayer(nullptr, 1, name);
    layer->setPositionCode(static_cast<std::uint16_t>(code));
    LayerStateAccess::setStorage(*layer, storage);
    return layer;
}

// Counts matching layers on one page, released and dead ones included. That shows doubles, which a
// lookup returning a single layer would hide.
template <class T>
std::size_t countNamed(const KAGStateManager<T>& manager, const std::string& name, bool back)
{
    std::size_t count = 0;
    for (const auto& layer : manager.layerSet()->layers()) {
        // The comparison gives 0 or 1, which is added as a number.
        count += layer->name() == name && layer->isBack() == back;
    }
    return count;
}

TEST(StateManager, EveryPageKeepsABaseLayer)
{
    Runtime manager;
    // A new manager already holds two layers: a visible fore base and a hidden back base.
    ASSERT_EQ(manager.layerSet()->layers().size(), 2u);
    EXPECT_TRUE(manager.foreBase()->isVisible());
    EXPECT_FALSE(manager.foreBase()->isBack());
    EXPECT_FALSE(manager.backBase()->isVisible());
    EXPECT_TRUE(manager.backBase()->isBack());
    EXPECT_EQ(manager.getLayer("base", 1, false), manager.backBase());

    // Holding the old pointer keeps its memory from being reused, so a different address really
    // means a new layer.
    const auto oldFore = manager.foreBase();
    // Removing the base brings in a new one at once, visible and of kind 0 like the first, so
    // foreBase() does not become empty.
    manager.removeLayer(oldFore);
    EXPECT_NE(manager.foreBase(), oldFore);
    EXPECT_TRUE(manager.foreBase()->isVisible());
    EXPECT_EQ(manager.foreBase()->kind(), 0);
    EXPECT_EQ(countNamed(manager, "base", false), 1u);

    const auto oldBack = manager.backBase();
    addLayer(manager, "0", true, 'l');
    manager.clearBackLayersAt('b');
    EXPECT_NE(manager.backBase(), oldBack);
    EXPECT_EQ(countNamed(manager, "base", true), 1u);
    EXPECT_EQ(countNamed(manager, "0", true), 1u) << "'b' renews only the base layer";

    // 'a' clears the picture layers of the back page as well, and a hidden base is still there
    // afterwards.
    manager.clearBackLayersAt('a');
    EXPECT_EQ(countNamed(manager, "0", true), 0u);
    EXPECT_EQ(countNamed(manager, "base", true), 1u);
    EXPECT_FALSE(manager.backBase()->isVisible());
}

TEST(StateManager, ClearAllKeepsSuperposeAndAnchors)
{
    Runtime manager;
    // The two "superpose" layers differ only in the release mark set below, so that mark alone
    // decides which one is kept.
    const auto superpose = addLayer(manager, "superpose", true, 's');
    const auto released = addLayer(manager, "superpose", true, 's');
    released->setReleased(true);
    const auto haze = addLayer(manager, "haze", true, 'h');
    const auto absolute = addLayer(manager, "9", true, 'a');
    const auto noise = addLayer(manager, "noise", false, 'n');
    const auto back0 = addLayer(manager, "0", true, 'l');
    const auto fore0 = addLayer(manager, "0", false, 'l');
    const auto fore1 = addLayer(manager, "1", false, 'r');

    std::vector<std::string> removed;
    // The empty first argument means no filter. The callback is told about the back layers taken
    // out, in creation order; released fore layers are not reported because they stay in the set.
    manager.clearAll({}, [&removed](KAGLayer* layer) { removed.push_back(layer->name()); });

    EXPECT_EQ(removed, (std::vector<std::string>{"superpose", "0"}));
    const auto& layers = manager.layerSet()->layers();
    auto inSet = [&layers](const std::shared_ptr<KAGLayer>& layer) {
        return std::find(layers.begin(), layers.end(), layer) != layers.end();
    };
    EXPECT_TRUE(inSet(superpose));
    EXPECT_FALSE(inSet(released));
    EXPECT_FALSE(inSet(back0));
    EXPECT_TRUE(inSet(haze) && inSet(absolute) && inSet(noise));
    // Anchors count on the fore page too: the noise layer is neither removed nor released.
    EXPECT_FALSE(noise->isReleased());
    // Fore picture layers stay on screen, released for reuse.
    EXPECT_TRUE(inSet(fore0) && fore0->isReleased() && fore0->isVisible());
    EXPECT_TRUE(fore1->isReleased());
    EXPECT_FALSE(manager.foreBase()->isReleased());
    EXPECT_TRUE(inSet(manager.backBase()));

    // A filter keeps the back layers it refuses and leaves those fore layers alone.
    Runtime filtered;
    const auto keep = addLayer(filtered, "2", true, 'L', "keep");
    const auto drop = addLayer(filtered, "3", true, 'R', "drop");
    const auto foreKeep = addLayer(filtered, "2", false, 'L', "keep");
    // The filter returns true for the layers that may go. "keep" is refused on both pages, so back
    // "2" stays and fore "2" is not released.
    filtered.clearAll([](KAGLayer* layer) { return layer->storage() != "keep"; });
    EXPECT_EQ(filtered.getLayer("2", 1), keep);
    EXPECT_FALSE(filtered.getLayer("3", 1));
    EXPECT_FALSE(foreKeep->isReleased());
    (void)drop;
}

TEST(StateManager, ClearLayerNoTransAtPositionReleasesForeAndRemovesBack)
{
    Runtime manager;
    const auto backAtL = addLayer(manager, "7", true, 'l');
    // Stands at 'c', not at 'l', but bears the name "0", the layer code that belongs to the left
    // position.
    const auto back0 = addLayer(manager, "0", true, 'c');
    const auto back1 = addLayer(manager, "1", true, 'r');
    const auto foreAtL = addLayer(manager, "8", false, 'l');
    const auto fore0 = addLayer(manager, "0", false, 'c');
    const auto fore1 = addLayer(manager, "1", false, 'r');

    // A position names two kinds of layers: those standing at it and the one with its code. Back
    // "7" goes for the first reason and back "0" for the second, while "1" at 'r' meets neither.
    manager.clearLayerNoTrans({{"pos", "left"}});
    EXPECT_FALSE(manager.getLayer("7", 1));
    EXPECT_FALSE(manager.getLayer("0", 1));
    EXPECT_EQ(manager.getLayer("1", 1), back1);
    // The fore page is still being shown, so its layers are only released and remain visible.
    EXPECT_TRUE(foreAtL->isReleased() && foreAtL->isVisible());
    EXPECT_TRUE(fore0->isReleased() && fore0->isVisible());
    EXPECT_FALSE(fore1->isReleased());
    (void)backAtL;
    (void)back0;

    // "layer" and "storage" remove one back layer; "base" renews the back base.
    const auto oldBase = manager.backBase();
    // The back page cannot do without a base, so naming it replaces the layer rather than only
    // removing it.
    manager.clearLayerNoTrans({{"layer", "base"}});
    EXPECT_NE(manager.backBase(), oldBase);
    addLayer(manager, "5", true, 0, "bg_a");
    manager.clearLayerNoTrans({{"storage", "bg_a"}});
    EXPECT_FALSE(manager.getLayer("5", 1));
    manager.clearLayerNoTrans({{"pos", "rc"}});
    EXPECT_EQ(manager.getLayer("1", 1), back1) << "'R' touches only layers at 'R' and the layer 3";
}

TEST(StateManager, BacklayCopiesOnlyPositionLayers)
{
    Runtime manager;
    addLayer(manager, "0", false, 'l', "a");
    addLayer(manager, "3", false, 'R', "b");
    // Stands at 'c' but its name is no position's code, so a copy of the whole page has to leave
    // it out.
    addLayer(manager, "7", false, 'c', "c");
    const std::size_t before = manager.layerSet()->layers().size();
    manager.backlay({}, false);
    // Two copies, "0" and "3"; neither base layer is copied or doubled.
    EXPECT_EQ(manager.layerSet()->layers().size(), before + 2);
    ASSERT_TRUE(manager.getLayer("0", 1));
    ASSERT_TRUE(manager.getLayer("3", 1));
    EXPECT_EQ(manager.getLayer("3", 1)->storage(), "b");
    EXPECT_FALSE(manager.getLayer("7", 1));

    CapturingSink sink;
    // All three values are turned away: each writes one warning and adds no layer.
    for (const char* value : {"message", "base", ""}) {
        manager.backlay({{"layer", value}}, false);
    }
    EXPECT_EQ(manager.layerSet()->layers().size(), before + 2);
    // The text is fixed: "layer=message" appears for "base" and for the empty value as well.
    EXPECT_EQ(sink.texts(),
              std::vector<std::string>(3, "[zym][warn][KAGStateManager:498]Ignore @backlay layer=message\n"));

    // Asked for by name, "7" is copied although the copy of the whole page passed over it. The
    // extra attribute marks the matrices of the copy as changed.
    manager.backlay({{"layer", "7"}, {"cmat_bk", "1"}}, false);
    ASSERT_TRUE(manager.getLayer("7", 1));
    EXPECT_TRUE(manager.getLayer("7", 1)->isMatrixDirty());
    EXPECT_EQ(manager.getLayer("7", 1)->storage(), "c");

    // redraw returns the attributes for loading the base again. The page is back although fore was
    // given, and the time is passed through.
    const KAGAttributeMap reload = manager.redraw({{"time", "300"}, {"page", "fore"}});
    EXPECT_EQ(reload, (KAGAttributeMap{
                          {"layer", "base"}, {"page", "back"}, {"replace", "1"}, {"storage", ""}, {"time", "300"}}));
}

TEST(StateManager, FindKeepsPreviousNameUnlessExactlyOneMatches)
{
    Runtime manager;
    addLayer(manager, "2", false, 'L', "yunn_a");
    addLayer(manager, "3", false, 'R', "twin");
    addLayer(manager, "4", false, 'c', "twin");
    // The storage "twin" is found twice on the fore page but once on the back page, so the page
    // decides whether the search is clear.
    addLayer(manager, "6", true, 'c', "twin");

    // Without a page the fore page is searched.
    manager.findLayerNoByStorage({{"storage", "yunn_a"}});
    EXPECT_EQ(manager.foundlayer_, "2");
    manager.findLayerNoByStorage({{"storage", "twin"}, {"page", "back"}});
    EXPECT_EQ(manager.foundlayer_, "6");

    CapturingSink sink;
    manager.findLayerNoByStorage({{"storage", "twin"}});
    // Two fore layers match, so none is chosen and the "6" of the previous search stays.
    EXPECT_EQ(manager.foundlayer_, "6");
    EXPECT_TRUE(sink.contains("failed to get layer no by storage=twin"));
    EXPECT_TRUE(sink.contains("KAGStateManager(888)"));
    // Nothing to search for: no result and no further warning, so the count stays at the one from
    // before.
    manager.findLayerNoByStorage({{"page", "back"}});
    EXPECT_EQ(sink.entries().size(), 1u) << "without a storage nothing happens";
}

TEST(StateManager, LookupsByNamePositionAndStoryMode)
{
    Runtime manager;
    const auto centre = addLayer(manager, "4", false, 'c', "yunn_a");
    const auto left = addLayer(manager, "0", false, 'l', "pel_b");
    const auto dead = addLayer(manager, "5", false, 0, "x");
    dead->setStorageName("dead");

    // The name goes before the position: "0" is returned although 'c' would lead to the centre
    // layer.
    EXPECT_EQ(manager.getTagLayer(0, "0", 'c', nullptr), left);
    EXPECT_EQ(manager.getTagLayer(0, nullptr, 'l', nullptr), left);
    EXPECT_EQ(manager.getTagLayer(0, nullptr, 0, "pel_b"), centre) << "story mode 0 falls back to the centre";
    manager.storymode_ = 1;
    // The same call as before, but story mode 1 does look at the storage.
    EXPECT_EQ(manager.getTagLayer(0, nullptr, 0, "pel_b"), left);
    EXPECT_FALSE(manager.getTagLayer(0, nullptr, 0, nullptr));
    manager.storymode_ = 2;
    // In mode 2 a storage alone finds nothing, not even the centre.
    EXPECT_FALSE(manager.getTagLayer(0, nullptr, 0, "pel_b"));

    // The second argument chooses the selection. With 0 the base and the dead layer are left out
    // and the two picture layers remain.
    EXPECT_EQ(manager.getLiveLayers(0, 0).size(), 2u);
    EXPECT_EQ(manager.getLiveLayers(0, 2).size(), 3u);
    // Anchoring the left layer takes it out of selection 1, which then holds the centre alone.
    left->setPositionCode('a');
    EXPECT_EQ(manager.getLiveLayers(0, 1), (std::vector<std::shared_ptr<KAGLayer>>{centre}));
    EXPECT_EQ(manager.findLayerByStorage("dead", 0), dead) << "storage lookups include dead layers";

    EXPECT_EQ(manager.getImageLayer(nullptr, "yunn_a"), centre);
    // No layer is named "9", so one is made on the fore page, visible at once.
    const auto made = manager.getImageLayer("9", nullptr);
    EXPECT_EQ(made->name(), "9");
    EXPECT_TRUE(made->isVisible());
    EXPECT_FALSE(made->isBack());
}

TEST(StateManager, ParseAlignWords)
{
    KAGLayer layer(1, "0");
    // An empty word accepts any position. Words are matched with their case, so "LEFT" is unknown
    // and fits only code 0. "all" fits code 0 too but not 'a', and "rc" means 'R', which differs
    // from 'r'.
    const struct {
        const char* word;
        std::uint16_t code;
        bool matches;
    } cases[] = {
        {"", 'x', true},       {"left", 'l', true}, {"l", 'l', true},    {"LEFT", 'l', false},
        {"LEFT", 0, true},     {"lc", 'L', true},   {"rc", 'r', false},  {"rightcenter", 'R', true},
        {"center", 'c', true}, {"all", 0, true},    {"all", 'a', false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.word);
        layer.setPositionCode(item.code);
        EXPECT_EQ(Runtime::parseAlign(item.word, layer), item.matches);
    }
}

TEST(StateManager, FreeLayerCodesOfTheTwin)
{
    Twin twin;
    addLayer(twin, "0", false, 'l');
    addLayer(twin, "1", false, 'r');
    const auto back2 = addLayer(twin, "2", true, 'L');
    // Releasing the back layer frees code 2, since no fore layer bears that name.
    back2->setReleased(true);
    const std::size_t before = twin.layerSet()->layers().size();
    // Codes 0 and 1 are in use on the fore page, so the list begins with the released 2 and goes
    // on with 3 and 4.
    EXPECT_EQ(twin.getFreeLayerCodes(3), (std::vector<std::string>{"2", "3", "4"}));
    EXPECT_EQ(twin.layerSet()->layers().size(), before) << "nothing is created";
    // Only names are handed out: the release mark stays, whereas allocating a free layer from the
    // set clears it.
    EXPECT_TRUE(back2->isReleased());

    // Takes 5 to 39, even codes on the back page and odd ones on the fore page, which leaves just
    // 2, 3 and 4.
    for (int code = 5; code < 40; ++code) {
        addLayer(twin, std::to_string(code).c_str(), code % 2 == 0, 0);
    }
    CapturingSink sink;
    // Four codes are asked for and three are free. The list still has four entries, with an empty
    // string in the last place and one error in the log.
    EXPECT_EQ(twin.getFreeLayerCodes(4), (std::vector<std::string>{"2", "3", "4", ""}));
    EXPECT_EQ(sink.texts(),
              (std::vector<std::string>{"[zym][error][KAGStateManager:553]failed to get free layer code\n"}));
}

TEST(StateManager, TwinBackPageOperations)
{
    Twin twin;
    // A null name stands for the base layer.
    EXPECT_EQ(twin.findBackLayer(nullptr), twin.backBase());
    // Makes a further base layer but does not install it, so backBase() still returns the old one.
    const auto spare = twin.newBackBaseLayer();
    EXPECT_NE(spare, twin.backBase());
    EXPECT_EQ(spare->name(), "base");
    const auto atZero = addLayer(twin, "6", true, 0, "ev01");
    addLayer(twin, "7", true, 'l');
    const auto fore = addLayer(twin, "8", false, 0);
    EXPECT_EQ(twin.findBackLayerByStorage("ev01"), atZero);
    // Only "6" and "7" are counted; the layers named "base" are not.
    EXPECT_EQ(twin.getBackLayers().size(), 2u);
    // Code 0 marks the layers to be removed here: "6" goes and "7" at 'l' stays.
    twin.removeBackPictureLayers();
    EXPECT_FALSE(twin.findBackLayer("6"));
    EXPECT_TRUE(twin.findBackLayer("7"));
    // The fore page is handled more gently: the layer at code 0 is marked as released.
    twin.releaseForePictureLayers();
    EXPECT_TRUE(fore->isReleased());
}

} // namespace dravel::test::kagstatemanager
