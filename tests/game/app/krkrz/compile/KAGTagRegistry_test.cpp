// The tag registries (counts, shared handlers, the settled spellings, the
// family records they are built from), the dispatch of commands the registry
// lacks, the story-flag walks of a jump, the tag log, and the KAG service's
// command types and fixed contexts.
#include "game/app/krkrz/compile/KAGTagRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "dravel/fw/timeline/TlSpanContainer.h"
#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/compile/KAGJumpInfo.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace dravel::test::kagtagregistry {

using namespace mirel::app::krkrz;

// The registries are built by the first scenario of the process.
void ensureTables()
{
    // The registries are shared by the whole process, so the guard builds them only when no
    // earlier test has. The scenario is a throwaway: it is given no script, and only its
    // constructor matters here. Tests that read the maps without compiling a script first call
    // this, so that each can run alone or in any order.
    if (!kagTagTablesBuilt()) {
        KagScenario scenario("tables.ks", KagScenario::kNoStartLine, {});
    }
}

// Gives null for a name the main registry lacks, which the tests use as their sign of an
// unregistered tag. Revert handlers live in a separate map and are looked up there.
KagTagHandler mainHandler(const std::string& name)
{
    return findTagHandler(kagTagMap(), name);
}

// The "@name " lines of the tag log, in order.
std::vector<std::string> loggedTags(const CapturingSink& sink)
{
    std::vector<std::string> tags;
    for (const std::string& text : sink.texts()) {
        // A tag line looks like "...]@p " followed by a newline. The name starts two characters
        // after the match and runs up to the next space, so this one yields "p". Attribute lines
        // such as "{a : 1}," contain no "]@" and are skipped.
        const std::size_t at = text.find("]@");
        if (at != std::string::npos) {
            tags.push_back(text.substr(at + 2, text.find(' ', at) - at - 2));
        }
    }
    return tags;
}

// Hands the script text straight to onLoaded with an empty loaded callback, so the spans are on
// the track when this returns. The file name is only a label. Constructing the scenario also
// builds the registries, which is why tests that start here need no ensureTables.
std::shared_ptr<KagScenario> compile(const char* script)
{
    auto scenario = std::make_shared<KagScenario>("walk.ks", KagScenario::kNoStartLine, KagScenario::LoadedCallback());
    scenario->onLoaded(script);
    return scenario;
}

// The pointers belong to the scenario's track, so the scenario must stay alive as long as they are
// used. The cast relies on the track holding nothing but ScenarioSpan objects.
std::vector<ScenarioSpan*> spansOf(const KagScenario& scenario)
{
    std::vector<ScenarioSpan*> spans;
    for (auto* span = static_cast<ScenarioSpan*>(scenario.track()->head()); span != nullptr; span = span->nextSpan()) {
        spans.push_back(span);
    }
    return spans;
}

