#pragma once
// The node base: one element of a widget's node tree.
//
// A node has three faces: its own operations (below), the public IGuiNode it
// implements, and the GuiInterface virtual base every GUI object shares. A
// node is turned into a typed face or a concrete class only by its cast
// operations, which answer null here and `this` in the type they name.
// Every node is owned by its parent; destroying it destroys its subtree.
//
// Sections: construction and casts; names and visibility; tree; IGuiNode;
// owner, manager and paths; walks; layout properties and per-frame passes;
// what timelines set (until the node types take it over); hooks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orlet/OlDwMatrix44.h"
#include "orlet/OlMemory.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/IGuiElement.h"
#include "tvn/gui/IGuiManager.h"
#include "tvn/gui/IGuiNode.h"
#include "tvn/gui/NodeTimeLine.h"

namespace tvn::gui {

enum class GuiLabel : std::size_t;
class GuiServices;
class GuiMenu;
class GuiWidget;
class GutElement;
class IGuiMonitor;
class NodeData;
struct GuiColorSet;

// The concrete classes the class casts answer with; those the framework does
// not have yet are only declared.
class ImageNode;
class TextNode;
class NumericalNode;
class NineGridNode;
class WidgetNode;
class CollisionNode;
class PadImageNode;
class MovieNode;
class ButtonComponentNode;
class ComponentNode;
class GaugeComponentNode;
class IconComponentNode;
class AttachmentListComponentNode;
class ListItemComponentNode;
class ListComponentNode;
class ScrollbarComponentNode;
class ScrollviewComponentNode;
class WindowComponentNode;
class SliderBarComponentNode;
class ButtonSetComponentNode;
class TabComponentNode;
class MagneticSliderComponentNode;
class AutoScrollListComponentNode;
class InputTextComponentNode;
class LogComponentNode;
class ScrollTextComponentNode;
class KeySignalComponentNode;
class CustomComponentNode;
class GlowComponentNode;
class BlurComponentNode;
class NoiseComponentNode;
class DialogComponentNode;
class HPGaugeComponentNode;
class ButtonGaugeComponentNode;
class IGuiListItemComponent;

// True when `tag` is all zero (it selects every candidate) or equals `id`.
bool matchesTag(const orlet::OlQID& id, const orlet::OlQID& tag);
bool isZeroId(const orlet::OlQID& id);

class GuiNode : public orlet::OlMemoryObjectAttr<>, public IGuiNode, public IGuiElement {
public:
    using ShortPair = std::array<std::int16_t, 2>;
    using IntRect = std::array<std::int32_t, 4>;
    using ShortRect = std::array<std::int16_t, 4>;
    using Matrix44 = orlet::dw::Matrix44;

    // Anchor bits.
    static constexpr std::uint8_t kAnchorTop = 1;
    static constexpr std::uint8_t kAnchorBottom = 2;
    static constexpr std::uint8_t kAnchorLeft = 4;
    static constexpr std::uint8_t kAnchorRight = 8;
    // The flag bit that switches the node off.
    static constexpr std::uint16_t kFlagDisabled = 0x40;

    // --- Construction and casts -------------------------------------------------
    // Not yet a child of `parent`; the creator appends it.
    explicit GuiNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr);
    // Releases the second matrix and the timeline, then destroys the
    // children in list order.
    ~GuiNode() override;
    GuiNode(const GuiNode&) = delete;
    GuiNode& operator=(const GuiNode&) = delete;

    // GuiInterface.
    GuiNode* getNode() override { return this; }
    IGuiNode* getNodeInterface() override { return this; }

    // Typed-face casts, in their fixed order.
    virtual IGuiImageNode* asImageFace() { return nullptr; }
    virtual IGuiNineGridNode* asNineGridFace() { return nullptr; }
    virtual IGuiNumericalNode* asNumericalFace() { return nullptr; }
    virtual IGuiTextNode* asTextFace() { return nullptr; }
    virtual IGuiCollisionNode* asCollisionFace() { return nullptr; }
    virtual IGuiGaugeComponent* asGaugeFace() { return nullptr; }
    virtual IGuiHPGaugeComponent* asHPGaugeFace() { return nullptr; }
    virtual IGuiListComponent* asListFace() { return nullptr; }
    virtual IGuiAttachmentListComponent* asAttachmentListFace() { return nullptr; }
    virtual IGuiListItemComponent* asListItemFace() { return nullptr; }
    virtual IGuiSliderComponent* asSliderFace() { return nullptr; }
    virtual IGuiButtonComponent* asButtonFace() { return nullptr; }
    virtual IGuiButtonSetComponent* asButtonSetFace() { return nullptr; }
    IGuiTabComponent* asTabFace() override { return nullptr; }
    virtual IGuiInputTextComponent* asInputTextFace() { return nullptr; }
    virtual IGuiLogComponent* asLogFace() { return nullptr; }
    IGuiScrollviewComponent* asScrollviewFace() override { return nullptr; }
    virtual IGuiScrollbarComponent* asScrollbarFace() { return nullptr; }
    virtual IGuiAutoScrollListComponent* asAutoScrollListFace() { return nullptr; }
    virtual IGuiWidgetNode* asWidgetFace() { return nullptr; }
    virtual IGuiScrollTextComponent* asScrollTextFace() { return nullptr; }
    virtual IGuiComponent* asComponentFace() { return nullptr; }
    virtual IGuiMagneticSliderComponent* asMagneticSliderFace() { return nullptr; }
    virtual IGuiPadImageNode* asPadImageFace() { return nullptr; }
    virtual IGuiMovieNode* asMovieFace() { return nullptr; }
    virtual IGuiKeySignalComponent* asKeySignalFace() { return nullptr; }
    virtual IGuiDialogComponent* asDialogFace() { return nullptr; }
    virtual IGuiButtonGaugeComponent* asButtonGaugeFace() { return nullptr; }

