// The movie manager's face: files only through the host's table, damaged
// movies, and the sound track through an OpenAL source of the movie's own.
#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "CapturingSink.h"
#include "MovieTestSupport.h"
#include "TempDir.h"
#include "dravel/fw/media/SoundManager.h"

namespace {

using namespace tvn::movie::test;

using Movie = MovieFixture;

TEST_F(Movie, ReadsOnlyThroughCallbacks)
{
    dravel::test::TempDir dir;
    const std::string path = dir.file("movie.ogv");
    ASSERT_EQ(runMkogv(path), 0);

    // Without a table nothing is opened, not even a file on disk.
    EXPECT_EQ(movies_->open(path, 1025, 30, 0), nullptr);

    // Served under a name no disk holds: the table is the only way in.
    const std::string packName = "pack:/movie/opening.ogv";
    resetFileCalls(packName, dir.read("movie.ogv"));
    movies_->setFileCallbacks(memoryTable());
    movie_ = movies_->open(packName, 1025, 30, 0);
    ASSERT_NE(movie_, nullptr);
    movie_->begin();
    movie_->resume();
    ASSERT_TRUE(updateUntil([&] { return movie_->isFinished(); }));
    EXPECT_TRUE(movie_->ready());

    FileCalls& calls = fileCalls();
    EXPECT_EQ(calls.opens, 1);
    EXPECT_EQ(calls.paths, std::vector<std::string>{packName});
    EXPECT_EQ(calls.bytesRead, static_cast<long long>(calls.memoryBytes.size()));
    EXPECT_EQ(calls.closes, 0);
    movies_->release(movie_);
    EXPECT_EQ(movie_, nullptr);
    EXPECT_EQ(calls.closes, 1);
}

TEST_F(Movie, DamagedMoviesOpenToNothingOrEndEarlyWithOneLogLine)
{
    // Offsets into mkogv's 2 s movie: the Theora identification header
    // starts at byte 28 (frame width in macroblocks at 38, rate numerator at
    // 50) and the headers end near byte 6,600; "N%" stands for that share
    // of the whole movie, well inside its pictures.
    struct Case {
        const char* name;
        std::vector<std::string> damage;
        bool opens;
        const char* log;
    };
    const Case cases[] = {
        {"cut in the headers", {"--truncate", "3000"}, false, "headers cut short"},
        {"header page damaged", {"--corrupt", "2000"}, false, "damaged header page"},
        {"frame a million pixels wide", {"--set", "38=0xff", "--set", "39=0xff"}, false, "picture too large"},
        {"4 billion frames a second", {"--set", "50=0xff", "--set", "51=0xff"}, false, "frame rate out of range"},
        {"no Theora track", {"--set", "29=0x78"}, false, "no Theora track"},
        {"cut in the pictures", {"--truncate", "60%"}, true, "data ends inside a page"},
        {"picture page damaged", {"--corrupt", "70%"}, true, "damaged page"},
    };
    dravel::test::TempDir dir;
    ASSERT_EQ(runMkogv(dir.file("whole.ogv")), 0);
    const std::size_t wholeSize = dir.read("whole.ogv").size();
    movies_->setFileCallbacks(diskTable());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> damage = c.damage;
        for (std::string& argument : damage) {
            if (argument.ends_with('%')) {
                argument = std::to_string(wholeSize * std::stoul(argument) / 100);
            }
        }
        const std::string path = dir.file("damaged.ogv");
        ASSERT_EQ(runMkogv(path, damage), 0);
        dravel::test::CapturingSink sink;
        movie_ = movies_->open(path, 1025, 30, 0);
        if (!c.opens) {
            EXPECT_EQ(movie_, nullptr);
        } else {
            ASSERT_NE(movie_, nullptr);
            movie_->begin();
            movie_->resume();
            ASSERT_TRUE(updateUntil([&] { return movie_->isFinished(); }));
            EXPECT_GT(movie_->currentTime(), 0.2f);
            EXPECT_LT(movie_->currentTime(), 1.9f);
            movies_->release(movie_);
        }
        const std::vector<std::string> lines = sink.texts();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.log), std::string::npos) << lines[0];
    }
    EXPECT_EQ(fileCalls().opens, fileCalls().closes);
}

