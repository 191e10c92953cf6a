// The game windows over the six system layouts of tests/fixtures/gui/windows:
// a result only once the window has closed, one window of a kind at a time,
// the cancel input, the clicks and their sounds, the shutdown steps, the
// set-ups of the select, dialog and progress windows, and the report of a
// waiting question.
#include "game/app/menu/MenuApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../../../tvngui/src/node/NumericalNode.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "CapturingSink.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "dravel/fw/debug/EventTrace.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/util/Language.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/text/KAGTextConfig.h"
#include "game/app/story/StoryUiLock.h"
#include "game/app/loader/DownloadListener.h"
#include "game/app/menu/BuiltinMessageTable.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuClock.h"
#include "game/app/menu/MenuObject.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "purchase/ErrorText.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/IGuiTextNode.h"
#include "tvn/gui/IGuiImageNode.h"

namespace dravel::test::menuwindows {
namespace {

namespace menu = mirel::app::menu;
namespace krkrz = mirel::app::krkrz;
using krkrz::Renderer;
using menu::MenuObject;
using mirel::app::krkrz::SelectDescription;
using Lines = std::vector<std::string>;

// Runs the game windows through their whole life by stepping a small bench one tenth of a second
// at a time. The bench loads six layouts, and a test passes them to the window module when it
// wants them known, so windows can also be opened before their layout is there. A window is
// followed by its id: open it, step to the state that takes input, click or cancel, step to the
// state that holds the result, then ask it to close. Windows of one kind share one layout, so the
// next waits until the last is gone. The module, clock and input are shared by the process.
constexpr float kFrame = 0.1f;
// The position in this list is the window kind: layout() indexes with MenuObject::kSelect, kDialog
// and so on, so the order has to follow those constants.
constexpr std::array<const char*, 6> kLayouts = {"select", "dialog", "download", "extract", "filecheck", "download2"};

// Logs the UI sounds played, by file name.
class SoundLog final : public menu::MenuSoundPlayer::Library {
public:
    // Keeps a reference to the bench's list, so the log has to be taken out of the player before
    // the bench is destroyed.
    explicit SoundLog(Lines& played) : played_(played) {}
    std::shared_ptr<Sound> create(const std::string& name, tvn::sound::SoundCategory) override
    {
        played_.push_back(name);
        // The name is recorded and no sound is made, so a request counts as played even though
        // nothing is heard.
        return nullptr;
    }
    void setCategoryVolume(tvn::sound::SoundCategory, float) override {}

private:
    Lines& played_;
};

// The six system layouts loaded from their text fixtures and handed to the
// module; a game frame (for its input lock), the engine input (for the
// cancel input) and a sound log.
class WindowBench : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
        // Starts the module without windows or layouts, as it keeps its state between tests.
        menu::MenuApi::initialize();
        for (std::size_t kind = 0; kind < kLayouts.size(); ++kind) {
            const Bytes text = readBytes(fixturePath(std::string("gui/windows/") + kLayouts[kind] + ".gut"));
            layouts_[kind] =
                makeMenuWithLayerText(*manager_, files_.access, kLayouts[kind], std::string(text.begin(), text.end()));
            // Adopting a layout and marking it as loaded makes it usable by the manager, but the
            // window module learns of it only in loadAll().
            tvn::gui::GuiManagerTestSeam(*manager_).adopt(layouts_[kind].get());
            layouts_[kind]->setLoaded(true);
        }
        // The player hands back the library it had, which is kept so that TearDown can put it in
        // again.
        previousSounds_ = menu::MenuSoundPlayer::instance().setLibrary(std::make_unique<SoundLog>(sounds_));
        input_ = dravel::fw::input::Input::createInstance();
        input_->initialize();
    }
    void TearDown() override
    {
        // As a frame ends: the GUI keeps running while the windows close.
        for (int i = 0; i < 50 && menu::MenuApi::closeAll() == 0; ++i) {
            manager_->update(kFrame);
        }
        menu::MenuApi::initialize();
        dravel::fw::input::Input::destroyInstance();
        // Puts the old library back, which ends the use of sounds_ before that list is destroyed.
        menu::MenuSoundPlayer::instance().setLibrary(std::move(previousSounds_));
        // The layouts go before the manager they were made with, and after the module was started
        // anew and let go of them.
        layouts_ = {};
        manager_.reset();
    }

    void loadAll()
    {
        // Kept apart from SetUp so that a test can open windows first and watch them wait for a
        // layout.
        for (const MenuRef& layout : layouts_) {
            menu::MenuApi::onMenuLoaded(layout.get());
        }
    }
    tvn::gui::GuiMenu* layout(std::int32_t kind) { return layouts_[static_cast<std::size_t>(kind)].get(); }