TEST(TagRegistry, CountsAndSharedHandlers)
{
    ensureTables();
    // Exact totals, so adding or removing a tag means changing the number here as well. A tag lost
    // from one of the tables shows up even when no other check names it.
    EXPECT_EQ(kagTagMap().size(), 388u);
    EXPECT_EQ(kagRevertTagMap().size(), 21u);
    EXPECT_EQ(kagTextFlowTags().size(), 13u);
    // A revert handler may exist only for a name that can also be run forward. The opposite is
    // allowed: "displayedon" has a main handler and no revert.
    for (const auto& [name, handler] : kagRevertTagMap()) {
        EXPECT_NE(mainHandler(name), nullptr) << name;
        EXPECT_NE(handler, nullptr) << name;
    }
    for (const auto& [name, value] : kagTextFlowTags()) {
        EXPECT_EQ(value, 0) << name;
    }

    // Names that share one handler, and neighbours that must not.
    const std::vector<std::vector<std::string>> sharing = {
        {"_comment",
         "endlink",
         "nolr",
         "laycount",
         "stoptrans",
         "_date_change",
         "textwindowoff",
         "displayedoff",
         "trailon",
         "rclick",
         "hidecursorsetting",
         "resetvoice",
         "nohaze_next",
         "petalnoexchange",
         "resetwait",
         "eval",
         "dispscroll",
         "initscroll",
         "enablescroll",
         "setnighttime",
         "current",
         "wvl",
         "wvs",
         "night_start",
         "night_end",
         "cacheimage",
         "test",
         "jinja_end"},
        {"wait", "waitT"},
        {"darkenoff", "darkenoffT", "condoff", "condoffT"},
        {"se", "se_"},
        {"canSeeStatusMenu", "canseeStatusMenu", "canseestatusmenu"},
        {"pg", "pgtg"},
        {"wfold", "wbroaden"},
        {"move_omikuji", "move_fortune"},
        {"line", "line1", "line14", "line28"},
    };
    // The null check has to stand beside the comparison: two unregistered names would both give
    // null and so count as sharing a handler.
    for (const auto& group : sharing) {
        for (const std::string& name : group) {
            EXPECT_NE(mainHandler(name), nullptr) << name;
            EXPECT_EQ(mainHandler(name), mainHandler(group.front())) << name;
        }
    }
    // Pairs that look related by name but run different code. Only the difference is checked here,
    // and a missing name would also differ from a registered one.
    const std::vector<std::pair<std::string, std::string>> apart = {
        {"shock", "shockT"},
        {"i2i", "i2iT"},
        {"darken", "darkenoff"},
        {"p", "pg"},
        {"line", "block"},
        {"_comment", "undefined"},
        {"changePatronZadizu", "changepatronyunn"},
        {"fold", "wfold"},
    };
    for (const auto& [a, b] : apart) {
        EXPECT_NE(mainHandler(a), mainHandler(b)) << a << " " << b;
    }
    // The two patron changes share their revert handler only.
    EXPECT_EQ(findTagHandler(kagRevertTagMap(), "changePatronZadizu"),
              findTagHandler(kagRevertTagMap(), "changepatronyunn"));

    // The story tags' own spellings; no plain names for three T variants;
    // names are case-sensitive.
    for (const char* name :
         {"changePatronZadizu", "changeRiveziPatronZadizu", "greenT", "noise_onceT", "tvoffcomboT"}) {
        // These must be found exactly as written. "greenT", for instance, is registered while
        // "green" in the next list is not, so a T variant can't be taken as proof that the plain
        // name exists.
        EXPECT_NE(mainHandler(name), nullptr) << name;
    }
    for (const char* name : {"changePatronMorvid", "changeTessanPatronMorvid", "green", "noise_once", "tvoffcombo",
                             "EncountTalvek", "P", "textofs"}) {
        EXPECT_EQ(mainHandler(name), nullptr) << name;
    }
    // "textofs" was just shown to have no main handler, yet it is a text flow tag. Membership in
    // that table therefore doesn't imply that a command can be dispatched.
    EXPECT_EQ(kagTextFlowTags().count("textofs"), 1u);
    EXPECT_EQ(findTagHandler(kagRevertTagMap(), "displayedon"), nullptr);
    EXPECT_NE(findTagHandler(kagRevertTagMap(), "selectroute"), nullptr);
}

// Each name the registry answers stands in one family's table, with the
// handlers the registry gives it and the command type the service gives it.
TEST(KagTagTables, EveryRegisteredTagHasOneRecord)
{
    ensureTables();
    // Collects a list for each name instead of a single record, so that a name entered twice, in
    // one family or in two, stays visible to the size check below.
    std::map<std::string_view, std::vector<const KagTagRecord*>> records;
    for (const KagTagFamily family : kagTagFamilies()) {
        for (const KagTagRecord& record : family) {
            // The addresses are kept after the loop variable for the family is gone, so this
            // relies on a family being a view onto a lasting table and not a holder of its own
            // records.
            records[record.name].push_back(&record);
        }
    }
    const KAGService& service = KAGService::instance();
    for (const auto& [name, handler] : kagTagMap()) {
        SCOPED_TRACE(name);
        const auto found = records.find(name);
        // Has to be fatal, because the lines after it read through the iterator.
        ASSERT_NE(found, records.end());
        EXPECT_EQ(found->second.size(), 1u);
        const KagTagRecord& record = *found->second.front();
        // A sharer runs its owner's handlers; a revert of its own overrides.
        const KagTagRecord* owner = &record;
        // Sharing goes one step deep. The owner found here must not itself name another owner,
        // since the lookup isn't repeated and a chain would end at a record without handlers of
        // its own.
        if (record.sharesWith != nullptr) {
            const auto shared = records.find(record.sharesWith);
            ASSERT_NE(shared, records.end());
            owner = shared->second.front();
            EXPECT_EQ(owner->sharesWith, nullptr) << "shares a sharer";
        }
        EXPECT_NE(owner->run, nullptr);
        EXPECT_EQ(handler, owner->run);
        // The record's own revert wins and the owner's is the fallback. If both are null, the
        // registry has to answer null as well, so the comparison also catches a revert handler
        // that no record asks for.
        const KagTagHandler revert = record.revert != nullptr ? record.revert : owner->revert;
        EXPECT_EQ(findTagHandler(kagRevertTagMap(), name), revert);
        EXPECT_EQ(service.commandType(name), static_cast<std::uint8_t>(record.type));
    }
    // A record the registry lacks only gives its name a command type.
    std::size_t typeOnly = 0;
    // Goes through the records from the other side. A record with neither a handler nor an owner
    // can't be dispatched, so it must at least carry a type other than none, or it would have no
    // effect. "green" is a name of this kind: no handler, but command type 52.
    for (const auto& [name, found] : records) {
        const KagTagRecord& record = *found.front();
        if (record.run == nullptr && record.sharesWith == nullptr) {
            ++typeOnly;
            EXPECT_EQ(findTagHandler(kagTagMap(), name), nullptr) << name;
            EXPECT_NE(record.type, KagCommandType::none) << name;
            EXPECT_EQ(service.commandType(std::string(name)), static_cast<std::uint8_t>(record.type)) << name;
        }
    }
    // The first loop proved that each registered name has a record. Equal totals now prove the
    // reverse: no record with a handler or an owner was left out of the registry.
    EXPECT_EQ(records.size(), kagTagMap().size() + typeOnly);
}

