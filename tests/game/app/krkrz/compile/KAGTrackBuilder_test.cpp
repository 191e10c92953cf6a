/*
 * Feeds commands to the track builder one at a time and checks which timeline states each
 * resulting span carries. A small script helper numbers the lines and keeps the spans, and the
 * states are read back as text by context name. A span takes over the states of the one before it,
 * so the order in which a test adds its commands is part of what it checks. Most cases record on
 * the contexts of the shared service; the last one fills a timeline to its limit and therefore
 * uses a service of its own.
 */
#include "game/app/krkrz/compile/KAGTrackBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../KagHostFixture.h"
#include "CapturingSink.h"
#include "dravel/fw/timeline/TlSpanContainer.h"
#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace {

namespace tl = dravel::fw::timeline;
using mirel::app::krkrz::KAGAttributeMap;
using mirel::app::krkrz::KAGService;
using mirel::app::krkrz::ScenarioData;
using mirel::app::krkrz::ScenarioSpan;
using mirel::app::krkrz::TrackBuilder;

// The service's shared timeline: the contexts the builder records on.
const tl::TlContext* serviceContext(const std::string& name)
{
    // Asking for an unknown name creates the context, so a misspelt name in a test shows up as
    // "absent" and not as a failed lookup.
    return KAGService::instance().timelineBuilder()->getContext(tl::HashedName(name));
}

// The states of the context's entry on the span: set, cleared (an entry with
// an empty set) or absent.
std::string recordedState(const ScenarioSpan& span, const std::string& context)
{
    // Writes pairs in key order, each followed by a space, as in "file=f1 storage=s1 ". The line
    // stamp is left out, so a state holding nothing else gives an empty string. That is a set
    // state and must not be confused with "cleared".
    const tl::TlStateInfo* entry = span.findState(serviceContext(context));
    if (!entry) return "absent";
    if (!entry->set) return "cleared";
    std::string text;
    for (const auto& [key, value] : entry->set->values()) {
        if (key != "__line__") text += key + "=" + value + " ";
    }
    return text;
}

// Stands in for a script: it numbers the commands from 0 and holds on to each span, so the
// references it returns stay valid as long as the helper does.
class TrackBuilderScript {
public:
    TrackBuilderScript() : builder_(KAGService::instance()) {}

    // One command on the next line.
    ScenarioSpan& add(const char* name, KAGAttributeMap attributes = {})
    {
        auto data = std::make_shared<ScenarioData>(name, std::move(attributes));
        spans_.push_back(builder_.addCommand(name, line_++, data));
        return *spans_.back();
    }

    TrackBuilder& builder() { return builder_; }

    // A span builder on a fresh span, for the layer-context writers.
    TrackBuilder::SpanBuilder spanBuilder()
    {
        // "_label" records no state of its own, so whatever is new on this span comes from the
        // writer under test. It still uses up a line number.
        ScenarioSpan& span = add("_label", {{"label", "x"}});
        return TrackBuilder::SpanBuilder(nullptr, &span);
    }

private:
    TrackBuilder builder_;
    std::vector<std::shared_ptr<ScenarioSpan>> spans_;
    std::int32_t line_ = 0;
};

} // namespace