    void frame()
    {
        // The clock and the input move on before the windows look at them, and the manager plays
        // the animations afterwards. Input ends last, so a button a test presses between two
        // frames is still seen by the next one.
        menu::advanceMenuClock(kFrame);
        input_->update(kFrame);
        menu::MenuApi::update(kFrame);
        manager_->update(kFrame);
        input_->endFrame();
    }
    // The numbers as the tests meet them: 0 waits for a layout or a free slot, 1 for data such as
    // a total, 2 is the set-up, 4 takes an answer, 6 is closing, and 8 holds the result until the
    // caller closes the window. The id has to exist, as the object is not checked.
    static std::int32_t stateOf(std::int32_t id) { return menu::MenuApi::findObject(id)->state(); }
    void stepUntil(std::int32_t id, std::int32_t state)
    {
        // Sixty frames are 6 s of menu time. The object is looked up before its state in every
        // round, since a window may be removed on the way. The state is looked at between frames,
        // so a state passed within one frame would be missed.
        for (int i = 0; i < 60 && menu::MenuApi::findObject(id) != nullptr && stateOf(id) != state; ++i) {
            frame();
        }
        ASSERT_NE(menu::MenuApi::findObject(id), nullptr);
        ASSERT_EQ(stateOf(id), state);
    }
    static void click(std::int32_t id, const char* param)
    {
        // Calls the window's click handler directly, without a node or a position, so the
        // parameter alone decides what the click means.
        menu::MenuApi::findObject(id)->onButtonClicked(nullptr, orlet::OlQID(param), 0, 0);
    }
    // The first text node of the name in the layout, or null.
    static tvn::gui::IGuiTextNode* textOf(tvn::gui::GuiMenu* layout, const char* name)
    {
        tvn::gui::IGuiTextNode* found = nullptr;
        // The walk visits each text node of that name and cannot be stopped early, so the callback
        // keeps the first and passes over the rest.
        layout->forEachText(orlet::OlQID(name), [&found](tvn::gui::IGuiTextNode* node) {
            if (found == nullptr) {
                found = node;
            }
        });
        return found;
    }
    static tvn::gui::GuiNode* nodeOf(tvn::gui::GuiMenu* layout, const char* name)
    {
        tvn::gui::GuiNode* found = nullptr;
        mirel::app::view::layoutnodes::forEachNamed(layout, orlet::OlQID(name), [&found](tvn::gui::GuiNode& node) {
            if (found == nullptr) {
                found = &node;
            }
        });
        return found;
    }
    static bool shown(tvn::gui::GuiMenu* layout, const char* name)
    {
        tvn::gui::GuiNode* node = nodeOf(layout, name);
        // A node that is not in the layout counts as not shown, so a check for false also passes
        // on a misspelled name.
        return node != nullptr && node->isVisibleIgnoringParent();
    }
    // Hands over the list and leaves it empty, so each check sees the sounds since the last call.
    Lines takeSounds() { return std::exchange(sounds_, {}); }

    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    std::array<MenuRef, 6> layouts_;
    Lines sounds_;
    dravel::fw::input::Input* input_ = nullptr;
    mirel::app::frame::MainFrame game_{1280, 720};

private:
    std::unique_ptr<menu::MenuSoundPlayer::Library> previousSounds_;
};

class MenuApi : public WindowBench {};

