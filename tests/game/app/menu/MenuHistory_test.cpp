// The history over the backlog's pages: the voice rows and their replay in
// order at the speaker's volume, the jump back to a row (switching scenario
// first), and the guard on the back input.
#include "game/app/menu/MenuHistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../gamedata/InstalledTable.h"
#include "../krkrz/NavScenarioFixture.h"
#include "FakeStorySound.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "FixedAdvanceTextNode.h"
#include "RecordingMenuSounds.h"
#include "dravel/fw/input/Input.h"
#include "game/app/fw/backlog/BacklogManager.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/module/KAGSaveLoad.h"
#include "game/app/krkrz/module/KagJumpRequests.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/vfx/VfxManager.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::test::menus::history {
namespace {

namespace Kag = mirel::app::krkrz::Kag;
namespace KagSound = mirel::app::krkrz::KagSound;
using mirel::app::fw::backlog::BacklogManager;
using mirel::app::menu::MenuApi;
using mirel::app::menu::MenuBase;
using mirel::app::menu::MenuHistory;

// Hands out one fresh sound per voice and records the requests.
class ReplayLibrary final : public KagSound::StorySoundLibrary {
public:
    std::shared_ptr<KagSound::StorySound> create(const std::string& fileName, int category) override
    {
        created.push_back(fileName + " " + std::to_string(category));
        auto sound = fakeSound();
        sound->active = sound->playing = false;
        sounds[fileName] = sound;
        return sound;
    }
    void dump() override {}

    std::vector<std::string> created;
    std::map<std::string, std::shared_ptr<FakeStorySound>> sounds;
};

constexpr const char* kLines =
    "id=qid::label=str::text=lstr::\n"
    "1::t1::The first line[say storage=v_ky_0002]::\n"
    "2::t2::The second line::\n"
    "3::t3::The third line::\n";

// nav.ks running after callee.ks in the flow, and the backlog holding a
// voiced line of each and an unvoiced one, laid out by a fixed-width font.
class History : public kag::NavScenarioFixture {
protected:
    void SetUp() override
    {
        NavScenarioFixture::SetUp();
        mirel::app::krkrz::KAGConfig::loadText(readFixture("kag/backlog/KAGConfig.json"), "KAGConfig.json");
        MenuApi::initialize();
        running_ = startAt("nav.ks", 12);
        auto owned = std::make_unique<ReplayLibrary>();
        library_ = owned.get();
        KagSound::setLibrary(std::move(owned));
        // Kestle (1) and "others" (27) heard, Yunn (2) switched off.
        common_.config.voiceonoff = (std::int64_t{1} << 1) | (std::int64_t{1} << 27);
        common_.config.charavoicelist[1] = 0.8f;
        BacklogManager& backlog = *BacklogManager::instance();
        backlog.setWrapFont(&node_, FixedAdvanceTextNode::kLineHeight, 0.0f);
        backlog.addVoice("callee.ks", "v_k_0001", 3);
        backlog.addText("callee.ks", "t1", "", 4);
        backlog.addText("nav.ks", "t2", "", 7);
        backlog.addVoice("nav.ks", "v_y_0003", 12);
        backlog.addText("nav.ks", "t3", "", 12);
        backlog.rebuildPages();
    }
    void TearDown() override
    {
        history_.stopVoice();
        KagSound::setLibrary(nullptr);
        MenuApi::initialize();
        mirel::app::krkrz::StoryFrameState::instance().reset();
        NavScenarioFixture::TearDown();
    }

