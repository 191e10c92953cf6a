#pragma once
// One loaded menu: a named, reference-counted screen with up to two
// sections, landscape ("hLayer") and portrait ("vLayer"), each showing one
// layer. The section that matches the screen's orientation is current; it
// alone is updated, drawn and told of the open and close states, while the
// game's requests reach both widgets so that switching orientation shows the
// same state.
//
// Sections: construction and loading; per-frame work; sections and
// widgets; activation and flags; the four state entries; the event-list
// face; IGuiMenu. The game's face of a menu, IGuiMenu, is declared here
// too, ahead of the menu.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/IGuiEventListener.h"

namespace tvn::gui {

class GuiInterface;
class GuiManager;
class GuiServices;
class GuiMenuSection;
class GutElement;
class IGuiMenuFocusBehavior;

// What the game asks of one loaded menu. The menu forwards each request to
// the widget of its current section, or to the widgets of both sections so
// that the two orientations stay alike; a missing section or widget makes a
// request do nothing (getters then answer false, 0 or the empty id).
//
// Sections: roots and nodes; name, priority and activity; image assets and
// animations; state; placement; typed queries and behaviours (one family per
// node kind, named after the kind as the widget's are).
class IGuiMenu {
public:
    // --- Roots and nodes (an all-zero id selects every node) ---------------
    // Clears (true) or sets (false) input-block reason bit 64 of both widgets.
    virtual void setInputEnabled(bool enable) = 0;
    // The current widget's input-block word is 0.
    virtual bool isInputEnabled() const = 0;
    virtual void setRootsVisible(bool show, const orlet::OlQID& tag) = 0;
    virtual void setRootsVisibleByName(bool show, const orlet::OlQID& name) = 0;
    virtual void openRoots(bool open, const orlet::OlQID& tag, const orlet::OlQID& label) = 0;
    virtual void switchRoots(bool open, const orlet::OlQID& tag, const orlet::OlQID& label) = 0;
    virtual void setNodesVisible(bool show, const orlet::OlQID& tag) = 0;
    virtual void setRootsPriority(std::int32_t priority, const orlet::OlQID& tag) = 0;
    virtual void animateRoots(bool open, const orlet::OlQID& tag, const orlet::OlQID& label, bool immediate) = 0;

    // --- Name, priority and activity ----------------------------------------
    virtual const orlet::OlQID& getName() const = 0;
    virtual std::uint16_t getPriority() const = 0;
    // Also the input priority of the menu's hit areas; an active menu takes
    // its new place in the manager's active list at once.
    virtual void setPriority(std::uint16_t priority) = 0;
    virtual bool isActive() const = 0;
    // A paused menu is neither updated nor drawn, and its hit areas leave
    // the manager's input lists until it resumes.
    virtual void pause() = 0;
    virtual void resume() = 0;

    // --- Image assets and animations ------------------------------------------
    virtual void setImageAsset(const orlet::OlQID& label, const char* fileName, bool persistent, bool rawPath) = 0;
    virtual void loadImageAssets() = 0;
    // Nothing for a resident menu.
    virtual void unloadImageAssets() = 0;
    virtual void loadImageAsset(const orlet::OlQID& label) = 0;
    virtual void unloadImageAsset(const orlet::OlQID& label) = 0;
    // Current section; visible trees only.
    virtual void resumeAnimations() = 0;
    virtual void pauseAnimations() = 0;
    virtual void setDrawSection(std::int32_t section) = 0;
    virtual std::int32_t getDrawSection() const = 0;
    // 2 when the portrait widget's asset is loaded, plus 1 for the landscape one.
    virtual std::int32_t getImageAssetState(const orlet::OlQID& label) const = 0;
    // Multiplies every update's time step.
    virtual void setSpeed(float speed) = 0;
    virtual float getLastStep() const = 0;

    // --- State ----------------------------------------------------------------
    virtual bool isLoaded() const = 0;
    virtual bool isOpened() const = 0;
    virtual bool isClosed() const = 0;
    virtual bool isOpen() const = 0;
    virtual bool isNotOpen() const = 0;

