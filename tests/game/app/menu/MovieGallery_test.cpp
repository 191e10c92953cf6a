// The gallery's movie page over the "movie" fixture and the memory scene's
// movie list over "memorymovie": when a preview starts, loops and stops,
// which decisions play the whole movie, when a key skips it, the preview's
// frame sink and the thread a decoded movie's pictures reach it on, and which
// pictures and files the memory list uses, also over the sample's layout.
// Movies go to a recording media face (but the one movie mkogv writes for
// the thread), sounds to a recording library.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../../../../tvngui/src/node/ImageNode.h"
#include "../../../fw/media/MovieTestSupport.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "CapturingSink.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "GlTestFixture.h"
#include "RecordingMenuSounds.h"
#include "TempDir.h"
#include "dravel/fw/config/DravelConfig.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuGalleryMovie.h"
#include "game/app/menu/MenuMovie.h"
#include "game/app/menu/MenuMovieMedia.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiAttachmentListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiTextNode.h"
#include "tvn/gui/NodeTimeLine.h"

namespace dravel::test::menus::moviegallery {
namespace {

namespace menu = mirel::app::menu;
namespace gamedata = mirel::app::gamedata;
namespace DravelConfig = dravel::fw::util::DravelConfig;
using tvn::gui::GuiNode;
using Lines = std::vector<std::string>;

constexpr const char* kCancel = "create se02_cancel.fcd 1";
constexpr const char* kDecide = "create se01_decide.fcd 1";

// Writes "open NAME full|preview", "play", "stop", "fade SECONDS"; a movie
// plays from its play until it is stopped, ended or its fade ends.
class RecordingMovies final : public menu::MenuMovieMedia {
public:
    explicit RecordingMovies(Lines& log) : log_(log) {}
    void open(const std::string& name, bool fullScreen, tvn::movie::IMovieClipListener* listener) override
    {
        log_.push_back("open " + name + (fullScreen ? " full" : " preview"));
        listener_ = listener;
    }
    void play() override
    {
        log_.push_back("play");
        playing = startsPlaying;
    }
    bool isPlaying() const override { return playing; }
    void stopAndClose() override
    {
        log_.push_back("stop");
        playing = false;
    }
    void fadeOutAndClose(float seconds) override
    {
        if (!fading) {
            log_.push_back("fade " + std::to_string(seconds).substr(0, 3));
            fading = true;
        }
    }
    bool isFading() const override { return fading; }
    void endFade()
    {
        fading = false;
        playing = false;
    }
    tvn::movie::IMovieClipListener* listener() const { return listener_; }

    bool playing = false;
    bool fading = false;
    // False: a movie that never starts (its file missing or undecodable).
    bool startsPlaying = true;

private:
    Lines& log_;
    tvn::movie::IMovieClipListener* listener_ = nullptr;
};

class MovieLayouts : public ::testing::Test {
protected:
    void SetUp() override
    {
        common_.reset();
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        DravelConfig::setAppSectionName("zym2");
        auto movies = std::make_unique<RecordingMovies>(log_);
        movies_ = movies.get();
        previous_ = menu::MenuMovieMedia::replace(std::move(movies));
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
    }
    void TearDown() override
    {
        layout_ = MenuRef();
        manager_.reset();
        menu::MenuMovieMedia::replace(std::move(previous_));
        DravelConfig::unload();
        DravelConfig::setAppSectionName("");
        menu::MenuApi::initialize();
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }
    tvn::gui::GuiMenu* load(const char* name, const char* fixture)
    {
        return loadFile(name, std::string("gui/gallery/") + fixture + ".gut");
    }
    // A layout file by its path below the fixtures.
    tvn::gui::GuiMenu* loadFile(const char* name, const std::string& path)
    {
        const Bytes bytes = readBytes(fixturePath(path));
        layout_ = makeMenuWithLayerText(*manager_, files_.access, name, std::string(bytes.begin(), bytes.end()));
        return layout_.get();
    }
    static void configure(const std::string& keys)
    {
        DravelConfig::unload();
        ASSERT_TRUE(DravelConfig::load("zym2 {\n" + keys + "}\n"));
    }
    Lines movieCalls() { return std::exchange(log_, {}); }

