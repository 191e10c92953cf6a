#pragma once
// Shared by the sound suites: tones written with the .fcd writer, memory
// providers over them, and the loudness of rendered output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundResource.h"
#include "fw/media/sound/FcdWriter.h"

namespace tvn::sound::test {

inline constexpr int kRate = 48000;

// A 440 Hz tone at half amplitude as .fcd bytes.
inline std::vector<std::uint8_t> toneFcd(double seconds, FcdHeader header = {}, int rate = kRate, int channels = 1)
{
    const auto ogg = encodeOggVorbis(makeTone(440.0, seconds, rate, channels, 0.5f), channels, rate, 0.1f);
    return makeFcd(header, ogg);
}

// A memory provider over a plain tone of `seconds`, encoded once per process.
inline std::shared_ptr<ISoundResourceProvider> tone(double seconds, int rate = kRate)
{
    static std::map<std::pair<double, int>, std::shared_ptr<ISoundResourceProvider>> made;
    auto& provider = made[{seconds, rate}];
    if (provider == nullptr) {
        const auto bytes = toneFcd(seconds, {}, rate);
        provider = std::make_shared<SoundResourceProviderMemory>(bytes.data(), bytes.size(), true);
    }
    return provider;
}

inline std::shared_ptr<ISoundResourceProvider> memoryProvider(const std::vector<std::uint8_t>& bytes)
{
    return std::make_shared<SoundResourceProviderMemory>(bytes.data(), bytes.size(), true);
}

inline double rms(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (const float s : samples) sum += double(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

// `seconds` of the loopback output (interleaved stereo).
inline std::vector<float> render(SoundManager& manager, double seconds)
{
    std::vector<float> out(std::size_t(std::lround(seconds * kRate)) * 2);
    EXPECT_TRUE(manager.renderLoopback(out.data(), int(out.size() / 2)));
    return out;
}

// A manager on a loopback device whose own provider serves a one-second
// tone; the output is rendered by the test.
class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override { start(-1); }
    void TearDown() override { SoundManager::releaseInstance(); }

    void start(int option)
    {
        SoundManager::releaseInstance();
        manager_ = SoundManager::createInstance(tone(1.0), option);
        ASSERT_EQ(manager_->doInitializeLoopback(kRate), 1);
    }
    std::vector<float> render(double seconds) { return test::render(*manager_, seconds); }
    std::shared_ptr<SoundObject> play(double seconds, SoundCategory category, std::uint32_t flags)
    {
        auto sound = manager_->create(tone(seconds), category);
        EXPECT_NE(sound, nullptr);
        if (sound != nullptr) sound->play({flags, 0.0f, 0.0f, 0.0f});
        return sound;
    }

    SoundManager* manager_ = nullptr;
};

} // namespace tvn::sound::test
