// The system sounds: read from the data root once, played by number, at
// most once per 0.01 s of the dialog clock, silent while suspended.
#include "dravel/fw/media/SystemSound.h"

#include <gtest/gtest.h>

#include <string>

#include "SoundTestSupport.h"
#include "TempDir.h"
#include "dravel/fw/util/EnginePaths.h"
#include "fw/util/RootFrameSwitches.h"

namespace dravel::test {
namespace {

using Sound = fw::media::SystemSound;

// Builds a data root where numbers 1 and 2 share one 0.05 s tone. The sound manager is created and
// initialized before the sounds are loaded.
class SystemSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto tone = tvn::sound::test::toneFcd(0.05);
        const std::string bytes(tone.begin(), tone.end());
        dir_.write("data/.dravel/sound/se/01.fcd", bytes);
        dir_.write("data/.dravel/sound/se/02.fcd", bytes);
        // No third file: that number stays silent.
        fw::util::EnginePaths::setDataDirectory(dir_.path().string());
        manager_ = tvn::sound::SoundManager::createInstance(tvn::sound::test::tone(0.05), -1);
        ASSERT_GT(manager_->doInitialize(tvn::sound::test::kRate), 0);
        Sound::clock = 0.0f;
        Sound::load();
        // Puts a full second between loading and a test's first play, far more than the 0.01 s
        // limit.
        Sound::clock = 1.0f;
    }
    void TearDown() override
    {
        tvn::sound::SoundManager::releaseInstance();
        fw::util::EnginePaths::clearDataDirectory();
        Sound::clock = 0.0f;
    }

    TempDir dir_;
    tvn::sound::SoundManager* manager_ = nullptr;
};

TEST_F(SystemSound, OncePer10ms)
{
    EXPECT_TRUE(Sound::play(1));
    EXPECT_FALSE(Sound::play(1)) << "the same sound within 0.01 s";
    EXPECT_TRUE(Sound::play(2)) << "another number in the same frame";
    // The clock is now about 1.005, inside the window. The next step makes it about 1.015, which
    // is 0.015 s after the accepted play at 1.0.
    Sound::clock += 0.005f;
    EXPECT_FALSE(Sound::play(1));
    Sound::clock += 0.01f;
    EXPECT_TRUE(Sound::play(1));
}

TEST_F(SystemSound, OnlyLoadedNumbersWhileAwake)
{
    EXPECT_FALSE(Sound::play(0));
    EXPECT_FALSE(Sound::play(4));
    EXPECT_FALSE(Sound::play(3)) << "its file was missing";
    // The answer is stored and checked after leaving, so the suspension spans just this one call.
    fw::util::enterSuspend();
    const bool whileSuspended = Sound::play(1);
    fw::util::leaveSuspend();
    EXPECT_FALSE(whileSuspended);
    // Moves well past the 0.01 s limit, so a refusal here could not be blamed on it.
    Sound::clock += 1.0f;
    EXPECT_TRUE(Sound::play(1)) << "after resuming";
}

} // namespace
} // namespace dravel::test
