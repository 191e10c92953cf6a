// The numerical node: the texts its setters build and refuse, its layout
// properties, and what it draws (cells, columns, alignment, halftone
// padding, sizes by level and texture scale), read back from the recorded
// draw queue.
#include "../texture/ImageAssetTestSupport.h"
#include "ImageNodeTestSupport.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "../../../tvngui/src/node/GuiNodeFactory.h"
#include "tvn/gui/GuiWidget.h"
#include "../../../tvngui/src/node/NumericalNode.h"
#include "../../../tvngui/src/node/NumericalNodeData.h"

namespace {

using Numerical = tvn::gui::NumericalNode;

// The warning a refused text logs, up to and with the format's own line end.
bool loggedOverflow(const dravel::test::CapturingSink& sink, const std::string& setter, int length)
{
    // The limit of 19 is spelled out in the expected text, so a change of the node's limit has to
    // be made here as well.
    const std::string line = "NumericalNode::" + setter + " 桁数オーバー " + std::to_string(length) + " > 19\n";
    for (const auto& entry : sink.entries()) {
        // rfind with position 0 can match at the start of the entry and nowhere else, so this is a
        // prefix test: whatever is logged after the line end is accepted, but the setter's name,
        // the length and the limit must agree.
        if (entry.level == orlet::OlLogLevel::Warn && entry.text.rfind(line, 0) == 0) {
            return true;
        }
    }
    return false;
}

// Runs each setter on a fresh node that already holds "old". A refused text therefore shows up as
// "old" still being there, and a case passes when both the resulting text and the log agree with
// its row.
TEST(NumericalNodeText, SetterCases)
{
    // The lambdas in the rows capture nothing, which is what lets them convert to the plain
    // function pointer in `set`. A row that needs outside state would need another member type.
    struct Case {
        const char* what;
        std::uint8_t figures;
        bool zeroPadding;
        void (*set)(Numerical&);
        // The text expected after the setter, with "old" where the setter must leave the node's
        // text alone. A 'p' stands for one padding cell.
        const char* text;
        // The setter whose warning is logged, or null for none.
        const char* refusedBy = nullptr;
        // The length the warning reports for the whole refused text. Two INT32_MIN halves of 10
        // digits and a '/' give 10 + 1 + 10 = 21.
        int refusedLength = 0;
    };
    // Padding widens a text but doesn't cut one: 12345 with 2 figures stays whole. Separators
    // count as figures, so 7 give "ppp,p12". A fraction splits the figures left after the '/': 7
    // gives (7 - 1) / 2 = 3 a side, "pp3/p12". For prices the limit applies to the grouped whole
    // part: 1e14f is 100,000,000,376,832, exactly 19 characters, so it passes and loses its last
    // digit once 'u' stands in front, while 1e18f has 18 digits and 5 commas, 23, and is refused.
    const Case cases[] = {
        {"19 characters", 0, false, [](Numerical& n) { n.setNumber("1234567890123456789"); }, "1234567890123456789"},
        {"20 characters", 0, false, [](Numerical& n) { n.setNumber("12345678901234567890"); }, "old", "setNumber", 20},
        {"null text", 0, false, [](Numerical& n) { n.setNumber(nullptr); }, "old"},
        {"sign dropped", 0, false, [](Numerical& n) { n.setNumberValue(-42); }, "42"},
        {"padded", 5, true, [](Numerical& n) { n.setNumberValue(-42); }, "ppp42"},
        {"padded zero", 3, true, [](Numerical& n) { n.setNumberValue(0); }, "pp0"},
        {"wider than the figures", 2, true, [](Numerical& n) { n.setNumberValue(12345); }, "12345"},
        {"most negative", 0, false, [](Numerical& n) { n.setNumberValue(INT32_MIN); }, "2147483648"},
        {"padding past the limit", 200, true, [](Numerical& n) { n.setNumberValue(5); }, "old", "setNumber", 200},
        {"grouped", 0, false, [](Numerical& n) { n.setSeparatedNumber(0, 1234567); }, "1,234,567"},
        {"grouped style 3", 0, false, [](Numerical& n) { n.setSeparatedNumber(3, 1234567); }, "1.234.567"},
        {"grouped without sign", 0, false, [](Numerical& n) { n.setSeparatedNumber(0, -1000); }, "1,000"},
        {"grouped most negative", 0, false, [](Numerical& n) { n.setSeparatedNumber(0, INT32_MIN); }, "2,147,483,648"},
        {"separators between padding", 7, true, [](Numerical& n) { n.setSeparatedNumber(0, 12); }, "ppp,p12"},
        {"padding of three figures", 3, true, [](Numerical& n) { n.setSeparatedNumber(0, 5); }, "pp5"},
        // More digits than the padded positions are grouped all the same.
        {"wider than the padding", 4, true, [](Numerical& n) { n.setSeparatedNumber(0, 1234567); }, "1,234,567"},
        {"grouped past the limit", 30, true, [](Numerical& n) { n.setSeparatedNumber(0, 1); }, "old",
         "setSeparatedNumber", 27},
        {"fraction", 0, false, [](Numerical& n) { n.setFraction(-3, -12); }, "3/12"},
        {"padded fraction", 7, true, [](Numerical& n) { n.setFraction(3, 12); }, "pp3/p12"},
        {"fraction halves of 4", 9, true, [](Numerical& n) { n.setFraction(3, 12); }, "ppp3/pp12"},
        {"fraction halves of 6 cut to 5", 13, true, [](Numerical& n) { n.setFraction(3, 12); }, "pppp3/ppp12"},
        {"fraction side wider than its half", 7, true, [](Numerical& n) { n.setFraction(12345, 1); }, "12345/pp1"},
        {"padded fraction of 2 figures", 2, true, [](Numerical& n) { n.setFraction(3, 12); }, "old"},
        {"fraction past the limit", 0, false, [](Numerical& n) { n.setFraction(INT32_MIN, INT32_MIN); }, "old",
         "setFraction", 21},
        {"price", 0, false, [](Numerical& n) { n.setPrice(0, 1000.0f); }, "u1,000"},
        {"price in euro", 0, false, [](Numerical& n) { n.setPrice(3, 1234.5f); }, "e1.234,50"},
        {"price in yen", 0, false, [](Numerical& n) { n.setPrice(1, 0.5f); }, "y0.50"},
        {"price below a cent", 0, false, [](Numerical& n) { n.setPrice(2, 0.001f); }, "d0.00"},
        {"unknown currency", 0, false, [](Numerical& n) { n.setPrice(5, 10.0f); }, "old"},
        {"price cut to 19", 0, false, [](Numerical& n) { n.setPrice(0, 1e14f); }, "u100,000,000,376,83"},
        {"price past the limit", 0, false, [](Numerical& n) { n.setPrice(0, 1e18f); }, "old", "setPrice", 23},
        {"price not a number", 0, false, [](Numerical& n) { n.setPrice(0, std::numeric_limits<float>::quiet_NaN()); },
         "old"},
        {"price infinite", 0, false, [](Numerical& n) { n.setPrice(0, std::numeric_limits<float>::infinity()); },
         "old"},
    };
    for (const Case& c : cases) {
        Numerical node;
        // Set before the figure count and the padding, so the starting text is the same in each
        // row.
        node.setNumber("old");
        node.setNumFigure(c.figures);
        node.setZeroPadding(c.zeroPadding);
        // Opened after the node is set up and just before the setter runs, so the log checks below
        // concern this one call.
        dravel::test::CapturingSink sink;
        c.set(node);
        EXPECT_STREQ(node.getText(), c.text) << c.what;
        if (c.refusedBy != nullptr) {
            EXPECT_TRUE(loggedOverflow(sink, c.refusedBy, c.refusedLength)) << c.what;
        } else {
            // Rows without a named setter must be silent, including those that keep "old": null
            // text, a padded fraction of 2 figures, an unknown currency and prices that are not
            // finite are turned down without a warning. Only a text that is too long is logged.
            EXPECT_TRUE(sink.entries().empty()) << c.what;
        }
    }
}

// Checks the table that maps layout keys to their readers: its default size, and what its
// constructor does with a key given twice.
TEST(NumericalNodeText, DuplicateKeyIsLoggedAndTheTableHoldsTen)
{
    // Counts the layout keys of the default table. Adding or removing a property of the node
    // changes this number.
    EXPECT_EQ(tvn::gui::NumericalNodeData().size(), 10u);
    const tvn::gui::NumericalNodeData::Entry entries[] = {
        {"NumFigure", [](Numerical&, const tvn::gui::GutElement&) { return true; }},
        {"NumFigure", [](Numerical&, const tvn::gui::GutElement&) { return true; }},
    };
    // Has to exist before the table below, because the duplicate is reported while the table is
    // being constructed.
    dravel::test::CapturingSink sink;
    const tvn::gui::NumericalNodeData data(entries);
    // The second "NumFigure" adds no entry, so two rows leave a table of one.
    EXPECT_EQ(data.size(), 1u);
    EXPECT_TRUE(sink.contains("NumericalNode key already exits [NumFigure]"));
}

// The node's cells and where they land: (x0, y0, x1, y1) on the node and
// in texture pixels, with the colour matrix in effect.
struct FigureQuad {
    // y grows downwards, so y0 is the top edge and y1 the bottom one.
    tvn::gui::GuiRectF drawn;
    // Texture coordinates multiplied by the texture size given to drawnFigures(), so the values
    // are right only if that size is the installed one.
    tvn::gui::GuiRectF source;
    // Taken from the batch's state: quads drawn in one batch share the same matrix.
    orlet::dw::Matrix44 colors;
};

// 18 cells of 8 pixels: 18 x 8 = 144.
constexpr int kDigitStripWidth = 144;
constexpr int kDigitStripHeight = 12;

// The suite is named after the class it tests.
class NumericalNode : public tvn::gui::test::NodeAssetFixture<Numerical> {
protected:
    // The widget's asset "digits": an 18-cell strip of 8 x 12 cells.
    tvn::gui::ImageAsset& addStrip()
    {
        const tvn::gui::GutElement& assets =
            readAssets(tvn::gui::test::assetElement("", "<Label>digits</Label><Path>digits.png</Path>"));
        widget_->loadImageAsset(*assets.getFirstChild(), false);
        tvn::gui::ImageAsset* asset = widget_->findImageAsset(orlet::OlQID("digits"));
        EXPECT_NE(asset, nullptr);
        // Stands in for a finished load: the asset gets a texture of the strip's size at scale 1
        // without any file being read for it. FigureSizesByLevelAndTextureScale installs others
        // over it.
        install(*asset, kDigitStripWidth, kDigitStripHeight, 1, tvn::gui::GuiTexture::kPng);
        return *asset;
    }

