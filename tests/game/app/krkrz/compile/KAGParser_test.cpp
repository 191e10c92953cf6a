// The KAG script parser: lines and their kinds, blocks, the attribute
// grammar, the tokenisers and their limits, message text lines, the warn
// lines for malformed constructs and the positioning after a load.
#include "game/app/krkrz/compile/KAGParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../KagHostFixture.h"
#include "CapturingSink.h"
#include "Fixtures.h"
#include "dravel/fw/timeline/TlSpanContainer.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/compile/KAGParser_local.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/compile/KAGTrackBuilder.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace dravel::test::kagparser {

using mirel::app::krkrz::KAGAttributeMap;
using mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::ScenarioSpan;
namespace kagparse = mirel::app::krkrz::kagparse;

// Pairs come out in the map's own iteration order, so every expected string in this file has to
// list its keys in that order, for example "__line__" before "text". The size test holds back the
// separator until something follows the opening brace, so an empty map gives "{}" and two pairs
// give "{a=1 b=2}".
std::string describe(const KAGAttributeMap& attributes)
{
    std::string text = "{";
    for (const auto& [key, value] : attributes) {
        text += (text.size() > 1 ? " " : "") + key + "=" + value;
    }
    return text + "}";
}

// One line per span: "<line> <command name> {key=value ...}".
std::vector<std::string> describeSpans(const KagScenario& scenario)
{
    std::vector<std::string> lines;
    // The walk follows the track's linked spans from head to tail. The downcast holds only while
    // the spans on a scenario track are ScenarioSpan objects. A track without spans gives an empty
    // list.
    for (auto* span = static_cast<ScenarioSpan*>(scenario.track()->head()); span != nullptr; span = span->nextSpan()) {
        lines.push_back(std::to_string(span->line()) + " " + span->data()->name + " " +
                        describe(span->parameters()->values()));
    }
    return lines;
}

// Loads the script synchronously from memory, without a loaded callback. The text is handed over
// as a C string, so an embedded NUL cuts it here even though std::string carries the bytes behind
// it.
std::shared_ptr<KagScenario> compile(const std::string& text, const char* name = "test.ks",
                                     std::int32_t startLine = KagScenario::kNoStartLine)
{
    auto scenario = std::make_shared<KagScenario>(name, startLine, nullptr);
    scenario->onLoaded(text.c_str());
    return scenario;
}

// Copies the stored lines out for comparison and, on the way, checks that the two ways of reading
// a line agree.
std::vector<std::string> linesOf(const KagScenario& scenario)
{
    const mirel::app::krkrz::RKsData& lines = *scenario.lines();
    std::vector<std::string> texts;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // Each line also reads as a C string of the same bytes.
        EXPECT_EQ(std::string_view(lines.c_str(index)), lines[index]) << index;
        texts.emplace_back(lines[index]);
    }
    return texts;
}

