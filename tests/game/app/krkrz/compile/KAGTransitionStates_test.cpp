// The transition states and the background and preset transition states on
// the compile-time stage.
#include <gtest/gtest.h>

#include "../KagStateScript.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace dravel::test::kagstates {

// Pins which transition values each tag fills in and which given ones survive. `ld` forces
// ignoretextoff to 1 although the row passes 0, while `cl_auto` keeps its 0 and `ld_auto` records
// no ignoretextoff at all. A given time or method wins over the 300 and crossfade defaults,
// `redraw` records only layer=base and drops the layer it was given, and `trans` adds nothing to
// its attributes.
TEST(TransitionState, DefaultsOfLdClAndRedraw)
{
    struct Row {
        const char* tag;
        KAGAttributeMap attributes;
        const char* foreBase;
    };
    const Row rows[] = {
        {"cl", {}, "ignoretextoff=1 method=crossfade time=300 vague=128 "},
        {"cl_auto", {{"ignoretextoff", "0"}}, "ignoretextoff=0 method=crossfade time=300 vague=128 "},
        {"ld", {{"time", "0"}, {"ignoretextoff", "0"}}, "ignoretextoff=1 method=crossfade time=0 vague=128 "},
        {"ld_auto", {{"method", "wipe"}}, "method=wipe time=300 vague=128 "},
        {"redraw", {{"layer", "2"}}, "layer=base "},
        {"trans", {{"time", "5"}}, "time=5 "},
    };
    for (const Row& row : rows) {
        KagStateScript script;
        const ScenarioSpan& span = script.add(row.tag, row.attributes);
        // The state text holds each attribute as key=value in key order, with a blank after each
        // one, so the expected strings need their trailing blank.
        EXPECT_EQ(KagStateScript::state(span, "lf_base"), row.foreBase) << row.tag;
    }
}

// A fore parameter is recorded only where the picture changes. Layer 0 shows "same" on both pages
// and gets none, layer 1 goes from "before" to "after", and layer 2 has no fore twin yet, so both
// of these get the transition's method.
TEST(TransitionState, SameStorageNoForeParameter)
{
    KagStateScript script;
    const LayerPtr old0 = script.put("0", kFore, 'l', "same");
    const LayerPtr old1 = script.put("1", kFore, 'r', "before");
    script.put("0", kBack, 'l', "same");
    script.put("1", kBack, 'r', "after");
    script.put("2", kBack, 'L', "new");
    const ScenarioSpan& span = script.add("transex", {{"method", "m"}});
    EXPECT_EQ(KagStateScript::state(span, "lf_0"), "absent");
    EXPECT_EQ(KagStateScript::state(span, "lf_1"), "method=m ");
    EXPECT_EQ(KagStateScript::state(span, "lf_2"), "method=m ");
    // Every back picture has a new fore twin; the replaced ones are gone.
    EXPECT_FALSE(script.contains(old0));
    EXPECT_FALSE(script.contains(old1));
    for (const char* name : {"0", "1", "2"}) {
        // The fore layers are looked up again here, because even the unchanged layer 0 is a new
        // object after the transition.
        const LayerPtr fore = script.find(name, kFore);
        ASSERT_TRUE(fore) << name;
        EXPECT_EQ(fore->storage(), script.find(name, kBack)->storage()) << name;
    }
}

// A fore layer without a back twin is removed by the transition and its contexts end with it. A
// layer marked exempt stays on the stage and the transition records nothing for it.
TEST(TransitionState, ForeOnlyLayerDies)
{
    KagStateScript script;
    script.put("superpose", kFore, 0, "s");
    const LayerPtr exempt = script.put("4", kFore, 'c', "e");
    LayerStateAccess::setTransExempt(*exempt, true);
    const KAGAttributeMap part{{"p", "1"}};
    // The part state goes on an earlier span, so that the transition finds something to end:
    // cg_superpose_0 is expected cleared below but is not among the seeded contexts.
    TrackBuilder::SpanBuilder first(nullptr, &script.add("texton"));
    script.builder().setLayerPartState(first, "superpose", &part);
    script.seed({"lr_superpose", "lf_superpose", "so"});

    const ScenarioSpan& span = script.add("trans");
    for (const char* context : {"lr_superpose", "lf_superpose", "cg_superpose_0", "so"}) {
        EXPECT_EQ(KagStateScript::state(span, context), "cleared") << context;
    }
    EXPECT_FALSE(script.find("superpose", kFore));
    EXPECT_TRUE(script.contains(exempt));
    // "absent" differs from "cleared": the exempt layer's context is not touched, whereas a
    // cleared context has an entry on this span.
    EXPECT_EQ(KagStateScript::state(span, "lr_4"), "absent");
}

