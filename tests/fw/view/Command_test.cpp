// Command texts split into a type and parameters (blanks around separators,
// empty pieces, unknown names and kinds), command maps (first property per
// event, the listen-always flag) and the order input is matched in.
#include "dravel/fw/view/Command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "dravel/fw/view/CommandMap.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/ViewBuilder.h"

namespace dravel::test::viewcommands {

namespace view = dravel::fw::view;
using view::Command;
using view::CommandParameter;
using view::CommandResult;
using view::CommandType;
using view::FvFocus;
using view::FvInputValue;
using view::kInputLeft;
using view::kInputRight;
using view::Object;
using view::ParameterKind;
using view::Service;
using view::System;
using view::View;
using view::ViewBuilder;
using view::ViewEvent;

// "type N" and "KIND=VALUE" per parameter, or "refused".
std::string describe(const ViewBuilder& builder, const std::string& text)
{
    // A refused text gives a null pointer, which has to be tested before the type is read. Numbers
    // are printed instead of names, so the expected strings depend on the enum values: "PushView:
    // view = a" reads "type 4 1=a".
    const auto command = Command::create(builder, text);
    if (command == nullptr) return "refused";
    std::string out = "type " + std::to_string(static_cast<int>(command->type()));
    for (const CommandParameter& p : command->parameters()) out += " " + std::to_string(p.kind) + "=" + p.value;
    return out;
}

// Keeps the lines about commands and drops whatever else was logged while the sink was alive. Both
// markers are needed, because the line about an unknown type name starts with "CommandType" and
// has no "[tvnview]" tag.
std::vector<std::string> viewLines(const test::CapturingSink& sink)
{
    std::vector<std::string> lines;
    for (std::string text : sink.texts()) {
        // One trailing newline is cut so that the expected lines can be written without it.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.find("[tvnview]") != std::string::npos || text.find("CommandType") != std::string::npos) {
            lines.push_back(text);
        }
    }
    return lines;
}

// The builder is given the view table and the address of the system, so both are declared before
// it: members are constructed in the order they are declared.
class ViewCommand : public ::testing::Test {
protected:
    System system;
    ViewBuilder::ViewTable views;
    ViewBuilder builder{{}, views, &system};
};

TEST_F(ViewCommand, SplitsAtSeparatorsWithTheirBlanks)
{
    // The long run of blanks checks that splitting copes with very long separators, not just with
    // one or two spaces.
    const std::string blanks(100000, ' ');
    struct Case {
        std::string text;
        std::string expected;
    };
    // A piece without "=" whose name is unknown becomes kind 0 with the piece as its value, so
    // "extra" gives "0=extra". Blanks before a comma go with the separator ("title , loop" gives
    // "title"), while blanks at the very end of the text stay in the value, as in the "PopView"
    // row. An empty type name gives type 0 and is not refused, but a blank in front of the name
    // makes it unknown.
    const Case cases[] = {
        {"ChangeView: view = title", "type 1 1=title"},
        {"ChangeView:view=title", "type 1 1=title"},
        {"ChangeView \t:\t view  =  title , loop=1", "type 1 1=title 6=1"},
        {"Click: component = ok, button = 2, extra", "type 7 2=ok 5=2 0=extra"},
        // A value after an unknown kind is dropped; a third part is not read.
        {"Click: extra = 5, button = 2 = 3", "type 7 0=extra 5=2"},
        // An empty last piece is dropped, inner empty pieces are kept.
        {"Click: component = ok,", "type 7 2=ok"},
        {"Click: a,,b", "type 7 0=a 0= 0=b"},
        // Text after a second ":" is not read.
        {"PushView: view = a : view = b", "type 4 1=a"},
        {"", "type 0"},
        {":view=x", "type 0"},
        {":::", "type 0"},
        {"PopView" + blanks + ":" + blanks + "view" + blanks + "=" + blanks + "v" + blanks, "type 5 1=v" + blanks},
        {"Click:" + blanks, "type 7"},
        {" ChangeView", "refused"},
    };
    for (const Case& c : cases) {
        // The message is cut to 60 characters, because one of the texts holds several hundred
        // thousand blanks.
        EXPECT_EQ(describe(builder, c.text), c.expected) << c.text.substr(0, 60);
    }
}