// Blank lines are kept, but a final line feed adds no empty entry: "a\n\nb\n" gives "a", "" and
// "b". An empty expectation file therefore matches a script that compiles to no spans.
std::vector<std::string> splitAtNewlines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        // Without a further line feed, end is npos and the count becomes very large; substr clips
        // it to the rest of the text, so the last line needs no case of its own.
        lines.push_back(text.substr(pos, end - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// Every grammar case of tests/fixtures/kag/grammar: NAME.ks compiles to the
// spans listed in NAME.expected.
TEST(KagParser, GrammarFixtures)
{
    const std::filesystem::path folder = fixturePath("kag/grammar");
    int cases = 0;
    // The directory order is unspecified, so each script is compiled on its own and the trace
    // carries its file name. Files with other extensions, such as the expectations, are passed
    // over.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".ks") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        const std::string stem = entry.path().stem().string();
        const auto scenario = compile(readFixture("kag/grammar/" + stem + ".ks"));
        EXPECT_EQ(describeSpans(*scenario), splitAtNewlines(readFixture("kag/grammar/" + stem + ".expected")));
        ++cases;
    }
    // An empty fixture folder would otherwise pass without comparing anything. Removing cases
    // below this number needs a change here too.
    EXPECT_GE(cases, 6);
}

TEST(KagParser, CommandAttributesLiveInTheTrackArena)
{
    // Every kind of line: a label, a comment, a registered tag, an unknown
    // tag, a block and a text line.
    const auto scenario = compile("*page1|t\n;c\n@r a=1\n@green x=2\n@iscript\n@endscript\ntext[r]\n");
    const auto& arena = scenario->track()->allocator().arena();
    ASSERT_NE(arena, nullptr);
    int spans = 0;
    for (auto* span = static_cast<ScenarioSpan*>(scenario->track()->head()); span != nullptr; span = span->nextSpan()) {
        SCOPED_TRACE(span->data()->name);
        // The attribute map has to allocate from the same arena object as its track, not merely
        // from an arena of the same kind. The pointer comparison is repeated for each span because
        // the different line kinds could build their maps differently.
        EXPECT_EQ(span->data()->attributes().get_allocator().arena(), arena);
        ++spans;
    }
    // Seven script lines give six spans: the @iscript and @endscript lines share one, and the text
    // line stays a single span although it holds an inline tag.
    EXPECT_EQ(spans, 6);
}

TEST(KagParser, LinesSplitAtLineFeedsWithOneCarriageReturnRemoved)
{
    // A NUL ends the script: what follows it is never read.
    const std::string text = std::string("a\r\n\r\nb\r\r\n;c\n\nlast") + '\0' + "@gone\n";
    const auto scenario = compile(text);
    EXPECT_EQ(linesOf(*scenario), (std::vector<std::string>{"a", "", "b\r", ";c", "", "last"}));
    EXPECT_EQ(describeSpans(*scenario), (std::vector<std::string>{
                                            "0 _parseText {__line__=0 text=a}",
                                            "2 _parseText {__line__=2 text=b\r}",
                                            "3 _comment {__line__=3 text=c}",
                                            "5 _parseText {__line__=5 text=last}",
                                        }));
    // A final line feed makes no extra line; an empty script no span.
    EXPECT_EQ(compile("x\n")->lines()->size(), 1u);
    const auto empty = compile("");
    EXPECT_TRUE(empty->lines()->empty());
    EXPECT_EQ(empty->currentSpan(), nullptr);
}

TEST(KagParser, IscriptBlockTakesEndLine)
{
    ScopedLogThreshold threshold(100);
    CapturingSink sink;
    const auto scenario = compile("@iscript a=1\nf(x);\n*notalabel\n@endscript trailing\n*after");
    EXPECT_EQ(describeSpans(*scenario), (std::vector<std::string>{
                                            "3 undefined {__line__=3 __undefined_tag__=iscript a=1}",
                                            "4 _label {__line__=4 label=after}",
                                        }));

    // Macro lines go to the info log as text; an indented end marker does
    // not end the block, which then runs to the end of the script.
    sink.clear();
    const auto macro = compile("@macro name=m\n[p]%d\n  @endmacro\n@r", "m.ks");
    EXPECT_EQ(describeSpans(*macro), (std::vector<std::string>{"4 undefined {__line__=4 __undefined_tag__=macro "
                                                               "name=m}"}));
    EXPECT_TRUE(sink.contains("[p]%d\n"));
    EXPECT_TRUE(sink.contains("  @endmacro\n"));
    EXPECT_TRUE(sink.contains("@r\n"));
    EXPECT_TRUE(sink.contains("m.ks:1:1: block without @endmacro"));
}

struct AttributeCase {
    const char* text;
    const char* expected;
};

// Parsing stops at the first malformed pair and keeps what came before: "x=1 =2 y=3" yields only
// x. An empty value counts as malformed, quoted or not. The first of two equal keys wins. A key
// runs up to the equals sign, blanks included, so "a = 1" has the key "a " and "flag x=1" the key
// "flag x". Quotes count only at the start of a value, and a closing quote ends the value even
// without a blank after it.
TEST(KagParser, AttributeGrammarTable)
{
    const AttributeCase cases[] = {
        {"a=1 a=2", "{a=1}"},
        {"a = 1", "{a =1}"},
        {"flag x=1", "{flag x=1}"},
        {"x=1 flag", "{x=1}"},
        {"x=\"\" y=2", "{}"},
        {"x=\"a b\" y=2", "{x=a b y=2}"},
        {"x=a\"b\" y=c=d", "{x=a\"b\" y=c=d}"},
        {"  \tx=\t1  ", "{x=1}"},
        {"x=", "{}"},
        {"x=   ", "{}"},
        {"=1 y=2", "{}"},
        {"x=1 =2 y=3", "{x=1}"},
        {"x=\"unterminated y=2", "{x=unterminated y=2}"},
        {"x=\"q\"y=2", "{x=q y=2}"},
        {"k=\xe3\x81\x82\xe3\x81\x84 \xe5\x90\x8d=v", "{k=\xe3\x81\x82\xe3\x81\x84 \xe5\x90\x8d=v}"},
    };
    for (const AttributeCase& item : cases) {
        SCOPED_TRACE(item.text);
        EXPECT_EQ(describe(mirel::app::krkrz::parseTagAttributes(item.text)), item.expected);
    }
}

TEST(KagParser, TokensAndItemLimits)
{
    using mirel::app::krkrz::readTextRun;
    using mirel::app::krkrz::readToken;
    // A leading blank is not skipped: the token ends at once and is empty. Callers that allow
    // blanks before a name have to step over them first.
    EXPECT_EQ(readToken(" wait"), "");
    EXPECT_EQ(readToken("ld\tpos=c"), "ld");
    EXPECT_EQ(readToken("\xe3\x81\x82\xe3\x81\x84 x"), "\xe3\x81\x82\xe3\x81\x84");
    EXPECT_EQ(readTextRun("abc[r]"), "abc");
    EXPECT_EQ(readTextRun("[r]"), "");

    const std::string long5000(5000, 'k');
    EXPECT_EQ(readToken(long5000).size(), 1023u);
    EXPECT_EQ(readTextRun(long5000 + "[r]").size(), 1023u);
    // A cut item ends where it was written: the next pair is still read.
    const KAGAttributeMap cut =
        mirel::app::krkrz::parseTagAttributes(long5000 + "=" + long5000 + " q=\"" + long5000 + "\" z=1");
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut.begin()->first.size(), 1023u);
    EXPECT_EQ(cut.begin()->second.size(), 1023u);
    // A quoted value is cut two bytes earlier than a bare item, at 1021 instead of 1023. That z is
    // still read shows that the scan went on to the closing quote rather than stopping at the cut.
    EXPECT_EQ(cut.at("q").size(), 1021u);
    EXPECT_EQ(cut.at("z"), "1");
}