    gamedata::cmn::GameDataRoot common_;
    menusound::ScopedRecordingSounds sounds_;
    Lines log_;
    RecordingMovies* movies_ = nullptr;
    std::unique_ptr<menu::MenuMovieMedia> previous_;
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
};

class MovieGallery : public MovieLayouts {
protected:
    void open(std::int32_t movieBits)
    {
        common_.system.movieopen = movieBits;
        page_.storeLayout(load("movie", "movie"));
        page_.onLoaded();
        page_.attachLayout(layout_.get());
        movieCalls();
        sounds_.take();
    }
    void TearDown() override
    {
        page_.onTerm();
        page_.releaseLayout();
        MovieLayouts::TearDown();
    }
    void run(float seconds)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) {
            page_.update(0.1f);
        }
    }
    GuiNode* button(const char* name) { return page_.findChild(name); }

    menu::MenuGalleryMovie page_;
};

TEST_F(MovieGallery, PreviewAfterWaitThenLoops)
{
    open(0b001);
    EXPECT_FLOAT_EQ(page_.thumbWait(), 3.0f) << "no UICONST row";
    page_.onButtonSignal(button("btn_movie1"), orlet::OlQID("sel_movie1"));
    EXPECT_EQ(page_.movieToPlay(), -1) << "a decision before the preview only focuses";
    run(2.9f);
    EXPECT_TRUE(movieCalls().empty()) << "not before the wait";
    run(0.3f);
    EXPECT_EQ(movieCalls(), (Lines{"open op01thumb.ogv preview", "play"}));
    EXPECT_EQ(movies_->listener(), &page_.previewTexture());
    EXPECT_EQ(page_.previewTexture().index(), 0);
    run(0.2f);
    EXPECT_EQ(page_.previewStep(), 3);

    // The preview ran out while the focus stayed: it starts again at once.
    movies_->playing = false;
    run(0.4f);
    EXPECT_EQ(movieCalls(), (Lines{"stop", "open op01thumb.ogv preview", "play"}));

    // Onto the back button (no focus sound there): stopped on the next update.
    page_.onFocusChanged(nullptr, button("btn_movie1"));
    EXPECT_EQ(page_.focusedMovie(), 0) << "the set-up's mute only clears itself";
    page_.onFocusChanged(button("btn_movie1"), button("btn_back"));
    EXPECT_TRUE(sounds_.take().empty());
    run(0.3f);
    EXPECT_EQ(movieCalls(), Lines{"stop"});
    EXPECT_EQ(page_.previewStep(), 0);
    run(4.0f);
    EXPECT_TRUE(movieCalls().empty()) << "no movie has the focus";

    // A locked movie's button never previews, and deciding it is refused.
    page_.onFocusChanged(button("btn_back"), button("btn_movie2"));
    EXPECT_EQ(sounds_.take(), Lines{"create se15_btnon.fcd 1"});
    run(4.0f);
    EXPECT_TRUE(movieCalls().empty());
    page_.onButtonSignal(button("btn_movie2"), orlet::OlQID("sel_movie2"));
    EXPECT_EQ(page_.focusedMovie(), -1);
}

