// The movie, sound and GUI test scenes.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../loader/LoaderTestData.h"
#include "CapturingSink.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundObject.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/frame/SceneState.h"
#include "game/app/frame/guitest/SubFrameGuiTest.h"
#include "game/app/frame/movietest/SubFrameMovieTest.h"
#include "game/app/frame/soundtest/SubFrameSoundTest.h"
#include "game/app/loader/Loader.h"

namespace mirel::app::frame {
namespace {

constexpr float kTestStep = 1.0f / 60.0f;

TEST(TestScenes, MovieTestRestoresPermission)
{
    loader::test::GameData data;
    auto loader = std::make_shared<loader::Loader>();
    loader::Loader::setInstance(loader);
    loader->enableDownloads();

    movietest::SubFrameMovieTest movie;
    EXPECT_EQ(movie.onInitialize(), 1);
    EXPECT_EQ(loader->downloadPermits(), 2);
    // No media manager plays anything here, so the wait for the end of the
    // movie ends at once: 0 -> 3 -> 4 -> 5, then exit code 1.
    const std::int32_t states[] = {3, 4, 5};
    for (const std::int32_t state : states) {
        EXPECT_EQ(movie.onUpdate(kTestStep), 0);
        EXPECT_EQ(movie.updateState(), state);
    }
    EXPECT_EQ(movie.onUpdate(kTestStep), 1);
    loader->abortDownloads();
    EXPECT_EQ(movie.onTerminate(), 1);
    EXPECT_EQ(loader->downloadPermits(), 1) << "the count is back where it was";
    EXPECT_FALSE(loader->downloadAbortRequested());
    loader::Loader::setInstance(nullptr);
}

TEST(TestScenes, TestScenesEndAsTheyShould)
{
    // The GUI test answers 0, 0, 1.
    guitest::SubFrameGuiTest gui;
    EXPECT_EQ(gui.onUpdate(kTestStep), 0);
    EXPECT_EQ(gui.onUpdate(kTestStep), 0);
    EXPECT_EQ(gui.onUpdate(kTestStep), 1);

    // Run by the root frame, the movie and GUI tests go back to scene 1,
    // which (with the debug top disabled) passes on to the title.
    MainFrame frame(1280, 720);
    // The title makes no frame here, so each test scene's runner stays free.
    frame.sceneFrames().setFactory(SCENE_TITLE, [] { return static_cast<FrameBase*>(nullptr); });
    for (const std::int32_t scene : {SCENE_MOVIE_TEST, SCENE_GUI_TEST}) {
        frame.setSceneState(scene);
        for (int i = 0; i < 8 && frame.sceneState() == scene; ++i) {
            EXPECT_EQ(frame.onUpdate(kTestStep), 0);
        }
        EXPECT_EQ(frame.sceneState(), SCENE_DEBUG_TOP) << scene;
        frame.onUpdate(kTestStep);
        EXPECT_EQ(frame.sceneTrail(), (std::vector<std::int32_t>{1, 3, 4})) << scene;
    }

    // Releases: an empty one is left to others, one with a point is taken.
    const std::int32_t xs[] = {4};
    const std::int32_t ys[] = {5};
    movietest::SubFrameMovieTest movie;
    soundtest::SubFrameSoundTest sound;
    EXPECT_FALSE(movie.onTouchEnd(xs, ys, 0, 0));
    EXPECT_FALSE(movie.inputSeen());
    EXPECT_TRUE(movie.onTouchEnd(xs, ys, 1, 0));
    EXPECT_TRUE(movie.inputSeen());
    EXPECT_FALSE(sound.onTouchEnd(xs, ys, 0, 0));
    EXPECT_TRUE(sound.onTouchEnd(xs, ys, 1, 0));
    EXPECT_TRUE(sound.inputSeen());
}

TEST(TestScenes, SoundTestPlaysItsEffectAndStays)
{
    dravel::test::ScopedLogThreshold debugLog(orlet::OlLogLevel::Debug);
    dravel::test::CapturingSink sink;
    const std::string bytes(64, 'x');
    tvn::sound::SoundManager* sounds = tvn::sound::SoundManager::createInstance(
        std::make_shared<tvn::sound::SoundResourceProviderMemory>(bytes.data(), bytes.size(), true), -1);
    ASSERT_NE(sounds, nullptr);
    ASSERT_EQ(sounds->doInitializeLoopback(48000), 1);
    {
        soundtest::SubFrameSoundTest test;
        EXPECT_EQ(test.onInitialize(), 1);
        EXPECT_EQ(test.onUpdate(kTestStep), 0);
        EXPECT_EQ(test.updateState(), 1);
        EXPECT_EQ(test.sound(), nullptr);
        EXPECT_EQ(test.onUpdate(kTestStep), 0);
        ASSERT_NE(test.sound(), nullptr);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!sink.contains("has resource") && std::chrono::steady_clock::now() < deadline) {
            EXPECT_EQ(test.onUpdate(kTestStep), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(sink.contains("has resource"));
        EXPECT_EQ(test.updateState(), 2);
        EXPECT_EQ(test.onTerminate(), 1);
    }
    tvn::sound::SoundManager::releaseInstance();
}

} // namespace
} // namespace mirel::app::frame
