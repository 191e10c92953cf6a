// The sound manager's life and hooks: the null device opens and shuts down
// resumably, played sounds are heard and outlive their pointers, bad data
// gives silence and one log line, and the play callback comes from the
// mixer thread with the sound's id, category and volume.
#include <AL/alc.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "SoundTestSupport.h"
#include "dravel/fw/debug/EventTrace.h"

namespace tvn::sound {
namespace {

using test::memoryProvider;
using test::rms;
using test::tone;
using test::toneFcd;

// Records the sounds reported as made.
class CreatedSounds final : public dravel::fw::debug::EventObserver {
public:
    void onSoundCreated(std::string_view file, std::int32_t category) override
    {
        // File and category go into one string, so a single comparison covers both.
        created.push_back(std::string(file) + " " + std::to_string(category));
    }
    std::vector<std::string> created;
};

TEST(SoundManagerDevice, NullDeviceOpensAndShutsDownResumably)
{
    // CI chooses OpenAL Soft's null device; a developer's machine may have none.
    setenv("ALSOFT_DRIVERS", "null", 0);
    CreatedSounds observer;
    dravel::fw::debug::setEventObserver(&observer);
    EXPECT_EQ(SoundManager::getInstance(), nullptr);
    SoundManager* manager = SoundManager::createInstance(tone(1.0), -1);
    EXPECT_EQ(SoundManager::getInstance(), manager);
    // The second call gets other arguments, yet it returns the existing manager.
    EXPECT_EQ(SoundManager::createInstance(nullptr, 4), manager) << "one instance per process";
    EXPECT_EQ(manager->create(SoundResourceId{"se/a.ogg"}, 1), nullptr) << "no device yet: nothing plays";

    // A rate of 0 is refused with a negative result, and the refusal must not stand in the way of
    // the valid call that follows.
    EXPECT_LT(manager->doInitialize(0), 0);
    ASSERT_GT(manager->doInitialize(48000), 0);
    EXPECT_NE(alcGetCurrentContext(), nullptr) << "the context is left current for the movie player";
    EXPECT_NE(manager->create(SoundResourceId{"se/a.ogg"}, 1), nullptr);
    // Category 8 gives no sound although the device is open by now. Of the three attempts to
    // create a sound only the middle one succeeds, so the observer must hold exactly one entry.
    EXPECT_EQ(manager->create(SoundResourceId{"se/b.ogg"}, 8), nullptr);
    // The manager's side was given the address of a local object, so it is withdrawn before that
    // object goes out of scope.
    dravel::fw::debug::setEventObserver(nullptr);
    EXPECT_EQ(observer.created, std::vector<std::string>{"se/a.ogg 1"}) << "only a sound really made is reported";

    // 0 while the mixer thread stops, as often as it takes.
    int result = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The result is stored inside the condition, so the check after the loop sees the last answer.
    // The deadline keeps a mixer thread that never stops from hanging the test; the result is then
    // still 0 and the check fails.
    while ((result = manager->doTerminate()) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(result, 0);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    EXPECT_FALSE(manager->isStarted());
    SoundManager::releaseInstance();
    EXPECT_EQ(SoundManager::getInstance(), nullptr);
}

using SoundManagerLoopback = test::LoopbackTest;

TEST_F(SoundManagerLoopback, PlaysOnAfterThePointerIsDroppedUntilItsEnd)
{
    auto sound = manager_->create(SoundResourceId{"se/tone.ogg"}, 1);
    ASSERT_NE(sound, nullptr);
    sound->play({0x22, 0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(sound->isActive());
    // This was the test's only pointer, so from here on the sound lives only by what the manager
    // holds.
    sound.reset();
    EXPECT_GT(rms(render(0.4)), 0.2);
    EXPECT_GT(rms(render(0.4)), 0.2) << "still playing after its pointer is gone";
    render(0.4); // the one-second tone ends within this
    // By now 1.2 s have been rendered, 0.2 s more than the tone lasts, which leaves time for
    // queued output to drain. With nothing left to mix the samples are exact zeros, so no
    // tolerance is needed.
    EXPECT_EQ(rms(render(0.2)), 0.0);
}

// The callback has no parameter for a context, so its lines go into globals, and the mutex covers
// a call from another thread.
std::mutex g_logMutex;
std::vector<std::string> g_logLines;

void collectLine(const char* line)
{
    std::lock_guard lock(g_logMutex);
    g_logLines.emplace_back(line);
}

std::vector<std::string> takeLines()
{
    std::lock_guard lock(g_logMutex);
    // Taking and emptying happen under one lock, so no line is lost between them and each call
    // returns only what came since the last.
    return std::exchange(g_logLines, {});
}

TEST_F(SoundManagerLoopback, BadDataGivesSilenceAndOneLogLine)
{
    manager_->setDebugLogCallback(collectLine);
    manager_->enableDebugLog(true);
    auto bad = toneFcd(0.5);
    bad[0] = 'X';
    auto cut = toneFcd(0.5);
    cut.resize(cut.size() / 2);
    // Tried before the manager's own provider, so the name is served bad.
    manager_->addResourceProvider(memoryProvider(bad));

    struct Case {
        std::shared_ptr<SoundObject> sound;
        const char* line;
    };
    // Both sounds are created without complaint; bad data comes to light only once they play. The
    // second is made straight from a provider and has no name to log.
    const Case cases[] = {
        {manager_->create(SoundResourceId{"se/bad.ogg"}, 1), "tvn::sound: se/bad.ogg: not an .fcd file"},
        {manager_->create(memoryProvider(cut), 1), "tvn::sound: (unnamed): Ogg stream cut short"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.sound, nullptr);
        c.sound->play({0x02, 0.0f, 0.0f, 0.0f});
        EXPECT_EQ(rms(render(0.2)), 0.0) << c.line;
        EXPECT_FALSE(c.sound->isActive()) << c.line;
        // Comparing the whole list also catches a repeated line or one left over from the other
        // sound.
        EXPECT_EQ(takeLines(), std::vector<std::string>{c.line});
    }

    manager_->enableDebugLog(false);
    // This sound logged a line when it was played above and the callback is still set, so only the
    // switch can keep the list empty.
    cases[0].sound->play({0x02, 0.0f, 0.0f, 0.0f});
    render(0.2);
    EXPECT_TRUE(takeLines().empty()) << "the log is off";
    manager_->setDebugLogCallback(nullptr);
}

// The defaults for calls, serial, name, category, loops, volume and fade all differ from what the
// test expects, so a callback that never came cannot pass for a right one.
struct PlayRecord {
    int calls = 0;
    int serial = 0;
    std::string name;
    SoundCategory category = -1;
    bool loops = false;
    float volume = -1.0f;
    float fadeIn = -1.0f;
    std::thread::id thread;
};
std::mutex g_playMutex;
PlayRecord g_played;

void recordPlay(int serial, const SoundResourceId& id, SoundCategory category, bool loops, float volume, float fadeIn,
                float, float)
{
    std::lock_guard lock(g_playMutex);
    // The old count is read before the assignment replaces the whole record. The thread id is
    // taken here because the callback runs on its caller's thread.
    g_played = {g_played.calls + 1, serial, id.name, category, loops, volume, fadeIn, std::this_thread::get_id()};
}

TEST_F(SoundManagerLoopback, PlayCallbackComesFromTheMixerThread)
{
    {
        // The record outlives the case: a repeated run starts it afresh.
        std::lock_guard lock(g_playMutex);
        g_played = {};
    }
    manager_->setPlayCallback(recordPlay);
    manager_->setCategoryVolume(5, 0.5f);
    auto voice = manager_->create(SoundResourceId{"voice/v01.ogg"}, 5);
    ASSERT_NE(voice, nullptr);
    voice->setVolume(0.5f, 0.0f);
    voice->play({0x06, 0.1f, 0.3f, 0.0f});
    render(0.1);
    {
        // Locked only after rendering, and in a block of its own: held across a render, the lock
        // would make the mixer thread wait in recordPlay.
        std::lock_guard lock(g_playMutex);
        EXPECT_EQ(g_played.calls, 1);
        EXPECT_GT(g_played.serial, 0);
        EXPECT_EQ(g_played.name, "voice/v01.ogg");
        EXPECT_EQ(g_played.category, 5);
        EXPECT_TRUE(g_played.loops) << "0x04 loops even a file without loop points";
        // The callback is given the product of the category's volume and the sound's own, 0.5 *
        // 0.5 = 0.25.
        EXPECT_FLOAT_EQ(g_played.volume, 0.25f);
        EXPECT_FLOAT_EQ(g_played.fadeIn, 0.1f);
        // A default id would differ from this thread's too, so this says something only together
        // with the call count above.
        EXPECT_NE(g_played.thread, std::this_thread::get_id());
    }

    manager_->setPlayCallback(nullptr);
    play(0.5, 1, 0x22);
    // Gives the mixer time to start the sound; without it the unchanged count would prove nothing.
    render(0.1);
    std::lock_guard lock(g_playMutex);
    EXPECT_EQ(g_played.calls, 1) << "a removed callback is not called";
}

} // namespace
} // namespace tvn::sound