    // Class casts, in their fixed order. Every component answers
    // asComponentNode.
    virtual ImageNode* asImageNode() { return nullptr; }
    virtual TextNode* asTextNode() { return nullptr; }
    virtual NumericalNode* asNumericalNode() { return nullptr; }
    virtual NineGridNode* asNineGridNode() { return nullptr; }
    virtual WidgetNode* asWidgetNode() { return nullptr; }
    virtual CollisionNode* asCollisionNode() { return nullptr; }
    virtual PadImageNode* asPadImageNode() { return nullptr; }
    virtual MovieNode* asMovieNode() { return nullptr; }
    virtual ButtonComponentNode* asButtonComponent() { return nullptr; }
    virtual ComponentNode* asComponentNode() { return nullptr; }
    virtual GaugeComponentNode* asGaugeComponent() { return nullptr; }
    virtual IconComponentNode* asIconComponent() { return nullptr; }
    virtual AttachmentListComponentNode* asAttachmentListComponent() { return nullptr; }
    virtual ListItemComponentNode* asListItemComponent() { return nullptr; }
    virtual ListComponentNode* asListComponent() { return nullptr; }
    virtual ScrollbarComponentNode* asScrollbarComponent() { return nullptr; }
    virtual ScrollviewComponentNode* asScrollviewComponent() { return nullptr; }
    virtual WindowComponentNode* asWindowComponent() { return nullptr; }
    virtual SliderBarComponentNode* asSliderBarComponent() { return nullptr; }
    virtual ButtonSetComponentNode* asButtonSetComponent() { return nullptr; }
    virtual TabComponentNode* asTabComponent() { return nullptr; }
    virtual MagneticSliderComponentNode* asMagneticSliderComponent() { return nullptr; }
    virtual AutoScrollListComponentNode* asAutoScrollListComponent() { return nullptr; }
    virtual InputTextComponentNode* asInputTextComponent() { return nullptr; }
    virtual LogComponentNode* asLogComponent() { return nullptr; }
    virtual ScrollTextComponentNode* asScrollTextComponent() { return nullptr; }
    virtual KeySignalComponentNode* asKeySignalComponent() { return nullptr; }
    virtual CustomComponentNode* asCustomComponent() { return nullptr; }
    virtual GlowComponentNode* asGlowComponent() { return nullptr; }
    virtual BlurComponentNode* asBlurComponent() { return nullptr; }
    virtual NoiseComponentNode* asNoiseComponent() { return nullptr; }
    virtual DialogComponentNode* asDialogComponent() { return nullptr; }
    virtual HPGaugeComponentNode* asHPGaugeComponent() { return nullptr; }
    virtual ButtonGaugeComponentNode* asButtonGaugeComponent() { return nullptr; }

    // The kind number (kKindNumberNode and the others beside it).
    std::int32_t getKind() const override { return kKindNumberNode; }
    // Components answer true.
    virtual bool isComponent() const { return false; }
    // What a position key adds to the position it sets: a dialog that moved
    // itself to fit its text keeps that move under the animation.
    virtual Pair getKeyPositionOffset() const { return {0.0f, 0.0f}; }

    // A new node of the same type under `parent` (not appended), copied from
    // this one with its subtree.
    virtual GuiNode* clone(GuiNode* parent) const;
    // Copies the fields a layout gives (not the position offset, clip, flag
    // word or reference height), clones the timeline and rebuilds the
    // children as clones of the source's, in order.
    virtual void copyFrom(const GuiNode& source);

    // The colour block: add colour red, green, blue, then multiply colour
    // red, green, blue; null for a type that does not draw with colours.
    virtual float* getColorBlock() { return nullptr; }
    virtual const float* getColorBlock() const { return nullptr; }