TEST_F(MovieGallery, SkipOnlyAfterFirstSecond)
{
    open(0b011);
    run(3.3f);
    ASSERT_EQ(movieCalls(), (Lines{"open op01thumb.ogv preview", "play"}));
    page_.onButtonSignal(button("btn_movie1"), orlet::OlQID("sel_movie1"));
    EXPECT_EQ(page_.movieToPlay(), 0);
    EXPECT_EQ(sounds_.take(), Lines{kDecide});
    EXPECT_FALSE(page_.onInputEnd(1, menu::MenuBase::kInputDecide));

    // The preview lets go first; then the movie plays full screen.
    run(0.5f);
    EXPECT_EQ(movieCalls(), (Lines{"stop", "open op01.ogv full", "play"}));
    EXPECT_FALSE(layout_->isInputEnabled());

    EXPECT_TRUE(page_.onInputEnd(1, menu::MenuBase::kInputAny));
    run(0.1f);
    page_.onInputBegin();
    EXPECT_TRUE(page_.onInputEnd(1, menu::MenuBase::kInputBack)) << "a quick back is taken";
    EXPECT_FALSE(page_.closeRequest) << "but does not close while a movie plays";
    run(0.7f);
    EXPECT_TRUE(movieCalls().empty()) << "the first second is not skipped";
    EXPECT_TRUE(sounds_.take().empty());
    EXPECT_EQ(page_.fullStep(), 3);
    run(0.2f);
    EXPECT_EQ(page_.fullStep(), 4);

    EXPECT_TRUE(page_.onInputEnd(1, menu::MenuBase::kInputAny));
    run(0.1f);
    EXPECT_EQ(sounds_.take(), Lines{kCancel});
    EXPECT_EQ(movieCalls(), Lines{"fade 0.5"});
    EXPECT_EQ(page_.fullStep(), 5);

    // The closing animation, then the fade's end give the page back.
    page_.onEndAnimation(button("menu_movie"), orlet::OlQID("out_start"));
    run(0.2f);
    EXPECT_EQ(page_.fullStep(), 6);
    movies_->endFade();
    run(0.1f);
    EXPECT_EQ(page_.fullStep(), 0);
    EXPECT_TRUE(layout_->isInputEnabled());
    page_.onInputBegin();
    run(0.5f);
    EXPECT_FALSE(page_.onInputEnd(1, menu::MenuBase::kInputBack)) << "held past 0.4 s";
    page_.onInputBegin();
    EXPECT_TRUE(page_.onInputEnd(1, menu::MenuBase::kInputBack));
    EXPECT_TRUE(page_.closeRequest);
    EXPECT_EQ(sounds_.take(), Lines{kCancel});
}

TEST_F(MovieGallery, WholeMovieThatNeverPlaysGivesThePageBack)
{
    open(0b001);
    run(3.3f);
    page_.onButtonSignal(button("btn_movie1"), orlet::OlQID("sel_movie1"));
    run(0.4f);
    movies_->playing = false; // the full movie's file did not open
    run(0.2f);
    // The fixture's overlay has no closing animation: no end to wait for.
    EXPECT_EQ(page_.fullStep(), 6);
    movies_->endFade();
    run(0.1f);
    EXPECT_EQ(page_.fullStep(), 0);
    EXPECT_TRUE(layout_->isInputEnabled());
}

// The sample's layout: its overlay's own animations, run by the layout's
// updates, open and close it, and the end of the closing one gives the page
// back, after a movie that ran out and after one a key skipped.
TEST_F(MovieGallery, SampleOverlayClosingGivesThePageBack)
{
    common_.system.movieopen = 0b001;
    page_.storeLayout(loadFile("movie", "../../data/sample/src/gui/layers_cm/movie.gut"));
    page_.onLoaded();
    page_.attachLayout(layout_.get());
    const tvn::gui::NodeTimeLine* overlay = button("menu_movie")->getTimeLine();
    ASSERT_NE(overlay, nullptr);
    auto frames = [&](float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) {
            page_.update(0.1f);
            layout_->update(0.1f);
        }
    };
    // Frames until the page is at `step`, at most `seconds` of them.
    auto until = [&](std::int32_t step, float seconds) {
        for (float t = 0.0f; t < seconds && page_.fullStep() != step; t += 0.1f) {
            frames(0.1f);
        }
        return page_.fullStep() == step;
    };
    for (const bool skipped : {false, true}) {
        SCOPED_TRACE(skipped ? "skipped" : "ran out");
        movieCalls();
        ASSERT_TRUE(until(0, 1.0f));
        frames(3.3f);
        page_.onButtonSignal(button("btn_movie1"), orlet::OlQID("sel_movie1"));
        page_.update(0.1f);
        EXPECT_TRUE(overlay->isPlaying()) << "the overlay opens with its animation";
        EXPECT_EQ(overlay->getCurrentLabel(), orlet::OlQID("in_start"));
        ASSERT_TRUE(until(4, 3.0f));
        EXPECT_EQ(movieCalls(), (Lines{"open op01thumb.ogv preview", "play", "stop", "open op01.ogv full", "play"}));
        if (skipped) {
            page_.onInputEnd(1, menu::MenuBase::kInputAny);
        } else {
            movies_->playing = false;
        }
        page_.update(0.1f);
        ASSERT_EQ(page_.fullStep(), 5);
        EXPECT_TRUE(overlay->isPlaying()) << "the overlay closes with its animation";
        EXPECT_EQ(overlay->getCurrentLabel(), orlet::OlQID("out_start"));
        EXPECT_TRUE(until(6, 2.0f)) << "the closing animation's end reached the page";
        movies_->endFade();
        EXPECT_TRUE(until(0, 1.0f));
        EXPECT_TRUE(layout_->isInputEnabled());
    }
}

