// The ending scene's sub-frame on an in-memory GUI whose staff rolls pass
// their "end" label one second after they start (tests/fixtures/game/ending):
// the roll and music table with its UICONST timings, the skip of a roll seen
// before, the story song's stop, and what finishing leaves in the game data.
#include "game/app/frame/ending/SubFrameEnding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../../../fw/media/SoundTestSupport.h"
#include "../../../tvngui/GutTestFiles.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "CapturingSink.h"
#include "Fixtures.h"
#include "InstalledUiconst.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundObject.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/frame/SceneFlowData.h"
#include "game/app/frame/ending/EndingTable.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/KagMenuStandIn.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "game/app/vfx/VfxManager.h"
#include "hiscore/HiScore.h"
#include "tvn/gui/GuiNodeFactory.h"

namespace mirel::app::frame::ending {
namespace {

constexpr float kEndingDt = 1.0f / 30.0f;
// Far beyond any roll of the fixture (1 s, a 3 s hold, 1 s fades).
constexpr int kEndingMaxUpdates = 30 * 30;

struct EndingFixtureEnvironment : ::testing::Environment {
    void TearDown() override { tvn::gui::GuiNodeFactory::releaseInstance(); }
};
const auto* const kEndingEnvironment = ::testing::AddGlobalTestEnvironment(new EndingFixtureEnvironment);

// A story song as the main frame hands it over; without a mixer it plays
// nothing, so only who holds it can be seen.
std::shared_ptr<tvn::sound::SoundObject> storySong()
{
    return std::make_shared<tvn::sound::SoundObject>(
        std::weak_ptr<tvn::sound::Mixer>{}, tvn::sound::SoundResourceId{"bgm46.fcd"},
        std::vector<std::shared_ptr<tvn::sound::ISoundResourceProvider>>{}, 4, 0);
}

// The game main frame with a GUI manager over the fixture's six staff
// rolls, the two game-data roots and the sealed UICONST timings.
class Ending : public ::testing::Test {
protected:
    void SetUp() override
    {
        tvn::gui::GuiNodeFactory::createInstance();
        for (int n = 0; n < 6; ++n) {
            const std::string name = "endroll" + std::to_string(n);
            files_.access.files["/gui/frame/" + name + ".xml"] =
                "<MenuFile><menu><hLayer><layer>" + name + "</layer></hLayer></menu></MenuFile>";
            files_.access.files["/gui/layers/" + name + ".gut"] =
                dravel::test::readFixture("game/ending/gui/layers_cm/" + name + ".gut");
        }
        gui_->setRootPath("/gui", "");
        frame_.guiManager_ = gui_.get();
        frame_.sysMessageManager_ = sysmessage::SysMessageManager::create(gui_.get());
        common_.reset();
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        gamedata::zym::GameDataRoot::setInstance(&product_);
        hiscore::clearPendingAchievements();
        ownsEffects_ = vfx::VfxManager::instance() == nullptr;
        vfx::VfxManager::create();
    }
    void TearDown() override
    {
        if (ownsEffects_) {
            vfx::VfxManager::destroy();
        }
        hiscore::clearPendingAchievements();
        gamedata::zym::GameDataRoot::setInstance(nullptr);
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
        frame_.sysMessageManager_.reset();
        frame_.guiManager_ = nullptr;
        menu::MenuApi::clear();
    }

    void startEnding(std::int32_t ending, std::uint64_t seen = 0)
    {
        flowdata::endingNumber(common_) = ending;
        product_.system.seeend = seen;
        ending_ = std::make_unique<SubFrameEnding>();
        std::int32_t initialized = 0;
        for (int call = 0; call < 10 && (initialized = ending_->onInitialize()) == 0; ++call) {
            gui_->update(kEndingDt);
        }
        EXPECT_EQ(initialized, 1) << "start-up of ending " << ending;
    }
    // One game frame as the main frame runs it: the fade, the GUI, then the
    // sub-frame; its update result.
    std::int32_t step()
    {
        vfx::VfxManager::instance()->advanceFade(kEndingDt);
        gui_->update(kEndingDt);
        const std::int32_t result = ending_->onUpdate(kEndingDt);
        if (trail_.empty() || trail_.back() != ending_->updateState()) {
            trail_.push_back(ending_->updateState());
        }
        return result;
    }
    // Runs the scene to its end, pressing at the given elapsed times; the
    // update count, or -1 when it never ended.
    int runEnding(std::vector<float> pressesAt = {})
    {
        for (int update = 1; update <= kEndingMaxUpdates; ++update) {
            if (!pressesAt.empty() && ending_->elapsed() >= pressesAt.front()) {
                pressesAt.erase(pressesAt.begin());
                ending_->onTouchBegin(nullptr, nullptr, 0, 0);
            }
            if (step() == 1) {
                return update;
            }
        }
        return -1;
    }
    void terminate()
    {
        std::int32_t terminated = 0;
        for (int call = 0; call < 10 && (terminated = ending_->onTerminate()) == 0; ++call) {
        }
        EXPECT_EQ(terminated, 1);
        EXPECT_TRUE(ending_->loadedMenus().empty()) << "the roll's layout is unloaded";
    }

