#pragma once
// The node base: one element of a widget's node tree.
//
// Stand-in: the node layer plugs in here. A node holds its Name and Tag, its
// owner widget, its keyframe timeline, its children (owned, through first
// child and next sibling links), a flag word, its visible and open flags,
// its layout size, Center and hold-layout flag, and what timelines set
// (opacity, colours, chip index, position, rotation, scale, text colour, the
// last message). The tree walks (typed queries,
// menu-state passes, update and draw passes) run over the children; the
// per-node steps they call are hooks that do nothing in the base, since
// drawing, layout and input registration belong to the node kinds.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "orlet/OlMemory.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/GutDocument.h"
#include "tvn/gui/NodeTimeLine.h"

namespace tvn::gui {

class GuiWidget;
struct MessageKey;

// True when `tag` is all zero (it selects every candidate) or equals `id`.
bool matchesTag(const orlet::OlQID& id, const orlet::OlQID& tag);
bool isZeroId(const orlet::OlQID& id);

class GuiNode : public orlet::OlMemoryObjectAttr<> {
public:
    using Rgb = std::array<float, 3>;
    using Pair = std::array<float, 2>;
    using ShortPair = std::array<std::int16_t, 2>;

    GuiNode() = default;
    // Not yet a child of `parent`; the creator appends it.
    GuiNode(GuiWidget* owner, GuiNode* parent) : owner_(owner), parent_(parent) {}
    virtual ~GuiNode();

    const orlet::OlQID& getName() const { return name_; }
    void setName(const orlet::OlQID& name) { name_ = name; }
    const orlet::OlQID& getTag() const { return tag_; }
    void setTag(const orlet::OlQID& tag) { tag_ = tag; }

    // Name, Tag, Position, Size (also the layout size), Center and timeline
    // from the node's layout element.
    virtual void loadLayout(const GutElement& element);

    // A copy of this node and its subtree for `parent` (not yet appended).
    // Stand-in: each node kind's own copy plugs in here; a kind that does
    // not override clone is copied as a plain node.
    virtual GuiNode* clone(GuiNode* parent) const;
    // Takes the source's owner, ids, placement, visibility and colours (not
    // its flag word or timeline) and rebuilds the children as clones of the
    // source's, in order.
    virtual void copyFrom(const GuiNode& source);

    // --- Tree -------------------------------------------------------------
    GuiWidget* getOwner() const { return owner_; }
    GuiNode* getParent() const { return parent_; }
    GuiNode* getFirstChild() const { return firstChild_; }
    GuiNode* getNextSibling() const { return nextSibling_; }
    // Takes ownership of `child` and makes it the last child.
    void appendChild(GuiNode* child);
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

    NodeTimeLine* getTimeLine() const { return timeLine_.get(); }
    void setTimeLine(std::unique_ptr<NodeTimeLine> timeLine) { timeLine_ = std::move(timeLine); }

    std::uint32_t getFlags() const { return flags_; }
    void setFlags(std::uint32_t flags) { flags_ = flags; }
    // Own flags OR the parent's inherited ones; a root ORs its widget's word.
    std::uint32_t getInheritedFlags() const;

    // --- Visibility -------------------------------------------------------
    bool isVisible() const { return visible_; }
    bool isOpen() const { return open_; }
    // A node that becomes visible is marked dirty and, with updateOnce,
    // updated once; one that becomes invisible is told.
    void show(bool updateOnce);
    void hide(bool updateOnce);
    // The second shown flag.
    void open();
    void close();
    bool isDirty() const { return dirty_; }

    // The node's kind number (kKindNumberNode and the others beside it).
    virtual std::int32_t getKind() const { return kKindNumberNode; }

    // --- Typed queries: this node, then its children, depth first ---------
    // The node as the class of `kind`, or null when it is not of that kind.
    virtual void* queryKind(GuiNodeKind kind) { return kind == GuiNodeKind::Node ? this : nullptr; }

    template <GuiNodeKind K>
    GuiNodeKindType<K>* as()
    {
        return static_cast<GuiNodeKindType<K>*>(queryKind(K));
    }
    // Calls visit(node) with every node of `kind` whose Tag matches, until
    // it returns true; true when it did.
    template <class Visit>
    bool visitKind(GuiNodeKind kind, const orlet::OlQID& tag, Visit& visit)
    {
        if (queryKind(kind) != nullptr && matchesTag(tag_, tag) && visit(this)) {
            return true;
        }
        for (GuiNode* child = firstChild_; child != nullptr; child = child->nextSibling_) {
            if (child->visitKind(kind, tag, visit)) {
                return true;
            }
        }
        return false;
    }
    template <GuiNodeKind K>
    bool findFirst(GuiNodeKindType<K>*& out, const orlet::OlQID& tag)
    {
        auto first = [&out](GuiNode* node) {
            out = node->as<K>();
            return true;
        };
        return visitKind(K, tag, first);
    }
    template <GuiNodeKind K, class Vector>
    void collect(Vector& out, const orlet::OlQID& tag)
    {
        auto append = [&out](GuiNode* node) {
            out.push_back(node->as<K>());
            return false;
        };
        visitKind(K, tag, append);
    }
    template <GuiNodeKind K, class Fn>
    void forEach(const orlet::OlQID& tag, Fn&& fn)
    {
        auto each = [&fn](GuiNode* node) {
            fn(node->as<K>());
            return false;
        };
        visitKind(K, tag, each);
    }