struct TextLineCase {
    const char* text;
    const char* expected;
};

// The two flags mean different things. A run's flag is 1 when a tag follows it and 0 when it ends
// the line. A tag's "ishead" is 1 only when the tag opens the line, and it overrides a value
// written in the script, as "[r ishead=0]x" shows. A tag without its closing bracket takes the
// rest of the line, and "[]" is reported with an empty name.
TEST(KagParser, ParseTextLineRunsAndTags)
{
    const TextLineCase cases[] = {
        {"abc[r]def", "run(abc,1) tag(r{ishead=0}) run(def,0)"},
        {"[r]abc", "tag(r{ishead=1}) run(abc,0)"},
        {"[r ishead=0]x", "tag(r{ishead=1}) run(x,0)"},
        {"[font italic=\"a b\"][r]", "tag(font{ishead=1 italic=a b}) tag(r{ishead=0})"},
        {"[[x]y", "tag([x{ishead=1}) run(y,0)"},
        {"a[ruby text=b", "run(a,1) tag(ruby{ishead=0 text=b})"},
        {"a]b[]", "run(a]b,1) tag({ishead=0})"},
        {"", ""},
    };
    for (const TextLineCase& item : cases) {
        SCOPED_TRACE(item.text);
        std::string seen;
        KagScenario::parseTextLine(
            item.text,
            [&seen](const std::string& run, bool isHead) {
                seen += (seen.empty() ? "" : " ") + ("run(" + run + "," + (isHead ? "1" : "0") + ")");
            },
            [&seen](const std::string& name, const KAGAttributeMap& attributes) {
                seen += (seen.empty() ? "" : " ") + ("tag(" + name + describe(attributes) + ")");
            });
        EXPECT_EQ(seen, item.expected);
    }
}

TEST(KagParser, ScriptTextRunsAreReplacedAndTheRestAbandoned)
{
    // "self" names a row whose text holds its own label: the replacements
    // stop after their limit instead of looping.
    const kagparse::ScriptTextLookup lookup = [](std::string_view run, std::string& text) {
        // Returning true replaces the run with the text filled in; returning false leaves the run
        // as written.
        if (run == "lbl") {
            text = "row[r]tail";
            return true;
        }
        if (run == "self") {
            text = "x[r]self";
            return true;
        }
        return false;
    };
    const auto scan = [&lookup](std::string_view text) {
        std::string seen;
        kagparse::scanTextLine(
            text, &lookup, nullptr, [&seen](std::string_view run, bool) { seen += std::string(run) + "|"; },
            [&seen](std::string_view name, std::string_view, bool) { seen += "[" + std::string(name) + "]|"; });
        return seen;
    };
    // "a" and "[p]" pass through, then "lbl" is replaced and scanning goes on inside "row[r]tail".
    // The rest of the original line, "[l]never", is dropped with the replacement.
    EXPECT_EQ(scan("a[p]lbl[l]never"), "a|[p]|row|[r]|tail|");
    const std::string looped = scan("self");
    // Each replacement of "self" emits one "x" and then meets "self" again, so the number of x
    // characters equals the number of replacements made. Once the limit is reached the label comes
    // out as an ordinary run, which the next check looks for at the end.
    EXPECT_EQ(std::count(looped.begin(), looped.end(), 'x'), kagparse::kMaxRunReplacements);
    EXPECT_TRUE(looped.ends_with("[r]|self|"));
}