    // --- Names and visibility -------------------------------------------------
    const orlet::OlQID& getName() const { return name_; }
    void setName(const orlet::OlQID& name) { name_ = name; }
    const orlet::OlQID& getTag() const override { return tag_; }
    void setTag(const orlet::OlQID& tag) { tag_ = tag; }
    // The owner widget's name; empty without owner.
    orlet::OlQID getWidgetName() const;

    // Visible: shown, opened and shown by its parent.
    bool isVisible() const override { return visible_ && opened_ && shownByParent_; }
    // A node that becomes visible is marked dirty, told, and updated once
    // with a step of 0 so it draws right in the same frame; one that stays
    // invisible (closed) only keeps the switch. The base always acts at
    // once; a type with show and hide animations plays them unless
    // `immediate`.
    virtual void show(bool immediate);
    virtual void hide(bool immediate);
    void open();
    void close();
    // Stored only; nobody is told.
    void setShownByParent(bool shown) { shownByParent_ = shown; }
    bool isShownByParent() const { return shownByParent_; }
    bool isVisibleIgnoringParent() const { return visible_ && opened_; }
    // Tells the manager's monitors (live ones, the gone ones pruned), then
    // the children.
    virtual void onVisibilityChanged(bool visible);
    // A widget node showing (hiding) with its style tells its children,
    // with the style; the base passes the notice on to every child.
    virtual void noticeShowStyle(std::int32_t style);
    virtual void noticeHideStyle(std::int32_t style);
    // Not visible, culled, transparent, or hidden from the preview.
    virtual bool isHidden() const;
    virtual bool isUpdateSkipped() const { return !isVisible(); }
    // This node and every ancestor visible, and the owner widget shown.
    bool isVisibleInTree() const;
    // No node up to the root hidden, and the owner widget shown and opaque.
    bool isShownInTree() const;

    // --- Tree -----------------------------------------------------------------
    GuiWidget* getOwner() const { return owner_; }
    GuiNode* getParent() const override { return parent_; }
    // As an element the view layer binds to: enclosed by its parent, and
    // ready for a press while nothing disables it.
    IGuiElement* getOwnerWidget() const override { return parent_; }
    bool isPressReady() const override { return isEnabled(); }
    GuiNode* getFirstChild() const { return firstChild_; }
    GuiNode* getLastChild() const { return lastChild_; }
    GuiNode* getNextSibling() const { return nextSibling_; }
    GuiNode* getPrevSibling() const { return prevSibling_; }
    // Links `child` last (first) and tells it onAttached; false for null or,
    // with refuseDuplicates, for a child already in the list. The child's
    // parent was given to its constructor and is not written here.
    bool appendChild(GuiNode* child, bool refuseDuplicates);
    bool prependChild(GuiNode* child, bool refuseDuplicates);
    // Forgets the parent given at construction, for a node kept in a list
    // of its creator's rather than in its child list (a widget node's
    // components).
    void clearParentLink() { parent_ = nullptr; }
    // Unlinks without destroying; true when it was a child.
    bool removeChild(GuiNode* child);
    // Every child told onDetached, the list emptied; nothing destroyed.
    void clearChildren();
    // The direct child whose Name is `name`, or null.
    GuiNode* findChildByKey(const orlet::OlQID& name) const;
    // A button or hit area made through the owner widget, appended last.
    ButtonComponentNode* addButtonChild(bool passThrough, float x, float y, float w, float h);
    CollisionNode* addCollisionChild(float x, float y, float w, float h);
    // This node and every descendant get `owner`.
    void setOwnerRecursive(GuiWidget* owner);
    // Tells this node and every descendant that `widget` now shares the
    // tree (a general component loaded for another widget).
    void onOwnerChanged(GuiWidget* widget);
    void markRelayoutRecursive();