    // A node of 100 x 40 read from a layout: `base` among the base
    // properties, `own` after Children.
    Numerical& load(const std::string& own, const std::string& base = "")
    {
        // The node goes into node_, which the next load() assigns again. Finish with one returned
        // reference before loading another node.
        node_ = dravel::test::image_node::loadLayoutNode<Numerical>(
            "<NumericalNode><Name>score</Name><Size><W>100</W><H>40</H></Size>" + base + "<Children/>" + own +
                "</NumericalNode>",
            widget_.get());
        return *node_;
    }

    // A strip node with figures 8 wide sent 10 apart.
    Numerical& loadStrip(const std::string& more = "", const std::string& base = "")
    {
        // The step of 10 differs from the cell width of 8, so left edges of 0, 10, 20 prove that
        // columns follow SendWidth and not NumWidth.
        return load("<ImageAssetLabel>digits</ImageAssetLabel><NumWidth>8</NumWidth><SendWidth>10</SendWidth>" + more,
                    base);
    }

    // Every quad queued since the last call, in order. Strips in one batch
    // are joined by two degenerate vertices.
    std::vector<FigureQuad> drawnFigures(int textureWidth = kDigitStripWidth, int textureHeight = kDigitStripHeight)
    {
        // Recorded batches appear in target_ only once the queue is flushed, so this comes before
        // the loop.
        queue_->flushExplicit();
        std::vector<FigureQuad> quads;
        for (const tvn::gui::test::RecordedBatch& batch : target_.batches) {
            const auto& v = batch.vertices;
            // A quad takes 4 vertices and the joint to the next one 2, hence the step of 6. Two
            // joined quads make 10 vertices: the loop reads at 0 and 6 and stops at 12, since 12 +
            // 4 > 10. The bound is on 4, not 6, because the last quad has no joint after it.
            for (std::size_t first = 0; first + 4 <= v.size(); first += 6) {
                // P0 = (x0, y1) with (u0, va), P3 = (x1, y0) with (u1, vb).
                const auto& p0 = v[first];
                const auto& p3 = v[first + 3];
                // P0 lies on the bottom edge and P3 on the top one, so the y and v values are
                // swapped here to give rectangles with y0 above y1.
                quads.push_back({{p0.x, p3.y, p3.x, p0.y},
                                 {p0.u * textureWidth, p3.v * textureHeight, p3.u * textureWidth, p0.v * textureHeight},
                                 batch.state.colorMatrix});
            }
        }
        // Without this the next call would return these figures again, and the tests that draw
        // several times count quads per draw.
        target_.batches.clear();
        return quads;
    }

