// A widget node's 3-D perspective without drawing: which properties make it,
// the aim and pivot, the world matrix with its tilt and depth shift, and the
// flat world matrix plus perspective matrix of the render-target path.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "../component/ComponentSceneSupport.h"
#include "orlet/OlDwMatrix44.h"
#include "tvn/gui/WidgetNode.h"
#include "../../../tvngui/src/widget/WidgetPerspective.h"

namespace dravel::test {
namespace {

using orlet::dw::Matrix44;
using tvn::gui::WidgetNode;

constexpr float kWidth = 200.0f;
constexpr float kHeight = 100.0f;
constexpr float kSin15 = 0.25881904f;
constexpr float kCos15 = 0.96592583f;

std::string perspectiveXml(const std::string& properties, const std::string& children = {})
{
    return "<WidgetNode><Name>w</Name><Size><W>200</W><H>100</H></Size><Children>" + children + "</Children>" +
           properties + "</WidgetNode>";
}

std::string maskedChild(bool mask)
{
    return "<ImageNode><Name>c</Name><Size><W>10</W><H>10</H></Size>" +
           std::string(mask ? "<ChildMask>true</ChildMask>" : "") + "<Children/></ImageNode>";
}

const std::string kTurn15 = "<PRot><X>0</X><Y>15</Y><Z>0</Z></PRot>";

struct PerspectiveScene : ComponentScene {
    // Loaded and with its world matrices worked out.
    std::unique_ptr<WidgetNode> load(const std::string& xml)
    {
        auto node = std::make_unique<WidgetNode>(widget.get(), nullptr);
        node->loadLayout(read(xml));
        node->updateRecursive(0.0f, true);
        return node;
    }
};

std::array<float, 3> apply(const Matrix44& m, float x, float y)
{
    return {m.at(0, 0) * x + m.at(0, 1) * y + m.at(0, 3), m.at(1, 0) * x + m.at(1, 1) * y + m.at(1, 3),
            m.at(2, 0) * x + m.at(2, 1) * y + m.at(2, 3)};
}

void expectMatrixNear(const Matrix44& actual, const Matrix44& expected)
{
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-3f) << "element " << i;
    }
}

TEST(WidgetPerspective, WhichPropertiesTurnItOn)
{
    PerspectiveScene scene;
    ASSERT_TRUE(scene.widget->getTransform().getWidgetMatrix().isIdentity()) << "the checks below read design units";

    const auto zOnly = scene.load(perspectiveXml("<PRot><X>30</X><Y>0</Y><Z>0</Z></PRot>"));
    EXPECT_EQ(zOnly->getPerspective(), nullptr);
    EXPECT_FALSE(zOnly->isPerspective());

    // Turned 15° about the centre: the right edge comes forward by w/2 ·
    // sin 15°. The depth shift moves the node back by that along its own
    // (turned) z axis, so the middle moves right by sin 15° and back by
    // cos 15° times it.
    const auto turned = scene.load(perspectiveXml(kTurn15));
    ASSERT_NE(turned->getPerspective(), nullptr);
    EXPECT_TRUE(turned->isPerspective());
    const Matrix44& world = turned->getWorldMatrix();
    const auto left = apply(world, 0.0f, kHeight * 0.5f);
    const auto right = apply(world, kWidth, kHeight * 0.5f);
    EXPECT_NEAR(right[0] - left[0], kWidth * kCos15, 1e-3f);
    EXPECT_NEAR(left[2] - right[2], kWidth * kSin15, 1e-3f);
    const float shift = kWidth * 0.5f * kSin15;
    EXPECT_NEAR((left[0] + right[0]) * 0.5f, kWidth * 0.5f + shift * kSin15, 1e-3f);
    EXPECT_NEAR((left[2] + right[2]) * 0.5f, shift * kCos15, 1e-3f);
    EXPECT_FALSE(turned->usesRenderTarget());
    EXPECT_EQ(turned->getPerspectiveMatrix(), nullptr);
    EXPECT_FALSE(turned->getRenderTarget());

    // A z-only turn made active by an eye keeps every corner at z 0.
    const auto flatTurn =
        scene.load(perspectiveXml("<PRot><X>30</X><Y>0</Y><Z>0</Z></PRot>"
                                  "<PEye><X>0</X><Y>0</Y><Z>50</Z></PEye>"));
    ASSERT_TRUE(flatTurn->isPerspective());
    for (const auto& corner : {std::array<float, 2>{0, 0}, {kWidth, 0}, {0, kHeight}, {kWidth, kHeight}}) {
        EXPECT_FLOAT_EQ(apply(flatTurn->getWorldMatrix(), corner[0], corner[1])[2], 0.0f);
    }
}

