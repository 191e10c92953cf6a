// Layer sets: free layer codes (taken again when released, exhausted after
// forty), the first match in creation order with exact storage names before
// contained ones, the load target of each story mode, and texture sharing
// that never hands out a private texture.
#include "game/app/krkrz/stage/KAGLayerSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../LayerStateAccess.h"
#include "CapturingSink.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"

namespace dravel::test::kaglayerset {

using mirel::app::krkrz::ComponentTexture;
using mirel::app::krkrz::KAGAttributeMap;
using mirel::app::krkrz::KAGLayer;
using mirel::app::krkrz::KAGLayerSet;
using mirel::app::krkrz::KAGLayerStateBuilder;
namespace KAGConfig = mirel::app::krkrz::KAGConfig;

using BuilderSet = KAGLayerSet<KAGLayerStateBuilder>;
using LayerStateAccess = mirel::app::krkrz::KAGLayerStateTestAccess;

// Adds a fore layer of kind 1. The null first argument is the storage, which the compile-time set
// ignores even when one is given.
std::shared_ptr<KAGLayerStateBuilder> addFore(BuilderSet& set, const char* name)
{
    return set.createLayer(nullptr, 1, name);
}

// Adds a back layer and writes its storage through the test access, so a case can start from a
// given storage without loading an image.
std::shared_ptr<KAGLayerStateBuilder> addBack(BuilderSet& set, const char* name, const char* storage)
{
    auto layer = set.createBackLayer(name);
    LayerStateAccess::setStorage(*layer, storage);
    return layer;
}

// A code is the layer's name read as a number. It is free when no unreleased layer on either page
// bears it, and the lowest free one is handed out.
TEST(LayerSet, AllocFreeLayerReusesReleased)
{
    BuilderSet set;
    const auto first = set.allocFreeLayer();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "0");
    EXPECT_EQ(first->kind(), 1);
    EXPECT_TRUE(first->isBack());
    EXPECT_FALSE(first->isVisible());

    // Back "0" now holds code 0; a fore "1" in use holds code 1.
    addFore(set, "1");
    const auto second = set.allocFreeLayer();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name(), "2");

    // A released fore "0" and a released back "0" give code 0 again: the
    // very back layer, its mark cleared, and nothing new in the set.
    const auto fore0 = addFore(set, "0");
    // Both pages have to let go of the code: with only one of the two layers released, code 0
    // would still count as taken.
    fore0->setReleased(true);
    first->setReleased(true);
    const std::size_t count = set.layers().size();
    const auto reused = set.allocFreeLayer();
    // The same pointer has to come back, not an equal layer, and the count below confirms that
    // nothing was added beside it.
    EXPECT_EQ(reused, first);
    EXPECT_FALSE(reused->isReleased());
    EXPECT_EQ(set.layers().size(), count);

    // A fore layer in use keeps its code even when its back layer is released.
    fore0->setReleased(false);
    first->setReleased(true);
    // Codes 0 to 2 are held by fore "0", fore "1" and back "2", so 3 is the next one.
    EXPECT_EQ(set.allocFreeLayer()->name(), "3");
}

// Fills the codes 0 to 39 over both pages, which shows that the search looks at fore and back
// together and stops after forty.
TEST(LayerSet, AllocFreeLayerLogsOnceWhenAllCodesAreTaken)
{
    BuilderSet set;
    for (int code = 0; code < 40; ++code) {
        // Even codes taken on the fore page, odd ones on the back page.
        const std::string name = std::to_string(code);
        if (code % 2 == 0) {
            addFore(set, name.c_str());
        } else {
            addBack(set, name.c_str(), "");
        }
    }
    // Set up after the forty layers, so the list holds only what the failing call writes.
    // Comparing the whole list also catches a second message.
    CapturingSink sink;
    const std::size_t count = set.layers().size();
    EXPECT_FALSE(set.allocFreeLayer());
    EXPECT_EQ(set.layers().size(), count);
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"[zym][error][KAGLayerSet:275]failed to create free layer\n"}));
}