// Each run of text takes the next numbered context, and a page break clears those in use and
// starts the numbering again at 0.
TEST(TrackBuilder, PageClearsTextContexts)
{
    TrackBuilderScript script;
    script.add("_parseText", {{"text", "one"}});
    script.add("font", {{"italic", "true"}});
    ScenarioSpan& second = script.add("_parseText", {{"text", "two"}});
    EXPECT_EQ(recordedState(second, "text0"), "text=one ");
    EXPECT_EQ(recordedState(second, "text1"), "text=two ");
    EXPECT_EQ(recordedState(second, "font0"), "italic=true ");
    // The text window context follows the last run.
    EXPECT_EQ(recordedState(second, "txvi"), "text=two ");

    ScenarioSpan& page = script.add("p");
    for (const char* context : {"text0", "text1", "font0"}) {
        EXPECT_EQ(recordedState(page, context), "cleared") << context;
    }
    // Empty, not "cleared": the page break sets the text window context to a state with no
    // attributes besides the line stamp.
    EXPECT_EQ(recordedState(page, "txvi"), "");

    ScenarioSpan& next = script.add("_parseText", {{"text", "three"}});
    EXPECT_EQ(recordedState(next, "text0"), "text=three ");
    // The third text takes "text0" again, while "text1" only carries on the clearing done by the
    // page. The count is therefore 1, although two contexts were in use before.
    EXPECT_EQ(recordedState(next, "text1"), "cleared");
    EXPECT_EQ(script.builder().textContexts().size(), 1u);
}

TEST(TrackBuilder, FixedContextsByCommandType)
{
    struct Row {
        const char* name;
        KAGAttributeMap attributes;
        const char* context;
        const char* expected;
    };
    // The rows share one builder and run in order, so a clearing row follows one that had set the
    // same context. For "quake", a time that is missing, "0" or the non-numeric "abc" records a
    // state, while "500" and "-1" clear it. The "quake" row after those two shows that a cleared
    // context can be set again.
    const Row rows[] = {
        {"contrast", {{"level", "2"}}, "cont", "level=2 "},
        {"smudge", {{"storage", "s"}}, "smud", "storage=s "},
        {"smudgeoffT", {}, "smud", "cleared"},
        {"quake", {}, "quak", ""},
        {"quake", {{"time", "0"}}, "quak", "time=0 "},
        {"quakeT", {{"time", "abc"}}, "quak", "time=abc "},
        {"quake", {{"time", "500"}}, "quak", "cleared"},
        {"quake", {{"time", "-1"}}, "quak", "cleared"},
        {"quake", {{"time", "0"}}, "quak", "time=0 "},
        {"stopquake", {}, "quak", "cleared"},
        {"setmirelmode", {{"a", "1"}}, "title", "a=1 title=mirel "},
        {"cinescoT", {{"time", "9"}}, "cine", "time=9 "},
        {"texton", {}, "txvi", ""},
        {"setframebufmode", {{"mode", "1"}}, "fbmd", "mode=1 "},
        {"invisibleframe", {}, "wdvi", ""},
        {"demomode", {{"on", "1"}}, "dm", "on=1 "},
    };
    TrackBuilderScript script;
    for (const Row& row : rows) {
        const ScenarioSpan& span = script.add(row.name, row.attributes);
        EXPECT_EQ(recordedState(span, row.context), row.expected) << row.name;
    }
    // The compile-time stage follows the story mode too.
    script.builder().stateManager()->storymode_ = 1;
    script.add("setmirelmode");
    EXPECT_EQ(script.builder().stateManager()->storymode_, 0);
}

TEST(TrackBuilder, CommandsWithoutStateKeepPredecessorStates)
{
    TrackBuilderScript script;
    ScenarioSpan& text = script.add("_parseText", {{"text", "a"}});
    // Unknown, label, wait, voice, story flag, return: no state of their own.
    for (const char* name : {"nosuchtag", "_label", "waitT", "say", "encountTalvek", "return"}) {
        const ScenarioSpan& span = script.add(name, {{"x", "1"}});
        // An equal count shows that no entry was added, and the comparison after it shows that the
        // text state is still the one from the first span.
        EXPECT_EQ(span.states().size(), text.states().size()) << name;
        EXPECT_EQ(span.stateOf(serviceContext("txvi")), text.stateOf(serviceContext("txvi"))) << name;
    }
    EXPECT_EQ(script.add("nosuchtag").type(), 0);
}