struct WarnCase {
    const char* script;
    const char* expected; // the end of the one warn line
};

TEST(KagParser, MalformedConstructsWarnOnce)
{
    // Long enough to pass both the 1023 and the 1021 byte limits. The strings built from it must
    // outlive the table, which keeps only their c_str() pointers.
    const std::string long1100(1100, 'n');
    const std::string cutName = "@" + long1100 + " a=1";
    const std::string cutRun = long1100 + "[r]";
    const std::string cutQuoted = "@t v=\"" + long1100 + "\"";
    const WarnCase cases[] = {
        {"x\ny\n@tag x=\"abc", "bad.ks:3:8: unterminated quoted value"},
        {"@tag x=\"", "bad.ks:1:8: unterminated quoted value"},
        {cutName.c_str(), "bad.ks:1:2: item cut at 1023 bytes"},
        {cutRun.c_str(), "bad.ks:1:1: item cut at 1023 bytes"},
        {cutQuoted.c_str(), "bad.ks:1:7: item cut at 1021 bytes"},
        {"@tag a=1 flag", "bad.ks:1:10: rest of line after a malformed attribute ignored"},
        {"@tag a=\"\" b=2", "bad.ks:1:6: rest of line after a malformed attribute ignored"},
        {"text[font size=2", "bad.ks:1:5: inline tag without ]"},
        {"a[font face=\"x]b", "bad.ks:1:13: unterminated quoted value"},
        {"*\n@iscript\nx", "bad.ks:2:1: block without @endscript"},
    };
    ScopedLogThreshold threshold(100);
    for (const WarnCase& item : cases) {
        SCOPED_TRACE(item.expected);
        // A fresh sink for each row keeps earlier warnings out of the count. The file is compiled
        // under a folder, yet the expected text starts with the bare file name. Lines and columns
        // count from 1: in "@tag a=1 flag" the ignored rest starts at column 10. An unterminated
        // value is reported at its opening quote, a cut one at the first byte after it.
        CapturingSink sink;
        compile(item.script, "dir/bad.ks");
        std::vector<std::string> warnings;
        for (const CapturingSink::Entry& entry : sink.entries()) {
            if (entry.level == orlet::OlLogLevel::Warn) {
                warnings.push_back(entry.text);
            }
        }
        // Stops the test here, since the next check reads the first element.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].ends_with(std::string("]") + item.expected + "\n")) << warnings[0];
    }
    // Well-formed lines, trailing blanks included, warn nothing.
    CapturingSink sink;
    // The lone quote in the comment line is not parsed as an attribute value, so it must not raise
    // the unterminated warning.
    compile("@ld pos=c  \ntext[r]more[font a=\"b c\"]\n;x=\"\n*p|t\n@iscript\n@endscript");
    for (const CapturingSink::Entry& entry : sink.entries()) {
        EXPECT_NE(entry.level, orlet::OlLogLevel::Warn) << entry.text;
    }
}

TEST(KagParser, OnLoadedPositionsAndCallsBack)
{
    const std::string script = "*a\n\n@r\n\n\n\n@r\n*b\n";
    struct PositionCase {
        std::int32_t startLine;
        std::int32_t expectedLine;
    };
    // 3 positions at the first span at line 3 or later; past the end at the
    // last span; -2 (the end) at the last span; -1 at the start.
    const PositionCase cases[] = {{3, 6}, {6, 6}, {40, 7}, {KagScenario::kStartAtEnd, 7}, {-1, 0}};
    for (const PositionCase& item : cases) {
        SCOPED_TRACE(item.startLine);
        std::string loaded;
        // The path mixes both separators, and the callback must receive only the part after the
        // last of either kind.
        auto scenario = std::make_shared<KagScenario>("data/scenario\\ch-01.ks", item.startLine,
                                                      [&loaded](const std::string& name) { loaded = name; });
        scenario->onLoaded(script.c_str());
        ASSERT_NE(scenario->currentSpan(), nullptr);
        EXPECT_EQ(scenario->currentSpan()->line(), item.expectedLine);
        EXPECT_EQ(scenario->startLine(), KagScenario::kNoStartLine);
        EXPECT_EQ(loaded, "ch-01.ks");
    }
    // A name ending in a separator leaves no file name, and the result is empty rather than the
    // folder.
    EXPECT_EQ(KagScenario("folder/", 0, nullptr).ksname(), "");

    // A second load replaces lines and track; the start line is spent.
    auto scenario = compile(script, "x.ks", 6);
    scenario->onLoaded("@r\n@r");
    EXPECT_EQ(scenario->lines()->size(), 2u);
    EXPECT_EQ(scenario->currentSpan()->line(), 0);
}

