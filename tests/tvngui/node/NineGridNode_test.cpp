// The nine-grid node: which cells of its asset's region it draws where
// (borders, chips, half size, file scale, resolution level, shear), when it
// draws nothing at all, its layout properties, copies and face. The draws
// are read back from the recorded draw queue.
#include "../texture/ImageAssetTestSupport.h"
#include "ImageNodeTestSupport.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "tvn/gui/GuiWidget.h"
#include "../../../tvngui/src/node/NineGridNode.h"
#include "../../../tvngui/src/node/NineGridNodeData.h"

namespace {

using GridNode = tvn::gui::NineGridNode;
using tvn::gui::GuiTexture;
using tvn::gui::test::assetElement;
using tvn::gui::test::chip;

// The fake texture the fixture installs: its GL name tells cells from the
// debug area.
constexpr std::uint32_t kAssetTextureName = 77;

// One queued quad: its corners P0 (x0, y1), P1 (x0 + shear, y0), P2 (x1, y1)
// and P3 (x1 + shear, y0) with their texture coordinates.
struct GridQuad {
    orlet::dw::OlDwVertex p0;
    orlet::dw::OlDwVertex p1;
    orlet::dw::OlDwVertex p2;
    orlet::dw::OlDwVertex p3;
    std::uint32_t textureName;
};

// Where a grid's lines lie: on the node (x, y) and in the texture (u, v),
// both in pixels, each from the first edge to the last.
struct GridLines {
    std::array<float, 4> x;
    std::array<float, 4> y;
    std::array<float, 4> u;
    std::array<float, 4> v;
};

// The suite is named after the class it tests.
class NineGridNode : public tvn::gui::test::NodeAssetFixture<GridNode> {
protected:
    // The widget's asset "grid" with these chips, its texture in place.
    tvn::gui::ImageAsset& addAsset(const std::string& chips, int width, int height, int scale = 1)
    {
        const tvn::gui::GutElement& assets =
            readAssets(assetElement(chips, "<Label>grid</Label><Path>grid.png</Path>"));
        widget_->loadImageAsset(*assets.getFirstChild(), false);
        tvn::gui::ImageAsset* asset = widget_->findImageAsset(orlet::OlQID("grid"));
        EXPECT_NE(asset, nullptr);
        install(*asset, width, height, scale, GuiTexture::kPng);
        return *asset;
    }

    // A node of 100 x 40 read from a layout: `base` among the base
    // properties, `own` after Children.
    GridNode& load(const std::string& own, const std::string& base = "")
    {
        node_ = dravel::test::image_node::loadLayoutNode<GridNode>(
            "<NineGridNode><Name>frame</Name><Size><W>100</W><H>40</H></Size>" + base + "<Children/>" + own +
                "</NineGridNode>",
            widget_.get());
        return *node_;
    }

    static std::string offset(int left, int top, int right, int bottom)
    {
        return "<RectOffset><L>" + std::to_string(left) + "</L><T>" + std::to_string(top) + "</T><R>" +
               std::to_string(right) + "</R><B>" + std::to_string(bottom) + "</B></RectOffset>";
    }

    // Every quad queued since the last call, in order. Strips in one batch
    // are joined by two degenerate vertices.
    std::vector<GridQuad> drawnQuads()
    {
        queue_->flushExplicit();
        std::vector<GridQuad> quads;
        for (const tvn::gui::test::RecordedBatch& batch : target_.batches) {
            const auto& v = batch.vertices;
            for (std::size_t first = 0; first + 4 <= v.size(); first += 6) {
                // A vertex without a texture carries slot -1.
                const float slot = v[first].slot;
                const std::uint32_t name = slot >= 0.0f && slot < static_cast<float>(batch.textureNames.size())
                                               ? batch.textureNames[static_cast<std::size_t>(slot)]
                                               : 0;
                quads.push_back({v[first], v[first + 1], v[first + 2], v[first + 3], name});
            }
        }
        target_.batches.clear();
        return quads;
    }