using GalleryMovie = MovieGallery;

// A preview whose movie never starts lets go of the player: on a full-movie
// request, on a focus move, and by itself after 2 s (logged).
TEST_F(GalleryMovie, PreviewThatNeverPlaysLetsGo)
{
    movies_->startsPlaying = false;
    open(0b011);
    run(3.3f);
    ASSERT_EQ(movieCalls(), (Lines{"open op01thumb.ogv preview", "play"}));
    page_.onFocusChanged(nullptr, button("btn_movie1"));
    page_.onFocusChanged(button("btn_movie1"), button("btn_movie2"));
    run(0.3f);
    EXPECT_EQ(movieCalls(), Lines{"stop"}) << "another focus";

    const dravel::test::ScopedLogThreshold warnings(orlet::OlLogLevel::Warn);
    dravel::test::CapturingSink log;
    run(3.3f);
    ASSERT_EQ(movieCalls(), (Lines{"open op02thumb.ogv preview", "play"}));
    run(1.5f);
    EXPECT_TRUE(movieCalls().empty()) << "not before 2 s";
    run(0.7f);
    EXPECT_EQ(movieCalls(), Lines{"stop"}) << "by itself";
    EXPECT_TRUE(log.contains("movie preview 1 did not start in 2 s"));
    EXPECT_EQ(page_.previewStep(), 0);

    run(3.3f);
    ASSERT_EQ(movieCalls(), (Lines{"open op02thumb.ogv preview", "play"})) << "tried again after the wait";
    page_.onButtonSignal(button("btn_movie2"), orlet::OlQID("sel_movie2"));
    ASSERT_EQ(page_.movieToPlay(), 1);
    movies_->startsPlaying = true;
    run(0.5f);
    EXPECT_EQ(movieCalls(), (Lines{"stop", "open op02.ogv full", "play"})) << "the full movie asked for";
}

// The "movie" fixture's first button and its preview image, where a sink
// draws.
class PreviewImage {
public:
    PreviewImage()
    {
        manager_->setRootPath("/gui", "");
        const Bytes bytes = readBytes(fixturePath("gui/gallery/movie.gut"));
        layout_ = makeMenuWithLayerText(*manager_, files_.access, "movie", std::string(bytes.begin(), bytes.end()));
        GuiNode* button = mirel::app::view::layoutnodes::findBelow(*layout_->getWidgets().front()->getRoot(0),
                                                                   orlet::OlQID("btn_movie1"));
        image_ = button != nullptr ? dynamic_cast<tvn::gui::ImageNode*>(menu::MenuApi::findNode(button, "img_movie"))
                                   : nullptr;
    }
    tvn::gui::ImageNode* image() const { return image_; }

private:
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_ = makeInitializedManager();
    MenuRef layout_;
    tvn::gui::ImageNode* image_ = nullptr;
};

