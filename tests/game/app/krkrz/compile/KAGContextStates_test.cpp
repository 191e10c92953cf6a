// The context tag states: title, windows, colour filters, noise, sound,
// text speed and the mode switches.
#include <gtest/gtest.h>

#include <string>

#include "../KagStateScript.h"

namespace dravel::test::kagstates {

// A loop records its state under "se_" and a fade under "sv_", followed by the file name. The
// ending .wav or .ogg gives way to .fcd, and a name without a dot gets .fcd added, so the three
// sounds give se_rain.fcd, se_wind.fcd and sv_rain.fcd. A stop that names no file has to reach all
// of them.
TEST(ContextState, SestopWithoutFileClearsAll)
{
    KagStateScript script;
    script.add("seloop", {{"storage", "rain"}});
    script.add("seloop_", {{"file", "wind.ogg"}});
    script.add("fadese", {{"storage", "rain"}});
    const ScenarioSpan& stop = script.add("sestop");
    for (const char* context : {"se_rain.fcd", "se_wind.fcd", "sv_rain.fcd"}) {
        EXPECT_EQ(KagStateScript::state(stop, context), "cleared") << context;
    }
    // The sets forgot their contexts: a second stop has nothing to clear,
    // and the next loop registers its context again.
    script.add("sestop_");
    // The count covers the latest tag alone, so zero means that contexts already cleared are not
    // cleared a second time.
    EXPECT_EQ(script.lastChangeCount(), 0u);
    const ScenarioSpan& again = script.add("seloop", {{"storage", "rain"}});
    EXPECT_EQ(KagStateScript::state(again, "se_rain.fcd"), "storage=rain ");
    const ScenarioSpan& last = script.add("sestop");
    EXPECT_EQ(KagStateScript::state(last, "se_rain.fcd"), "cleared");
    // One change: se_rain.fcd is the sole context registered since the full stop, and se_wind.fcd
    // and sv_rain.fcd are not touched again.
    EXPECT_EQ(script.lastChangeCount(), 1u);
}

TEST(ContextState, SoundFiles)
{
    KagStateScript script;
    // "file" before "storage"; a name with a dot that ends in neither ".wav"
    // nor ".ogg" stays as written.
    const ScenarioSpan& loop = script.add("seloop", {{"file", "a.b/c"}, {"storage", "x"}});
    // "file" decides the context name, yet both attributes stay in the recorded state. The state
    // text lists them in name order with a blank after each, hence the blank at the end of the
    // expected strings.
    EXPECT_EQ(KagStateScript::state(loop, "se_a.b/c"), "file=a.b/c storage=x ");
    const ScenarioSpan& fade = script.add("fadese", {{"storage", "se/hit.wav"}, {"time", "4"}});
    // The folder stays in the context name and the sound ending is cut before .fcd is added. A
    // stop that names se/hit.ogg therefore finds the context a fade of se/hit.wav made.
    EXPECT_EQ(KagStateScript::state(fade, "sv_se/hit.fcd"), "storage=se/hit.wav time=4 ");
    // No file: nothing.
    script.add("seloop", {{"volume", "1"}});
    // With neither "file" nor "storage" there is no name to build a context from, so the volume
    // alone records nothing.
    EXPECT_EQ(script.lastChangeCount(), 0u);
    script.add("fadese");
    EXPECT_EQ(script.lastChangeCount(), 0u);
    const ScenarioSpan& stop = script.add("sestop", {{"storage", "se/hit.ogg"}});
    EXPECT_EQ(KagStateScript::state(stop, "sv_se/hit.fcd"), "cleared");
    // The loop of a.b/c is still registered at this point. A count of one shows that a stop with a
    // name leaves the other sounds alone.
    EXPECT_EQ(script.lastChangeCount(), 1u);

    const ScenarioSpan& play = script.add("play_", {{"n", "1"}});
    EXPECT_EQ(KagStateScript::state(play, "play"), "n=1 ");
    EXPECT_EQ(KagStateScript::state(script.add("playstop"), "play"), "cleared");
}

TEST(ContextState, TitleAndWindows)
{
    KagStateScript script;
    const ScenarioSpan& title = script.add("setondrelmode", {{"title", "own"}});
    EXPECT_EQ(KagStateScript::state(title, "title"), "title=own ");
    // The tag also switches the stage's story mode, besides recording the title state.
    EXPECT_EQ(script.stage().storymode_, 1);
    // Without a title the tag fills in "ondrel" and records it as if the script had given it.
    EXPECT_EQ(KagStateScript::state(script.add("setondrelmode"), "title"), "title=ondrel ");

    struct Row {
        const char* tag;
        const char* wlay;
        const char* wimg;
    };
    // The rows run in this order on one script, each starting from the state the last one left.
    // interlude_end can show a cleared wlay because brummel_start filled it, and every non-null
    // entry differs from the state before it, as an equal state would not count as a change.
    const Row rows[] = {
        {"brummel_start", "window=brummel ", "window=brummel "},
        {"interlude_end", "cleared", nullptr},
        {"interlude_start", "window=interlude ", nullptr},
        {"interlude_out_", nullptr, "cleared"},
        {"interlude_in_", nullptr, "window=interlude "},
        {"brummel_end", "cleared", "cleared"},
        {"talkHestra", nullptr, "window=brummel "},
        {"talkDaltu", nullptr, "window=daltu "},
        {"talkUnknown", nullptr, "window=unknown "},
    };
    for (const Row& row : rows) {
        const ScenarioSpan& span = script.add(row.tag);
        // Null: left as it was.
        if (row.wlay) {
            EXPECT_EQ(KagStateScript::state(span, "wlay"), row.wlay) << row.tag;
        }
        if (row.wimg) {
            EXPECT_EQ(KagStateScript::state(span, "wimg"), row.wimg) << row.tag;
        }
        // The count also catches a write to a context the row leaves null: brummel_start must give
        // 2 changes, interlude_out_ must give 1.
        EXPECT_EQ(script.lastChangeCount(), (row.wlay != nullptr) + (row.wimg != nullptr)) << row.tag;
    }
    // A window the tag gives itself stays.
    EXPECT_EQ(KagStateScript::state(script.add("talkTovra", {{"window", "mine"}}), "wimg"), "window=mine ");
}

TEST(ContextState, FiltersAndNoise)
{
    KagStateScript script;
    const ScenarioSpan& sepia = script.add("sepiaT", {{"filter", "x"}, {"time", "3"}});
    // The tag's own filter name replaces the "filter" attribute, so "x" is lost while "time" is
    // kept. The trailing T does not become part of the filter name.
    EXPECT_EQ(KagStateScript::state(sepia, "cond"), "filter=sepia time=3 ");
    // The same filter on the next line changes nothing.
    script.add("sepia", {{"filter", "x"}, {"time", "3"}});
    EXPECT_FALSE(script.changed(script.lastIndex(), "cond"));
    // A new filter replaces the whole state and does not merge with it: time=3 from the sepia line
    // is gone.
    EXPECT_EQ(KagStateScript::state(script.add("nega"), "cond"), "filter=nega ");
    EXPECT_EQ(KagStateScript::state(script.add("darkenT"), "cond"), "filter=darken ");

    // condoff with "time" also runs the redraw transition.
    const ScenarioSpan& off = script.add("condoff");
    EXPECT_EQ(KagStateScript::state(off, "cond"), "cleared");
    // No "time" was given, so no redraw is recorded. "absent" means the context was never written,
    // unlike "cleared", which is a recorded change.
    EXPECT_EQ(KagStateScript::state(off, "lf_base"), "absent");
    // Sets a filter again so that the next off tag has something to clear. That tag is darkenoffT,
    // which shows that an off tag ends a filter other than its own.
    script.add("monocro");
    const ScenarioSpan& timed = script.add("darkenoffT", {{"time", "9"}});
    EXPECT_EQ(KagStateScript::state(timed, "cond"), "cleared");
    EXPECT_EQ(KagStateScript::state(timed, "lf_base"), "layer=base time=9 ");
    script.add("contrast", {{"v", "1"}});
    // Contrast has its own context, "cont", apart from the "cond" that the colour filters share.
    EXPECT_EQ(KagStateScript::state(script.add("contrastoffT"), "cont"), "cleared");

    // Only exactly "back" writes the back context.
    const ScenarioSpan& upper = script.add("noise", {{"page", "BACK"}});
    EXPECT_EQ(KagStateScript::state(upper, "lf_noise"), "page=BACK ");
    EXPECT_EQ(KagStateScript::state(upper, "noiz"), "page=BACK ");
    const ScenarioSpan& back = script.add("noiseT", {{"page", "back"}});
    EXPECT_EQ(KagStateScript::state(back, "lb_noise"), "page=back ");
    // Drops the back page's noise alone; the stop tag below clears the back, fore and "noiz"
    // contexts together.
    EXPECT_EQ(KagStateScript::state(script.add("noise_noback"), "lb_noise"), "cleared");
    EXPECT_EQ(KagStateScript::state(script.add("noise_back", {{"b", "1"}}), "lb_noise"), "b=1 ");
    const ScenarioSpan& stop = script.add("stopnoiseT");
    EXPECT_EQ(KagStateScript::state(stop, "lb_noise"), "cleared");
    EXPECT_EQ(KagStateScript::state(stop, "lf_noise"), "cleared");
    EXPECT_EQ(KagStateScript::state(stop, "noiz"), "cleared");

    const ScenarioSpan& tv = script.add("tvoffcomboT", {{"storage", "tv"}});
    EXPECT_EQ(KagStateScript::state(tv, "lr_base"), "storage=tv ");
    EXPECT_EQ(KagStateScript::state(tv, "lf_base"), "storage=tv ");
}

TEST(ContextState, ModeSwitches)
{
    struct Row {
        const char* tag;
        const char* key;
        const char* value; // null: no attribute
        const char* context;
        bool set;
    };
    // A blend mode is off when its number comes out as zero: abc has no digits, and 256 counts as
    // zero too, as it does when the low byte alone is kept (0x100 gives 0x00), while -1 leaves a
    // non-zero byte. The "enable" switches take a non-zero leading number, as in 12x, or a word
    // such as "t"; "yes" is neither and clears. "User" must match in case.
    const Row rows[] = {
        {"setblendmode", "mode", "1", "bm", true},
        {"setblendmode", "mode", "256", "bm", false},
        {"setblendmode", "mode", "abc", "bm", false},
        {"setblendmode", "mode", " -1", "bm", true},
        {"setblendmode", "mode", nullptr, "bm", false},
        {"fixedframemode", "enable", "true", "ffmd", true},
        {"fixedframemode", "enable", "t", "ffmd", true},
        {"fixedframemode", "enable", "false", "ffmd", false},
        {"fixedframemode", "enable", "2", "ffmd", true},
        {"fixedframemode", "enable", "0", "ffmd", false},
        {"fixedframemode", "enable", "", "ffmd", false},
        {"fixedframemode", "enable", nullptr, "ffmd", false},
        {"setnocameraresetmode", "enable", "yes", "nocm", false},
        {"setnocameraresetmode", "enable", "12x", "nocm", true},
        {"delay", "speed", "User", "txsp", true},
        {"delay", "speed", "user", "txsp", false},
    };
    for (const Row& row : rows) {
        KagStateScript script;
        // The context is filled first, so a row that expects "cleared" sees a real change and not
        // a context that was never written.
        script.seed({row.context});
        KAGAttributeMap attributes;
        if (row.value) attributes.emplace(row.key, row.value);
        const ScenarioSpan& span = script.add(row.tag, attributes);
        // A row with set true must carry a value, because the value is appended to a string here
        // and a null pointer would be undefined behaviour.
        const std::string expected = row.set ? std::string(row.key) + "=" + row.value + " " : "cleared";
        EXPECT_EQ(KagStateScript::state(span, row.context), expected)
            << row.tag << " " << (row.value ? row.value : "-");
    }

    KagStateScript script;
    script.seed({"txsp", "txvi", "wdvi", "dm"});
    script.add("delay");
    // A delay without "speed" leaves the seeded txsp alone, whereas setblendmode without "mode"
    // clears its context.
    EXPECT_EQ(script.lastChangeCount(), 0u);
    EXPECT_EQ(KagStateScript::state(script.add("textoff"), "txvi"), "cleared");
    EXPECT_EQ(KagStateScript::state(script.add("visibleframe"), "wdvi"), "cleared");
    EXPECT_EQ(KagStateScript::state(script.add("demomode_off"), "dm"), "cleared");
}

} // namespace dravel::test::kagstates
