// The image and superpose states, and the load, clear, backlay and split
// foreground states on the compile-time stage.
#include <gtest/gtest.h>

#include "CapturingSink.h"
#include "../KagStateScript.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/stage/KAGLayer.h"

namespace dravel::test::kagstates {
namespace {

using mirel::app::krkrz::KAGConfig::loadText;

} // namespace

TEST(ImageState, BackPageUnnamedLayer)
{
    KagStateScript script;
    // Counted before the first tag, so that the check below covers both image tags: the first adds
    // one layer and the second must add none.
    const std::size_t before = script.stage().layerSet()->layers().size();
    const ScenarioSpan& span = script.add("image", {{"storage", "dir/pic.png"}, {"visible", "true"}});
    const LayerPtr layer = script.find("", kBack);
    ASSERT_TRUE(layer);
    // The layer's storage loses folder and ending, while the recorded states keep the path as the
    // script wrote it.
    EXPECT_EQ(layer->storage(), "pic");
    // "visible" is not applied on the back page, though it is still recorded in lb_.
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(KagStateScript::state(span, "lb_"), "storage=dir/pic.png visible=true ");
    // The "lr_" context takes the storage alone; the full attribute map goes to the context of the
    // page, here lb_.
    EXPECT_EQ(KagStateScript::state(span, "lr_"), "storage=dir/pic.png ");
    EXPECT_EQ(KagStateScript::state(span, "lf_"), "absent");

    // The same unnamed layer takes the next picture; "file" wins.
    script.add("image", {{"storage", "s"}, {"file", "f"}, {"nocorrect", ""}});
    EXPECT_EQ(script.stage().layerSet()->layers().size(), before + 1);
    EXPECT_EQ(layer->storage(), "f");
    // The presence of "nocorrect" is enough; its empty value still switches it on.
    EXPECT_TRUE(layer->noCorrect());
}

TEST(ImageState, ForePageAndBackBase)
{
    KagStateScript script;
    const ScenarioSpan& fore = script.add(
        "image", {{"page", "fore"}, {"layer", "base"}, {"file", "f"}, {"storage", "s"}, {"visible", "false"}});
    EXPECT_EQ(script.stage().foreBase()->storage(), "f");
    EXPECT_FALSE(script.stage().foreBase()->isVisible());
    // "lr_base" records the name that won, so f from "file" appears here under the key "storage".
    EXPECT_EQ(KagStateScript::state(fore, "lr_base"), "storage=f ");
    EXPECT_NE(KagStateScript::state(fore, "lf_base"), "absent");

    // "visible" does not touch a back layer; "page" other than "fore" is back.
    const LayerPtr shown = script.put("3", kBack, 'R', "");
    // Shown by hand first, because a visible=false that was wrongly applied could not be seen on a
    // hidden layer.
    shown->setVisible(true);
    script.add("image", {{"page", "FORE"}, {"layer", "3"}, {"storage", "x"}, {"visible", "false"}});
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->storage(), "x");
    // Without a "page" this tag also works on the back page, so the picture lands on the back
    // base.
    script.add("image4demo", {{"layer", "base"}, {"storage", "bg"}});
    EXPECT_EQ(script.stage().backBase()->storage(), "bg");
}

TEST(ImageState, ColourConditionContext)
{
    struct Row {
        KAGAttributeMap attributes;
        bool recorded;
    };
    // Storages with the prefixes i_ and o_ record the colour context, e_ does not unless isbg is
    // "true". "nobgcond" suppresses it for the word "true" but not for "1", as the last row shows.
    const Row rows[] = {
        {{{"storage", "i_room"}}, true},
        {{{"storage", "o_room"}, {"nobgcond", "true"}}, false},
        {{{"storage", "e_room"}}, false},
        {{{"storage", "e_room"}, {"isbg", "true"}}, true},
        {{{"storage", "i_room"}, {"nobgcond", "1"}}, true},
    };
    for (const Row& row : rows) {
        KagStateScript script;
        const ScenarioSpan& span = script.add("image", row.attributes);
        EXPECT_EQ(KagStateScript::state(span, "gamm") != "absent", row.recorded) << row.attributes.begin()->second;
    }
}

