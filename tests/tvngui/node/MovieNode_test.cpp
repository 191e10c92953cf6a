// The movie node over the three-frame flipbook (red, green, blue, 100 ms
// each): the frame its playing time selects, what hiding, restarting and
// cloning do to it, and the frame's pixels drawn through the real draw layer.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "DrawTestFixture.h"
#include "Fixtures.h"
#include "ImageCompare.h"
#include "NodePassesTestSupport.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"
#include "../../../tvngui/src/flipbook/GuiFlipbook.h"
#include "../../../tvngui/src/gut/GutDocument.h"
#include "../../../tvngui/src/node/MovieNode.h"

namespace movie_node_test {

using PixelRgb = std::array<int, 3>;

// Movies and layouts come from files held in memory, and tests move time by hand through
// `advance`, so the frame shown depends on the seconds passed in and not on the clock.
class MovieNode : public orlet::dw::DrawTestFixture {
protected:
    void SetUp() override
    {
        DrawTestFixture::SetUp();
        // A fatal assertion in the base set-up leaves that function but not this one, so the
        // failure has to be checked before going on.
        if (HasFatalFailure()) {
            return;
        }
        const std::string frames = dravel::test::readFixture("gui/flipbook/three_frames.webp");
        files_.access.files["/m/movie.webp"] = frames;
        files_.access.files["/m/once.webp"] = frames;
        // The loop setting is read from a file named after the movie with ".loop" added. The same
        // frames without such a file give loop count 0, which repeats.
        files_.access.files["/m/once.webp.loop"] = R"(<loop loop_count="-1"/>)";
        widget_ = dravel::test::node::makeScreenWidget();
    }

    void TearDown() override
    {
        // The node points to the widget and the widget needs its manager, so they go in this
        // order, and before the base class takes the drawing layer down.
        node_.reset();
        widget_.widget.reset();
        widget_.manager.reset();
        DrawTestFixture::TearDown();
    }

    // A 16 x 16 node at (2, 2) read from a layout naming `url`.
    void loadNode(const char* url)
    {
        const std::string layout =
            "<MovieNode><Name>movie</Name><Position><X>2</X><Y>2</Y></Position>"
            "<Size><W>16</W><H>16</H></Size><Children/><URL>";
        files_.access.files["/movie.gut"] = layout + url + "</URL></MovieNode>";
        tvn::gui::GutDocument document;
        ASSERT_EQ(document.load("/movie.gut", true), 0);
        node_ = std::make_unique<tvn::gui::MovieNode>(widget_.get(), nullptr);
        // The document ends with this method, while tests ask for the URL later, so the node has
        // to keep its own copy.
        node_->loadLayout(*document.getFirstEntry());
        ASSERT_NE(node_->getFlipbook(), nullptr);
    }

    std::int32_t advance(float seconds)
    {
        // Playing time moves in this pass, and the frame index is read right after it.
        node_->preUpdateRecursive(seconds, false);
        return node_->getCurrentFrameIndex();
    }

    dravel::test::ScopedMemoryFiles files_;
    dravel::test::widget::TestWidget widget_;
    std::unique_ptr<tvn::gui::MovieNode> node_;
};

TEST_F(MovieNode, FrameByTimeAndLoop)
{
    loadNode("/m/movie.webp");
    EXPECT_STREQ(node_->getURL(), "/m/movie.webp");
    EXPECT_EQ(node_->getFlipbook()->getLoopCount(), 0);
    EXPECT_EQ(node_->getCurrentFrameIndex(), 0);
    // 250 ms at 100 ms a frame is index 2.
    EXPECT_EQ(advance(0.25f), 2);
    EXPECT_EQ(advance(0.1f), 0) << "0.35 s: 350 modulo 300 = 50";

    // Loop count -1: the last frame holds.
    node_->setMovie("/m/once.webp");
    EXPECT_EQ(node_->getTime(), 0.0f);
    EXPECT_EQ(advance(0.25f), 2);
    // Holding at 300 ms must still give the last frame, although 300 / 100 would be index 3.
    EXPECT_EQ(advance(0.75f), 2) << "1 s is limited to 300 ms";
}

TEST_F(MovieNode, HiddenHoldsRestartsAndClonesStartEmpty)
{
    loadNode("/m/movie.webp");
    advance(0.15f);
    node_->hide(true);
    advance(0.1f);
    EXPECT_FLOAT_EQ(node_->getTime(), 0.15f) << "a hidden node does not advance";
    node_->show(true);
    // 0.15 s plus 0.1 s is 250 ms, index 2. Had the hidden time counted, 350 ms would have wrapped
    // round to index 0.
    EXPECT_EQ(advance(0.1f), 2) << "it resumes where it stopped";

    // Kept for comparing addresses and not to be read after the next call, which replaces the
    // flipbook.
    tvn::gui::GuiFlipbook* first = node_->getFlipbook();
    node_->setMovie("/m/movie.webp");
    EXPECT_EQ(node_->getCurrentFrameIndex(), 0) << "the same name restarts";
    EXPECT_NE(node_->getFlipbook(), first) << "and loads again";

    std::unique_ptr<tvn::gui::GuiNode> clone(node_->clone(nullptr));
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->asMovieNode(), nullptr);
    EXPECT_EQ(clone->asMovieNode()->getFlipbook(), nullptr);
    EXPECT_STREQ(clone->asMovieNode()->getURL(), "");
    EXPECT_EQ(clone->getSize(), node_->getSize());

    node_->setMovie("/m/gone.webp");
    EXPECT_EQ(node_->getFlipbook(), nullptr);
    // A file that cannot be loaded drops the old movie too, and -1 means there is no frame.
    EXPECT_EQ(node_->getCurrentFrameIndex(), -1);
}

TEST_F(MovieNode, DrawsCurrentFrame)
{
    loadNode("/m/movie.webp");
    setPixelTransform();
    // The queue keeps its colour matrix between draws, so it is set to identity to compare the
    // frame's colours unchanged.
    orlet::dw::OlDwQueue::getInstance().setColorMatrix(orlet::dw::Matrix44::identity());
    const auto centreAfter = [this](float seconds) {
        advance(seconds);
        orlet::dw::OlDwApi::clear(0xFF404040u);
        // A step of zero, because `advance` has already moved the time.
        node_->updateRecursive(0.0f, false);
        node_->drawRecursive();
        orlet::dw::OlDwQueue::getInstance().flushExplicit();
        const dravel::test::RgbaImage image = readPixels();
        // The node covers 2 to 18 on both axes, so (10, 10) is its centre and (24, 24) is
        // background.
        const std::uint8_t* inside = image.at(10, 10);
        const std::uint8_t* outside = image.at(24, 24);
        EXPECT_EQ((PixelRgb{outside[0], outside[1], outside[2]}), (PixelRgb{0x40, 0x40, 0x40})) << seconds;
        return PixelRgb{inside[0], inside[1], inside[2]};
    };
    EXPECT_EQ(centreAfter(0.15f), (PixelRgb{0, 255, 0})) << "the second frame at 0.15 s";
    EXPECT_EQ(centreAfter(0.2f), (PixelRgb{255, 0, 0})) << "the first again at 0.35 s";
}

} // namespace movie_node_test
