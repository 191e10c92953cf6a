// The collision node's shapes and hit tests: the hit polygon rebuilt with
// the node's geometry, the screen rectangle and clip of a 3-D view, the
// point tests, the centre points, the resolved shortcut and the debug view.
#include "CollisionNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CollisionShapes.h"
#include "../draw/GuiDraw.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/WidgetTransform.h"

namespace tvn::gui {
namespace {

using collision_shapes::Point;

// Besides the touch manager's logical decide and cancel bits, the two further
// face buttons a "Shortcut" names whatever the button assignment.
constexpr std::uint32_t kLogicalThird = 0x10u;
constexpr std::uint32_t kLogicalFourth = 0x80u;

// Debug colours, alpha first.
constexpr GuiColor kDebugShape{0xFF, 0x00, 0xFF, 0xFF};      // 0xFFFF00FF
constexpr GuiColor kDebugShapeFrame{0xFF, 0x00, 0xFF, 0x80}; // 0x80FF00FF

// Applies only the x and y rows, taking z as 0, with the translation in column 3. With a scale of
// 2 and an x translation of 10, x = 5 becomes 20.
Point transformPoint(const orlet::dw::Matrix44& m, float x, float y)
{
    return {m.at(0, 0) * x + m.at(0, 1) * y + m.at(0, 3), m.at(1, 0) * x + m.at(1, 1) * y + m.at(1, 3)};
}

// The quad of a rectangle shifted down by `shift`, for the polygon test.
std::array<Point, 4> shiftedQuad(const IGuiNode::Rect& rect, float shift)
{
    // The corners follow the outline, top left, top right, bottom right, bottom left; crossing
    // them would give the polygon test a different shape.
    return {{{rect[0], rect[1] + shift},
             {rect[2], rect[1] + shift},
             {rect[2], rect[3] + shift},
             {rect[0], rect[3] + shift}}};
}

// Four zeros stand for no clip at all, and callers then skip the clip test. Another empty clip,
// such as 5, 5, 5, 5, still counts and lets no point through.
bool isZeroClip(const GuiNode::IntRect& clip)
{
    return clip[0] == 0 && clip[1] == 0 && clip[2] == 0 && clip[3] == 0;
}

bool insideClip(const GuiNode::IntRect& clip, std::int32_t x, std::int32_t y)
{
    // Left and top are included, right and bottom are not: a clip from 0 to 10 accepts 0 to 9, so
    // neighbouring clips share no pixel.
    return clip[0] <= x && x < clip[2] && clip[1] <= y && y < clip[3];
}

} // namespace

// --- The 3-D view -----------------------------------------------------------------

float CollisionNode::getSlideShift() const
{
    // Stand-in: a widget node's slide controller plugs in here; widget
    // nodes have none yet, so the slide offset is 0.
    return 0.0f;
}

// Projects four corners to the screen and returns the upright box around them, so a tilted quad
// gets a box larger than itself. Without a manager the screen size stays 0 and finite corners
// collapse to the point 0, 0.
IGuiNode::Rect CollisionNode::projectedBox(const Matrix44& view, const std::array<Point, 4>& corners) const
{
    std::array<std::int32_t, 2> screen{};
    if (const GuiServices* manager = getGuiManager()) {
        screen = manager->getWidgetScreenValues().screenSize;
    }
    const float halfWidth = static_cast<float>(screen[0]) * 0.5f;
    const float halfHeight = static_cast<float>(screen[1]) * 0.5f;
    Rect box{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
             -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (const Point& corner : corners) {
        float x = view.at(0, 0) * corner[0] + view.at(0, 1) * corner[1] + view.at(0, 3);
        float y = view.at(1, 0) * corner[0] + view.at(1, 1) * corner[1] + view.at(1, 3);
        const float w = view.at(3, 0) * corner[0] + view.at(3, 1) * corner[1] + view.at(3, 3);
        // A corner with w at or below zero stays undivided, which avoids a division by zero and
        // the mirrored position a negative w would give.
        if (w > 0.0f) {
            x /= w;
            y /= w;
        }
        // Both axes scale by half the height, so the view keeps its aspect.
        const float sx = halfWidth + x * halfHeight;
        // View y points up and screen y down, hence the minus. On a 1280 by 720 screen, x = 1 and
        // y = 1 give 640 + 360 = 1000 and 360 - 360 = 0, the top edge.
        const float sy = halfHeight - y * halfHeight;
        box = {std::min(box[0], sx), std::min(box[1], sy), std::max(box[2], sx), std::max(box[3], sy)};
    }
    return box;
}

void CollisionNode::updateScreenQuad()
{
    GuiNode::updateScreenQuad();
    placed_ = true;
    const Matrix44& world = getWorldMatrix();
    const float w = getSize()[0];
    const float h = getSize()[1];
    // Without a perspective view screenRect_ keeps its earlier value; isInsideShape reads it only
    // for perspective tests.
    if (Matrix44 view = Matrix44::identity(); getPerspectiveView(view)) {
        screenRect_ = projectedBox(view, {transformPoint(world, 0.0f, 0.0f), transformPoint(world, w, 0.0f),
                                          transformPoint(world, w, h), transformPoint(world, 0.0f, h)});
    }
    hitPolygon_.clear();
    auto add = [&](float x, float y) { hitPolygon_.push_back(transformPoint(world, x, y)); };
    // Corners are listed in outline order and stored after the world transform. At 100 by 60 the
    // local triangle is (50, 0), (0, 60), (100, 60), and the hexagon starts (25, 0), (0, 30), (25,
    // 60). A circle stores its bounding corners, from which ellipseContains works together with
    // the rotation.
    switch (shape_) {
    case Shape::Triangle:
        add(w / 2.0f, 0.0f);
        add(0.0f, h);
        add(w, h);
        break;
    case Shape::Hexagon:
        add(w / 4.0f, 0.0f);
        add(0.0f, h / 2.0f);
        add(w / 4.0f, h);
        add(3.0f * w / 4.0f, h);
        add(w, h / 2.0f);
        add(3.0f * w / 4.0f, 0.0f);
        break;
    case Shape::Rectangle:
    case Shape::Circle:
        add(0.0f, 0.0f);
        add(0.0f, h);
        add(w, h);
        add(w, 0.0f);
        break;
    }
}

void CollisionNode::onClipped()
{
    const IntRect& clip = getClipRect();
    Matrix44 view = Matrix44::identity();
    // screenClip_ is left as it was in these cases. With a zero clip that does no harm, because
    // hitTest skips the clip test altogether.
    if (isZeroClip(clip) || !getPerspectiveView(view)) {
        return;
    }
    const auto left = static_cast<float>(clip[0]);
    const auto top = static_cast<float>(clip[1]);
    const auto right = static_cast<float>(clip[2]);
    const auto bottom = static_cast<float>(clip[3]);
    // The clip corners go in directly, without the world matrix that updateScreenQuad applies to
    // the node's own corners.
    screenClip_ = projectedBox(view, {Point{left, top}, Point{right, top}, Point{right, bottom}, Point{left, bottom}});
}

// --- Point tests -------------------------------------------------------------------

bool CollisionNode::isInside(std::int32_t x, std::int32_t y) const
{
    return isInsideShape(x, y, isInPerspectiveWidget());
}

bool CollisionNode::isInsideShape(std::int32_t x, std::int32_t y, bool perspective) const
{
    // In perspective the projected box decides alone; the shape and the node's rotation no longer
    // matter beyond their effect on that box.
    if (perspective) {
        return collision_shapes::polygonContains(shiftedQuad(screenRect_, getSlideShift()), x, y);
    }
    if (shape_ == Shape::Circle) {
        float rotation = 0.0f;
        // Rotations add up along the parent chain, so a circle under a rotated parent is tested at
        // its full angle.
        for (const GuiNode* node = this; node != nullptr; node = node->getParent()) {
            rotation += node->getRotation()[0];
        }
        return collision_shapes::ellipseContains(hitPolygon_, rotation, x, y);
    }
    // Only an unrotated rectangle takes the cheaper test below, where right and bottom are
    // excluded: a rectangle from 10 to 20 accepts 10 to 19.
    if (hasRotation() || shape_ != Shape::Rectangle) {
        return collision_shapes::polygonContains(hitPolygon_, x, y);
    }
    const Rect rect = getHitRect();
    const auto px = static_cast<float>(x);
    const auto py = static_cast<float>(y);
    return rect[0] <= px && px < rect[2] && rect[1] <= py && py < rect[3];
}

bool CollisionNode::passesHitGates(bool exclusiveMode, bool checkEnabled) const
{
    const GuiServices* manager = getGuiManager();
    if (manager != nullptr && !manager->isCollisionEnabled()) {
        return false;
    }
    if (!isOwnerMenuInputEnabled()) {
        return false;
    }
    // In exclusive mode only exclusive_ nodes pass, and the shown and enabled tests are skipped
    // for them. Otherwise a node that is not shown is refused only if requireShown_ is set. A
    // culled node fails in both modes.
    if (exclusiveMode) {
        if (!exclusive_) {
            return false;
        }
    } else if ((requireShown_ && !isShownInTree()) || (checkEnabled && !isEnabled())) {
        return false;
    }
    return !isCulled();
}

bool CollisionNode::isTouchable(bool exclusiveMode) const
{
    // Answers for the node as a whole; no point or clip is involved.
    return passesHitGates(exclusiveMode, true);
}

bool CollisionNode::hitTest(std::int32_t x, std::int32_t y, bool exclusiveMode, bool checkEnabled) const
{
    if (!passesHitGates(exclusiveMode, checkEnabled)) {
        return false;
    }
    const bool perspective = isInPerspectiveWidget();
    const IntRect& clip = getClipRect();
    if (!isZeroClip(clip)) {
        // The point is compared with the projected clip here, because a perspective node's shape
        // is tested in screen coordinates too.
        if (perspective) {
            if (!collision_shapes::polygonContains(shiftedQuad(screenClip_, getSlideShift()), x, y)) {
                return false;
            }
        } else if (!insideClip(clip, x, y)) {
            return false;
        }
    }
    return isInsideShape(x, y, perspective);
}

CollisionNode::IntPoint CollisionNode::getHitCenter() const
{
    // The conversion drops the fraction: edges at 10 and 21 give 15.5 and so 15.
    const Rect rect = getHitRect();
    return {static_cast<std::int32_t>((rect[0] + rect[2]) / 2.0f),
            static_cast<std::int32_t>((rect[1] + rect[3]) / 2.0f)};
}

CollisionNode::IntPoint CollisionNode::getCursorPoint() const
{
    // Centred across but only a third of the way down: with top 30 and bottom 90, y is 30 + 60 / 3
    // = 50.
    const Rect rect = getHitRect();
    return {static_cast<std::int32_t>((rect[0] + rect[2]) / 2.0f),
            static_cast<std::int32_t>(rect[1] + (rect[3] - rect[1]) / 3.0f)};
}

// Looks at culling, clip and shape only. A disabled node can still pass, since passesHitGates is
// not consulted.
bool CollisionNode::isCenterInside() const
{
    if (isCulled()) {
        return false;
    }
    const IntPoint centre = getHitCenter();
    const IntRect& clip = getClipRect();
    if (!isZeroClip(clip) && !insideClip(clip, centre[0], centre[1])) {
        return false;
    }
    return isInside(centre[0], centre[1]);
}

std::uint32_t CollisionNode::getResolvedInputMask() const
{
    if (noInputMask_ || inputMask_ == 0) {
        return 0;
    }
    // The four logical bits are taken out first and come back below as the buttons now assigned to
    // them; other bits pass through unchanged.
    std::uint32_t mask = inputMask_ & ~(GuiTouchManager::kLogicalDecideBit | GuiTouchManager::kLogicalCancelBit |
                                        kLogicalThird | kLogicalFourth);
    const GuiServices* manager = getGuiManager();
    // Without a manager the logical bits cannot be translated and are simply dropped.
    if (manager == nullptr) {
        return mask;
    }
    // These tests read inputMask_ and not mask, so a bit just added is not translated again. If
    // decide maps to 0x80, that bit does not also trigger the fourth button's test.
    if ((inputMask_ & GuiTouchManager::kLogicalDecideBit) != 0) {
        mask |= manager->getDecideButtonBit();
    }
    if ((inputMask_ & GuiTouchManager::kLogicalCancelBit) != 0) {
        mask |= manager->getCancelButtonBit();
    }
    if ((inputMask_ & kLogicalThird) != 0) {
        mask |= manager->getThirdButtonBit();
    }
    if ((inputMask_ & kLogicalFourth) != 0) {
        mask |= manager->getFourthButtonBit();
    }
    return mask;
}

// --- Debug view ---------------------------------------------------------------------

void CollisionNode::onDraw()
{
    const GuiServices* manager = getGuiManager();
    if (manager == nullptr || !manager->isDebugDrawEnabled()) {
        return;
    }
    const Matrix4 matrix{getWorldMatrix().m};
    // The rectangle is in the node's own coordinates, starting at 0, 0; the world matrix places
    // it.
    const GuiRectF rect{0.0f, 0.0f, getSize()[0], getSize()[1]};
    switch (shape_) {
    case Shape::Rectangle:
        GuiDraw::fillRect(rect, matrix, kDebugShape, GuiScissor{}, false);
        // Returns early because the fill already covers the whole box; the other shapes go on to
        // get the fainter box over them.
        return;
    case Shape::Triangle:
        GuiDraw::drawCollisionTriangle(rect, matrix, kDebugShape);
        break;
    case Shape::Hexagon:
        GuiDraw::drawCollisionHexagon(rect, matrix, kDebugShape);
        break;
    case Shape::Circle:
        GuiDraw::drawCollisionCircle(rect, matrix, kDebugShape);
        break;
    }
    GuiDraw::fillRect(rect, matrix, kDebugShapeFrame, GuiScissor{}, false);
}

} // namespace tvn::gui