TEST_F(ViewCommand, NoneRefusedTwoLines)
{
    test::CapturingSink sink;
    // "None" is refused although an empty text yields a command of type 0. It logs no
    // "CommandType" line, which is the one line that sets it apart from the unknown name "Foo"
    // below.
    EXPECT_EQ(Command::create(builder, "None"), nullptr);
    EXPECT_EQ(viewLines(sink), (std::vector<std::string>{"[tvnview] コマンド \"None\" は未定義です。",
                                                         "[tvnview] コマンド \"None\" のロードに失敗しました。"}));
    // Without clearing, the two lines from "None" would stand in front of the three expected for
    // "Foo".
    sink.clear();
    EXPECT_EQ(Command::create(builder, "Foo: view = x"), nullptr);
    EXPECT_EQ(viewLines(sink),
              (std::vector<std::string>{"CommandType Foo は未定義です。", "[tvnview] コマンド \"Foo\" は未定義です。",
                                        "[tvnview] コマンド \"Foo: view = x\" のロードに失敗しました。"}));
}

TEST_F(ViewCommand, KindWithoutValueIsLoggedAndLeftOut)
{
    test::CapturingSink sink;
    // Two of the four pieces survive. "view" and "view=" name a known kind but bring no value, so
    // each is logged and left out. "=" and "= x" have an empty, unknown name, so each gives "0="
    // and the "x" is dropped.
    EXPECT_EQ(describe(builder, "PushView: view, view=, =, = x"), "type 4 0= 0=");
    EXPECT_EQ(viewLines(sink), (std::vector<std::string>{"[tvnview] パラメータ \"view\" のロードに失敗しました。 ",
                                                         "[tvnview] パラメータ \"view=\" のロードに失敗しました。 "}));
}

// Records the commands it is asked to run; only those whose first
// parameter of an unknown kind is "done" succeed.
class RecordingObject : public Object {
public:
    const std::string& getName() const override { return name_; }
    Object* getParent() const override { return nullptr; }
    CommandResult dispatchInput(Service&, View&, const FvInputValue&, FvFocus*) override { return {}; }
    // The command is recorded before success is decided, so the list also shows the failed
    // attempts. An empty result stands for failure and lets the map go on to its next event.
    CommandResult executeCommand(Service&, View&, const Command& command, FvFocus*) override
    {
        const CommandParameter* tag = command.findParameter(ParameterKind::Unknown);
        ran.push_back(tag != nullptr ? tag->value : "?");
        // The test is for a prefix: rfind with position 0 can match at the start only. "doneY" and
        // "doneRightUp" succeed, "no" and "noStart" fail.
        return tag != nullptr && tag->value.rfind("done", 0) == 0 ? CommandResult{this, command.type()}
                                                                  : CommandResult{};
    }
    std::vector<std::string> ran;

private:
    std::string name_ = "rec";
};

// Within this fixture the plain name CommandMap means the fixture itself, so the tested class has
// to be written as view::CommandMap.
class CommandMap : public ViewCommand {
protected:
    std::shared_ptr<view::CommandMap> make(const std::vector<fw::diagram::Property>& properties)
    {
        return view::CommandMap::create(builder, properties);
    }
    // Dispatches one input with the new presses in mask2 and the repeating ones in mask4. The
    // object is created anew for each call, so the returned list holds what this one dispatch
    // tried, in order.
    std::vector<std::string> run(const view::CommandMap& map, std::uint32_t newly, std::uint32_t repeating)
    {
        FvInputValue value;
        value.mask2 = newly;
        value.mask4 = repeating;
        RecordingObject object;
        map.dispatch(service, view, object, value, nullptr);
        return object.ran;
    }
    // The service refers to the system of the base fixture, which is already constructed when this
    // member is initialised.
    Service service{system, "test", nullptr};
    View view;
};