    // The cells of `lines` row by row, each compared with the next quad;
    // `textureWidth` and `textureHeight` turn coordinates back into pixels.
    static void expectCells(const std::vector<GridQuad>& quads, const GridLines& lines, int textureWidth,
                            int textureHeight, const std::string& what)
    {
        ASSERT_EQ(quads.size(), 9u) << what;
        for (std::size_t row = 0; row < 3; ++row) {
            for (std::size_t column = 0; column < 3; ++column) {
                const GridQuad& q = quads[row * 3 + column];
                const std::string cell = what + " cell " + std::to_string(row) + "," + std::to_string(column);
                EXPECT_EQ(q.textureName, kAssetTextureName) << cell;
                EXPECT_FLOAT_EQ(q.p0.x, lines.x[column]) << cell;
                EXPECT_FLOAT_EQ(q.p0.y, lines.y[row + 1]) << cell;
                EXPECT_FLOAT_EQ(q.p3.x, lines.x[column + 1]) << cell;
                EXPECT_FLOAT_EQ(q.p3.y, lines.y[row]) << cell;
                EXPECT_FLOAT_EQ(q.p0.u * textureWidth, lines.u[column]) << cell;
                EXPECT_FLOAT_EQ(q.p0.v * textureHeight, lines.v[row + 1]) << cell;
                EXPECT_FLOAT_EQ(q.p3.u * textureWidth, lines.u[column + 1]) << cell;
                EXPECT_FLOAT_EQ(q.p3.v * textureHeight, lines.v[row]) << cell;
            }
        }
    }
};

TEST_F(NineGridNode, CellsAndCuts)
{
    addAsset("", 32, 32);
    load("<ImageAssetLabel>grid</ImageAssetLabel>" + offset(10, 10, 10, 10));
    node_->drawRecursive();
    expectCells(drawnQuads(), {{0, 10, 90, 100}, {0, 10, 30, 40}, {0, 10, 22, 32}, {0, 10, 22, 32}}, 32, 32,
                "offset 10");
}

TEST_F(NineGridNode, AllZeroOffsetOneCell)
{
    addAsset("", 32, 32);
    load("<ImageAssetLabel>grid</ImageAssetLabel>" + offset(0, 0, 0, 0));
    node_->drawRecursive();
    const std::vector<GridQuad> quads = drawnQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].p0.x, 0.0f);
    EXPECT_FLOAT_EQ(quads[0].p0.y, 40.0f);
    EXPECT_FLOAT_EQ(quads[0].p3.x, 100.0f);
    EXPECT_FLOAT_EQ(quads[0].p3.y, 0.0f);
    EXPECT_FLOAT_EQ(quads[0].p0.u, 0.0f);
    EXPECT_FLOAT_EQ(quads[0].p0.v, 1.0f);
    EXPECT_FLOAT_EQ(quads[0].p3.u, 1.0f);
    EXPECT_FLOAT_EQ(quads[0].p3.v, 0.0f);
}