    resident::InstalledTable lines_{"timeline_text", &mirel::app::gamedata::ResidentEpkPacks::timelineText, kLines};
    FixedAdvanceTextNode node_;
    MenuHistory history_;
    ReplayLibrary* library_ = nullptr;
    std::shared_ptr<Scenario> running_;
};

TEST_F(History, TwoVoicesReplayInOrder)
{
    ASSERT_TRUE(lines_.loaded());
    history_.open();
    BacklogManager& backlog = *BacklogManager::instance();
    ASSERT_EQ(backlog.pageCount(), 3u);
    EXPECT_EQ(backlog.pageEntry(0).voices, (std::vector<std::string>{"v_k_0001.fcd", "v_ky_0002.fcd"}))
        << "the text's inline voice follows the line's own";
    EXPECT_EQ(backlog.page(0).voiceRow, 0);
    EXPECT_EQ(backlog.page(1).voiceRow, -1) << "no voice";
    EXPECT_EQ(backlog.page(2).voiceRow, -1) << "its speaker is switched off";
    EXPECT_FALSE(history_.playVoice(1));
    EXPECT_FALSE(history_.playVoice(3));

    ASSERT_TRUE(history_.playVoice(0));
    EXPECT_EQ(library_->created, std::vector<std::string>{"v_k_0001.fcd 5"});
    const auto first = library_->sounds["v_k_0001.fcd"];
    EXPECT_EQ(first->calls, (std::vector<std::string>{"volume 0.4 0", "play 0x0"})) << "half Kestle's volume";
    history_.update(0.016f);
    EXPECT_EQ(library_->created.size(), 1u) << "the second waits while the first sounds";
    first->playing = false;
    history_.update(0.016f);
    EXPECT_EQ(library_->created, (std::vector<std::string>{"v_k_0001.fcd 5", "v_ky_0002.fcd 5"}));
    EXPECT_EQ(first->calls.back(), "stopImmediately");
    library_->sounds["v_ky_0002.fcd"]->playing = false;
    history_.update(0.016f);
    EXPECT_EQ(history_.replayRow(), -1) << "the row's voices are done";
    EXPECT_EQ(library_->created.size(), 2u);

    // Muting follows the speakers the key names.
    EXPECT_FALSE(MenuHistory::isVoiceMuted("v_ky_0002.fcd")) << "Kestle is heard";
    EXPECT_TRUE(MenuHistory::isVoiceMuted("v_y_0003.fcd"));
    EXPECT_FALSE(MenuHistory::isVoiceMuted("v_x_0004.fcd")) << "a stranger counts as others";
    EXPECT_TRUE(MenuHistory::isVoiceMuted("nokey.fcd"));

    // Pages built once are not wrapped again unless the language changes.
    const int measured = node_.measureCount();
    backlog.rebuildPages();
    EXPECT_EQ(node_.measureCount(), measured);
}

TEST_F(History, JumpToEarlierScenarioSwitchesFirst)
{
    history_.open();
    // A refused jump leaves the story alone.
    ASSERT_TRUE(history_.requestJump(2));
    EXPECT_FALSE(history_.requestJump(3)) << "no page";
    ASSERT_EQ(history_.jumpStep(), MenuHistory::kJumpConfirm);
    MenuApi::answer(MenuApi::objectIds().back(), 1);
    history_.update(0.016f);
    history_.update(0.016f);
    EXPECT_EQ(history_.jumpStep(), MenuHistory::kJumpIdle);
    EXPECT_EQ(Kag::jumpRequest(), nullptr);
    EXPECT_FALSE(history_.closeRequest);

    // Yes on a line of callee.ks: after the fade toward black the scenario
    // switches, then the line jump.
    mirel::app::vfx::VfxManager* vfx = mirel::app::vfx::VfxManager::create();
    ASSERT_TRUE(history_.requestJump(0));
    MenuApi::answer(MenuApi::objectIds().back(), 0);
    history_.update(0.016f);
    history_.update(0.016f);
    EXPECT_EQ(history_.jumpStep(), MenuHistory::kJumpFade) << "waits for the fade";
    EXPECT_EQ(Kag::jumpRequest(), nullptr);
    vfx->advanceFade(MenuHistory::kJumpFadeSeconds);
    for (int frame = 0; frame < 3 && history_.jumpStep() != MenuHistory::kJumpIdle; ++frame) {
        history_.update(0.016f);
    }
    mirel::app::vfx::VfxManager::destroy();
    EXPECT_EQ(history_.jumpStep(), MenuHistory::kJumpIdle);
    EXPECT_TRUE(history_.closeRequest);
    EXPECT_TRUE(mirel::app::krkrz::StoryFrameState::instance().backlogJump);
    ASSERT_NE(Kag::runningScenario(), nullptr);
    EXPECT_EQ(Kag::runningScenario()->ksname(), "callee.ks");
    const auto jump = std::dynamic_pointer_cast<mirel::app::krkrz::ToLineRequest>(Kag::jumpRequest());
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->line(), 3) << "the voice's line";
}