TEST(TrackBuilder, LineStampReplacesWrittenLine)
{
    TrackBuilderScript script;
    script.add("_label", {{"label", "page1"}});
    ScenarioSpan& span = script.add("wait", {{"__line__", "99"}, {"time", "5"}});
    ASSERT_NE(span.parameter("__line__"), nullptr);
    EXPECT_EQ(*span.parameter("__line__"), "1");
    EXPECT_EQ(span.line(), 1);
    EXPECT_EQ(span.data()->attributes().at("__line__"), "1");
}

TEST(TrackBuilder, LayerContextWriters)
{
    TrackBuilderScript script;
    TrackBuilder& builder = script.builder();
    const KAGAttributeMap both{{"file", "f1"}, {"storage", "s1"}};
    const KAGAttributeMap storageOnly{{"storage", "s2"}};
    const KAGAttributeMap neither{{"pos", "c"}};

    TrackBuilder::SpanBuilder first = script.spanBuilder();
    // "file" takes precedence over "storage", but the value is recorded under "storage": "f1" for
    // the first layer, "s2" for the second. With neither given, an empty storage is recorded and
    // the entry isn't left out.
    builder.setLayerStorage(first, "tbA", &both);
    builder.setLayerStorage(first, "tbB", &storageOnly);
    builder.setLayerStorage(first, "tbC", &neither);
    // Flag 1 writes to the fore context "lf_", while 2 and 0 both write to the back context "lb_".
    builder.setLayerParameter(first, 1, "tbA", &neither);
    builder.setLayerParameter(first, 2, "tbB", &neither);
    builder.setLayerParameter(first, 0, "tbC", &neither);
    // Each call takes the next numbered part context and keeps all the attributes as they are,
    // without choosing between "file" and "storage".
    builder.setLayerPartState(first, "tbA", &storageOnly);
    builder.setLayerPartState(first, "tbA", &both);
    const ScenarioSpan& a = *first.span();
    EXPECT_EQ(recordedState(a, "lr_tbA"), "storage=f1 ");
    EXPECT_EQ(recordedState(a, "lr_tbB"), "storage=s2 ");
    EXPECT_EQ(recordedState(a, "lr_tbC"), "storage= ");
    EXPECT_EQ(recordedState(a, "lf_tbA"), "pos=c ");
    EXPECT_EQ(recordedState(a, "lb_tbB"), "pos=c ");
    EXPECT_EQ(recordedState(a, "lb_tbC"), "pos=c ");
    EXPECT_EQ(recordedState(a, "lf_tbB"), "absent");
    EXPECT_EQ(recordedState(a, "cg_tbA_0"), "storage=s2 ");
    EXPECT_EQ(recordedState(a, "cg_tbA_1"), "file=f1 storage=s1 ");

    // The other page of flag 0 is the fore page; no attributes clear the
    // parameters, the storage and the picture parts.
    TrackBuilder::SpanBuilder second = script.spanBuilder();
    builder.setOtherPageLayerState(second, 0, "tbA", nullptr);
    const ScenarioSpan& b = *second.span();
    for (const char* context : {"lf_tbA", "lr_tbA", "cg_tbA_0", "cg_tbA_1"}) {
        EXPECT_EQ(recordedState(b, context), "cleared") << context;
    }
    EXPECT_EQ(recordedState(b, "lb_tbC"), "pos=c ");
    // The numbered set is emptied as well, not just the states of its contexts.
    EXPECT_EQ(builder.layerParts().getSet("tbA").size(), 0u);
}

TEST(TrackBuilder, ContextNamesAreCut)
{
    TrackBuilderScript script;
    TrackBuilder& builder = script.builder();
    // 200 characters is longer than each limit. Sound and part names keep the first 60 characters
    // and layer names the first 124, with the prefix added on top. Names that agree up to the
    // limit therefore end up on the same context.
    const std::string longName(200, 'n');
    const tl::TlContext* sound = builder.soundContexts().getContext(longName.c_str());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->name, "se_" + longName.substr(0, 60));
    EXPECT_EQ(builder.soundContexts().getContext(longName.c_str()), sound);

    TrackBuilder::IndexedContextSet& parts = builder.layerParts().getSet(longName.c_str());
    EXPECT_EQ(parts.baseName(), "cg_" + longName.substr(0, 60) + "_");

    TrackBuilder::SpanBuilder span = script.spanBuilder();
    const KAGAttributeMap attributes{{"a", "1"}};
    builder.setLayerParameter(span, 1, longName.c_str(), &attributes);
    EXPECT_EQ(recordedState(*span.span(), "lf_" + longName.substr(0, 124)), "a=1 ");
}