    // The cell each quad was cut from (its source's left edge over the cell width).
    static std::vector<int> cellsOf(const std::vector<FigureQuad>& quads, float cellWidth = 8.0f)
    {
        std::vector<int> cells;
        for (const FigureQuad& q : quads) {
            // Rounds to the nearest cell, because the edge went through a division by the texture
            // width and may be slightly off. An edge of 32 over 8 gives cell 4, the figure 4.
            cells.push_back(static_cast<int>(std::lround(q.source.x0 / cellWidth)));
        }
        return cells;
    }

    // The left edge of each quad.
    static std::vector<float> leftsOf(const std::vector<FigureQuad>& quads)
    {
        std::vector<float> lefts;
        for (const FigureQuad& q : quads) {
            lefts.push_back(q.drawn.x0);
        }
        return lefts;
    }
};

// Compares element by element and names the element, so a failure tells a wrong colour factor from
// a wrong added term.
void expectFigureColors(const orlet::dw::Matrix44& actual, const orlet::dw::Matrix44& expected, const std::string& what)
{
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(actual.m[i], expected.m[i]) << what << " element " << i;
    }
}

// Checks which figures are drawn at half strength, in three settings: plain padding with
// SkipHalftone off and on, padding combined with saturation, and a fraction whose padding comes in
// two separate runs.
TEST_F(NumericalNode, HalftonePadding)
{
    addStrip();
    // A colour matrix of the node's own: a tint with an added red and alpha 0.8.
    orlet::dw::Matrix44 tint = orlet::dw::Matrix44::identity();
    tint.at(0, 0) = 0.9f;
    tint.at(1, 1) = 0.7f;
    tint.at(2, 2) = 0.5f;
    tint.at(3, 3) = 0.8f;
    // This off-diagonal element tells the two orders of multiplication apart. Halving by columns
    // leaves it at 0.1, while halving by rows would make it 0.05.
    tint.at(0, 3) = 0.1f;
    orlet::dw::Matrix44 halftone = tint;
    // Halves the first three columns of every row and leaves the fourth, the same as tint x
    // diag(0.5, 0.5, 0.5, 1). The factors 0.9, 0.7 and 0.5 become 0.45, 0.35 and 0.25, while the
    // added red 0.1 and the alpha 0.8 stay.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            halftone.at(row, column) *= 0.5f;
        }
    }

    for (const bool skip : {false, true}) {
        Numerical& node = loadStrip("<NumFigure>5</NumFigure><ZeroPadding>true</ZeroPadding><SkipHalftone>" +
                                    std::string(skip ? "true" : "false") + "</SkipHalftone>");
        *node.getColorMatrixRef() = tint;
        // The sign is dropped and five figures are filled up, so three padding cells come before
        // the 4 and the 2.
        node.setNumberValue(-42);
        ASSERT_STREQ(node.getText(), "ppp42");
        node.drawRecursive();
        const std::vector<FigureQuad> quads = drawnFigures();
        ASSERT_EQ(quads.size(), 5u) << "skip " << skip;
        EXPECT_EQ(cellsOf(quads), (std::vector<int>{0, 0, 0, 4, 2})) << "padding draws zeros";
        EXPECT_EQ(leftsOf(quads), (std::vector<float>{0, 10, 20, 30, 40}));
        for (std::size_t i = 0; i < quads.size(); ++i) {
            // The first three figures are the padding. With SkipHalftone they keep the node's own
            // matrix like the digits.
            const bool halved = !skip && i < 3;
            expectFigureColors(quads[i].colors, halved ? halftone : tint,
                               "skip " + std::to_string(skip) + " figure " + std::to_string(i));
        }
    }

    // With saturation the manager's saturation matrix is the right factor
    // of both: (CM x diag) x S and CM x S.
    Numerical& saturated = loadStrip("<NumFigure>2</NumFigure><ZeroPadding>true</ZeroPadding>");
    *saturated.getColorMatrixRef() = tint;
    // The same 0.25 is handed to the manager below. The two must agree, or the expected matrices
    // belong to another saturation.
    saturated.setSaturation(true, 0.25f);
    saturated.setNumberValue(7);
    orlet::dw::Matrix44 saturation;
    saturation.m = manager_->setSaturationMatrix(0.25f)->m;
    orlet::dw::Matrix44 halftoneSaturated;
    // The order of the factors matters: the halftone is worked into the node's matrix first, and
    // the saturation is multiplied on from the right.
    orlet::dw::Matrix44::multiply(halftoneSaturated, halftone, saturation);
    orlet::dw::Matrix44 tintSaturated;
    orlet::dw::Matrix44::multiply(tintSaturated, tint, saturation);
    saturated.drawRecursive();
    const std::vector<FigureQuad> both = drawnFigures();
    ASSERT_EQ(both.size(), 2u);
    expectFigureColors(both[0].colors, halftoneSaturated, "saturated padding");
    expectFigureColors(both[1].colors, tintSaturated, "saturated digit");

    // A run that starts again after a digit switches again; '/' keeps the
    // state it finds.
    Numerical& fraction = loadStrip("<NumFigure>7</NumFigure><ZeroPadding>true</ZeroPadding>");
    *fraction.getColorMatrixRef() = tint;
    // Seven figures give three a side, the text "pp3/p12", so a padding run stands on each side of
    // the '/'.
    fraction.setFraction(3, 12);
    fraction.drawRecursive();
    const std::vector<FigureQuad> quads = drawnFigures();
    ASSERT_EQ(quads.size(), 7u);
    EXPECT_EQ(cellsOf(quads), (std::vector<int>{0, 0, 3, 10, 0, 1, 2}));
    // The '/' at index 3 follows the digit 3 and so keeps full strength. The padding at index 4
    // switches back to half, and the 1 after it to full again.
    const bool halved[] = {true, true, false, false, true, false, false};
    for (std::size_t i = 0; i < quads.size(); ++i) {
        expectFigureColors(quads[i].colors, halved[i] ? halftone : tint, "fraction figure " + std::to_string(i));
    }
}

