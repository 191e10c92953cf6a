// The media library calls the story's sound tags and the game frames make:
// the master gain and the level held at 1, play flags, volume ramps,
// category speeds, stopping, holding, preloading and the diagnostic dump,
// heard on a loopback device.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../../../fw/media/SoundTestSupport.h"

// A namespace of its own: unity batches join this file with the library's
// sound suites.
namespace tvn::sound::storycalls {
namespace {

using test::rms;
using test::tone;

// Output already queued when something changes is still heard; this much
// rendering drains it.
constexpr double kQueued = 0.1;

// Shared by the tests below: manager_ and render() come from the loopback base, so sounds are
// heard only as far as a test renders. Each test changes a setting, renders kQueued seconds to get
// past output queued earlier, and then measures.
class StorySoundCalls : public test::LoopbackTest {
protected:
    // The loudness of a one-second tone right after it starts.
    double level(const std::shared_ptr<SoundObject>& sound)
    {
        // The order matters: the first drain keeps the start of the tone out of the measurement,
        // the next 0.2 s are measured, and the drain after the stop keeps this tone's tail out of
        // whatever the caller measures next.
        sound->play({kPlayFileLoop, 0.0f, 0.0f, 0.0f});
        render(kQueued);
        const double heard = rms(render(0.2));
        sound->stopImmediately();
        render(kQueued);
        return heard;
    }
};

TEST_F(StorySoundCalls, MasterGainClampedAtOutput)
{
    // The game's master of 2 and a new sound's volume of 0.5 give full level.
    const double full = level(manager_->create(tone(1.0), 6));
    // Every ratio below is divided by this level, so a silent device has to end the test here.
    ASSERT_GT(full, 0.3);

    struct Case {
        float master;
        float category;
        float volume; // < 0: a new sound's own
        double ratio;
    };
    // The expected ratio is the clamped master times category times volume, held at 1. For a
    // master of 9 and a category of 0.25 the master counts as 2, giving 0.5; without that limit
    // 2.25 would be held at 1 and the ratio would be 1.
    const Case cases[] = {
        {2.0f, 1.0f, 1.0f, 1.0},  // 2 x 1 x 1 is held at 1
        {1.0f, 1.0f, -1.0f, 0.5}, // a new sound starts at 0.5
        {1.0f, 1.0f, 1.0f, 1.0},  {2.0f, 0.5f, 0.5f, 0.5},
        {0.5f, 1.0f, 1.0f, 0.5},  {9.0f, 0.25f, 1.0f, 0.5}, // the master stops at 2
        {-1.0f, 1.0f, 1.0f, 0.0},
    };
    for (const Case& c : cases) {
        manager_->setMasterVolume(c.master);
        manager_->setCategoryVolume(6, c.category);
        auto sound = manager_->create(tone(1.0), 6);
        // A negative volume in the table means setVolume is not called, which leaves the sound at
        // its starting volume.
        if (c.volume >= 0.0f) {
            sound->setVolume(c.volume, 0.0f);
        }
        EXPECT_NEAR(level(sound) / full, c.ratio, 0.03)
            << "master " << c.master << " category " << c.category << " volume " << c.volume;
    }
}

// The tone lasts 0.3 s and 0.6 s are rendered, so a sound played once has ended by the time it is
// checked, while a looping one is still active and audible. Of the three flag values only 0x3 has
// the lowest bit set, and only it repeats.
TEST_F(StorySoundCalls, PlayFlagsOfMusicEffectsAndVoices)
{
    struct Case {
        std::uint32_t flags;
        bool repeats;
    };
    for (const Case c : {Case{0x2, false}, Case{0x3, true}, Case{0x42, false}}) {
        auto sound = manager_->create(tone(0.3), 5);
        sound->play({c.flags, 0.0f, 0.0f, 0.0f});
        render(0.6);
        EXPECT_EQ(sound->isActive(), c.repeats) << "flags " << c.flags;
        EXPECT_EQ(rms(render(0.2)) > 0.1, c.repeats) << "flags " << c.flags;
        sound->stopImmediately();
        // Checked before any further rendering: the sound must become inactive in the call itself,
        // even though queued output may still be heard until the drain below.
        EXPECT_FALSE(sound->isActive()) << "flags " << c.flags << ": stopped at once";
        render(kQueued);
    }
}

TEST_F(StorySoundCalls, VolumeRampsOverItsSeconds)
{
    auto sound = manager_->create(tone(2.0), 6);
    // Silence is set with a ramp of 0 seconds before play, so the later ramp is known to start
    // from 0.
    sound->setVolume(0.0f, 0.0f);
    sound->play({kPlayFileLoop, 0.0f, 0.0f, 0.0f});
    render(kQueued);
    // The ramp runs for 0.5 s. The early window covers the first 0.1 s after the call and the late
    // one 0.4 to 0.6 s, so a volume that jumped at once would make both equally loud and fail the
    // 0.4 factor.
    sound->setVolume(0.5f, 0.5f);
    const double early = rms(render(0.1));
    render(0.3);
    const double late = rms(render(0.2));
    EXPECT_GT(early, 0.0);
    EXPECT_LT(early, 0.4 * late) << "a quarter of the way up";
    EXPECT_GT(late, 0.3);
}

// Both sounds start together and are rendered for the same time, so the ratio of their playing
// times is the ratio of their speeds. At double speed 0.5 s of output uses about 1 s of the 3 s
// tone, so neither sound wraps round and upsets the ratio.
TEST_F(StorySoundCalls, CategorySpeedMovesOnlyItsCategory)
{
    manager_->setCategorySpeed(6, 2.0f);
    auto effect = manager_->create(tone(3.0), 6);
    auto voice = manager_->create(tone(3.0), 5);
    effect->play({kPlayFileLoop, 0.0f, 0.0f, 0.0f});
    voice->play({kPlayFileLoop, 0.0f, 0.0f, 0.0f});
    render(0.5);
    EXPECT_NEAR(effect->getCurrentPlayingTime() / voice->getCurrentPlayingTime(), 2.0f, 0.1f);
}

TEST_F(StorySoundCalls, SuspendAndResumeWithAndWithoutFade)
{
    auto sound = manager_->create(tone(3.0), 6);
    sound->play({kPlayFileLoop, 0.0f, 0.0f, 0.0f});
    render(0.2);

    // Without a fade the playing state changes in the call itself, and once the queue is drained
    // the output is exactly zero, not merely quiet.
    sound->suspend(false);
    EXPECT_FALSE(sound->isPlaying());
    render(kQueued);
    EXPECT_EQ(rms(render(0.1)), 0.0);
    sound->resume(false);
    EXPECT_TRUE(sound->isPlaying());
    render(kQueued);
    EXPECT_GT(rms(render(0.1)), 0.3);

    // With a fade, output 0.1 to 0.15 s after the call must still be audible, and output from 0.45
    // s on must be exactly zero.
    sound->suspend(true);
    render(kQueued);
    const double falling = rms(render(0.05));
    render(0.3);
    EXPECT_GT(falling, 0.0) << "a faded hold is still heard at first";
    EXPECT_EQ(rms(render(0.1)), 0.0);
}

// A provider over a tone whose reads wait until the test opens it, counting
// the reads it served.
class GatedProvider : public ISoundResourceProvider {
public:
    GatedProvider() : bytes_(test::toneFcd(0.5)) {}
    std::int32_t getSize(const SoundResourceId& id) override
    {
        // The size is answered without waiting for the gate, and without the lock because bytes_
        // does not change after construction. Every name but "absent" gets the same tone.
        return id.name == "absent" ? -1 : std::int32_t(bytes_.size());
    }
    std::int32_t readData(const SoundResourceId&, std::int32_t offset, void* buffer, std::int32_t size) override
    {
        std::unique_lock lock(mutex_);
        // Waiting releases the mutex, so open() and reads() can still get in while a read is held
        // back. The predicate also lets reads pass straight through once the gate has been opened.
        opened_.wait(lock, [this] { return open_; });
        // Counted after the gate, so a read that is still held back does not show in reads().
        ++reads_;
        // The last read may be short: with 100 bytes left and 4096 asked for, 100 are copied and
        // returned.
        const auto count = std::min<std::int32_t>(size, std::int32_t(bytes_.size()) - offset);
        std::copy_n(bytes_.data() + offset, count, static_cast<std::uint8_t*>(buffer));
        return count;
    }
    void open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        // More than one read may be held back, so all waiters are woken; the gate is never closed
        // again.
        opened_.notify_all();
    }
    int reads() const
    {
        std::lock_guard lock(mutex_);
        return reads_;
    }

private:
    std::vector<std::uint8_t> bytes_;
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    int reads_ = 0;
};

// Polls every millisecond and gives up after ten seconds, so a load that never finishes fails the
// caller's assertion instead of hanging the run. The condition is tested before the deadline, so
// one that already holds returns true at once.
template <class Condition>
bool waitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST_F(StorySoundCalls, DataLoadsInTheBackgroundAndPreloadsAreShared)
{
    auto provider = std::make_shared<GatedProvider>();
    manager_->addResourceProvider(provider);

    auto sound = manager_->create(SoundResourceId{"bgm01.fcd"}, 4);
    manager_->loadRequest(SoundResourceId{"se01_decide.fcd"});
    // The gate is still shut, so the data cannot have arrived and these two checks do not depend
    // on thread timing.
    EXPECT_FALSE(sound->hasResource());
    EXPECT_FALSE(sound->isReady());
    provider->open();
    ASSERT_TRUE(waitFor([&] { return sound->hasResource(); }));
    EXPECT_TRUE(sound->isReady());
    sound->play({kPlayFileLoop, 0.0f, 0.0f, 0.0f});
    render(kQueued);
    EXPECT_GT(rms(render(0.2)), 0.3) << "played from the data in memory";
    sound->stopImmediately();

    // The preloaded sound is read once, however many sounds use it.
    ASSERT_TRUE(waitFor([&] { return provider->reads() == 2; }));
    // The two reads are one for the music and one for the preloaded effect. The count is kept so
    // that any further read shows up.
    const int reads = provider->reads();
    auto first = manager_->create(SoundResourceId{"se01_decide.fcd"}, 1);
    auto second = manager_->create(SoundResourceId{"se01_decide.fcd"}, 1);
    EXPECT_TRUE(first->hasResource());
    EXPECT_TRUE(second->hasResource());
    // Gives a stray background read time to be counted before the number is compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(provider->reads(), reads);

    // Released and unused, it is read again when next needed.
    manager_->unloadRequest(SoundResourceId{"se01_decide.fcd"});
    // The sounds are dropped as well as the preload request, so nothing in this test still uses
    // the data when the third sound asks for it.
    first.reset();
    second.reset();
    auto third = manager_->create(SoundResourceId{"se01_decide.fcd"}, 1);
    ASSERT_TRUE(waitFor([&] { return third->isReady(); }));
    EXPECT_GT(provider->reads(), reads);

    // Data nobody has: ready, without a resource.
    manager_->removeResourceProvider(provider.get());
    SoundManager::releaseInstance();
    // The same provider now goes in at creation. Its gate is already open, so no load waits on it.
    manager_ = SoundManager::createInstance(provider, -1);
    ASSERT_EQ(manager_->doInitializeLoopback(test::kRate), 1);
    auto absent = manager_->create(SoundResourceId{"absent"}, 6);
    // Ready means that loading is over, not that data was found: the provider answers a size of -1
    // for this name, and the sound still becomes ready.
    ASSERT_TRUE(waitFor([&] { return absent->isReady(); }));
    EXPECT_FALSE(absent->hasResource());
}

// The callback takes only the line and no context, so the lines are collected in a global.
std::vector<std::string> g_lines;
void keepLine(const char* line)
{
    g_lines.emplace_back(line);
}

TEST_F(StorySoundCalls, DumpListsVolumesPreloadsAndSounds)
{
    // The global outlives a single test, so lines kept by an earlier run in the same process are
    // dropped first.
    g_lines.clear();
    manager_->enableDebugLog(true);
    manager_->setDebugLogCallback(keepLine);
    manager_->setCategoryVolume(4, 0.25f);
    manager_->loadRequest(SoundResourceId{"se02_cancel.fcd"});
    auto music = manager_->create(SoundResourceId{"bgm68.fcd"}, 4);
    music->play({kPlayFileLoop, 0.0f, 0.0f, 0.0f});
    render(kQueued);
    manager_->dump();
    manager_->setDebugLogCallback(nullptr);
    manager_->enableDebugLog(false);

    auto has = [](const std::string& text) {
        // Lines are searched for a part of their text, so anything the log puts before or after it
        // does not matter.
        return std::any_of(g_lines.begin(), g_lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    // The master is not set in this test, so 2 is the level the fixture starts with.
    EXPECT_TRUE(has("dump: master 2, started"));
    EXPECT_TRUE(has("dump: category 4 volume 0.25 speed 1"));
    EXPECT_TRUE(has("dump: preloaded se02_cancel.fcd"));
    EXPECT_TRUE(has("dump: sound bgm68.fcd category 4 playing"));
}

} // namespace
} // namespace tvn::sound::storycalls