    dravel::test::ScopedMemoryFiles files_;
    dravel::test::ManagerPtr gui_ = dravel::test::makeInitializedManager();
    MainFrame frame_{1280, 720};
    dravel::test::InstalledUiconst uiconst_{DRAVEL_UICONST_ENDING_DIR};
    gamedata::cmn::GameDataRoot common_;
    gamedata::zym::GameDataRoot product_;
    std::unique_ptr<SubFrameEnding> ending_;
    std::vector<std::int32_t> trail_;
    bool ownsEffects_ = false;
};

TEST_F(Ending, RollBgmAndTimingKeysByEndingNumber)
{
    ASSERT_EQ(uiconst_.loadResult(), gamedata::ResidentEpk::kLoaded);
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // Start and stop are thirtieths of a second, the stop never after the
    // start; yunn_t has no keys at all; ending 6 uses roll 0's keys, never
    // the pelora_n rows.
    const struct {
        std::int32_t ending;
        std::int32_t roll;
        const char* bgm;
        EndingTiming timing;
        const char* achievement;
        std::uint64_t bit;
    } cases[] = {
        {0, 0, "bgm68.fcd", {0.8f, 0.5f, 1.5f}, "achievement_0002", 1u << 0},
        {1, 1, "bgm68.fcd", {0.6f, 0.6f, 0.5f}, "achievement_0001", 1u << 1},
        {2, 2, "bgm68.fcd", {0.0f, 0.0f, 0.0f}, nullptr, 1u << 2},
        {3, 3, "bgm68.fcd", {0.4f, 0.2f, 1.0f}, "achievement_0005", 1u << 3},
        {4, 4, "bgm76.fcd", {0.7f, 0.3f, 2.0f}, "achievement_0019", 1u << 4},
        {5, 5, "bgm44.fcd", {0.0f, 0.0f, 0.0f}, nullptr, 1u << 5},
        {6, 0, "bgm68.fcd", {0.8f, 0.5f, 1.5f}, "achievement_0004", 1u << 6},
        {63, 0, "bgm68.fcd", {0.8f, 0.5f, 1.5f}, nullptr, std::uint64_t{1} << 63},
        {64, 0, "bgm68.fcd", {0.8f, 0.5f, 1.5f}, nullptr, 0},
        {-1, 0, "bgm68.fcd", {0.8f, 0.5f, 1.5f}, nullptr, 0},
        {kMin, 0, "bgm68.fcd", {0.8f, 0.5f, 1.5f}, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        const std::int32_t roll = staffRollIndex(c.ending);
        EXPECT_EQ(roll, c.roll);
        EXPECT_STREQ(endingRoll(roll).bgmFile, c.bgm);
        const EndingTiming timing = readEndingTiming(roll);
        EXPECT_FLOAT_EQ(timing.bgmStart, c.timing.bgmStart);
        EXPECT_FLOAT_EQ(timing.prevBgmEnd, c.timing.prevBgmEnd);
        EXPECT_FLOAT_EQ(timing.prevBgmFade, c.timing.prevBgmFade);
        EXPECT_STREQ(endingAchievement(c.ending), c.achievement);
        EXPECT_EQ(seenBit(c.ending), c.bit);
    }
}

TEST_F(Ending, OpensTheRollOfItsNumberWithItsMusic)
{
    dravel::test::ScopedLogThreshold infoLog{orlet::OlLogLevel::Info};
    dravel::test::CapturingSink sink;
    startEnding(4);
    step();
    EXPECT_TRUE(sink.contains("onOpenMenu : endroll4"));
    EXPECT_EQ(ending_->endBgmName(), "bgm76.fcd");
    EXPECT_EQ(ending_->updateState(), SubFrameEnding::kRolling);
    terminate();
}

TEST_F(Ending, SeenRollSkippedByPress)
{
    // A press during the roll skips a roll seen before; an unseen roll keeps
    // the press only until the roll ends, holds, and waits for another; the
    // interim roll is never skipped early.
    const struct {
        std::int32_t ending;
        std::uint64_t seen;
        std::vector<float> presses;
        std::vector<std::int32_t> trail;
    } cases[] = {
        {0, 1u << 0, {0.5f}, {1, 3, 5, 6, 8, 9, 0}},
        {0, 0, {0.5f, 6.0f}, {1, 2, 3, 5, 6, 8, 9, 0}},
        {6, 1u << 6, {0.5f}, {1, 3, 5, 6, 8, 9, 0}},
        {6, 1u << 0, {0.5f, 6.0f}, {1, 2, 3, 5, 6, 8, 9, 0}},
        {5, 1u << 5, {0.5f, 6.0f}, {1, 2, 3, 5, 6, 8, 9, 0}},
        {64, ~std::uint64_t{0}, {0.5f, 6.0f}, {1, 2, 3, 5, 6, 8, 9, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        trail_.clear();
        startEnding(c.ending, c.seen);
        ASSERT_GT(runEnding(c.presses), 0);
        EXPECT_EQ(trail_, c.trail);
        if (c.trail[1] == SubFrameEnding::kHoldAfterRoll) {
            // Not before the second press.
            EXPECT_GE(ending_->elapsed(), 6.0f);
        } else {
            EXPECT_LT(ending_->elapsed(), 1.0f + 1.0f);
        }
        terminate();
    }
}

TEST_F(Ending, RollHeldPausedUntilTheSceneStarts)
{
    // The layout opens during start-up; its roll must not run before the
    // scene's first update resumes it.
    startEnding(1);
    for (int frame = 0; frame < 60; ++frame) {
        gui_->update(kEndingDt);
    }
    float rollStart = -1.0f;
    for (int update = 0; update < 90 && ending_->updateState() != SubFrameEnding::kHoldAfterRoll; ++update) {
        step();
        if (rollStart < 0.0f && ending_->updateState() == SubFrameEnding::kRolling) {
            rollStart = ending_->elapsed();
        }
    }
    ASSERT_EQ(ending_->updateState(), SubFrameEnding::kHoldAfterRoll);
    EXPECT_NEAR(ending_->elapsed() - rollStart, 1.0f, 3.0f * kEndingDt);
    terminate();
}

TEST_F(Ending, AnEndedRollWaitsForAPress)
{
    startEnding(1);
    for (int update = 0; update < 30 * 8; ++update) {
        ASSERT_EQ(step(), 0);
    }
    EXPECT_EQ(ending_->updateState(), SubFrameEnding::kWaitPress);
    ending_->onTouchBegin(nullptr, nullptr, 0, 0);
    EXPECT_GT(runEnding(), 0);
    terminate();
}

TEST_F(Ending, NoticeRulesForEndingsZeroAndTwo)
{
    // Notice 1 for a first kestle ending; notice 2 for the first of the two
    // yunn endings only. The seen bit is set after the rules looked.
    const struct {
        std::int32_t ending;
        std::uint64_t seenBefore;
        std::uint8_t notice1;
        std::uint8_t notice2;
    } cases[] = {
        {0, 0, 0, 1},       {0, 1u << 2, 0, 0}, {0, 1u << 0, 0, 0}, {2, 0, 0, 1}, {2, 1u << 0, 0, 0},
        {2, 1u << 2, 0, 0}, {1, 0, 1, 0},       {1, 1u << 1, 0, 0}, {3, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ending << " after " << c.seenBefore);
        flowdata::newRouteNotice1(product_) = 0;
        flowdata::newRouteNotice2(product_) = 0;
        startEnding(c.ending, c.seenBefore);
        ASSERT_GT(runEnding({0.5f, 6.0f}), 0);
        EXPECT_EQ(flowdata::newRouteNotice1(product_), c.notice1);
        EXPECT_EQ(flowdata::newRouteNotice2(product_), c.notice2);
        EXPECT_EQ(product_.system.seeend, c.seenBefore | (std::uint64_t{1} << c.ending));
        terminate();
    }
}

TEST_F(Ending, FinishingUnlocksTheEndingsAchievementOnly)
{
    const struct {
        std::int32_t ending;
        std::vector<std::string> achievements;
        std::uint64_t seenAfter;
    } cases[] = {
        {6, {"achievement_0004"}, 1u << 6},
        {4, {"achievement_0019"}, 1u << 4},
        {2, {}, 1u << 2},
        // Numbers outside 0-63 show roll 0 and leave nothing behind.
        {64, {}, 0},
        {-3, {}, 0},
        {std::numeric_limits<std::int32_t>::max(), {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        hiscore::clearPendingAchievements();
        startEnding(c.ending);
        EXPECT_EQ(ending_->staffRollIndex(), staffRollIndex(c.ending));
        ASSERT_GT(runEnding({0.5f, 6.0f}), 0);
        EXPECT_EQ(hiscore::pendingAchievements(), c.achievements);
        EXPECT_EQ(product_.system.seeend, c.seenAfter);
        terminate();
    }
}

TEST_F(Ending, StorySongStopsAtItsTime)
{
    // The stop counts from the first update; kestle's stop (1 s) is lowered
    // to its music's start (0.6 s); yunn_t has no keys and stops at once.
    const struct {
        std::int32_t ending;
        float stopAfter;
    } cases[] = {{0, 0.5f}, {1, 0.6f}, {2, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        std::shared_ptr<tvn::sound::SoundObject> song = storySong();
        frame_.setHandoverSound(song);
        startEnding(c.ending);
        float stoppedAt = -1.0f;
        for (int update = 0; update < 30 && stoppedAt < 0.0f; ++update) {
            step();
            if (frame_.handoverSound_ == nullptr) {
                stoppedAt = ending_->elapsed();
            }
        }
        EXPECT_GT(stoppedAt, c.stopAfter);
        EXPECT_LE(stoppedAt, c.stopAfter + 2.0f * kEndingDt);
        EXPECT_EQ(song.use_count(), 1) << "the frame let go of the song";
        ASSERT_GT(runEnding({0.5f, 6.0f}), 0);
        terminate();
    }
}

// The playbacks the loopback mixer started: "name category".
std::mutex endingPlaysMutex;
std::vector<std::string> endingPlays;

void recordEndingPlay(int, const tvn::sound::SoundResourceId& id, tvn::sound::SoundCategory category, bool, float,
                      float, float, float)
{
    const std::lock_guard<std::mutex> lock(endingPlaysMutex);
    endingPlays.push_back(id.name + " " + std::to_string(category));
}

std::vector<std::string> endingPlaysSoFar(tvn::sound::SoundManager& sounds)
{
    tvn::sound::test::render(sounds, 0.05);
    const std::lock_guard<std::mutex> lock(endingPlaysMutex);
    return endingPlays;
}

TEST_F(Ending, EndMusicStartsItsTimeAfterTheRollStarts)
{
    // Roll 4's music starts 0.7 s into the roll, in the menu music category.
    struct LoopbackSounds {
        ~LoopbackSounds() { tvn::sound::SoundManager::releaseInstance(); }
    } const releaseSounds;
    tvn::sound::SoundManager* sounds = tvn::sound::SoundManager::createInstance(tvn::sound::test::tone(1.0), -1);
    ASSERT_EQ(sounds->doInitializeLoopback(tvn::sound::test::kRate), 1);
    endingPlays.clear();
    sounds->setPlayCallback(&recordEndingPlay);
    startEnding(4);
    step();
    ASSERT_EQ(ending_->updateState(), SubFrameEnding::kRolling);
    const float musicAt = ending_->elapsed() + 0.7f;
    while (ending_->elapsed() + kEndingDt < musicAt) {
        step();
    }
    EXPECT_TRUE(endingPlaysSoFar(*sounds).empty());
    step();
    step();
    EXPECT_EQ(endingPlaysSoFar(*sounds), std::vector<std::string>{"bgm76.fcd 4"});
    ASSERT_GT(runEnding({1.0f, 6.0f}), 0);
    terminate();
}

TEST_F(Ending, ASongStillHeldIsReleasedWhenTheSceneEnds)
{
    // Roll 6 stops the song at 0.5 s; a seen roll skipped at once leaves
    // state 1 before.
    std::shared_ptr<tvn::sound::SoundObject> song = storySong();
    frame_.setHandoverSound(song);
    startEnding(6, 1u << 6);
    ASSERT_GT(runEnding({0.1f}), 0);
    EXPECT_LT(ending_->elapsed(), 1.5f);
    EXPECT_EQ(song.use_count(), 2) << "the main frame still holds it; the scene flow drops it";
    terminate();
}

TEST_F(Ending, FadeLockKeptUntilTheRollStarts)
{
    frame_.fadeLocked_ = true;
    startEnding(0);
    EXPECT_TRUE(frame_.fadeLocked_);
    step();
    EXPECT_FALSE(frame_.fadeLocked_);
    terminate();
}

} // namespace
} // namespace mirel::app::frame::ending
