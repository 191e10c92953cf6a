// The dash, blackout, letterbox, slide-open and approach states.
#include <gtest/gtest.h>

#include "../KagStateScript.h"

namespace dravel::test::kagstates {

// A dash hides the text window, which shows as a cleared txvi, unless "textoff" starts with the
// digit 0. The value is not read as a switch word: "false" still clears, and so does " 0" with its
// leading blank.
TEST(DashState, TextWindowRule)
{
    struct Row {
        const char* tag;
        KAGAttributeMap attributes;
        bool kept;
    };
    const Row rows[] = {
        {"dash", {{"textoff", "0"}}, true},
        {"dash", {{"textoff", "00x"}}, true},
        {"dash", {{"textoff", "false"}}, false},
        {"dash", {{"textoff", "2"}}, false},
        {"dashcombo", {}, false},
        {"dashcomboT", {{"textoff", " 0"}}, false},
    };
    for (const Row& row : rows) {
        KagStateScript script;
        // Gives txvi a state to lose; without it a kept window and an untouched context could not
        // be told apart.
        script.add("texton", {{"on", "1"}});
        const ScenarioSpan& span = script.add(row.tag, row.attributes);
        EXPECT_EQ(KagStateScript::state(span, "txvi"), row.kept ? "on=1 " : "cleared") << row.tag;
    }
}

TEST(DashState, BaseImageOfConditionTargets)
{
    struct Row {
        KAGAttributeMap attributes;
        const char* backBase;
    };
    // Storages starting with b_, fd_ or i_ also write the back base here, e_ does not. The state
    // gets layer=base and page=back, keeps fliplr, imcond, condsync and nocondition, and drops
    // others such as "other". nocondition=1 is added when the script gives neither nocondition nor
    // condsync: row one gains it, row two keeps its own 0, row three has none.
    const Row rows[] = {
        {{{"storage", "b_x"}}, "layer=base nocondition=1 page=back storage=b_x "},
        {{{"storage", "fd_x"}, {"nocondition", "0"}, {"fliplr", "1"}, {"imcond", "k"}, {"other", "o"}},
         "fliplr=1 imcond=k layer=base nocondition=0 page=back storage=fd_x "},
        {{{"storage", "i_x"}, {"condsync", "1"}}, "condsync=1 layer=base page=back storage=i_x "},
        {{{"storage", "e_x"}}, "absent"},
    };
    for (const Row& row : rows) {
        KagStateScript script;
        const ScenarioSpan& span = script.add("dash", row.attributes);
        EXPECT_EQ(KagStateScript::state(span, "lb_base"), row.backBase);
        // The base state of the fore page and the dash context either way.
        EXPECT_NE(KagStateScript::state(span, "lf_base"), "absent");
        // Each row must name a storage, since at() throws for a missing key.
        EXPECT_EQ(KagStateScript::state(span, "lr_base"), "storage=" + row.attributes.at("storage") + " ");
        EXPECT_NE(KagStateScript::state(span, "dash0"), "absent");
    }
}

TEST(DashState, TwoStoragesOneContext)
{
    {
        KagStateScript script;
        script.add("dash", {{"storage", "e_1"}});
        const ScenarioSpan& second = script.add("dash", {{"storage", "e_2"}});
        // A dash with a storage starts the numbering over, so e_2 takes the place of e_1 in dash0
        // and dash1 is not written.
        EXPECT_EQ(KagStateScript::state(second, "dash0"), "storage=e_2 ");
        EXPECT_EQ(KagStateScript::state(second, "dash1"), "absent");
        // Without a storage the sequence goes on.
        const ScenarioSpan& third = script.add("dash", {{"x", "3"}});
        // The third dash lands in dash1, not dash2, because the second one went back to 0: the
        // numbers run 0, 0, 1.
        EXPECT_EQ(KagStateScript::state(third, "dash1"), "x=3 ");
    }
    {
        KagStateScript script;
        script.add("dash", {{"storage", "e_1"}});
        const ScenarioSpan& second = script.add("dash", {{"storage", "e_2"}, {"copyframebuf", "true"}});
        // copyframebuf=true keeps the sequence going although a storage is given, so e_1 stays in
        // dash0 and e_2 goes to dash1.
        EXPECT_EQ(KagStateScript::state(second, "dash0"), "storage=e_1 ");
        EXPECT_EQ(KagStateScript::state(second, "dash1"), "copyframebuf=true storage=e_2 ");
    }
}

// A dash takes fore characters off the stage unless "hidefg" is "0" or "false". A missing value or
// a word such as "no" does not keep them.
TEST(DashState, HidefgAndPage)
{
    struct Row {
        const char* hidefg;
        bool kept;
    };
    for (const Row& row :
         {Row{nullptr, false}, Row{"0", true}, Row{"false", true}, Row{"1", false}, Row{"no", false}}) {
        KagStateScript script;
        const LayerPtr character = script.put("0", kFore, 'l', "a");
        // Position code 's' is exempt: this layer must stay for each value of "hidefg", while the
        // 'l' layer follows the row.
        const LayerPtr anchored = script.put("5", kFore, 's', "b");
        KAGAttributeMap attributes{{"page", "back"}};
        if (row.hidefg) attributes.emplace("hidefg", row.hidefg);
        const ScenarioSpan& span = script.add("dash", attributes);
        EXPECT_EQ(script.contains(character), row.kept) << (row.hidefg ? row.hidefg : "absent");
        EXPECT_TRUE(script.contains(anchored));
        // With page=back the base state moves to the back page's context and the fore page's is
        // not written at all.
        EXPECT_EQ(KagStateScript::state(span, "lf_base"), "absent");
        EXPECT_NE(KagStateScript::state(span, "lb_base"), "absent");
    }
}

TEST(DashState, SlideOpenRenewsForeBase)
{
    KagStateScript script;
    script.add("image", {{"page", "fore"}, {"layer", "base"}, {"storage", "old"}});
    // Taken before the tag runs, because afterwards foreBase() returns the fresh layer that
    // replaced this one.
    const LayerPtr old = script.stage().foreBase();
    const ScenarioSpan& span = script.add("slideopencombo", {{"nextimage", "next"}, {"imcond", "c"}});
    // The fore base is now an empty but visible layer. The old one stays in the layer set under
    // the name _deadbase until a transition removes it, so its picture is not lost in between.
    EXPECT_EQ(script.stage().foreBase()->storage(), "");
    EXPECT_TRUE(script.stage().foreBase()->isVisible());
    EXPECT_TRUE(script.contains(old));
    EXPECT_EQ(old->name(), "_deadbase");
    // "nextimage" goes to the back base and is recorded there under the key "storage", ready for
    // the transition.
    EXPECT_EQ(script.stage().backBase()->storage(), "next");
    EXPECT_EQ(KagStateScript::state(span, "lb_base"), "imcond=c layer=base page=back storage=next ");
    // The transition is the step that drops the _deadbase layer; the slide alone must not do so.
    script.add("trans");
    EXPECT_FALSE(script.contains(old));
}

TEST(DashState, BlackoutCinescoAndApproach)
{
    KagStateScript script;
    script.add("cinesco", {{"h", "1"}});
    EXPECT_EQ(KagStateScript::state(script.add("cinesco_offT"), "cine"), "cleared");

    const ScenarioSpan& black = script.add("blackout", {{"file", "x"}, {"time", "0"}});
    // The tag puts "black" in place of the given file x, both on the back base and in the recorded
    // state. The time is passed on as written, even as 0.
    EXPECT_EQ(script.stage().backBase()->storage(), "black");
    EXPECT_EQ(KagStateScript::state(black, "lf_base"), "file=black time=0 ");

    // Writes the "so" context so that the approach has something to clear; otherwise it would have
    // no earlier state.
    script.add("superpose_off");
    const ScenarioSpan& approach = script.add("approachBrummelCorner", {{"a", "1"}});
    // The approach marks these contexts with an empty __brummel__ entry. Its own attribute a=1
    // appears in none of them.
    for (const char* context : {"lb_base", "lf_base", "cine", "sp"}) {
        EXPECT_EQ(KagStateScript::state(approach, context), "__brummel__= ") << context;
    }
    EXPECT_EQ(KagStateScript::state(approach, "lr_base"), "storage= ");
    EXPECT_EQ(KagStateScript::state(approach, "so"), "cleared");
    // The superpose state carries the same defaults as a superpose tag without attributes, plus
    // the marker.
    EXPECT_EQ(KagStateScript::state(approach, "lb_superpose"),
              "__brummel__= index=65279 layer=superpose opacity=255 page=back ");
}

} // namespace dravel::test::kagstates