    // --- IGuiNode ---------------------------------------------------------------
    const Rect& getScreenBounds() const override { return screenBounds_; }
    const Pair& getRotation() const override { return rotation_; }
    const Pair& getPosition() const override { return position_; }
    Pair getCenter() const override { return {static_cast<float>(center_[0]), static_cast<float>(center_[1])}; }
    const Pair& getScale() const override { return scale_; }
    const Pair& getSize() const override { return size_; }
    float getWidgetScale() const override;
    Pair getContentSize() const override;
    void setRotation(float x, float y) override;
    void setPosition(float x, float y) override;
    void setScale(float x, float y) override;
    void setSize(float w, float h) override;
    void setPositionOffset(float x, float y) override;
    const Pair& getPositionOffset() const override { return positionOffset_; }
    void setWorldPosition(float x, float y) override;
    Pair getScreenOrigin() const override { return {screenBounds_[0], screenBounds_[1]}; }
    Pair getScreenExtent() const override;
    void setPositionUnscaled(float x, float y) override;
    Rgb getAddColor() const override;
    Rgb getMulColor() const override;
    float getAlpha() const override { return alpha_; }
    void setAddColor(float r, float g, float b) override;
    void setMulColor(float r, float g, float b) override;
    void setAlpha(float alpha) override;
    void setBlendMode(std::uint8_t mode) override { blendMode_ = mode; }
    void setExcludedFromExtent(bool excluded) override { excludedFromExtent_ = excluded; }
    void setAnchor(std::uint8_t bits, bool anchorMode) override;
    void setEnabled(bool enabled) override { setFlag(enabled, kFlagDisabled); }
    bool isEnabled() const override { return getInheritedFlags() == 0; }
    NodeTimeLine* getTimeLine() const override { return timeline_.get(); }
    bool playAnimation(const orlet::OlQID& label) override;
    void playAnimationRecursive(const orlet::OlQID& label) override;
    void playAnimationOnTagged(const orlet::OlQID& tag, const orlet::OlQID& label) override;
    void setAnimationPaused(bool paused) override;
    void setAnimationPausedWithChildren(bool paused) override;
    void setSpareFlag1(bool value) override { spareFlag1_ = value; }
    bool getSpareFlag1() const override { return spareFlag1_; }
    void setAnimationSpeed(float factor) override;
    void setAnimationSpeedRecursive(float factor) override;
    bool hitTest(std::int32_t x, std::int32_t y) const override;
#define TVN_GUI_NODE_TAG_SEARCHES(Kind, Face, FaceCast, Behaviour)                \
    void collectByTag(std::vector<Face*>& out, const orlet::OlQID& tag) override; \
    bool findByTag(Face*& out, const orlet::OlQID& tag) override;                 \
    void forEachByTag(const orlet::OlQID& tag, const std::function<void(Face*)>& fn) override;
    TVN_GUI_NODE_KINDS(TVN_GUI_NODE_TAG_SEARCHES)
#undef TVN_GUI_NODE_TAG_SEARCHES
    void getChildrenByTag(const orlet::OlQID& tag, std::vector<IGuiNode*>& out) override;
    Pair getChildrenExtent() const override;
    bool playAnimationVariant(const orlet::OlQID& label) override
    {
        return playAnimation(label);
    }
    void playAnimationOnTaggedVariant(const orlet::OlQID& tag, const orlet::OlQID& label) override;
    void bringToFront() override;
    void sendToBack() override;
    void setIgnoreParentClip(bool ignore) override
    {
        ignoreParentClip_ = ignore;
    }
    IGuiNode* duplicateAsChild(IGuiNode* source, const orlet::OlQID& tag) override;
    bool deleteDuplicate(IGuiNode*& node) override;
    void deleteDuplicatesByTag(const orlet::OlQID& tag) override;
    void enableInput(std::uint32_t /*mask*/) override {}
    void disableInput() override {}
    void setSpareFlag2(bool value) override
    {
        spareFlag2_ = value;
    }
    void setClipLeftZero(bool value) override
    {
        clipLeftZero_ = value;
    }
    void setColorStep(bool value) override;
    bool isLandscapeSection() const override;
    bool isPortraitSection() const override;
    void setScaleLocked(bool locked) override
    {
        scaleLocked_ = locked;
    }
    bool isScaleLocked() const override
    {
        return scaleLocked_;
    }
    float getAnimationTime() const override;
    void setAnimationTime(float time) override;
    void setChildMask(bool childMask) override
    {
        childMask_ = childMask;
    }
    void setRelayoutChildren(bool relayoutChildren) override
    {
        relayoutChildren_ = relayoutChildren;
    }
    const Matrix44* getColorMatrix() const override
    {
        return const_cast<GuiNode*>(this)->getColorMatrixRef();
    }
    void setSpareFlag4(bool value) override
    {
        spareFlag4_ = value;
    }
    bool isVisibleUpwards() const override;
    IGuiNode* getPadCursorNode() const override
    {
        return nullptr;
    }
    void setPadCursorNode(IGuiNode* /*node*/) override {}
    void showReserved(const orlet::OlQID& /*label*/) override {}
    void hideWithLabelOnly(const orlet::OlQID& /*label*/) override {}

    // --- Flags ------------------------------------------------------------------
    std::uint16_t getFlags() const
    {
        return flags_;
    }
    // Enabled clears the mask bits, not enabled sets them; answers the word
    // before.
    std::uint16_t setFlag(bool enabled, std::uint16_t mask);
    // Own word OR the parent's inherited one; a root ORs its widget's word.
    virtual std::uint32_t getInheritedFlags() const;
    // None of the mask bits set in the inherited word.
    bool hasNoFlag(std::uint16_t mask) const
    {
        return (getInheritedFlags() & mask) == 0;
    }

