// The presentation of a patch run: the movie that may be skipped only once
// the work is over, and the slideshow with its menu and background.
#include <string>

#include "PatchDownloaderFixture.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/menu/MenuObject.h"
#include "orlet/OlQID.h"

namespace dravel::test::patch {
namespace {

using PresentationConfig = fw::frame::PatchConfig;
using fw::frame::PatchDownloader;
using fw::menu::MenuApi;

class PatchPresentation : public PatchDownloaderTest {
protected:
    PatchPresentation() { MenuApi::initialize(); }
    ~PatchPresentation() override { MenuApi::initialize(); }

    // The ids of the open system menus of `kind`.
    static std::vector<std::int32_t> openMenus(std::int32_t kind)
    {
        std::vector<std::int32_t> ids;
        for (const fw::menu::MenuObject* menu : MenuApi::openMenus()) {
            if (menu->kind == kind) {
                ids.push_back(menu->id);
            }
        }
        return ids;
    }

    // A movie configured, its presentation started and the movie playing.
    void startMovie()
    {
        writeData("patch.ogv", "movie");
        PresentationConfig config;
        config.mode = PresentationConfig::kMovie;
        config.movieFile = "patch.ogv";
        downloader_.setConfig(config);
        downloader_.prepareSlides();
        downloader_.startPresentation();
        downloader_.playPresentationMovie();
    }

    // waitMovie `calls` times; true when one of them answered true.
    bool waitMovie(int calls)
    {
        bool ended = false;
        for (int i = 0; i < calls && !ended; ++i) {
            ended = downloader_.waitMovie();
        }
        return ended;
    }
};

TEST_F(PatchPresentation, TapBeforeWorkEndsIgnored)
{
    startMovie();
    ASSERT_TRUE(downloader_.isMovieShown());
    EXPECT_EQ(host_.moviePath, "patch.ogv");
    EXPECT_EQ(host_.movieOptions.first, 2);
    EXPECT_EQ(host_.movieOptions.withSubtitles, 0);
    EXPECT_EQ(host_.stateFlags, PatchDownloader::kMovieFlag);

    // While the archives are fetched a tap does nothing.
    downloader_.noteTouch();
    EXPECT_FALSE(downloader_.isMovieSkippable());
    EXPECT_FALSE(waitMovie(5));
    EXPECT_TRUE(MenuApi::openMenus().empty());
    EXPECT_EQ(host_.pauses, 0);

    // Once the work is over a tap asks; Cancel resumes the movie.
    EXPECT_TRUE(downloader_.isMovieSkippable());
    downloader_.noteTouch();
    EXPECT_FALSE(waitMovie(2));
    EXPECT_EQ(host_.pauses, 1);
    const std::vector<const fw::menu::MenuObject*> asking = MenuApi::openMenus();
    ASSERT_EQ(asking.size(), 1u);
    EXPECT_EQ(asking.front()->messageKey, orlet::OlQID("msg_abort_cnfm"));
    const std::int32_t dialog = asking.front()->id;
    EXPECT_FALSE(waitMovie(3)) << "undecided";
    MenuApi::decide(dialog, 1);
    EXPECT_FALSE(waitMovie(3));
    EXPECT_EQ(host_.resumes, 1);
    EXPECT_EQ(host_.stops, 0);
    EXPECT_TRUE(MenuApi::findMenu(dialog) == nullptr || MenuApi::openMenus().empty());

    // OK stops it and the wait ends.
    downloader_.noteTouch();
    EXPECT_FALSE(waitMovie(2));
    ASSERT_EQ(MenuApi::openMenus().size(), 1u);
    MenuApi::decide(MenuApi::openMenus().front()->id, 0);
    EXPECT_TRUE(waitMovie(3));
    EXPECT_EQ(host_.stops, 1);
    EXPECT_FALSE(downloader_.isMovieSkippable());
    downloader_.endPresentation();
    EXPECT_EQ(host_.stateFlags, 0u);
}

TEST_F(PatchPresentation, MovieEndingByItselfEndsTheWait)
{
    startMovie();
    EXPECT_FALSE(waitMovie(2));
    host_.moviePlaying = false;
    EXPECT_TRUE(waitMovie(3));
    EXPECT_EQ(host_.stops, 1);
    EXPECT_TRUE(MenuApi::openMenus().empty());
}

TEST_F(PatchPresentation, SlideshowOpensItsMenuOverTheBackground)
{
    PresentationConfig config;
    config.mode = PresentationConfig::kSlideshow;
    config.textureFolder = "pics";
    config.titleFormat = "t%d";
    config.slideCount = 2;
    config.showSeconds = 4.0f;
    config.backgroundFile = "bg.png";
    config.texts = {{"t1", "One"}, {"t2", "Two"}};
    downloader_.setConfig(config);
    downloader_.prepareSlides();
    downloader_.startPresentation();

    ASSERT_TRUE(downloader_.isSlideshowShown());
    EXPECT_TRUE(downloader_.isPresentationRunning());
    const fw::menu::MenuObject* slideshow = MenuApi::findMenu(downloader_.slideshowMenuId());
    ASSERT_NE(slideshow, nullptr);
    EXPECT_EQ(slideshow->kind, fw::menu::MenuObject::kSlideshow);
    EXPECT_EQ(host_.stateFlags, PatchDownloader::kSlideshowFlag);
    EXPECT_TRUE(host_.backgroundShown);
    EXPECT_EQ(host_.background, "bg.png");
    downloader_.noteTouch();
    EXPECT_TRUE(slideshow->touched);
    EXPECT_TRUE(downloader_.waitMovie()) << "no movie to wait for";

    downloader_.endPresentation();
    EXPECT_EQ(host_.stateFlags, 0u);
    EXPECT_FALSE(host_.backgroundShown);
    EXPECT_TRUE(openMenus(fw::menu::MenuObject::kSlideshow).empty());

    // Without a slide left nothing opens.
    config.texts.clear();
    downloader_.setConfig(config);
    downloader_.prepareSlides();
    downloader_.startPresentation();
    EXPECT_FALSE(downloader_.isPresentationRunning());
    EXPECT_TRUE(MenuApi::openMenus().empty());
}

} // namespace
} // namespace dravel::test::patch