TEST_F(MenuApi, YesNoResultOnlyAfterClose)
{
    loadAll();
    // Follows one answer through: the click sets the result inside the object and locks the
    // frame's input, while getResult() keeps giving -1 until the window has closed.
    const std::int32_t id = menu::MenuApi::openYesNoDialog("string_exit_warn");
    stepUntil(id, 4);
    EXPECT_EQ(takeSounds(), Lines{"se05_window_open.fcd"}) << "the opening sound, once";
    // Neither parameter is an answer, so the result stays at -1 and the window goes on waiting.
    click(id, "select_7");
    click(id, "tvngui_backkey");
    frame();
    EXPECT_EQ(menu::MenuApi::findObject(id)->result(), -1) << "only select_0 to select_4 answer";

    click(id, "select_0");
    EXPECT_TRUE(game_.inputLocked_) << "the answer locks the game frame's input";
    frame();
    EXPECT_EQ(takeSounds(), Lines{"se01_decide.fcd"});
    EXPECT_EQ(menu::MenuApi::getResult(id), -1) << "not before the window has closed";
    // Starts at 1 for the frame already run since the click. A wait of 0.5 s is about five frames
    // and one of them passed before the answer, which leaves at least four.
    int frames = 1;
    while (menu::MenuApi::getResult(id) < 0 && frames < 40) {
        frame();
        ++frames;
    }
    EXPECT_EQ(menu::MenuApi::getResult(id), 0);
    EXPECT_GE(frames, 4) << "the close waits 0.5 s after input was enabled";
    EXPECT_TRUE(game_.inputLocked_) << "locked until the caller closes it";

    // Closing takes two frames: the first gives the input back, the second removes the object.
    menu::MenuApi::requestClose(id);
    frame();
    EXPECT_FALSE(game_.inputLocked_);
    frame();
    EXPECT_EQ(menu::MenuApi::findObject(id), nullptr);
    // An unknown id gives the same -1 as an unanswered window, so a caller that polls cannot tell
    // the two apart by the result.
    EXPECT_EQ(menu::MenuApi::getResult(id), -1) << "gone";
    EXPECT_TRUE(layout(MenuObject::kDialog)->isPaused()) << "the layout is locked in its slot again";

    // The title's decide sound, and a retry dialog's flag once it closed.
    std::int32_t flag = 0;
    const std::int32_t title = menu::MenuApi::openYesNoDialog("string_load_data_warn");
    menu::MenuApi::useTitleDecideSe(title);
    // Both dialogs are of one kind, so the retry dialog waits until the title's question has been
    // closed and removed.
    const std::int32_t retry = menu::MenuApi::openRetryDialog(-10005, &flag);
    stepUntil(title, 4);
    // Drops the opening sound, so that the next check sees the answer's sound alone.
    takeSounds();
    click(title, "select_0");
    frame();
    EXPECT_EQ(takeSounds(), Lines{"se14_decide_title.fcd"});
    stepUntil(title, 8);
    menu::MenuApi::requestClose(title);
    stepUntil(retry, 4);
    takeSounds();
    click(retry, "select_0");
    frame();
    EXPECT_EQ(takeSounds(), Lines{"se02_cancel.fcd"}) << "a retry answers with the cancel sound";
    EXPECT_EQ(flag, 0);
    stepUntil(retry, 8);
    EXPECT_EQ(flag, 1);
}

