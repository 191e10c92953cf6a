// The boot logo's settings, picture list and display phases, on a clock of
// the test's own.
#include "fw/frame/logo/BootLogoSequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravel/fw/config/ConfigFile.h"
#include "fw/frame/logo/BootLogoConfig.h"

namespace dravel::fw::frame::logo {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

std::int64_t at(double seconds)
{
    return static_cast<std::int64_t>(seconds * static_cast<double>(kSecond));
}

BootLogoSettings settingsOf(const std::string& body)
{
    util::ConfigFile file("bootlogo");
    EXPECT_TRUE(file.load("dravel {\n" + body + "}\n"));
    return readBootLogoSettings(file);
}

// Steps the sequence at `seconds` and returns its phase.
struct SequenceRun {
    BootLogoSequence sequence;
    std::size_t count = 1;
    bool step(double seconds) { return sequence.step(at(seconds), count); }
};

TEST(BootLogo, MaxBelowMinShowsMin)
{
    const BootLogoSettings settings = settingsOf("disp_min_sec: 1.5\ndisp_max_sec: 0.5\nfade_in_sec: 0.25\n");
    EXPECT_FLOAT_EQ(settings.maxSeconds, 1.5f) << "raised to the minimum";
    SequenceRun run;
    run.sequence.configure(settings);
    run.sequence.begin(0);
    run.step(0.3); // fade in over
    ASSERT_EQ(run.sequence.phase(), BootLogoSequence::kDisplay);
    run.step(0.31);
    ASSERT_TRUE(run.sequence.isDisplaying());
    run.sequence.requestSkip();
    run.step(1.0); // 0.69 s into the display: below the minimum, the skip waits
    EXPECT_EQ(run.sequence.phase(), BootLogoSequence::kDisplay);
    run.step(1.85); // past the minimum
    EXPECT_EQ(run.sequence.phase(), BootLogoSequence::kFadeOut);

    // Without input the picture shows for the minimum, not the smaller maximum.
    SequenceRun idle;
    idle.sequence.configure(settings);
    idle.sequence.begin(0);
    idle.step(0.3);
    idle.step(1.3);
    EXPECT_EQ(idle.sequence.phase(), BootLogoSequence::kDisplay);
    idle.step(1.81);
    EXPECT_EQ(idle.sequence.phase(), BootLogoSequence::kFadeOut);
}

TEST(BootLogo, SkipIgnoredDuringFadeIn)
{
    SequenceRun run;
    run.sequence.configure(settingsOf("disp_min_sec: 0.5\ndisp_max_sec: 5\nfade_in_sec: 1\n"));
    run.sequence.begin(0);
    run.step(0.5);
    run.sequence.requestSkip(); // during the fade in: not taken
    run.step(1.01);
    ASSERT_EQ(run.sequence.phase(), BootLogoSequence::kDisplay);
    run.step(1.2);
    run.step(1.8); // after the minimum, no skip asked for
    EXPECT_EQ(run.sequence.phase(), BootLogoSequence::kDisplay);
    run.sequence.requestSkip();
    run.step(1.81);
    EXPECT_EQ(run.sequence.phase(), BootLogoSequence::kFadeOut) << "a skip after the minimum ends it at once";
}

TEST(BootLogo, BackgroundFollowsFirstPictureInAndLastOut)
{
    SequenceRun run;
    run.count = 2;
    run.sequence.configure(
        settingsOf("disp_min_sec: 1\ndisp_max_sec: 1\nfade_in_sec: 1\nfade_out_sec: 1\nwait_out_sec: 0\n"));
    run.sequence.begin(0);
    run.step(0.5);
    EXPECT_FLOAT_EQ(run.sequence.imageAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(run.sequence.backgroundAlpha(), 0.5f);
    run.step(1.1); // display
    run.step(2.2); // fade out of picture 0
    run.step(2.7);
    EXPECT_NEAR(run.sequence.imageAlpha(), 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(run.sequence.backgroundAlpha(), 1.0f) << "picture 0 is not the last";
    run.step(3.3); // wait
    run.step(3.4); // picture 1 fades in
    ASSERT_EQ(run.sequence.index(), 1u);
    EXPECT_FLOAT_EQ(run.sequence.backgroundAlpha(), 1.0f);
    run.step(4.5); // display
    run.step(5.6); // fade out
    run.step(6.1);
    EXPECT_NEAR(run.sequence.backgroundAlpha(), 0.5f, 1e-4) << "the last picture takes the background out";
    run.step(6.7); // wait
    EXPECT_FALSE(run.step(6.8)) << "past the end of the list";
}

TEST(BootLogo, NoFadeKeepsAlphaAndEmptyListEndsAtOnce)
{
    SequenceRun run;
    run.sequence.configure(settingsOf("fade_in_sec: 0.0005\n"));
    run.sequence.begin(0);
    run.step(0.0001);
    EXPECT_FLOAT_EQ(run.sequence.imageAlpha(), 0.0f) << "a fade within 0.001 s leaves the alpha";
    run.step(0.01);
    EXPECT_FLOAT_EQ(run.sequence.imageAlpha(), 1.0f);

    SequenceRun none;
    none.count = 0;
    none.sequence.begin(0);
    EXPECT_FALSE(none.step(0.0));
}

TEST(BootLogo, SettingsDefaultsAndColour)
{
    const BootLogoSettings none = settingsOf("");
    EXPECT_FLOAT_EQ(none.minSeconds, 1.0f);
    EXPECT_FLOAT_EQ(none.maxSeconds, 2.0f);
    EXPECT_FLOAT_EQ(none.fadeInSeconds, 0.25f);
    EXPECT_FLOAT_EQ(none.fadeOutSeconds, 0.25f);
    EXPECT_FLOAT_EQ(none.waitSeconds, 0.25f);
    EXPECT_FLOAT_EQ(none.aspect, 0.0f);
    EXPECT_FALSE(none.fitInside);

    const BootLogoSettings set = settingsOf("bgcolor: 20a0ff\ndisp_width: 1600\ndisp_height: 900\nfit_inside: true\n");
    EXPECT_EQ(set.red, 0x20);
    EXPECT_EQ(set.green, 0xa0);
    EXPECT_EQ(set.blue, 0xff);
    EXPECT_FLOAT_EQ(set.aspect, 16.0f / 9.0f);
    EXPECT_TRUE(set.fitInside);
    EXPECT_EQ(settingsOf("bgcolor: 20a0f\ndisp_width: 1600\n").red, 0) << "short colour: black; one side: no aspect";
    EXPECT_FLOAT_EQ(settingsOf("disp_width: 1600\n").aspect, 0.0f);
}

TEST(BootLogo, PictureListTakesLanguageThenPlainKeyAndRefusesUnsafeNames)
{
    util::ConfigFile file("bootlogo");
    ASSERT_TRUE(
        file.load("dravel {\n"
                  "texture_00_h: a.png\n"
                  "texture_00_h_jp: a_jp.png\n"
                  "texture_01_h_jp:\n"
                  "texture_01_h: b.png\n"
                  "texture_03_h: sub/d.avif\n"
                  "texture_05_h: /etc/e.png\n"
                  "texture_06_h: ../f.png\n"
                  "texture_07_h: g/../../g.png\n"
                  "texture_99_h: z.webp\n"
                  "texture_00_v_us: p_us.png\n"
                  "texture_02_v: q.png\n"
                  "}\n"));
    std::vector<std::string> listed;
    for (const BootLogoPicture& picture : listBootLogoPictures(file, "jp")) {
        listed.push_back(std::string(1, picture.orientation) + std::to_string(picture.index) + " " + picture.name);
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"h0 a_jp.png", "h1 b.png", "h3 sub/d.avif", "h99 z.webp", "v2 q.png"}));
}

TEST(BootLogo, FormatByLowerCasedName)
{
    struct Case {
        const char* name;
        PictureFormat format;
    };
    for (const Case& c : {Case{"a.PNG", PictureFormat::Png}, Case{"a.png.webp", PictureFormat::Png},
                          Case{"b.WebP", PictureFormat::Webp}, Case{"c.avif", PictureFormat::Avif},
                          Case{"d.bmp", PictureFormat::None}, Case{"png", PictureFormat::None}}) {
        EXPECT_EQ(pictureFormat(c.name), c.format) << c.name;
    }
}

TEST(BootLogo, PictureFitsInsideOrCoversCentred)
{
    struct Case {
        int width, height;
        bool fitInside;
        DrawUtil::Rect rect;
    };
    // A 1280 × 720 screen.
    for (const Case& c : {Case{200, 100, false, {0, 40, 1280, 680}}, Case{100, 100, false, {280, 0, 1000, 720}},
                          Case{200, 100, true, {-80, 0, 1360, 720}}, Case{100, 100, true, {0, -280, 1280, 1000}},
                          Case{16, 9, false, {0, 0, 1280, 720}}, Case{16, 9, true, {0, 0, 1280, 720}}}) {
        const DrawUtil::Rect r = bootLogoPictureRect(c.width, c.height, 1280, 720, c.fitInside);
        EXPECT_FLOAT_EQ(r.left, c.rect.left) << c.width << "x" << c.height << " " << c.fitInside;
        EXPECT_FLOAT_EQ(r.top, c.rect.top) << c.width << "x" << c.height << " " << c.fitInside;
        EXPECT_FLOAT_EQ(r.right, c.rect.right) << c.width << "x" << c.height << " " << c.fitInside;
        EXPECT_FLOAT_EQ(r.bottom, c.rect.bottom) << c.width << "x" << c.height << " " << c.fitInside;
    }
}

} // namespace
} // namespace dravel::fw::frame::logo