TEST(KagParser, FinishedTrackTakesEveryContextButPlayAndTitle)
{
    const auto scenario = compile("@r\n");
    const auto& service = mirel::app::krkrz::KAGService::instance();
    const auto& all = service.timelineBuilder()->contexts();
    const auto& extra = scenario->trackBuilder()->extraContexts();
    // The size and the two name checks work together: the names alone would also pass for an empty
    // list, and the size alone would not tell which two contexts were left out.
    EXPECT_EQ(extra.size(), all.size() - 2);
    for (const auto* context : extra) {
        EXPECT_NE(context->name, "play");
        EXPECT_NE(context->name, "title");
    }
    EXPECT_EQ(scenario->trackBuilder()->stateManager(), nullptr);
    EXPECT_EQ(scenario->currentSpan(), scenario->track()->head());
}

TEST(KagParser, LastPageReplayHookSeesTheFinishedTrackBeforePositioning)
{
    std::vector<std::string> seen;
    // The hook is static and captures a local vector by reference, so it has to be cleared before
    // this test returns; otherwise a later load would write to a dead object.
    KagScenario::setLastPageReplayHook([&seen](KagScenario& scenario) {
        seen.push_back(std::to_string(scenario.currentSpan()->line()) + " start " +
                       std::to_string(scenario.startLine()) +
                       (scenario.trackBuilder()->stateManager() == nullptr ? " released" : " held"));
    });
    const auto scenario = compile("@r\n@r\n", "hook.ks", 1);
    KagScenario::setLastPageReplayHook(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"0 start 1 released"}));
    EXPECT_EQ(scenario->currentSpan()->line(), 1);
}

TEST(KagParser, UnreadTextLeavesFastModeWhenAsked)
{
    dravel::test::kag::StoryHostScope storyHost;
    namespace cmn = mirel::app::gamedata::cmn;
    using mirel::app::frame::story::StoryPlayController;
    cmn::GameDataRoot root;
    root.reset();
    // The root and the running scenario are locals registered globally, so the end of the test
    // unregisters them and destroys the controller before they go out of scope.
    cmn::GameDataRoot::setInstance(&root);
    StoryPlayController::createInstance();
    StoryPlayController& controller = *StoryPlayController::instance();
    const auto running = std::make_shared<KagScenario>("run.ks", 0, nullptr);
    mirel::app::krkrz::Kag::setRunningScenario(running);

    // Each line starts in fast mode; the result is the mode after parsing.
    const auto parse = [&controller, &running] {
        // Mode, resume mode and skip mode are all set again for each call, because a parse that
        // leaves fast mode changes the state the next one would start from. The line "t" holds no
        // tag, so no tag callback is supplied.
        controller.setMode(StoryPlayController::FAST);
        controller.setResumeMode(StoryPlayController::NORMAL);
        running->setSkipMode(true);
        KagScenario::parseTextLine(
            "t", [](const std::string&, bool) {}, nullptr);
        return controller.mode();
    };
    root.config.autotextskip = false;
    EXPECT_EQ(parse(), StoryPlayController::FAST);
    root.config.autotextskip = true;
    EXPECT_EQ(parse(), StoryPlayController::NORMAL) << "unread: leaves fast mode";
    EXPECT_FALSE(running->skipMode());
    // Marks text of the running scenario as read, under the name it was created with. The option
    // stays on, so only the read state differs from the call before.
    root.system.setRead("run.ks", 0, 0);
    EXPECT_EQ(parse(), StoryPlayController::FAST) << "read: stays";

    mirel::app::krkrz::Kag::setRunningScenario(nullptr);
    StoryPlayController::destroyInstance();
    cmn::GameDataRoot::setInstance(nullptr);
}

} // namespace dravel::test::kagparser
