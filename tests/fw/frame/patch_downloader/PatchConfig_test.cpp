// The patch configuration's keys and defaults, its text pack, and the slides
// built from it.
#include <string>
#include <vector>

#include "../../db/EpkTestSupport.h"
#include "PatchDownloaderFixture.h"

namespace dravel::test::patch {
namespace {

using Config = fw::frame::PatchConfig;
using fw::frame::PatchDownloader;

// Follows a patch configuration from its file on disk to the slides and file entries the
// downloader derives from it. Each test writes pictures, a movie or a text pack below the
// fixture's data path, loads a configuration that names them, and mostly passes it on with
// setConfig. The files must be written before load, because the presentation mode depends on which
// of them exist. setConfig must come before prepareSlides and before a file list is read, since
// both work from the configuration set last.
constexpr const char* kTextHeader = "id=qid::label=str::jp=lstr::\n";

class PatchConfig : public PatchDownloaderTest {
protected:
    // Wraps the entries in the "dravel" block and loads them into a new Config, so nothing carries
    // over from an earlier load. Every entry must end with a newline, because the closing brace
    // follows directly.
    Config load(const std::string& entries)
    {
        writeData(Config::kFileName, "dravel {\n" + entries + "}\n");
        Config config;
        config.load(dataPath());
        return config;
    }
    // A row gives id, label and text, each ended by "::", in the column order of kTextHeader.
    void writeTexts(const std::string& rows) { writeEpk(dir_, "data/slides.epk", kTextHeader + rows); }
};

TEST_F(PatchConfig, ModeByPackAndMovie)
{
    // Has to run before the first load() call, which creates the configuration file.
    Config missing;
    missing.load(dataPath());
    EXPECT_EQ(missing.mode, Config::kNoPresentation);
    EXPECT_EQ(missing.showSeconds, 0.0f) << "no file leaves a fresh configuration";

    writeData("movie.ogv", "m");
    EXPECT_EQ(load("movie_file: movie.ogv\n").mode, Config::kMovie);
    EXPECT_EQ(load("movie_file: gone.ogv\n").mode, Config::kNoPresentation);
    const Config noPack = load("slideshow_epk_file: none.epk\nmovie_file: movie.ogv\n");
    EXPECT_EQ(noPack.mode, Config::kNoPresentation) << "a missing pack is no presentation, not the movie";
    EXPECT_TRUE(noPack.movieFile.empty());

    // Pack and movie both exist now: the slideshow is chosen and the movie name is dropped. The
    // rows repeat the label "first" to show which text a duplicate yields.
    writeTexts("1::first::one::\n2::first::again::\n3::second::two::\n");
    const Config slideshow = load("slideshow_epk_file: slides.epk\nmovie_file: movie.ogv\n");
    EXPECT_EQ(slideshow.mode, Config::kSlideshow);
    EXPECT_TRUE(slideshow.movieFile.empty());
    EXPECT_EQ(slideshow.showSeconds, 10.0f);
    EXPECT_EQ(slideshow.moveSeconds, 0.5f);
    EXPECT_EQ(slideshow.slideCount, 0);
    std::string text;
    EXPECT_TRUE(slideshow.findText("first", text));
    EXPECT_EQ(text, "one") << "the first label is kept";
    // The string still holds "one" from the lookup above, so finding it empty afterwards shows
    // that a failed lookup clears its output.
    EXPECT_FALSE(slideshow.findText("third", text));
    EXPECT_TRUE(text.empty());

    const Config timed = load(
        "slideshow_epk_file: slides.epk\nslideshow_show_sec: 3.5\nslideshow_move_sec: 0.25\n"
        "slideshow_start: 2\nslideshow_count: 4\nslideshow_debug: 1\nslideshow_texture_path: pics\n");
    EXPECT_EQ(timed.showSeconds, 3.5f);
    EXPECT_EQ(timed.moveSeconds, 0.25f);
    EXPECT_EQ(timed.startIndex, 2);
    EXPECT_EQ(timed.slideCount, 4);
    EXPECT_EQ(timed.testHold, 1);
    EXPECT_EQ(timed.textureFolder, "pics");
}

TEST_F(PatchConfig, RegexpFallbackAndSlideDrops)
{
    // "regexp" fills the include pattern only when "regexp_includes" is absent; with both present
    // the latter wins.
    EXPECT_EQ(load("regexp: ^root/\n").includePattern, "^root/");
    EXPECT_EQ(load("regexp_includes: ^a\nregexp: ^root/\n").includePattern, "^a");
    // The file holds \.bak$ but the pattern arrives as .bak$, whose dot matches any character.
    EXPECT_EQ(load("regexp_excludes: \\.bak$\n").excludePattern, ".bak$") << "the reader takes \\ literally";

    writeTexts("1::title1::First::\n2::title2::Second::\n3::title3::Third::\n4::msg1::Hello::\n");
    writeData("pics/p1.png", "1");
    writeData("pics/p3.png", "3");
    writeData("pics/p4.png", "4");
    writeData("pics/p5.png", "5");
    Config config = load(
        "slideshow_epk_file: slides.epk\nslideshow_texture_path: pics\nslideshow_count: 5\n"
        "slideshow_texture_fmt: p%d.png\nslideshow_title_fmt: title%d\nslideshow_msg_fmt: msg%d\n");
    ASSERT_EQ(config.mode, Config::kSlideshow);
    std::vector<std::string> asked;
    // Asked for texts the pack lacks. Leaving the output untouched means there is no text: that
    // costs slide 4 its place, as a title is required, while slides 3 and 5 stay with an empty
    // message.
    downloader_.setCallback([&asked](api::PatchDownloaderCode code, const std::string& key, std::string& out) {
        ASSERT_EQ(code, api::PatchDownloaderCode::TEXT_REQUEST);
        asked.push_back(key);
        if (key == "title5") {
            out = "From the callback";
        }
    });
    downloader_.setConfig(config);
    downloader_.prepareSlides();
    const std::string pics = dataPath() + "/pics/";
    // Slide 2 has no picture, slide 4 no title.
    EXPECT_EQ(downloader_.slides(), (std::vector<std::string>{pics + "p1.png", "First", "Hello", pics + "p3.png",
                                                              "Third", "", pics + "p5.png", "From the callback", ""}));
    // msg2 and msg4 are never asked for although the pack lacks them: a slide without picture or
    // title is dropped before its message is looked up.
    EXPECT_EQ(asked, (std::vector<std::string>{"msg3", "title4", "title5", "msg5"}));

    // The include pattern filters the list; the test hold needs debug mode.
    EXPECT_EQ(downloader_.hold(), 0);
    host_.debugMode_ = true;
    config.testHold = 7;
    config.includePattern = "^root/";
    downloader_.setConfig(config);
    downloader_.prepareSlides();
    EXPECT_EQ(downloader_.hold(), 7);
    // Only the path is matched against "^root/", so "other/out" gets no file entry, yet the
    // archives of both rows are still listed.
    downloader_.readFileListText(
        "00112233445566778899aabbccddeeff::1::x/y/z/a::root/in\n"
        "00112233445566778899aabbccddeeff::1::x/y/z/b::other/out\n",
        true);
    ASSERT_EQ(downloader_.fileEntries().size(), 1u);
    EXPECT_EQ(downloader_.fileEntries()[0].path, "root/in");
    EXPECT_EQ(downloader_.archiveNames().size(), 2u);

    downloader_.stop();
    EXPECT_EQ(downloader_.config().mode, Config::kNoPresentation);
    EXPECT_EQ(downloader_.config().showSeconds, 0.0f);
    EXPECT_TRUE(downloader_.config().texts.empty());
    EXPECT_TRUE(downloader_.fileEntries().empty());
}

TEST_F(PatchConfig, SlideFormatsAreOneIntegerInLiteralText)
{
    // Each format is applied to the number 7. Flags and a width are accepted, so "%-3x|" pads to
    // "7  |", and "%%" counts as literal text. Refused are a missing or second conversion, a
    // non-integer one, a precision, a length modifier, a "*" width and a lone "%" at the end.
    const struct {
        const char* format;
        const char* name; // null: refused
    } cases[] = {
        {"p%d.png", "p7.png"}, {"%03d", "007"},  {"%-3x|", "7  |"}, {"100%%-%u", "100%-7"}, {"%+i", "+7"},
        {"%s", nullptr},       {"%n", nullptr},  {"%d%d", nullptr}, {"plain", nullptr},     {"%.3d", nullptr},
        {"%ld", nullptr},      {"%*d", nullptr}, {"%d%", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> name = fw::frame::formatSlideName(c.format, 7);
        EXPECT_EQ(name.has_value(), c.name != nullptr) << c.format;
        if (name && c.name != nullptr) {
            EXPECT_EQ(*name, c.name) << c.format;
        }
    }
    // An overlong result is cut, not refused; one character of kSlideNameSize is left out of the
    // text.
    EXPECT_EQ(fw::frame::formatSlideName(std::string(200, 'a') + "%d", 1)->size(), Config::kSlideNameSize - 1);

    writeTexts("1::t1::T::\n");
    Config config = load(
        "slideshow_epk_file: slides.epk\nslideshow_texture_path: pics\nslideshow_count: 1\n"
        "slideshow_title_fmt: t%d%s\n");
    downloader_.setConfig(config);
    downloader_.prepareSlides();
    EXPECT_TRUE(downloader_.slides().empty());
    // The log line ties the outcome to the title format, refused for its second conversion, and
    // quotes both key and format.
    EXPECT_TRUE(log_.contains("slideshow_title_fmt <t%d%s>"));
}

} // namespace
} // namespace dravel::test::patch
