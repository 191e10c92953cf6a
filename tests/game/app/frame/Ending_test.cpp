// The ending scene's sub-frame on an in-memory GUI whose staff rolls pass
// their "end" label one second after they start (tests/fixtures/game/ending):
// the roll and music table with its UICONST timings, the skip of a roll seen
// before, the story song's stop, and what finishing leaves in the game data.
#include "StartStoryBot.h"
#include "game/app/frame/ending/SubFrameEnding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

#include "../../../fw/media/SoundTestSupport.h"
#include "../../../tvngui/GutTestFiles.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "CapturingSink.h"
#include "Fixtures.h"
#include "InstalledUiconst.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/input/KeyboardDevice.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundObject.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/frame/ending/EndingTable.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "RecordingTimeline.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "game/app/vfx/VfxFrameRead.h"
#include "game/app/vfx/VfxManager.h"
#include "hiscore/HiScore.h"
#include "../../../../tvngui/src/node/GuiNodeFactory.h"

namespace mirel::app::frame::ending {
namespace {

constexpr float kEndingDt = 1.0f / 30.0f;
// Far beyond any roll of the fixture (1 s, a 3 s hold, 1 s fades).
constexpr int kEndingMaxUpdates = 30 * 30;

struct EndingFixtureEnvironment : ::testing::Environment {
    void TearDown() override { tvn::gui::GuiNodeFactory::releaseInstance(); }
};
const auto* const kEndingEnvironment = ::testing::AddGlobalTestEnvironment(new EndingFixtureEnvironment);

// A loopback mixer for the tests that listen to how the story song ends.
class EndingLoopbackSounds {
public:
    EndingLoopbackSounds()
        : sounds_(tvn::sound::SoundManager::createInstance(tvn::sound::test::tone(1.0), -1)),
          ready_(sounds_->doInitializeLoopback(tvn::sound::test::kRate) == 1)
    {
    }
    ~EndingLoopbackSounds() { tvn::sound::SoundManager::releaseInstance(); }
    EndingLoopbackSounds(const EndingLoopbackSounds&) = delete;
    EndingLoopbackSounds& operator=(const EndingLoopbackSounds&) = delete;

    bool ready() const { return ready_; }
    // A looping story song, already heard.
    std::shared_ptr<tvn::sound::SoundObject> playingSong()
    {
        std::shared_ptr<tvn::sound::SoundObject> song = sounds_->create(tvn::sound::test::tone(3.0), 4);
        if (song != nullptr) {
            song->play({tvn::sound::kPlayFileLoop, 0.0f, 0.0f, 0.0f});
            tvn::sound::test::render(*sounds_, 0.1);
        }
        return song;
    }
    // A song stopped just now ends at once for fade 0, else is still heard
    // shortly before `fade` seconds of output and gone shortly after.
    void expectEndsOver(const tvn::sound::SoundObject& song, float fade)
    {
        // Output queued before the stop is still rendered first.
        constexpr double kQueued = 0.1;
        if (fade == 0.0f) {
            EXPECT_FALSE(song.isActive()) << "stopped without a fade";
            return;
        }
        tvn::sound::test::render(*sounds_, fade - 0.1);
        EXPECT_TRUE(song.isActive()) << "still fading";
        tvn::sound::test::render(*sounds_, 0.2 + kQueued);
        EXPECT_FALSE(song.isActive()) << "faded out";
    }

private:
    tvn::sound::SoundManager* sounds_;
    bool ready_;
};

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
        menu::MenuApi::initialize();
    }