class MovieTexture : public GlTestFixture {};

TEST_F(MovieTexture, AlphaForcedAndResized)
{
    const PreviewImage preview;
    tvn::gui::ImageNode* image = preview.image();
    ASSERT_NE(image, nullptr);

    menu::MenuGalleryMovie::MovieTexture sink;
    const std::uint8_t clear[2 * 2 * 4] = {10, 20, 30, 0, 40, 50, 60, 128, 1, 2, 3, 4, 5, 6, 7, 255};
    sink.onMoviePicture(tvn::movie::IMovieClipListener::kPixelRgba8, clear, 2, 2);
    EXPECT_FALSE(sink.texture()) << "no image node: dropped";

    sink.setImageNode(image);
    sink.setIndex(1);
    sink.onMoviePicture(tvn::movie::IMovieClipListener::kPixelRgba8, clear, 2, 2);
    ASSERT_TRUE(sink.texture());
    EXPECT_EQ(sink.texture()->getWidth(), 2);
    EXPECT_EQ(image->getTexture().get(), sink.texture().get());
    const std::vector<std::uint8_t> opaque = {10, 20, 30, 255, 40, 50, 60, 255, 1, 2, 3, 255, 5, 6, 7, 255};
    EXPECT_EQ(sink.pixels(), opaque);

    // A frame of another size makes buffer and texture again.
    const std::uint8_t wide[4 * 3 * 4] = {};
    sink.onMoviePicture(tvn::movie::IMovieClipListener::kPixelRgba8, wide, 4, 3);
    ASSERT_TRUE(sink.texture());
    EXPECT_EQ(sink.texture()->getWidth(), 4);
    EXPECT_EQ(sink.texture()->getHeight(), 3);
    EXPECT_EQ(sink.pixels().size(), 4u * 3u * 4u);
    EXPECT_EQ(sink.pixels()[3], 255);
    EXPECT_EQ(image->getTexture().get(), sink.texture().get());

    sink.destroy();
    EXPECT_EQ(sink.index(), -1);
    EXPECT_FALSE(sink.texture());
    EXPECT_FALSE(image->getTexture());
    EXPECT_EQ(sink.imageNode(), nullptr);
}

// Notes the thread of every picture and hands it on to the preview's sink.
class ThreadNotingListener final : public tvn::movie::IMovieClipListener {
public:
    explicit ThreadNotingListener(tvn::movie::IMovieClipListener& sink) : sink_(sink) {}
    void onMoviePicture(int pixelType, const std::uint8_t* pixels, int width, int height) override
    {
        threads.push_back(std::this_thread::get_id());
        sink_.onMoviePicture(pixelType, pixels, width, height);
    }
    std::vector<std::thread::id> threads;

private:
    tvn::movie::IMovieClipListener& sink_;
};

class MoviePreviewFrames : public tvn::movie::test::MovieFixture {};

