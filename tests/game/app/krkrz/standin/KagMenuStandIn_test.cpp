// The select stand-in's choice window: the "select" layout filled from the
// choice, the focus moved and the focused choice picked by the story's own
// key map, with and without the main frame's decide/cancel swap.
#include "game/app/krkrz/standin/KagMenuStandIn.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../KagHostFixture.h"
#include "dravel/fw/input/Input.h"
#include "game/app/frame/story/StoryUiLock.h"
#include "game/app/input/GameKeyMap.h"
#include "tvn/gui/GuiNode.h"
#include "../../../../../tvngui/src/node/GuiNodeFactory.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::test::kag::selectwindow {
namespace {

namespace menu = mirel::app::menu;
namespace story = mirel::app::frame::story;
using menu::MenuApi;

constexpr float kSelectDt = 1.0f / 60.0f;

// The engine input's keyboard codes.
constexpr int kKeyEnter = 3;
constexpr int kKeyEscape = 9;
constexpr int kKeyUp = 16;
constexpr int kKeyDown = 18;

// Two windows, so a wrong window index shows; the texts and marks in both.
constexpr const char* kSelectLayer = R"(<Layer><Widgets><WidgetNode><Name>menu_root</Name><Children>
  <WidgetNode><Name>window_0</Name><Tag>window_0</Tag></WidgetNode>
  <WidgetNode><Name>window_1</Name><Tag>window_1</Tag><Children>
    <TextNode><Name>win_comment</Name><Tag>win_comment</Tag></TextNode>
    <ImageNode><Name>focus_0</Name><Tag>focus_0</Tag></ImageNode>
    <ImageNode><Name>focus_1</Name><Tag>focus_1</Tag></ImageNode>
    <TextNode><Name>text_0</Name><Tag>text_0</Tag></TextNode>
    <TextNode><Name>text_1</Name><Tag>text_1</Tag></TextNode>
  </Children></WidgetNode>
</Children></WidgetNode></Widgets></Layer>)";

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Colour&) const = default;
};

class SelectWindow : public ::testing::Test {
protected:
    dravel::test::kag::StoryHostScope storyHost_;

    void SetUp() override
    {
        MenuApi::clear();
        if (tvn::gui::GuiNodeFactory::getInstance() == nullptr) {
            tvn::gui::GuiNodeFactory::createInstance();
            ownsFactory_ = true;
        }
        input_ = fw::input::Input::createInstance();
        ASSERT_TRUE(input_->initialize());
        story::createUiLockWord();
    }
    void TearDown() override
    {
        MenuApi::clear();
        story::deleteUiLockWord();
        mirel::app::input::GameKeyMap::destroy();
        fw::input::Input::destroyInstance();
        layout_ = MenuRef();
        manager_.reset();
        if (ownsFactory_) {
            tvn::gui::GuiNodeFactory::releaseInstance();
        }
    }

    // The story's key map; its decide keys follow the manager's decide
    // button, or the face-down button without one.
    void useStoryKeys(const tvn::gui::IGuiManager* gui, bool alternative = false)
    {
        mirel::app::input::GameKeyMap::destroy();
        mirel::app::input::GameKeyMap* keys = mirel::app::input::GameKeyMap::create(gui);
        keys->registerPadLayouts();
        if (alternative) {
            keys->setInGameAltMode();
        }
    }

    // The "select" layout loaded by a GUI manager (so its open and close
    // transitions reach it), registered as a frame does when its layouts
    // load.
    void loadLayout(bool swapped)
    {
        manager_ = makeInitializedManager();
        manager_->setButtonSwap(swapped);
        manager_->setRootPath("/gui", "");
        files_.access.files["/gui/layers/select.gut"] = kSelectLayer;
        layout_ = makeMenu("select");
        layout_->setManager(manager_.get());
        layout_->createSection("select", "", 1);
        layout_->prepare(false);
        tvn::gui::GuiManagerTestSeam(*manager_).adopt(layout_.get());
        MenuApi::onMenuLoaded(layout_.get());
    }

    // Runs the layout's open or close transitions to their end (a few
    // updates: start, run, finish).
    void settleTransitions()
    {
        tvn::gui::GuiTransitionManager* transitions = manager_->getTransitionManager();
        for (int step = 0; step < 8 && transitions->isBusy(); ++step) {
            transitions->update(1.0f);
        }
        EXPECT_FALSE(transitions->isBusy());
    }

    static std::int32_t openChoice(const std::vector<std::string>& labels, std::int32_t chosen = -1)
    {
        menu::SelectDescription description;
        description.title = "Which way?";
        description.count = static_cast<std::int32_t>(labels.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            description.entries[i].label = labels[i];
            description.entries[i].chosen = static_cast<std::int32_t>(i) == chosen;
        }
        return MenuApi::openSelect(description);
    }
    static std::int32_t openQuestion()
    {
        menu::SelectDescription description;
        description.flags[0] = 1;
        return MenuApi::openSelect(description);
    }