TEST(ImageState, BrandPictureHidesDeadRunningLayers)
{
    // Here the tag reaches past the script's own stage into the layers of the process-wide
    // service, so the layers are made there and not through the script.
    KAGService& service = KAGService::instance();
    const auto runtime = service.stateManager();
    const auto dead = runtime->layerSet()->createLayer(nullptr, 1, "brandtest");
    // The two layers differ in this one call: the layer given a storage name is the one that gets
    // hidden.
    dead->setStorageName("dead");
    const auto live = runtime->layerSet()->createLayer(nullptr, 1, "brandtest");
    service.setBrandPictureStorage("brandlogo0");

    KagStateScript script;
    // Only a prefix of the brand picture's name, which must not count as a match; the full name
    // two lines on does.
    script.add("image", {{"storage", "brandlogo"}});
    EXPECT_TRUE(dead->isVisible());
    script.add("image", {{"storage", "brandlogo0"}});
    EXPECT_FALSE(dead->isVisible());
    EXPECT_TRUE(live->isVisible());

    // The brand name and both layers live in the shared service and would otherwise still be there
    // for later tests.
    service.setBrandPictureStorage("");
    runtime->layerSet()->removeLayer(dead);
    runtime->layerSet()->removeLayer(live);
}

TEST(ImageState, SuperposeAndOff)
{
    CapturingSink sink;
    KagStateScript script;
    const ScenarioSpan& on = script.add("superpose");
    const LayerPtr layer = script.find("superpose", kBack);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->storage(), "");
    EXPECT_EQ(KagStateScript::state(on, "lb_superpose"), "index=65279 layer=superpose opacity=255 page=back ");
    // The context is recorded with no attributes, which reads as an empty string and differs from
    // both "cleared" and "absent". The defaults go to lb_superpose alone.
    EXPECT_EQ(KagStateScript::state(on, "sp"), "");

    // Run twice on purpose: the first pass releases the layer but leaves it in the set, so the
    // second still finds it and no warning is logged.
    for (int i = 0; i < 2; ++i) {
        const ScenarioSpan& off = script.add("superpose_off", {{"k", "v"}});
        EXPECT_TRUE(layer->isReleased());
        EXPECT_EQ(KagStateScript::state(off, "sp"), "cleared");
        EXPECT_EQ(KagStateScript::state(off, "so"), "k=v ");
    }
    EXPECT_FALSE(sink.contains("superpose_off: Layer not found."));

    const ScenarioSpan& given = script.add("superpose", {{"index", "5"}, {"opacity", "9"}, {"page", "fore"}});
    // The given index and opacity replace the defaults, but the page is forced to back. The "sp"
    // state keeps page=fore as written.
    EXPECT_EQ(KagStateScript::state(given, "lb_superpose"), "index=5 layer=superpose opacity=9 page=back ");
    EXPECT_EQ(KagStateScript::state(given, "sp"), "index=5 opacity=9 page=fore ");
    EXPECT_EQ(KagStateScript::state(given, "so"), "cleared");

    // Removing this one layer is enough to make the next tag fail, so the superpose above took up
    // the released layer and did not add another.
    script.stage().removeLayer(layer);
    const ScenarioSpan& missing = script.add("superpose_off");
    // The number is the tag's place in the script, counted from 0: this is the fifth tag added.
    EXPECT_TRUE(sink.contains("(0004) superpose_off: Layer not found."));
    // The off state is recorded even when there is no layer to release.
    EXPECT_EQ(KagStateScript::state(missing, "so"), "");
}

