// The history over the backlog's pages: the voice rows and their replay in
// order at the speaker's volume, the jump back to a row (switching scenario
// first), and the guard on the back input.
#include "game/app/menu/MenuHistory.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../gamedata/InstalledTable.h"
#include "../krkrz/NavScenarioFixture.h"
#include "FakeStorySound.h"
#include "FixedAdvanceTextNode.h"
#include "game/app/fw/backlog/BacklogManager.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/module/KagJumpRequests.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/vfx/VfxManager.h"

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

} // namespace
} // namespace dravel::test::menus::history