// Checks where the first figure lands for each Alignment word, and that getTextOrigin() agrees
// with what was drawn.
TEST_F(NumericalNode, AlignmentOrigins)
{
    addStrip();
    // Text 123 with figures 20 wide sent 18 apart: T = 20 + 2 x 18 = 56 in a
    // 100 x 40 node; the strip is 12 high.
    const struct {
        // The free space is 100 - 56 = 44 across and 40 - 12 = 28 down. Centred words take half of
        // it, 22 and 14, and right or bottom words the whole. "Sideways" is no known word and
        // lands like LeftTop.
        const char* word;
        float x;
        float y;
    } cases[] = {
        {"LeftTop", 0, 0},        {"CenterTop", 22, 0},    {"RightTop", 44, 0},   {"LeftMiddle", 0, 14},
        {"CenterMiddle", 22, 14}, {"RightMiddle", 44, 14}, {"LeftBottom", 0, 28}, {"CenterBottom", 22, 28},
        {"RightBottom", 44, 28},  {"Sideways", 0, 0},
    };
    for (const auto& c : cases) {
        Numerical& node = load(
            "<ImageAssetLabel>digits</ImageAssetLabel><NumFigure>3</NumFigure>"
            "<NumWidth>20</NumWidth><SendWidth>18</SendWidth><Alignment>" +
            std::string(c.word) + "</Alignment>");
        node.setNumber("123");
        node.drawRecursive();
        const std::vector<FigureQuad> quads = drawnFigures();
        ASSERT_EQ(quads.size(), 3u) << c.word;
        EXPECT_FLOAT_EQ(quads[0].drawn.x0, c.x) << c.word;
        EXPECT_FLOAT_EQ(quads[0].drawn.y0, c.y) << c.word;
        EXPECT_FLOAT_EQ(quads[0].drawn.x1, c.x + 20) << c.word;
        EXPECT_FLOAT_EQ(quads[0].drawn.y1, c.y + 12) << c.word;
        // The third figure starts two steps of 18 after the first, which shows that SendWidth, not
        // the figure's width of 20, sets the distance.
        EXPECT_FLOAT_EQ(quads[2].drawn.x0, c.x + 36) << c.word;
        // The face answers the same start, moved by the node's position.
        node.setPosition(5, 7);
        float x = 0;
        float y = 0;
        node.getTextOrigin(x, y);
        // The quads above were drawn while the node was still at its old position, so the 5 and
        // the 7 have to be added to the table's values here.
        EXPECT_FLOAT_EQ(x, c.x + 5) << c.word;
        EXPECT_FLOAT_EQ(y, c.y + 7) << c.word;
    }

    // Alignment counts NumFigure figures when the text is longer; every
    // figure is drawn.
    Numerical& narrow = load(
        "<ImageAssetLabel>digits</ImageAssetLabel><NumFigure>2</NumFigure>"
        "<NumWidth>20</NumWidth><SendWidth>18</SendWidth><Alignment>RightTop</Alignment>");
    // Five characters with NumFigure 2: the start is 100 - 38 = 62, so the later figures run past
    // the node's right edge, the last one from 134 to 154. They are still queued.
    narrow.setNumber("12345");
    narrow.drawRecursive();
    const std::vector<FigureQuad> quads = drawnFigures();
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_FLOAT_EQ(quads[0].drawn.x0, 100 - (20 + 18));
    // The cells are cut at NumWidth, here 20 texture pixels, not at the strip's 8. Figure 5 covers
    // 100 to 120 and so still fits the 144 wide strip.
    EXPECT_EQ(cellsOf(quads, 20), (std::vector<int>{1, 2, 3, 4, 5}));
}