    // --- Placement (Rotation, scale: both sections; the rest: current) -------
    // Degrees; the first about the z axis.
    virtual void setRotation(float angleZ, float angleY, float angleX) = 0;
    virtual void setAnchor(std::int32_t code) = 0;
    virtual void setPosition(float x, float y) = 0;
    virtual void setScale(float x, float y) = 0;
    virtual void setViewPoint(float x, float y) = 0;
    virtual void setViewMode(std::int32_t mode) = 0;
    virtual void setShadow(float x, float y, float r, float g, float b, float a) = 0;
    virtual void setViewTarget(float x, float y, float z) = 0;
    virtual void setNodesOpen(bool open, const orlet::OlQID& tag) = 0;

    // --- Pad focus navigation ----------------------------------------------------
    // Only a button with a hit area joins (as often as it is given); its hit
    // area is marked as a focus target, which outlasts clearFocusItems.
    virtual void addFocusItem(GuiInterface* item) = 0;
    virtual void clearFocusItems() = 0;
    virtual std::int32_t getFocusIndex() const = 0;
    // Not range-checked: -1 lets the next "next" pick the first visible item.
    virtual void setFocusIndex(std::int32_t index) = 0;
    virtual std::int32_t getFocusItemCount() const = 0;
    // Null outside 0 to count - 1.
    virtual GuiInterface* getFocusItem(std::int32_t index) const = 0;
    // Joins the manager's focus event list with the navigation flags; with
    // no focus item nothing changes, the flags included.
    virtual void enableFocusNavigation(std::uint32_t flags) = 0;
    virtual void disableFocusNavigation() = 0;
    virtual void setFocusListener(IGuiMenuFocusBehavior* listener) = 0;
    // Only when `listener` is the one set.
    virtual void removeFocusListener(IGuiMenuFocusBehavior* listener) = 0;
    // Off: the listener is still asked, but the focus never moves or clicks.
    virtual void setFocusNavigationEnabled(bool enabled) = 0;
    // The first active menu that captures input gets key input first.
    virtual void setInputCapture(bool capture) = 0;
    // Current section; visible or not.
    virtual void setAnimationsPaused(bool paused) = 0;
    virtual orlet::OlQID getCurrentLayerName() const = 0;
    // The roots of both widgets numbered together, the portrait widget's
    // first: [first, end) of the section whose layer is `layerName`.
    virtual void getRootRange(const char* layerName, std::int32_t* first, std::int32_t* end) const = 0;

    // --- Typed queries and behaviours -------------------------------------------
    // collect: portrait, then landscape widget, appending. find: the portrait
    // widget's hit wins; `out` is written only on a hit. forEach, add and
    // remove: both widgets.
#define TVN_GUI_MENU_COLLECT(Kind, Face, FaceCast, Behaviour) \
    virtual void collect##Kind(std::vector<Face*>& out, const orlet::OlQID& tag) = 0;
#define TVN_GUI_MENU_FIND(Kind, Face, FaceCast, Behaviour) \
    virtual bool find##Kind(Face*& out, const orlet::OlQID& tag) = 0;
#define TVN_GUI_MENU_FOR_EACH(Kind, Face, FaceCast, Behaviour) \
    virtual void forEach##Kind(const orlet::OlQID& tag, const std::function<void(Face*)>& fn) = 0;
    TVN_GUI_NODE_KINDS(TVN_GUI_MENU_COLLECT)
    TVN_GUI_NODE_KINDS(TVN_GUI_MENU_FIND)
    TVN_GUI_NODE_KINDS(TVN_GUI_MENU_FOR_EACH)
#undef TVN_GUI_MENU_FOR_EACH
#undef TVN_GUI_MENU_FIND
#undef TVN_GUI_MENU_COLLECT

    // The Node kind's behaviour is an animation behaviour of the timelines.
#define TVN_GUI_MENU_ADD_1(Kind)                                                               \
    virtual void add##Kind##Behavior(GuiNodeKindBehaviour<GuiNodeKind::Kind>::Type* behaviour, \
                                     const orlet::OlQID& tag) = 0;
#define TVN_GUI_MENU_REMOVE_1(Kind)                                                               \
    virtual void remove##Kind##Behavior(GuiNodeKindBehaviour<GuiNodeKind::Kind>::Type* behaviour, \
                                        const orlet::OlQID& tag) = 0;