TEST_F(MenuApi, SecondDialogWaitsForSlot)
{
    // No layout yet: the first waits in state 0, the assertion reported once.
    CapturingSink sink;
    // loadAll() has not been called, so neither dialog can get a layout.
    const std::int32_t first = menu::MenuApi::openOkDialogText("string_msg_newdata");
    const std::int32_t second = menu::MenuApi::openYesNoDialog("string_exit_warn");
    EXPECT_EQ(second, first + 1);
    const auto reports = [&sink] {
        const std::vector<std::string> lines = sink.texts();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("menulist[index].menu != 0") != std::string::npos;
        });
    };
    frame();
    // The count is taken after one frame and compared with later ones, so the check does not
    // depend on how many lines a single report writes.
    const auto once = reports();
    EXPECT_GT(once, 0);
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    EXPECT_EQ(stateOf(first), 0);
    EXPECT_EQ(reports(), once) << "reported once, however long it waits";

    loadAll();
    frame();
    EXPECT_EQ(menu::MenuApi::findObject(first)->layout(), layout(MenuObject::kDialog));
    EXPECT_EQ(stateOf(second), 0) << "one window of a kind at a time";
    stepUntil(first, 4);
    click(first, "select_0");
    stepUntil(first, 8);
    EXPECT_EQ(stateOf(second), 0) << "the answered dialog still holds the slot";
    // An answered dialog keeps its layout until the caller asks it to close. Two frames then
    // remove it, and a third gives the layout to the dialog that waited.
    menu::MenuApi::requestClose(first);
    frame();
    frame();
    EXPECT_EQ(menu::MenuApi::findObject(first), nullptr);
    frame();
    EXPECT_EQ(menu::MenuApi::findObject(second)->layout(), layout(MenuObject::kDialog));
    EXPECT_GE(stateOf(second), 1);

    // A close requested while it waits for its answer: no result, no sound.
    stepUntil(second, 4);
    takeSounds();
    // Closing without an answer skips the result and the decide sound, and the object goes by
    // itself.
    menu::MenuApi::requestClose(second);
    for (int i = 0; i < 20 && menu::MenuApi::findObject(second) != nullptr; ++i) {
        frame();
    }
    EXPECT_EQ(menu::MenuApi::findObject(second), nullptr);
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(MenuApi, CancelCode102AnswersNo)
{
    loadAll();
    SelectDescription question;
    question.title = "Skip?";
    question.yesNo = true;
    // Yes is the default here, so the expected 1 shows that cancel answers no and does not take
    // the default.
    question.defaultYes = true;
    struct Case {
        const char* name;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing; the question is therefore passed in as an argument.
        std::int32_t (*open)(const SelectDescription&);
        std::int32_t expected;
        const char* sound;
    };
    const std::vector<Case> cases = {
        {"yes/no select", [](const SelectDescription& d) { return menu::MenuApi::openSelect(d); }, 1,
         "se02_cancel.fcd"},
        {"yes/no dialog", [](const SelectDescription&) { return menu::MenuApi::openYesNoDialog("k"); }, 1,
         "se02_cancel.fcd"},
        {"OK dialog ignores it", [](const SelectDescription&) { return menu::MenuApi::openOkDialog(3); }, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t id = c.open(question);
        stepUntil(id, 4);
        takeSounds();
        // Ignored while the input is blocked and the frame's lock is clear.
        input_->setBlocked(true);
        input_->mouse().onButton(dravel::fw::input::MouseDevice::kRight, true);
        frame();
        EXPECT_EQ(menu::MenuApi::findObject(id)->result(), -1);
        input_->mouse().onButton(dravel::fw::input::MouseDevice::kRight, false);
        frame();
        input_->setBlocked(false);
        input_->mouse().onButton(dravel::fw::input::MouseDevice::kRight, true);
        frame();
        // The release goes in before the next frame, so the button is up again before that frame
        // runs.
        input_->mouse().onButton(dravel::fw::input::MouseDevice::kRight, false);
        EXPECT_EQ(menu::MenuApi::findObject(id)->result(), c.expected);
        frame();
        // The result is there after the frame of the press, while its sound is looked for one
        // frame later.
        EXPECT_EQ(takeSounds(), c.sound != nullptr ? Lines{c.sound} : Lines{});
        // The OK dialog has no answer, so it neither locks the input nor reaches state 8; it is
        // closed from the state in which it waits.
        if (c.expected >= 0) {
            EXPECT_TRUE(game_.inputLocked_);
            stepUntil(id, 8);
            EXPECT_EQ(menu::MenuApi::getResult(id), c.expected);
        }
        menu::MenuApi::requestClose(id);
        // Waits until the object is gone, because the next case may need the same dialog layout.
        for (int i = 0; i < 20 && menu::MenuApi::findObject(id) != nullptr; ++i) {
            frame();
        }
        ASSERT_EQ(menu::MenuApi::findObject(id), nullptr);
    }
}

TEST_F(MenuApi, SelectMarksStatusWordAndShutdownSteps)
{
    loadAll();
    mirel::app::story::createUiLockWord();
    std::int32_t& word = *mirel::app::story::uiLockWord();
    // The 1 stands for a bit that the select windows do not use; it has to come through the
    // setting and the clearing unchanged.
    word = 1;
    CapturingSink sink;
    SelectDescription choice;
    choice.count = 2;
    const std::int32_t select = menu::MenuApi::openSelect(choice);
    // Two choices ask for the view select_02. The second message says that this view was not
    // found, and the window opens all the same.
    EXPECT_TRUE(sink.contains("Execute Service::pushView(\"select_02\")"));
    EXPECT_TRUE(sink.contains("遷移先のビュー select_02 が見つからないため遷移できません。"));
    EXPECT_EQ(word, 1 | 0x10);
    EXPECT_FALSE(menu::MenuApi::isModalOpen()) << "a choice asks nothing modal";
    SelectDescription question;
    question.yesNo = true;
    const std::int32_t yesNo = menu::MenuApi::openSelect(question);
    // The word is now 0x19: the 1 from the start, 0x10 for the choice and 0x08 for the yes/no
    // question. The bits are set by the open call, before any frame.
    EXPECT_EQ(word, 1 | 0x10 | 0x08);
    // True although the question is still waiting for the select layout, so being open counts from
    // the call and not from being shown.
    EXPECT_TRUE(menu::MenuApi::isYesNoSelectOpen());

    stepUntil(select, 4);
    click(select, "select_1");
    stepUntil(select, 6);
    // Both bits are gone although the yes/no question has not closed, so one closing select clears
    // the bits of the other as well.
    EXPECT_EQ(word, 1) << "cleared when a window starts closing";

    // Shutdown: the first call asks every object to close, then steps of 10 s
    // until the list is empty, and 1 only on the call after.
    const std::int32_t progress = menu::MenuApi::openDownloadProgress(nullptr);
    EXPECT_NE(progress, yesNo);
    // Called once outside the loop to show that the first call only passes on the request; the
    // objects are still there to be looked up afterwards.
    EXPECT_EQ(menu::MenuApi::closeAll(), 0);
    EXPECT_TRUE(menu::MenuApi::findObject(yesNo)->closeRequested());
    int calls = 1;
    while (menu::MenuApi::closeAll() == 0) {
        // The closing animations run in the manager, so it has to be updated between the calls.
        manager_->update(kFrame);
        ASSERT_LT(++calls, 30);
    }
    EXPECT_TRUE(menu::MenuApi::objectIds().empty());
    EXPECT_GT(calls, 2);
    // The layouts themselves still exist in the bench, but the module dropped them at shutdown, so
    // a new dialog waits in state 0 until they are handed over again.
    const std::int32_t late = menu::MenuApi::openOkDialog(1);
    frame();
    EXPECT_EQ(stateOf(late), 0) << "the unloaded layouts are forgotten";
    // The word is global and this test made it, so it removes it too; the reference above must not
    // be used after this.
    mirel::app::story::deleteUiLockWord();
}

// A re-attach sends an open object back to its set-up on the layout loaded
// again; sixteen finished objects go per update.
TEST_F(MenuApi, ReattachAndRemovalsPerUpdate)
{
    loadAll();
    const std::int32_t id = menu::MenuApi::openOkDialog(1);
    stepUntil(id, 4);
    // The request comes first and the reloaded layout second. The next frame sends the waiting
    // dialog from state 4 back to 2, and the request is cleared on the way to 4 again.
    menu::MenuApi::requestReattach(MenuObject::kDialog);
    menu::MenuApi::onMenuLoaded(layout(MenuObject::kDialog));
    frame();
    EXPECT_EQ(stateOf(id), 2) << "back to its set-up";
    stepUntil(id, 4);
    EXPECT_FALSE(menu::MenuApi::findObject(id)->reattachRequested());
    menu::MenuApi::requestClose(id);

    std::vector<std::int32_t> ids;
    // Seventeen is one more than an update removes. The dialogs are answered and closed before any
    // frame, so none of them ever gets the layout.
    for (int i = 0; i < 17; ++i) {
        ids.push_back(menu::MenuApi::openOkDialog(2));
        menu::MenuApi::answer(ids.back(), 0);
        EXPECT_EQ(menu::MenuApi::getResult(ids.back()), 0) << "the test face answers at once";
        menu::MenuApi::requestClose(ids.back());
    }
    // A closed object needs two updates to go, as in the yes/no test. The second has room for
    // sixteen, so the seventeenth is still found until the third.
    menu::MenuApi::update(kFrame);
    menu::MenuApi::update(kFrame);
    EXPECT_NE(menu::MenuApi::findObject(ids.back()), nullptr) << "sixteen a call";
    menu::MenuApi::update(kFrame);
    EXPECT_EQ(menu::MenuApi::findObject(ids.back()), nullptr);
}

class MenuWindowSetup : public WindowBench {};

TEST_F(MenuWindowSetup, SelectShowsItsWindowTitleAndColours)
{
    loadAll();
    SelectDescription choice;
    choice.title = "Which way?";
    choice.count = 3;
    choice.entries[0] = {"North", false};
    choice.entries[1] = {"East", true};
    choice.entries[2] = {"South", false};
    const std::int32_t id = menu::MenuApi::openSelect(choice);
    // State 3 comes right after the set-up, so the texts and colours are in place although the
    // window does not take input yet.
    stepUntil(id, 3);
    tvn::gui::GuiMenu* select = layout(MenuObject::kSelect);
    for (int window = 0; window < 5; ++window) {
        const std::string name = "window_" + std::to_string(window);
        // The window's number is one less than the count of choices: three choices show window_2
        // and hide the other four.
        EXPECT_EQ(shown(select, name.c_str()), window == 2) << name;
    }
    EXPECT_EQ(textOf(select, "win_comment")->getText(), "Which way?");
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    textOf(select, "text_1")->getColorBytes(r, g, b);
    // Widened to int because a byte prints as a character when a check fails.
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{100, 200, 100})) << "marked: green";
    textOf(select, "text_2")->getColorBytes(r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{200, 200, 200}));
    EXPECT_EQ(textOf(select, "text_2")->getText(), "South");
}