    // One input frame with a key going down or up; the menus are not updated.
    void keyFrame(int code, bool down)
    {
        input_->endFrame();
        input_->keyboard().queueKey(static_cast<std::uint8_t>(code), down);
        input_->update(kSelectDt);
    }

    // One key pressed for a frame and released the next, the menus updated
    // after each.
    void press(int code)
    {
        for (const bool down : {true, false}) {
            keyFrame(code, down);
            MenuApi::update(kSelectDt);
        }
    }

    std::string text(const char* name) const
    {
        tvn::gui::IGuiTextNode* node = nullptr;
        return layout_->findText(node, orlet::OlQID(name)) ? node->getText() : "<none>";
    }
    Colour colour(const char* name) const
    {
        tvn::gui::IGuiTextNode* node = nullptr;
        Colour c;
        if (layout_->findText(node, orlet::OlQID(name))) {
            node->getColorBytes(c.r, c.g, c.b);
        }
        return c;
    }
    bool visible(const char* name) const
    {
        std::vector<tvn::gui::GuiNode*> nodes;
        layout_->forEachNode(orlet::OlQID(name),
                             [&nodes](tvn::gui::IGuiNode* node) { nodes.push_back(node->getNode()); });
        return !nodes.empty() && nodes.front()->isVisibleIgnoringParent();
    }
    static bool selectLocked() { return (*story::uiLockWord() & story::kUiLockSelect) != 0; }

    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
    fw::input::Input* input_ = nullptr;
    bool ownsFactory_ = false;
};

TEST_F(SelectWindow, ShowsTheChoiceAndMovesTheMarkWithTheFocus)
{
    loadLayout(true);
    useStoryKeys(manager_.get());
    const std::int32_t id = openChoice({"Left", "Right"}, 1);
    EXPECT_TRUE(selectLocked()) << "the story's keys stay off while a choice waits";
    MenuApi::update(kSelectDt);

    EXPECT_TRUE(visible("window_1"));
    EXPECT_FALSE(visible("window_0"));
    EXPECT_EQ(text("win_comment"), "Which way?");
    EXPECT_EQ(colour("win_comment"), (Colour{255, 255, 255}));
    EXPECT_EQ(text("text_0"), "Left");
    EXPECT_EQ(text("text_1"), "Right");
    EXPECT_EQ(colour("text_0"), (Colour{200, 200, 200}));
    EXPECT_EQ(colour("text_1"), (Colour{100, 200, 100})) << "a choice taken before shows green";
    EXPECT_TRUE(visible("focus_0"));
    EXPECT_FALSE(visible("focus_1"));

    press(kKeyDown);
    EXPECT_FALSE(visible("focus_0"));
    EXPECT_TRUE(visible("focus_1"));
    EXPECT_EQ(MenuApi::getResult(id), -1);

    // Swapped, Return is action 5: the decide button.
    press(kKeyEnter);
    EXPECT_EQ(MenuApi::getResult(id), 1);
    EXPECT_FALSE(selectLocked());
}