// A load keeps only where the reader is; the history then holds the
// loaded script's text up to that line, not the play the load replaced.
TEST_F(History, KeepsLinesReadBeforeTheSave)
{
    common_.context.kagsavedata = "{\"file\": \"nav.ks\", \"page\": 3, \"line\": 22, \"callstack\": []}";
    ASSERT_TRUE(mirel::app::krkrz::KAGSaveLoad::load());
    const std::shared_ptr<Scenario> loaded = Kag::runningScenario();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(Kag::jumpRequest(), nullptr);
    std::int32_t elapsed = 0;
    Kag::jumpRequest()->execute(*loaded, elapsed);
    // What the first page wait after the jump asks of it.
    BacklogManager& backlog = *BacklogManager::instance();
    backlog.updateFromTimeline();

    std::vector<std::string> texts;
    for (std::size_t i = 0; i < backlog.entryCount(); ++i) {
        EXPECT_EQ(backlog.entry(i).scenario, "nav.ks");
        texts.push_back(backlog.entry(i).textKey);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"the first page", "the second page", "more of the second page",
                                               "the third page"}));
}

TEST_F(History, BackAfter400msIgnored)
{
    history_.open();
    history_.onInputBegin();
    history_.update(0.399f);
    EXPECT_TRUE(history_.onInput(1, MenuBase::kInputBack));
    EXPECT_TRUE(history_.closeRequest);
    history_.closeRequest = false;

    history_.onInputBegin();
    history_.update(0.2f);
    history_.update(0.2f);
    EXPECT_FALSE(history_.onInput(1, MenuBase::kInputBack));
    EXPECT_FALSE(history_.closeRequest);
    EXPECT_FALSE(history_.onInput(0, MenuBase::kInputBack)) << "no press";
}

// The same backlog shown in the fixture's "history" layout: one list row a
// page, sized to its text, with the voice button of a replayable row.
class HistoryRows : public History {
protected:
    void SetUp() override
    {
        History::SetUp();
        input_ = fw::input::Input::createInstance();
        ASSERT_TRUE(input_->initialize());
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
        const Bytes bytes = readBytes(fixturePath("gui/history/history.gut"));
        layout_ = makeMenuWithLayerText(*manager_, files_.access, "history", std::string(bytes.begin(), bytes.end()));
        history_.storeLayout(layout_.get());
        history_.onLoaded();
    }
    // As the story frame opens it: the layout is set up once its opening
    // starts, after open.
    void openHistory()
    {
        history_.open();
        history_.attachLayout(layout_.get());
        // The fixed-width font keeps the wrap independent of installed fonts.
        BacklogManager::instance()->setWrapFont(&node_, FixedAdvanceTextNode::kLineHeight, 0.0f);
        BacklogManager::instance()->rebuildPages();
    }
    void TearDown() override
    {
        history_.onTerm();
        history_.releaseLayout();
        layout_ = MenuRef();
        manager_.reset();
        fw::input::Input::destroyInstance();
        History::TearDown();
    }

    tvn::gui::IGuiListComponent* list()
    {
        return MenuApi::findListNode(history_.findChild("menu_history"), "lst_history");
    }
    tvn::gui::GuiNode* row(std::int32_t index) { return list()->getItem(index)->getNode(); }
    tvn::gui::GuiNode* rowChild(std::int32_t index, const char* name) { return MenuApi::findNode(row(index), name); }
    float rowHeight(std::int32_t index) { return row(index)->getSize()[1]; }
    float textHeight(std::int32_t index)
    {
        float width = 0.0f;
        float height = 0.0f;
        rowChild(index, "txt_log")->asTextFace()->getTextSize(width, height, false);
        return height;
    }
    // A fresh press: released first, then pressed in the next frame.
    void pressKey(std::uint8_t code)
    {
        for (const bool down : {false, true}) {
            input_->endFrame();
            input_->keyboard().queueKey(code, down);
            input_->update(0.016f);
        }
    }

    fw::input::Input* input_ = nullptr;
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
};

