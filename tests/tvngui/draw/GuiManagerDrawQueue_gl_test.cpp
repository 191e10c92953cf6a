// The states, transforms and rectangles a GuiManager hands the draw queue,
// recorded on a queue of the test's own while GL takes the viewport and
// scissor calls; and the warmed-up section's cost on the real queue.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "PeakAllocationProbe.h"
#include "../../../tvngui/src/draw/GuiDrawTarget.h"
#include "../GuiDrawRecorder.h"
#include "ManagerDrawFixture.h"
#include "Matrix44Points.h"
#include "orlet/OlDwMatrix44.h"
#include "orlet/OlMemory.h"
#include "tvn/gui/IGuiBehavior.h"

namespace tvn::gui::test {
namespace {

using orlet::dw::Matrix44;

// Draws one small rectangle in every menu's section, as a host's custom
// drawing would; allocates nothing.
class RectPainter final : public IGuiBehavior {
public:
    explicit RectPainter(GuiManager& manager) : manager_(manager) {}
    // Counts one call per menu drawn, so a test can tell a section that never reached the menus
    // from one whose rectangle got lost on its way to the target. The four coordinates are two
    // corners, not a corner and a size: they come back from rectangles() as 1, 2, 5, 6.
    void onDrawSectionBegin(GuiMenu* /*menu*/) override
    {
        manager_.fillRect(1.0f, 2.0f, 5.0f, 6.0f, {10, 20, 30, 40});
        ++drawn;
    }
    int drawn = 0;

private:
    // The painter is tied to one manager for life, as a reference cannot be pointed elsewhere. A
    // test that replaces the manager needs a new painter too, as restartManager() makes.
    GuiManager& manager_;
};

struct QueuedRect {
    float x0, y0, x1, y1;
    // Exact float comparison is wanted here: the expected edges are whole pixels, which a float
    // holds without rounding.
    bool operator==(const QueuedRect&) const = default;
};

// The rectangles of a batch of fillRect strips (four corners each, joined by
// two repeated vertices), read from P1 (x0, y0) and P2 (x1, y1).
std::vector<QueuedRect> rectangles(const RecordedBatch& batch)
{
    std::vector<QueuedRect> out;
    // The joining vertices stand only between rectangles, so n of them take 6n - 2 vertices. Two
    // rectangles give 10: start 0 and start 6 pass the test (6 + 4 <= 10), start 12 does not. An
    // empty batch gives an empty list.
    for (std::size_t start = 0; start + 4 <= batch.vertices.size(); start += 6) {
        const orlet::dw::OlDwVertex& p1 = batch.vertices[start + 1];
        const orlet::dw::OlDwVertex& p2 = batch.vertices[start + 2];
        out.push_back({p1.x, p1.y, p2.x, p2.y});
    }
    return out;
}

// Lets a failed vector comparison print the edges. It must stay in the namespace of QueuedRect,
// since googletest finds it through the argument's type.
std::ostream& operator<<(std::ostream& out, const QueuedRect& r)
{
    return out << "(" << r.x0 << ", " << r.y0 << ", " << r.x1 << ", " << r.y1 << ")";
}

// Sends GUI drawing to a queue that records batches instead of the process-wide one, and gives
// every test a painter so that an otherwise plain menu leaves a known rectangle. Tests read
// target_.batches after a flush and clear it between steps.
class GuiManagerDrawQueue : public ManagerDrawFixture {
protected:
    void SetUp() override
    {
        ManagerDrawFixture::SetUp();
        // A fatal failure in the base SetUp() returns only from that function. Going on would use
        // manager_, which is still null when the GL fixture failed.
        if (HasFatalFailure()) {
            return;
        }
        env_->color[0] = env_->color[1] = env_->color[2] = env_->color[3] = 1.0f;
        // While this object lives, GUI drawing goes to queue_ and env_. Resetting it hands drawing
        // back to the real queue, which the allocation test relies on.
        scope_ = std::make_unique<detail::ScopedGuiDrawTarget>(*queue_, *env_);
        painter_ = std::make_unique<RectPainter>(*manager_);
        // The manager gets a plain pointer and the fixture stays the owner, so painter_ has to
        // live for as long as it is set.
        manager_->setBehavior(painter_.get());
    }

