// The music tags: what "play" does on each of its paths, the cross-fade of
// "xchgbgm" and its sweep, the fades, holds and stops of every piece, a
// load that never ends, and "playstop" heard on the media library's
// loopback device.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "FakeStorySound.h"
#include "../KagTagRun.h"
#include "../StorySoundFixture.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundResource.h"
#include "fw/media/sound/FcdWriter.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagSound.h"

namespace dravel::test::storysound {
namespace {

namespace Kag = mirel::app::krkrz::Kag;
namespace KagSound = mirel::app::krkrz::KagSound;
using kag::KagTagRun;
using mirel::app::krkrz::KAGAttributeMap;
using mirel::app::krkrz::KagScenario;
using Calls = std::vector<std::string>;

// Story clock in milliseconds at the start of a stage. Fade starts and sweep times below are
// written relative to it.
constexpr std::int32_t kStart = 500000;

// Hands out the sounds a test prepared, by file name; null for any other.
class PreparedLibrary final : public KagSound::StorySoundLibrary {
public:
    std::map<std::string, std::shared_ptr<FakeStorySound>> sounds;
    // "NAME CATEGORY" per create.
    Calls created;

    // The request is noted before the lookup, so a name that yields null still shows up in
    // created. The sound is shared with the test, which can read its calls after the music map has
    // dropped it.
    std::shared_ptr<KagSound::StorySound> create(const std::string& fileName, int category) override
    {
        created.push_back(fileName + " " + std::to_string(category));
        const auto found = sounds.find(fileName);
        return found == sounds.end() ? nullptr : found->second;
    }
    void dump() override {}
};

// Empty sound lists and a prepared library for one test, the clock at
// kStart; the media library and empty lists again afterwards.
class MusicStage {
public:
    // The lists are emptied before the library is exchanged. The raw pointer is taken before the
    // move, since KagSound owns the library from then on; it is valid until the destructor
    // replaces that library.
    MusicStage()
    {
        KagSound::clearAll();
        auto library = std::make_unique<PreparedLibrary>();
        library_ = library.get();
        KagSound::setLibrary(std::move(library));
        Kag::setNow(kStart);
    }
    ~MusicStage()
    {
        KagSound::clearAll();
        KagSound::setLibrary(nullptr);
    }
    // Copying is ruled out because the destructor resets global sound state, and a second one
    // would do so under a stage still in use.
    MusicStage(const MusicStage&) = delete;
    MusicStage& operator=(const MusicStage&) = delete;

    PreparedLibrary& library() { return *library_; }

    std::shared_ptr<FakeStorySound> prepare(const std::string& fileName)
    {
        auto sound = fakeSound();
        // A fake starts out as playing; a piece that the tag has yet to start must not.
        sound->active = sound->playing = false;
        library_->sounds[fileName] = sound;
        return sound;
    }

    // A piece already in the music map, playing.
    static std::shared_ptr<FakeStorySound> playing(const std::string& fileName)
    {
        auto sound = fakeSound();
        KagSound::bgmMap()[fileName].sound = sound;
        return sound;
    }

    // Every run builds a new command on the same scenario, so whatever carries over between two
    // runs lives in KagSound or the scenario and not in the command.
    std::int32_t run(const char* tag, KAGAttributeMap attributes, std::int32_t elapsed = 0)
    {
        KagTagRun command(tag, std::move(attributes));
        return command.call(scenario_, elapsed);
    }