    void startEnding(std::int32_t ending, std::uint64_t seen = 0)
    {
        gamedata::flowdata::endingNumber(common_) = ending;
        product_.system.seeend = seen;
        ending_ = std::make_unique<SubFrameEnding>();
        std::int32_t initialized = 0;
        for (int call = 0; call < 10 && (initialized = ending_->onInitialize()) == 0; ++call) {
            gui_->update(kEndingDt);
        }
        EXPECT_EQ(initialized, 1) << "start-up of ending " << ending;
    }
    // One game frame as the main frame runs it: the fade, the GUI, the
    // sub-frame, then the draw; the sub-frame's update result.
    std::int32_t step()
    {
        vfx::VfxManager::instance()->advanceFade(kEndingDt);
        gui_->update(kEndingDt);
        const std::int32_t result = ending_->onUpdate(kEndingDt);
        if (trail_.empty() || trail_.back() != ending_->updateState()) {
            trail_.push_back(ending_->updateState());
        }
        vfx::VfxManager::instance()->onEndFrame({0, 0, 4, 4});
        vfx::VfxManager::instance()->drawFade();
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
    // The roll's end holds its picture 3 s, then waits for a press.
    startEnding(1);
    float holdFrom = -1.0f;
    float holdTo = -1.0f;
    for (int update = 0; update < 30 * 8; ++update) {
        ASSERT_EQ(step(), 0);
        if (holdFrom < 0.0f && ending_->updateState() == SubFrameEnding::kHoldAfterRoll) {
            holdFrom = ending_->elapsed();
        }
        if (holdTo < 0.0f && ending_->updateState() == SubFrameEnding::kRollDone) {
            holdTo = ending_->elapsed();
        }
    }
    ASSERT_GE(holdFrom, 0.0f);
    ASSERT_GE(holdTo, 0.0f);
    EXPECT_GT(holdTo - holdFrom, 3.0f - 1e-4f);
    EXPECT_LE(holdTo - holdFrom, 3.0f + kEndingDt + 1e-4f);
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
        gamedata::flowdata::newRouteNotice1(product_) = 0;
        gamedata::flowdata::newRouteNotice2(product_) = 0;
        startEnding(c.ending, c.seenBefore);
        ASSERT_GT(runEnding({0.5f, 6.0f}), 0);
        EXPECT_EQ(gamedata::flowdata::newRouteNotice1(product_), c.notice1);
        EXPECT_EQ(gamedata::flowdata::newRouteNotice2(product_), c.notice2);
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
    // to its music's start (0.6 s); yunn_t has no keys and stops at once
    // without a fade.
    EndingLoopbackSounds sounds;
    ASSERT_TRUE(sounds.ready());
    const struct {
        std::int32_t ending;
        float stopAfter;
        float fade;
    } cases[] = {{0, 0.5f, 1.5f}, {1, 0.6f, 0.5f}, {2, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        std::shared_ptr<tvn::sound::SoundObject> song = sounds.playingSong();
        ASSERT_NE(song, nullptr);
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
        sounds.expectEndsOver(*song, c.fade);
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
    // state 1 before. Finishing fades it out over 1 s, and the main frame
    // must not keep the stopped song either.
    EndingLoopbackSounds sounds;
    ASSERT_TRUE(sounds.ready());
    std::shared_ptr<tvn::sound::SoundObject> song = sounds.playingSong();
    ASSERT_NE(song, nullptr);
    frame_.setHandoverSound(song);
    startEnding(6, 1u << 6);
    ASSERT_GT(runEnding({0.1f}), 0);
    EXPECT_LT(ending_->elapsed(), 1.5f);
    EXPECT_EQ(frame_.handoverSound_, nullptr);
    EXPECT_EQ(song.use_count(), 1) << "neither the scene nor the main frame holds it";
    sounds.expectEndsOver(*song, 1.0f);
    terminate();
}

TEST_F(Ending, FadeLockKeptUntilTheRollStarts)
{
    // With the lock (the story handed over its song) no fade-in starts;
    // without it the scene fades in from black.
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked);
        vfx::VfxManager::instance()->resetFade();
        frame_.fadeLocked_ = locked;
        startEnding(0);
        const vfx::VfxManager::Fade& fade = vfx::VfxManager::instance()->fade();
        EXPECT_EQ(fade.inverted, !locked);
        EXPECT_FLOAT_EQ(fade.duration, locked ? 0.0f : 0.25f);
        EXPECT_EQ(frame_.fadeLocked_, locked);
        step();
        EXPECT_FALSE(frame_.fadeLocked_);
        terminate();
    }
}

TEST_F(Ending, InterimRollHandsItsLastPictureOn)
{
    // A screen captured before roll 5 fades out over the roll's first
    // second; after the hold the roll captures its last picture for the
    // story, unlocks the in-game keys and fades to black over it.
    input::GameKeyMap::create(nullptr);
    struct DropKeyMap {
        ~DropKeyMap() { input::GameKeyMap::destroy(); }
    } const dropKeyMap;
    input::GameKeyMap::instance()->inGameLock = 1;
    // Captures without GL: a grey frame, a texture that only wraps a name.
    vfx::VfxManager& effects = *vfx::VfxManager::instance();
    effects.setPixelReader([](int, int, int width, int height) {
        return std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 128);
    });
    effects.setTextureMaker([](orlet::dw::OlRefPtr<orlet::dw::OlTexture>& holder, const std::uint8_t*, int width,
                               int height) { orlet::dw::OlTexture::wrapGlTexture(holder, 1, width, height); });
    effects.releaseCapture();
    effects.setSplitDrawing(false);
    effects.requestCapture();
    effects.onEndFrame({0, 0, 4, 4});
    ASSERT_TRUE(effects.hasCapture());
    startEnding(5, 1u << 5);
    step();
    ASSERT_EQ(ending_->updateState(), SubFrameEnding::kRolling);
    const float rollStart = ending_->elapsed();
    int rampUpdates = 0;
    while (ending_->updateState() == SubFrameEnding::kRolling && rampUpdates < 60) {
        step();
        ++rampUpdates;
        const float intoRoll = ending_->elapsed() - rollStart;
        EXPECT_NEAR(effects.captureAlpha(), intoRoll < 1.0f ? 1.0f - intoRoll : 0.0f, 1e-4f) << intoRoll;
    }
    EXPECT_GE(rampUpdates, 25) << "the roll lasts about a second";
    EXPECT_NEAR(effects.captureAlpha(), 0.0f, 2.0f * kEndingDt);
    ASSERT_GT(runEnding(), 0) << "the new capture arrives";
    EXPECT_EQ(trail_, (std::vector<std::int32_t>{1, 2, 3, 4, 7, 9, 0}));
    EXPECT_TRUE(effects.hasCapture()) << "kept for the story";
    EXPECT_TRUE(effects.isSplitDrawing());
    EXPECT_FLOAT_EQ(effects.captureAlpha(), 1.0f);
    EXPECT_EQ(input::GameKeyMap::instance()->inGameLock, 0);
    EXPECT_FALSE(vfx::VfxManager::instance()->fade().inverted);
    EXPECT_FLOAT_EQ(vfx::VfxManager::instance()->fade().duration, 1.0f);
    effects.setSplitDrawing(false);
    effects.releaseCapture();
    effects.setPixelReader(vfx::readFrame);
    effects.setTextureMaker(vfx::makeCaptureTexture);
    terminate();
}

