// What the mixer makes of the playing sounds, heard on the loopback device:
// category volumes, stops with and without a fade, suspending, voice
// ducking, speed and rate conversion, and the channel limit.
#include <gtest/gtest.h>

#include <cstdint>

#include "SoundTestSupport.h"

namespace tvn::sound {
namespace {

using test::rms;
using test::tone;

// Output already queued when something changes is still heard; this much
// rendering drains it (four buffers of 1024 frames, with room to spare).
constexpr double kQueued = 0.1;

using SoundMixing = test::LoopbackTest;

TEST_F(SoundMixing, CategoryVolumeZeroSilencesItsSounds)
{
    manager_->setCategoryVolume(4, 0.0f);
    auto music = play(3.0, 4, 0x02);
    EXPECT_EQ(rms(render(0.3)), 0.0);
    EXPECT_TRUE(music->isPlaying());

    manager_->setCategoryVolume(4, 1.0f);
    render(kQueued);
    EXPECT_GT(rms(render(0.2)), 0.3);
}

TEST_F(SoundMixing, StopEndsAtOnceOrAfterItsFade)
{
    auto now = play(3.0, 1, 0x04);
    render(0.2);
    now->stop(0.0f);
    EXPECT_FALSE(now->isActive()) << "ended when stop returns";
    render(kQueued);
    EXPECT_EQ(rms(render(0.2)), 0.0);

    auto faded = play(3.0, 1, 0x04);
    render(0.2);
    faded->stop(0.5f);
    render(0.2);
    EXPECT_TRUE(faded->isActive()) << "still fading";
    const double fading = rms(render(0.1));
    EXPECT_GT(fading, 0.0);
    EXPECT_LT(fading, 0.3);
    render(0.3 + kQueued);
    EXPECT_FALSE(faded->isActive());
    EXPECT_EQ(rms(render(0.1)), 0.0);
}

TEST_F(SoundMixing, SuspendHoldsTheSoundWhereItIs)
{
    auto sound = play(3.0, 1, 0x02);
    render(0.3);
    const float at = sound->getCurrentPlayingTime();
    EXPECT_GT(at, 0.2f);

    manager_->suspend();
    EXPECT_TRUE(manager_->isSuspended());
    EXPECT_EQ(rms(render(0.3)), 0.0) << "a minimised window hears nothing";
    EXPECT_NEAR(sound->getCurrentPlayingTime(), at, 0.1f);
    manager_->resume();
    EXPECT_GT(rms(render(0.2)), 0.3);

    sound->suspend(false);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_TRUE(sound->isActive());
    render(kQueued);
    const float held = sound->getCurrentPlayingTime();
    EXPECT_EQ(rms(render(0.2)), 0.0);
    EXPECT_EQ(sound->getCurrentPlayingTime(), held);
    sound->resume(false);
    render(kQueued);
    EXPECT_GT(rms(render(0.2)), 0.3);
}

TEST_F(SoundMixing, VoicesDuckTheOtherSounds)
{
    manager_->setVoiceAutoDuckingMode(true, 0.25f);
    // The voice is mixed at category volume 0: it ducks without adding sound.
    manager_->setCategoryVolume(5, 0.0f);
    struct Case {
        std::uint32_t flags;
        double ratio;
    };
    for (const Case c : {Case{0x02, 0.25}, Case{0x22, 1.0}}) {
        auto music = play(3.0, 4, c.flags);
        render(kQueued);
        const double alone = rms(render(0.2));
        auto voice = play(3.0, 5, 0x02);
        render(0.4); // the queue, then the 0.2 s slide
        EXPECT_NEAR(rms(render(0.2)) / alone, c.ratio, 0.03) << "flags " << c.flags;
        voice->stop(0.0f);
        render(0.4);
        EXPECT_NEAR(rms(render(0.2)) / alone, 1.0, 0.03) << "flags " << c.flags;
        manager_->reset();
        EXPECT_FALSE(music->isActive());
        render(kQueued);
    }
}

TEST_F(SoundMixing, SpeedAndSampleRateMoveThePlayingTime)
{
    auto normal = play(3.0, 1, 0x02);
    auto fast = manager_->create(tone(3.0), 1);
    fast->setSpeed(2.0f);
    fast->play({0x02, 0.0f, 0.0f, 0.0f});
    // A 22050 Hz sound is converted to the device's rate, not played fast.
    auto converted = manager_->create(tone(3.0, 22050), 1);
    converted->play({0x02, 0.0f, 0.0f, 0.0f});
    render(0.2);
    const float normalFrom = normal->getCurrentPlayingTime();
    const float fastFrom = fast->getCurrentPlayingTime();
    const float convertedFrom = converted->getCurrentPlayingTime();
    EXPECT_GT(normalFrom, 0.0f);
    render(1.0);
    // The mixer runs up to a queue ahead of the output and may mix a buffer
    // between two readings, so the times agree to a few hundredths.
    const float normalMoved = normal->getCurrentPlayingTime() - normalFrom;
    EXPECT_NEAR(normalMoved, 1.0f, 0.15f);
    EXPECT_NEAR((fast->getCurrentPlayingTime() - fastFrom) / normalMoved, 2.0f, 0.1f);
    EXPECT_NEAR((converted->getCurrentPlayingTime() - convertedFrom) / normalMoved, 1.0f, 0.05f);
}

TEST_F(SoundMixing, PastTheChannelLimitTheLowestLayerGivesWay)
{
    start(2); // two sounds at once
    auto make = [&](std::int32_t layer) {
        auto sound = manager_->create(tone(3.0), 1);
        sound->setLayer(layer);
        sound->play({0x02, 0.0f, 0.0f, 0.0f});
        return sound;
    };
    auto high = make(5);
    auto low = make(1);
    auto middle = make(3);
    render(0.05);
    EXPECT_TRUE(high->isActive());
    EXPECT_FALSE(low->isActive());
    EXPECT_TRUE(middle->isActive());

    manager_->setHalfChannelMode(true);
    render(0.05);
    EXPECT_TRUE(high->isActive());
    EXPECT_FALSE(middle->isActive());
}

} // namespace
} // namespace tvn::sound
