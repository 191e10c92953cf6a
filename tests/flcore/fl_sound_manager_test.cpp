// The sound manager: channels join from the next update, ended ones leave
// (told "soundComplete" only when they listen), the dispose steps drop ended
// channels silently, and stop-all fades out what plays with its trace line
// unless "sound_play_log" is off.
#include "dravel/flcore/fl_sound_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../fl/FlEventLog.h"
#include "CapturingSink.h"
#include "dravel/flcore/fl_trace.h"
#include "dravel/fw/config/DravelConfig.h"

namespace dravel::test {
namespace {

using fl::flash::media::FLSoundChannel_impl;
using fl::flash::media::FLSoundHolder;
using flcore::fl_sound_manager_impl;
namespace DravelConfig = fw::util::DravelConfig;

// A sound that plays while its flag says so and records every stop's fade.
class FakeSound final : public FLSoundHolder {
public:
    FakeSound(std::string path, std::int32_t category) : FLSoundHolder(std::move(path), category, nullptr) {}
    bool isPlaying() const override { return active; }

    // Tests clear this to end the sound; the manager learns of it through isPlaying().
    bool active = true;
    std::vector<float> stops;

protected:
    // Only records the fade and leaves active alone, so a stopped fake goes on playing until the
    // test says otherwise.
    void stopObject(float fade) override { stops.push_back(fade); }
};

// Keeps the sound within reach after the channel is handed over, so a test can still end it. The
// channel pointer here counts as one use.
struct Channel {
    std::shared_ptr<FakeSound> sound;
    flcore::fl_shared_ptr<FLSoundChannel_impl> channel;
};

Channel makeChannel(std::string path = "se/click.fcd", std::int32_t category = 1)
{
    auto sound = std::make_shared<FakeSound>(std::move(path), category);
    return {sound, flcore::fl_make_shared<FLSoundChannel_impl>(sound)};
}

// The sample's application section with "sound_play_log" as given; empty
// for none.
class SoundLogSetting {
public:
    // The unload has to come before the load, because load() keeps a document that is already
    // there. With "off" the text becomes a zym2 section holding "sound_play_log: off"; with no
    // value nothing is loaded and the default applies.
    explicit SoundLogSetting(const std::string& value)
    {
        DravelConfig::setAppSectionName("zym2");
        DravelConfig::unload();
        if (!value.empty()) DravelConfig::load("zym2 {\nsound_play_log: " + value + "\n}\n");
    }
    // The configuration is process-wide, so it is cleared again for the tests that follow.
    ~SoundLogSetting()
    {
        DravelConfig::unload();
        DravelConfig::setAppSectionName("");
    }
};

TEST(FlSounds, EndedChannelsLeaveTellingOnlyListeners)
{
    fl_sound_manager_impl manager;
    FlEventLog log;
    Channel heard = makeChannel();
    Channel unheard = makeChannel();
    listen(*heard.channel, fl::flash::events::FLEvent_impl::kSoundComplete, log.listener("heard"));
    manager.addChannel(heard.channel);
    manager.addChannel(unheard.channel);
    // Both end before the manager has taken them in, so the single update below has to add them
    // and drop them again.
    heard.sound->active = unheard.sound->active = false;
    EXPECT_EQ(manager.activeCount(), 0u) << "pending until the next update";
    manager.update();
    EXPECT_EQ(log.names(), std::vector<std::string>{"heard"});
    EXPECT_EQ(manager.activeCount(), 0u);
    // The one use left is the test's own Channel.
    EXPECT_EQ(unheard.channel.use_count(), 1) << "the manager released it";

    // A channel without a holder never plays.
    manager.addChannel(flcore::fl_make_shared<FLSoundChannel_impl>(nullptr));
    Channel playing = makeChannel();
    manager.addChannel(playing.channel);
    manager.update();
    // Of the two channels added, the one without a holder has left in the same update and only the
    // playing one remains.
    EXPECT_EQ(manager.activeCount(), 1u);
}

TEST(FlSounds, DisposeStepsWaitForFadingSounds)
{
    fl_sound_manager_impl manager;
    FlEventLog log;
    Channel fading = makeChannel();
    Channel ended = makeChannel();
    ended.sound->active = false;
    listen(*ended.channel, fl::flash::events::FLEvent_impl::kSoundComplete, log.listener("ended"));
    manager.addChannel(fading.channel);
    manager.addChannel(ended.channel);
    // No update() ran before this, so the step itself takes in the waiting channels: ended is
    // dropped, fading stays, and the answer is false until nothing plays.
    EXPECT_FALSE(manager.disposeStep()) << "the fading sound still plays";
    EXPECT_EQ(manager.activeCount(), 1u);
    fading.sound->active = false;
    EXPECT_TRUE(manager.disposeStep());
    // The channel of ended has a listener that an update would have called.
    EXPECT_TRUE(log.heard.empty()) << "disposal tells no channel";
}

TEST(FlSounds, StopAllFadesAndTracesBySetting)
{
    // Lets debug lines through; otherwise the first case would see no trace whatever the setting.
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    fl::createTraceStreams();
    struct Case {
        const char* setting;
        // As the log receives them, each with its line end.
        std::vector<std::string> traced;
    };
    const Case cases[] = {
        {"", {"Stop sound [SE] path=\"se/click.fcd\"\n", "Stop sound [category(7)] path=\"x.fcd\"\n"}},
        {"off", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // Made before the manager and destroyed after it, so the setting holds for the manager's
        // whole life.
        SoundLogSetting setting(c.setting);
        fl_sound_manager_impl manager;
        Channel se = makeChannel();
        Channel other = makeChannel("x.fcd", 7);
        Channel silent = makeChannel();
        // Ended before the update, so it has left the list by the time of stopAll() and must see
        // no stop.
        silent.sound->active = false;
        for (const Channel* channel : {&se, &other, &silent}) manager.addChannel(channel->channel);
        manager.update();
        // Created after the update, so it catches only the lines of stopAll().
        CapturingSink log;
        manager.stopAll();
        // The setting decides the lines alone: with "off" there are none, yet both playing sounds
        // are stopped with the same fade of 0.1.
        EXPECT_EQ(log.texts(), c.traced);
        EXPECT_EQ(se.sound->stops, std::vector<float>{0.1f});
        EXPECT_EQ(other.sound->stops, std::vector<float>{0.1f});
        EXPECT_TRUE(silent.sound->stops.empty());
        // Asked directly, a sound that is not playing returns false and never reaches
        // stopObject(), whose record stays empty.
        EXPECT_FALSE(silent.sound->stopSound(0.1f)) << "nothing playing, nothing stopped";
    }
    fl::destroyTraceStreams();
}

TEST(FlSounds, CategoryNames)
{
    // Values 0 to 5 have names. Anything outside, negative ones included, is written with its
    // number, which is why category 7 is traced as "category(7)" in the test above.
    const std::pair<std::int32_t, const char*> names[] = {{0, "NA"},          {1, "SE"},           {2, "ENV"},
                                                          {3, "MOVIE"},       {4, "BGM"},          {5, "VOICE"},
                                                          {6, "category(6)"}, {-1, "category(-1)"}};
    for (const auto& [category, name] : names) EXPECT_EQ(FLSoundHolder::categoryName(category), name);
}

} // namespace
} // namespace dravel::test
