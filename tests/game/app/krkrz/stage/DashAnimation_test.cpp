// The dash animation on the null GL backend: its "path" text, the progress
// along a path and a spline, the zoom about the centre, mode 1's frame cap,
// the opacity kinds and the trail pass. Where the picture goes is read back
// from the quad that the dash's mesh was given.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "../KagEffectStage.h"
#include "game/app/krkrz/stage/KAGTransDash.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"

namespace dravel::test::kageffects {
namespace {

using krkrz::DashPoint;
using krkrz::KAGAttributeMap;
using krkrz::KAGTransDash;

// The rectangle a quad of drawRect covers, in window pixels from the
// top-left corner, and its vertex alpha.
struct DrawnRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // The top byte of the first vertex's colour, so it runs from 0 to 255.
    std::uint32_t alpha = 0;
};

// Turns the vertices back into pixels. Both axes are scaled by half the screen width, and only the
// vertical origin uses half the height, which is flipped because vertex y grows upwards. Vertex 0
// is the top-left corner, vertex 1 lies below it, and vertex 2 is on the right-hand side.
DrawnRect drawnRect(const krkrz::ComponentMesh& mesh)
{
    const auto& v = mesh.vertices();
    // ASSERT_EQ needs a function that returns void, so the size is checked with EXPECT_EQ and an
    // empty rectangle is returned before any vertex is indexed.
    EXPECT_EQ(v.size(), 4u);
    if (v.size() != 4) {
        return {};
    }
    const float half = krkrz::Renderer::intScreenWidth() / 2.0f;
    return {v[0].x * half + half, krkrz::Renderer::intScreenHeight() / 2.0f - v[0].y * half, (v[2].x - v[0].x) * half,
            (v[0].y - v[1].y) * half, v[0].color >> 24};
}

class DashAnimation : public EffectStage {
protected:
    // A picture layer at screen (100, 50) that dashes with `attributes`.
    static LayerRef dashingLayer(const KAGAttributeMap& attributes)
    {
        LayerRef layer = addLayer(1, "1");
        layer->setScreenPosition(100.0f, 50.0f);
        // The dash belongs to the layer from here on, and the tests reach it through
        // runningDash().
        layer->startDash(nullptr, attributes);
        return layer;
    }
};

const krkrz::ComponentMesh& dashMesh(const LayerRef& layer)
{
    // Slot 0 holds the layer's own picture and slot 1 the dash's mesh, so startDash must have run
    // first. at() throws if the slot is absent.
    return *layer->meshes().at(1);
}

TEST_F(DashAnimation, PathGroups)
{
    struct Case {
        const char* text;
        std::vector<DashPoint> points;
        std::size_t warnings;
    };
    // Text outside parentheses is skipped silently. A group with too few, too many or empty
    // numbers is dropped with one warning, and reading goes on with the next group. An opening
    // parenthesis inside a group ends it with a warning and starts a new one, so "((1,2,3)" gives
    // one point and one warning. Coordinates are cut to integers (7.9 becomes 7), but z stays a
    // fraction.
    const std::vector<Case> cases{
        {"(0,0,1)(400,0,0.5)", {{0, 0, 1.0f}, {400, 0, 0.5f}}, 0},
        {"from (10,-20,0.25) to", {{10, -20, 0.25f}}, 0},
        {"( 5 , 6 , 2 )(7.9,8,1)", {{5, 6, 2.0f}, {7, 8, 1.0f}}, 0},
        {"(1,2)(3,4,5)", {{3, 4, 5.0f}}, 1},
        {"(1,2,3,4)", {}, 1},
        {"(1,,3)(4,5,)", {}, 2},
        {"(1,2,3", {}, 1},
        {"((1,2,3)", {{1, 2, 3.0f}}, 1},
        {"(9,9,9)((", {{9, 9, 9.0f}}, 2},
        {"1,2,3", {}, 0},
    };
    for (const Case& c : cases) {
        // A new sink for each case keeps the warnings of earlier cases out of the count.
        CapturingSink log;
        EXPECT_EQ(KAGTransDash::parsePath(c.text), c.points) << c.text;
        std::size_t warnings = 0;
        for (const std::string& text : log.texts()) {
            warnings += text.find("dash path") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(warnings, c.warnings) << c.text;
    }
    // A long group is read whole: no buffer of its own limits it.
    const std::string longGroup = "(1,2," + std::string(5000, '0') + "3)";
    // Five thousand leading zeros leave the value at 3, so a cut-off group would show as a missing
    // point or a wrong z.
    EXPECT_EQ(KAGTransDash::parsePath(longGroup), (std::vector<DashPoint>{{1, 2, 3.0f}}));
}

TEST_F(DashAnimation, SplineMiddlePointAtHalf)
{
    const LayerRef layer = dashingLayer({{"path", "(0,0,1)(200,100,0.5)(400,0,1)"}, {"time", "1000"}});
    const std::int32_t start = layer->runningDash()->start();
    // Path coordinates are laid out on a width of 800. A screen 1920 wide gives a factor of 2.4.
    const float k = krkrz::Renderer::intScreenWidth() / 800.0f;
    const auto w = static_cast<float>(dashMesh(layer).width());
    struct Case {
        std::int32_t at;
        float px; // the path point
        float py;
        // The scale of the picture. At 250 of 1000 the index progress over three points is 0.25 *
        // 2 = 0.5, so z is half-way between 1 and 0.5, which is 0.75.
        float z;
    };
    // At half the curve passes its middle point (a straight mix of the first
    // two points would be at (100, 50)); z goes linearly by point index, so
    // a quarter is half-way between the first two.
    for (const Case c : {Case{500, 200.0f, 100.0f, 0.5f}, Case{250, NAN, NAN, 0.75f}, Case{1000, 400.0f, 0.0f, 1.0f}}) {
        SCOPED_TRACE(c.at);
        Kag::setNow(start + c.at);
        EXPECT_EQ(layer->runningDash()->update(), 0);
        const DrawnRect rect = drawnRect(dashMesh(layer));
        EXPECT_NEAR(rect.width, w * c.z, 1e-3);
        // NAN marks a time at which only the size is checked, because the spline's position there
        // is not a simple mix of two points.
        if (!std::isnan(c.px)) {
            // The path offset is weighted by 1 - z, so a point with z = 1 leaves the picture at
            // its own place. With a factor of 2.4 the middle point gives x = 200 * 0.5 * 2.4 + 100
            // = 340, and y, with its extra 0.75, gives 90 + 50 = 140.
            EXPECT_NEAR(rect.x, c.px * (1.0f - c.z) * k + 100.0f, 1e-2);
            EXPECT_NEAR(rect.y, 0.75f * c.py * (1.0f - c.z) * k + 50.0f, 1e-2);
        }
    }
    // The end itself still counts as running: update() returned 0 at 1000 and gives 1 only from
    // 1001.
    Kag::setNow(start + 1001);
    EXPECT_EQ(layer->runningDash()->update(), 1) << "past its end";
    EXPECT_TRUE(layer->runningDash()->isFinished());
}

TEST_F(DashAnimation, NonPositiveTimeIsAtItsEnd)
{
    for (const char* time : std::array<const char*, 3>{"0", "-5", nullptr}) {
        SCOPED_TRACE(time ? time : "absent");
        KAGAttributeMap attributes{{"path", "(0,0,1)(400,0,0.5)"}};
        // A null entry stands for a tag without "time", so the key is left out of the map
        // altogether.
        if (time != nullptr) {
            attributes["time"] = time;
        }
        const LayerRef layer = dashingLayer(attributes);
        layer->runningDash()->update();
        const DrawnRect rect = drawnRect(dashMesh(layer));
        // The end point (400, 0, 0.5) gives 400 * (1 - 0.5) * 2.4 + 100 = 580. The factor 2.4 is
        // written out, so this line holds only for a screen 1920 wide.
        EXPECT_FLOAT_EQ(rect.x, 400.0f * 0.5f * 2.4f + 100.0f) << "progress 1 at once";
        // Dividing the elapsed time by a duration of 0 could give NaN, which would spread into the
        // quad.
        EXPECT_FALSE(std::isnan(rect.width));
    }
}

TEST_F(DashAnimation, ZoomAboutTheCentre)
{
    const LayerRef layer = dashingLayer({{"cx", "c"}, {"cy", "c"}, {"mag", "2"}, {"imag", "1"}, {"time", "1000"}});
    const std::int32_t start = layer->runningDash()->start();
    const auto w = static_cast<float>(dashMesh(layer).width());
    const auto h = static_cast<float>(dashMesh(layer).height());
    for (const std::int32_t at : {0, 500, 1000}) {
        SCOPED_TRACE(at);
        Kag::setNow(start + at);
        layer->runningDash()->update();
        const DrawnRect rect = drawnRect(dashMesh(layer));
        // The scale runs linearly from 1 to 2, so it is 1.5 at 500.
        const float m = 1.0f + static_cast<float>(at) / 1000.0f;
        // The drawn size is cut to whole pixels, hence the truncation here and the tolerance of
        // one pixel in all three checks.
        EXPECT_NEAR(rect.width, std::trunc(w * m), 1.0f);
        EXPECT_NEAR(rect.x + rect.width / 2.0f, 100.0f + w / 2.0f, 1.0f) << "the centre stays";
        EXPECT_NEAR(rect.y + rect.height / 2.0f, 50.0f + h / 2.0f, 1.0f);
    }
}

TEST_F(DashAnimation, Mode1DrawsTimeOver33Frames)
{
    struct Case {
        const char* time;
        std::int32_t frames;
    };
    // The cap is the time divided by 33 in whole numbers: 330 gives 10, 100 gives 3, and 20 gives
    // 0, so that dash ends on its first update.
    for (const Case c : {Case{"330", 10}, Case{"100", 3}, Case{"20", 0}}) {
        SCOPED_TRACE(c.time);
        const LayerRef layer = dashingLayer({{"mode", "1"}, {"time", c.time}, {"path", "(0,0,1)(800,0,1)"}});
        const std::int32_t start = layer->runningDash()->start();
        auto& gl = krkrz::NullGlBackend::instance();
        std::int32_t frames = 0;
        std::vector<std::size_t> drawsPerUpdate;
        // The clock moves 16 per update, so ten frames take only about 160 of the 330. The frame
        // count therefore ends the dash, not the time. The bound of 2000 keeps a dash that never
        // ends from hanging the test.
        for (std::int32_t at = 0; at < 2000; at += 16) {
            Kag::setNow(start + at);
            const std::size_t before = gl.draws().size();
            const std::int32_t result = layer->runningDash()->update();
            drawsPerUpdate.push_back(gl.draws().size() - before);
            if (result != 0) {
                break;
            }
            // The update that reports the end is not counted as a frame.
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        ASSERT_GE(drawsPerUpdate.size(), 1u);
        // The last entry belongs to the finishing update, which makes one draw fewer because it
        // leaves out the picture. With a cap of 0 it is the only entry and the loop does not run.
        for (std::size_t i = 0; i + 1 < drawsPerUpdate.size(); ++i) {
            EXPECT_EQ(drawsPerUpdate[i], drawsPerUpdate.back() + 1) << "frame " << i << " drew the picture";
        }
    }
}

TEST_F(DashAnimation, OpacityKinds)
{
    struct Case {
        const char* mode;
        const char* opacity; // null: absent
        std::int32_t frames; // updates before the one looked at
        std::uint32_t alpha;
        bool blended;
    };
    const std::vector<Case> cases{
        {"0", nullptr, 0, 128, true}, // no trail: kind 0, 128 by default
        {"0", "300", 0, 255, true},   // clamped
        {"0", "-4", 0, 0, true},      // clamped
        {"5", "40", 0, 255, false},   // first trail frame: kind 1, opaque
        {"5", "40", 1, 40, true},     // the pair's picture is written: kind 2
        {"8", "40", 0, 40, true},     // background trail: kind 2 at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.mode + " opacity " + (c.opacity ? c.opacity : "absent"));
        KAGAttributeMap attributes{{"mode", c.mode}, {"time", "1000"}, {"cx", "c"}};
        if (c.opacity != nullptr) {
            attributes["opacity"] = c.opacity;
        }
        const LayerRef layer = dashingLayer(attributes);
        // Runs one update more than c.frames, so the quad read afterwards comes from the update
        // with that index. For c.frames = 1 the updates are at 0 and 16.
        for (std::int32_t i = 0; i <= c.frames; ++i) {
            Kag::setNow(layer->runningDash()->start() + 16 * i);
            EXPECT_EQ(layer->runningDash()->update(), 0);
        }
        EXPECT_EQ(drawnRect(dashMesh(layer)).alpha, c.alpha);
        if (c.mode[0] == '0') {
            // Without a trail nothing is drawn after the picture.
            EXPECT_EQ(krkrz::NullGlBackend::instance().isEnabled(GL_BLEND), c.blended);
        }
    }
}

TEST_F(DashAnimation, TrailPassLeavesNothingBound)
{
    const LayerRef layer = dashingLayer({{"mode", "5"}, {"time", "100"}});
    const std::int32_t start = layer->runningDash()->start();
    // Offsets other than zero make it visible if the trail pass changes them and does not put them
    // back.
    Kag::setQuakeOffsets(3, -2);
    // Covers the first frame, the middle, and the update just past the end, which must also leave
    // the framebuffer stack empty.
    for (const std::int32_t at : {0, 50, 101}) {
        SCOPED_TRACE(at);
        Kag::setNow(start + at);
        EXPECT_EQ(layer->runningDash()->update(), at > 100 ? 1 : 0);
        EXPECT_TRUE(krkrz::Renderer::boundFramebufferStack().empty());
        EXPECT_EQ(Kag::quakeX(), 3);
        EXPECT_EQ(Kag::quakeY(), -2);
    }
    // The offsets are shared state outside the layer, so they are cleared for the tests that
    // follow.
    Kag::setQuakeOffsets(0, 0);
}

TEST_F(DashAnimation, CompanionsAreDrawnIntoTheCapture)
{
    const LayerRef companion = addLayer(1, "2");
    const LayerRef layer = addLayer(1, "1");
    layer->startDash(nullptr, {{"time", "500"}}, {companion});
    // Drops earlier records, so the log holds only what this one update draws.
    krkrz::Renderer::clearDrawLog();
    layer->runningDash()->update();
    std::vector<const krkrz::ComponentMesh*> drawn;
    const krkrz::FramebufferObject* capture = nullptr;
    for (const krkrz::DrawRecord& record : krkrz::Renderer::drawLog()) {
        drawn.push_back(record.mesh);
        EXPECT_EQ(record.params.flags, 16u);
        // Keeps the target of the last record, which is the companion's draw. It must be set and
        // must not be the screen buffer.
        capture = record.target;
    }
    ASSERT_FALSE(drawn.empty());
    // Meshes are compared by address. Only the first and last draws are pinned down, which fixes
    // the order of layer and companion.
    EXPECT_EQ(drawn.front(), layer->meshes()[0].get()) << "the dashing layer first";
    EXPECT_EQ(drawn.back(), companion->meshes()[0].get());
    ASSERT_NE(capture, nullptr);
    EXPECT_NE(capture, &krkrz::Renderer::currentScreenBuffer());
    EXPECT_EQ(companion->drawOffsetSuspensions(), 0) << "only the dashing layer counts the dash";
    EXPECT_EQ(layer->drawOffsetSuspensions(), 1);
}

} // namespace
} // namespace dravel::test::kageffects