// The sink makes and fills its GL texture in the frame call, so a decoded
// movie's pictures must come on the thread that updates the movies (the main
// thread), never on the decoder's.
TEST_F(MoviePreviewFrames, ArriveOnTheThreadThatUpdatesTheMovies)
{
    TempDir dir;
    const std::string path = dir.file("preview.ogv");
    ASSERT_EQ(tvn::movie::test::runMkogv(path), 0);
    const PreviewImage preview;
    tvn::gui::ImageNode* image = preview.image();
    ASSERT_NE(image, nullptr);

    menu::MenuGalleryMovie::MovieTexture sink;
    sink.setImageNode(image);
    ThreadNotingListener listener(sink);
    movies_->setFileCallbacks(tvn::movie::test::diskTable());
    movie_ = movies_->open(path, 1025, 30, 0);
    ASSERT_NE(movie_, nullptr);
    movie_->setListener(&listener);
    movie_->begin();
    movie_->resume();
    ASSERT_TRUE(updateUntil([&] { return listener.threads.size() >= 3 || movie_->isFinished(); }));
    movies_->release(movie_);

    ASSERT_GE(listener.threads.size(), 3u);
    for (const std::thread::id thread : listener.threads) {
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
    ASSERT_TRUE(sink.texture());
    EXPECT_EQ(image->getTexture().get(), sink.texture().get());
    ASSERT_FALSE(sink.pixels().empty());
    EXPECT_EQ(sink.pixels()[3], 255);
    sink.destroy();
}

class MemoryMovies : public MovieLayouts {
protected:
    tvn::gui::ListItemComponentNode* item(std::int32_t index)
    {
        tvn::gui::IGuiListItemComponent* face = list_.findChild("lst_movie")->asAttachmentListFace()->getItem(index);
        return face != nullptr ? face->getNode()->asListItemComponent() : nullptr;
    }
    std::string picture(std::int32_t index)
    {
        GuiNode* pic = menu::MenuApi::findNode(tvn::gui::listItemFace(item(index))->getNode(), "pic");
        return pic != nullptr ? pic->asImageNode()->getAssetLabel().c_str() : "?";
    }
    // Sets the three items up; their pictures.
    std::string setUpItems()
    {
        for (std::int32_t n = 0; n < 3; ++n) {
            list_.onListItemSetup(item(n));
        }
        return picture(0) + " " + picture(1) + " " + picture(2);
    }
    std::string number()
    {
        GuiNode* text = list_.findChild("move_num");
        return text != nullptr ? text->asTextFace()->getText() : "?";
    }

    menu::MenuMovie list_;
};

TEST_F(MemoryMovies, LockedPictureDespiteSwitch)
{
    configure("debug_open_gallery_movie: true\n");
    common_.system.movieopen = 0b010;
    EXPECT_TRUE(menu::MenuGalleryMovie::isMovieOpen(0)) << "the gallery honours the switch";
    list_.attachLayout(load("movie", "memorymovie"));
    ASSERT_EQ(list_.findChild("lst_movie")->asAttachmentListFace()->getItemCount(), 3);
    EXPECT_EQ(setUpItems(), "30_move_00a 30_move_02a 30_move_00a");
    EXPECT_EQ(number(), "01");
    sounds_.take();

    list_.onListItemSelected(item(2));
    EXPECT_EQ(number(), "03");
    list_.onListItemDecided(item(0));
    EXPECT_TRUE(movieCalls().empty()) << "locked";
    EXPECT_FALSE(list_.isPlaying());

    list_.onListItemDecided(item(1));
    EXPECT_EQ(movieCalls(), (Lines{"open op02.ogv full", "play"}));
    EXPECT_STREQ(list_.movieName(), "op02.ogv");
    EXPECT_TRUE(layout_->isPaused());
    EXPECT_FALSE(layout_->isInputEnabled());
    list_.onListItemDecided(item(1));
    EXPECT_TRUE(movieCalls().empty()) << "ignored while one plays";

    list_.close();
    EXPECT_EQ(movieCalls(), Lines{"stop"});
    EXPECT_FALSE(list_.isPlaying());
    EXPECT_FALSE(layout_->isPaused());
    EXPECT_TRUE(layout_->isInputEnabled());
    list_.onTerm();
    list_.releaseLayout();
}

// The sample's movie layout holds what the list needs: its carousel gets
// the three movies, the open one's picture, and the number.
TEST_F(MemoryMovies, SampleLayoutListsTheMovies)
{
    common_.system.movieopen = 0b001;
    list_.attachLayout(loadFile("movie", "../../data/sample/src/gui/layers_cm/movie.gut"));
    list_.onSetup();
    ASSERT_NE(list_.findChild("lst_movie"), nullptr);
    ASSERT_EQ(list_.findChild("lst_movie")->asAttachmentListFace()->getItemCount(), 3);
    EXPECT_EQ(setUpItems(), "30_move_01a 30_move_00a 30_move_00a");
    EXPECT_EQ(number(), "01");
    list_.onTerm();
    list_.releaseLayout();
}

} // namespace
} // namespace dravel::test::menus::moviegallery