// Checks which characters draw a cell, which merely hold a column and which take none, with
// IsUsePrice on and off. Right alignment makes the counted width visible in the first left edge.
TEST_F(NumericalNode, UsePriceColumns)
{
    addStrip();
    const struct {
        const char* what;
        bool usePrice;
        void (*set)(Numerical&);
        // One entry per figure drawn, in step with `lefts`. Characters that draw nothing have no
        // entry, and a column they hold shows as a gap: in "1,234" without price the comma leaves
        // 62 out between 52 and 72.
        std::vector<int> cells;
        // With n counted figures the text starts at 100 - (8 + (n - 1) x 10). "1/2:3?x" counts
        // seven, giving 32, though the 'x' draws nothing. In "u1,000" the 'u' isn't counted: with
        // price it takes no column either, but without price it holds the one at 52, which pushes
        // the last figure to 102.
        std::vector<float> lefts;
    } cases[] = {
        // Five figures aligned as five: 100 - (8 + 4 x 10) = 52.
        {"price shown", true, [](Numerical& n) { n.setPrice(0, 1000.0f); }, {1, 13, 0, 0, 0}, {52, 62, 72, 82, 92}},
        // The 'u' and the comma keep a column each; alignment still counts five.
        {"price as plain figures",
         false,
         [](Numerical& n) { n.setPrice(0, 1000.0f); },
         {1, 0, 0, 0},
         {62, 82, 92, 102}},
        {"grouped as plain figures", false, [](Numerical& n) { n.setNumber("1,234"); }, {1, 2, 3, 4}, {52, 72, 82, 92}},
        {"currency cells", true, [](Numerical& n) { n.setNumber("y.de"); }, {15, 14, 16, 17}, {62, 72, 82, 92}},
        {"signs without price",
         false,
         [](Numerical& n) { n.setNumber("1/2:3?x"); },
         {1, 10, 2, 11, 3, 12},
         {32, 42, 52, 62, 72, 82}},
    };
    for (const auto& c : cases) {
        // 19 figures are more than any text here has, so alignment goes by the text and not by
        // NumFigure.
        Numerical& node = loadStrip("<NumFigure>19</NumFigure><Alignment>RightTop</Alignment><IsUsePrice>" +
                                    std::string(c.usePrice ? "true" : "false") + "</IsUsePrice>");
        c.set(node);
        node.drawRecursive();
        const std::vector<FigureQuad> quads = drawnFigures();
        EXPECT_EQ(cellsOf(quads), c.cells) << c.what;
        EXPECT_EQ(leftsOf(quads), c.lefts) << c.what;
    }
}