TEST_F(NineGridNode, DrawsNothingWithoutSizeAssetSecondMatrixOrRegion)
{
    // A chip of no width, and a whole chip beside it.
    addAsset(chip(0, 0, 0, 16) + chip(0, 0, 16, 16), 32, 32);
    manager_->setDebugDrawEnabled(true);
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> offscreen;
    orlet::dw::OlTexture::wrapGlTexture(offscreen, 5, 8, 8);
    const std::string label = "<ImageAssetLabel>grid</ImageAssetLabel>";
    const struct {
        const char* what;
        std::string own;
        std::string base;
        bool offscreen;
        std::size_t cells;
    } cases[] = {
        {"drawn", label + "<ChipIndex>1</ChipIndex>" + offset(4, 4, 4, 4), "", false, 9},
        {"no width", label + "<ChipIndex>1</ChipIndex>", "<Size><W>0</W><H>40</H></Size>", false, 0},
        {"negative height", label + "<ChipIndex>1</ChipIndex>", "<Size><W>100</W><H>-1</H></Size>", false, 0},
        {"no asset", "<ImageAssetLabel>missing</ImageAssetLabel>", "", false, 0},
        {"no second matrix off screen", label + "<ChipIndex>1</ChipIndex>", "", true, 0},
        // No cut fractions exist for it: no NaN reaches the queue.
        {"region of no width", label + "<ChipIndex>0</ChipIndex>" + offset(4, 4, 4, 4), "", false, 0},
    };
    for (const auto& c : cases) {
        load(c.own, c.base);
        manager_->setOffscreenTarget(c.offscreen ? offscreen.get() : nullptr, false);
        node_->drawRecursive();
        const std::vector<GridQuad> quads = drawnQuads();
        std::size_t cells = 0;
        for (const GridQuad& q : quads) {
            cells += q.textureName == kAssetTextureName ? 1 : 0;
        }
        EXPECT_EQ(cells, c.cells) << c.what;
        // The debug area comes with the cells or not at all.
        EXPECT_EQ(quads.size() > cells, c.cells > 0) << c.what;
    }
    manager_->setOffscreenTarget(nullptr, false);
}

TEST_F(NineGridNode, ResolutionLevelDividesOnlyTheDrawnBorders)
{
    addAsset("", 32, 32);
    const std::string own = "<ImageAssetLabel>grid</ImageAssetLabel>" + offset(20, 8, 4, 8);
    load(own, "<ResolutionLevel>2</ResolutionLevel>");
    node_->drawRecursive();
    expectCells(drawnQuads(), {{0, 10, 98, 100}, {0, 4, 36, 40}, {0, 20, 28, 32}, {0, 8, 24, 32}}, 32, 32, "level 2");
    // Level 1 is whole borders.
    load(own, "<ResolutionLevel>1</ResolutionLevel>");
    node_->drawRecursive();
    expectCells(drawnQuads(), {{0, 20, 96, 100}, {0, 8, 32, 40}, {0, 20, 28, 32}, {0, 8, 24, 32}}, 32, 32, "level 1");
}

TEST_F(NineGridNode, ChipRegionAndSourceBordersFollowHalfSizeAndScale)
{
    tvn::gui::ImageAsset& asset = addAsset(chip(16, 8, 32, 32), 256, 256);
    const struct {
        bool halfSize;
        int scale;
        GridLines lines;
    } cases[] = {
        {false, 1, {{0, 10, 90, 100}, {0, 10, 30, 40}, {16, 26, 38, 48}, {8, 18, 30, 40}}},
        {true, 1, {{0, 10, 90, 100}, {0, 10, 30, 40}, {8, 13, 19, 24}, {4, 9, 15, 20}}},
        {false, 2, {{0, 10, 90, 100}, {0, 10, 30, 40}, {24, 39, 57, 72}, {12, 27, 45, 60}}},
        {true, 2, {{0, 10, 90, 100}, {0, 10, 30, 40}, {12, 19.5f, 28.5f, 36}, {6, 13.5f, 22.5f, 30}}},
        {false, 4, {{0, 10, 90, 100}, {0, 10, 30, 40}, {48, 78, 114, 144}, {24, 54, 90, 120}}},
    };
    load("<ImageAssetLabel>grid</ImageAssetLabel>" + offset(10, 10, 10, 10));
    for (const auto& c : cases) {
        manager_->setTextureHostByte(c.halfSize);
        install(asset, 256, 256, c.scale, GuiTexture::kPng);
        node_->drawRecursive();
        expectCells(drawnQuads(), c.lines, 256, 256,
                    "half " + std::to_string(c.halfSize) + " scale " + std::to_string(c.scale));
    }
    manager_->setTextureHostByte(false);

    // A layout's chip index that names no chip cuts the whole texture.
    load("<ImageAssetLabel>grid</ImageAssetLabel>" + offset(10, 10, 10, 10) + "<ChipIndex>3</ChipIndex>");
    install(asset, 256, 256, 1, GuiTexture::kPng);
    node_->drawRecursive();
    expectCells(drawnQuads(), {{0, 10, 90, 100}, {0, 10, 30, 40}, {0, 10, 246, 256}, {0, 10, 246, 256}}, 256, 256,
                "no such chip");
}