// A transition is implied by a time, a rule, a method that isn't empty or a "trans" that is true.
// Missing values are filled in with time 300, "crossfade" and vague 128, and written ones are
// kept. "ignoretextoff" is the exception: it becomes "1" even where "0" was written.
TEST(TrackBuilder, ImplicitTransitionOfFg)
{
    struct Row {
        KAGAttributeMap attributes;
        std::optional<KAGAttributeMap> expected;
    };
    const Row rows[] = {
        {{{"storage", "x"}, {"pos", "c"}}, std::nullopt},
        {{{"trans", "false"}, {"method", ""}}, std::nullopt},
        {{{"time", "1000"}},
         KAGAttributeMap{{"time", "1000"}, {"method", "crossfade"}, {"vague", "128"}, {"ignoretextoff", "1"}}},
        {{{"method", "wipe"}, {"ignoretextoff", "0"}},
         KAGAttributeMap{{"time", "300"}, {"method", "wipe"}, {"vague", "128"}, {"ignoretextoff", "1"}}},
        {{{"trans", "1"}},
         KAGAttributeMap{
             {"trans", "1"}, {"time", "300"}, {"method", "crossfade"}, {"vague", "128"}, {"ignoretextoff", "1"}}},
        {{{"rule", "r"}, {"vague", "10"}},
         KAGAttributeMap{
             {"rule", "r"}, {"time", "300"}, {"method", "crossfade"}, {"vague", "10"}, {"ignoretextoff", "1"}}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TrackBuilder::makeImplicitTransition(row.attributes), row.expected);
    }
}

TEST(TrackBuilder, FullTimelineSkipsNewNames)
{
    // A service of its own with its timeline filled up: its fixed contexts
    // still record, the new per-page and layer names record nothing.
    dravel::test::kag::FreshStage stage;
    const auto timeline = stage.service().timelineBuilder();
    // These names come on top of the fixed contexts and use up the remaining room, so the loop has
    // to run before the builder asks for names of its own.
    for (int i = 0; i < 255; ++i) timeline->getContext(tl::HashedName("full" + std::to_string(i)));
    TrackBuilder builder(stage.service());
    dravel::test::CapturingSink sink;

    auto add = [&builder, line = 0](const char* name, KAGAttributeMap attributes) mutable {
        return builder.addCommand(name, line++, std::make_shared<ScenarioData>(name, std::move(attributes)));
    };
    const auto text = add("_parseText", {{"text", "a"}});
    // Only "txvi" is recorded, because it existed before the timeline was full. The numbered text
    // context could not be made and is skipped without stopping the command.
    EXPECT_EQ(text->states().size(), 1u);
    EXPECT_EQ(recordedState(*text, "txvi"), "text=a ");
    // The text run is counted even though it got no context, and the page break below brings the
    // count back to 0.
    EXPECT_EQ(builder.textContexts().size(), 1u);

    TrackBuilder::SpanBuilder span(nullptr, add("p", {}).get());
    const KAGAttributeMap attributes{{"storage", "s"}};
    // The layer's parameter, storage and part contexts would all be new names here, so the span
    // keeps its single state.
    builder.setLayerState(span, 1, "base", &attributes);
    builder.setLayerPartState(span, "base", &attributes);
    EXPECT_EQ(span.span()->states().size(), 1u);
    EXPECT_EQ(builder.textContexts().size(), 0u);
    EXPECT_TRUE(sink.contains("TlBuilder(141): false"));
}
