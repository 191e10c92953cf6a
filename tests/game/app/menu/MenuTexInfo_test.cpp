// The scene thumbnail loader over a real resource loader and a pack holding
// one WebP picture: the target name, the load and release requests and the
// failed load.
#include "game/app/menu/MenuTexInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "../../../../tvngui/src/node/ImageNode.h"
#include "../loader/LoaderTestData.h"
#include "../loader/LoaderWorker.h"
#include "GlTestFixture.h"
#include "TestImageFiles.h"
#include "game/app/loader/Loader.h"

namespace mirel::app::menu::test {
namespace {

using loader::Loader;

std::string thumbnailWebp()
{
    const dravel::test::Bytes rgba(4 * 3 * 4, 0x80);
    const dravel::test::Bytes webp = dravel::test::encodeLosslessWebp(rgba, 4, 3);
    return std::string(webp.begin(), webp.end());
}

// A pack with "scene01.webp" (4 x 3), the loader installed and running, and
// an owner node with an "img_thumb" of the given size (none by default, so
// that no texture, which needs a GL context, is made).
class ThumbnailScene {
public:
    explicit ThumbnailScene(float thumbWidth = 0.0f, float thumbHeight = 0.0f)
    {
        data_.writePack("img", {{"scene01", "webp", thumbnailWebp()}});
        Loader::setInstance(loader_);
        loader::test::startWorker(*loader_);
        auto* thumb = new tvn::gui::ImageNode(nullptr, owner_.get());
        thumb->setName(orlet::OlQID("img_thumb"));
        thumb->setSize(thumbWidth, thumbHeight);
        owner_->appendChild(thumb, false);
        thumb_ = thumb;
    }
    ~ThumbnailScene()
    {
        loader::test::stopWorker(*loader_);
        Loader::setInstance(nullptr);
    }

    tvn::gui::GuiNode* owner() const { return owner_.get(); }
    tvn::gui::ImageNode& thumb() const { return *thumb_; }
    Loader& loader() { return *loader_; }

    // Updates until `done` holds, within the worker's time-out.
    void updateUntil(MenuTexInfo& info, const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + loader::test::kWorkerTimeout;
        for (info.update(); !done(); info.update()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "state " << info.state();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    loader::test::GameData data_;
    std::shared_ptr<Loader> loader_ = std::make_shared<Loader>();
    std::unique_ptr<tvn::gui::ImageNode> owner_ = std::make_unique<tvn::gui::ImageNode>();
    tvn::gui::ImageNode* thumb_ = nullptr;
};

TEST(MenuTexInfo, ReleaseWaitsForLoadClear)
{
    ThumbnailScene scene;
    MenuTexInfo info;
    EXPECT_TRUE(info.setTarget(scene.owner(), "scene01.webp"));
    EXPECT_EQ(info.name(), "scene01");
    EXPECT_FALSE(info.setTarget(scene.owner(), "scene01")) << "same owner and name";

    info.setLoadRequest(true);
    scene.updateUntil(info, [&] { return info.holdsPicture() && info.state() == MenuTexInfo::kIdle; });
    EXPECT_FALSE(info.texture()) << "a zero-sized image node gets no texture";

    // Asked back while the owner still asks for it: held.
    info.setReleaseRequest(true);
    info.update();
    EXPECT_TRUE(info.holdsPicture());
    EXPECT_EQ(info.state(), MenuTexInfo::kIdle);

    info.setLoadRequest(false);
    info.update();
    EXPECT_FALSE(info.holdsPicture());
    scene.updateUntil(info, [&] { return info.state() == MenuTexInfo::kIdle; });
    EXPECT_FALSE(info.releaseRequested());
    EXPECT_EQ(info.name(), "");
}

TEST(MenuTexInfo, FailedOrNamelessLoadLeavesNoPictureAndFreesItsTurn)
{
    ThumbnailScene scene;
    MenuTexInfo info;

    // No name: nothing is asked of the loader.
    info.setLoadRequest(true);
    info.update();
    EXPECT_EQ(info.state(), MenuTexInfo::kIdle);
    EXPECT_FALSE(scene.loader().hasPendingWork());

    // A missing picture ends its request instead of waiting for ever.
    ASSERT_TRUE(info.setTarget(scene.owner(), "missing"));
    info.setLoadRequest(true);
    scene.updateUntil(info, [&] { return info.state() == MenuTexInfo::kIdle; });
    EXPECT_FALSE(info.holdsPicture());
    EXPECT_FALSE(info.loadRequested());
    EXPECT_FALSE(info.texture());

    // The next request tries again, and the picture that is there loads.
    ASSERT_TRUE(info.setTarget(scene.owner(), "scene01"));
    info.setLoadRequest(true);
    info.update();
    // The worker may finish the load within this one update.
    EXPECT_TRUE(info.state() == MenuTexInfo::kLoading || info.holdsPicture()) << "state " << info.state();
    scene.updateUntil(info, [&] { return info.holdsPicture(); });

    info.reset();
    EXPECT_FALSE(info.holdsPicture());
    EXPECT_EQ(info.state(), MenuTexInfo::kIdle);
    loader::test::waitIdle(scene.loader());
}

class MenuTexInfoGl : public dravel::test::GlTestFixture {};

TEST_F(MenuTexInfoGl, PictureBecomesTheThumbTexture)
{
    ThumbnailScene scene(40.0f, 30.0f);
    MenuTexInfo info;
    ASSERT_TRUE(info.setTarget(scene.owner(), "scene01"));
    info.setLoadRequest(true);
    scene.updateUntil(info, [&] { return info.holdsPicture(); });
    ASSERT_TRUE(info.texture());
    EXPECT_EQ(info.width(), 4);
    EXPECT_EQ(info.height(), 3);
    EXPECT_EQ(info.texture()->getWidth(), 4);
    EXPECT_EQ(scene.thumb().getTexture().get(), info.texture().get());

    // Given back: the texture goes with the picture.
    info.setLoadRequest(false);
    info.setReleaseRequest(true);
    scene.updateUntil(info, [&] { return info.state() == MenuTexInfo::kIdle && !info.holdsPicture(); });
    EXPECT_FALSE(info.texture());
    EXPECT_EQ(info.width(), 0);
}

} // namespace
} // namespace mirel::app::menu::test