    // --- Owner, manager and paths ---------------------------------------------
    // The manager as nodes see it: its services; null without owner.
    GuiServices* getGuiManager() const;
    // Null without owner.
    GuiMenu* getMenu() const;
    // "menu@frame/layer@layer/node@widget/child/…"; a root that is not a
    // widget node contributes nothing.
    std::string getPath() const;
    // The manager's label table entry; empty without owner.
    orlet::OlQID getLabel(GuiLabel label) const;
    bool isPreviewMode() const;
    bool isHashLongNames() const;
    float getDefaultLongPressTime() const;
    float getTapTimeLimit() const;
    // A copy of the manager's sound callback, empty when unset.
    GuiSoundCallback getSoundCallback() const;
    // The section answer that matches the manager's forced orientation.
    bool matchesForcedOrientation() const;
    // The owner widget's priority; 0 without owner.
    std::uint16_t getOwnerPriority() const;
    // The owner is open and registers its hit areas for input.
    bool isOwnerRegisteringInput() const;
    // No owner, or an owner whose menu takes input.
    bool isOwnerMenuInputEnabled() const;
    // Calls `tell` with every live monitor of the manager (the gone ones are
    // pruned), holding each while it is told.
    void notifyMonitors(const std::function<void(IGuiMonitor&)>& tell) const;
    // Hands the blend mode to the draw queue.
    void applyBlendMode() const;

    // --- Walks --------------------------------------------------------------------
    bool hasChildMaskInTree() const;
    bool hasRotation() const;
    // The centre becomes half the size, truncated to 16 bits.
    void centerPivot();
    bool hasAnimationLabel(const orlet::OlQID& label) const;
    // Pre-order: this node when its Name equals, else the first among the
    // children in order; the other two restrict the search to kind 4 or 7.
    GuiNode* findInTreeByKey(const orlet::OlQID& name);
    GuiNode* findInTreeByKind4(const orlet::OlQID& name);
    GuiNode* findInTreeByKind7(const orlet::OlQID& name);
    void collectKind4Nodes(std::vector<IGuiNode*>& out);
    // The nodes (not their faces) a search family's tag search finds,
    // appended in the same order.
    void collectNodesByTag(GuiNodeKind kind, const orlet::OlQID& tag, std::vector<GuiNode*>& out);
    void collectByColorDefine(std::vector<IGuiNode*>& out, std::uint8_t value);
    void collectTextNodesByCode(std::vector<IGuiTextNode*>& out, std::int32_t code);
    // From this node up through the parents: the first that is of the type.
    ButtonComponentNode* findButtonAncestor();
    AttachmentListComponentNode* findAttachmentListAncestor();
    ListItemComponentNode* findListItemAncestor();
    ListComponentNode* findListAncestor();
    ScrollviewComponentNode* findScrollviewAncestor();
    SliderBarComponentNode* findSliderAncestor();
    ButtonSetComponentNode* findButtonSetAncestor();
    MagneticSliderComponentNode* findMagneticSliderAncestor();
    WidgetNode* findWidgetNodeAncestor();
    CustomComponentNode* findCustomComponentAncestor();
    // The nearest widget node at or above draws in 3-D; the second also
    // gives its view matrix (`view` untouched when it does not).
    bool isInPerspectiveWidget() const;
    bool getPerspectiveView(orlet::dw::Matrix44& view) const;

    // Menu states: open start and opened run on the children first, close
    // start runs its first hook, the children, then its second; closed runs
    // on the children first.
    void broadcastLoaded();
    void broadcastOpenStart();
    void broadcastCloseStart();
    void broadcastOpened();
    void broadcastClosed();
    void refreshTextRecursive();
    void enableInputRegistration();
    void disableInputRegistration();
    // Pauses or resumes this node's timeline and every descendant's.
    void setTimeLinesPaused(bool paused);
    void setTimeLine(std::unique_ptr<NodeTimeLine> timeline)
    {
        timeline_ = std::move(timeline);
    }