// The second registration is refused with a warning and isn't an error. Both maps follow the same
// rule, so the handler in force is decided by which registration comes first.
TEST(TagRegistry, RegisteringTwiceKeepsTheFirstAndWarns)
{
    ensureTables();
    const KagTagHandler before = mainHandler("p");
    // The threshold decides which messages reach the sink: 200 lets the warnings through. It is
    // restored at the end of the scope, so other tests aren't affected.
    ScopedLogThreshold threshold(200);
    CapturingSink sink;
    KagScenario::registerTag("p", &KagScenario::tag_nop);
    KagScenario::registerRevertTag("selectroute", &KagScenario::tag_nop);
    EXPECT_EQ(mainHandler("p"), before);
    EXPECT_NE(findTagHandler(kagRevertTagMap(), "selectroute"), &KagScenario::tag_nop);
    const auto texts = sink.texts();
    // Fatal, because the two texts are indexed next. The exact count also shows that each refused
    // call logs one message and no more.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("]Waring: p tag already regstered.\n"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("]Waring: selectroute tag already regstered.\n"), std::string::npos) << texts[1];
}

// A test's own tag leaves the registries as it found them, and one over a
// registered name takes nothing away.
TEST(TagRegistry, ScopedRegistrationLeavesTheRegistryAsFound)
{
    ensureTables();
    const std::size_t size = kagTagMap().size();
    const KagTagHandler p = mainHandler("p");
    {
        // Two cases side by side: a new name, which must disappear again, and a taken name, for
        // which nothing is added and so nothing may be removed. That is why the size below grows
        // by one and not by two.
        const ScopedTagRegistration added("tagregistry_scoped", &KagScenario::tag_nop);
        const ScopedTagRegistration kept("p", &KagScenario::tag_nop);
        EXPECT_EQ(kagTagMap().size(), size + 1);
        // findCommand is asked as well as the map, here and again after the block. Lookup results
        // kept apart from the maps would go stale when a registration comes or goes.
        EXPECT_EQ(findCommand("tagregistry_scoped").handler, &KagScenario::tag_nop);
    }
    EXPECT_EQ(kagTagMap().size(), size);
    EXPECT_EQ(mainHandler("tagregistry_scoped"), nullptr);
    EXPECT_EQ(findCommand("tagregistry_scoped").handler, nullptr);
    EXPECT_EQ(mainHandler("p"), p);
    EXPECT_EQ(findCommand("p").handler, p);
}

// Handlers are resolved when the data is constructed. The three names cover the possible outcomes:
// both handlers, a main handler alone, and none. An unknown name leaves a null handler and doesn't
// make construction fail.
TEST(TagRegistry, ScenarioDataTakesHandlersByName)
{
    ensureTables();
    const ScenarioData route("selectroute", {{"route", "x"}});
    EXPECT_EQ(route.handler, mainHandler("selectroute"));
    EXPECT_NE(route.revertHandler, nullptr);
    const ScenarioData shown("displayedon", {});
    EXPECT_NE(shown.handler, nullptr);
    EXPECT_EQ(shown.revertHandler, nullptr);
    const ScenarioData unknown("green", {});
    EXPECT_EQ(unknown.handler, nullptr);

    // The fallback data gets a fixed name and handler whatever was written in the script. The
    // attributes pass through unchanged; putting the written name among them is left to the
    // caller, as the compile test further down shows.
    const auto undefined = makeUndefinedScenarioData({{"a", "1"}});
    EXPECT_EQ(undefined->name, "undefined");
    EXPECT_EQ(undefined->handler, &KagScenario::tag_undefined);
    EXPECT_EQ(undefined->attributes(), (KAGAttributeMap{{"a", "1"}}));

    // A copy's parameter set reads the copy's own map: it outlives the
    // original, as a command a schedule inserted does.
    auto original = std::make_unique<ScenarioData>("selectroute", KAGAttributeMap{{"route", "x"}});
    // Compares addresses, not contents: the parameter set must look at the data's own map, so no
    // second copy of the attributes can drift away from the first.
    EXPECT_EQ(&original->parameters().values(), &original->attributes());
    const ScenarioData copy(*original);
    // With the original destroyed, the reads below have to be served by the copy alone.
    original.reset();
    EXPECT_EQ(&copy.parameters().values(), &copy.attributes());
    ASSERT_NE(copy.parameters().find("route"), nullptr);
    EXPECT_EQ(*copy.parameters().find("route"), "x");
    EXPECT_EQ(copy.handler, route.handler);
}