    // --- Passes over the subtree ------------------------------------------
    void broadcastLoaded();
    void broadcastOpenStart();
    void broadcastCloseStart();
    void broadcastOpened();
    void broadcastClosed();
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
    void refreshTextRecursive();
    void enableInputRegistration();
    void disableInputRegistration();
    // Pauses or resumes this node's timeline and every descendant's.
    void setTimeLinesPaused(bool paused);
    // Whether the node's own shadow settings make the shadow pass draw it.
    virtual bool hasActiveShadow() const { return false; }

    // --- What timelines set -----------------------------------------------
    virtual void setAlpha(float alpha) { alpha_ = alpha; }
    virtual void setAddColor(float r, float g, float b) { addColor_ = {r, g, b}; }
    virtual void setMulColor(float r, float g, float b) { mulColor_ = {r, g, b}; }
    virtual void setChipIndex(std::int32_t index) { chipIndex_ = index; }
    // Marks the node dirty when the value changes.
    virtual void setPosition(float x, float y);
    virtual void setSize(float w, float h);
    // The Size the node's layout gave it.
    const Pair& getLayoutSize() const { return layoutSize_; }
    void setLayoutSize(float w, float h) { layoutSize_ = {w, h}; }
    // The pivot in node units.
    const ShortPair& getCenter() const { return center_; }
    void setCenter(std::int16_t x, std::int16_t y) { center_ = {x, y}; }
    // While clear, the node's own relayout stretches and moves it with its
    // parent by its anchor flags.
    bool isHoldLayout() const { return holdLayout_; }
    void setHoldLayout(bool hold) { holdLayout_ = hold; }
    virtual void setRotation(float x, float y) { rotation_ = {x, y}; }
    virtual void setScale(float x, float y) { scale_ = {x, y}; }
    virtual void setTextColor(const GutColorBytes& color) { textColor_ = color; }
    // The key stays owned by its track; only its address is kept.
    virtual void receiveMessage(const MessageKey& key) { lastMessage_ = &key; }

    // The composition groups the node's "ColorDefine" and "FontDefine"
    // properties named (a set's id; 0 names none).
    std::uint8_t getColorDefine() const { return colorDefine_; }
    void setColorDefine(std::uint8_t group) { colorDefine_ = group; }
    std::uint8_t getFontDefine() const { return fontDefine_; }
    void setFontDefine(std::uint8_t group) { fontDefine_ = group; }
    // Stand-in: the text node's font-set re-apply plugs in here; until then
    // the node keeps the group label it was asked to re-apply.
    virtual void applyFontSet(const std::string& label) { appliedFontSet_ = label; }
    const std::string& getAppliedFontSet() const { return appliedFontSet_; }

    // While set, colour keys leave the multiply colour alone.
    bool isMulColorSuppressed() const { return mulColorSuppressed_; }
    void setMulColorSuppressed(bool suppressed) { mulColorSuppressed_ = suppressed; }

    float getAlpha() const { return alpha_; }
    const Rgb& getAddColor() const { return addColor_; }
    const Rgb& getMulColor() const { return mulColor_; }
    std::int32_t getChipIndex() const { return chipIndex_; }
    const Pair& getPosition() const { return position_; }
    const Pair& getSize() const { return size_; }
    const Pair& getRotation() const { return rotation_; }
    const Pair& getScale() const { return scale_; }
    const GutColorBytes& getTextColor() const { return textColor_; }
    const MessageKey* getLastMessage() const { return lastMessage_; }

protected:
    // Per-node steps of the passes; nothing in the base.
    virtual void ownerChanged(GuiWidget* /*widget*/) {}
    virtual void onLoaded() {}
    virtual void onOpenStart() {}
    virtual void onCloseStartFirst() {}
    virtual void onCloseStartSecond() {}
    virtual void onOpened() {}
    virtual void onClosed() {}
    virtual void onVisibilityChanged(bool /*visible*/) {}
    virtual void onPreUpdate(float /*dt*/) {}
    virtual void onUpdate(float /*dt*/) {}
    virtual void onDraw() {}
    virtual void onDrawShadow() {}
    virtual void onDrawOverlay() {}
    virtual void onRefresh(bool /*flag*/) {}
    virtual void onRelayout() {}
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

    orlet::OlQID name_;
    orlet::OlQID tag_;
    GuiWidget* owner_ = nullptr;
    GuiNode* parent_ = nullptr;
    GuiNode* firstChild_ = nullptr;
    GuiNode* nextSibling_ = nullptr;
    std::unique_ptr<NodeTimeLine> timeLine_;
    std::uint32_t flags_ = 0;
    bool visible_ = true;
    bool open_ = true;
    bool dirty_ = true;
    float alpha_ = 1.0f;
    Rgb addColor_{0.0f, 0.0f, 0.0f};
    Rgb mulColor_{1.0f, 1.0f, 1.0f};
    bool mulColorSuppressed_ = false;
    std::uint8_t colorDefine_ = 0;
    std::uint8_t fontDefine_ = 0;
    std::string appliedFontSet_;
    std::int32_t chipIndex_ = 0;
    Pair position_{0.0f, 0.0f};
    Pair size_{0.0f, 0.0f};
    Pair layoutSize_{0.0f, 0.0f};
    ShortPair center_{0, 0};
    bool holdLayout_ = false;
    Pair rotation_{0.0f, 0.0f};
    Pair scale_{1.0f, 1.0f};
    GutColorBytes textColor_{0, 0, 0};
    const MessageKey* lastMessage_ = nullptr;
};

} // namespace tvn::gui