// A select that fits its title widens every window's title by the text
// config's extra width; a later question that does not fit its title shows
// it where its window has it (the fixture's: 600 wide at x 100).
TEST_F(MenuWindowSetup, QuestionAfterAFittedSelectKeepsItsTitlePlace)
{
    // The language, the text config and the window size are global, so the end of the test sets
    // them again for the tests that follow.
    const std::int32_t language = dravel::fw::getLanguage();
    Renderer::setWindowSize(1280, 720);
    dravel::fw::setLanguage(1);
    krkrz::Kag::setTextConfig(krkrz::KAGTextConfig::parse(
        R"({"jp": {"scenario_window": {"lineWidth_px": 1536}}, "us": {"scenario_window": {"lineWidth_px": 1920}}})"));
    loadAll();
    tvn::gui::GuiMenu* select = layout(MenuObject::kSelect);
    // Returns copies of the x and width of each title node, so the places taken before the first
    // select stay as they were when the nodes move.
    const auto titlePlaces = [select] {
        std::vector<std::pair<float, float>> places;
        mirel::app::view::layoutnodes::forEachNamed(select, orlet::OlQID("win_comment"), [&](tvn::gui::GuiNode& node) {
            places.emplace_back(node.getPosition()[0], node.getSize()[0]);
        });
        return places;
    };
    const auto run = [this](const SelectDescription& description) {
        const std::int32_t id = menu::MenuApi::openSelect(description);
        stepUntil(id, 3);
        // Closing without an answer is enough here, as the test is about where the titles stand
        // after the set-up; waiting for the removal frees the layout for the next select.
        menu::MenuApi::requestClose(id);
        for (int i = 0; i < 20 && menu::MenuApi::findObject(id) != nullptr; ++i) {
            frame();
        }
    };
    const std::vector<std::pair<float, float>> designed = titlePlaces();
    ASSERT_FALSE(designed.empty());

    SelectDescription fitted;
    fitted.title = "Which way?";
    fitted.fitTitle = true;
    fitted.count = 2;
    fitted.entries[0] = {"North", false};
    fitted.entries[1] = {"South", false};
    run(fitted);
    // Widened by 400 x (1920 - 1536) / 1920 about its middle.
    EXPECT_NEAR(titlePlaces().front().first, 60.0f, 0.01f);
    EXPECT_NEAR(titlePlaces().front().second, 680.0f, 0.01f);

    SelectDescription question;
    question.title = "Enter the bonus corner?";
    question.yesNo = true;
    run(question);
    // Compares each window's title with its first place, so the widening has to be taken back in
    // all of them and not just in the window the question shows.
    EXPECT_EQ(titlePlaces(), designed);

    krkrz::Kag::setTextConfig(nullptr);
    dravel::fw::setLanguage(language);
    Renderer::setWindowSize(800, 600);
}