TEST_F(CommandMap, FirstPropertyWinsAndPadEventsListen)
{
    // No properties means no map at all, so callers have to expect a null pointer here.
    EXPECT_EQ(make({}), nullptr);
    test::CapturingSink sink;
    // Four properties leave one usable event: the second click is ignored, "Bogus" is no command,
    // and "detail" is no event. The failed onDecide is logged and find gives null for it, but the
    // rest of the map is still built.
    const auto clicked = make({{"onButtonClicked", "PopView: first"},
                               {"onButtonClicked", "PopView: second"},
                               {"onDecide", "Bogus"},
                               {"detail", "x"}});
    ASSERT_NE(clicked, nullptr);
    EXPECT_FALSE(clicked->listensAlways());
    EXPECT_EQ(clicked->find(ViewEvent::onButtonClicked)->parameters()[0].value, "first");
    EXPECT_EQ(clicked->find(ViewEvent::onDecide), nullptr);
    EXPECT_TRUE(sink.contains("[tvnview] イベント \"onDecide\" のロードに失敗しました。"));

    // An empty command text still loads as a command of type 0, so the event counts for the flag.
    // One pad event such as onL1 is enough to set it, even beside a click event.
    EXPECT_TRUE(make({{"onButtonClicked", ""}, {"onL1", ""}})->listensAlways());
    EXPECT_FALSE(make({{"onViewEntered", ""}})->listensAlways());
    EXPECT_TRUE(make({{"onRightRight", ""}})->listensAlways());
}

TEST_F(CommandMap, RightUpBeforeOnY)
{
    // The properties are listed with onY first, so the result shows that the order comes from the
    // map and not from the property list.
    const auto both = make({{"onY", "PopView: doneY"}, {"onRightUp", "PopView: doneRightUp"}});
    // The single bit 0x10 reaches both events. onRightUp is tried first and succeeds, so onY does
    // not run; in the map without onRightUp below, the same bit runs onY.
    EXPECT_EQ(run(*both, 0, 0x10), (std::vector<std::string>{"doneRightUp"}));
    const auto onlyY = make({{"onY", "PopView: doneY"}});
    EXPECT_EQ(run(*onlyY, 0, 0x10), (std::vector<std::string>{"doneY"}));
    // A right-up command that is not done lets onY run after every other row.
    const auto failing =
        make({{"onY", "PopView: doneY"}, {"onRightUp", "PopView: no"}, {"onStart", "PopView: noStart"}});
    // onRightUp fails first, onStart is then tried through bit 0x8000 and fails too, and onY comes
    // last although it was listed first.
    EXPECT_EQ(run(*failing, 0, 0x10 | 0x8000), (std::vector<std::string>{"no", "noStart", "doneY"}));
}

TEST_F(CommandMap, DecideOnNewPressOnlyThenDirections)
{
    const auto map =
        make({{"onRight", "PopView: doneRight"}, {"onDecide", "PopView: noDecide"}, {"onLeft", "PopView: l"}});
    // Three events could run here. onDecide fails, onRight is tried next and succeeds, and onLeft
    // is not reached, so "l" is missing from the list.
    EXPECT_EQ(run(*map, 0x40000000, 0x40000000 | kInputRight | kInputLeft),
              (std::vector<std::string>{"noDecide", "doneRight"}));
    // Decide repeating without a new press does not run it.
    EXPECT_EQ(run(*map, 0, 0x40000000 | kInputLeft), (std::vector<std::string>{"l"}));
    EXPECT_TRUE(run(*map, 0, 0).empty());
}

TEST_F(CommandMap, UnsupportedCommandFailsAndTheNextEventRuns)
{
    // A separate target view, apart from the one passed as the view, lets the check on the result
    // tell which of the two ran the command.
    View target;
    // onRight is tried before onLeft. Its "MoveLeft" is not supported by a plain view, so it
    // fails, and the empty command of onLeft is what finally succeeds.
    const auto map = make({{"onRight", "MoveLeft"}, {"onLeft", ""}});
    ASSERT_NE(map, nullptr);
    test::CapturingSink sink;
    FvInputValue value;
    value.mask4 = kInputRight | kInputLeft;
    const CommandResult result = map->dispatch(service, view, target, value, nullptr);
    EXPECT_EQ(result.object, &target);
    // The successful command has type None, the same as an empty result would be expected to
    // carry. It is the object checked above that shows a command was run.
    EXPECT_EQ(result.type, CommandType::None);
    EXPECT_EQ(viewLines(sink), (std::vector<std::string>{"[tvnview] Command \"MoveLeft\" unsupported!",
                                                         "[tvnview] Command \"MoveLeft\" failed!"}));
}

} // namespace dravel::test::viewcommands