TEST(TagRegistry, FindCommandAgreesWithTheRegistries)
{
    ensureTables();
    const KAGService& service = KAGService::instance();
    // Starts with names that should miss: one with a type but no handler, one in the wrong case,
    // an empty one and an unknown one. The combined lookup must agree with the separate ones on
    // misses too.
    std::vector<std::string> names = {"green", "Quake", "", "nosuchtag"};
    for (const auto& [name, handler] : kagTagMap()) names.push_back(name);
    // These names are in the main map as well, so they are checked twice, which does no harm.
    for (const auto& [name, handler] : kagRevertTagMap()) names.push_back(name);
    for (const std::string& name : names) {
        const KagCommand command = findCommand(name);
        EXPECT_EQ(command.handler, mainHandler(name)) << name;
        EXPECT_EQ(command.revertHandler, findTagHandler(kagRevertTagMap(), name)) << name;
        EXPECT_EQ(command.type, service.commandType(name)) << name;
    }
}

// The compiler renames an unregistered command to "undefined" and keeps what the script wrote in
// the attribute "__undefined_tag__". The written name still decides the span's type.
TEST(TagRegistry, UndefinedKeepsWrittenName)
{
    // A tag the registry lacks, one whose script already wrote the key, an
    // empty name and a registered one.
    const auto scenario = compile("@green a=1\n@ld __undefined_tag__=x\n@p a=1\n@frobnicate __undefined_tag__=x\n");
    const auto spans = spansOf(*scenario);
    ASSERT_EQ(spans.size(), 4u);
    struct Expected {
        const char* dataName;
        KAGAttributeMap attributes;
        std::uint8_t type;
    };
    // Line numbers start at 0. "ld" is registered, so its hand-written key stays "x". "frobnicate"
    // is not, so its "x" is replaced by the real name. "green" keeps type 52 although its data is
    // called "undefined", while "frobnicate" has no type and gets 0.
    const Expected expected[] = {
        {"undefined", {{"__line__", "0"}, {"__undefined_tag__", "green"}, {"a", "1"}}, 52},
        {"ld", {{"__line__", "1"}, {"__undefined_tag__", "x"}}, 29},
        {"p", {{"__line__", "2"}, {"a", "1"}}, 5},
        {"undefined", {{"__line__", "3"}, {"__undefined_tag__", "frobnicate"}}, 0},
    };
    // The size assertion above keeps this index inside both arrays.
    for (std::size_t index = 0; index < spans.size(); ++index) {
        SCOPED_TRACE(index);
        const ScenarioData& data = *spans[index]->data();
        EXPECT_EQ(data.name, expected[index].dataName);
        EXPECT_EQ(data.attributes(), expected[index].attributes);
        // The span's kind follows the written name; play runs "undefined".
        EXPECT_EQ(spans[index]->type(), expected[index].type);
        EXPECT_EQ(*spans[index]->parameter("__line__"), std::to_string(index));
    }
    EXPECT_EQ(spans[0]->data()->handler, &KagScenario::tag_undefined);

    // Playing an undefined command logs its written name at error level and
    // then the attributes.
    ScopedLogThreshold threshold(200);
    CapturingSink sink;
    // Calls the handler directly, without a playing stage. The 1 it returns is also what a
    // finished sub-schedule gives further down, so an unknown tag doesn't hold up the script.
    EXPECT_EQ(scenario->tag_undefined(nullptr, spans[3]->data().get(), 0), 1);
    const auto texts = sink.texts();
    // One error line, the opening brace, two attributes and the closing brace. The attributes are
    // printed in key order, with "__line__" before "__undefined_tag__", so the written name is
    // found at index 3.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_NE(texts[0].find("[error][KAGParserTag:"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("]未登録のタグ [frobnicate] が呼び出されました。"), std::string::npos) << texts[0];
    EXPECT_NE(texts[3].find("]{__undefined_tag__ : frobnicate},\n"), std::string::npos) << texts[3];
}