TEST(WidgetPerspective, AimOffsetAndPivot)
{
    PerspectiveScene scene;
    const std::string leftBottom = "<PAimAlignment>LeftBottom</PAimAlignment>";
    const auto byAnchor = scene.load(perspectiveXml(leftBottom + "<PAim><X>0</X><Y>0</Y></PAim>"));
    ASSERT_TRUE(byAnchor->isPerspective()) << "an aim alignment off the centre turns it on";
    EXPECT_EQ(byAnchor->getPerspective()->aimOffset(kWidth, kHeight), (std::array<float, 2>{-100.0f, 50.0f}));
    const auto byAim = scene.load(perspectiveXml(leftBottom + "<PAim><X>7</X><Y>-3</Y></PAim>"));
    EXPECT_EQ(byAim->getPerspective()->aimOffset(kWidth, kHeight), (std::array<float, 2>{7.0f, -3.0f}));

    // The pivot stays put while the node turns (about z, so that no depth
    // shift moves it).
    struct Case {
        const char* alignment;
        float pivotX;
        float pivotY;
    };
    const std::string turnAboutZ = "<PRot><X>30</X><Y>0</Y><Z>0</Z></PRot><PEye><X>0</X><Y>0</Y><Z>50</Z></PEye>";
    for (const Case& c : {Case{"LeftTop", 0.0f, 0.0f}, Case{"RightBottom", kWidth, kHeight}}) {
        const auto node = scene.load(
            perspectiveXml(turnAboutZ + "<PCenterAlignment>" + std::string(c.alignment) + "</PCenterAlignment>"));
        const auto pivot = apply(node->getWorldMatrix(), c.pivotX, c.pivotY);
        EXPECT_NEAR(pivot[0], c.pivotX, 1e-3f) << c.alignment;
        EXPECT_NEAR(pivot[1], c.pivotY, 1e-3f) << c.alignment;
        const auto other = apply(node->getWorldMatrix(), kWidth - c.pivotX, kHeight - c.pivotY);
        EXPECT_GT(std::fabs(other[0] - (kWidth - c.pivotX)), 1.0f) << "the opposite corner moves";
    }
}

TEST(WidgetPerspective, RenderTargetKeepsTheTreeFlat)
{
    PerspectiveScene scene;
    const std::string shadow = "<PShadowPosition><X>6</X><Y>4</Y></PShadowPosition><PShadowAlpha>0.5</PShadowAlpha>";
    const auto direct = scene.load(perspectiveXml(kTurn15 + shadow, maskedChild(false)));
    const auto masked = scene.load(perspectiveXml(kTurn15 + shadow, maskedChild(true)));

    EXPECT_FALSE(direct->usesRenderTarget());
    EXPECT_EQ(direct->getFirstChild()->getSecondMatrix(), nullptr);
    ASSERT_TRUE(masked->usesRenderTarget());
    ASSERT_NE(masked->getPerspectiveMatrix(), nullptr);
    ASSERT_NE(masked->getShadowMatrix(), nullptr);
    EXPECT_TRUE(masked->hasShadow());

    // Flat: nothing of the turn about y in the world matrix.
    const Matrix44& flat = masked->getWorldMatrix();
    EXPECT_EQ(flat.at(2, 0), 0.0f);
    EXPECT_EQ(flat.at(0, 2), 0.0f);
    // The tree under it draws flat into the target.
    const tvn::gui::GuiNode* child = masked->getFirstChild();
    ASSERT_NE(child->getSecondMatrix(), nullptr);
    expectMatrixNear(*child->getSecondMatrix(), child->getWorldMatrix());
    // Drawn back through the perspective matrix, the flat picture lands where
    // the direct path draws it.
    const Matrix44 drawnBack = *masked->getPerspectiveMatrix() * flat;
    expectMatrixNear(drawnBack, direct->getWorldMatrix());
    // The shadow is the same picture moved 6 right and 4 down in the
    // parent's plane, as the direct path moves it.
    const Matrix44 shadowed = *masked->getShadowMatrix() * flat;
    for (const auto& corner : {std::array<float, 2>{0, 0}, {kWidth, kHeight}}) {
        const auto moved = apply(shadowed, corner[0], corner[1]);
        const auto placed = apply(drawnBack, corner[0], corner[1]);
        EXPECT_NEAR(moved[0] - placed[0], 6.0f, 1e-3f);
        EXPECT_NEAR(moved[1] - placed[1], 4.0f, 1e-3f);
        EXPECT_NEAR(moved[2] - placed[2], 0.0f, 1e-3f);
    }
}

TEST(WidgetPerspective, CopyTakesTheRecordAndMakesItsOwnTarget)
{
    PerspectiveScene scene;
    const auto source = scene.load(perspectiveXml(kTurn15 + "<PEye><X>1</X><Y>2</Y><Z>3</Z></PEye>"
                                                            "<PShadowAlpha>0.25</PShadowAlpha>",
                                                  maskedChild(true)));
    std::unique_ptr<tvn::gui::GuiNode> copy(source->clone(nullptr));
    WidgetNode* widgetCopy = copy->asWidgetNode();
    ASSERT_NE(widgetCopy, nullptr);
    const tvn::gui::WidgetPerspective* record = widgetCopy->getPerspective();
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record, source->getPerspective());
    EXPECT_EQ(record->owner, widgetCopy);
    EXPECT_EQ(record->rot, source->getPerspective()->rot);
    EXPECT_EQ(record->eye, (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(record->shadowAlpha, 0.25f);
    // The copy draws as its source does, through a target of its own (made
    // at its first draw: there is no GL context here).
    EXPECT_TRUE(widgetCopy->isPerspective());
    EXPECT_TRUE(widgetCopy->usesRenderTarget());
    EXPECT_NE(widgetCopy->getPerspectiveMatrix(), nullptr);
    EXPECT_NE(widgetCopy->getPerspectiveMatrix(), source->getPerspectiveMatrix());
}

} // namespace
} // namespace dravel::test
