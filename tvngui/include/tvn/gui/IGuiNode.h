#pragma once
// The public face of every node: what game code holds a node through.
// Operations are declared in their fixed order; nothing depends on where a
// compiler places them. Setters that change a value mark the node (transform
// or colour); a value set again marks nothing.
//
// Sections: placement; colours and switches; timeline; tag searches; tree,
// clip and duplication; queries.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiInterface.h"
#include "tvn/gui/GuiNodeKind.h"

namespace orlet::dw {
struct Matrix44;
}

namespace tvn::gui {

class NodeTimeLine;

class IGuiNode : public virtual GuiInterface {
public:
    using Pair = std::array<float, 2>;
    using Rgb = std::array<float, 3>;
    // Left, top, right, bottom.
    using Rect = std::array<float, 4>;

    // --- Placement ----------------------------------------------------------
    virtual const Rect& getScreenBounds() const = 0;
    virtual const Pair& getRotation() const = 0;
    virtual const Pair& getPosition() const = 0;
    virtual Pair getCenter() const = 0;
    virtual const Pair& getScale() const = 0;
    virtual const Pair& getSize() const = 0;
    // Places the node's centre at the screen point (x, y), kept `margin`
    // inside the screen.
    virtual void moveIntoScreen(float x, float y, float margin) = 0;
    // The owner widget's scale factor, 1 without owner.
    virtual float getWidgetScale() const = 0;
    // The size grown to cover every descendant.
    virtual Pair getContentSize() const = 0;
    virtual void setRotation(float x, float y) = 0;
    virtual void setPosition(float x, float y) = 0;
    virtual void setScale(float x, float y) = 0;
    // Also asks for a relayout, changed or not.
    virtual void setSize(float w, float h) = 0;
    virtual void setPositionOffset(float x, float y) = 0;
    virtual const Pair& getPositionOffset() const = 0;
    // A screen point made the position in the parent's space.
    virtual void setWorldPosition(float x, float y) = 0;
    virtual Pair getScreenOrigin() const = 0;
    virtual Pair getScreenExtent() const = 0;
    // Screen pixels divided by the widget's scale factor.
    virtual void setPositionUnscaled(float x, float y) = 0;

    // --- Colours and switches -------------------------------------------------
    // (0, 0, 0) and (1, 1, 1) for a node without a colour block.
    virtual Rgb getAddColor() const = 0;
    virtual Rgb getMulColor() const = 0;
    virtual float getAlpha() const = 0;
    // No effect on a node without a colour block.
    virtual void setAddColor(float r, float g, float b) = 0;
    virtual void setMulColor(float r, float g, float b) = 0;
    virtual void setAlpha(float alpha) = 0;
    virtual void setBlendMode(std::uint8_t mode) = 0;
    virtual void setExcludedFromExtent(bool excluded) = 0;
    virtual void setFitScale() = 0;
    virtual void setFitSize() = 0;
    // Clears the screen-edge offset pair.
    virtual void setAnchor(std::uint8_t bits, bool anchorMode) = 0;
    // Flag bit 0x40: set while disabled.
    virtual void setEnabled(bool enabled) = 0;
    // The inherited flag word is zero.
    virtual bool isEnabled() const = 0;
    virtual IGuiNode* getParent() const = 0;

    // --- Timeline ---------------------------------------------------------------
    virtual NodeTimeLine* getTimeLine() const = 0;
    // Starts the label's range and shows its first frame at once (the node's
    // timeline and its direct children's); false without timeline or label.
    virtual bool playAnimation(const orlet::OlQID& label) = 0;
    virtual void playAnimationRecursive(const orlet::OlQID& label) = 0;
    // Every node of the subtree with the tag plays the label.
    virtual void playAnimationOnTagged(const orlet::OlQID& tag, const orlet::OlQID& label) = 0;
    virtual void setAnimationPaused(bool paused) = 0;
    // The direct children first, then the node; grandchildren are left.
    virtual void setAnimationPausedWithChildren(bool paused) = 0;
    virtual void setSpareFlag1(bool value) = 0;
    virtual bool getSpareFlag1() const = 0;
    virtual void setAnimationSpeed(float factor) = 0;
    virtual void setAnimationSpeedRecursive(float factor) = 0;
    // Left and top inclusive, right and bottom exclusive.
    virtual bool hitTest(std::int32_t x, std::int32_t y) const = 0;
    virtual const orlet::OlQID& getTag() const = 0;

