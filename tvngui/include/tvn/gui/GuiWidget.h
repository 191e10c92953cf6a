#pragma once
// One loaded layer file: the content of one orientation variant of a menu.
// It holds the layer's design size (in its transform), image assets, own
// timeline and root widget nodes, each the root of a node tree, kept in
// ascending draw priority. Set-up adds a back node (with a full-size back
// button) drawn behind the roots and a front node (with a full-size
// pass-through hit area) drawn over them. Typed queries search the back
// node's tree, then each root's; the front node's tree is never searched.
//
// Sections: life cycle and passes; status; image assets; component files
// and node creation; operations on the trees; typed queries and behaviours.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/WidgetNode.h"
#include "tvn/gui/WidgetTransform.h"

namespace tvn::gui {

enum class GuiLabel : std::size_t;
class ButtonComponentNode;
class CollisionNode;
class ComponentNode;
class GuiManager;
class GuiServices;
class GuiMenu;
class GuiWidgetSection;
class GutElement;
class IGuiAnimationBehavior;
class IGuiButtonBehavior;
class IGuiCollisionBehavior;
class IGuiNodeBehavior;
class ImageAsset;
class ImageAssetList;
class NodeTimeLine;

// The behaviour a kind's add and remove operations take: a timeline
// listener for Node, the kind's listener for the others.
template <GuiNodeKind K>
struct GuiNodeKindBehaviour {
    using Type = IGuiNodeBehavior;
};
template <>
struct GuiNodeKindBehaviour<GuiNodeKind::Node> {
    using Type = IGuiAnimationBehavior;
};
template <>
struct GuiNodeKindBehaviour<GuiNodeKind::Widget> {
    using Type = IGuiWidgetBehavior;
};
template <>
struct GuiNodeKindBehaviour<GuiNodeKind::Collision> {
    using Type = IGuiCollisionBehavior;
};
template <>
struct GuiNodeKindBehaviour<GuiNodeKind::Button> {
    using Type = IGuiButtonBehavior;
};

class GuiWidget : public orlet::OlRefCountedAttr<> {
public:
    // The section kinds, numbered as the menu's sections number them.
    static constexpr std::int32_t kLandscapeSection = 1;
    static constexpr std::int32_t kPortraitSection = 2;

    // `layerName` is kept only when it differs from the text of `name`.
    explicit GuiWidget(const orlet::OlQID& name, const char* layerName = nullptr);
    ~GuiWidget() override;

    // --- Life cycle and passes ---------------------------------------------
    // Also binds the image assets; called before load.
    void setManager(GuiManager* manager);
    GuiManager* getManager() const { return manager_; }
    // The manager as the nodes of this widget see it; null without a manager.
    GuiServices* getServices() const { return services_; }
    // Reads the design size and, when the manager has a menu loader, the
    // image assets, timeline and roots from the layer's first element.
    // False when there was no loader to read the rest with.
    bool load(const GutElement& root, bool loadFlag);
    // Fits, rewinds the timeline, makes the back and front nodes once,
    // relayouts them and the roots, and updates once with force.
    void setup(std::int32_t orientation, bool withFront, bool withBack, bool backButtonPassThrough);
    // The section that shows the widget (null when none does), and the
    // section's menu.
    void setSection(GuiWidgetSection* section) { section_ = section; }
    GuiWidgetSection* getSection() const { return section_; }
    GuiMenu* getMenu() const;
    void requestRootSort() { rootSortNeeded_ = true; }
    void broadcastOpenStart();
    void broadcastCloseStart();
    void broadcastOpened();
    void broadcastClosed();
    void update(float dt, bool force);
    void draw();
    void fitToScreen();
    void relayout(bool flag);
    void refreshTexts();
    // The timelines of the back node, every root and the front node start
    // again from their first label.
    void resetTimeLines();