// What asks for a skip, held for one update.
enum class EndingSkipSource { action6, action7, storyBot, recorder };

class EndingSkips : public Ending {
protected:
    static constexpr std::uint8_t kAction6Key = 10;
    static constexpr std::uint8_t kAction7Key = 11;

    void SetUp() override
    {
        Ending::SetUp();
        input_ = dravel::fw::input::Input::createInstance();
        input_->initialize();
        std::vector<dravel::fw::input::KeyAction> actions(input::GameKeyMap::kActionCount);
        for (dravel::fw::input::KeyAction& action : actions) {
            action.value = 1;
        }
        actions[6].codes[0] = kAction6Key;
        actions[7].codes[0] = kAction7Key;
        input_->setActionTable(actions);
    }
    void TearDown() override
    {
        dravel::test::stopStoryBot();
        recording_.reset();
        dravel::fw::input::Input::destroyInstance();
        Ending::TearDown();
    }
    void hold(EndingSkipSource source, bool on)
    {
        switch (source) {
        case EndingSkipSource::action6:
        case EndingSkipSource::action7:
            input_->endFrame();
            input_->keyboard().queueKey(source == EndingSkipSource::action6 ? kAction6Key : kAction7Key, on);
            input_->update(kEndingDt);
            break;
        case EndingSkipSource::storyBot:
            if (on) {
                dravel::test::startStoryBot();
            } else {
                dravel::test::stopStoryBot();
            }
            break;
        case EndingSkipSource::recorder:
            if (on) {
                recording_.emplace();
            } else {
                recording_.reset();
            }
            break;
        }
    }