TEST_F(SelectWindow, KeysPickTheFocusedChoice)
{
    // The main frame swaps decide and cancel, so Return decides through
    // action 5 and Escape (action 6) is the cancel a choice ignores; the
    // key map without a GUI manager decides with action 6 (Return again).
    // The alternative story keys put Up on action 0 as well.
    const struct {
        const char* name;
        bool layout;
        bool alternativeKeys;
        std::vector<int> keys;
        std::int32_t result;
    } cases[] = {
        {"Return picks the first", true, false, {kKeyEnter}, 0},
        {"Down, Return picks the second", true, false, {kKeyDown, kKeyEnter}, 1},
        {"Down wraps round", true, false, {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter}, 1},
        {"Up wraps back", true, true, {kKeyUp, kKeyEnter}, 2},
        {"Escape answers nothing", true, false, {kKeyDown, kKeyEscape}, -1},
        {"no layout: Return decides", false, false, {kKeyDown, kKeyEnter}, 1},
        {"no layout: Escape answers nothing", false, false, {kKeyEscape}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuApi::clear();
        if (c.layout) {
            loadLayout(true);
        }
        useStoryKeys(c.layout ? manager_.get() : nullptr, c.alternativeKeys);
        const std::int32_t id = openChoice({"one", "two", "three"});
        // Keys count from the frame after the window shows.
        MenuApi::update(kSelectDt);
        for (const int key : c.keys) {
            press(key);
        }
        EXPECT_EQ(MenuApi::getResult(id), c.result);
        layout_ = MenuRef();
        manager_.reset();
    }
}

TEST_F(SelectWindow, KeysLeaveAloneWhatTheyMustNotAnswer)
{
    loadLayout(true);
    useStoryKeys(manager_.get());

    // Input switched off by the story (its message window hidden).
    const std::int32_t disabled = openChoice({"a", "b"});
    MenuApi::setSelectEnabled(false);
    press(kKeyEnter);
    EXPECT_EQ(MenuApi::getResult(disabled), -1);
    MenuApi::setSelectEnabled(true);
    press(kKeyEnter);
    EXPECT_EQ(MenuApi::getResult(disabled), 0);

    // A dialog over the choice has the keys.
    const std::int32_t covered = openChoice({"a", "b"});
    MenuApi::setModalOpen(true);
    press(kKeyEnter);
    EXPECT_EQ(MenuApi::getResult(covered), -1);
    MenuApi::setModalOpen(false);
    MenuApi::requestClose(covered);
    EXPECT_FALSE(selectLocked());
}

// A yes/no question the story asks (skip a scene read before, save before
// a new day) shows in the yes/no window with the focus on no: the decide
// button declines, and with the focus moved it accepts. Left unanswered it
// would hold the story for good.
TEST_F(SelectWindow, QuestionsShowWithTheFocusOnNo)
{
    const struct {
        const char* name;
        std::vector<int> keys;
        std::int32_t result;
    } cases[] = {
        {"Return declines", {kKeyEnter}, 1},
        {"Down, Return accepts", {kKeyDown, kKeyEnter}, 0},
        {"Escape answers nothing", {kKeyEscape}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuApi::clear();
        loadLayout(true);
        useStoryKeys(manager_.get());
        const std::int32_t id = openQuestion();
        EXPECT_TRUE(MenuApi::isYesNoSelectOpen());
        MenuApi::update(kSelectDt);
        EXPECT_TRUE(visible("window_0"));
        EXPECT_FALSE(visible("window_1"));
        EXPECT_FALSE(visible("focus_0"));
        EXPECT_TRUE(visible("focus_1"));
        for (const int key : c.keys) {
            press(key);
        }
        EXPECT_EQ(MenuApi::getResult(id), c.result);
        layout_ = MenuRef();
        manager_.reset();
    }
}

// A yes/no dialog answers yes with the decide button and no with the
// cancel, swapped or not.
TEST_F(SelectWindow, DialogsAnswerYesWithDecideAndNoWithCancel)
{
    const struct {
        const char* name;
        bool swapped;
        int key;
        std::int32_t result;
    } cases[] = {
        {"swapped: Return is yes", true, kKeyEnter, 0},
        {"swapped: Escape is no", true, kKeyEscape, 1},
        {"unswapped: Return is yes", false, kKeyEnter, 0},
        {"unswapped: Escape is no", false, kKeyEscape, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuApi::clear();
        loadLayout(c.swapped);
        useStoryKeys(manager_.get());
        const std::int32_t id = MenuApi::openYesNoDialog("string_msg_qload");
        press(c.key);
        EXPECT_EQ(MenuApi::getResult(id), c.result);
        layout_ = MenuRef();
        manager_.reset();
    }
}

TEST_F(SelectWindow, ScriptedAnswersAndClosesEndTheWindow)
{
    loadLayout(true);
    useStoryKeys(manager_.get());

    // A scripted answer wins over the focus, and the window lets go.
    const std::int32_t scripted = openChoice({"a", "b"});
    MenuApi::update(kSelectDt);
    press(kKeyDown);
    MenuApi::answer(scripted, 0);
    MenuApi::update(kSelectDt);
    EXPECT_EQ(MenuApi::getResult(scripted), 0);
    EXPECT_FALSE(selectLocked());

    // The flow tracker closes its choice by flag; the next choice starts on
    // its first entry.
    const std::int32_t closed = openChoice({"c", "d"});
    MenuApi::update(kSelectDt);
    press(kKeyDown);
    MenuApi::findObject(closed)->closeRequest = true;
    MenuApi::update(kSelectDt);
    EXPECT_FALSE(selectLocked());
    const std::int32_t next = openChoice({"e", "f"});
    MenuApi::update(kSelectDt);
    EXPECT_EQ(text("text_0"), "e");
    EXPECT_TRUE(visible("focus_0"));
    press(kKeyEnter);
    EXPECT_EQ(MenuApi::getResult(next), 0);
    EXPECT_EQ(MenuApi::getResult(closed), -1);
}

// The lock bits follow every select still waiting, whatever ended another
// one, and come back once an all-locked word drops; the story's other bits
// stay as they were.
TEST_F(SelectWindow, LockBitsFollowTheSelectsStillWaiting)
{
    constexpr std::int32_t kStoryMenu = story::kUiLockStoryMenu;
    constexpr std::int32_t kSelect = story::kUiLockSelect;
    constexpr std::int32_t kYesNo = story::kUiLockYesNoSelect;
    useStoryKeys(nullptr);
    const struct {
        const char* name;
        std::function<void()> run;
        std::int32_t lock;
    } cases[] = {
        {"a choice closed under a waiting question",
         [] {
             const std::int32_t choice = openChoice({"a", "b"});
             openQuestion();
             MenuApi::requestClose(choice);
         },
         kStoryMenu | kSelect | kYesNo},
        {"a question answered over a waiting choice",
         [] {
             openChoice({"a", "b"});
             MenuApi::answer(openQuestion(), 0);
         },
         kStoryMenu | kSelect},
        {"a choice picked by keys over a waiting question",
         [this] {
             openQuestion();
             const std::int32_t choice = openChoice({"a", "b"});
             MenuApi::update(kSelectDt);
             press(kKeyEnter);
             EXPECT_EQ(MenuApi::getResult(choice), 0);
         },
         kStoryMenu | kSelect | kYesNo},
        {"the only choice closed by its flag before it showed",
         [] {
             MenuApi::findObject(openChoice({"a", "b"}))->closeRequest = true;
             MenuApi::update(kSelectDt);
         },
         kStoryMenu},
        {"opened while all locked, then the lock drops",
         [] {
             *story::uiLockWord() = story::kUiLockAll;
             openQuestion();
             EXPECT_EQ(*story::uiLockWord(), story::kUiLockAll);
             *story::uiLockWord() = kStoryMenu;
             MenuApi::update(kSelectDt);
         },
         kStoryMenu | kSelect | kYesNo},
        {"the last select answered",
         [] {
             MenuApi::answer(openChoice({"a", "b"}), 1);
         },
         kStoryMenu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuApi::clear();
        *story::uiLockWord() = kStoryMenu;
        c.run();
        EXPECT_EQ(*story::uiLockWord(), c.lock);
    }
}

// The press that ends the text wait before a choice comes in the frame the
// choice opens: it must not pick the choice; the next press does.
TEST_F(SelectWindow, ThePressThatOpensAChoiceDoesNotPickIt)
{
    loadLayout(true);
    useStoryKeys(manager_.get());
    keyFrame(kKeyEnter, true);
    const std::int32_t id = openChoice({"a", "b"});
    MenuApi::update(kSelectDt);
    keyFrame(kKeyEnter, false);
    MenuApi::update(kSelectDt);
    EXPECT_EQ(MenuApi::getResult(id), -1);
    press(kKeyEnter);
    EXPECT_EQ(MenuApi::getResult(id), 0);
}

// The story hides its selects with the message window (and under the
// panel): the window closes and takes no key, and comes back with the focus
// it had.
TEST_F(SelectWindow, HiddenSelectsCloseTheWindowUntilShownAgain)
{
    loadLayout(true);
    useStoryKeys(manager_.get());
    const std::int32_t id = openChoice({"a", "b"});
    MenuApi::update(kSelectDt);
    press(kKeyDown);
    settleTransitions();
    EXPECT_TRUE(layout_->isOpened());

    MenuApi::setSelectVisible(false);
    press(kKeyEnter);
    settleTransitions();
    EXPECT_TRUE(layout_->isClosed());
    EXPECT_EQ(MenuApi::getResult(id), -1);
    EXPECT_TRUE(selectLocked()) << "the choice still waits";

    MenuApi::setSelectVisible(true);
    MenuApi::update(kSelectDt);
    settleTransitions();
    EXPECT_TRUE(layout_->isOpened());
    EXPECT_TRUE(visible("focus_1"));
    press(kKeyEnter);
    EXPECT_EQ(MenuApi::getResult(id), 1);
}

// A choice that showed before the "select" layout loaded fills the layout
// once it comes, with the focus the keys moved meanwhile.
TEST_F(SelectWindow, ALayoutLoadedLateShowsTheWaitingChoice)
{
    useStoryKeys(nullptr);
    const std::int32_t id = openChoice({"a", "b"});
    MenuApi::update(kSelectDt);
    press(kKeyDown);

    loadLayout(true);
    useStoryKeys(manager_.get());
    MenuApi::update(kSelectDt);
    EXPECT_TRUE(visible("window_1"));
    EXPECT_EQ(text("text_0"), "a");
    EXPECT_EQ(text("text_1"), "b");
    EXPECT_TRUE(visible("focus_1"));
    press(kKeyEnter);
    EXPECT_EQ(MenuApi::getResult(id), 1);
}

} // namespace
} // namespace dravel::test::kag::selectwindow