// Shows that a jump touches only commands of the story-flag type. Having a revert handler isn't
// enough, as "selectroute" at span 1 proves by never appearing in an expected list.
TEST(TagRegistry, StoryFlagWalkSelectsTypeAndOrder)
{
    // Spans 0, 2 and 4 are story-flag commands; "selectroute" has a revert
    // handler but is a plain span, and "p" is no story flag at all.
    const auto scenario =
        compile("@encountTalvek name=a\n@selectroute route=x\n@useskill name=b skill=c\n@p\n@changepatronyunn\n@r\n");
    const auto spans = spansOf(*scenario);
    ASSERT_EQ(spans.size(), 6u);
    ScopedLogThreshold threshold(200);

    // The two switches are independent: "forward" chooses between executing and reverting, and
    // "direction" chooses which way the links are followed. The collected tags show which commands
    // were visited and in what order, but not which of the two handlers ran.
    struct Case {
        const char* what;
        std::size_t from;
        std::size_t to; // spans.size(): the end of the track
        bool forward;
        bool direction;
        std::vector<std::string> tags;
    };
    // The start is included and the end is not. From 4 back to 0 the walk visits 4 and 2 and stops
    // before 0. With no end given, the walk from 2 runs past the head and so includes 0. The last
    // row executes while walking backward, giving 4, 2, 0.
    const Case cases[] = {
        {"forward executes in script order", 0, 5, true, true, {"encountTalvek", "useskill", "changepatronyunn"}},
        {"the end is excluded", 0, 4, true, true, {"encountTalvek", "useskill"}},
        {"backward reverts the later first", 4, 0, false, false, {"changepatronyunn", "useskill"}},
        {"to the head of the track", 2, 6, false, false, {"useskill", "encountTalvek"}},
        {"a forward replay against the links", 4, 6, true, false, {"changepatronyunn", "useskill", "encountTalvek"}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        CapturingSink sink;
        // An index equal to the number of spans becomes a null end, which lets the walk go on
        // until the links run out on whichever side it is heading for.
        ScenarioSpan* to = item.to < spans.size() ? spans[item.to] : nullptr;
        scenario->applyFlagCommands(spans[item.from], to, item.forward, item.direction);
        EXPECT_EQ(loggedTags(sink), item.tags);
        EXPECT_FALSE(sink.contains("command not complete"));
    }

    CapturingSink sink;
    // Takes no range: it covers the whole track and executes in script order, so
    // "changepatronyunn" at span 4 is included here as it is in the first case.
    scenario->replayAllFlagCommands();
    EXPECT_EQ(loggedTags(sink), (std::vector<std::string>{"encountTalvek", "useskill", "changepatronyunn"}));
}

TEST(TagRegistry, SubScheduleRunsCommandsInOrder)
{
    ensureTables();
    // An empty script is enough, because the scenario only serves as the object the handlers are
    // called on.
    const auto scenario = compile("");
    const auto first = std::make_shared<ScenarioData>("ruby", KAGAttributeMap{});
    // The schedule receives a plain pointer to this span, so the span has to outlive each schedule
    // made below.
    ScenarioSpan span(5, first, 0);
    const ScenarioData inserted[] = {ScenarioData("displayedon", KAGAttributeMap{}),
                                     ScenarioData("useskill", KAGAttributeMap{})};
    // Makes a fresh schedule with its own copies of the commands for each walk, so that progress
    // made by exec can't influence revert.
    const auto schedule = [&] {
        auto made = std::make_unique<SubSchedule>(&span, false, 0);
        made->commands().push_back(std::make_shared<ScenarioData>(inserted[0]));
        made->commands().push_back(std::make_shared<ScenarioData>(inserted[1]));
        return made;
    };
    ScopedLogThreshold threshold(200);
    {
        CapturingSink sink;
        bool running = true;
        // The span's own command runs first and the inserted ones follow in the order they were
        // added. All three finish within this one call, so it returns 1 and sets running to false.
        EXPECT_EQ(schedule()->exec(nullptr, *scenario, nullptr, 0, 16, running), 1);
        EXPECT_FALSE(running);
        EXPECT_EQ(loggedTags(sink), (std::vector<std::string>{"ruby", "displayedon", "useskill"}));
    }
    // The revert walk passes over commands without a revert handler.
    CapturingSink sink;
    bool running = true;
    EXPECT_EQ(schedule()->revert(nullptr, *scenario, nullptr, 0, 16, running), 1);
    EXPECT_FALSE(running);
    // Of the three commands only "useskill" has something to undo. The other two must neither
    // appear in the log nor keep the walk from finishing.
    EXPECT_EQ(loggedTags(sink), (std::vector<std::string>{"useskill"}));
}

TEST(TagRegistry, TagLogLines)
{
    ensureTables();
    ScopedLogThreshold threshold(200);
    {
        CapturingSink sink;
        KagScenario::logTag(ScenarioData("p", {{"b", "2"}, {"a", "1"}}));
        KagScenario::logTagAttributes({});
        std::vector<std::string> messages;
        for (const std::string& text : sink.texts()) {
            // Searching backward from position 0 can only match at the very start, so this is a
            // prefix test.
            EXPECT_EQ(text.rfind("[zym][info][KAGParser:", 0), 0u) << text;
            // The search for the closing bracket begins at "KAGParser:", because the line opens
            // with other bracketed parts whose brackets would be found first.
            messages.push_back(text.substr(text.find(']', text.find("KAGParser:")) + 1));
        }
        // The attributes were given as b, a and come out as a, b, since the map is sorted by key.
        // The final bare newline belongs to the second call: an empty attribute map prints no
        // braces at all.
        EXPECT_EQ(messages, (std::vector<std::string>{"@p \n", "{\n", "{a : 1},\n", "{b : 2},\n", "}\n", "\n"}));
    }
    // At 300 the same call must stay silent, so tag lines count as ordinary information and not as
    // warnings. The new sink starts empty, and the earlier one is gone with its block.
    ScopedLogThreshold quiet(300);
    CapturingSink sink;
    KagScenario::logTag(ScenarioData("p", {{"a", "1"}}));
    EXPECT_TRUE(sink.texts().empty());
}

// Needs no tag tables of its own: everything checked here is asked of the shared service.
TEST(KagService, CommandTypesAndFixedContexts)
{
    const KAGService& service = KAGService::instance();
    EXPECT_EQ(service.commandTypeCount(), 184u);
    // Several flags are listed in more than one spelling. Lookup is case-sensitive, so each
    // spelling needs its own entry; one that is missing would be skipped by the flag walks of a
    // jump.
    const std::vector<std::string> storyFlags = {"encountTalvek",
                                                 "encounttalvek",
                                                 "useSkill",
                                                 "useskill",
                                                 "useSpecial",
                                                 "usespecial",
                                                 "useWeapon",
                                                 "useweapon",
                                                 "knowPatronName",
                                                 "knowpatronname",
                                                 "unknownpatron",
                                                 "knowHiddenName",
                                                 "knowhiddenname",
                                                 "changePatronZadizu",
                                                 "changepatronyunn",
                                                 "changePatronPelora",
                                                 "changeRiveziPatronZadizu",
                                                 "canSeeStatusMenu",
                                                 "canseeStatusMenu",
                                                 "canseestatusmenu"};
    for (const std::string& name : storyFlags) {
        EXPECT_EQ(service.commandType(name), KAGService::kStoryFlagCommandType) << name;
    }
    // Type 0 doesn't mean that a tag is unknown. "selectroute" and "displayedon" are registered
    // and still get 0, as do the empty name and the wrongly cased "Quake".
    const std::pair<const char*, int> types[] = {
        {"_label", 1},
        {"imageex", 10},
        {"pasttime", 41},
        {"green", 52},
        {"condoffT", 56},
        {"quakeT", 74},
        {"rf", 81},
        {"noise_off", 100},
        {"demomode_off", 122},
        {"selectroute", 0},
        {"unknowpatronname", 0},
        {"displayedon", 0},
        {"", 0},
        {"Quake", 0},
    };
    for (const auto& [name, type] : types) {
        EXPECT_EQ(service.commandType(name), type) << name;
    }

    // The service makes its contexts first, so their indexes are their order.
    const char* names[] = {"title", "smud", "voice", "cond", "cont", "wlay", "wimg", "play", "quak", "lb_4",
                           "lb_2",  "lb_3", "lb_0",  "lb_1", "lf_4", "lf_2", "lf_3", "lf_0", "lf_1", "txsp",
                           "cine",  "haze", "hzbk",  "antq", "noiz", "move", "txvi", "wdvi", "fbmd", "ffmd",
                           "sp",    "so",   "nocm",  "gamm", "clfg", "dm",   "bm"};
    // The enumeration is used as an index into this list, so a context added or moved there must
    // be added or moved here too. The check is fatal because the loop depends on equal lengths.
    ASSERT_EQ(std::size(names), static_cast<std::size_t>(KAGFixedContext::count));
    for (std::size_t index = 0; index < std::size(names); ++index) {
        const auto* context = service.fixedContext(static_cast<KAGFixedContext>(index));
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->name, names[index]);
        EXPECT_EQ(context->index, index);
        // Asking the timeline by name must return the very same object, not a second context with
        // an equal name, since states are matched by context pointer.
        EXPECT_EQ(service.timelineBuilder()->getContext(names[index]), context);
    }
    // The order is part of the comparison: "play" comes before "title", although the enumeration
    // has them the other way round.
    EXPECT_EQ(service.excludedContexts(),
              (std::vector<const dravel::fw::timeline::TlContext*>{service.fixedContext(KAGFixedContext::play),
                                                                   service.fixedContext(KAGFixedContext::title)}));
    EXPECT_TRUE(service.isExcludedContext(service.fixedContext(KAGFixedContext::title)));
    EXPECT_FALSE(service.isExcludedContext(service.fixedContext(KAGFixedContext::smud)));

    // Layer contexts get a reset callback as they appear, fixed or later:
    // it removes the named layer from its own page only.
    const auto layers = service.stateManager()->layerSet();
    // Counts by name and page together, because the fore page and the back page can each hold a
    // layer called "0".
    const auto countNamed = [&layers](const char* name, bool back) {
        return std::count_if(layers->layers().begin(), layers->layers().end(),
                             [&](const auto& layer) { return layer->name() == name && layer->isBack() == back; });
    };
    layers->createLayer(nullptr, 1, "0");
    layers->createBackLayer("0");
    layers->createBackLayer("registry_test");
    // Resetting the fore context takes away the fore "0" and must leave the back "0" standing,
    // which the next two counts confirm.
    EXPECT_TRUE(service.resetContext(service.fixedContext(KAGFixedContext::lf_0)));
    EXPECT_EQ(countNamed("0", false), 0);
    EXPECT_EQ(countNamed("0", true), 1);
    // This context isn't among the fixed ones, so it proves that the callback is also attached to
    // contexts that appear later.
    EXPECT_TRUE(service.resetContext(service.timelineBuilder()->getContext("lb_registry_test")));
    EXPECT_EQ(countNamed("registry_test", true), 0);
    // False means that the context has no reset callback. "lr_0" also carries a layer's name, but
    // its prefix is neither "lf_" nor "lb_", so the layer must still be there afterwards.
    EXPECT_FALSE(service.resetContext(service.fixedContext(KAGFixedContext::cont)));
    EXPECT_FALSE(service.resetContext(service.timelineBuilder()->getContext("lr_0")));
    EXPECT_EQ(countNamed("0", true), 1);
    // The last reset also clears up: none of the three layers made here stays behind on the shared
    // stage.
    EXPECT_TRUE(service.resetContext(service.fixedContext(KAGFixedContext::lb_0)));
    EXPECT_EQ(countNamed("0", true), 0);
}

