// The multi-layer replace state and the haze and anti-quake states.
#include <gtest/gtest.h>

#include <string>

#include "CapturingSink.h"
#include "../KagStateScript.h"
#include "game/app/krkrz/base/KAGConfig.h"

namespace dravel::test::kagstates {
namespace {

using mirel::app::krkrz::KAGConfig::loadText;

} // namespace

TEST(RepState, PositionalIndexes)
{
    KagStateScript script;
    // Fore layers named by "layers" keep their names, so the load maps stay
    // on lb_7.. (backlay only overwrites "0" to "4").
    for (const char* name : {"7", "8", "9"}) script.put(name, kFore, 0, "old");
    const ScenarioSpan& span = script.add("rep", {{"l", "e_a"},
                                                  {"r", "e_c"},
                                                  {"c", "e_b"},
                                                  {"storages", "ignored"},
                                                  {"indexes", "9"},
                                                  {"layers", "7,8,9"},
                                                  {"opacities", ",50"},
                                                  {"lefts", "5,,6"},
                                                  {"fliplrs", ",1"}});
    EXPECT_EQ(KagStateScript::state(span, "lb_7"), "index=1000 layer=7 left=5 opacity=255 pos=l storage=e_a ");
    EXPECT_EQ(KagStateScript::state(span, "lb_8"), "fliplr=1 index=3000 layer=8 opacity=50 pos=c storage=e_b ");
    EXPECT_EQ(KagStateScript::state(span, "lb_9"), "index=5000 layer=9 left=6 pos=r storage=e_c ");
    // The transition made them the fore layers.
    ASSERT_TRUE(script.find("9", kFore));
    EXPECT_EQ(script.find("9", kFore)->storage(), "e_c");
    EXPECT_EQ(KagStateScript::state(span, "lr_ignored"), "absent");
}

TEST(RepState, ListsOfOtherLengths)
{
    KagStateScript script;
    for (const char* name : {"5", "6", "7"}) script.put(name, kFore, 0, "old");
    // An empty storage keeps the places aligned and gives no "storage";
    // an empty index gives none, a missing one "1000"; extra elements are
    // ignored.
    const ScenarioSpan& span =
        script.add("rep", {{"storages", "a1,,a3"}, {"layers", "5,6,7"}, {"indexes", ",8"}, {"tops", ",,,,,9"}});
    EXPECT_EQ(KagStateScript::state(span, "lb_5"), "layer=5 storage=a1 ");
    EXPECT_EQ(KagStateScript::state(span, "lb_6"), "index=8 layer=6 ");
    EXPECT_EQ(KagStateScript::state(span, "lb_7"), "index=1000 layer=7 storage=a3 ");
}

TEST(RepState, SameCharacterTwoPictures)
{
    loadText(R"({"charactors": ["yunn"]})", "KAGConfig.json");
    struct Row {
        const char* poss;
        const char* secondLayer;
    };
    // The second picture finds the first one's layer used: its position's
    // layer, else the first free code that no position of the command names.
    const Row rows[] = {{"l,r", "1"}, {",", "0"}, {"l", "1"}};
    for (const Row& row : rows) {
        KagStateScript script;
        script.put("3", kFore, 'l', "yunn_a");
        const LayerPtr kept = script.put("3", kBack, 'l', "yunn_a");
        const LayerPtr dropped = script.put("6", kBack, 'r', "e_x");
        const ScenarioSpan& span = script.add("rep", {{"storages", "yunn_b,yunn_c"}, {"poss", row.poss}});
        // The kept character's back layer took the first picture.
        EXPECT_TRUE(script.contains(kept)) << row.poss;
        EXPECT_EQ(kept->storage(), "yunn_b") << row.poss;
        EXPECT_FALSE(script.contains(dropped)) << row.poss;
        EXPECT_EQ(KagStateScript::state(span, "lr_" + std::string(row.secondLayer)), "storage=yunn_c ") << row.poss;
        ASSERT_TRUE(script.find(row.secondLayer, kFore)) << row.poss;
        EXPECT_EQ(script.find(row.secondLayer, kFore)->storage(), "yunn_c") << row.poss;
        EXPECT_EQ(script.find("3", kFore)->storage(), "yunn_b") << row.poss;
    }
    loadText("{}", "KAGConfig.json");
}

TEST(RepState, NoPicturesStillClearsTransitionsAndBacklays)
{
    KagStateScript script;
    script.add("ld_notrans", {{"layer", "5"}, {"storage", "e_old"}});
    const ScenarioSpan& span = script.add("rep", {{"bg", "room"}, {"backlaymode", "1"}});
    EXPECT_FALSE(script.find("5", kBack));
    EXPECT_EQ(KagStateScript::state(span, "lb_5"), "cleared");
    EXPECT_EQ(KagStateScript::state(span, "lf_base"),
              "backlaymode=1 bg=room ignoretextoff=1 method=crossfade time=300 vague=128 ");
    // Without "time" the background records none.
    EXPECT_EQ(KagStateScript::state(span, "lb_base"), "isbg=true layer=base method= rep=1 storage=room ");

    // The new character goes back to the back page through the backlay.
    const ScenarioSpan& timed = script.add("rep", {{"l", "e_a"}, {"bg", "hall"}, {"time", "50"}, {"imcond", "k"}});
    EXPECT_EQ(KagStateScript::state(timed, "lb_0"), "backlaymode= tag=backlay ");
    EXPECT_EQ(KagStateScript::state(timed, "lb_base"),
              "imcond=k isbg=true layer=base method= rep=1 storage=hall time=50 ");
}

TEST(RepState, ThousandsOfPicturesAskForFreeCodesOnce)
{
    CapturingSink sink;
    KagStateScript script;
    std::string storages;
    for (int i = 0; i < 1000; ++i) storages += "p" + std::to_string(i) + ",";
    script.add("rep", {{"storages", storages}, {"poss", "l,,x"}, {"layers", ",,,,,,"}});
    int failures = 0;
    for (const std::string& text : sink.texts())
        failures += text.find("failed to get free layer code") != std::string::npos;
    EXPECT_EQ(failures, 1);
    // The first free code is not the layer of the first picture's position.
    ASSERT_TRUE(script.find("0", kFore));
    EXPECT_EQ(script.find("0", kFore)->storage(), "p0");
    ASSERT_TRUE(script.find("1", kFore));
    EXPECT_EQ(script.find("1", kFore)->storage(), "p1");
    ASSERT_TRUE(script.find("39", kFore));
}

TEST(HazeState, AllOnBackSetsPendingClear)
{
    KagStateScript script;
    const LayerPtr fore = script.put("2", kFore, 'L', "e_a");
    script.add("haze", {{"page", "fore"}});
    EXPECT_FALSE(script.stage().pendingclear_);
    const ScenarioSpan& haze = script.add("haze", {{"layer", "all"}, {"page", "back"}});
    EXPECT_TRUE(script.stage().pendingclear_);
    EXPECT_EQ(KagStateScript::state(haze, "haze"), "layer=all page=back ");
    EXPECT_EQ(KagStateScript::state(haze, "hzbk"), "layer=all page=back ");
    // A plain trans leaves the clear pending; transex clears every picture.
    script.add("trans");
    EXPECT_TRUE(script.stage().pendingclear_);
    script.add("transex");
    EXPECT_FALSE(script.stage().pendingclear_);
    EXPECT_FALSE(script.contains(fore));
}

TEST(HazeState, LayerValues)
{
    {
        // "base" on the back page, with its picture first.
        KagStateScript script;
        const ScenarioSpan& span = script.add("haze", {{"layer", "base"}, {"storage", "hz"}, {"page", "back"}});
        EXPECT_EQ(script.stage().backBase()->hazeStart(), 1);
        EXPECT_FALSE(script.stage().backBase()->isHazeIdle());
        EXPECT_EQ(script.stage().backBase()->storage(), "hz");
        EXPECT_EQ(KagStateScript::state(span, "lb_base"), "layer=base page=back storage=hz ");
        EXPECT_EQ(KagStateScript::state(span, "lr_base"), "storage=hz ");
    }
    {
        // A named layer found: no parameter; not found: the centre layer of
        // story mode 0, recorded under its own name. With "time" the haze
        // contexts stay as they were.
        KagStateScript script;
        const LayerPtr named = script.put("7", kFore, 0, "e_a");
        const LayerPtr centre = script.put("4", kFore, 'c', "e_c");
        const ScenarioSpan& first = script.add("haze", {{"layer", "7"}, {"time", "10"}});
        EXPECT_EQ(named->hazeStart(), 1);
        EXPECT_EQ(KagStateScript::state(first, "lf_7"), "absent");
        EXPECT_EQ(KagStateScript::state(first, "haze"), "absent");
        const ScenarioSpan& second = script.add("haze", {{"layer", "nobody"}});
        EXPECT_EQ(centre->hazeStart(), 1);
        EXPECT_EQ(KagStateScript::state(second, "lf_4"), "layer=nobody ");
        EXPECT_EQ(KagStateScript::state(second, "hzbk"), "layer=nobody ");
    }
    {
        // "&no" addresses the found layer; before any find, none.
        KagStateScript script;
        const LayerPtr layer = script.put("12", kFore, 0, "e_a");
        const ScenarioSpan& before = script.add("haze", {{"layer", "&no"}});
        EXPECT_EQ(layer->hazeStart(), 0);
        EXPECT_EQ(KagStateScript::state(before, "lf_"), "absent");
        script.stage().foundlayer_ = "12";
        const ScenarioSpan& after = script.add("haze", {{"layer", "&no"}});
        EXPECT_EQ(layer->hazeStart(), 1);
        EXPECT_EQ(KagStateScript::state(after, "lf_12"), "layer=&no ");
    }
}

TEST(HazeState, BackStopRetainAndAntiquake)
{
    KagStateScript script;
    const LayerPtr fore = script.put("2", kFore, 'L', "e_a");
    const LayerPtr back = script.put("2", kBack, 'L', "e_a");
    // No fore haze yet: nothing changes, but "hzbk" is written.
    const ScenarioSpan& idle = script.add("haze_back");
    EXPECT_EQ(back->hazeStart(), 0);
    EXPECT_EQ(KagStateScript::state(idle, "hzbk"), "");
    script.add("haze", {{"layer", "2"}});
    const ScenarioSpan& stop = script.add("stophaze");
    EXPECT_TRUE(fore->isHazeIdle());
    EXPECT_EQ(fore->hazeStart(), 1);
    EXPECT_EQ(KagStateScript::state(stop, "haze"), "cleared");
    // The idle fore haze still starts its back twin.
    const ScenarioSpan& timed = script.add("haze_back", {{"time", "5"}});
    EXPECT_EQ(back->hazeStart(), 1);
    EXPECT_FALSE(back->isHazeIdle());
    EXPECT_EQ(KagStateScript::state(timed, "hzbk"), "cleared");
    EXPECT_EQ(script.lastChangeCount(), 0u);
    const ScenarioSpan& retain = script.add("retainHaze", {{"r", "1"}});
    EXPECT_EQ(KagStateScript::state(retain, "haze"), "r=1 ");
    EXPECT_EQ(KagStateScript::state(retain, "hzbk"), "r=1 ");
    // hazeTrans starts the back twin but leaves "hzbk" to the transition.
    back->setHazeStart(0);
    const ScenarioSpan& trans = script.add("hazeTrans");
    EXPECT_FALSE(script.changed(script.lastIndex(), "hzbk"));
    EXPECT_EQ(KagStateScript::state(trans, "hzbk"), "r=1 ");
    EXPECT_EQ(script.find("2", kBack)->hazeStart(), 1);
    const ScenarioSpan& clear = script.add("clearhaze");
    EXPECT_EQ(KagStateScript::state(clear, "hzbk"), "cleared");

    struct Row {
        const char* enable;
        const char* state;
    };
    // "1" and none record nothing: the seed stays.
    const Row rows[] = {{"true", "enable=true "}, {"1", "seed=1 "}, {"false", "cleared"}, {nullptr, "seed=1 "}};
    for (const Row& row : rows) {
        KagStateScript quake;
        quake.seed({"antq"});
        KAGAttributeMap attributes;
        if (row.enable) attributes.emplace("enable", row.enable);
        const ScenarioSpan& span = quake.add("setantiquakemode", attributes);
        EXPECT_EQ(KagStateScript::state(span, "antq"), row.state) << (row.enable ? row.enable : "none");
    }
}

} // namespace dravel::test::kagstates