// Checks that the texture's scale and the half-size setting change which texture pixels are read
// but not the figure's size on the node, while the resolution level does change that size.
TEST_F(NumericalNode, FigureSizesByLevelAndTextureScale)
{
    // The texture holds the strip's design pixels times the asset's pixel
    // factor: halved for half-size textures, 1.5 or 3 times for scale 2 or 4.
    const struct {
        const char* what;
        int scale;
        bool halfSize;
        int level;
        // Texture pixels per design pixel. Half size and scale combine by multiplication: 1.5 x
        // 0.5 = 0.75.
        float pixelFactor;
        // The figure's width and height on the node.
        float figureWidth;
        // Only the level 2 row differs from 8 x 12, being half as large each way. Levels 0 and 1
        // give the full size.
        float figureHeight;
    } cases[] = {
        {"plain", 1, false, 0, 1.0f, 8, 12},
        {"level 2", 1, false, 2, 1.0f, 4, 6},
        {"scale 2", 2, false, 1, 1.5f, 8, 12},
        {"scale 4", 4, false, 1, 3.0f, 8, 12},
        {"half size at scale 2", 2, true, 1, 0.75f, 8, 12},
    };
    tvn::gui::ImageAsset& asset = addStrip();
    for (const auto& c : cases) {
        // Set before the texture is installed and the node is loaded, so both belong to the same
        // case.
        manager_->setTextureHostByte(c.halfSize);
        // The factors give whole sizes, so the casts cut nothing off: 0.75 makes 108 x 9, 1.5
        // makes 216 x 18 and 3 makes 432 x 36.
        const int width = static_cast<int>(kDigitStripWidth * c.pixelFactor);
        const int height = static_cast<int>(kDigitStripHeight * c.pixelFactor);
        install(asset, width, height, c.scale, tvn::gui::GuiTexture::kPng);
        Numerical& node = loadStrip("", "<ResolutionLevel>" + std::to_string(c.level) + "</ResolutionLevel>");
        node.setNumber("3");
        node.drawRecursive();
        // The size of this case's texture must be passed, as the default of 144 x 12 would scale
        // the source rectangles wrongly.
        const std::vector<FigureQuad> quads = drawnFigures(width, height);
        ASSERT_EQ(quads.size(), 1u) << c.what;
        // Cell 3 of cells NumWidth 8 wide in design pixels.
        EXPECT_FLOAT_EQ(quads[0].source.x0, 3 * 8 * c.pixelFactor) << c.what;
        EXPECT_FLOAT_EQ(quads[0].source.x1, 4 * 8 * c.pixelFactor) << c.what;
        EXPECT_FLOAT_EQ(quads[0].source.y1, static_cast<float>(height)) << c.what;
        EXPECT_FLOAT_EQ(quads[0].drawn.x1 - quads[0].drawn.x0, c.figureWidth) << c.what;
        EXPECT_FLOAT_EQ(quads[0].drawn.y1 - quads[0].drawn.y0, c.figureHeight) << c.what;
    }
    manager_->setTextureHostByte(false);
}

