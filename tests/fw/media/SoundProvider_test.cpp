// The media bridge's sound provider: hashed tree, then the plain path, then
// the error sound; names that may not become paths; the hashed path itself;
// where a movie picture lands in each fit mode.
#include <gtest/gtest.h>

#include <string>

#include "SoundTestSupport.h"
#include "TempDir.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/media/SoundObject.h"

namespace dravel::fw::media {
namespace {

using tvn::sound::SoundResourceId;

TEST(SoundPath, HashedAndPlain)
{
    struct Case {
        const char* name;
        bool hashed;
        const char* path;
    };
    const Case cases[] = {
        {"se/ABC.ogg", true, "R/sound/tr/900/150/983/cd2/abc.fcd"},
        {"BGM/Title.Main.ogg", true, "R/sound/tr/d5d/3db/176/528/title.fcd"},
        {"a/", true, "R/sound/tr/d41/d8c/d98/f00/.fcd"},
        {"ABC.ogg", true, "R/sound/tr/900/150/983/cd2/abc.fcd"},
        {"se/ABC.ogg", false, "R/se/ABC.ogg"},
        // Names from scripts never climb out of the data folder.
        {"../x.ogg", false, ""},
        {"se/../../x.ogg", false, ""},
        {"/etc/passwd", false, ""},
        {"..\\x.ogg", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MediaManager::resolveSoundPath("R", c.name, c.hashed), c.path) << c.name << " " << c.hashed;
    }
    // A long name is kept whole, never cut to a buffer.
    const std::string longName(600, 'a');
    EXPECT_EQ(MediaManager::resolveSoundPath("R", longName, false).size(), 602u);
}

TEST(SoundProvider, PlainThenErrorSound)
{
    test::TempDir root;
    root.write("sound/tr/900/150/983/cd2/abc.fcd", "hashed");
    root.write("se/Plain.ogg", "plain data");
    root.write(".dravel/sound/se/03_error.fcd", "error sound");
    root.write("secret.ogg", "outside");
    MediaManager::SoundProvider provider(root.path().string());

    struct Case {
        const char* name;
        const char* content;
    };
    const Case cases[] = {
        {"se/ABC.ogg", "hashed"},
        {"se/Plain.ogg", "plain data"},    // no hashed file: the name as it is
        {"se/missing.ogg", "error sound"}, // neither: the error sound
        {"se/../secret.ogg", "error sound"},
    };
    for (const Case& c : cases) {
        const std::string expected = c.content;
        EXPECT_EQ(provider.getSize(SoundResourceId{c.name}), static_cast<int>(expected.size())) << c.name;
        std::string buffer(64, '\0');
        const int read = provider.readData(SoundResourceId{c.name}, 0, buffer.data(), 64);
        ASSERT_EQ(read, static_cast<int>(expected.size())) << c.name;
        EXPECT_EQ(buffer.substr(0, read), expected) << c.name;
    }

    // Near the end only what remains comes back.
    std::string tail(16, '\0');
    EXPECT_EQ(provider.readData(SoundResourceId{"se/Plain.ogg"}, 6, tail.data(), 16), 4);
    EXPECT_EQ(tail.substr(0, 4), "data");

    // Without the error sound the library finally sees the error.
    std::filesystem::remove(root.file(".dravel/sound/se/03_error.fcd"));
    EXPECT_LT(provider.getSize(SoundResourceId{"se/missing.ogg"}), 0);
}

TEST(MovieFit, FitModes)
{
    struct Case {
        int fitMode;
        MovieRect rect;
    };
    // A 4:3 picture on a 16:9 screen.
    const Case cases[] = {
        {0, {0.0f, -180.0f, 1920.0f, 1260.0f}}, // fit width, in integers
        {1, {0.0f, -180.0f, 1920.0f, 1260.0f}}, // cover overhangs
        {2, {240.0f, 0.0f, 1680.0f, 1080.0f}},  // contain: pillarbox
        {3, {0.0f, 0.0f, 1920.0f, 1080.0f}},    // stretch
        {7, {0.0f, -180.0f, 1920.0f, 1260.0f}}, // unknown: cover
    };
    for (const Case& c : cases) {
        const MovieRect r = movieDestination(320.0f, 240.0f, 1920, 1080, false, c.fitMode);
        EXPECT_FLOAT_EQ(r.x0, c.rect.x0) << c.fitMode;
        EXPECT_FLOAT_EQ(r.y0, c.rect.y0) << c.fitMode;
        EXPECT_FLOAT_EQ(r.x1, c.rect.x1) << c.fitMode;
        EXPECT_FLOAT_EQ(r.y1, c.rect.y1) << c.fitMode;
    }
    // A wide picture on a 4:3 screen: contain letterboxes, fit width in
    // integers rounds the height down.
    const MovieRect letterbox = movieDestination(1920.0f, 1080.0f, 1024, 768, false, 2);
    EXPECT_FLOAT_EQ(letterbox.y0, 96.0f);
    EXPECT_FLOAT_EQ(letterbox.y1, 672.0f);
    const MovieRect fitWidth = movieDestination(1000.0f, 333.0f, 1024, 768, false, 0);
    EXPECT_FLOAT_EQ(fitWidth.y1 - fitWidth.y0, 340.0f);
    EXPECT_FLOAT_EQ(fitWidth.y0, 214.0f);
}

TEST(Sound, LoopbackRendersErrorSound)
{
    test::TempDir root;
    const auto errorSound = tvn::sound::test::toneFcd(0.5);
    root.write(".dravel/sound/se/03_error.fcd", std::string(errorSound.begin(), errorSound.end()));
    MediaManager& media = MediaManager::create(root.path().string());
    tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance();
    ASSERT_EQ(sound->doInitializeLoopback(tvn::sound::test::kRate), 1);

    // A sound in neither the hashed tree nor its plain path plays the error
    // sound; the error sound by its own plain path sounds the same.
    const auto loudness = [&](const char* name) {
        auto played = sound->create(SoundResourceId{name}, 1);
        EXPECT_NE(played, nullptr) << name;
        if (played == nullptr) {
            return 0.0;
        }
        played->play({0x02, 0.0f, 0.0f, 0.0f});
        // Measured once the mixer has taken the sound up.
        tvn::sound::test::render(*sound, 0.1);
        const double level = tvn::sound::test::rms(tvn::sound::test::render(*sound, 0.2));
        played->stop(0.0f);
        tvn::sound::test::render(*sound, 0.05);
        return level;
    };
    const double missing = loudness("se/missing.ogg");
    const double direct = loudness(".dravel/sound/se/03_error.fcd");
    EXPECT_GT(missing, 0.01);
    EXPECT_NEAR(missing, direct, direct * 0.05);
    (void)media;
    MediaManager::release();
}

} // namespace
} // namespace dravel::fw::media
