#pragma once
// What the game asks of one loaded menu. The menu forwards each request to
// the widget of its current section, or to the widgets of both sections so
// that the two orientations stay alike; a missing section or widget makes a
// request do nothing (getters then answer false, 0 or the empty id).
//
// Sections: roots and nodes; name, priority and activity; image assets and
// animations; state; placement; typed queries and behaviours (one family per
// node kind, named after the kind as the widget's are).
#include <cstdint>
#include <functional>
#include <vector>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/GuiWidget.h"

namespace tvn::gui {

class GuiInterface;
class IGuiMenuFocusBehavior;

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

} // namespace tvn::gui
