// The movie gallery's stop: at once, or at the end of one fade of the game
// media manager that a second stop during it does not restart.
#include <gtest/gtest.h>

#include "game/app/media/MediaManager.h"
#include "game/app/menu/MenuGalleryPages.h"

namespace dravel::test::menus::moviestop {
namespace {

using mirel::app::media::MediaManager;
using mirel::app::menu::MenuGalleryMovie;

TEST(GalleryMovieStop, OneFadeThenStopped)
{
    MediaManager media(nullptr);
    MenuGalleryMovie::stopMovie(media, 0.0f);
    EXPECT_FALSE(media.isFading()) << "no fade for a time of 0";

    MenuGalleryMovie::stopMovie(media, 1.0f);
    ASSERT_TRUE(media.isFading());
    media.updateFade(0.5f);
    media.updateFade(0.25f);
    MenuGalleryMovie::stopMovie(media, 4.0f);
    media.updateFade(0.0f);
    EXPECT_FLOAT_EQ(media.level(), 0.25f) << "the running fade goes on; a new one would start at 1";
    for (int frame = 0; frame < 8 && media.isFading(); ++frame) {
        media.updateFade(0.25f);
    }
    EXPECT_FALSE(media.isFading()) << "ended on the first fade's time";
    EXPECT_FALSE(media.isMoviePlaying());
}

} // namespace
} // namespace dravel::test::menus::moviestop