    // --- Layout properties and per-frame passes (GuiNode_layout.cpp, GuiNode_passes.cpp) ---
    // The stop element (the node's Children), or null.
    virtual const GutElement* loadLayout(const GutElement& element);
    virtual const GutElement* reloadLayout(const GutElement& element);
    // Hidden nodes are skipped unless `force`.
    void advanceTimeLineRecursive(float dt, bool force);
    void preUpdateRecursive(float dt, bool force);
    void updateRecursive(float dt, bool force);
    // Hidden nodes are skipped.
    void drawRecursive();
    void drawShadowRecursive();
    void drawOverlayRecursive();
    void refreshRecursive(bool flag);
    void relayoutRecursive();
    // Whether the node's own shadow settings make the shadow pass draw it.
    virtual bool hasActiveShadow() const
    {
        return false;
    }
    void moveIntoScreen(float x, float y, float margin) override;
    void setFitScale() override;
    void setFitSize() override;
    void setAnchorMode(bool anchorMode) override;
    void refreshLeafTransform() override;
    void setParentAnchor(bool parentAnchor) override;
    void refreshTransformRecursive() override;
    void applyColorDefine(const char* name) override;
    // The screen-edge offset pair, the extra offset pair and the scale
    // factor pair; null in the base.
    virtual Pair* getEdgeOffsetRef()
    {
        return nullptr;
    }
    virtual Pair* getExtraOffsetRef()
    {
        return nullptr;
    }
    virtual Pair* getScaleFactorRef()
    {
        return nullptr;
    }
    virtual void setExtraScale(float /*x*/, float /*y*/) {}
    virtual void updateWorldMatrix();
    virtual void updateColor();
    virtual void updateScreenQuad();
    // The colour matrix the colour step builds (from the multiply and add
    // colours and the alpha, after the nearest ancestor's); null in the base.
    virtual Matrix44* getColorMatrixRef()
    {
        return nullptr;
    }
    // The drawing nodes' hooks: the tree walk that frees images, copying
    // the assets the nodes use into another widget (the base passes it on to
    // the children), and the saturation switch with its value.
    virtual void releaseImages() {}
    virtual void exportImageAssets(GuiWidget* target)
    {
        eachChild([target](GuiNode& child) { child.exportImageAssets(target); });
    }
    virtual void setSaturation(bool /*enable*/, float /*value*/) {}
    // The dimmed look: the saturation switch and value on this node and on
    // every node below it; the image and text nodes draw with them.
    void setDimmed(bool dimmed, float strength)
    {
        setSaturation(dimmed, strength);
        eachChild([dimmed, strength](GuiNode& child) { child.setDimmed(dimmed, strength); });
    }
    // Names, placement, switches and colours back to what a node has before
    // its layout is read (not the Bound, the flag word, the timeline or the
    // other switches).
    void resetLayoutState();
    // The node's rectangle in the colour of its kind and its Bound area in
    // white, while the manager's debug-draw switch is on.
    void drawDebugArea();
    friend class NodeData;

    // --- What timelines set --------------------------------------------------
    // Image and nine-grid nodes draw the chip the keys set; any other node
    // only keeps it.
    virtual void setChipIndex(std::int32_t index)
    {
        chipIndex_ = index;
    }
    std::int32_t getChipIndex() const
    {
        return chipIndex_;
    }
    // While set, colour keys leave the multiply colour alone.
    bool isMulColorSuppressed() const
    {
        return mulColorSuppressed_;
    }
    void setMulColorSuppressed(bool suppressed)
    {
        mulColorSuppressed_ = suppressed;
    }
    // The composition groups the node's "ColorDefine" and "FontDefine"
    // properties named (a set's id; 0 names none).
    std::uint8_t getColorDefine() const
    {
        return colorDefine_;
    }
    void setColorDefine(std::uint8_t group)
    {
        colorDefine_ = group;
    }
    std::uint8_t getFontDefine() const
    {
        return fontDefine_;
    }
    void setFontDefine(std::uint8_t group)
    {
        fontDefine_ = group;
    }
    // Re-applies the font set `label`; only a node that draws text has fonts.
    virtual void applyFontSet(const std::string& /*label*/) {}
    // While clear, the dialog's own relayout stretches and moves the node
    // with its parent by its anchor flags.
    bool isHoldLayout() const
    {
        return holdLayout_;
    }
    void setHoldLayout(bool hold)
    {
        holdLayout_ = hold;
    }