TEST_F(MenuWindowSetup, DialogMessageFirstMatchWins)
{
    loadAll();
    struct Case {
        const char* name;
        std::int32_t type;
        std::int32_t errorCode;
        const char* text;
        const char* key;
        std::int32_t number;
        std::string expected;
        const char* widget;
    };
    char errorText[256];
    // Each row also fills the sources that come after the one it tests, so the expected text
    // appears only if the order holds: error code, text, key, number. The last row asks for a
    // number one past the table and gets an empty text.
    const std::vector<Case> cases = {
        {"error code first", MenuObject::kDialogRetry, -10003, "text", "key", 1,
         purchase::getErrorText(-10003, errorText, sizeof errorText), "window_4"},
        {"then the text", MenuObject::kDialogOk, 0, "the text", "key", 1, "the text", "window_3"},
        {"then a key without a row", MenuObject::kDialogYesNo, 0, nullptr, "no_such_key", 1, "no_such_key", "window_1"},
        {"then the number", MenuObject::kDialogOk, 0, nullptr, "", 2, menu::builtinMessage(2), "window_3"},
        {"a number past the table", MenuObject::kDialogNone, 0, nullptr, "", menu::kBuiltinMessageCount, "",
         "window_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made without the usual open calls so that the fields can be set one by one; open() comes
        // last because the set-up works from what they hold.
        MenuObject* dialog = menu::MenuApi::createObject(MenuObject::kDialog);
        dialog->dialogType = c.type;
        dialog->errorCode = c.errorCode;
        // The flag tells a given text from none, which the string by itself could not do, since it
        // is empty in both cases.
        dialog->hasMessageText = c.text != nullptr;
        dialog->messageText = c.text != nullptr ? c.text : "";
        dialog->messageKey = c.key;
        dialog->messageNumber = c.number;
        dialog->open();
        const std::int32_t id = dialog->id();
        stepUntil(id, 3);
        tvn::gui::GuiMenu* layout = this->layout(MenuObject::kDialog);
        EXPECT_EQ(textOf(layout, "win_comment")->getText(), c.expected);
        EXPECT_TRUE(shown(layout, c.widget));
        EXPECT_FALSE(shown(layout, "window_5"));
        // None of the rows is a quick load, so this expects the window to be hidden each time; the
        // quick load test below covers the shown case.
        EXPECT_EQ(shown(layout, "window_7"), c.type == MenuObject::kDialogQuickLoad);
        menu::MenuApi::requestClose(id);
        for (int i = 0; i < 20 && menu::MenuApi::findObject(id) != nullptr; ++i) {
            frame();
        }
        ASSERT_EQ(menu::MenuApi::findObject(id), nullptr);
    }
    // A number outside the table gives an empty string and not null, so callers can use the result
    // as it is.
    EXPECT_STREQ(menu::builtinMessage(-1), "");
    EXPECT_STREQ(menu::builtinMessage(menu::kBuiltinMessageCount - 1), "") << "not supplied";
}

// The input dialog keeps the first text typed into an "input" field, cut to
// 127 bytes on a character boundary.
TEST_F(MenuWindowSetup, InputDialogKeepsTheTypedText)
{
    loadAll();
    // The letters fill bytes 0 to 124 and the first three-byte character bytes 125 to 127. A cut
    // at 127 bytes would keep two of its three bytes, so the whole character is dropped and 125
    // bytes remain.
    std::string typed(125, 'a');
    typed += "\u3042\u3044"; // the first three-byte character straddles the cut
    MenuObject* dialog = menu::MenuApi::createObject(MenuObject::kDialog);
    dialog->dialogType = MenuObject::kDialogInput;
    dialog->open();
    const std::int32_t id = dialog->id();
    stepUntil(id, 4);
    layout(MenuObject::kDialog)
        ->forEachInputText(orlet::OlQID("input"), [&typed](tvn::gui::IGuiInputTextComponent* input) {
            // Raises the field's own limit above the 131 bytes typed, so that the cut comes from
            // the dialog and not from the field.
            input->setMaxLength(256);
            input->setText(typed);
        });
    click(id, "select_0");
    frame();
    // The pointer is still good because nobody has asked the dialog to close, and an answered
    // dialog stays until then.
    EXPECT_EQ(dialog->inputText(), typed.substr(0, 128 - 3));
}

TEST_F(MenuWindowSetup, QuickLoadWithoutSaveShowsNoData)
{
    loadAll();
    // No save database is opened in this test, so there is no quick save to describe: the panel
    // appears with its fields empty or hidden and a no-data picture as the thumbnail.
    const std::int32_t id = menu::MenuApi::openQuickLoadDialog("string_qload_warn");
    stepUntil(id, 3);
    tvn::gui::GuiMenu* dialog = layout(MenuObject::kDialog);
    EXPECT_TRUE(shown(dialog, "window_7"));
    EXPECT_FALSE(shown(dialog, "icon_route"));
    EXPECT_FALSE(shown(dialog, "txt_no"));
    EXPECT_EQ(textOf(dialog, "txt_title")->getText(), "");
    tvn::gui::GuiNode* thumb = nodeOf(dialog, "img_thumb");
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->asImageFace()->getImageLabel(), orlet::OlQID("05_nodata_00a"));
}