#define TVN_GUI_MENU_ADD_0(Kind)
#define TVN_GUI_MENU_REMOVE_0(Kind)
#define TVN_GUI_MENU_ADD(Kind, Face, FaceCast, Behaviour) TVN_GUI_MENU_ADD_##Behaviour(Kind)
#define TVN_GUI_MENU_REMOVE(Kind, Face, FaceCast, Behaviour) TVN_GUI_MENU_REMOVE_##Behaviour(Kind)
    TVN_GUI_NODE_KINDS(TVN_GUI_MENU_ADD)
    TVN_GUI_NODE_KINDS(TVN_GUI_MENU_REMOVE)
#undef TVN_GUI_MENU_REMOVE
#undef TVN_GUI_MENU_ADD
#undef TVN_GUI_MENU_REMOVE_0
#undef TVN_GUI_MENU_ADD_0
#undef TVN_GUI_MENU_REMOVE_1
#undef TVN_GUI_MENU_ADD_1

    virtual ~IGuiMenu() = default;
};

// The event-list face is the menu's part in the manager's key dispatch: it
// drives the pad focus among the focus items.
class GuiMenu : public IGuiMenu, public IGuiEventListener, public orlet::OlRefCountedAttr<> {
public:
    // The states the open and close transitions move a menu through.
    static constexpr std::int32_t kOpenStart = 0;
    static constexpr std::int32_t kCloseStart = 1;
    static constexpr std::int32_t kOpened = 2;
    static constexpr std::int32_t kClosed = 3;

    explicit GuiMenu(const orlet::OlQID& name);
    ~GuiMenu() override;

    // --- Construction and loading ---------------------------------------------
    // Set by the loader before the sections are read; not owned.
    GuiManager* getManager() const { return manager_; }
    // The manager as the transitions see it; null without a manager.
    GuiServices* getServices() const;
    void setManager(GuiManager* manager) { manager_ = manager; }
    bool isResident() const { return resident_; }
    void setResident(bool resident) { resident_ = resident; }
    // The "menu" element of a menu file, in either form: the atlas, the
    // sections the manager's orientation lock allows, the draw section.
    void readSections(const GutElement& element);
    // A new section of `kind` (GuiMenuSection::kLandscape or kPortrait) with
    // the settings and controllers of an "hLayer" or "vLayer" element.
    std::unique_ptr<GuiMenuSection> readMenuSettings(const GutElement& element, std::int32_t kind);
    // One section made from a layer file: landscape for orientation 1,
    // portrait otherwise.
    void createSection(const char* layerName, const char* path, std::int32_t orientation);
    // Loads both widgets (landscape first), chooses the current section and
    // tells the manager.
    void prepare(bool loadOnly);
    void chooseSection();

    // --- Per-frame work ------------------------------------------------------------
    void update(float dt);
    void drawSection(std::int32_t section);
    bool hasPerspective() const;
    // The current widget's eye over the manager's screen size; the outputs
    // stay untouched without a current widget.
    void getViewEye(float* eyeX, float* eyeY, float* targetX, float* targetY, float* targetZ) const;

    // --- Sections and widgets -------------------------------------------------------
    void relayoutSections(bool orientationChanged);
    void refreshSections();
    std::int32_t getSectionCount() const;
    bool isCurrentSection(const GuiMenuSection* section) const;
    GuiMenuSection* getCurrentSection() const { return current_; }
    GuiWidget* getCurrentWidget() const;
    // The loaded sections' widgets, portrait first.
    std::vector<GuiWidget*> getWidgets() const;
    // Ignores the resident flag, unlike unloadImageAssets.
    void releaseImageAssets();
    orlet::OlQID getPortraitLayerName() const;
    orlet::OlQID getLandscapeLayerName() const;
    // Landscape first; clears or sets input-block reason bits of both widgets.
    void setWidgetFlags(bool clear, std::int32_t bits);

    // --- Activation and flags ---------------------------------------------------------
    // Activation clears `updated` and undoes what a transition left on the
    // widgets (opacity, offset).
    void activate();
    void deactivate() { active_ = false; }
    void setLoaded(bool loaded) { loaded_ = loaded; }
    // A pending menu action holds a closing menu in the active list.
    bool isHeld() const { return held_; }
    void setHeld() { held_ = true; }
    void clearHeld() { held_ = false; }
    // The action a replace leaves to run once this menu has closed; the
    // closed entry clears it after the sections saw it.
    const orlet::OlQID& getPendingAction() const { return pendingAction_; }
    void setPendingAction(const orlet::OlQID& name) { pendingAction_ = name; }
    // Set by the transitions when opening ends, cleared when closing ends.
    void setOpen(bool open) { open_ = open; }
    bool isUpdated() const { return updated_; }
    void setLastStep(float step) { lastStep_ = step; }
    bool isPaused() const { return paused_; }
    bool isInputCapture() const { return inputCapture_; }
    std::int32_t getState() const { return state_; }