    // --- Field access for the node types and passes --------------------------
    const Pair& getLayoutSize() const
    {
        return layoutSize_;
    }
    void setLayoutSize(float w, float h)
    {
        layoutSize_ = {w, h};
    }
    const ShortPair& getCenterShort() const
    {
        return center_;
    }
    void setCenter(std::int16_t x, std::int16_t y);
    const Matrix44& getWorldMatrix() const
    {
        return worldMatrix_;
    }
    const Matrix44* getSecondMatrix() const
    {
        return secondMatrix_.get();
    }
    const IntRect& getClipRect() const
    {
        return clipRect_;
    }
    const ShortRect& getBound() const
    {
        return bound_;
    }
    const Rect& getBoundScreenRect() const
    {
        return boundScreenRect_;
    }
    std::uint8_t getAnchor() const
    {
        return anchor_;
    }
    std::uint8_t getBlendMode() const
    {
        return blendMode_;
    }
    std::uint8_t getResolutionLevel() const
    {
        return resolutionLevel_;
    }
    std::int32_t getReferenceHeight() const
    {
        return referenceHeight_;
    }
    bool isOpened() const
    {
        return opened_;
    }
    bool isTransformDirty() const
    {
        return transformDirty_;
    }
    bool isColorDirty() const
    {
        return colorDirty_;
    }
    bool isRelayoutPending() const
    {
        return relayoutPending_;
    }
    bool isCulled() const
    {
        return culled_;
    }
    bool isOffscreen() const
    {
        return offscreen_;
    }
    bool isFit() const
    {
        return fit_;
    }
    bool isFitScale() const
    {
        return fitScale_;
    }
    bool isFitSize() const
    {
        return fitSize_;
    }
    bool hasChildMask() const
    {
        return childMask_;
    }
    bool isAnchorMode() const
    {
        return anchorMode_;
    }
    bool isParentAnchor() const
    {
        return parentAnchor_;
    }
    bool isShadow() const
    {
        return shadow_;
    }
    bool isExcludedFromExtent() const
    {
        return excludedFromExtent_;
    }
    bool isIgnoringParentClip() const
    {
        return ignoreParentClip_;
    }
    bool isCursorAnchorDisabled() const
    {
        return cursorAnchorDisabled_;
    }
    void setCursorAnchorDisabled(bool disabled)
    {
        cursorAnchorDisabled_ = disabled;
    }
    bool getSpareFlag2() const
    {
        return spareFlag2_;
    }
    // Set by the focus manager while its cursor focus lies at or below the
    // node; the pad navigation of lists and scroll views acts only with it.
    void setInputFocus(bool on)
    {
        inputFocus_ = on;
    }
    bool hasInputFocus() const
    {
        return inputFocus_;
    }
    bool getSpareFlag4() const
    {
        return spareFlag4_;
    }
    bool isClipLeftZero() const
    {
        return clipLeftZero_;
    }
    bool isColorStep() const
    {
        return colorStep_;
    }
    bool isVisiblePreview() const
    {
        return visiblePreview_;
    }
    bool isRelayoutChildren() const
    {
        return relayoutChildren_;
    }
    bool isResizeChildren() const
    {
        return resizeChildren_;
    }
    void setResizeChildren(bool resize)
    {
        resizeChildren_ = resize;
    }
    bool isNoAspect() const
    {
        return noAspect_;
    }
    void setNoAspect(bool noAspect)
    {
        noAspect_ = noAspect;
    }
    // A drawing node that draws into a fitted rectangle clips to it itself.
    void setClipRect(const IntRect& clip)
    {
        clipRect_ = clip;
    }
    void setCulled(bool culled)
    {
        culled_ = culled;
    }
    // A custom-drawn image node places itself and leaves the fit rule.
    void setFit(bool fit)
    {
        fit_ = fit;
    }

protected:
    // --- For the node types' own show, hide and transform rules ------------
    void markTransformDirty()
    {
        transformDirty_ = true;
    }
    // Sets the IsVisible switch, marks the node dirty, tells it and updates
    // the subtree once, even when it was visible already (an animated show
    // replays).
    void showAgain();
    // Clears the IsVisible switch only: nobody is told (a show over a
    // running hide animation starts from hidden).
    void clearVisibleSwitch()
    {
        visible_ = false;
    }
    // The clock of a new timeline of this node: the parent's timeline, or
    // the owner widget's at a root; null without either.
    NodeTimeLine* getInheritedTimeLine() const;
    // Sets the IsVisible switch only: nobody is told (a hide that waits for
    // its animation keeps the node drawn).
    void keepVisible()
    {
        visible_ = true;
    }
    // A node type whose own world-matrix step is not the base's stores it.
    void setWorldMatrix(const Matrix44& matrix)
    {
        worldMatrix_ = matrix;
    }