    dravel::fw::input::Input* input_ = nullptr;
    std::optional<dravel::test::RecordingTimeline> recording_;
};

TEST_F(EndingSkips, SourcesByStateReplayAndSeen)
{
    // During the roll (state 1) a skip leaves only a seen roll, and action 7
    // counts only in a replay; once the roll ended (state 5) every source
    // but action 7 starts the fade out.
    using Source = EndingSkipSource;
    const struct {
        Source source;
        std::int32_t state;
        std::uint8_t playModeFlags;
        bool seen;
        std::int32_t after;
    } cases[] = {
        {Source::action6, 1, 0, true, SubFrameEnding::kRollDone},
        {Source::action6, 1, 0, false, SubFrameEnding::kRolling},
        {Source::action6, 1, 2, true, SubFrameEnding::kRollDone},
        {Source::action6, 1, 2, false, SubFrameEnding::kRolling},
        {Source::action7, 1, 0, true, SubFrameEnding::kRolling},
        {Source::action7, 1, 0, false, SubFrameEnding::kRolling},
        {Source::action7, 1, 2, true, SubFrameEnding::kRollDone},
        {Source::action7, 1, 2, false, SubFrameEnding::kRolling},
        {Source::storyBot, 1, 0, true, SubFrameEnding::kRollDone},
        {Source::storyBot, 1, 0, false, SubFrameEnding::kRolling},
        {Source::recorder, 1, 0, true, SubFrameEnding::kRollDone},
        {Source::recorder, 1, 0, false, SubFrameEnding::kRolling},
        {Source::action6, 5, 0, true, SubFrameEnding::kFadeOut},
        {Source::action6, 5, 0, false, SubFrameEnding::kFadeOut},
        {Source::action6, 5, 2, true, SubFrameEnding::kFadeOut},
        {Source::action6, 5, 2, false, SubFrameEnding::kFadeOut},
        {Source::action7, 5, 0, true, SubFrameEnding::kWaitPress},
        {Source::action7, 5, 0, false, SubFrameEnding::kWaitPress},
        {Source::action7, 5, 2, true, SubFrameEnding::kWaitPress},
        {Source::action7, 5, 2, false, SubFrameEnding::kWaitPress},
        {Source::storyBot, 5, 0, false, SubFrameEnding::kFadeOut},
        {Source::recorder, 5, 0, false, SubFrameEnding::kFadeOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << static_cast<int>(c.source) << " state " << c.state << " flags "
                                        << int{c.playModeFlags} << " seen " << c.seen);
        gamedata::flowdata::playModeFlags(common_) = c.playModeFlags;
        startEnding(0, c.seen ? 1u : 0u);
        for (int update = 0; update < kEndingMaxUpdates && ending_->updateState() != c.state; ++update) {
            step();
        }
        ASSERT_EQ(ending_->updateState(), c.state);
        hold(c.source, true);
        step();
        hold(c.source, false);
        EXPECT_EQ(ending_->updateState(), c.after);
        terminate();
    }
}

} // namespace
} // namespace mirel::app::frame::ending