TEST_F(NineGridNode, HalfSizeWithoutChipsCutsTheHalvedTexture)
{
    // The texture is already halved: 16 x 16 pixels for a 32 x 32 picture.
    tvn::gui::ImageAsset& asset = addAsset("", 16, 16);
    load("<ImageAssetLabel>grid</ImageAssetLabel>" + offset(10, 10, 10, 10));
    manager_->setTextureHostByte(true);
    install(asset, 16, 16, 1, GuiTexture::kPng);
    node_->drawRecursive();
    expectCells(drawnQuads(), {{0, 10, 90, 100}, {0, 10, 30, 40}, {0, 5, 11, 16}, {0, 5, 11, 16}}, 16, 16, "half");
    manager_->setTextureHostByte(false);
}

TEST_F(NineGridNode, NarrowNodeSkipsTheMiddleColumn)
{
    addAsset("", 32, 32);
    load("<ImageAssetLabel>grid</ImageAssetLabel>" + offset(10, 10, 10, 10), "<Size><W>16</W><H>40</H></Size>");
    node_->drawRecursive();
    const std::vector<GridQuad> quads = drawnQuads();
    // Left and right columns overlap on x 6..10; each row keeps two cells.
    ASSERT_EQ(quads.size(), 6u);
    for (std::size_t row = 0; row < 3; ++row) {
        EXPECT_FLOAT_EQ(quads[row * 2].p0.x, 0.0f) << row;
        EXPECT_FLOAT_EQ(quads[row * 2].p3.x, 10.0f) << row;
        EXPECT_FLOAT_EQ(quads[row * 2 + 1].p0.x, 6.0f) << row;
        EXPECT_FLOAT_EQ(quads[row * 2 + 1].p3.x, 16.0f) << row;
    }
}

TEST_F(NineGridNode, ShearShiftsTheTopEdgeOfEveryCell)
{
    addAsset("", 32, 32);
    load("<ImageAssetLabel>grid</ImageAssetLabel>" + offset(10, 10, 10, 10) + "<ShearRange>8</ShearRange>");
    EXPECT_FLOAT_EQ(node_->getShearRange(), 8.0f);
    node_->drawRecursive();
    const std::vector<GridQuad> quads = drawnQuads();
    ASSERT_EQ(quads.size(), 9u);
    for (std::size_t i = 0; i < quads.size(); ++i) {
        // P1 and P3 are the corners on y0, the cell's own top edge.
        EXPECT_FLOAT_EQ(quads[i].p1.x - quads[i].p0.x, 8.0f) << i;
        EXPECT_FLOAT_EQ(quads[i].p3.x - quads[i].p2.x, 8.0f) << i;
        EXPECT_FLOAT_EQ(quads[i].p1.y, quads[i].p3.y) << i;
    }
}

