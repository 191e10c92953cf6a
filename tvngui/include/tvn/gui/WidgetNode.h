#pragma once
// A widget node: one self-contained part of a widget layout (a panel, a
// page, a dialog body), and the kind of a widget's roots and of its back
// and front nodes. Besides its children it keeps the components of its
// "Components" list, shows and hides with timeline labels or an automatic
// style from the manager's CustomAnimation table, reports its menu's states
// to the monitors, can be given a 3-D perspective (tilt, aim, eye, drop
// shadow; drawn through a render target when a descendant clips its
// children), and can be dragged as a swipe panel or a drawer.
//
// Files: WidgetNode.cpp (faces, components, copies, refresh, teardown),
// WidgetNode_layout.cpp (layout properties and the component list),
// WidgetNode_show.cpp (show and hide, labels, menu states),
// WidgetNode_style.cpp (the automatic styles), WidgetNode_perspective.cpp
// (the 3-D world matrix and view), WidgetNode_draw.cpp (draw and shadow
// passes), WidgetNode_swipe.cpp (swipe panel and drawer).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "tvn/gui/IGuiWidgetNode.h"

namespace orlet::dw {
class OlTexture;
}

namespace tvn::gui {

enum class GuiLabel : std::size_t;
class CollisionNode;
class ComponentNode;
struct CustomAnimationPair;
struct WidgetPerspective;
struct WidgetStyleState;
struct WidgetSwipe;

class WidgetNode : public GuiNode, public IGuiWidgetNode, public IGuiAnimationBehavior, public IGuiCollisionBehavior {
public:
    // Swipe modes.
    static constexpr std::int32_t kSwipeNone = 0;
    static constexpr std::int32_t kSwipePanel = 1;
    static constexpr std::int32_t kDrawerLeft = 2;
    static constexpr std::int32_t kDrawerRight = 3;
    // getOffsetFromAncestors gives up after this many nodes.
    static constexpr std::int32_t kMaxOffsetWalk = 33;

    explicit WidgetNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr);
    ~WidgetNode() override;
    WidgetNode(const WidgetNode&) = delete;
    WidgetNode& operator=(const WidgetNode&) = delete;

    std::int32_t getKind() const override { return kKindNumberWidget; }
    IGuiWidgetNode* asWidgetFace() override { return this; }
    WidgetNode* asWidgetNode() override { return this; }
    GuiNode* getNode() override { return this; }
    IGuiNode* getNodeInterface() override { return this; }
    GuiNode* clone(GuiNode* parent) const override;
    // From a widget node also the components among the copied children
    // (kind above 10), priority, offsets, style, show/hide type, colour
    // matrix and the perspective record; never the render target.
    void copyFrom(const GuiNode& source) override;
    float* getColorBlock() override { return colorBlock_.data(); }
    const float* getColorBlock() const override { return colorBlock_.data(); }
    Matrix44* getColorMatrixRef() override { return &colorMatrix_; }
    Pair* getEdgeOffsetRef() override { return &edgeOffset_; }
    Pair* getExtraOffsetRef() override { return &styleOffset_; }
    Pair* getScaleFactorRef() override { return &styleScale_; }

    // --- Layout and components (WidgetNode_layout.cpp, WidgetNode.cpp) -------
    // Base properties, a timeline for every widget node, the component list,
    // the style and perspective properties, then the children; answers the
    // base's stop element.
    const GutElement* loadLayout(const GutElement& element) override;
    // Takes ownership. A component whose label hash is already listed is
    // refused and destroyed; null is ignored.
    void registerComponent(ComponentNode* component);
    // The first listed component whose label hash is `key`, or null.
    ComponentNode* findComponentByLabelHash(std::uint32_t key) const;
    std::int32_t getComponentCount() const { return static_cast<std::int32_t>(components_.size()); }
    ComponentNode* getComponent(std::int32_t index) const;

    // --- IGuiWidgetNode (WidgetNode.cpp) --------------------------------------
    void setPageListener(IGuiWidgetBehavior* listener) override;
    void removePageListener(IGuiWidgetBehavior* listener) override;
    IGuiWidgetBehavior* getPageListener() const { return pageListener_; }
    void setPriority(std::uint32_t priority) override;
    std::uint32_t getPriority() const override { return priority_; }
    void getOffsetFromAncestors(IGuiNode* node, float& x, float& y, bool withEdgeOffsets) override;
    void setSpareFlag(bool flag) override { spareFlag_ = flag; }
    bool getSpareFlag() const { return spareFlag_; }
    void setStyle(std::int32_t style) override { style_ = style; }
    std::int32_t getStyle() const { return style_; }
    void setShowHideType(std::int32_t type) override { showHideType_ = type; }
    std::int32_t getShowHideType() const { return showHideType_; }