TEST_F(HistoryRows, RowsFollowThePages)
{
    mirel::app::gamedata::flowdata::textWindowUncovered(common_) = 1;
    openHistory();
    EXPECT_EQ(mirel::app::gamedata::flowdata::textWindowUncovered(common_), 0) << "the history covers the text";
    ASSERT_EQ(list()->getItemCount(), MenuHistory::kHistoryListMax);
    EXPECT_EQ(history_.rowCount(), MenuHistory::kHistoryListMax);
    EXPECT_TRUE(layout_->isInputEnabled()) << "the set-up after open leaves the input on";
    history_.update(0.016f);

    // Three pages: three rows, the voice button only where a voice replays.
    BacklogManager& backlog = *BacklogManager::instance();
    const struct {
        std::int32_t row;
        bool shown;
        bool voice;
    } rows[] = {{0, true, true}, {1, true, false}, {2, true, false}, {3, false, false}, {99, false, false}};
    for (const auto& c : rows) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(row(c.row)->isVisibleIgnoringParent(), c.shown);
        if (c.shown) {
            EXPECT_EQ(rowChild(c.row, "voice")->isVisibleIgnoringParent(), c.voice);
            EXPECT_EQ(rowChild(c.row, "txt_log")->asTextFace()->getText(),
                      backlog.pageEntry(static_cast<std::size_t>(c.row)).wrappedText);
            EXPECT_EQ(rowChild(c.row, "focus")->isVisibleIgnoringParent(), c.row == 2) << "the cursor's mark";
        }
    }
    // The template's 10 above and 6 below the text; the last row 10 more.
    EXPECT_FLOAT_EQ(rowHeight(0), textHeight(0) + 16.0f);
    EXPECT_FLOAT_EQ(rowHeight(2), textHeight(2) + 26.0f);
    EXPECT_EQ(history_.selectedRow(), 2) << "the newest row selected";

    // A new line gets a row of its own, and the last row's margin moves on.
    backlog.addText("nav.ks", "t1", "", 14);
    backlog.rebuildPages();
    history_.update(0.016f);
    EXPECT_TRUE(row(3)->isVisibleIgnoringParent());
    EXPECT_FLOAT_EQ(rowHeight(2), textHeight(2) + 16.0f);
    EXPECT_FLOAT_EQ(rowHeight(3), textHeight(3) + 26.0f);
    EXPECT_EQ(history_.selectedRow(), 3);
    EXPECT_TRUE(rowChild(3, "focus")->isVisibleIgnoringParent()) << "the mark moved on with the cursor";
    EXPECT_FALSE(rowChild(2, "focus")->isVisibleIgnoringParent());

    // The row's voice button replays its own row; the back button closes.
    tvn::gui::IGuiButtonComponent* voice = rowChild(0, "voice")->asButtonFace();
    history_.onButtonClicked(voice, orlet::OlQID("btn_voice"), 0, 0);
    EXPECT_EQ(history_.replayRow(), 0);
    EXPECT_EQ(library_->created, std::vector<std::string>{"v_k_0001.fcd 5"});
    EXPECT_TRUE(rowChild(0, "voice_anim")->isVisibleIgnoringParent());
    history_.stopVoice();
    EXPECT_FALSE(rowChild(0, "voice_anim")->isVisibleIgnoringParent());
    history_.onButtonClicked(rowChild(1, "voice")->asButtonFace(), orlet::OlQID("btn_voice"), 0, 0);
    EXPECT_EQ(history_.replayRow(), -1) << "row 1 has no voice";
    EXPECT_FALSE(history_.closeRequest);
    history_.onButtonClicked(nullptr, orlet::OlQID("to_back"), 0, 0);
    EXPECT_TRUE(history_.closeRequest);

    history_.close(true);
    EXPECT_EQ(mirel::app::gamedata::flowdata::textWindowUncovered(common_), 1);

    // Closed, its layout torn down, and opened again: the new rows show the
    // same pages.
    history_.onTerm();
    history_.releaseLayout();
    openHistory();
    history_.update(0.016f);
    EXPECT_TRUE(row(3)->isVisibleIgnoringParent());
    EXPECT_FALSE(row(4)->isVisibleIgnoringParent());
    EXPECT_EQ(rowChild(3, "txt_log")->asTextFace()->getText(), backlog.pageEntry(3).wrappedText);
}