TEST_F(NineGridNode, ShadowDrawsTheCellsWithoutBlendOrDebugArea)
{
    addAsset("", 32, 32);
    manager_->setDebugDrawEnabled(true);
    load("<ImageAssetLabel>grid</ImageAssetLabel>" + offset(10, 10, 10, 10), "<BlendMode>ADD</BlendMode>");
    ASSERT_NE(node_->getBlendMode(), 0);
    queue_->setBlendMode(5);
    widget_->getTransform().setShadow(3.0f, 5.0f, 0.0f, 0.0f, 0.0f, 0.5f, true);

    queue_->flushExplicit();
    target_.batches.clear();
    node_->drawShadowRecursive();
    queue_->flushExplicit();
    ASSERT_EQ(target_.batches.size(), 1u) << "one state: no blend change, no debug area";
    EXPECT_EQ(target_.batches[0].state.blendMode, 5);
    EXPECT_EQ(target_.batches[0].state.colorMatrix.m, widget_->getTransform().getShadowColorMatrix().m);
    // The shadow matrix moves every cell by the shadow offset.
    expectCells(drawnQuads(), {{3, 13, 93, 103}, {5, 15, 35, 45}, {0, 10, 22, 32}, {0, 10, 22, 32}}, 32, 32, "shadow");

    node_->drawRecursive();
    queue_->flushExplicit();
    ASSERT_FALSE(target_.batches.empty());
    EXPECT_EQ(target_.batches[0].state.blendMode, 6) << "the draw pass blends by the node's mode";
    EXPECT_EQ(queue_->getState().blendMode, 5) << "and puts the normal mode back";
    target_.batches.clear();
}

TEST_F(NineGridNode, OwnPropertiesStartAtImageAssetLabel)
{
    addAsset(chip(0, 0, 8, 8) + chip(8, 0, 8, 8), 32, 32);
    // Before the label nothing of the type is read.
    GridNode& early = load(offset(1, 2, 3, 4) + "<ChipIndex>1</ChipIndex><ImageAssetLabel>grid</ImageAssetLabel>");
    EXPECT_EQ(early.getRectOffset(), (GridNode::RectOffset{0, 0, 0, 0}));
    EXPECT_EQ(early.getChipIndex(), 0);
    ASSERT_NE(early.getAsset(), nullptr);

    GridNode& node = load("<ImageAssetLabel>grid</ImageAssetLabel><Other>x</Other>" + offset(1, 2, 3, 4) +
                          "<ChipIndex>1</ChipIndex><ShearRange>-3</ShearRange>");
    EXPECT_EQ(node.getRectOffset(), (GridNode::RectOffset{1, 2, 3, 4}));
    EXPECT_EQ(node.getChipIndex(), 1);
    EXPECT_FLOAT_EQ(node.getShearRange(), -3.0f);
    EXPECT_EQ(node.getImageLabel(), orlet::OlQID("grid"));

    // Without the label element none of them is read.
    GridNode& none = load(offset(1, 2, 3, 4));
    EXPECT_EQ(none.getRectOffset(), (GridNode::RectOffset{0, 0, 0, 0}));
    EXPECT_EQ(none.getAsset(), nullptr);
}

TEST_F(NineGridNode, FaceChipIndexAndAssetOperations)
{
    tvn::gui::ImageAsset& asset = addAsset(chip(0, 0, 8, 8) + chip(8, 0, 8, 8), 32, 32);
    GridNode& node = load("");
    tvn::gui::IGuiNineGridNode* face = node.asNineGridFace();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getNode(), &node);
    EXPECT_EQ(node.getKind(), 5);
    EXPECT_EQ(node.asNineGridNode(), &node);

    // Without an asset any index is kept.
    face->setChipIndex(7);
    EXPECT_EQ(face->getChipIndex(), 7);
    face->setImageAssetLabel(orlet::OlQID("nothing"));
    EXPECT_EQ(node.getAsset(), nullptr);
    EXPECT_EQ(face->getImageLabel(), orlet::OlQID("nothing"));
    face->setImageAssetLabel(orlet::OlQID("grid"));
    EXPECT_EQ(node.getAsset(), &asset);

    dravel::test::CapturingSink log;
    face->setChipIndex(1);
    EXPECT_EQ(face->getChipIndex(), 1);
    face->setChipIndex(0);
    EXPECT_EQ(face->getChipIndex(), 0);
    face->setChipIndex(2);
    EXPECT_EQ(face->getChipIndex(), 0) << "refused";
    EXPECT_TRUE(log.contains("未解決のチップインデックス : frame grid:2"));
    EXPECT_EQ(log.texts().size(), 1u);

    // Releasing the images forgets the asset and keeps its texture.
    node.releaseImages();
    EXPECT_EQ(node.getAsset(), nullptr);
    EXPECT_TRUE(asset.hasTexture());
    // Loading the widget finishes by looking the label up again.
    node.broadcastLoaded();
    EXPECT_EQ(node.getAsset(), &asset);

    // Changing the asset requests the new texture and drops the old one.
    widget_->loadImageAsset(*readAssets(assetElement("", "<Label>next</Label><Path>n.png</Path>")).getFirstChild(),
                            true);
    tvn::gui::ImageAsset* next = widget_->findImageAsset(orlet::OlQID("next"));
    ASSERT_NE(next, nullptr);
    ASSERT_FALSE(next->hasTexture());
    face->changeImageAsset(orlet::OlQID("next"));
    EXPECT_EQ(node.getAsset(), next);
    EXPECT_TRUE(next->hasTexture());
    EXPECT_FALSE(asset.hasTexture());
    EXPECT_EQ(face->getImageLabel(), orlet::OlQID("next"));
    face->unloadImage();
    EXPECT_FALSE(next->hasTexture());
    face->loadImage();
    EXPECT_TRUE(next->hasTexture());
}