// A jump needs two lists: the spans to play again so that the target's states exist, and the
// contexts active now that the target doesn't have.
TEST(KagService, JumpStateSpansComeBackShared)
{
    namespace tl = dravel::fw::timeline;
    ensureTables();
    const KAGService& service = KAGService::instance();
    const tl::TlContext* smud = service.fixedContext(KAGFixedContext::smud);
    const tl::TlContext* quak = service.fixedContext(KAGFixedContext::quak);
    const auto set = std::make_shared<const tl::ParameterSet>(tl::ReadonlyKeyValueStore{{"a", "1"}});
    // As a compile does it: span 1 sets "smud" before span 2 follows.
    tl::TlTrack track;
    std::vector<ScenarioSpan*> spans;
    for (int line = 0; line < 3; ++line) {
        auto span = ScenarioSpan::create(0, std::make_shared<ScenarioData>("p", KAGAttributeMap{}), line);
        spans.push_back(static_cast<ScenarioSpan*>(track.insert(span, {{"__line__", std::to_string(line)}})));
        // The order matters because an inserted span takes over the states of its predecessor. Set
        // after span 2 was in place, "smud" would not be among the states of the jump target.
        if (line == 1) {
            tl::setSpanState(*spans[1], smud, set);
        }
    }
    const tl::TlStateList current = {std::make_shared<const tl::TlStateInfo>(tl::TlStateInfo{set, quak})};

    // The state of span 2 was set at span 1, and "quak" must be reset.
    const JumpStateSpans picked =
        collectJumpStateSpans(*service.timelineBuilder(), spans[0], {&track, spans[2]}, &current);
    EXPECT_TRUE(picked.found);
    ASSERT_EQ(picked.replay->size(), 1u);
    EXPECT_EQ(picked.replay->front().span(), spans[1]);
    EXPECT_EQ(*picked.resets, (JumpInfo::ContextList{quak}));
    // Given a replay list, the jump starts at its first entry, so it begins at span 1 although the
    // target is span 2.
    const JumpInfo jump({&track, spans[2]}, picked.replay);
    EXPECT_EQ(jump.startCursor.span(), spans[1]);

    // Nothing wanted: both lists present and empty.
    const JumpStateSpans none =
        collectJumpStateSpans(*service.timelineBuilder(), spans[0], {&track, spans[0]}, nullptr);
    EXPECT_FALSE(none.found);
    ASSERT_TRUE(none.replay && none.resets);
    EXPECT_TRUE(none.replay->empty());
    EXPECT_TRUE(none.resets->empty());
    // Without a replay list the jump starts at the target itself, and the path holds that one
    // entry.
    const JumpInfo alone({&track, spans[0]});
    EXPECT_EQ(alone.startCursor.span(), spans[0]);
    EXPECT_EQ(alone.path->size(), 1u);
}