    // --- Status ------------------------------------------------------------
    bool isShown() const;
    void setShown(bool shown) { shown_ = shown; }
    // Shown, and its section is its menu's current one.
    bool isCurrentSection() const;
    // Shown, and its section (when it has one) is its menu's current one.
    bool isVisibleInMenu() const;
    // The "smooth" setting of its section; nodes filter textures by it.
    bool isSmooth() const;
    // Its section's kind, 0 without a section.
    std::int32_t getSectionKind() const;
    // Its menu's name; the all-zero id without a menu.
    orlet::OlQID getMenuName() const;
    // No menu, or a menu whose input is enabled.
    bool isMenuInputEnabled() const;
    bool isOpened() const { return opened_; }
    bool isInputRegistrationOn() const { return inputRegistration_; }
    const orlet::OlQID& getName() const { return name_; }
    std::string getLayerName() const;
    std::uint32_t getFlags() const { return flags_; }
    void setFlags(bool clear, std::uint32_t bits);
    std::int32_t getOrientation() const { return orientation_; }
    std::uint16_t getPriority() const { return priority_; }
    void setPriority(std::uint16_t priority) { priority_ = priority; }
    bool hasAttachmentList() const { return hasAttachmentList_; }
    void setHasAttachmentList(bool has) { hasAttachmentList_ = has; }
    WidgetTransform& getTransform() { return transform_; }
    const WidgetTransform& getTransform() const { return transform_; }
    NodeTimeLine* getTimeLine() const { return timeLine_.get(); }
    std::int32_t getRootCount() const { return rootCount_; }
    WidgetNode* getRoot(std::int32_t index) const;
    WidgetNode* getBackNode() const { return backNode_.get(); }
    WidgetNode* getFrontNode() const { return frontNode_.get(); }
    CollisionNode* getFrontCollision() const { return frontCollision_; }

    // What nodes read from their widget: ids made with the manager's hash
    // flag, and the manager's standard labels.
    bool isHashLongNames() const;
    orlet::OlQID readQID(const GutElement& element) const;
    orlet::OlQID getLabel(GuiLabel label) const;

    // --- Image assets -----------------------------------------------------
    // One asset element of the layout; with `defer` its texture waits for
    // ensureImageLoaded or ensureAllImagesLoaded.
    void loadImageAsset(const GutElement& element, bool defer);
    // Null for the all-zero label and for a label no asset has.
    ImageAsset* findImageAsset(const orlet::OlQID& label) const;
    // A node that found no asset marks it; load then runs the loaded pass.
    void markUnresolvedAssets() { unresolvedAssets_ = true; }
    bool hasUnresolvedAssets() const { return unresolvedAssets_; }
    // A run-time asset under `label`; nothing is loaded yet.
    void addImagePath(const orlet::OlQID& label, const char* path, bool persistent, bool rawPath);
    void ensureAllImagesLoaded();
    void unloadImages();
    // Nothing (false) for a label no asset has.
    bool hasImageTexture(const orlet::OlQID& label) const;
    void ensureImageLoaded(const orlet::OlQID& label);
    void releaseImageTexture(const orlet::OlQID& label);
    // A copy of `asset` unless an asset of its label is here already.
    void addImageAssetCopy(const ImageAsset& asset);

    // --- Component files and node creation --------------------------------
    ComponentNode* loadGeneralComponent(const char* fileName);
    void addComponentFileName(const std::string& name) { componentFileNames_.push_back(name); }
    std::int32_t getComponentFileCount() const { return static_cast<std::int32_t>(componentFileNames_.size()); }
    const std::string& getComponentFileName(std::int32_t index) const
    {
        return componentFileNames_[static_cast<std::size_t>(index)];
    }
    // A component loaded for another widget: its whole tree is told that
    // this widget shares it (the first user stays its owner).
    void shareGeneralComponent(ComponentNode* component);
    // The new node belongs to the caller, who appends it.
    WidgetNode* createWidgetNode(float x, float y, float w, float h);
    ButtonComponentNode* createButtonNode(GuiNode* parent, bool passThrough, float x, float y, float w, float h);
    CollisionNode* createCollisionNode(GuiNode* parent, float x, float y, float w, float h);
    ComponentNode* createComponentNode(GuiNode* parent, float x, float y, float w, float h);