// Reads each layout property back through its getter, then checks that the others depend on
// ImageAssetLabel coming first, and what a label without an asset leads to.
TEST_F(NumericalNode, LayoutPropertiesFromImageAssetLabelOn)
{
    addStrip();
    Numerical& node = load(
        "<ImageAssetLabel>digits</ImageAssetLabel><NumFigure>300</NumFigure>"
        "<NumWidth>20</NumWidth><SendWidth>18</SendWidth><ZeroPadding>true</ZeroPadding>"
        "<SkipHalftone>true</SkipHalftone><IsUsePrice>true</IsUsePrice>"
        "<Alignment>RightBottom</Alignment><ShearRange>8</ShearRange>");
    EXPECT_NE(node.getImageAsset(), nullptr);
    EXPECT_EQ(node.getImageAssetLabel(), orlet::OlQID("digits"));
    // The count wraps instead of stopping at 255: 300 - 256 = 44.
    EXPECT_EQ(node.getNumFigure(), 300 % 256) << "kept in 8 bits";
    EXPECT_EQ(node.getNumWidth(), 20);
    EXPECT_EQ(node.getSendWidth(), 18);
    EXPECT_TRUE(node.isZeroPadding());
    EXPECT_TRUE(node.isSkipHalftone());
    EXPECT_TRUE(node.isUsePrice());
    EXPECT_EQ(node.getAlignment(), Numerical::kRightBottom);
    EXPECT_FLOAT_EQ(node.getShearRange(), 8.0f);

    // Properties before ImageAssetLabel, or without it, are not read.
    Numerical& before = load("<NumWidth>20</NumWidth><ImageAssetLabel>digits</ImageAssetLabel>");
    EXPECT_EQ(before.getNumWidth(), 0);
    Numerical& without = load("<NumWidth>20</NumWidth><ZeroPadding>true</ZeroPadding>");
    EXPECT_EQ(without.getNumWidth(), 0);
    EXPECT_FALSE(without.isZeroPadding());
    EXPECT_EQ(without.getImageAsset(), nullptr);

    // A label naming no asset leaves none: nothing is drawn.
    Numerical& missing = load("<ImageAssetLabel>nothing</ImageAssetLabel><NumWidth>8</NumWidth>");
    EXPECT_EQ(missing.getImageAsset(), nullptr);
    // The node is given a text, so the empty queue below comes from the absent asset and not from
    // having nothing to write.
    missing.setNumber("12");
    missing.drawRecursive();
    EXPECT_TRUE(drawnFigures().empty());
}

// Checks that DummyValue becomes the node's text when either mode is on, and is otherwise passed
// over.
TEST_F(NumericalNode, DummyValueOnlyInPreviewOrDummyMode)
{
    addStrip();
    const struct {
        const char* what;
        bool preview;
        bool dummy;
        const char* value;
        // An empty element gives "0". The 20 characters of the overlong value exceed the limit of
        // 19, and since the node had no text before, it stays empty.
        const char* text;
    } cases[] = {
        {"neither", false, false, "<DummyValue>123</DummyValue>", ""},
        {"preview", true, false, "<DummyValue>123</DummyValue>", "123"},
        {"dummy values", false, true, "<DummyValue>123</DummyValue>", "123"},
        {"empty value", true, false, "<DummyValue/>", "0"},
        {"overlong value", true, false, "<DummyValue>12345678901234567890</DummyValue>", ""},
    };
    for (const auto& c : cases) {
        // Both modes are set before load(), because the value is taken while the layout is read
        // and the text is checked right after it.
        manager_->setPreviewMode(c.preview);
        manager_->setHostByteB(c.dummy);
        const Numerical& node = load("<ImageAssetLabel>digits</ImageAssetLabel>" + std::string(c.value));
        EXPECT_STREQ(node.getText(), c.text) << c.what;
    }
    manager_->setPreviewMode(false);
    manager_->setHostByteB(true);
}