TEST(LoadState, LdNotransLayerChoice)
{
    // Makes "yunn" a known character, which the choice by character in the second block depends
    // on. The config is shared, so the end of the test loads an empty one.
    loadText(R"({"charactors": ["yunn"]})", "KAGConfig.json");
    {
        KagStateScript script;
        const ScenarioSpan& span = script.add("ld_notrans", {{"pos", "lc"}, {"storage", "yunn_a"}});
        // No layer is named, so the position chooses it: lc leads to layer 2 with the position
        // code L.
        const LayerPtr layer = script.find("2", kBack);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->positionCode(), 'L');
        EXPECT_EQ(layer->storage(), "yunn_a");
        EXPECT_EQ(KagStateScript::state(span, "lb_2"), "pos=lc storage=yunn_a ");
        EXPECT_EQ(KagStateScript::state(span, "lr_2"), "storage=yunn_a ");
    }
    {
        // A named layer: the back layer showing the character unless
        // "ldoverride" is false.
        KagStateScript script;
        const LayerPtr other = script.put("1", kBack, 'r', "yunn_x");
        script.add("ld_notrans", {{"layer", "5"}, {"storage", "yunn_b"}});
        // Layer 1 already shows yunn_x, the same character, so yunn_b goes there and the named
        // layer 5 is not even made.
        EXPECT_EQ(other->storage(), "yunn_b");
        EXPECT_FALSE(script.find("5", kBack));
        script.add("ld_notrans", {{"layer", "5"}, {"storage", "yunn_c"}, {"ldoverride", "false"}});
        ASSERT_TRUE(script.find("5", kBack));
        EXPECT_EQ(script.find("5", kBack)->storage(), "yunn_c");
        // With the override off, the picture goes to layer 5 and layer 1 keeps what it had.
        EXPECT_EQ(other->storage(), "yunn_b");
        // An empty name takes the first free code.
        const ScenarioSpan& free = script.add("ld_notrans", {{"layer", ""}, {"storage", "e"}});
        // Codes 1 and 5 are taken on the back page by now, and 0 is the first one left.
        ASSERT_TRUE(script.find("0", kBack));
        EXPECT_EQ(KagStateScript::state(free, "lr_0"), "storage=e ");
    }
    {
        // No free code left: nothing is made or recorded.
        CapturingSink sink;
        KagStateScript script;
        for (const std::string& code : mirel::app::krkrz::freeLayerCodes()) {
            // The empty code is skipped, as it would put an unnamed layer on the page and not use
            // up a named code.
            if (!code.empty()) script.put(code.c_str(), kBack, 0, "");
        }
        const std::size_t count = script.stage().layerSet()->layers().size();
        const ScenarioSpan& span = script.add("ld_notrans", {{"layer", ""}, {"storage", "e"}});
        EXPECT_TRUE(sink.contains("(0000) ld_notrans: Layer not found."));
        EXPECT_EQ(script.stage().layerSet()->layers().size(), count);
        // A failed load leaves no trace in the script's states either, unlike superpose_off, which
        // records "so" even without a layer.
        EXPECT_TRUE(span.states().empty());
    }
    loadText("{}", "KAGConfig.json");
}

TEST(ClearState, PosLeftBothPages)
{
    KagStateScript script;
    const LayerPtr fore0 = script.put("0", kFore, 'l', "a");
    const LayerPtr back0 = script.put("0", kBack, 'l', "a");
    const LayerPtr back1 = script.put("1", kBack, 'r', "b");
    const LayerPtr backFree = script.put("7", kBack, 0, "c");
    const LayerPtr foreFree = script.put("8", kFore, 0, "d");
    // Fills each context first so that clearing shows. lb_1 is the control: its layer stands at
    // position r and must keep its seed.
    script.seed({"lb_0", "lr_0", "lf_0", "lb_base", "lr_base", "lf_base", "lb_1"});
    const ScenarioSpan& span = script.add("cl_notrans", {{"pos", "l"}});
    for (const char* context : {"lb_0", "lr_0", "lf_0", "lb_base", "lr_base", "lf_base"}) {
        EXPECT_EQ(KagStateScript::state(span, context), "cleared") << context;
    }
    EXPECT_EQ(KagStateScript::state(span, "lb_1"), "seed=1 ");
    // Back layers leave the set at once, fore layers are merely marked as released. Layers without
    // a position code go along with pos=l on both pages, and the base contexts are cleared too.
    EXPECT_FALSE(script.contains(back0));
    EXPECT_FALSE(script.contains(backFree));
    EXPECT_TRUE(script.contains(back1));
    EXPECT_TRUE(fore0->isReleased());
    EXPECT_TRUE(foreFree->isReleased());
}

TEST(ClearState, PositionPathsWithoutBase)
{
    struct Row {
        const char* pos;
        bool freeReleased;
    };
    // The two positions differ in how they treat a fore layer without a position code: c releases
    // it, r leaves it.
    for (const Row& row : {Row{"c", true}, Row{"r", false}}) {
        KagStateScript script;
        const LayerPtr fore1 = script.put("1", kFore, 'r', "a");
        const LayerPtr fore4 = script.put("4", kFore, 'c', "b");
        const LayerPtr backFree = script.put("7", kBack, 0, "c");
        const LayerPtr foreFree = script.put("8", kFore, 0, "d");
        const ScenarioSpan& span = script.add("clfg", {{"pos", row.pos}});
        EXPECT_EQ(foreFree->isReleased(), row.freeReleased) << row.pos;
        EXPECT_EQ(fore1->isReleased(), row.pos[0] == 'r') << row.pos;
        EXPECT_EQ(fore4->isReleased(), row.pos[0] == 'c') << row.pos;
        // clfg works on the fore page here, so the back layer stays, and unlike cl_notrans with
        // pos=l it does not touch the base contexts.
        EXPECT_TRUE(script.contains(backFree)) << row.pos;
        EXPECT_EQ(KagStateScript::state(span, "lb_base"), "absent") << row.pos;
        EXPECT_EQ(KagStateScript::state(span, "clfg"), "absent") << row.pos;
    }
}