    // --- Tag searches -------------------------------------------------------------
    // Over the subtree, the node before its children, children in order. A
    // node matches when `tag` is empty or equals its Tag and it has the face.
    // collectByTag appends; findByTag writes `out` only on a hit; an empty
    // function given to forEachByTag is logged and nothing is called.
#define TVN_GUI_COLLECT_BY_TAG(Kind, Face, FaceCast, Behaviour) \
    virtual void collectByTag(std::vector<Face*>& out, const orlet::OlQID& tag) = 0;
    TVN_GUI_NODE_KINDS(TVN_GUI_COLLECT_BY_TAG)
#undef TVN_GUI_COLLECT_BY_TAG
#define TVN_GUI_FIND_BY_TAG(Kind, Face, FaceCast, Behaviour) \
    virtual bool findByTag(Face*& out, const orlet::OlQID& tag) = 0;
    TVN_GUI_NODE_KINDS(TVN_GUI_FIND_BY_TAG)
#undef TVN_GUI_FIND_BY_TAG
#define TVN_GUI_FOR_EACH_BY_TAG(Kind, Face, FaceCast, Behaviour) \
    virtual void forEachByTag(const orlet::OlQID& tag, const std::function<void(Face*)>& fn) = 0;
    TVN_GUI_NODE_KINDS(TVN_GUI_FOR_EACH_BY_TAG)
#undef TVN_GUI_FOR_EACH_BY_TAG
    // Direct children whose Tag equals `tag`; an empty tag takes them all.
    virtual void getChildrenByTag(const orlet::OlQID& tag, std::vector<IGuiNode*>& out) = 0;

    // --- Tree, clip and duplication -------------------------------------------
    virtual void setAnchorMode(bool anchorMode) = 0;
    // The largest right and bottom edge of the direct children not excluded
    // from the extent, at least 0.
    virtual Pair getChildrenExtent() const = 0;
    // A childless node with a dirty transform updates its world matrix and
    // screen quad now.
    virtual void refreshLeafTransform() = 0;
    virtual bool playAnimationVariant(const orlet::OlQID& label) = 0;
    virtual void playAnimationOnTaggedVariant(const orlet::OlQID& tag, const orlet::OlQID& label) = 0;
    // Drawn last among its siblings.
    virtual void bringToFront() = 0;
    // Drawn first among its siblings.
    virtual void sendToBack() = 0;
    virtual void setIgnoreParentClip(bool ignore) = 0;
    // A copy of `source`'s subtree appended to this node, its top taking
    // `tag`; null for a widget node.
    virtual IGuiNode* duplicateAsChild(IGuiNode* source, const orlet::OlQID& tag) = 0;
    // Destroys a direct child and nulls the caller's reference.
    virtual bool deleteDuplicate(IGuiNode*& node) = 0;
    virtual void deleteDuplicatesByTag(const orlet::OlQID& tag) = 0;
    // The host turns pad and keyboard input on (with its input mask) when a
    // screen holding the node starts taking input, and off when it stops;
    // nothing in a type that takes no such input.
    virtual void enableInput(std::uint32_t mask) = 0;
    virtual void disableInput() = 0;
    virtual void setSpareFlag2(bool value) = 0;
    virtual void setClipLeftZero(bool value) = 0;
    virtual void setColorStep(bool value) = 0;

    // --- Queries -----------------------------------------------------------------
    virtual bool isLandscapeSection() const = 0;
    virtual bool isPortraitSection() const = 0;
    virtual void setScaleLocked(bool locked) = 0;
    virtual bool isScaleLocked() const = 0;
    virtual void setParentAnchor(bool parentAnchor) = 0;
    // The time of the node's timeline; 0 and nothing without one.
    virtual float getAnimationTime() const = 0;
    virtual void setAnimationTime(float time) = 0;
    virtual void setChildMask(bool childMask) = 0;
    virtual void refreshTransformRecursive() = 0;
    virtual void applyColorDefine(const char* name) = 0;
    virtual void setRelayoutChildren(bool relayoutChildren) = 0;
    // The colour matrix the node draws with; null for a node that keeps none.
    virtual const orlet::dw::Matrix44* getColorMatrix() const = 0;
    virtual void setSpareFlag4(bool value) = 0;
    virtual bool isVisible() const = 0;
    // Visible, its widget visible in its menu and its parent visible upwards.
    virtual bool isVisibleUpwards() const = 0;
    // The child that marks where a pad cursor sits on a component; null
    // for other nodes, which also ignore the setter.
    virtual IGuiNode* getPadCursorNode() const = 0;
    virtual void setPadCursorNode(IGuiNode* node) = 0;
    // Show and hide with an animation label only (widget nodes); other
    // nodes ignore them.
    virtual void showReserved(const orlet::OlQID& label) = 0;
    virtual void hideWithLabelOnly(const orlet::OlQID& label) = 0;

protected:
    IGuiNode() = default;
    ~IGuiNode() override = default;
};

} // namespace tvn::gui