// Checks the two conditions that stop drawing altogether. Debug drawing is on throughout, so an
// empty queue shows that the node left before drawing its debug area too.
TEST_F(NumericalNode, NothingDrawnWithoutAssetOrSecondMatrix)
{
    addStrip();
    manager_->setDebugDrawEnabled(true);
    Numerical& node = loadStrip();
    node.setNumber("7");
    node.drawRecursive();
    // The text has a single figure, so a second quad must come from the debug area. This proves
    // that debug drawing works before the checks that expect nothing.
    EXPECT_GT(drawnFigures().size(), 1u) << "the figure and the debug area";

    orlet::dw::OlRefPtr<orlet::dw::OlTexture> offscreen;
    orlet::dw::OlTexture::wrapGlTexture(offscreen, 5, 8, 8);
    manager_->setOffscreenTarget(offscreen.get(), false);
    node.drawRecursive();
    EXPECT_TRUE(drawnFigures().empty()) << "no second matrix: not even the debug area";
    // The target is taken away again first, so that the next empty queue can be put down to the
    // released asset alone.
    manager_->setOffscreenTarget(nullptr, false);

    node.releaseImages();
    node.drawRecursive();
    EXPECT_TRUE(drawnFigures().empty()) << "no asset";
    manager_->setDebugDrawEnabled(false);
}

// The text is "pp7" and SkipHalftone isn't set, so a normal draw would halve the first two
// figures. The shadow must give all three the same matrix.
TEST_F(NumericalNode, ShadowDrawsWithoutHalftone)
{
    addStrip();
    Numerical& node = loadStrip("<NumFigure>3</NumFigure><ZeroPadding>true</ZeroPadding>");
    node.setNumberValue(7);
    node.drawShadowRecursive();
    const std::vector<FigureQuad> quads = drawnFigures();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(cellsOf(quads), (std::vector<int>{0, 0, 7}));
    // Comparing with the first figure is enough: it is a padding cell, so a halftone would set it
    // apart from the 7.
    for (const FigureQuad& q : quads) {
        expectFigureColors(q.colors, quads[0].colors, "one colour matrix for the whole shadow");
    }
}

// Checks that a clone carries over the text, asset and layout properties, and that the factory's
// NumericalNode slot makes a node of this class.
TEST_F(NumericalNode, CopiesAndFactory)
{
    addStrip();
    Numerical& node = loadStrip(
        "<NumFigure>4</NumFigure><ZeroPadding>true</ZeroPadding>"
        "<Alignment>CenterMiddle</Alignment><ShearRange>3</ShearRange>");
    node.setNumberValue(12);
    node.setSaturation(true, 0.25f);
    // clone() returns a raw pointer that the caller owns, so the unique_ptr takes it at once. The
    // factory's create() below is handled the same way.
    std::unique_ptr<tvn::gui::GuiNode> copy(node.clone(nullptr));
    ASSERT_NE(copy, nullptr);
    Numerical* numerical = copy->asNumericalNode();
    ASSERT_NE(numerical, nullptr);
    // The padded text arrives as it stood, without a setter being called on the copy.
    EXPECT_STREQ(numerical->getText(), "pp12");
    EXPECT_EQ(numerical->getImageAsset(), node.getImageAsset()) << "looked up again in the same widget";
    EXPECT_EQ(numerical->getNumFigure(), 4);
    EXPECT_EQ(numerical->getNumWidth(), 8);
    EXPECT_EQ(numerical->getSendWidth(), 10);
    EXPECT_EQ(numerical->getAlignment(), Numerical::kCenterMiddle);
    EXPECT_FLOAT_EQ(numerical->getShearRange(), 3.0f);
    EXPECT_EQ(numerical->getKind(), tvn::gui::kKindNumberNumerical);
    EXPECT_NE(numerical->asNumericalFace(), nullptr);

    tvn::gui::GuiNodeFactory factory;
    std::unique_ptr<tvn::gui::GuiNode> made(
        factory.create(tvn::gui::GuiNodeFactory::Slot::NumericalNode, widget_.get(), nullptr));
    ASSERT_NE(made, nullptr);
    // The pointer has the base type, so asNumericalNode() returning non-null is what shows the
    // class that was made.
    EXPECT_NE(made->asNumericalNode(), nullptr);
}

} // namespace