// The new fore base takes over the back base's values, and the haze contexts end depending on one
// idle flag. In these rows it is the back base's flag when its haze start is above 0, otherwise
// the old fore base's. Row two (back haze 1, not idle) keeps the contexts although the old base is
// idle; row three (back haze 0) clears them because the old base is idle.
TEST(TransitionState, BaseCommitAndHazeContexts)
{
    struct Row {
        std::int32_t backHaze;
        bool backIdle;
        std::int32_t oldHaze;
        bool oldIdle;
        bool cleared;
    };
    const Row rows[] = {
        {1, true, 0, false, true},
        {1, false, 1, true, false},
        {0, true, 1, true, true},
        {0, true, 1, false, false},
    };
    for (const Row& row : rows) {
        KagStateScript script;
        // Fetched before the transition, since foreBase() returns a different layer afterwards.
        const LayerPtr old = script.stage().foreBase();
        old->setHazeStart(row.oldHaze);
        old->setHazeIdle(row.oldIdle);
        const LayerPtr back = script.stage().backBase();
        back->setHazeStart(row.backHaze);
        back->setHazeIdle(row.backIdle);
        back->setPositionCode('a');
        // Only x changes; y is passed back as it was. The 12 then shows that the coordinates came
        // from the back base.
        back->setCoordinates(12.0f, back->y());
        script.seed({"haze", "hzbk"});
        const ScenarioSpan& span = script.add("trans");
        const LayerPtr base = script.stage().foreBase();
        EXPECT_NE(base, old);
        EXPECT_FALSE(script.contains(old));
        EXPECT_EQ(base->positionCode(), 'a');
        EXPECT_EQ(base->x(), 12.0f);
        // In the last two rows the old base has haze start 1 and the back base 0, and 0 is
        // expected: the old fore value is not carried over.
        EXPECT_EQ(base->hazeStart(), row.backHaze > 0 ? row.backHaze : 0);
        // Both contexts must agree with the row. Where no clearing is expected, whatever else the
        // state reads is accepted.
        EXPECT_EQ(KagStateScript::state(span, "haze") == "cleared", row.cleared);
        EXPECT_EQ(KagStateScript::state(span, "hzbk") == "cleared", row.cleared);
    }
}

// The new fore base shows the back base's picture and carries its name, also
// through a second transition of the same back page.
TEST(CompileStates, FrontBaseKeepsNameAfterTransition)
{
    struct Row {
        const char* tag;
        KAGAttributeMap attributes;
    };
    const Row rows[] = {
        {"bg", {{"storage", "room"}}}, {"white", {}}, {"redraw", {}}, {"cl", {}}, {"trans", {}},
    };
    for (const Row& row : rows) {
        KagStateScript script;
        // Gives the back base a picture first, so that tags without a storage of their own, such
        // as `trans`, have something to bring to the fore.
        script.add("image", {{"page", "back"}, {"layer", "base"}, {"storage", "hall"}});
        script.add(row.tag, row.attributes);
        // The back base after the command is the reference, so a row needs no expected name,
        // whether its tag loads a new picture or keeps "hall".
        const std::string shown = script.stage().backBase()->storage();
        EXPECT_FALSE(shown.empty()) << row.tag;
        EXPECT_EQ(script.stage().foreBase()->storage(), shown) << row.tag;
        EXPECT_EQ(script.stage().foreBase()->getImageName(0), shown) << row.tag;
        // A second transition with the back page as it is keeps the name too.
        script.add("trans");
        EXPECT_EQ(script.stage().foreBase()->storage(), shown) << row.tag;
    }
}