TEST(LayerSet, LookupsSkipDeadAndPreferExactStorage)
{
    KAGLayerSet<KAGLayer> set;
    // A set of runtime layers decides on each call whether dead layers count: the third argument
    // of findLayer is true to skip them. The storage name "dead" is what makes this layer dead.
    const auto dead = set.createBackLayer("base");
    dead->setStorageName("dead");
    EXPECT_FALSE(set.findLayer("base", 1, true));
    EXPECT_EQ(set.findLayer("base", 1, false), dead);
    EXPECT_FALSE(set.findLayer("base", 0, false)) << "the page key must match";

    BuilderSet twin;
    addBack(twin, "x", "dead");
    EXPECT_FALSE(twin.findLayer("x", 1, false)) << "the compile-time set always passes over dead layers";

    const auto contains = addBack(twin, "5", "xaby");
    const auto exact = addBack(twin, "6", "ab");
    // "xaby" contains "ab" and was created first, so getting `exact` proves that the exact search
    // runs over the whole set before a contained name is accepted.
    EXPECT_EQ(twin.findBackPictureByStorage("ab", true), exact);
    // With false only an exact name counts, and "xa" is merely a part of "xaby".
    EXPECT_FALSE(twin.findBackPictureByStorage("xa", false));
    EXPECT_EQ(twin.findBackPictureByStorage("xa", true), contains);

    // Removal takes out the layer itself, once; an absent layer is ignored.
    twin.removeLayer(exact);
    twin.removeLayer(exact);
    // With the exact layer gone, the contained name answers the same question.
    EXPECT_EQ(twin.findBackPictureByStorage("ab", true), contains);
    EXPECT_EQ(twin.layers().size(), 2u);
}

TEST(LayerSet, CompileTimeCreateIgnoresStorageAndClearKeepsAnchors)
{
    BuilderSet set;
    EXPECT_EQ(set.createLayer("bg01", 1, "7")->storage(), "");

    // One back layer for each position code, all without a name, so that only the code can decide
    // which ones survive the clear.
    for (const char code : {'a', 'h', 'n', 's', 'l', '\0'}) {
        addBack(set, "", "")->setPositionCode(static_cast<std::uint16_t>(code));
    }
    addFore(set, "9")->setPositionCode('l');
    set.clearPageLayers(1);
    std::string kept;
    for (const auto& layer : set.layers()) {
        if (layer->isBack()) {
            kept += static_cast<char>(layer->positionCode());
        }
    }
    // The anchors 'a', 'h', 'n' and 's' stay in creation order; 'l' and code 0 are removed.
    EXPECT_EQ(kept, "ahns");
    EXPECT_TRUE(set.findLayer("9", 0)) << "the fore page is not touched";
}

// Dead layers stand first, in the middle and last, on both pages. Skipping the neighbour of an
// erased entry or reordering the rest would change "bd".
TEST(LayerSet, RemoveDeadLayersKeepsTheLiveInOrder)
{
    BuilderSet set;
    addFore(set, "a")->setStorageName(mirel::app::krkrz::kDeadStorage);
    addFore(set, "b");
    addBack(set, "c", mirel::app::krkrz::kDeadStorage);
    addBack(set, "d", "bg01");
    addFore(set, "e")->setStorageName(mirel::app::krkrz::kDeadStorage);
    set.removeDeadLayers();
    std::string names;
    for (const auto& layer : set.layers()) names += layer->name();
    EXPECT_EQ(names, "bd");
}

// One call of acquireLayer on a fresh set of four back layers. `reused` also fixes the size
// expected afterwards: four layers when true, five when false.
struct AcquireCase {
    const char* title;
    std::int32_t storyMode;
    KAGAttributeMap attributes;
    const char* expectedName; // name of the layer returned
    bool reused;              // one of the prepared layers rather than a new one
};