    // --- Operations on the trees (an all-zero id matches every node) ------
    void pauseVisibleAnimations();
    void resumeVisibleAnimations();
    void setAnimationsPaused(bool paused);
    void enableInputRegistration();
    void disableInputRegistration();
    void setNodesVisible(bool show, const orlet::OlQID& tag);
    void setNodesOpen(bool open, const orlet::OlQID& tag);
    // The back node first; a non-zero tag that names it ends the request.
    void setRootsVisible(bool show, const orlet::OlQID& tag);
    void setRootsVisibleByName(bool show, const orlet::OlQID& name);
    // Exact Tag comparison: the all-zero tag selects only untagged roots.
    void setRootPriority(std::uint32_t priority, const orlet::OlQID& tag);
    // The roots whose Tag matches show or hide with `label`: animateRoots
    // through the widget node's face (`immediate` asks for its automatic
    // style instead of the label), openRoots with the label only (the node
    // interface's form), switchRoots as the widget's show and hide actions
    // (the children play "com_in" or "com_out").
    void animateRoots(bool open, const orlet::OlQID& tag, const orlet::OlQID& label, bool immediate);
    void openRoots(bool open, const orlet::OlQID& tag, const orlet::OlQID& label);
    void switchRoots(bool open, const orlet::OlQID& tag, const orlet::OlQID& label);
    // Append every node of the back node's and the roots' trees whose
    // composition colour group, or (text nodes only) font group, is `group`.
    void collectByColorDefine(std::vector<GuiNode*>& out, std::int32_t group);
    void collectTextByFontDefine(std::vector<GuiNode*>& out, std::int32_t group);