    // --- The four state entries (they never look at the state they leave) ------
    // False when the manager refused the menu (its activation queue is full).
    bool onOpenStart();
    void onCloseStart();
    void onOpened();
    void onClosed();
    // True when the game takes the input the two words describe.
    bool filterInput(std::uint32_t a, std::uint32_t b);
    // The capturing menu's listener sees the frame's words first; true when
    // it took them. False without a listener.
    bool notifyRawInput(std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat);

    // --- Event-list face: pad focus navigation ----------------------------------------
    void handleInput(GuiNode* node, std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat,
                     std::uint32_t release, bool& handled) override;
    GuiNode* getNode() override { return nullptr; }
    GuiMenu* getMenu() override { return this; }

    // --- IGuiMenu --------------------------------------------------------------------
    void setInputEnabled(bool enable) override;
    bool isInputEnabled() const override;
    void setRootsVisible(bool show, const orlet::OlQID& tag) override;
    void setRootsVisibleByName(bool show, const orlet::OlQID& name) override;
    void openRoots(bool open, const orlet::OlQID& tag, const orlet::OlQID& label) override;
    void switchRoots(bool open, const orlet::OlQID& tag, const orlet::OlQID& label) override;
    void setNodesVisible(bool show, const orlet::OlQID& tag) override;
    void setRootsPriority(std::int32_t priority, const orlet::OlQID& tag) override;
    void animateRoots(bool open, const orlet::OlQID& tag, const orlet::OlQID& label, bool immediate) override;
    const orlet::OlQID& getName() const override { return name_; }
    std::uint16_t getPriority() const override { return priority_; }
    void setPriority(std::uint16_t priority) override;
    bool isActive() const override { return active_; }
    void pause() override;
    void resume() override;
    void setImageAsset(const orlet::OlQID& label, const char* fileName, bool persistent, bool rawPath) override;
    void loadImageAssets() override;
    void unloadImageAssets() override;
    void loadImageAsset(const orlet::OlQID& label) override;
    void unloadImageAsset(const orlet::OlQID& label) override;
    void resumeAnimations() override;
    void pauseAnimations() override;
    void setDrawSection(std::int32_t section) override { drawSection_ = section; }
    std::int32_t getDrawSection() const override { return drawSection_; }
    std::int32_t getImageAssetState(const orlet::OlQID& label) const override;
    void setSpeed(float speed) override { speed_ = speed; }
    float getLastStep() const override { return lastStep_; }
    bool isLoaded() const override { return loaded_; }
    bool isOpened() const override { return state_ == kOpened; }
    bool isClosed() const override { return state_ == kClosed; }
    bool isOpen() const override { return open_; }
    bool isNotOpen() const override { return !isOpen(); }
    void setRotation(float angleZ, float angleY, float angleX) override;
    void setAnchor(std::int32_t code) override;
    void setPosition(float x, float y) override;
    void setScale(float x, float y) override;
    void setViewPoint(float x, float y) override;
    void setViewMode(std::int32_t mode) override;
    void setShadow(float x, float y, float r, float g, float b, float a) override;
    void setViewTarget(float x, float y, float z) override;
    void setNodesOpen(bool open, const orlet::OlQID& tag) override;
    void addFocusItem(GuiInterface* item) override;
    void clearFocusItems() override;
    std::int32_t getFocusIndex() const override { return focusIndex_; }
    void setFocusIndex(std::int32_t index) override { focusIndex_ = index; }
    std::int32_t getFocusItemCount() const override { return static_cast<std::int32_t>(focusItems_.size()); }
    GuiInterface* getFocusItem(std::int32_t index) const override;
    void enableFocusNavigation(std::uint32_t flags) override;
    void disableFocusNavigation() override;
    void setFocusListener(IGuiMenuFocusBehavior* listener) override { focusListener_ = listener; }
    void removeFocusListener(IGuiMenuFocusBehavior* listener) override;
    void setFocusNavigationEnabled(bool enabled) override { focusNavigationEnabled_ = enabled; }
    void setInputCapture(bool capture) override { inputCapture_ = capture; }
    void setAnimationsPaused(bool paused) override;
    orlet::OlQID getCurrentLayerName() const override;
    void getRootRange(const char* layerName, std::int32_t* first, std::int32_t* end) const override;

