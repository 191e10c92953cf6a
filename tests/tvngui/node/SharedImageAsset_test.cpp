// One image asset drawn by several nodes of a widget (a list whose items all
// show one title sheet): a node that switches to another picture, clears its
// own or goes leaves the texture to the nodes still drawing from it, and the
// last one to let go drops it.
#include "../texture/ImageAssetTestSupport.h"

#include <memory>

#include "../../../tvngui/src/node/ImageNode.h"
#include "../../../tvngui/src/node/NineGridNode.h"
#include "../../../tvngui/src/node/NumericalNode.h"

namespace shared_image_asset_test {

using orlet::OlQID;
using tvn::gui::ImageAsset;
using tvn::gui::ImageNode;
using tvn::gui::test::assetElement;

class SharedImageAsset : public tvn::gui::test::NodeAssetFixture<ImageNode> {
protected:
    void SetUp() override
    {
        NodeAssetFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const tvn::gui::GutElement& assets = readAssets(assetElement("", "<Label>a</Label><Path>a.png</Path>") +
                                                        assetElement("", "<Label>b</Label><Path>b.png</Path>"));
        for (const tvn::gui::GutElement* e = assets.getFirstChild(); e != nullptr; e = e->getNextSibling()) {
            widget_->loadImageAsset(*e, true);
        }
        a_ = widget_->findImageAsset(OlQID("a"));
        b_ = widget_->findImageAsset(OlQID("b"));
        ASSERT_NE(a_, nullptr);
        ASSERT_NE(b_, nullptr);
    }

    template <class Node>
    std::unique_ptr<Node> make()
    {
        return std::make_unique<Node>(widget_.get(), nullptr);
    }

    ImageAsset* a_ = nullptr;
    ImageAsset* b_ = nullptr;
};

TEST_F(SharedImageAsset, TextureStaysUntilTheLastNodeLetsGo)
{
    const auto first = make<ImageNode>();
    const auto second = make<ImageNode>();
    const auto grid = make<tvn::gui::NineGridNode>();
    const auto number = make<tvn::gui::NumericalNode>();
    // A label looked up holds the asset as a switch to it does.
    second->setImageAssetLabel(OlQID("a"));
    first->changeImageAsset(OlQID("a"));
    grid->changeImageAsset(OlQID("a"));
    number->changeImageAsset(OlQID("a"));
    ASSERT_TRUE(a_->hasTexture());

    first->changeImageAsset(OlQID("b"));
    EXPECT_TRUE(b_->hasTexture());
    EXPECT_TRUE(a_->hasTexture()) << "three nodes still draw from it";
    EXPECT_EQ(second->getAsset(), a_);
    EXPECT_NE(second->getTexture().get(), nullptr) << "the other image still has its texture to draw";

    number->changeImageAsset(OlQID("b"));
    grid->changeImageAsset(OlQID("b"));
    EXPECT_TRUE(a_->hasTexture()) << "one image still draws from it";
    EXPECT_EQ(grid->getAsset(), b_);

    second->clearImage();
    EXPECT_FALSE(a_->hasTexture()) << "its last node let go";
    EXPECT_TRUE(b_->hasTexture());
}

TEST_F(SharedImageAsset, ANodeThatGoesIsNoLongerCounted)
{
    auto going = make<ImageNode>();
    const auto staying = make<ImageNode>();
    going->changeImageAsset(OlQID("a"));
    staying->changeImageAsset(OlQID("a"));

    going.reset();
    EXPECT_TRUE(a_->hasTexture()) << "a node going drops no texture";
    staying->changeImageAsset(OlQID("b"));
    EXPECT_FALSE(a_->hasTexture()) << "the one left was the last holder";
}

} // namespace shared_image_asset_test