TEST(LayerSet, AcquireLayerByStoryMode)
{
    // The character names must be loaded before any layer is acquired: "yunn_c" finds the layer
    // with "yunn_a" because both belong to the entry "yunn".
    KAGConfig::loadText(R"({"charactors": ["yunn", "pel"]})", "KAGConfig.json");
    // A new layer in mode 1 takes the lowest free code. The prepared layers hold 4, 7, 8 and 9, so
    // it is named "0". In mode 0 the name follows from the position instead: 'l' stands for layer
    // 0.
    const AcquireCase cases[] = {
        {"mode 0 without layer or pos: the centre layer", 0, {}, "4", true},
        {"mode 0 at 'l' makes the missing layer 0", 0, {{"pos", "l"}}, "0", false},
        {"mode 0 with pos all: a layer without name", 0, {{"pos", "all"}}, "", false},
        {"a named back layer wins", 1, {{"layer", "4"}, {"pos", "l"}}, "4", true},
        {"mode 1: the same character stays at its position", 1, {{"pos", "c"}, {"storage", "yunn_b"}}, "4", true},
        {"mode 1: another character at that position gets a free layer",
         1,
         {{"pos", "c"}, {"storage", "pel_a"}},
         "0",
         false},
        {"mode 1: an exact storage", 1, {{"storage", "pel_x"}}, "9", true},
        {"mode 1: by character", 1, {{"storage", "yunn_c"}}, "4", true},
        {"mode 1: black is never reused", 1, {{"storage", "black"}}, "0", false},
        {"mode 1: an empty storage reuses an empty one", 1, {{"storage", ""}}, "8", true},
    };
    for (const AcquireCase& item : cases) {
        SCOPED_TRACE(item.title);
        // Built anew for each case, because a call may add a layer or take over a prepared one and
        // so disturb the next case.
        BuilderSet set;
        const auto centre = addBack(set, "4", "yunn_a");
        const auto empty = addBack(set, "8", "");
        const auto exact = addBack(set, "9", "pel_x");
        // Holds exactly the storage that the "black" case asks for, so an exact match exists and
        // still has to be refused.
        const auto black = addBack(set, "7", "black");
        const std::size_t count = set.layers().size();
        const auto layer = set.acquireLayer(item.storyMode, item.attributes, true);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->name(), item.expectedName);
        EXPECT_TRUE(layer->isBack());
        EXPECT_EQ(set.layers().size(), item.reused ? count : count + 1);
        EXPECT_NE(layer, black);
    }
    // The configuration is shared by the whole process and would otherwise reach later tests.
    KAGConfig::release();
}

TEST(LayerSet, FindTextureSkipsPrivateTextures)
{
    KAGLayerSet<KAGLayer> set;
    // Both textures are named "face" and have the same size; only isPrivate tells them apart, so
    // the pointer returned shows which one was chosen.
    auto secret = std::make_shared<ComponentTexture>("face", 4, 4);
    secret->isPrivate = true;
    auto shared = std::make_shared<ComponentTexture>("face", 4, 4);
    auto rule = std::make_shared<ComponentTexture>("rule", 4, 4);
    set.createLayer(nullptr, 1, "0")->setImageTexture(secret, 0, 0);
    const auto second = set.createLayer(nullptr, 1, "1");
    second->setImageTexture(shared, 0, 0);
    second->setImageTexture(rule, 1, 0);

    EXPECT_EQ(set.findTexture("face"), shared) << "the search goes on with the next layer";
    EXPECT_EQ(set.findTexture("rule"), rule);
    // An empty or null name finds nothing, just like an unknown one, so callers need not check the
    // name first.
    EXPECT_FALSE(set.findTexture(""));
    EXPECT_FALSE(set.findTexture(nullptr));
    EXPECT_FALSE(set.findTexture("missing"));

    // A private image in slot 0 still lets the same layer's slot 1 answer.
    KAGLayerSet<KAGLayer> slots;
    const auto both = slots.createLayer(nullptr, 1, "0");
    both->setImageTexture(secret, 0, 0);
    both->setImageTexture(shared, 1, 0);
    EXPECT_EQ(slots.findTexture("face"), shared);
}

} // namespace dravel::test::kaglayerset
