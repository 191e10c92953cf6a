// DialogComponentNode::relayout: the dialog's size from its text, its place
// on the screen and the layout of its nine parts around the text.
#include <algorithm>
#include <cmath>

#include "orlet/OlLogger.h"
#include "DialogComponentNode.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "../node/TextNode.h"
#include "tvn/gui/WidgetTransform.h"

namespace tvn::gui {
namespace {

// Truncated toward zero and held inside int16, as the Center is kept.
std::int16_t truncateDialogShort(float value)
{
    // NaN is the one value that differs from itself; it would pass through the clamp, and
    // converting it to an integer is undefined.
    if (!(value == value)) {
        return 0;
    }
    // The clamp comes before the cast, so 40000.7 becomes 32767 instead of an undefined
    // conversion, and -3.9 becomes -3.
    return static_cast<std::int16_t>(std::clamp(std::trunc(value), -32768.0f, 32767.0f));
}

// Walks up the parents and takes the position of the nearest widget node alone; positions of nodes
// in between are not added. Without such an ancestor the origin is (0, 0).
GuiNode::Pair dialogOrigin(const GuiNode& node)
{
    for (GuiNode* parent = node.getParent(); parent != nullptr; parent = parent->getParent()) {
        if (parent->asWidgetNode() != nullptr) {
            return parent->getPosition();
        }
    }
    return {0.0f, 0.0f};
}

// Works by difference, so a second call with the same amounts grows the node again; callers must
// pass the change since the last layout.
void growDialogPart(GuiNode& node, float dw, float dh)
{
    const GuiNode::Pair& size = node.getSize();
    node.setSize(size[0] + dw, size[1] + dh);
}

void moveDialogPart(GuiNode& node, float dx, float dy)
{
    const GuiNode::Pair& position = node.getPosition();
    node.setPosition(position[0] + dx, position[1] + dy);
}

// Moves the direct children only; their own children are not touched here.
void moveDialogPartChildren(GuiNode& node, float dx, float dy)
{
    for (GuiNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        moveDialogPart(*child, dx, dy);
    }
}

// An edge takes its new width (or height) and moves its children by half
// the change, so what it carries stays centred.
void resizeDialogEdgeWidth(GuiNode& edge, float width)
{
    // Measured before setSize overwrites the old width. An edge going from 100 to 160 has a change
    // of 60, so its children move right by 30.
    const float change = width - edge.getSize()[0];
    edge.setSize(width, edge.getSize()[1]);
    moveDialogPartChildren(edge, change * 0.5f, 0.0f);
}

void resizeDialogEdgeHeight(GuiNode& edge, float height)
{
    const float change = height - edge.getSize()[1];
    edge.setSize(edge.getSize()[0], height);
    moveDialogPartChildren(edge, 0.0f, change * 0.5f);
}

} // namespace

// Works out the size from the text, edges and limits, then the scale against the layout size, then
// the position from that scale, and only then writes to the node and its children. Size and
// position start from loaded values each time, so repeated calls do not add up.
void DialogComponentNode::relayout()
{
    TextNode* text = textNode();
    GuiNode* up = part(Part::Up);
    GuiNode* down = part(Part::Down);
    GuiNode* left = part(Part::Left);
    GuiNode* right = part(Part::Right);
    // layoutParts dereferences these five without a test, so this check has to come first. The
    // back, middle and corners may be missing; layoutParts tests for them itself.
    if (text == nullptr || up == nullptr || down == nullptr || left == nullptr || right == nullptr) {
        return;
    }
    // The scale factors divide by the layout size; a dialog without one
    // would get infinite sizes and places.
    const Pair layoutSize = getLayoutSize();
    // Written as negated comparisons so that a NaN size is refused along with zero and negative
    // ones.
    if (!(layoutSize[0] > 0.0f) || !(layoutSize[1] > 0.0f)) {
        orlet::OlLogger::warn("[tvngui] DialogComponentNode %s: layout size %g x %g, not laid out", getName().c_str(),
                              static_cast<double>(layoutSize[0]), static_cast<double>(layoutSize[1]));
        return;
    }

    float textWidth = 0.0f;
    float textHeight = 0.0f;
    text->getContentSize(textWidth, textHeight, false);
    const float leftWidth = left->getSize()[0];
    const float rightWidth = right->getSize()[0];
    const float upHeight = up->getSize()[1];
    const float downHeight = down->getSize()[1];

    // A rate of 0 or less means the measured text is used unscaled. The rate applies to the text
    // alone: a text 200 wide at rate 1.5 between edges of 20 gives 200 * 1.5 + 20 + 20 = 340.
    float width = (textWidthRate_ > 0.0f ? textWidth * textWidthRate_ : textWidth) + leftWidth + rightWidth;
    float height = (textHeightRate_ > 0.0f ? textHeight * textHeightRate_ : textHeight) + upHeight + downHeight;
    // The minimum is for the whole dialog, edges included, and 0 means there is none.
    if (minWidth_ != 0) {
        width = std::max(static_cast<float>(minWidth_), width);
    }
    if (minHeight_ != 0) {
        height = std::max(static_cast<float>(minHeight_), height);
    }
    // A screen of 0 is one the manager has not been given yet: no limit.
    std::array<std::int32_t, 2> screen{0, 0};
    if (getOwner() != nullptr && getOwner()->getServices() != nullptr) {
        screen = getOwner()->getServices()->getWidgetScreenValues().screenSize;
    }
    const auto screenWidth = static_cast<float>(screen[0]);
    const auto screenHeight = static_cast<float>(screen[1]);
    // Applied after the minimums, so the screen wins when a minimum is larger than it.
    if (screenWidth > 0.0f) {
        width = std::min(width, screenWidth);
    }
    if (screenHeight > 0.0f) {
        height = std::min(height, screenHeight);
    }

    // Relative to the layout size, not the current one: a layout width of 400 and a new width of
    // 600 give 1.5 however often the dialog was resized before.
    const float sx = width / layoutSize[0];
    const float sy = height / layoutSize[1];

    // Scaling about the centre point keeps that point where it was.
    const ShortPair center = getCenterShort();
    Pair position = basePosition_;
    if (center[0] != 0 || center[1] != 0) {
        if (baseCenter_[0] == 0.0f && baseCenter_[1] == 0.0f) {
            // Captured once, from the first layout that finds a centre. The setCenter call below
            // overwrites the node's centre with a scaled value, and reading that back would scale
            // it again.
            baseCenter_ = {static_cast<float>(center[0]), static_cast<float>(center[1])};
        }
        // With the centre at 100 and sx at 1.5 the dialog moves by 100 * (1 - 1.5) = -50; the
        // centre is then 150 from the new left edge, which is the same place as before.
        position = {basePosition_[0] + baseCenter_[0] * (1.0f - sx), basePosition_[1] + baseCenter_[1] * (1.0f - sy)};
    }
    if (animatePositionChange_) {
        // Taken before the screen limits below, so it holds just the move that comes from scaling
        // about the centre.
        positionChange_ = {position[0] - basePosition_[0], position[1] - basePosition_[1]};
    }
    if (baseCenter_[0] != 0.0f && baseCenter_[1] != 0.0f) {
        setCenter(truncateDialogShort(baseCenter_[0] * sx), truncateDialogShort(baseCenter_[1] * sy));
    }

    // On screen, measured from the enclosing widget node.
    const Pair origin = dialogOrigin(*this);
    // In these coordinates -origin is the screen's left edge. With an origin of 50, a width of 300
    // and a screen of 800, a position of 500 would end at 850 and is pulled back to 450. The width
    // was already limited to the screen, so pulling back never crosses the left edge again.
    position[0] = std::max(-origin[0], position[0]);
    if (screenWidth > 0.0f && origin[0] + position[0] + width > screenWidth) {
        position[0] = screenWidth - width - origin[0];
    }
    position[1] = std::max(-origin[1], position[1]);
    if (screenHeight > 0.0f && origin[1] + position[1] + height > screenHeight) {
        position[1] = screenHeight - height - origin[1];
    }

    // Must be read before setSize: layoutParts moves and grows several parts by the difference
    // between the old and the new size.
    const Pair oldSize = getSize();
    setPosition(position[0], position[1]);
    setSize(width, height);
    layoutParts(width, height, oldSize[0], oldSize[1]);
    scaleOtherChildren(sx, sy);
}

// The back, text and edge lengths are set from the new size, while the middle, the corners and the
// far edges' places shift by the change. The old size passed in must therefore be the one the
// parts were last laid out for.
void DialogComponentNode::layoutParts(float width, float height, float oldWidth, float oldHeight)
{
    const bool preview =
        getOwner() != nullptr && getOwner()->getServices() != nullptr && getOwner()->getServices()->isPreviewMode();
    if (GuiNode* back = part(Part::Back)) {
        back->setSize(width, height);
        if (preview) {
            back->setHoldLayout(false);
        }
    }
    GuiNode& up = *part(Part::Up);
    GuiNode& down = *part(Part::Down);
    GuiNode& left = *part(Part::Left);
    GuiNode& right = *part(Part::Right);
    GuiNode& text = *part(Part::Text);
    // The text gets what the edges leave: 340 wide between edges of 20 gives 300, starting at x =
    // 20. The edge resizing below changes lengths, not these thicknesses.
    text.setSize(width - left.getSize()[0] - right.getSize()[0], height - up.getSize()[1] - down.getSize()[1]);
    text.setHoldLayout(false);
    text.setPosition(left.getSize()[0], up.getSize()[1]);

    const float dw = width - oldWidth;
    const float dh = height - oldHeight;
    // The middle, its children and its grandchildren all grow by the same amount; anything deeper
    // keeps its size.
    if (GuiNode* middle = part(Part::Middle)) {
        growDialogPart(*middle, dw, dh);
        for (GuiNode* child = middle->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
            growDialogPart(*child, dw, dh);
            for (GuiNode* grandchild = child->getFirstChild(); grandchild != nullptr;
                 grandchild = grandchild->getNextSibling()) {
                growDialogPart(*grandchild, dw, dh);
            }
        }
    }

    GuiNode* upLeft = part(Part::UpLeft);
    GuiNode* upRight = part(Part::UpRight);
    GuiNode* downLeft = part(Part::DownLeft);
    GuiNode* downRight = part(Part::DownRight);
    // The edge lengths are measured between the corners, so with one missing the edges stay as
    // they are; the back, text and middle are already done.
    if (upLeft == nullptr || upRight == nullptr || downLeft == nullptr || downRight == nullptr) {
        return;
    }
    // The upper left corner is the fixed point and is not moved; the others follow the sides that
    // moved away from it.
    moveDialogPart(*upRight, dw, 0.0f);
    moveDialogPart(*downLeft, 0.0f, dh);
    moveDialogPart(*downRight, dw, dh);
    // The edge fills the gap between its corners: a width of 340 with corners of 30 each leaves
    // 280.
    resizeDialogEdgeWidth(up, width - (upLeft->getSize()[0] + upRight->getSize()[0]));
    resizeDialogEdgeWidth(down, width - (downLeft->getSize()[0] + downRight->getSize()[0]));
    moveDialogPart(down, 0.0f, dh);
    resizeDialogEdgeHeight(left, height - (upLeft->getSize()[1] + downLeft->getSize()[1]));
    resizeDialogEdgeHeight(right, height - (upRight->getSize()[1] + downRight->getSize()[1]));
    // The right edge also shifts with the far side, as the lower one did by dh; the upper and left
    // edges keep their place.
    moveDialogPart(right, dw, 0.0f);
}

// Parts are skipped because layoutParts has just placed them; scaling them too would overwrite
// that.
void DialogComponentNode::scaleOtherChildren(float sx, float sy)
{
    for (GuiNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (!isPart(child)) {
            scaleSubtree(*child, sx, sy);
        }
    }
}

void DialogComponentNode::scaleSubtree(GuiNode& node, float sx, float sy)
{
    // Scaling the values the first layout found, not the current ones, keeps
    // a second layout from scaling them again.
    const Placement& placement =
        layoutPlacements_.try_emplace(&node, Placement{node.getPosition(), node.getSize()}).first->second;
    // A child first seen at x = 10 goes to 15 at a scale of 1.5 and to 20 at a later scale of 2,
    // not to 30.
    node.setPosition(placement.position[0] * sx, placement.position[1] * sy);
    node.setSize(placement.size[0] * sx, placement.size[1] * sy);
    for (GuiNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        scaleSubtree(*child, sx, sy);
    }
}

} // namespace tvn::gui