    // Both sections' widgets, portrait first (GuiWidget's operations).
    void collectByColorDefine(std::vector<GuiNode*>& out, std::int32_t group);
    void collectTextByFontDefine(std::vector<GuiNode*>& out, std::int32_t group);

#define TVN_GUI_MENU_QUERIES(Kind, Face, FaceCast, Behaviour)                      \
    void collect##Kind(std::vector<Face*>& out, const orlet::OlQID& tag) override; \
    bool find##Kind(Face*& out, const orlet::OlQID& tag) override;                 \
    void forEach##Kind(const orlet::OlQID& tag, const std::function<void(Face*)>& fn) override;
    TVN_GUI_NODE_KINDS(TVN_GUI_MENU_QUERIES)
#undef TVN_GUI_MENU_QUERIES
#define TVN_GUI_MENU_BEHAVIOURS_1(Kind)                                                                            \
    void add##Kind##Behavior(GuiNodeKindBehaviour<GuiNodeKind::Kind>::Type* behaviour, const orlet::OlQID& tag)    \
        override;                                                                                                  \
    void remove##Kind##Behavior(GuiNodeKindBehaviour<GuiNodeKind::Kind>::Type* behaviour, const orlet::OlQID& tag) \
        override;
#define TVN_GUI_MENU_BEHAVIOURS_0(Kind)
#define TVN_GUI_MENU_BEHAVIOURS(Kind, Face, FaceCast, Behaviour) TVN_GUI_MENU_BEHAVIOURS_##Behaviour(Kind)
    TVN_GUI_NODE_KINDS(TVN_GUI_MENU_BEHAVIOURS)
#undef TVN_GUI_MENU_BEHAVIOURS
#undef TVN_GUI_MENU_BEHAVIOURS_0
#undef TVN_GUI_MENU_BEHAVIOURS_1

private:
    // The widgets of the present sections: portrait first, or landscape
    // first, each only when loaded.
    template <class Fn>
    void eachWidgetPortraitFirst(Fn&& fn) const;
    template <class Fn>
    void eachWidgetLandscapeFirst(Fn&& fn) const;
    void registerAtlas(const GutElement& atlas);
    orlet::OlQID layerNameOf(const GuiMenuSection* section) const;
    std::unique_ptr<GuiMenuSection> makeSection(std::int32_t kind);
    // Focus navigation steps of handleInput: the new focus index, or none
    // when the input ends there.
    std::optional<std::int32_t> spatialTarget(std::uint32_t repeat, bool& handled);
    std::optional<std::int32_t> listTarget(std::uint32_t repeat, std::uint32_t prev, std::uint32_t next, bool& handled);
    // The first item with a visible node from `from` in `step` direction, or
    // `from` when there is none.
    std::int32_t nextVisible(std::int32_t from, std::int32_t step, bool wrap) const;
    GuiNode* focusNode(std::int32_t index) const;
    bool askFocusNavigate();

    orlet::OlQID name_;
    GuiManager* manager_ = nullptr;
    GuiMenuSection* current_ = nullptr; // one of the two below, or null
    // The portrait section is declared last so that it is destroyed first.
    std::unique_ptr<GuiMenuSection> landscape_;
    std::unique_ptr<GuiMenuSection> portrait_;
    std::int32_t state_ = kClosed;
    std::uint16_t priority_ = 0;
    float lastStep_ = 0.0f;
    float speed_ = 1.0f;
    std::int32_t drawSection_ = 0;
    bool active_ = false;
    bool paused_ = false;
    bool held_ = false;
    orlet::OlQID pendingAction_;
    bool resident_ = false;
    bool updated_ = false;
    bool loaded_ = false;
    bool open_ = false;
    bool inputCapture_ = false;
    // Pad focus: items not owned, in insertion order; the listener not owned.
    std::vector<GuiInterface*> focusItems_;
    std::int32_t focusIndex_ = 0;
    std::uint32_t navigationFlags_ = 0;
    IGuiMenuFocusBehavior* focusListener_ = nullptr;
    bool focusNavigationEnabled_ = true;
};

} // namespace tvn::gui