    // --- Show and hide (WidgetNode_show.cpp) ----------------------------------
    // Flag bit 0x8 set, then the base show; then the node leaves the focus
    // manager's reserve list and the focus is pushed into it.
    void show(bool immediate) override;
    // Flag bit 0x8 cleared, the base hide; the node leaves the reserve list.
    void hide(bool immediate) override;
    void showWithLabel(const orlet::OlQID& label, bool useStyle) override;
    void hideWithLabel(const orlet::OlQID& label, bool useStyle) override;
    // The label only, no style: a label that plays puts the node on the
    // reserve list until it ends.
    void showReserved(const orlet::OlQID& label) override;
    // The label only; a label that cannot play leaves the node hidden.
    void hideWithLabelOnly(const orlet::OlQID& label) override;
    // The owner widget's show and hide actions: the children play "com_in"
    // or "com_out" recursively.
    void showForWidget(const orlet::OlQID& label);
    void hideForWidget(const orlet::OlQID& label);
    // While visible: every timeline of the subtree paused or resumed.
    void pauseAnimations();
    void resumeAnimations();
    const orlet::OlQID& getShowLabel() const { return showLabel_; }
    const orlet::OlQID& getHideLabel() const { return hideLabel_; }

    // IGuiAnimationBehavior: the end of the show label completes the show
    // (reserve list left, focus pushed), the end of the hide label hides.
    void onEndAnimation(IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationTrigger(IGuiNode* /*node*/, const orlet::OlQID& /*label*/) override {}
    void onAnimationMessage(IGuiNode* /*node*/, const orlet::OlQID& /*messageType*/, const char* /*text*/) override {}

    // --- Automatic styles (WidgetNode_style.cpp) ------------------------------
    // Direction 1 shows, -1 hides (0 nothing) with the pair (style,
    // show/hide type) of the manager's table; a show over a running hide (or
    // the reverse) resumes from the point reached.
    void startStyle(std::int32_t direction);
    // One frame of the running style; nothing without one.
    void advanceStyle();
    // Null until the first automatic style.
    const WidgetStyleState* getStyleState() const { return styleState_.get(); }
    const Pair& getStyleOffset() const { return styleOffset_; }
    const Pair& getStyleScale() const { return styleScale_; }
    // The easing numbers of the styles: 1 sine-out … 16 exponential in-out;
    // any other number is linear.
    static float styleEase(std::int32_t easing, float x);

    // --- Perspective (WidgetNode_perspective.cpp) -----------------------------
    bool isPerspective() const { return perspectiveOn_; }
    bool usesRenderTarget() const { return usesRenderTarget_; }
    // The perspective is active and its shadow alpha is above 0.
    bool hasShadow() const;
    bool hasActiveShadow() const override { return hasShadow(); }
    // The perspective's y offset, 0 without one.
    float getPerspectiveOffsetY() const;
    // Copies the view into `out` when there is a perspective record.
    void getPerspectiveViewMatrix(Matrix44& out) const;
    const WidgetPerspective* getPerspective() const { return perspective_.get(); }
    const Matrix44* getPerspectiveMatrix() const { return perspectiveMatrix_.get(); }
    const Matrix44* getShadowMatrix() const { return shadowMatrix_.get(); }
    const orlet::dw::OlTexture* getRenderTarget() const { return renderTarget_.get(); }
    // The base step without a perspective; with an active one the 3-D local
    // matrix (tilt, pivot, depth shift), straight into the world matrix or,
    // with a render target, into the perspective matrix over a flat world
    // matrix; then the shadow matrix.
    void updateWorldMatrix() override;

    // --- Swipe panel and drawer (WidgetNode_swipe.cpp) ------------------------
    void setSwipeMode(std::int32_t mode, const orlet::OlQID& tag, float grabWidth) override;
    void setSwipeAreaEnabled(bool enabled, std::int32_t first, std::int32_t second) override;
    void cancelSwipe() override;
    std::int32_t getSwipeMode() const { return swipeMode_; }
    // The touch area of the swipe or drawer, null without one.
    CollisionNode* getSwipeArea() const;
    // IGuiCollisionBehavior of the swipe area.
    void onDown(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onMove(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onEnd(CollisionNode* node) override;

protected:
    // Menu states (WidgetNode_show.cpp): open start plays "in_start" when
    // visible and tells monitors 20; opened 21; close start (after the
    // children) plays "out_start" when visible; closed 22.
    void onOpenStart() override;
    void onOpened() override;
    void onCloseStartSecond() override;
    void onClosed() override;
    // The node listens to its own timeline (WidgetNode.cpp).
    void onRelayoutDone() override;
    // The page listener is told; a perspective node remakes its target and
    // view before its next draw (WidgetNode.cpp).
    void onRefresh(bool flag) override;
    // The style advances with the timeline (WidgetNode_style.cpp).
    void onTimeLineAdvanced(float dt) override;
    // The swipe state's handler, then a rebuilt view marks the transform
    // (WidgetNode_swipe.cpp).
    void onPreUpdate(float dt) override;
    // WidgetNode_draw.cpp.
    void onDraw() override;
    void onDrawAfterChildren() override;
    void onDrawShadow() override;
    void onDrawShadowAfterChildren() override;

private:
    // WidgetNode_layout.cpp.
    void loadComponents(const GutElement& list);
    void loadPerspective(const GutElement* stop);
    // WidgetNode_perspective.cpp: the render-target path once the layout or
    // a copy decided the perspective; the view when it is stale.
    void setUpRenderTarget();
    void buildViewIfNeeded();
    // The target at the manager's screen size (none while that is 0).
    void makeRenderTarget();
    // Translate · pivot · turns about z, y, x · scale · pivot back · depth
    // shift, the translation moved by `extraShift`.
    Matrix44 perspectiveLocal(const Pair& extraShift) const;
    // WidgetNode_draw.cpp: the view as the draw transform, or the render
    // target bound and cleared for the tree (in the shadow pass after the
    // widget's shadow state is set); then the target drawn back
    // through `matrix` with the view.
    void beginPerspectiveTree(bool shadowPass);
    void drawRenderTarget(const Matrix44* matrix);
    // WidgetNode_show.cpp: the id of `label`, or of the default label.
    orlet::OlQID labelOr(const orlet::OlQID& label, GuiLabel fallback) const;
    // On or off the focus manager's reserve list.
    void setReserved(bool on);
    void pushFocus();
    // The first steps every show and every hide share: a hide still running
    // ended without notice; the node shown with its show label; the node
    // switched off with its hide label.
    void endRunningHide();
    void beginShow(const orlet::OlQID& label);
    void beginHide(const orlet::OlQID& label);
    void playOnChildren(GuiLabel label);
    // A running style dropped for a label animation: alpha 1, no offset, no
    // extra scale.
    void dropStyle();
    // WidgetNode_style.cpp: the style state freed with its effect left as is.
    void freeStyleState();
    // WidgetNode_swipe.cpp: the area stops reporting, is unlinked and
    // destroyed, the state freed.
    void tearDownSwipe();
    // The snap after a release with flick direction `flick`: false when
    // there is nothing to snap.
    bool snapSwipe(std::int32_t flick);
    // The pre-update handlers of the swipe states. The drag answers 1 when
    // it moved the node, -1 when a limit held it, 0 when it had no move.
    void stepSwipeSnap(float dt);
    std::int32_t stepSwipeDrag();
    void stepSwipeInertia(float dt);
    void reportSwipePosition(bool final);
    void showSwipeTagged(bool shown);
    // A movement on the screen in the node's own units.
    std::array<float, 3> toSwipeUnits(float x, float y) const;
    // The scale of the release speed bound and the deceleration.
    float getSwipeSpeedScale() const;

    IGuiWidgetBehavior* pageListener_ = nullptr;
    Matrix44 colorMatrix_ = Matrix44::identity();
    std::unique_ptr<Matrix44> perspectiveMatrix_;
    std::unique_ptr<Matrix44> shadowMatrix_;
    // Add red, green, blue, then multiply red, green, blue.
    std::array<float, 6> colorBlock_{0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    // In search order. The entries of the Components list are owned by
    // ownedComponents_; those a copy found among its children belong to the
    // child list.
    std::vector<ComponentNode*> components_;
    std::vector<std::unique_ptr<ComponentNode>> ownedComponents_;
    orlet::OlQID showLabel_;
    orlet::OlQID hideLabel_;
    Pair edgeOffset_{0.0f, 0.0f};
    Pair styleOffset_{0.0f, 0.0f};
    Pair styleScale_{1.0f, 1.0f};
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> renderTarget_;
    std::uint32_t priority_ = 0;
    std::int32_t style_ = 0;
    std::int32_t showHideType_ = 0;
    std::int32_t swipeMode_ = kSwipeNone;
    std::unique_ptr<WidgetSwipe> swipe_;
    std::unique_ptr<WidgetPerspective> perspective_;
    std::unique_ptr<WidgetStyleState> styleState_;
    const CustomAnimationPair* styleSet_ = nullptr;
    bool perspectiveOn_ = false;
    bool usesRenderTarget_ = false;
    bool viewRebuilt_ = false;
    bool renderTargetStale_ = false;
    bool spareFlag_ = false;
};

} // namespace tvn::gui