TEST_F(HistoryRows, RightArrowClosesWhileInputIsOn)
{
    openHistory();
    pressKey(MenuHistory::kRightArrowCode - 2);
    history_.update(0.016f);
    EXPECT_FALSE(history_.closeRequest) << "the Left arrow";
    layout_->setInputEnabled(false);
    pressKey(MenuHistory::kRightArrowCode);
    history_.update(0.016f);
    EXPECT_FALSE(history_.closeRequest) << "input off";
    layout_->setInputEnabled(true);
    pressKey(MenuHistory::kRightArrowCode);
    history_.update(0.016f);
    EXPECT_TRUE(history_.closeRequest);
}

// Up and Down, from the keys or the pad as the GUI's repeat word carries
// them, walk the cursor over the rows with pages, the focus sound on each
// move, the list scrolled to keep the cursor row in view.
TEST_F(HistoryRows, UpAndDownWalkTheCursor)
{
    BacklogManager& backlog = *BacklogManager::instance();
    // More rows than the list's frame holds.
    for (int line = 0; line < 40; ++line) {
        backlog.addText("nav.ks", line % 2 == 0 ? "t1" : "t2", "", 20 + line);
    }
    menusound::ScopedRecordingSounds sounds;
    openHistory();
    history_.update(0.016f);
    const auto last = static_cast<std::int32_t>(backlog.pageCount()) - 1;
    ASSERT_EQ(last, 42);
    ASSERT_EQ(history_.selectedRow(), last);
    sounds.take();
    tvn::gui::GuiTouchManager& touches = *manager_->getTouchManager();
    const std::uint32_t up = manager_->getUpInputMask(false, false, false);
    const std::uint32_t down = manager_->getDownInputMask(false, false, false);
    const auto press = [&](std::uint32_t mask) {
        touches.setRepeatMask(*manager_, mask);
        history_.update(0.016f);
        touches.setRepeatMask(*manager_, 0);
        history_.update(0.016f);
    };
    const auto focusSounds = [&] {
        const auto made = sounds.take();
        return std::count(made.begin(), made.end(), std::string("create se15_btnon.fcd 1"));
    };
    float bottomX = 0.0f;
    float bottomY = 0.0f;
    list()->getScrollPosition(bottomX, bottomY);

    const struct {
        const char* what;
        std::uint32_t mask;
        std::int32_t row;
        std::ptrdiff_t sounds;
    } steps[] = {
        {"up, the first move after the open's silent focus", up, last - 1, 1},
        {"down", down, last, 1},
        {"down past the newest row", down, last, 0},
        {"both at once", up | down, last, 0},
    };
    // The rows whose cursor mark shows.
    const auto marked = [&] {
        std::vector<std::int32_t> rows;
        for (std::int32_t row = 0; row <= last; ++row) {
            if (rowChild(row, "focus")->isVisibleIgnoringParent()) {
                rows.push_back(row);
            }
        }
        return rows;
    };
    EXPECT_EQ(marked(), std::vector<std::int32_t>{last}) << "at the open";
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        press(step.mask);
        EXPECT_EQ(history_.selectedRow(), step.row);
        EXPECT_EQ(focusSounds(), step.sounds);
        EXPECT_EQ(marked(), std::vector<std::int32_t>{step.row});
    }

    // Up to the oldest row: the list scrolls along and stops there.
    std::ptrdiff_t moves = 0;
    for (std::int32_t row = last; row > 0; --row) {
        press(up);
        moves += focusSounds();
    }
    EXPECT_EQ(history_.selectedRow(), 0);
    EXPECT_EQ(marked(), std::vector<std::int32_t>{0});
    EXPECT_EQ(moves, last);
    float topX = 0.0f;
    float topY = 0.0f;
    list()->getScrollPosition(topX, topY);
    EXPECT_LT(bottomY, 0.0f) << "the open showed the newest rows";
    EXPECT_FLOAT_EQ(topY, 0.0f) << "the oldest row scrolled into view";
    press(up);
    EXPECT_EQ(history_.selectedRow(), 0);
    EXPECT_EQ(focusSounds(), 0);

    // With the layout's input off (as while the jump's question is open)
    // the cursor stands.
    press(down);
    ASSERT_EQ(history_.selectedRow(), 1);
    layout_->setInputEnabled(false);
    press(down);
    EXPECT_EQ(history_.selectedRow(), 1);
}

} // namespace
} // namespace dravel::test::menus::history