TEST_F(NineGridNode, CopyLooksTheAssetUpAgain)
{
    tvn::gui::ImageAsset& asset = addAsset("", 32, 32);
    GridNode& source = load("<ImageAssetLabel>grid</ImageAssetLabel>" + offset(1, 2, 3, 4) +
                            "<ChipIndex>1</ChipIndex><ShearRange>8</ShearRange>");
    source.getColorMatrixRef()->m[0] = 0.5f;
    // The source keeps its label but no longer its asset: the copy finds it
    // by the label, not by the pointer.
    source.releaseImages();

    const std::unique_ptr<tvn::gui::GuiNode> copy(source.clone(nullptr));
    GridNode* grid = copy->asNineGridNode();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getAsset(), &asset);
    EXPECT_EQ(grid->getRectOffset(), source.getRectOffset());
    EXPECT_EQ(grid->getChipIndex(), 1);
    EXPECT_FLOAT_EQ(grid->getShearRange(), 8.0f);
    ASSERT_NE(grid->getColorMatrix(), nullptr);
    EXPECT_EQ(grid->getColorMatrix()->m, source.getColorMatrix()->m);
    EXPECT_EQ(grid->getName(), orlet::OlQID("frame"));
    source.broadcastLoaded();
    ASSERT_EQ(source.getAsset(), &asset);

    // Exporting copies the asset into a widget that lacks it, once.
    orlet::dw::OlRefPtr<tvn::gui::GuiWidget> empty(new tvn::gui::GuiWidget(orlet::OlQID("empty"), "empty"));
    empty->setManager(manager_.get());
    source.exportImageAssets(empty.get());
    tvn::gui::ImageAsset* exported = empty->findImageAsset(orlet::OlQID("grid"));
    ASSERT_NE(exported, nullptr);
    EXPECT_NE(exported, source.getAsset());
    source.exportImageAssets(empty.get());
    EXPECT_EQ(empty->findImageAsset(orlet::OlQID("grid")), exported);
}

TEST_F(NineGridNode, DuplicateKeyIsLogged)
{
    using Entry = tvn::gui::NineGridNodeData::Entry;
    const auto keep = [](GridNode&, const tvn::gui::GutElement&) { return true; };
    const Entry entries[] = {{"RectOffset", keep}, {"ChipIndex", keep}, {"RectOffset", keep}};
    dravel::test::CapturingSink log;
    const tvn::gui::NineGridNodeData table(entries);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_TRUE(log.contains("NineGridNode key already exits [RectOffset]"));
    EXPECT_EQ(log.texts().size(), 1u);
    log.clear();
    EXPECT_EQ(tvn::gui::NineGridNodeData().size(), 4u);
    EXPECT_TRUE(log.texts().empty());
}

} // namespace