// A background change clears the character layer that a later line fills
// again: a jump past both must replay them in the order the script ran them,
// or the character is gone when the jump lands.
TEST(KagService, JumpReplaysStateSpansInScriptOrder)
{
    namespace tl = dravel::fw::timeline;
    ensureTables();
    const KAGService& service = KAGService::instance();
    const tl::TlContext* background = service.fixedContext(KAGFixedContext::lb_0);
    const tl::TlContext* character = service.fixedContext(KAGFixedContext::lf_4);
    auto set = [](const char* storage) {
        return std::make_shared<const tl::ParameterSet>(tl::ReadonlyKeyValueStore{{"storage", storage}});
    };
    // 0 the label, 1 the background over the old character, 2 the new
    // character, 3 the page the jump lands on.
    tl::TlTrack track;
    std::vector<ScenarioSpan*> spans;
    for (int line = 0; line < 4; ++line) {
        auto span = ScenarioSpan::create(0, std::make_shared<ScenarioData>("p", KAGAttributeMap{}), line);
        spans.push_back(static_cast<ScenarioSpan*>(track.insert(span, {{"__line__", std::to_string(line)}})));
        // The character layer is set at 0, cleared at 1 and set again at 2, while the background
        // is set at 1. At span 3 the background therefore dates from span 1 and the character from
        // span 2. Span 0 has been superseded and must not be replayed.
        if (line == 0) {
            tl::setSpanState(*spans[0], character, set("kestle_01"));
        } else if (line == 1) {
            tl::setSpanState(*spans[1], background, set("bg_street"));
            // A null set records a clearing. That differs from recording nothing, which would let
            // "kestle_01" carry on into this span.
            tl::setSpanState(*spans[1], character, nullptr);
        } else if (line == 2) {
            tl::setSpanState(*spans[2], character, set("kestle_02"));
        }
    }

    const JumpStateSpans picked =
        collectJumpStateSpans(*service.timelineBuilder(), spans[0], {&track, spans[3]}, nullptr);
    EXPECT_TRUE(picked.found);
    std::vector<const ScenarioSpan*> replayed;
    for (const JumpInfo::Cursor& cursor : *picked.replay) {
        replayed.push_back(cursor.span());
    }
    // Compared as an ordered list, since having the right two spans in the wrong order would let
    // the background wipe out the new character.
    EXPECT_EQ(replayed, (std::vector<const ScenarioSpan*>{spans[1], spans[2]}));
    const JumpInfo jump({&track, spans[3]}, picked.replay);
    EXPECT_EQ(jump.startCursor.span(), spans[1]);
}

// The result is a bit mask: 1 for "fliplr" and 2 for "flipud", so both together give 3. A value
// only switches its bit on: "fliplr" set to "2" still adds 1. "TRUE", "yes" and "-1" count as off.
TEST(KagAttributes, FlipAttributes)
{
    const std::pair<KAGAttributeMap, int> cases[] = {
        {{}, 0},
        {{{"fliplr", "true"}}, 1},
        {{{"flipud", "1"}}, 2},
        {{{"fliplr", "2"}, {"flipud", "true"}}, 3},
        {{{"fliplr", "false"}, {"flipud", "0"}}, 0},
        {{{"fliplr", "TRUE"}, {"flipud", "yes"}}, 0},
        {{{"fliplr", "-1"}}, 0},
    };
    for (const auto& [attributes, expected] : cases) {
        EXPECT_EQ(getFlipAttributes(attributes), expected);
    }
}

} // namespace dravel::test::kagtagregistry