// A dialog or a yes/no question tells the event observer once it waits,
// with its view; a choice of three is no question. (The fixture's layouts
// carry no font, so every width they measure is 0; the tours' players
// measure real ones, SampleGame.TourDialogsHaveText.)
TEST_F(MenuWindowSetup, WaitingQuestionIsReportedOnce)
{
    struct Waiting final : dravel::fw::debug::EventObserver {
        void onDialogWaiting(std::string_view view, float width) override
        {
            // Records whether the width was 0 and not its value, so the expected strings stay the
            // same whatever a font would measure.
            seen.push_back(std::string(view) + (width == 0.0f ? " 0" : " measured"));
        }
        std::vector<std::string> seen;
    } observer;
    dravel::fw::debug::setEventObserver(&observer);
    loadAll();
    const auto question = [](const char* title, bool yesNo) {
        SelectDescription select;
        select.title = title;
        select.yesNo = yesNo;
        // A yes/no question has no entries of its own, while the choice gets three filled ones.
        select.count = yesNo ? 0 : 3;
        for (int i = 0; i < select.count; ++i) {
            select.entries[static_cast<std::size_t>(i)] = {"Way", false};
        }
        return menu::MenuApi::openSelect(select);
    };
    const struct {
        const char* what;
        std::function<std::int32_t()> open;
        std::vector<std::string> seen;
    } cases[] = {
        {"an OK notice", [] { return menu::MenuApi::openOkDialogText("Saved."); }, {"dialog_ok 0"}},
        {"a yes/no dialog",
         [] { return menu::MenuApi::openYesNoDialog("string_save_overwrit_warn"); },
         {"dialog_yes_no 0"}},
        {"a yes/no question", [&] { return question("Go on?", true); }, {"select_yn 0"}},
        {"a choice of three", [&] { return question("Which way?", false); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The observer is shared by the cases, so its list is emptied before the next window
        // opens.
        observer.seen.clear();
        const std::int32_t id = c.open();
        stepUntil(id, 4);
        // Two more frames in the waiting state would show a report that is repeated while the
        // window waits.
        frame();
        frame();
        EXPECT_EQ(observer.seen, c.seen);
        menu::MenuApi::requestClose(id);
        for (int i = 0; i < 20 && menu::MenuApi::findObject(id) != nullptr; ++i) {
            frame();
        }
        ASSERT_EQ(menu::MenuApi::findObject(id), nullptr);
    }
    // The observer is a local object, so it is taken out before the test returns and its storage
    // goes.
    dravel::fw::debug::setEventObserver(nullptr);
}

TEST_F(MenuWindowSetup, DownloadProgressFollowsItsRecord)
{
    loadAll();
    mirel::app::loader::DownloadProgress progress;
    // The window reads the record through this pointer in each frame, so the record has to outlive
    // it, and a change made here shows after the next frame.
    const std::int32_t id = menu::MenuApi::openDownloadProgress(&progress);
    stepUntil(id, 4);
    tvn::gui::GuiMenu* window = layout(MenuObject::kDownload2);
    tvn::gui::GuiNode* label = nodeOf(window, "loadlabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->asImageFace()->getImageLabel(), orlet::OlQID("00_prog_02a"));

    auto number = [window](const char* name) {
        std::string text;
        window->forEachNumerical(orlet::OlQID(name), [&text](tvn::gui::IGuiNumericalNode* node) {
            // Unlike textOf, this keeps the last node visited, so it suits names that occur once
            // or whose nodes show the same text.
            text = dynamic_cast<tvn::gui::NumericalNode*>(node)->getText();
        });
        return text;
    };
    frame();
    // The record is still at its initial values, and a byte total of 0 gives 0 percent instead of
    // a division by zero.
    EXPECT_EQ(number("rate_num"), "0") << "no byte total";
    // The order is files in all, files done, bytes in all, bytes done: 100 of 400 bytes is 25
    // percent, and the file count is shown as done over total, four digits each.
    progress = {12, 3, 400, 100};
    frame();
    EXPECT_EQ(number("rate_num"), "25");
    EXPECT_EQ(number("file_num"), "0003/0012");
    // 900 of 400 bytes would be 225 percent.
    progress.bytesDone = 900;
    frame();
    EXPECT_EQ(number("rate_num"), "100") << "held to 100";
    menu::MenuApi::requestClose(id);
    for (int i = 0; i < 20 && menu::MenuApi::findObject(id) != nullptr; ++i) {
        frame();
    }
    EXPECT_TRUE(takeSounds().empty()) << "progress windows play nothing";
    EXPECT_EQ(menu::MenuApi::findObject(id), nullptr);
}

// An extraction window waits for its record's first total, then holds its
// gauge at min(done, expected) and shows the percentage of the current total.
TEST_F(MenuWindowSetup, ExtractWaitsForItsTotal)
{
    loadAll();
    menu::ExtractProgress progress;
    MenuObject* window = menu::MenuApi::createObject(MenuObject::kExtract);
    // Set before open(), like the dialog fields, because the window waits on this record from its
    // first frames.
    window->extract = &progress;
    window->open();
    const std::int32_t id = window->id();
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    EXPECT_EQ(stateOf(id), 1) << "no total yet";
    // The first total of 4 lets the window go on and becomes the gauge's upper limit, which later
    // totals do not change.
    progress = {4, 0};
    stepUntil(id, 4);
    tvn::gui::GuiMenu* layout = this->layout(MenuObject::kExtract);
    auto gauge = [layout] {
        // Starts below the gauge's range, so a layout without the bar fails the check and does not
        // pass for an empty gauge.
        float value = -1.0f;
        layout->forEachGauge(orlet::OlQID("bar"),
                             [&value](tvn::gui::IGuiGaugeComponent* bar) { value = bar->getValue(); });
        return value;
    };
    auto percent = [layout] {
        std::string text;
        layout->forEachNumerical(orlet::OlQID("rate_num"), [&text](tvn::gui::IGuiNumericalNode* node) {
            text = dynamic_cast<tvn::gui::NumericalNode*>(node)->getText();
        });
        return text;
    };
    // The two displays use different totals: the gauge shows min(6, 4) = 4 from the first total,
    // the percentage 6 of the current 8, which is 75.
    progress = {8, 6};
    frame();
    EXPECT_FLOAT_EQ(gauge(), 4.0f) << "held to the expected count";
    EXPECT_EQ(percent(), "75");
    // A total that falls back to 0 gives 0 percent, although 3 are done, and nothing is divided by
    // it.
    progress = {0, 3};
    frame();
    EXPECT_EQ(percent(), "0") << "no total";
}

} // namespace
} // namespace dravel::test::menuwindows
