// A button's answer to its hit area's events: the looks it plays, what its
// listeners, the manager's monitors, the GUI system's listeners and the
// sound callback are told, in order, for taps, refused clicks, toggles,
// cancelled clicks, hover and listeners that leave during a call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../touch/ScriptedTouchDriver.h"
#include "ButtonTestSupport.h"
#include "../../../tvngui/src/collision/CollisionNode.h"

namespace dravel::test::button {
namespace {

using Lines = std::vector<std::string>;

// P and 7 come back in the expected lines as the parameter of the calls, \"onButtonClicked(P)\",
// and as the sound number, \"sound(B, 7)\". A refused click shows -1 in place of the 7.
const std::string kClickProperties = "<ActionParam>P</ActionParam><SeNo>7</SeNo>";

// A press and a release at the centre (50, 20) of B's hit area.
void tap(tvn::gui::CollisionNode& hit)
{
    ScriptedTouchDriver driver(hit);
    driver.press();
    driver.release();
}

// Long enough for every state label to play to its end; the step after
// the end reports it.
void playLooksOut(tvn::gui::ButtonComponentNode& button)
{
    button.advanceTimeLineRecursive(kLookSeconds + 0.1f, true);
    button.advanceTimeLineRecursive(0.0f, true);
}

// The expected log is put together from blocks, since the two runs differ in one place only: with
// the option off, the release reports no onButtonUp and no \"system 1 hit\". That makes 12 lines
// without the `up` block and 15 with it.
TEST(ButtonEvents, TapSequence)
{
    const Lines down = {"[tvngui] B:onButtonDown", "label down_start", "onButtonDown(P)(50,20)", "monitor 9(P)",
                        "system 0 hit"};
    const Lines click = {"[tvngui] B:onButtonClicked", "label on_start", "onButtonClicked(P)(50,20)", "sound(B, 7)",
                         "monitor 10(P)"};
    const Lines up = {"[tvngui] B:onButtonUp", "onButtonUp", "system 1 hit"};
    for (const bool clickBeforeRelease : {false, true}) {
        SCOPED_TRACE(clickBeforeRelease ? "click before release" : "release after click");
        ButtonScene scene;
        scene.manager->setNodeOptionA(clickBeforeRelease);
        auto button = scene.makeButton(buttonXml("B", kClickProperties));
        RecordingButtonListener listener(scene.log);
        button->addListener(&listener);

        tap(*button->getCollisionNode());
        playLooksOut(*button);

        Lines expected = down;
        expected.insert(expected.end(), click.begin(), click.end());
        if (clickBeforeRelease) {
            expected.insert(expected.end(), up.begin(), up.end());
        }
        expected.push_back("onButtonEnd");
        // This last line comes from playLooksOut, not from the release: the button goes back to
        // \"off\" once \"on_start\" has played to its end. onButtonEnd does not wait for that
        // look.
        expected.push_back("label off");
        EXPECT_EQ(scene.log.lines(), expected);
    }
}

TEST(ButtonEvents, DisabledBeeps)
{
    struct Case {
        const char* name;
        bool beep;
        bool parameterOnBeep;
        Lines expected;
    };
    // A refused click is still a click to the listeners while the beep is on, so they must tell it
    // apart by its parameter: \"tvngui_beep\" unless the button is set to keep its own P. The
    // sound is -1 in both cases, never the configured 7. With the beep off only the trace line is
    // left.
    const Case cases[] = {
        {"beep", true, false, {"[tvngui] B:onButtonClicked", "onButtonClicked(tvngui_beep)(50,20)", "sound(B, -1)"}},
        {"parameter on beep", true, true, {"[tvngui] B:onButtonClicked", "onButtonClicked(P)(50,20)", "sound(B, -1)"}},
        {"beep off", false, false, {"[tvngui] B:onButtonClicked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonScene scene;
        auto button = scene.makeButton(buttonXml("B", kClickProperties));
        RecordingButtonListener listener(scene.log);
        button->addListener(&listener);
        button->setBeepEnabled(c.beep);
        button->setParameterOnBeep(c.parameterOnBeep);
        button->setButtonEnabled(false);
        // Drops whatever the setup above logged, so that the comparison covers the tap alone.
        scene.log.clear();

        tap(*button->getCollisionNode());
        EXPECT_EQ(scene.log.lines(), c.expected) << "no press, no monitor, no end while disabled";
    }
}

// Removes itself on its first click; the walk that is running still reaches
// every listener it started with.
class LeavingListener : public RecordingButtonListener {
public:
    // The name \"leaving\" is put before each recorded call, which lets several listeners share
    // one log. Button and joiner are kept as references and used during the click, so both must
    // still exist then.
    LeavingListener(EventLog& log, tvn::gui::ButtonComponentNode& button, RecordingButtonListener& joiner)
        : RecordingButtonListener(log, "leaving"), button_(button), joiner_(joiner)
    {
    }
    void onButtonClicked(tvn::gui::IGuiButtonComponent* face, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override
    {
        // The call is recorded before the list is changed, so the leaver's own line shows up at
        // its normal place in the walk.
        RecordingButtonListener::onButtonClicked(face, param, x, y);
        // Both changes hit the listener list while the button is going through it. A walk over the
        // live list could skip \"staying\", which moves up into the freed place, or reach the
        // joiner too early.
        button_.removeListener(this);
        button_.addListener(&joiner_);
    }

private:
    tvn::gui::ButtonComponentNode& button_;
    RecordingButtonListener& joiner_;
};

TEST(ButtonEvents, ListenerRemovedDuringClick)
{
    ButtonScene scene;
    auto button = scene.makeButton(buttonXml("B", kClickProperties));
    // The listeners write to a log of their own, not the scene's, so looks, sounds, monitors and
    // trace lines do not get between the calls whose order is tested.
    EventLog calls;
    RecordingButtonListener joiner(calls, "joiner");
    LeavingListener leaving(calls, *button, joiner);
    RecordingButtonListener staying(calls, "staying");
    button->addListener(&leaving);
    button->addListener(&staying);

    tap(*button->getCollisionNode());
    // onButtonEnd is a new walk that starts after the click's walk is over. It therefore already
    // sees the changed list: the joiner hears the end of a click it was never told about, and the
    // leaver does not.
    const Lines firstClick = {"leaving onButtonDown(P)(50,20)",
                              "staying onButtonDown(P)(50,20)",
                              "leaving onButtonClicked(P)(50,20)",
                              "staying onButtonClicked(P)(50,20)",
                              "staying onButtonEnd",
                              "joiner onButtonEnd"};
    EXPECT_EQ(calls.lines(), firstClick) << "the joiner waits for the next walk; the leaver is told nothing more";
    calls.clear();

    tap(*button->getCollisionNode());
    // The joiner was added at the back, so it comes after \"staying\" in each walk. The leaver is
    // gone and no longer changes the list, which leaves this order stable.
    const Lines secondClick = {
        "staying onButtonDown(P)(50,20)",   "joiner onButtonDown(P)(50,20)", "staying onButtonClicked(P)(50,20)",
        "joiner onButtonClicked(P)(50,20)", "staying onButtonEnd",           "joiner onButtonEnd"};
    EXPECT_EQ(calls.lines(), secondClick);
}

// The first tap always puts the toggle down; lock and reclick only matter for the second tap, on a
// toggle that is already down. That is why the rows share `firstDown` and differ in `second`.
TEST(ButtonEvents, ToggleClicks)
{
    struct Case {
        const char* name;
        bool lock;
        bool reclick;
        Lines second;
    };
    const Lines firstDown = {"label on_start", "onButtonToggled(down)", "onButtonClicked(P)(50,20)"};
    // Without the lock the second tap lifts the toggle and reports it. With the lock nothing is
    // toggled: the tap is either refused with the beep, or, when reclicks are allowed, counts as a
    // normal click with sound 7 but plays \"down_on_start\" instead of \"on_start\".
    const Case cases[] = {
        {"unlocked goes up",
         false,
         false,
         {"label off", "onButtonToggled(up)", "onButtonClicked(P)(50,20)", "sound(B, 7)"}},
        {"locked beeps", true, false, {"onButtonClicked(tvngui_beep)(50,20)", "sound(B, -1)"}},
        {"locked reclicks", true, true, {"label down_on_start", "onButtonClicked(P)(50,20)", "sound(B, 7)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonScene scene;
        auto button = scene.makeButton(buttonXml("B", kClickProperties + "<IsUseToggle>true</IsUseToggle>"));
        button->setToggleLock(c.lock);
        button->setReclickAllowed(c.reclick);
        RecordingButtonListener listener(scene.log);
        button->addListener(&listener);
        // Only what the click reports: the press, end and monitors are
        // another test's.
        const auto clickLines = [&scene] {
            Lines kept;
            for (const std::string& line : scene.log.lines()) {
                // rfind with position 0 tests for a prefix. \"label d\" drops the press looks such
                // as \"label down_start\", but \"label down_on_start\" begins the same way and
                // belongs to the click, so it is let through by name.
                if (line.rfind("label d", 0) != 0 || line == "label down_on_start") {
                    if (line.find("onButtonDown") == std::string::npos && line.find("monitor") == std::string::npos &&
                        line.find("system") == std::string::npos && line.find("[tvngui]") == std::string::npos &&
                        line != "onButtonEnd") {
                        kept.push_back(line);
                    }
                }
            }
            // Clearing here makes each call return the lines since the previous one, so the second
            // tap is compared without those of the first.
            scene.log.clear();
            return kept;
        };

        tap(*button->getCollisionNode());
        Lines first = firstDown;
        first.push_back("sound(B, 7)");
        EXPECT_EQ(clickLines(), first);
        EXPECT_TRUE(button->isToggleDown());

        tap(*button->getCollisionNode());
        EXPECT_EQ(clickLines(), c.second);
        // The lock value doubles as the expected state: a locked toggle stays down after the
        // second tap, an unlocked one has gone up.
        EXPECT_EQ(button->isToggleDown(), c.lock);
    }
}

TEST(ButtonEvents, ClickCancelledReportsOnlyThat)
{
    ButtonScene scene;
    auto button = scene.makeButton(buttonXml("B", kClickProperties));
    RecordingButtonListener listener(scene.log);
    button->addListener(&listener);
    ScriptedTouchDriver driver(*button->getCollisionNode());
    driver.press();
    // The flag is set between press and release, so it has to be read when the click happens, not
    // when the press starts.
    button->setClickCancelled(true);
    scene.log.clear();

    driver.release();
    EXPECT_EQ(scene.log.lines(), (Lines{"[tvngui] B:onButtonClicked", "onButtonClickCancelled"}))
        << "no look, sound, monitor or end";
}

TEST(ButtonEvents, HoverAndSlideOut)
{
    ButtonScene scene;
    auto button = scene.makeButton(buttonXml("B", kClickProperties));
    RecordingButtonListener listener(scene.log);
    button->addListener(&listener);
    tvn::gui::CollisionNode& hit = *button->getCollisionNode();
    ScriptedTouchDriver driver(hit);

    driver.hoverIn();
    // Hovering is enough to make the hit area the manager's pressed element; no press has been
    // made yet.
    EXPECT_EQ(scene.manager->getPressedElement(), &hit);
    driver.hoverOut();
    EXPECT_EQ(scene.manager->getPressedElement(), nullptr);
    EXPECT_EQ(scene.log.lines(), (Lines{"label over_start", "[tvngui] B:onButtonIn", "onButtonIn", "label off",
                                        "[tvngui] B:onButtonOut", "onButtonOut"}));
    scene.log.clear();

    driver.press();
    driver.slideOut();
    const Lines& lines = scene.log.lines();
    // Only the last four lines matter, since the press has logged its own before them; the range
    // needs at least four lines to exist. Unlike the plain hover above, leaving while pressed also
    // ends with onButtonEnd.
    const Lines tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (Lines{"label off", "[tvngui] B:onButtonOut", "onButtonOut", "onButtonEnd"}));

    // Disabled: hover is reported only when asked for, and without a look.
    button->setButtonEnabled(false);
    button->setInOutWhenDisabled(true);
    scene.log.clear();
    driver.hoverIn();
    driver.hoverOut();
    EXPECT_EQ(scene.log.lines(), (Lines{"[tvngui] B:onButtonIn", "onButtonIn"}))
        << "a leave while disabled tells nobody";
}

TEST(ButtonEvents, CancelLeavesAPlayingPressLook)
{
    ButtonScene scene;
    auto button = scene.makeButton(buttonXml("B", kClickProperties));
    ScriptedTouchDriver driver(*button->getCollisionNode());
    driver.press();
    scene.log.clear();
    driver.cancel();
    // No listener is attached here, so the log can show only what the scene itself records, which
    // includes the looks. The cancel must not cut the press look short by starting \"off\" over
    // it.
    EXPECT_EQ(scene.log.lines(), Lines{}) << "\"down_start\" is still playing";

    driver.press();
    // The button is still pressed, but \"down_start\" has now run out. The same cancel then has no
    // look to wait for and plays \"off\" at once.
    playLooksOut(*button);
    scene.log.clear();
    driver.cancel();
    EXPECT_EQ(scene.log.lines(), Lines{"label off"});
}

TEST(ButtonEvents, LongPressThatSwallowsTheClick)
{
    ButtonScene scene;
    auto button = scene.makeButton(buttonXml("B", kClickProperties));
    RecordingButtonListener listener(scene.log);
    button->addListener(&listener);
    button->setLongPressSwallowsClick(true);
    ScriptedTouchDriver driver(*button->getCollisionNode());
    driver.press();
    // 2.1 s is just past the 2 s long-press time, so the long press has been reported before the
    // release below.
    driver.hold(2.1f);
    // The held updates go on after the long press; what else was said:
    Lines said;
    for (const std::string& line : scene.log.lines()) {
        if (line != "onButtonMove" && line != "onButtonPress") {
            said.push_back(line);
        }
    }
    // The press logged its lines first, so the long press is read from the end: trace line,
    // listener, monitor 11.
    const Lines longPress(said.end() - 3, said.end());
    EXPECT_EQ(longPress, (Lines{"[tvngui] B:onButtonLongPressed", "onButtonLongPressed(P)", "monitor 11(P)"}));
    scene.log.clear();

    driver.release();
    // The release still takes the click path, as the trace line and \"on_start\" show, but
    // listeners hear only the end. A listener that waits for onButtonClicked gets nothing after a
    // long press with this setting.
    EXPECT_EQ(scene.log.lines(), (Lines{"[tvngui] B:onButtonClicked", "label on_start", "onButtonEnd"}))
        << "the click look only: no click, sound or monitor";
}

TEST(ButtonEvents, ManagerDroppingThePressedButtonLeavesIt)
{
    ButtonScene scene;
    auto button = scene.makeButton(buttonXml("B", kClickProperties));
    RecordingButtonListener listener(scene.log);
    button->addListener(&listener);
    ScriptedTouchDriver pointer(*button->getCollisionNode());
    pointer.hoverIn();
    ASSERT_EQ(scene.manager->getPressedElement(), button->getCollisionNode());
    scene.log.clear();

    // Letting go from the manager's side has to produce the same three lines as the pointer moving
    // off in the hover test; clearing the manager's pointer alone would leave the button in its
    // \"over\" look.
    scene.manager->releasePressedElement();
    EXPECT_EQ(scene.manager->getPressedElement(), nullptr);
    EXPECT_EQ(scene.log.lines(), (Lines{"label off", "[tvngui] B:onButtonOut", "onButtonOut"}));
}

TEST(ButtonEvents, DestructionLeavesEverything)
{
    ButtonScene scene;
    auto button = scene.makeButton(buttonXml("B", kClickProperties));
    button->enableInput(0);
    ASSERT_TRUE(scene.manager->hasEventListeners());
    ScriptedTouchDriver pointer(*button->getCollisionNode());
    pointer.hoverIn();
    ASSERT_NE(scene.manager->getPressedElement(), nullptr);

    // At this point the manager refers to the button twice, through the input handler and through
    // the pressed hit area. It outlives the button, so the destructor has to take back both, or
    // the manager would keep pointers to freed objects.
    button.reset();
    EXPECT_EQ(scene.manager->getPressedElement(), nullptr);
    EXPECT_FALSE(scene.manager->hasEventListeners());
}

} // namespace
} // namespace dravel::test::button