    KagScenario& scenario() { return scenario_; }

private:
    PreparedLibrary* library_ = nullptr;
    KagScenario scenario_{"sound.ks", KagScenario::kNoStartLine, {}};
};

Calls bgmNames()
{
    Calls names;
    for (const auto& item : KagSound::bgmMap()) {
        names.push_back(item.first);
    }
    return names;
}

// None means that no sound is prepared and creation returns null. Loading has neither ready nor
// resource set, Failed is ready without a resource, and Loaded has both.
enum class Data { None, Loading, Failed, Loaded };

// The table shows when the other music is stopped: only after the new piece has its data, so a
// missing name, a missing object, a pending load and a failed one all leave old.fcd alone. A time
// of 1500 plays from volume 0 and rises to 0.5 over 1.5 s. For "play" the "file" attribute wins
// over "storage", the opposite of "se".
TEST_F(StorySound, PlayPaths)
{
    struct Case {
        const char* what;
        KAGAttributeMap attributes;
        Data data;
        std::int32_t result;
        Calls created;
        Calls calls;
        Calls otherCalls;
        Calls left;
    };
    const Calls stopped{"stop 0"};
    const Case cases[] = {
        {"no name", {{"time", "500"}}, Data::Loaded, 1, {}, {}, {}, {"old.fcd"}},
        {"no object", {{"storage", "bgm01"}}, Data::None, 1, {"bgm01.fcd 4"}, {}, {}, {"bgm01.fcd", "old.fcd"}},
        {"loading", {{"storage", "bgm01"}}, Data::Loading, 0, {"bgm01.fcd 4"}, {}, {}, {"bgm01.fcd", "old.fcd"}},
        // The failed piece leaves the map, so that a later tag may try again.
        {"load failed", {{"storage", "bgm01"}}, Data::Failed, 1, {"bgm01.fcd 4"}, {}, {}, {"old.fcd"}},
        {"fade in",
         {{"storage", "bgm01"}, {"time", "1500"}},
         Data::Loaded,
         1,
         {"bgm01.fcd 4"},
         {"volume 0 0", "play 0x2", "volume 0.5 1.5"},
         stopped,
         {"bgm01.fcd"}},
        {"at once, .ogg named",
         {{"storage", "bgm01.ogg"}},
         Data::Loaded,
         1,
         {"bgm01.fcd 4"},
         {"play 0x2"},
         stopped,
         {"bgm01.fcd"}},
        {"file over storage, time not a number",
         {{"file", "bgm01"}, {"storage", "other"}, {"time", "soon"}},
         Data::Loaded,
         1,
         {"bgm01.fcd 4"},
         {"play 0x2"},
         stopped,
         {"bgm01.fcd"}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        MusicStage stage;
        const auto old = MusicStage::playing("old.fcd");
        if (item.data != Data::None) {
            const auto sound = stage.prepare("bgm01.fcd");
            sound->resource = item.data == Data::Loaded;
            sound->ready = item.data != Data::Loading;
        }
        EXPECT_EQ(stage.run("play", item.attributes), item.result);
        EXPECT_EQ(stage.library().created, item.created);
        // Without a prepared sound, the index below would insert a null pointer and then follow
        // it.
        if (item.data != Data::None) {
            EXPECT_EQ(stage.library().sounds["bgm01.fcd"]->calls, item.calls);
        }
        EXPECT_EQ(old->calls, item.otherCalls);
        EXPECT_EQ(bgmNames(), item.left);
    }
}

// Music waits through the map, not through the command: three separate commands find the same
// entry while it loads, and the library is asked once. This differs from "se", where each command
// creates its own sound.
TEST_F(StorySound, PlayCreatesOncePerNameAndReplaysIt)
{
    MusicStage stage;
    const auto sound = stage.prepare("bgm01.fcd");
    sound->resource = sound->ready = false;
    EXPECT_EQ(stage.run("play", {{"storage", "bgm01"}}), 0);
    EXPECT_EQ(stage.run("play", {{"storage", "bgm01"}}, 16), 0);
    sound->resource = sound->ready = true;
    EXPECT_EQ(stage.run("play", {{"storage", "bgm01"}}, 32), 1);
    EXPECT_EQ(stage.run("play", {{"storage", "bgm01"}}), 1);
    EXPECT_EQ(stage.library().created, Calls{"bgm01.fcd 4"});
    EXPECT_EQ(sound->calls, (Calls{"play 0x2", "play 0x2"})) << "the map's piece is played again";

    // A name whose object could not be made stays silent without a new try.
    EXPECT_EQ(stage.run("play", {{"storage", "none"}}), 1);
    EXPECT_EQ(stage.run("play", {{"storage", "none"}}), 1);
    EXPECT_EQ(stage.library().created, (Calls{"bgm01.fcd 4", "none.fcd 4"}));
    EXPECT_EQ(sound->calls.size(), 2u) << "the failed name ended before the others were stopped";
}

TEST_F(StorySound, StuckLoadTimesOut)
{
    for (const char* tag : {"play", "xchgbgm"}) {
        SCOPED_TRACE(tag);
        MusicStage stage;
        const auto old = MusicStage::playing("old.fcd");
        const auto stuck = stage.prepare("bgm01.fcd");
        stuck->resource = stuck->ready = false;
        // Each value is the whole time since the tag began, not a step to be added: 16 ms followed
        // by the full limit would already be past it, yet the tag still waits. Only more than the
        // limit ends the wait.
        for (const std::int32_t elapsed : {0, 16, KagSound::kLoadTimeoutMs}) {
            EXPECT_EQ(stage.run(tag, {{"storage", "bgm01"}}, elapsed), 0) << "at " << elapsed << " ms";
        }
        // The sink is opened just before the last call, and the list of levels must hold a single
        // Warn, so the timeout is reported once.
        CapturingSink sink;
        EXPECT_EQ(stage.run(tag, {{"storage", "bgm01"}}, KagSound::kLoadTimeoutMs + 1), 1);
        std::vector<orlet::OlLogLevel> timeouts;
        for (const CapturingSink::Entry& entry : sink.entries()) {
            if (entry.text.find("sound wait timeout bgm01.fcd") != std::string::npos) {
                timeouts.push_back(entry.level);
            }
        }
        EXPECT_EQ(timeouts, std::vector<orlet::OlLogLevel>{orlet::OlLogLevel::Warn});
        EXPECT_TRUE(stuck->calls.empty());
        EXPECT_TRUE(old->calls.empty()) << "the music playing goes on";
        // The stuck piece is taken out of the map, while the music before it stays and has
        // received no call.
        EXPECT_EQ(bgmNames(), Calls{"old.fcd"});
        EXPECT_EQ(stage.library().created, Calls{"bgm01.fcd 4"});
    }
}

TEST_F(StorySound, XchgbgmSweepStrictlyAfterFade)
{
    MusicStage stage;
    const auto old = MusicStage::playing("bgm01.fcd");
    const auto next = stage.prepare("bgm02.fcd");

    // "storage" alone names the piece.
    EXPECT_EQ(stage.run("xchgbgm", {{"file", "bgm02"}, {"time", "2000"}}), 1);
    EXPECT_TRUE(stage.library().created.empty());

    EXPECT_EQ(stage.run("xchgbgm", {{"storage", "bgm02"}, {"time", "2000"}}), 1);
    // The old piece fades to 0 over 2000 ms, given to the sound as 2 seconds, and stays in the
    // map, marked as fading, until a sweep removes it.
    EXPECT_EQ(old->calls, Calls{"volume 0 2"});
    EXPECT_EQ(next->calls, Calls{"play 0x2"}) << "at its own volume, no fade-in";
    // This reference points into the map and must not be used after the sweep that erases the
    // entry.
    const KagSound::SoundEntry& fading = KagSound::bgmMap().at("bgm01.fcd");
    EXPECT_TRUE(fading.fading);
    EXPECT_EQ(fading.fadeStart, kStart);
    EXPECT_EQ(fading.fadeDuration, 2000);
    EXPECT_FALSE(KagSound::bgmMap().at("bgm02.fcd").fading);

    // The fade ends at 500000 + 2000 = 502000. A sweep at exactly that time leaves the piece
    // alone; the one at 502001 stops it and erases it.
    KagSound::sweep(kStart + 2000);
    EXPECT_EQ(bgmNames(), (Calls{"bgm01.fcd", "bgm02.fcd"})) << "not before the fade's end has passed";
    EXPECT_EQ(old->calls.size(), 1u);
    KagSound::sweep(kStart + 2001);
    EXPECT_EQ(bgmNames(), Calls{"bgm02.fcd"});
    EXPECT_EQ(old->calls, (Calls{"volume 0 2", "stop 0"}));
    EXPECT_EQ(next->calls.size(), 1u);
}

TEST_F(StorySound, FadeHoldAndStopReachEveryPiece)
{
    MusicStage stage;
    const auto first = MusicStage::playing("a.fcd");
    const auto second = MusicStage::playing("b.fcd");
    // This piece is given a fade that is already 100 ms old, to see that volume changes and holds
    // leave the mark alone and that a stop replaces it.
    KagSound::bgmMap()["b.fcd"].fading = true;
    KagSound::bgmMap()["b.fcd"].fadeStart = kStart - 100;
    KagSound::bgmMap()["b.fcd"].fadeDuration = 1000;
    // An entry without a sound, as a failed creation leaves it. The tags have to pass over it, yet
    // a stop marks it too, so that the sweep can clear it away.
    KagSound::bgmMap()["none.fcd"];

    EXPECT_EQ(stage.run("fadebgm", {{"volume", "50"}, {"time", "300"}}), 1);
    EXPECT_EQ(stage.run("fadebgm", {}), 1);
    EXPECT_EQ(stage.run("playpause", {}), 1);
    EXPECT_EQ(stage.run("playresume", {}), 1);
    // A volume of 50 gives 0.25 over 0.3 s. Without attributes "fadebgm" returns to the full 0.5
    // at once.
    const Calls expected{"volume 0.25 0.3", "volume 0.5 0", "suspend", "resume"};
    EXPECT_EQ(first->calls, expected);
    EXPECT_EQ(second->calls, expected);
    EXPECT_TRUE(KagSound::bgmMap().at("b.fcd").fading) << "a fading piece stays marked";
    EXPECT_FALSE(KagSound::bgmMap().at("a.fcd").fading);

    Kag::setNow(kStart + 50);
    EXPECT_EQ(stage.run("playstop_", {}), 1);
    for (const auto& [name, entry] : KagSound::bgmMap()) {
        // Without a time the fade has length 0 and starts at the current clock, which also
        // overwrites the earlier start of b.fcd, kStart - 100.
        EXPECT_TRUE(entry.fading && entry.fadeStart == kStart + 50 && entry.fadeDuration == 0) << name;
    }
    EXPECT_EQ(first->calls.back(), "volume 0 0");
    KagSound::sweep(kStart + 50);
    EXPECT_EQ(bgmNames().size(), 3u) << "kept until the clock has moved past the fade";
    KagSound::sweep(kStart + 51);
    EXPECT_TRUE(KagSound::bgmMap().empty());
    EXPECT_EQ(first->calls.back(), "stop 0");
    EXPECT_EQ(second->calls.back(), "stop 0");
}

// The stop leaves a fade due to end at kStart + 500. Playing the piece again must clear the mark
// and restore the volume before play; otherwise the sweep at kStart + 1000 would stop music that
// had just been started.
TEST_F(StorySound, PlayingAFadingPieceAgainCallsItsFadeOff)
{
    for (const char* tag : {"play", "xchgbgm"}) {
        SCOPED_TRACE(tag);
        MusicStage stage;
        const auto piece = MusicStage::playing("a.fcd");
        EXPECT_EQ(stage.run("playstop", {{"time", "500"}}), 1);
        EXPECT_EQ(stage.run(tag, {{"storage", "a"}}), 1);
        EXPECT_FALSE(KagSound::bgmMap().at("a.fcd").fading);
        EXPECT_EQ(piece->calls, (Calls{"volume 0 0.5", "volume 0.5 0", "play 0x2"}));
        KagSound::sweep(kStart + 1000);
        EXPECT_EQ(bgmNames(), std::vector<std::string>{"a.fcd"}) << "the sweep leaves it playing";
    }
}

// --- the media library on its loopback device ------------------------------------

constexpr int kRate = 48000;
// Output already queued when something changes is still heard for this long.
constexpr double kQueued = 0.1;

// Root mean square of the samples, a measure of loudness. Empty input gives 0 instead of a
// division by zero.
double rms(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (const float sample : samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// A manager on a loopback device whose provider serves a looping 1 kHz tone
// for every name, the story's sounds from the media library.
class LoopbackMusic {
public:
    LoopbackMusic()
    {
        tvn::sound::FcdHeader header;
        // The loop flag keeps the tone going, so that silence at the end of a test comes from the
        // fade and not from a tone that has run out.
        header.flags |= tvn::sound::kFcdFlagLoop;
        const auto tone = tvn::sound::makeTone(1000.0, 1.0, kRate, 1, 0.5f);
        const auto bytes = tvn::sound::makeFcd(header, tvn::sound::encodeOggVorbis(tone, 1, kRate, 0.1f));
        KagSound::clearAll();
        KagSound::setLibrary(nullptr);
        manager_ = tvn::sound::SoundManager::createInstance(
            std::make_shared<tvn::sound::SoundResourceProviderMemory>(bytes.data(), bytes.size(), true), -1);
        // The outcome is stored because gtest's ASSERT macros return from the function and cannot
        // be used in a constructor; the test asserts started() itself.
        started_ = manager_->doInitializeLoopback(kRate) == 1;
    }
    ~LoopbackMusic()
    {
        // The story's sounds are let go before the manager that plays them is released.
        KagSound::clearAll();
        tvn::sound::SoundManager::releaseInstance();
    }
    LoopbackMusic(const LoopbackMusic&) = delete;
    LoopbackMusic& operator=(const LoopbackMusic&) = delete;

    bool started() const { return started_; }

    std::vector<float> render(double seconds)
    {
        // The buffer holds two channels per frame, so 0.2 s at 48000 Hz is 9600 frames and 19200
        // floats. The renderer is given the number of frames, not of floats.
        std::vector<float> out(static_cast<std::size_t>(std::lround(seconds * kRate)) * 2);
        EXPECT_TRUE(manager_->renderLoopback(out.data(), static_cast<int>(out.size() / 2)));
        return out;
    }

private:
    tvn::sound::SoundManager* manager_ = nullptr;
    bool started_ = false;
};

TEST_F(StorySound, PlaystopFadesToSilence)
{
    LoopbackMusic music;
    ASSERT_TRUE(music.started());
    KagScenario scenario("sound.ks", KagScenario::kNoStartLine, {});

    // The data loads in the background; the tag is called again until then.
    KagTagRun play("play", {{"storage", "bgm01"}});
    std::int32_t result = play.call(scenario, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (result == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The elapsed time stays at 16 ms on purpose of the loop's own limit: the tag's load
        // timeout is not reached, and the 5 s deadline ends the loop if the data never comes.
        result = play.call(scenario, 16);
    }
    ASSERT_EQ(result, 1);
    music.render(kQueued);
    EXPECT_GT(rms(music.render(0.2)), 0.1) << "the music plays";

    Kag::setNow(kStart);
    KagTagRun stop("playstop", {{"time", "500"}});
    EXPECT_EQ(stop.call(scenario, 0), 1);
    // From the stop on, 0.1 + 0.2 + 0.3 s are rendered before the final check, which is the 500 ms
    // fade plus 100 ms of output that was already queued. Only then can the level be expected to
    // be exactly 0.
    music.render(kQueued);
    EXPECT_GT(rms(music.render(0.2)), 0.05) << "a fade, not a cut";
    music.render(0.3);
    EXPECT_EQ(rms(music.render(0.5)), 0.0) << "silent from 600 ms on";
    EXPECT_EQ(KagSound::bgmMap().size(), 1u) << "kept for the sweep";
    // The first millisecond past the fade's end at kStart + 500. Rendering does not move the story
    // clock, so the piece stays in the map until this call.
    KagSound::sweep(kStart + 501);
    EXPECT_TRUE(KagSound::bgmMap().empty());
}

} // namespace
} // namespace dravel::test::storysound