TEST(ClearState, ClearAllAndNamedLayers)
{
    CapturingSink sink;
    KagStateScript script;
    const LayerPtr superpose = script.put("superpose", kBack, 0, "s");
    const LayerPtr anchored = script.put("6", kBack, 'a', "x");
    const LayerPtr back3 = script.put("3", kBack, 'R', "y");
    const LayerPtr fore3 = script.put("3", kFore, 'R', "y");
    script.seed({"lb_3", "lf_3", "lr_3", "lb_base"});
    // No attributes means clear all, but the superpose layer and a layer with position code a are
    // spared.
    const ScenarioSpan& all = script.add("cl_notrans");
    EXPECT_TRUE(script.contains(superpose));
    EXPECT_TRUE(script.contains(anchored));
    EXPECT_FALSE(script.contains(back3));
    EXPECT_TRUE(fore3->isReleased());
    for (const char* context : {"lb_3", "lf_3", "lr_3"}) {
        EXPECT_EQ(KagStateScript::state(all, context), "cleared") << context;
    }
    // A clear-all of `clfg` records its "clfg" context.
    EXPECT_EQ(KagStateScript::state(script.add("clfg", {{"pos", "all"}}), "clfg"), "pos=all ");

    // Kept for comparison: clearing the base does not empty this layer but puts a new, hidden one
    // in its place.
    const LayerPtr oldBase = script.stage().backBase();
    const ScenarioSpan& base = script.add("cl_notrans", {{"layer", "base"}});
    EXPECT_NE(script.stage().backBase(), oldBase);
    EXPECT_FALSE(script.stage().backBase()->isVisible());
    EXPECT_EQ(KagStateScript::state(base, "lb_base"), "cleared");

    // A storage without a layer picks the layer by the picture it shows. That reaches even the
    // superpose layer, which the clear-all had spared.
    script.add("cl_notrans", {{"storage", "s"}});
    EXPECT_FALSE(script.contains(superpose));
    script.add("cl_notrans", {{"layer", "nosuch"}});
    // The seeding takes a number in the script as well: seed 0, then five tags from 1 to 5.
    EXPECT_TRUE(sink.contains("(0005) cl_notrans: Layer not found."));
}

TEST(LoadState, BacklayAndChgfg)
{
    KagStateScript script;
    script.put("", kFore, 0, "unnamed");
    script.put("0", kFore, 'l', "a");
    script.put("3", kFore, 'R', "b");
    const ScenarioSpan& named = script.add("backlay", {{"layer", "base"}, {"cmat_bk", "1"}});
    ASSERT_TRUE(script.find("", kBack));
    // This backlay copies the unnamed fore layer to the back page, though its attribute says base;
    // the back base still has no picture. "cmat_bk" marks the copy's matrix as changed.
    EXPECT_EQ(script.find("", kBack)->storage(), "unnamed");
    EXPECT_TRUE(script.find("", kBack)->isMatrixDirty());
    EXPECT_EQ(KagStateScript::state(named, "lb_"), "cmat_bk=1 layer=base ");
    EXPECT_EQ(script.stage().backBase()->storage(), "");

    const ScenarioSpan& all = script.add("backlay");
    EXPECT_EQ(script.find("0", kBack)->storage(), "a");
    EXPECT_EQ(script.find("3", kBack)->storage(), "b");
    // An empty string, not "absent": the copy is recorded although the tag has no attributes.
    EXPECT_EQ(KagStateScript::state(all, "lb_0"), "");
    EXPECT_EQ(KagStateScript::state(all, "lb_3"), "");
    // Codes with no layer on the fore page get no copy, so layer 1 is not made.
    EXPECT_FALSE(script.find("1", kBack));

    // Empty fields are dropped: two parts, each holding the command's map.
    const ScenarioSpan& parts = script.add("chgfg", {{"storage", "p1,,p2,"}});
    EXPECT_EQ(KagStateScript::state(parts, "cg_4_0"), "storage=p1,,p2, ");
    EXPECT_EQ(KagStateScript::state(parts, "cg_4_1"), "storage=p1,,p2, ");
    // Neither the gap between the commas nor the one after the last comma uses up a part number.
    EXPECT_EQ(KagStateScript::state(parts, "cg_4_2"), "absent");
}

} // namespace dravel::test::kagstates