    void TearDown() override
    {
        // googletest runs TearDown() even after a failed SetUp(), so the manager may never have
        // been made.
        if (manager_ != nullptr) {
            manager_->setBehavior(nullptr);
        }
        // The redirection ends before the base class takes down the manager and the GL fixture.
        scope_.reset();
        ManagerDrawFixture::TearDown();
    }

    // A new manager with no menus, drawing through the same painter.
    void restartManager()
    {
        // The same order as in the base TearDown(): the menu references go first, then the
        // assignment below destroys the manager they came from.
        menus_.clear();
        manager_ = dravel::test::makeInitializedManager();
        manager_->setRootPath("/gui", "");
        manager_->setScreenSize(kWidth, kHeight, 0, 0);
        // The old painter is destroyed here, after the manager that pointed to it has gone. The
        // new one is bound to the new manager.
        painter_ = std::make_unique<RectPainter>(*manager_);
        manager_->setBehavior(painter_.get());
    }

    // The order of these members matters: the queue is built on target_, and the scope refers to
    // both the queue and the environment. Members are destroyed in reverse, so nothing outlives
    // what it draws into.
    RecordingTarget target_;
    std::unique_ptr<orlet::dw::OlDwQueue> queue_ = std::make_unique<orlet::dw::OlDwQueue>(target_);
    std::unique_ptr<orlet::dw::OlDrawEnv> env_ = std::make_unique<orlet::dw::OlDrawEnv>();
    std::unique_ptr<detail::ScopedGuiDrawTarget> scope_;
    std::unique_ptr<RectPainter> painter_;
};

// The projection a section uses on the fixture's 32 × 32 screen when the caller passes none, and
// the one the transform returns to afterwards.
Matrix44 screenOrtho32()
{
    return Matrix44::makeOrtho(0.0f, 32.0f, 32.0f, 0.0f, -2000.0f, 2000.0f);
}

TEST_F(GuiManagerDrawQueue, SectionDrawsWithTheCallersOrTheScreenProjection)
{
    addActiveMenu("a");
    Matrix4 custom = Matrix4::identity();
    // Two entries off the identity are enough to make this matrix differ from the screen
    // projection, so the two cases cannot pass for each other.
    custom.m[0] = 0.5f;
    custom.m[13] = 3.0f;
    Matrix44 customQueued;
    customQueued.m = custom.m;

    struct Case {
        const char* name;
        const Matrix4* projection;
        Matrix44 expected;
    };
    for (const Case& c : {Case{"no matrix", nullptr, screenOrtho32()}, Case{"caller's", &custom, customQueued}}) {
        SCOPED_TRACE(c.name);
        target_.batches.clear();
        manager_->drawSection(0, c.projection);
        // The test never flushes, so a batch found here was sent by drawSection() itself. The
        // target is cleared for each case, or the second would count the first one's batch.
        ASSERT_EQ(target_.batches.size(), 1u);
        const orlet::dw::OlDwRenderState& state = target_.batches[0].state;
        EXPECT_EQ(state.transform, c.expected);
        EXPECT_EQ(state.blendMode, 5);
        EXPECT_FALSE(state.depthTest);
        EXPECT_FALSE(state.depthWrite);
        EXPECT_EQ(state.cullMode, 0);
        EXPECT_EQ(rectangles(target_.batches[0]), (std::vector<QueuedRect>{{1, 2, 5, 6}}));
        // Flushed, transform back on the 2-D projection, scissor off.
        EXPECT_EQ(queue_->getVertexCount(), 0);
        EXPECT_EQ(queue_->getState().transform, c.expected);
        EXPECT_FALSE(queue_->getState().scissorEnabled);
    }
    EXPECT_FLOAT_EQ(manager_->getScreenWidth(), 32.0f);
    EXPECT_FLOAT_EQ(manager_->getScreenHeight(), 32.0f);
}

TEST_F(GuiManagerDrawQueue, MenuWithA3DViewDrawsThroughItsViewMatrix)
{
    // The flat menu is drawn first with the screen projection. The second menu needs another
    // transform, and such a state change cannot share a batch, hence two batches in list order.
    addActiveMenu("flat");
    GuiMenu* turned = addActiveMenu("turned");
    turned->getCurrentWidget()->getTransform().setViewTarget(100.0f, 50.0f, 10.0f);
    ASSERT_TRUE(turned->hasPerspective());

    manager_->drawSection(0, nullptr);

    ASSERT_EQ(target_.batches.size(), 2u);
    EXPECT_EQ(target_.batches[0].state.transform, screenOrtho32());
    std::array<float, 5> view{};
    turned->getViewEye(&view[0], &view[1], &view[2], &view[3], &view[4]);
    Matrix44 expected;
    // The expected matrix comes from the manager itself, so this test only proves that the menu's
    // view values reach the queue. The numbers in such a matrix are checked by the camera test
    // below.
    expected.m = manager_->designToFramebuffer(view[0], view[1], view[2], view[3], view[4], false).m;
    EXPECT_EQ(target_.batches[1].state.transform, expected);
    // Guards the check above: were the view matrix equal to the flat one, it would prove nothing.
    EXPECT_NE(expected, screenOrtho32());
    EXPECT_EQ(queue_->getState().transform, screenOrtho32());
}

// The section's camera seen through the 3-D view of a menu: screen points at
// depth 0 land where a 45° perspective puts them, so the eye distance, the
// projection's terms, the aspect byte and the pixel scale all show.
TEST_F(GuiManagerDrawQueue, SectionCameraPutsTheScreenEdgesOnTheFrustum)
{
    // A screen twice as wide as high, so that measuring x by the height or by the width gives
    // different results.
    manager_->setScreenSize(64, 32, 0, 0);
    // The distance at which 32 pixels fill a 45° field of view: half the height over the tangent
    // of 22.5° (0.3926991 rad), 16 / 0.41421 = 38.627.
    const float eye = 32.0f / (2.0f * std::tan(0.3926991f));
    struct Case {
        const char* name;
        bool aspect;
        std::array<float, 5> view; // as getViewEye gives them
        dravel::test::Vec4 point;
        std::array<float, 2> ndc;
    };
    // The centre is (32, 16). With the aspect off, x = 64 is 32 pixels away, measured by the half
    // height of 16, so 2; with it on, by the half width of 32, so 1. In the last case eye and
    // target both move 360 units, which is 16 pixels, so the centre of view moves to x = 32 + 16 =
    // 48.
    const Case cases[] = {
        {"aspect off: x measured by the height", false, {0, 0, 0, 0, 0}, {64, 0, 0, 1}, {2, 1}},
        {"aspect on: the right top corner", true, {0, 0, 0, 0, 0}, {64, 0, 0, 1}, {1, 1}},
        {"aspect on: the left bottom corner", true, {0, 0, 0, 0, 0}, {0, 32, 0, 1}, {-1, -1}},
        {"360 design units are 16 pixels on a 32-pixel height", true, {360, 0, 360, 0, 0}, {48, 16, 0, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager_->setPerspectiveAspect(c.aspect);
        // No menu is active, so this call is made only for the camera it sets up. It has to follow
        // the aspect setter and come before designToFramebuffer().
        manager_->drawSection(0, nullptr);
        Matrix44 view;
        view.m = manager_->designToFramebuffer(c.view[0], c.view[1], c.view[2], c.view[3], c.view[4], false).m;
        const dravel::test::Vec4 clip = dravel::test::transformed(view, c.point);
        // At depth 0 the clip w is the eye distance itself. The clip z follows from it by the
        // projection's two depth terms, about 38.43 here, and x and y are divided by w to give the
        // normalized position.
        EXPECT_NEAR(clip[3], eye, 1e-4f);
        EXPECT_NEAR(clip[2], 1.0000667572f * eye - 0.2000066638f, 1e-4f);
        EXPECT_NEAR(clip[0] / clip[3], c.ndc[0], 1e-5f);
        EXPECT_NEAR(clip[1] / clip[3], c.ndc[1], 1e-5f);
    }
}

TEST_F(GuiManagerDrawQueue, SuppressedSectionDrawsNothing)
{
    addActiveMenu("a");
    // The seam hands out a reference to the manager's own flag, so this assignment changes the
    // manager.
    GuiManagerTestSeam(*manager_).settle() = true;
    manager_->drawSection(0, nullptr);
    // The behaviour is not called either: the section stops before its menus, rather than drawing
    // them and dropping the result.
    EXPECT_EQ(painter_->drawn, 0);
    EXPECT_TRUE(target_.batches.empty());
}

TEST_F(GuiManagerDrawQueue, LetterboxBarsFrameTheLastClippedMenu)
{
    struct Case {
        const char* name;
        std::vector<void (*)(GuiWidget&)> fits; // one menu per entry, in list order
        std::vector<QueuedRect> bars;
    };
    auto none = [](GuiWidget&) {};
    // The bars are what the clip leaves over. A clip of x 3 to 29 leaves 3 columns on each side;
    // one of y 3 to 28 leaves 3 rows above and 4 below.
    const std::vector<Case> cases = {
        {"pillar box: sides of the content's height", {&fitPillarbox}, {{0, 0, 3, 32}, {29, 0, 32, 32}}},
        {"letter box: top and bottom of its width", {&fitLetterbox}, {{0, 0, 32, 3}, {0, 28, 32, 32}}},
        {"a later clipped menu wins", {&fitPillarbox, none, &fitLetterbox}, {{0, 0, 32, 3}, {0, 28, 32, 32}}},
        {"an unclipped later menu does not", {&fitPillarbox, none}, {{0, 0, 3, 32}, {29, 0, 32, 32}}},
        {"no clip anywhere: no bars", {none}, {}},
        {"no active menu: no bars", {}, {}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (void (*fit)(GuiWidget&) : c.fits) {
            // The index runs on across the cases, so each menu and its layer file get a name of
            // their own.
            GuiMenu* menu = addActiveMenu(("m" + std::to_string(index++)).c_str());
            fit(*menu->getCurrentWidget());
        }
        manager_->drawSection(0, nullptr);
        // Drops the painter's rectangles, so that only the bars are left to compare.
        target_.batches.clear();
        manager_->endFrame(true, 0, 128, 255, 255);
        // Unlike a section, endFrame() may leave its rectangles waiting in the queue; they reach
        // the target only through this flush.
        queue_->flushExplicit();

        std::vector<QueuedRect> bars;
        for (const RecordedBatch& batch : target_.batches) {
            EXPECT_EQ(batch.state.blendMode, 0);
            EXPECT_TRUE(batch.state.colorMatrix.isIdentity());
            for (const QueuedRect& r : rectangles(batch)) {
                bars.push_back(r);
            }
            for (const orlet::dw::OlDwVertex& v : batch.vertices) {
                EXPECT_EQ((std::array<int, 4>{v.r, v.g, v.b, v.a}), (std::array<int, 4>{0, 128, 255, 255}));
                EXPECT_EQ(v.slot, -1.0f);
            }
        }
        EXPECT_EQ(bars, c.bars);
        // Menus stay in the active list, so without a new manager the next case would also see
        // this one's clips.
        restartManager();
    }
}

TEST_F(GuiManagerDrawQueue, BlackoutCoversTheScreenOpaque)
{
    // Set to something other than the expected 0, so that the mode found below must have been set
    // by drawBlackout().
    queue_->setBlendMode(5);
    manager_->drawBlackout();
    ASSERT_EQ(target_.batches.size(), 1u);
    const RecordedBatch& batch = target_.batches[0];
    EXPECT_EQ(batch.state.blendMode, 0);
    EXPECT_TRUE(batch.state.colorMatrix.isIdentity());
    EXPECT_EQ(rectangles(batch), (std::vector<QueuedRect>{{0, 0, 32, 32}}));
    const orlet::dw::OlDwVertex& v = batch.vertices[0];
    EXPECT_EQ((std::array<int, 4>{v.r, v.g, v.b, v.a}), (std::array<int, 4>{0, 0, 0, 255}));
}

TEST_F(GuiManagerDrawQueue, CursorPlacesItsChipWithTheOpacityInTheColourMatrix)
{
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> sheet;
    orlet::dw::OlTexture::wrapGlTexture(sheet, 77, 32, 16);
    auto cursor = std::make_shared<FixedCursor>();
    // Opacity 0.5 × 1 × 0.5; chip 8 × 4 at scale 2 → 16 × 8, its centre at
    // ((2 + 1) × 2 + 10, (−1 + 0) × 2 + 12) = (16, 10).
    cursor->sprite = {sheet.get(), 2, -1, 8, 4, 4, 2, 0.5f, 1.0f};
    cursor->drawState = {10.0f, 12.0f, 2.0f, 0.5f, 1.0f, 0.0f, 5};
    manager_->setCursor(cursor);

    // A caller's section projection does not carry over to the cursor.
    Matrix4 custom = Matrix4::identity();
    custom.m[0] = 3.0f;
    manager_->drawSection(0, &custom);
    target_.batches.clear();
    manager_->drawCursor();

    ASSERT_EQ(target_.batches.size(), 1u);
    const RecordedBatch& batch = target_.batches[0];
    EXPECT_EQ(batch.state.transform, screenOrtho32());
    EXPECT_EQ(batch.state.blendMode, 5);
    Matrix44 expectedColor = Matrix44::identity();
    // The opacity product 0.25 scales alpha alone; the colour rows stay those of the identity.
    expectedColor.at(3, 3) = 0.25f;
    EXPECT_EQ(batch.state.colorMatrix, expectedColor);
    ASSERT_EQ(batch.vertices.size(), 4u);
    // P0 (x0, y1) takes (left, top) of the chip's UV, P3 (x1, y0) (right, bottom).
    EXPECT_FLOAT_EQ(batch.vertices[0].x, 8.0f);
    // A 16 × 8 chip about (16, 10) spans x 8 to 24 and y 6 to 14.
    EXPECT_FLOAT_EQ(batch.vertices[0].y, 14.0f);
    EXPECT_FLOAT_EQ(batch.vertices[3].x, 24.0f);
    EXPECT_FLOAT_EQ(batch.vertices[3].y, 6.0f);
    // Chip 5 of a 4 × 2 sheet is column 5 % 4 = 1 and row 5 / 4 = 1, so u runs from 1/4 to 2/4 and
    // v between 1/2 and 1.
    EXPECT_FLOAT_EQ(batch.vertices[0].u, 0.25f);
    EXPECT_FLOAT_EQ(batch.vertices[0].v, 1.0f);
    EXPECT_FLOAT_EQ(batch.vertices[3].u, 0.5f);
    EXPECT_FLOAT_EQ(batch.vertices[3].v, 0.5f);
    EXPECT_FALSE(queue_->getState().scissorEnabled);

    struct Case {
        const char* name;
        void (*spoil)(FixedCursor&);
    };
    for (const Case& c : {
             Case{"zero opacity", [](FixedCursor& k) { k.drawState.opacity = 0.0f; }},
             Case{"negative opacity factor", [](FixedCursor& k) { k.sprite.opacityB = -1.0f; }},
             Case{"no texture", [](FixedCursor& k) { k.sprite.texture = nullptr; }},
             Case{"a sheet without columns", [](FixedCursor& k) { k.sprite.columns = 0; }},
         }) {
        SCOPED_TRACE(c.name);
        // Each case spoils a fresh copy of the cursor that drew above, so one bad value alone has
        // to stop the drawing.
        FixedCursor spoiled = *cursor;
        c.spoil(spoiled);
        manager_->setCursor(std::make_shared<FixedCursor>(spoiled));
        target_.batches.clear();
        manager_->drawCursor();
        EXPECT_TRUE(target_.batches.empty());
    }
    // The sprite holds a plain pointer to the sheet, so the manager gives up the cursor before the
    // sheet is released.
    manager_->setCursor(nullptr);
    sheet.release();
}

TEST_F(GuiManagerDrawQueue, WarmSectionOfTenMenusFlushesOnceAndAllocatesNothing)
{
    scope_.reset(); // the real queue: recording would allocate
    for (int i = 0; i < 10; ++i) {
        addActiveMenu(("menu" + std::to_string(i)).c_str());
    }
    orlet::dw::OlDwQueue& queue = orlet::dw::OlDwQueue::getInstance();
    manager_->drawSection(0, nullptr); // warm-up
    ASSERT_EQ(painter_->drawn, 10);

    // Any block the section takes, even one it gives back, shows.
    const dravel::test::PeakAllocationProbe allocations;
    // A peak only moves when use rises above it. Were the current use below an older peak, a small
    // allocation would go unseen and the test would pass wrongly.
    ASSERT_TRUE(allocations.isAtPeak());
    // The real queue is shared by the whole process and has flushed before, so only the difference
    // counts.
    const int flushesBefore = queue.getFlushCount();

    manager_->drawSection(0, nullptr);

    // Ten from the warm-up and ten from the measured section. All ten menus draw with the same
    // state, so their rectangles fit in one flush.
    EXPECT_EQ(painter_->drawn, 20);
    EXPECT_EQ(queue.getFlushCount() - flushesBefore, 1); // the section's own flush only
    EXPECT_EQ(allocations.peakGrowth(), 0);
}

} // namespace
} // namespace tvn::gui::test
