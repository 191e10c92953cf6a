// The layer move states.
#include <gtest/gtest.h>

#include "CapturingSink.h"
#include "../KagStateScript.h"

namespace dravel::test::kagstates {

TEST(MoveState, StorageOnOtherPage)
{
    CapturingSink sink;
    KagStateScript script;
    const LayerPtr back = script.put("6", kBack, 0, "e_walk");
    // Found on the back page though the tag asks for the fore page, and
    // recorded for the fore page it asked for; no reload without a new storage
    // other than the one named.
    const ScenarioSpan& span = script.add("move", {{"storage", "e_walk"}, {"path", "(1,2)"}});
    EXPECT_EQ(KagStateScript::state(span, "lf_6"), "path=(1,2) storage=e_walk ");
    EXPECT_EQ(KagStateScript::state(span, "lb_6"), "absent");
    EXPECT_EQ(KagStateScript::state(span, "lr_6"), "storage=e_walk ");
    EXPECT_EQ(back->storage(), "e_walk");

    // By name only on the page asked for; a miss logs and records nothing.
    script.add("move", {{"layer", "6"}});
    EXPECT_TRUE(sink.contains("(0001) _move: Layer not found."));
    EXPECT_EQ(script.lastChangeCount(), 0u);
    const ScenarioSpan& named = script.add("move", {{"layer", "6"}, {"page", "back"}});
    EXPECT_EQ(KagStateScript::state(named, "lb_6"), "layer=6 page=back ");
    EXPECT_EQ(script.lastChangeCount(), 1u);
}

TEST(MoveState, BaseImageFirst)
{
    KagStateScript script;
    const ScenarioSpan& span = script.add("move", {{"base", "bgx"}, {"layer", "7"}, {"nocorrect", "1"}});
    // Page "fore" when the tag names none; "nocorrect" only in play mode.
    const LayerPtr layer = script.find("7", kFore);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->storage(), "bgx");
    EXPECT_FALSE(layer->noCorrect());
    EXPECT_EQ(KagStateScript::state(span, "lr_7"), "storage=bgx ");
    EXPECT_EQ(KagStateScript::state(span, "lf_7"), "base=bgx layer=7 nocorrect=1 ");
}

TEST(MoveState, MovefgRecordsTheNamedPage)
{
    KagStateScript script;
    script.put("3", kFore, 'R', "e_a");
    script.put("8", kBack, 0, "e_b");
    const ScenarioSpan& byName = script.add("movefg", {{"layer", "3"}, {"page", "back"}});
    EXPECT_EQ(KagStateScript::state(byName, "lb_3"), "layer=3 page=back ");
    EXPECT_EQ(KagStateScript::state(byName, "lf_3"), "absent");
    EXPECT_EQ(KagStateScript::state(byName, "lr_3"), "storage= ");
    const ScenarioSpan& byStorage = script.add("movefg", {{"storage", "e_b"}, {"page", "back"}});
    EXPECT_EQ(KagStateScript::state(byStorage, "lb_8"), "page=back storage=e_b ");
    // Not found: nothing.
    script.add("movefg", {{"storage", "e_b"}});
    EXPECT_EQ(script.lastChangeCount(), 0u);
}

TEST(MoveState, LoopmoveRecordsFoundLayer)
{
    KagStateScript script;
    // "&no" before any find names no layer: nothing is recorded.
    script.add("loopmove", {{"layer", "&no"}});
    EXPECT_EQ(script.lastChangeCount(), 0u);

    script.put("11", kBack, 0, "e_a");
    script.stage().foundlayer_ = "11";
    const ScenarioSpan& found = script.add("loopmove", {{"layer", "&no"}, {"page", "back"}});
    // The first layer in the fore context whatever the page.
    EXPECT_EQ(KagStateScript::state(found, "lf_11"), "layer=&no page=back ");
    EXPECT_EQ(KagStateScript::state(found, "move"), "layer=&no page=back ");

    // A missing name falls back to the centre layer in story mode 0.
    script.put("4", kFore, 'c', "e_c");
    const ScenarioSpan& fallback = script.add("loopmove", {{"layer", "x"}});
    EXPECT_EQ(KagStateScript::state(fallback, "lf_4"), "layer=x ");

    // By storage with "both": the other page's layer in the back context.
    script.put("9", kFore, 0, "e_walk_1");
    script.put("10", kBack, 0, "e_walk_2");
    const ScenarioSpan& both = script.add("loopmove", {{"storage", "walk"}, {"both", "true"}});
    EXPECT_EQ(KagStateScript::state(both, "lf_9"), "both=true storage=walk ");
    EXPECT_EQ(KagStateScript::state(both, "lb_10"), "both=true storage=walk ");

    const ScenarioSpan& stop = script.add("stopmove");
    EXPECT_EQ(KagStateScript::state(stop, "move"), "cleared");
}

TEST(MoveState, SplinemoveHidesAndMoves)
{
    struct Row {
        KAGAttributeMap attributes;
        bool characterKept;
        bool textKept;
    };
    const Row rows[] = {
        {{}, false, false},
        {{{"hidefg", "false"}, {"textoff", "0"}}, true, true},
        {{{"hidefg", "0"}, {"textoff", ""}}, true, false},
        {{{"hidefg", ""}, {"textoff", "x"}}, false, false},
        {{{"hidefg2", "1"}}, true, false},
        {{{"hidefg2", "1"}, {"path", "(0,0)"}}, false, false},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(index++);
        KagStateScript script;
        script.add("texton", {{"on", "1"}});
        const LayerPtr character = script.put("2", kFore, 'L', "e_a");
        const ScenarioSpan& span = script.add("splinemovecombo", row.attributes);
        EXPECT_EQ(script.contains(character), row.characterKept);
        EXPECT_EQ(KagStateScript::state(span, "txvi"), row.textKept ? "on=1 " : "cleared");
        // Without a layer or storage the fore base moves.
        EXPECT_NE(KagStateScript::state(span, "lf_base"), "absent");
        EXPECT_EQ(KagStateScript::state(span, "lr_base"), "storage= ");
    }
    {
        // The back page clears through a transition with its defaults.
        KagStateScript script;
        const LayerPtr character = script.put("2", kFore, 'L', "e_a");
        const ScenarioSpan& span = script.add("splinemovecombo", {{"page", "back"}, {"layer", "2"}});
        EXPECT_FALSE(script.contains(character));
        // The named layer is gone: the fore base moves.
        EXPECT_EQ(KagStateScript::state(span, "lf_base"), "layer=2 page=back ");
    }
    {
        // A colour-condition storage becomes the back background; no opacity
        // is copied when the tag has none.
        KagStateScript script;
        const ScenarioSpan& span = script.add("splinemovecombo", {{"storage", "i_room"}, {"index", "5"}});
        EXPECT_EQ(KagStateScript::state(span, "lb_base"), "imcond= index=5 layer=base page=back storage=i_room ");
        EXPECT_EQ(script.stage().foreBase()->storage(), "i_room");
    }
}

} // namespace dravel::test::kagstates