    // --- Hooks: nothing in the base; the node types override them ----------
    virtual void ownerChanged(GuiWidget* /*widget*/) {}
    virtual void onAttached();
    virtual void onDetached();
    virtual void onDuplicated() {}
    virtual void onLoaded() {}
    virtual void onOpenStart() {}
    virtual void onOpened() {}
    virtual void onCloseStartFirst() {}
    virtual void onCloseStartSecond() {}
    virtual void onClosed() {}
    virtual void onRelayout() {}
    virtual void onRelayoutDone() {}
    virtual void onTimeLineAdvanced(float /*dt*/) {}
    virtual void onPreUpdate(float /*dt*/) {}
    virtual void onUpdate(float /*dt*/) {}
    virtual void onDraw();
    virtual void onDrawAfterChildren() {}
    virtual void onDrawOverlay() {}
    virtual void onDrawShadow() {}
    virtual void onDrawShadowAfterChildren() {}
    virtual void onRefresh(bool /*flag*/) {}
    virtual void onClipped() {}
    virtual void onColorMatrix(const Matrix44& /*matrix*/) {}
    virtual void onRefreshText() {}
    virtual void onEnableInputRegistration() {}
    virtual void onDisableInputRegistration() {}

private:
    template <class Step>
    void eachChild(Step step) const
    {
        for (GuiNode* child = firstChild_; child != nullptr; child = child->nextSibling_) {
            step(*child);
        }
    }
    // Links `child` after `after` (at the front for null).
    void linkAfter(GuiNode* child, GuiNode* after);
    void unlink(GuiNode* child);
    bool hasChild(const GuiNode* child) const;
    // The tag searches' one walk: visit(node, face) with every match, until
    // it answers true.
    template <class Face, class Visit>
    bool visitTagged(Face* (GuiNode::*cast)(), const orlet::OlQID& tag, Visit& visit);
    void playOnTagged(const orlet::OlQID& tag, const orlet::OlQID& label, bool variant);
    void growContentSize(Pair& extent, float originX, float originY) const;
    void markDirty();
    void setVisibleSwitch(bool& which, bool value);
    void afterDuplicated();
    // Layout and passes (GuiNode_layout.cpp, GuiNode_passes.cpp,
    // GuiNode_relayout.cpp, GuiNode_transform.cpp).
    void loadTimeLine(const GutElement& element);
    void applyColorSet(const GuiColorSet& set);
    void prepare();
    // The marks the children inherit: while they are updated, the ones the
    // node had before its own update.
    bool inheritedTransformMark() const;
    bool inheritedColorMark() const;
    void updateClip();
    bool needsFlatMatrix();
    // The height a relayout follows: the parent's, or the design height at a
    // root.
    float getReferenceSource() const;
    void relayoutNode();
    void setEdgeOffset(std::size_t axis, float value);
    void applyEdgeAnchoring();
    void applyFitRule();
    void applyParentAnchoring();
    void applyResizeChildren();

    GuiWidget* owner_;
    Matrix44 worldMatrix_ = Matrix44::identity();
    std::unique_ptr<Matrix44> secondMatrix_;
    orlet::OlQID name_;
    orlet::OlQID tag_;
    GuiNode* parent_;
    GuiNode* firstChild_ = nullptr;
    GuiNode* prevSibling_ = nullptr;
    GuiNode* nextSibling_ = nullptr;
    GuiNode* lastChild_ = nullptr;
    std::unique_ptr<NodeTimeLine> timeline_;
    Rect screenBounds_{0.0f, 0.0f, 1.0f, 1.0f};
    Rect boundScreenRect_{};
    Pair position_{0.0f, 0.0f};
    Pair positionOffset_{0.0f, 0.0f};
    Pair scale_{1.0f, 1.0f};
    Pair rotation_{0.0f, 0.0f};
    Pair size_{0.0f, 0.0f};
    Pair layoutSize_{0.0f, 0.0f};
    ShortPair center_{0, 0};
    IntRect clipRect_{};
    ShortRect bound_{};
    float alpha_ = 1.0f;
    std::int32_t referenceHeight_ = 0;
    std::uint16_t flags_ = 0;
    std::uint8_t anchor_ = kAnchorTop | kAnchorLeft;
    std::uint8_t colorDefine_ = 0;
    std::uint8_t resolutionLevel_ = 0;
    std::uint8_t blendMode_ = 0;
    bool opened_ = true;
    bool visible_ = true;
    bool transformDirty_ = true;
    bool colorDirty_ = true;
    // Set while the children are updated; the marks they inherit then.
    bool updatingChildren_ = false;
    bool childrenTransformMark_ = false;
    bool childrenColorMark_ = false;
    bool fit_ = false;
    bool childMask_ = false;
    bool culled_ = false;
    bool relayoutPending_ = false;
    bool anchorMode_ = false;
    bool excludedFromExtent_ = false;
    bool ignoreParentClip_ = false;
    bool cullExempt_ = false;
    bool shadow_ = true;
    bool spareFlag1_ = false;
    bool fitScale_ = false;
    bool fitSize_ = false;
    bool noAspect_ = false;
    bool cursorAnchorDisabled_ = false;
    bool secondMatrixChecked_ = false;
    bool spareFlag2_ = true;
    bool inputFocus_ = false;
    bool clipLeftZero_ = false;
    bool colorStep_ = false;
    bool scaleLocked_ = false;
    bool parentAnchor_ = false;
    bool resizeChildren_ = false;
    bool visiblePreview_ = true;
    bool relayoutChildren_ = false;
    bool shownByParent_ = true;
    bool spareFlag4_ = false;
    bool offscreen_ = false;

    // What timelines and compositions set until the node types take it over.
    std::uint8_t fontDefine_ = 0;
    bool mulColorSuppressed_ = false;
    bool holdLayout_ = false;
    std::int32_t chipIndex_ = 0;
};

} // namespace tvn::gui
