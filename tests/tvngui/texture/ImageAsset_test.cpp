// Image assets: what a layout element turns into, where design pixels land
// in the texture (chips, half size, file scale, atlas sprites), the sizes
// reported, run-time assets in a widget's list, the names refused, and the
// manager's texture entry points.
#include "ImageAssetTestSupport.h"

#include <string>

#include "CapturingSink.h"
#include "../../../tvngui/src/texture/GuiTextureManager.h"
#include "../../../tvngui/src/texture/ImageAssetList.h"

namespace {

using dravel::test::CapturingSink;
using tvn::gui::GuiRectF;
using tvn::gui::GuiScissor;
using tvn::gui::GuiTexture;
using tvn::gui::ImageAssetList;
using tvn::gui::Matrix4;
using tvn::gui::test::assetElement;
using tvn::gui::test::AssetRef;
using tvn::gui::test::chip;

// The suite is named after the class it tests.
class ImageAsset : public tvn::gui::test::ImageAssetFixture {
protected:
    bool drawChip(const tvn::gui::ImageAsset& asset, std::int32_t index, bool flipH = false)
    {
        // The source region is left empty, so the chip index decides which part of the texture is
        // drawn. The target rectangle does not matter to the tests, which read back texture
        // coordinates.
        return asset.draw({}, {0.0f, 0.0f, 10.0f, 10.0f}, Matrix4::identity(), GuiScissor{}, index, 0.0f, flipH, false,
                          false, true);
    }
};

void expectRect(const GuiRectF& actual, const GuiRectF& expected, const std::string& what)
{
    // Non-fatal checks, so a wrong rectangle reports each side that is off. `what` names the case,
    // as the line number is the same for every caller.
    EXPECT_FLOAT_EQ(actual.x0, expected.x0) << what;
    EXPECT_FLOAT_EQ(actual.y0, expected.y0) << what;
    EXPECT_FLOAT_EQ(actual.x1, expected.x1) << what;
    EXPECT_FLOAT_EQ(actual.y1, expected.y1) << what;
}

TEST_F(ImageAsset, ChipRectScaleAndHalfSize)
{
    const AssetRef asset =
        readAsset(assetElement(chip(0, 0, 88, 88) + chip(88, 8, 16, 24), "<Path>pad.png</Path>"), false);
    ASSERT_EQ(asset->getChipCount(), 2);
    // Chip edges are multiplied by 0.5 for half size and by 1, 1.5 or 3 for file scale 1, 2 or 4.
    // Chip 1 spans x 88 to 104 and y 8 to 32; with half size and scale 2 the factor is 0.75, which
    // gives 66, 6, 78, 24.
    const struct {
        bool halfSize;
        int scale;
        GuiRectF chip0;
        GuiRectF chip1;
    } cases[] = {
        {true, 1, {0, 0, 44, 44}, {44, 4, 52, 16}},       {false, 1, {0, 0, 88, 88}, {88, 8, 104, 32}},
        {false, 2, {0, 0, 132, 132}, {132, 12, 156, 48}}, {true, 2, {0, 0, 66, 66}, {66, 6, 78, 24}},
        {false, 4, {0, 0, 264, 264}, {264, 24, 312, 96}},
    };
    for (const auto& c : cases) {
        const std::string what = "half " + std::to_string(c.halfSize) + " scale " + std::to_string(c.scale);
        manager_->setTextureHostByte(c.halfSize);
        install(*asset, 512, 512, c.scale, GuiTexture::kPng);
        ASSERT_TRUE(drawChip(*asset, 0)) << what;
        expectRect(drawnPixels(512, 512), c.chip0, what + " chip 0");
        ASSERT_TRUE(drawChip(*asset, 1)) << what;
        expectRect(drawnPixels(512, 512), c.chip1, what + " chip 1");
    }

    // A chip index that names no chip draws the whole texture; a flip swaps
    // the sides.
    manager_->setTextureHostByte(false);
    install(*asset, 512, 512, 1, GuiTexture::kPng);
    ASSERT_TRUE(drawChip(*asset, 5));
    expectRect(drawnPixels(512, 512), {0, 0, 512, 512}, "no such chip");
    ASSERT_TRUE(drawChip(*asset, 0, true));
    // A horizontal flip exchanges x0 and x1 and leaves y alone, so the rectangle runs from 88 back
    // to 0.
    expectRect(drawnPixels(512, 512), {88, 0, 0, 88}, "flipped");
}

TEST_F(ImageAsset, DrawsByKindAndNotBeforeLoaded)
{
    const AssetRef asset = readAsset(assetElement("", "<Path>k.png</Path>"), false);
    ASSERT_NE(asset->getTexture(), nullptr);
    CapturingSink log;
    // The file is requested but nothing has been installed, so drawing and fitting both report
    // failure and the caller can tell that there is no picture yet.
    EXPECT_FALSE(drawChip(*asset, 0)) << "kind 0: still loading";
    GuiRectF fitted;
    EXPECT_FALSE(asset->fitInto(fitted, {}, {0, 0, 10, 10}, 0));

    // A bottom-up (TGA) texture is sampled with v mirrored.
    install(*asset, 64, 32, 1, GuiTexture::kTga);
    ASSERT_TRUE(asset->draw({8, 4, 24, 12}, {0, 0, 1, 1}, Matrix4::identity(), GuiScissor{}, 0, 0.0f, false, false,
                            false, true));
    // In a texture 32 high, the rows 4 and 12 counted from the top become 28 and 20. The x range
    // is not mirrored.
    expectRect(drawnPixels(64, 32), {8, 32 - 4, 24, 32 - 12}, "bottom-up");

    install(*asset, 64, 32, 1, 7);
    EXPECT_TRUE(drawChip(*asset, 0)) << "an unknown kind still counts as drawn";
    EXPECT_TRUE(log.contains("7 " + asset->getTexture()->getName() + " : 未解決のテクスチャタイプ"));
    // The batches of the previous draw are still recorded; without clearing them, the check for an
    // empty queue would look at old quads.
    target_.batches.clear();
    queue_->flushExplicit();
    EXPECT_TRUE(target_.batches.empty()) << "but nothing is queued";

    install(*asset, 64, 32, 1, GuiTexture::kWebp);
    ASSERT_TRUE(asset->fitInto(fitted, {}, {0, 0, 100, 100}, 0));
    // The width limits the fit: 64 x 32 becomes 100 x 50, and the 50 left over is split into 25
    // above and 25 below.
    expectRect(fitted, {0, 25, 100, 75}, "a 2:1 texture fitted into a square");
}

TEST_F(ImageAsset, SpriteRedirectsToItsAtlasImage)
{
    temp_.write("atlas/ui.xml",
                "<?xml version=\"1.0\"?><TextureAtlas>"
                "<SubTexture name=\"icon.png\" x=\"10\" y=\"20\" width=\"30\" height=\"40\"/>"
                "</TextureAtlas>");
    // The atlas has to be known before the asset is read, because it is during reading that the
    // name "icon.png" is found to be a sprite and the path is replaced.
    ASSERT_NE(manager_->loadAtlasInfo(nullptr, "ui.xml", "ui.png", false), nullptr);

    const AssetRef asset = readAsset(assetElement("", "<Label>icon</Label><Path>icon.png</Path>"), false);
    // The asset keeps the name from the layout while its path now leads to the atlas image. That
    // path is relative to "textures/", and its ".." stays in the cache name as written.
    EXPECT_EQ(asset->getName(), "icon.png");
    EXPECT_EQ(asset->getPath(), "../atlas/ui.png");
    ASSERT_NE(asset->getSprite(), nullptr);
    ASSERT_NE(asset->getTexture(), nullptr);
    EXPECT_EQ(asset->getTexture()->getName(), temp_.path().string() + "/textures/../atlas/ui.png");
    // The size comes from the atlas entry, so it is known before the image has been loaded.
    EXPECT_FLOAT_EQ(asset->getSize().width, 30.0f);
    EXPECT_FLOAT_EQ(asset->getSize().height, 40.0f);

    install(*asset, 100, 100, 1, GuiTexture::kPng);
    ASSERT_TRUE(drawChip(*asset, 0));
    expectRect(drawnPixels(100, 100), {10, 20, 40, 60}, "the whole sprite");
    ASSERT_TRUE(
        asset->draw({1, 2, 3, 4}, {0, 0, 1, 1}, Matrix4::identity(), GuiScissor{}, 0, 0.0f, false, false, false, true));
    expectRect(drawnPixels(100, 100), {11, 22, 13, 24}, "a region moved by the sprite's place");

    // Chips of a sprite asset are scaled; the sprite's place is not.
    const AssetRef chipped = readAsset(assetElement(chip(2, 2, 4, 4), "<Path>icon.png</Path>"), false);
    // No texture is installed for this second asset: it shares the atlas image's cache entry with
    // the first. The half-size switch is read at drawing time, so setting it after the install
    // still takes effect.
    manager_->setTextureHostByte(true);
    ASSERT_TRUE(drawChip(*chipped, 0));
    // The chip at (2, 2) of size 4 shrinks to (1, 1) of size 2 and is then moved by the sprite's
    // (10, 20). Scaling after the move would have halved the sprite's place too.
    expectRect(drawnPixels(100, 100), {11, 21, 13, 23}, "half-size chip inside the sprite");
    EXPECT_FLOAT_EQ(chipped->getDisplaySize().width, 60.0f) << "the sprite doubled in half size";
}

TEST_F(ImageAsset, SizesAllowForHalfSizeAndScale)
{
    const AssetRef asset = readAsset(assetElement(chip(0, 0, 20, 10) + chip(5, 5, 0, 0), "<Path>bg.png</Path>"), false);
    EXPECT_EQ(asset->getScale(), 1);
    install(*asset, 1920, 1080, 2, GuiTexture::kPng);
    EXPECT_EQ(asset->getScale(), 2);
    EXPECT_FLOAT_EQ(asset->getSize().width, 1920.0f);
    // The display size undoes the file scale, where scale 2 stands for a factor of 1.5: 1920 / 1.5
    // is 1280 and 1080 / 1.5 is 720. `getSize` stays in raw texture pixels.
    EXPECT_FLOAT_EQ(asset->getDisplaySize().width, 1280.0f);
    EXPECT_FLOAT_EQ(asset->getDisplaySize().height, 720.0f);
    EXPECT_FLOAT_EQ(asset->getChipSize(0).width, 20.0f) << "a chip's own size, unscaled";
    EXPECT_FLOAT_EQ(asset->getChipSize(1).width, 1920.0f) << "a chip of size 0 gives the texture's";
    // Index 9 names no chip and falls back to the texture's size, as a chip of size 0 does.
    EXPECT_FLOAT_EQ(asset->getChipSize(9).height, 1080.0f);

    manager_->setTextureHostByte(true);
    install(*asset, 960, 540, 2, GuiTexture::kPng);
    EXPECT_FLOAT_EQ(asset->getDisplaySize().width, 1280.0f) << "half size doubled back";
    install(*asset, 480, 270, 4, GuiTexture::kPng);
    // 270 doubled for half size is 540, and scale 4 stands for a factor of 3, which leaves 180.
    EXPECT_FLOAT_EQ(asset->getDisplaySize().height, 180.0f);

    // An asset that was never given a path has to answer size queries with 0 and hand out a null
    // texture.
    const AssetRef empty(new tvn::gui::ImageAsset(manager_.get()));
    EXPECT_FLOAT_EQ(empty->getDisplaySize().width, 0.0f);
    EXPECT_EQ(empty->getOlTexture().get(), nullptr);
}

TEST_F(ImageAsset, ElementNeedsAChipListAndKeepsItsFlags)
{
    // The order of the children counts: here label and path stand ahead of the ChipList and are
    // passed over. The `assetElement` helper puts the ChipList first for that reason.
    const AssetRef none = readAsset("<Asset><Label>a</Label><Path>a.png</Path><ChipList/></Asset>", false);
    EXPECT_EQ(none->getLabel(), orlet::OlQID()) << "nothing before the ChipList is read";
    EXPECT_EQ(none->getPath(), "");
    EXPECT_FALSE(none->hasTexture());

    const AssetRef noPath = readAsset(assetElement(chip(1, 2, 3, 4), "<Label>b</Label>"), false);
    EXPECT_EQ(noPath->getLabel(), orlet::OlQID("b"));
    EXPECT_EQ(noPath->getChipCount(), 1);
    EXPECT_FALSE(noPath->hasTexture());

    const AssetRef deferred =
        readAsset(assetElement("", "<Label>c</Label><Convert16bit>true</Convert16bit><Path>c.png</Path>"), true);
    EXPECT_FALSE(deferred->hasTexture());
    deferred->ensureLoaded();
    // Having a texture means that a cache entry was requested, not that pixels have arrived:
    // "c.png" does not exist in this test.
    ASSERT_TRUE(deferred->hasTexture());
    EXPECT_EQ(deferred->getTexture()->getName(), temp_.path().string() + "/textures/c.png");

    // A copy carries path, label and chips and asks for its own texture.
    const AssetRef copy(new tvn::gui::ImageAsset(manager_.get()));
    copy->copyFrom(*noPath);
    EXPECT_EQ(copy->getChipCount(), 1);
    ASSERT_NE(copy->getChip(0), nullptr);
    EXPECT_EQ(copy->getChip(0)->height, 4);
    // The addresses differ, so the chips are copied and the copy does not depend on the source's
    // list.
    EXPECT_NE(copy->getChip(0), noPath->getChip(0));
    copy->copyFrom(*deferred);
    EXPECT_EQ(copy->getTexture(), deferred->getTexture()) << "the same file, the same cache entry";
}

TEST_F(ImageAsset, NamesThatLeaveTheRootAreRefused)
{
    CapturingSink log;
    const std::string longName(600, 'n');
    for (const std::string& path :
         {std::string("../secret.png"), std::string("/etc/passwd"), std::string("a/../../b.png"), longName + ".png"}) {
        const AssetRef asset = readAsset(assetElement("", "<Path>" + path + "</Path>"), false);
        EXPECT_FALSE(asset->hasTexture()) << path;
        EXPECT_TRUE(log.contains("texture is load failed: <" + path + ">")) << path;
    }
    EXPECT_EQ(manager_->getTextureManager()->getTextureCount(), 0u) << "nothing was requested";

    // A raw path is the host's own and is used as it stands.
    ImageAssetList list;
    list.setManager(manager_.get());
    const std::string raw = temp_.file("host/own.png");
    // The last flag marks the path as raw: it is not placed under "textures/", and the cache name
    // below is the path unchanged.
    list.addPath(orlet::OlQID("raw"), raw.c_str(), false, true);
    list.ensureAllLoaded();
    ASSERT_TRUE(list.find(orlet::OlQID("raw"))->hasTexture());
    EXPECT_EQ(list.find(orlet::OlQID("raw"))->getTexture()->getName(), raw);
}

TEST_F(ImageAsset, RunTimeAssetForgetsItsPathUnlessPersistent)
{
    ImageAssetList list;
    list.setManager(manager_.get());
    const orlet::OlQID bg("bg");
    const orlet::OlQID kept("kept");
    list.addPath(bg, "bg.png", false, false);
    list.addPath(kept, "kept.png", true, false);
    tvn::gui::ImageAsset* asset = list.find(bg);
    ASSERT_NE(asset, nullptr);
    EXPECT_TRUE(asset->isRunTime());
    EXPECT_FALSE(asset->hasTexture()) << "setPath loads nothing";

    list.ensureAllLoaded();
    EXPECT_TRUE(asset->hasTexture());
    // Unloading clears path and label of "bg", but its entry stays in the list under the same key.
    // "kept" was added as persistent and loses only its texture, so it can be loaded again.
    list.unloadAll();
    EXPECT_FALSE(asset->hasTexture());
    EXPECT_EQ(asset->getPath(), "");
    EXPECT_EQ(asset->getLabel(), orlet::OlQID());
    EXPECT_EQ(list.find(kept)->getPath(), "kept.png");
    EXPECT_EQ(list.find(kept)->getLabel(), kept);
    list.ensureAllLoaded();
    EXPECT_FALSE(asset->hasTexture()) << "no path, nothing to load";
    EXPECT_TRUE(list.find(kept)->hasTexture());

    // The entry is found again; its label no longer matches, so it is set.
    list.addPath(bg, "bg2.png", false, false);
    // The same object is filled again, so a pointer taken before the unload remains good and the
    // list does not grow.
    EXPECT_EQ(list.find(bg), asset);
    EXPECT_EQ(asset->getPath(), "bg2.png");
    EXPECT_EQ(asset->getLabel(), bg);
    EXPECT_EQ(list.size(), 2u);
    // The same label again changes nothing.
    list.addPath(bg, "other.png", false, false);
    EXPECT_EQ(asset->getPath(), "bg2.png");

    // releaseTexture drops the texture only.
    list.ensureAllLoaded();
    asset->releaseTexture();
    EXPECT_FALSE(asset->hasTexture());
    EXPECT_EQ(asset->getPath(), "bg2.png");
}

TEST_F(ImageAsset, ListKeepsTheFirstDefinitionOfALabel)
{
    const tvn::gui::GutElement& assets = readAssets(assetElement("", "<Label>logo</Label><Path>a.png</Path>") +
                                                    assetElement("", "<Label>logo</Label><Path>b.png</Path>"));
    ImageAssetList list;
    list.setManager(manager_.get());
    list.loadAsset(*assets.getFirstChild(), true);
    tvn::gui::ImageAsset* first = list.find(orlet::OlQID("logo"));
    ASSERT_NE(first, nullptr);
    // The second element has the same label and is passed over, so pointers to the first asset
    // stay good and "a.png" is not replaced.
    list.loadAsset(*assets.getFirstChild()->getNextSibling(), true);
    EXPECT_EQ(list.find(orlet::OlQID("logo")), first);
    EXPECT_EQ(first->getPath(), "a.png");

    // A null source is accepted and adds nothing.
    list.addCopy(nullptr);
    list.addCopy(first);
    EXPECT_EQ(list.size(), 1u) << "a copy of a label the list has is not added";
}

TEST(ImageAssetList, LabelsOrderByUnsignedHalves)
{
    tvn::gui::ImageAssetLabelLess less;
    // Byte 7 is the top byte of the first half, byte 8 the low byte of the
    // second.
    const orlet::OlQID low("aaaaaaa\x7f");
    // The two labels differ in byte 7 alone. With signed bytes 0x80 would be negative and sort
    // before 0x7f, turning the first expectation round.
    const orlet::OlQID high("aaaaaaa\x80");
    const orlet::OlQID secondHalf("aaaaaaa\x7f\x01");
    EXPECT_TRUE(less(low, high)) << "bytes compare unsigned";
    // The second half of `secondHalf` is larger than that of `high`, which is empty there, yet it
    // sorts first because 0x7f against 0x80 has already decided.
    EXPECT_TRUE(less(secondHalf, high)) << "the first half decides first";
    EXPECT_TRUE(less(low, secondHalf));
    // A label must not be less than itself; ordered containers rely on this to recognise equal
    // keys.
    EXPECT_FALSE(less(low, low));
}

// Adds nothing to the fixture; it gives the manager's entry points a suite name of their own.
class GuiManagerTextures : public tvn::gui::test::ImageAssetFixture {};

TEST_F(GuiManagerTextures, EntryPointsForwardToTheTextureManager)
{
    tvn::gui::GuiTextureManager& textures = *manager_->getTextureManager();
    manager_->setTextureHostByte(true);
    EXPECT_TRUE(manager_->getTextureHostByte());
    EXPECT_TRUE(textures.isHalfSize());
    manager_->setTextureHostByte(false);
    EXPECT_FALSE(textures.isHalfSize());

    // The entry's current picture: the placeholder until the file is in.
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> result;
    const std::string root = temp_.path().string();
    // The call returns at once with the picture the entry has now. No such file was written and no
    // queue is run, so that is the placeholder, while the entry is already cached under the path
    // with forward slashes.
    manager_->loadTexture(result, (root + "/x\\y.png").c_str(), 1);
    ASSERT_NE(result.get(), nullptr);
    EXPECT_EQ(result.get(), textures.getPlaceholder().get());
    EXPECT_NE(textures.findCached(root + "/x/y.png"), nullptr) << "separators normalised";

    temp_.write("atlas/ui.xml",
                "<TextureAtlas><SubTexture name=\"s.png\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>"
                "</TextureAtlas>");
    ASSERT_NE(manager_->loadAtlasInfo(nullptr, "ui.xml", "ui.png", false), nullptr);
    std::string imagePath;
    // The sprite is looked up by name across the loaded atlases, and the path of the image it lies
    // on comes back through the first argument. That argument may be null, as the last check
    // shows.
    const tvn::gui::GuiAtlasSprite* sprite = manager_->findTexture(&imagePath, "s.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->height, 4);
    EXPECT_EQ(imagePath, "../atlas/ui.png");
    // The atlas is unloaded by the name of its XML file, not of its image, and its sprites can no
    // longer be found afterwards.
    manager_->unloadAtlasInfo("ui.xml");
    EXPECT_EQ(manager_->findTexture(nullptr, "s.png"), nullptr);
}

} // namespace