// A pending clear of the back page waits through `trans` and is carried out by `transex`, which
// also resets the flag. The order of the commands matters, as each step starts from the flag the
// one before left.
TEST(TransitionState, PendingClearOnlyTransex)
{
    KagStateScript script;
    script.stage().pendingclear_ = true;
    const LayerPtr kept = script.put("5", kBack, 0, "x");
    // Seeded so that the end of the context shows up on the `transex` span as "cleared".
    script.seed({"lb_5"});
    script.add("trans");
    EXPECT_TRUE(script.stage().pendingclear_);
    EXPECT_TRUE(script.contains(kept));

    const ScenarioSpan& first = script.add("transex");
    EXPECT_FALSE(script.stage().pendingclear_);
    EXPECT_FALSE(script.contains(kept));
    EXPECT_EQ(KagStateScript::state(first, "lb_5"), "cleared");
    // The fore twin stays with its contexts: only the back page is cleared.
    EXPECT_TRUE(script.find("5", kFore));
    EXPECT_FALSE(script.changed(script.lastIndex(), "lf_5"));

    // The flag is down by now, so a further transition of the `transex` kind must leave this new
    // back layer alone.
    const LayerPtr next = script.put("6", kBack, 0, "y");
    script.add("transex_w");
    EXPECT_TRUE(script.contains(next));
}

// A dash opens a context that lasts until the next transition. That transition has to clear it on
// its span and also empty the builder's list, or a later transition would still find dash0 in it.
TEST(TransitionState, DashContextsEndWithTransition)
{
    KagStateScript script;
    script.add("dash", {{"textoff", "0"}, {"hidefg", "0"}});
    const ScenarioSpan& span = script.add("trans");
    EXPECT_EQ(KagStateScript::state(span, "dash0"), "cleared");
    EXPECT_EQ(script.builder().dashContexts().size(), 0u);
}

// The back contexts record a time that reads as zero as 33, while the fore context keeps the text
// as written. It is no lower limit: "12" stays 12 although it is below 33.
TEST(BackgroundState, TimeAndNoclear)
{
    struct Row {
        const char* time;
        const char* recorded;
    };
    // "abc" has no digits and " -0x" reads as 0 up to the x, so both are treated like "0".
    for (const Row& row : {Row{"0", "33"}, Row{"abc", "33"}, Row{" -0x", "33"}, Row{"12", "12"}}) {
        KagStateScript script;
        const ScenarioSpan& span = script.add("bg", {{"storage", "room"}, {"time", row.time}});
        const std::string image = std::string("isbg=true layer=base page=back storage=room time=") + row.recorded + " ";
        EXPECT_EQ(KagStateScript::state(span, "gamm"), image) << row.time;
        EXPECT_EQ(KagStateScript::state(span, "lb_base"), image) << row.time;
        EXPECT_EQ(KagStateScript::state(span, "lf_base"), std::string("storage=room time=") + row.time + " ");
    }
    // Only the exact texts "1" and "true" keep the back layers. "TRUE" clears them just as "false"
    // does, so the comparison minds case.
    for (const char* noclear : {"TRUE", "false", "1", "true"}) {
        KagStateScript script;
        const LayerPtr layer = script.put("0", kBack, 'l', "e_x");
        script.add("fadein", {{"storage", "e_room"}, {"noclear", noclear}});
        const bool kept = std::string(noclear) == "1" || std::string(noclear) == "true";
        EXPECT_EQ(script.contains(layer), kept) << noclear;
    }
    // An absent "time" stays absent.
    KagStateScript script;
    EXPECT_EQ(KagStateScript::state(script.add("bg", {{"storage", "r"}}), "gamm"),
              "isbg=true layer=base page=back storage=r ");
}

// Presets win over the script's own attributes. `a2aT` turns a given texton=true into false and
// `i2o_fastT` adds the value unasked, while plain `a2a` leaves it alone. `white` and `black` set
// the storage themselves, and `blackout` records black, not its own name.
TEST(BackgroundState, PresetsReplaceTheirValues)
{
    struct Row {
        const char* tag;
        KAGAttributeMap attributes;
        const char* context;
        const char* expected;
    };
    const Row rows[] = {
        {"a2aT", {{"storage", "r"}, {"texton", "true"}}, "lf_base", "storage=r texton=false "},
        {"i2o_fastT", {{"storage", "r"}}, "lf_base", "storage=r texton=false "},
        {"a2a", {{"storage", "r"}, {"texton", "true"}}, "lf_base", "storage=r texton=true "},
        {"white", {{"file", "x"}}, "lr_base", "storage=white "},
        {"black", {{"storage", "x"}}, "lr_base", "storage=black "},
        {"blackout", {{"storage", "x"}}, "lr_base", "storage=black "},
        // The background of `pasttime` records no storage context.
        {"pasttime", {{"storage", "x"}}, "lr_base", "absent"},
        {"pasttime", {{"storage", "x"}}, "lb_base", "isbg=true layer=base page=back storage=x "},
        {"i2i", {{"storage", "r"}}, "lf_base", "storage=r "},
    };
    for (const Row& row : rows) {
        KagStateScript script;
        const ScenarioSpan& span = script.add(row.tag, row.attributes);
        EXPECT_EQ(KagStateScript::state(span, row.context), row.expected) << row.tag;
    }
}