// Renders a loopback device's output from the test thread, so the sound a
// movie plays can be measured.
class LoopbackOutput {
public:
    static constexpr int kRate = 48000;

    LoopbackOutput()
    {
        const auto openDevice =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        device_ = openDevice != nullptr ? openDevice(nullptr) : nullptr;
        if (device_ == nullptr || render_ == nullptr) {
            return;
        }
        const ALCint attributes[] = {
            ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, kRate, 0};
        context_ = alcCreateContext(device_, attributes);
        previous_ = alcGetCurrentContext();
        alcMakeContextCurrent(context_);
    }
    ~LoopbackOutput()
    {
        alcMakeContextCurrent(previous_);
        if (context_ != nullptr) {
            alcDestroyContext(context_);
        }
        if (device_ != nullptr) {
            alcCloseDevice(device_);
        }
    }

    bool ready() const { return context_ != nullptr; }

    // The root mean square of `seconds` of output.
    double renderRms(double seconds)
    {
        std::vector<float> samples(static_cast<std::size_t>(seconds * kRate) * 2);
        render_(device_, samples.data(), static_cast<ALCsizei>(samples.size() / 2));
        double sum = 0.0;
        for (const float s : samples) {
            sum += static_cast<double>(s) * s;
        }
        return std::sqrt(sum / static_cast<double>(samples.size()));
    }

private:
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    ALCcontext* previous_ = nullptr;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
};

TEST_F(Movie, SoundTrackPlaysAtTheMovieAndLibraryVolumes)
{
    dravel::test::TempDir dir;
    const std::string path = dir.file("movie.ogv");
    ASSERT_EQ(runMkogv(path), 0);
    LoopbackOutput output;
    if (!output.ready()) {
        GTEST_SKIP() << "OpenAL has no loopback device";
    }
    // The sound library only for its movie volume; the output is the test's.
    struct SoundLibrary {
        SoundLibrary() : instance(tvn::sound::SoundManager::createInstance(nullptr, -1)) {}
        ~SoundLibrary() { tvn::sound::SoundManager::releaseInstance(); }
        tvn::sound::SoundManager* instance;
    } library;
    tvn::sound::SoundManager* sound = library.instance;
    movies_->setFileCallbacks(diskTable());
    movies_->configure(1025);
    movie_ = movies_->open(path, 1025, 30, 0);
    ASSERT_NE(movie_, nullptr);
    movie_->begin();
    movie_->resume();

    // Paced like the engine's frames, so the decoder keeps ahead of the
    // output: one update and one sixtieth of a second of sound at a time.
    const auto step = [&] {
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
        movies_->update(1.0f / 60.0f);
        return output.renderRms(1.0 / 60.0);
    };
    // The loudest sixtieth of a phase after its first tenth of a second: on
    // a busy machine the sound may run dry now and then, which only makes
    // some parts quieter.
    const auto play = [&](float volume, float libraryVolume, int updates) {
        movie_->setVolume(volume);
        sound->setInternalMovieVolume(libraryVolume);
        double loudest = 0.0;
        for (int i = 0; i < updates; ++i) {
            const double part = step();
            loudest = i >= 6 ? std::max(loudest, part) : loudest;
        }
        return loudest;
    };
    ASSERT_TRUE(updateUntil([&] { return movie_->ready(); }));
    for (int i = 0; i < 6; ++i) {
        step();
    }
    // The tone has an RMS of 0.35 before the source's panning.
    const double full = play(1.0f, 1.0f, 30);
    const double half = play(1.0f, 0.5f, 30);
    const double quarter = play(0.5f, 0.5f, 30);
    const double silent = play(0.0f, 1.0f, 20);
    EXPECT_GT(full, 0.1);
    EXPECT_NEAR(half / full, 0.5, 0.1);
    EXPECT_NEAR(quarter / full, 0.25, 0.05);
    EXPECT_LT(silent, 1e-3);

    ASSERT_TRUE(updateUntil([&] {
        step();
        return movie_->isFinished();
    }));
    EXPECT_LT(movie_->currentTime(), 2.1f);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    // The source goes while its context is current.
    movies_->release(movie_);
}

} // namespace