    // --- Typed queries and behaviours --------------------------------------
    // First match in search order; `out` is written only on a hit.
    template <GuiNodeKind K>
    bool find(GuiNodeKindType<K>*& out, const orlet::OlQID& tag)
    {
        bool found = false;
        eachSearchedTree([&](GuiNode& tree) { return found = tree.findByTag(out, tag); });
        return found;
    }
    // Appends; `out` is not emptied first. Widget: the back node, the roots
    // and the front node themselves, without their trees.
    template <GuiNodeKind K>
    void collect(std::vector<GuiNodeKindType<K>*>& out, const orlet::OlQID& tag)
    {
        if constexpr (K == GuiNodeKind::Widget) {
            collectRootLevel(out, tag);
        } else {
            eachSearchedTree([&](GuiNode& tree) {
                tree.collectByTag(out, tag);
                return false;
            });
        }
    }
    template <GuiNodeKind K>
    void forEach(const orlet::OlQID& tag, const std::function<void(GuiNodeKindType<K>*)>& fn)
    {
        eachSearchedTree([&](GuiNode& tree) {
            tree.forEachByTag(tag, fn);
            return false;
        });
    }
    // Through the manager's scratch list of the kind, so that registering
    // allocates nothing once the list has grown.
    template <GuiNodeKind K>
    void addBehavior(typename GuiNodeKindBehaviour<K>::Type* behaviour, const orlet::OlQID& tag);
    // Through a list of its own, made and freed on every call.
    template <GuiNodeKind K>
    void removeBehavior(typename GuiNodeKindBehaviour<K>::Type* behaviour, const orlet::OlQID& tag);

#define TVN_GUI_WIDGET_QUERIES(Kind, Face, FaceCast, Behaviour)                       \
    bool find##Kind(Face*& out, const orlet::OlQID& tag)                              \
    {                                                                                 \
        return find<GuiNodeKind::Kind>(out, tag);                                     \
    }                                                                                 \
    void collect##Kind(std::vector<Face*>& out, const orlet::OlQID& tag)              \
    {                                                                                 \
        collect<GuiNodeKind::Kind>(out, tag);                                         \
    }                                                                                 \
    void forEach##Kind(const orlet::OlQID& tag, const std::function<void(Face*)>& fn) \
    {                                                                                 \
        forEach<GuiNodeKind::Kind>(tag, fn);                                          \
    }
    TVN_GUI_NODE_KINDS(TVN_GUI_WIDGET_QUERIES)
#undef TVN_GUI_WIDGET_QUERIES

#define TVN_GUI_WIDGET_BEHAVIOURS(Kind)                                                                            \
    void add##Kind##Behavior(GuiNodeKindBehaviour<GuiNodeKind::Kind>::Type* behaviour, const orlet::OlQID& tag)    \
    {                                                                                                              \
        addBehavior<GuiNodeKind::Kind>(behaviour, tag);                                                            \
    }                                                                                                              \
    void remove##Kind##Behavior(GuiNodeKindBehaviour<GuiNodeKind::Kind>::Type* behaviour, const orlet::OlQID& tag) \
    {                                                                                                              \
        removeBehavior<GuiNodeKind::Kind>(behaviour, tag);                                                         \
    }
#define TVN_GUI_WIDGET_BEHAVIOURS_IF(Kind, Face, FaceCast, Behaviour) TVN_GUI_WIDGET_BEHAVIOURS_##Behaviour(Kind)
#define TVN_GUI_WIDGET_BEHAVIOURS_0(Kind)
#define TVN_GUI_WIDGET_BEHAVIOURS_1(Kind) TVN_GUI_WIDGET_BEHAVIOURS(Kind)
    TVN_GUI_NODE_KINDS(TVN_GUI_WIDGET_BEHAVIOURS_IF)
#undef TVN_GUI_WIDGET_BEHAVIOURS_1
#undef TVN_GUI_WIDGET_BEHAVIOURS_0
#undef TVN_GUI_WIDGET_BEHAVIOURS_IF
#undef TVN_GUI_WIDGET_BEHAVIOURS

private:
    // Calls visit(tree) with the back node, then each root, until it
    // returns true.
    template <class Visit>
    void eachSearchedTree(Visit&& visit)
    {
        if (backNode_ != nullptr && visit(static_cast<GuiNode&>(*backNode_))) {
            return;
        }
        for (std::int32_t i = 0; i < rootCount_; ++i) {
            if (visit(static_cast<GuiNode&>(*roots_[static_cast<std::size_t>(i)]))) {
                return;
            }
        }
    }
    // Back node, roots, front node.
    template <class Visit>
    void eachTopNode(Visit&& visit)
    {
        if (backNode_ != nullptr) {
            visit(static_cast<GuiNode&>(*backNode_));
        }
        for (std::int32_t i = 0; i < rootCount_; ++i) {
            visit(static_cast<GuiNode&>(*roots_[static_cast<std::size_t>(i)]));
        }
        if (frontNode_ != nullptr) {
            visit(static_cast<GuiNode&>(*frontNode_));
        }
    }
    // The timeline passes take the roots first, then the front and the back node.
    template <typename Visit>
    void eachRootFrontBack(Visit&& visit)
    {
        for (std::int32_t i = 0; i < rootCount_; ++i) {
            visit(static_cast<GuiNode&>(*roots_[static_cast<std::size_t>(i)]));
        }
        if (frontNode_ != nullptr) {
            visit(static_cast<GuiNode&>(*frontNode_));
        }
        if (backNode_ != nullptr) {
            visit(static_cast<GuiNode&>(*backNode_));
        }
    }
    void collectRootLevel(std::vector<IGuiWidgetNode*>& out, const orlet::OlQID& tag);
    // The nodes a kind's behaviour goes to: root level for Widget.
    template <GuiNodeKind K>
    void collectBehaviourTargets(std::vector<GuiNode*>& out, const orlet::OlQID& tag);
    // Every node of any kind whose Tag matches, into the Node kind's scratch
    // list.
    std::vector<GuiNode*>& collectTagged(const orlet::OlQID& tag);
    std::vector<GuiNode*>& scratchList(GuiNodeKind kind);
    void sortRoots();

    orlet::OlQID name_;
    std::string layerName_; // empty when the text of name_ says it all
    orlet::dw::OlRefPtr<ImageAssetList> imageAssets_;
    std::vector<std::string> componentFileNames_;
    WidgetTransform transform_;
    GuiManager* manager_ = nullptr;
    GuiServices* services_ = nullptr;
    GuiWidgetSection* section_ = nullptr;
    std::unique_ptr<NodeTimeLine> timeLine_;
    std::unique_ptr<WidgetNode*[]> roots_;
    std::int32_t rootCount_ = 0;
    std::unique_ptr<WidgetNode> frontNode_;
    std::unique_ptr<WidgetNode> backNode_;
    CollisionNode* frontCollision_ = nullptr; // owned by the front node
    std::int32_t orientation_ = WidgetTransform::kLandscape;
    std::uint32_t flags_ = 0;
    std::uint16_t priority_ = 0;
    bool shown_ = true;
    bool opened_ = false;
    bool inputRegistration_ = true;
    bool hasAttachmentList_ = false;
    bool unresolvedAssets_ = false;
    bool rootSortNeeded_ = false;
};

} // namespace tvn::gui