// With a centre character alone, `ldall` empties the four other positions and loads layer 4. It
// also looks at the running stage: a live layer of the same character that stands in the centre is
// renamed to "4", and the load names that layer.
TEST(BackgroundState, LdallCentreOnly)
{
    // The character list lets "yunn_old" and "yunn_b" count as the same character. The
    // configuration is shared, so it is set back to empty at the end.
    mirel::app::krkrz::KAGConfig::loadText(R"({"charactors": ["yunn"]})", "KAGConfig.json");
    mirel::app::krkrz::Renderer::setWindowSize(800, 600);
    const auto runtime = KAGService::instance().stateManager();
    for (const bool standing : {false, true}) {
        // This layer belongs to the running stage, not to the script's compile-time stage, and is
        // removed at the end of each pass so that the next one starts without it.
        const auto live = runtime->layerSet()->createLayer(nullptr, 1, "ldalltest");
        LayerStateAccess::setStorage(*live, "yunn_old");
        // The default screen maps the virtual x one to one.
        live->setScreenPosition(standing ? 400.5f : 300.0f, live->screenY());

        KagStateScript script;
        // All twelve contexts of the side positions are seeded, so that each one has something to
        // clear.
        script.seed({"lf_0", "lb_0", "lr_0", "lf_1", "lb_1", "lr_1", "lf_2", "lb_2", "lr_2", "lf_3", "lb_3", "lr_3"});
        const ScenarioSpan& span = script.add("ldall", {{"c", "yunn_b"}, {"ic", "7"}});
        for (const char* code : {"0", "1", "2", "3"}) {
            for (const char* prefix : {"lf_", "lb_", "lr_"}) {
                EXPECT_EQ(KagStateScript::state(span, std::string(prefix) + code), "cleared") << prefix << code;
            }
        }
        // The ic value 7 appears twice, as given and as index. When the live layer matches,
        // layer=4 falls between index and pos because the keys are sorted.
        const std::string load =
            std::string("c=yunn_b ic=7 index=7 ") + (standing ? "layer=4 " : "") + "pos=c storage=yunn_b ";
        EXPECT_EQ(KagStateScript::state(span, "lb_4"), load) << standing;
        EXPECT_EQ(live->name(), standing ? "4" : "ldalltest");
        EXPECT_EQ(KagStateScript::state(span, "lf_base"), "c=yunn_b ic=7 method=crossfade time=300 vague=128 ");
        ASSERT_TRUE(script.find("4", kFore));
        EXPECT_EQ(script.find("4", kFore)->storage(), "yunn_b");
        runtime->layerSet()->removeLayer(live);
    }
    mirel::app::krkrz::KAGConfig::loadText("{}", "KAGConfig.json");
}

// With every key given, l, r, lc, rc and c fill the layers 0 to 4 in that order, whatever order
// the attributes are stored in.
TEST(BackgroundState, LdallEveryKey)
{
    KagStateScript script;
    const ScenarioSpan& span =
        script.add("ldallT", {{"l", "a"}, {"r", "b"}, {"lc", "c"}, {"rc", "d"}, {"c", "e"}, {"il", "1"}});
    const char* codes[] = {"0", "1", "2", "3", "4"};
    const char* storages[] = {"a", "b", "c", "d", "e"};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(script.find(codes[i], kFore)) << codes[i];
        EXPECT_EQ(script.find(codes[i], kFore)->storage(), storages[i]);
        EXPECT_NE(KagStateScript::state(span, std::string("lf_") + codes[i]), "absent");
    }
    // The position codes tell the outer from the inner places by case: l gives a small 'l' on
    // layer 0, rc a capital 'R' on layer 3.
    EXPECT_EQ(script.find("0", kBack)->positionCode(), 'l');
    EXPECT_EQ(script.find("3", kBack)->positionCode(), 'R');
}

} // namespace dravel::test::kagstates
