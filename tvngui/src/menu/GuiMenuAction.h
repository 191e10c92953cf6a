#pragma once
// What a button of a menu does, as the menu definition's "actions" list
// says: push or pop a menu, replace it, open and close several menus with
// delays, switch menus, show and hide tagged nodes, or open a dialog menu.
// An ActionController owns the actions of its "actions" element and runs
// them on the clicks and roll-overs of its menu's buttons; every menu change
// goes through the manager's GuiTransitionManager with the controller's
// transition flags and the manager's default transition time.
//
// Every action runs only for an action parameter equal to its trigger
// ("triggerAction", all 16 bytes compared); the one exception is PopAction,
// which logs every parameter before it compares.
#include <cstdint>
#include <memory>
#include <vector>

#include "orlet/OlQID.h"

namespace tvn::gui {

class GuiMenu;
class GutElement;

class GuiMenuAction {
public:
    // Which button event runs the action.
    static constexpr std::int32_t kModeClick = 0;
    static constexpr std::int32_t kModeRollOver = 1;
    static constexpr std::int32_t kModeRollOut = 2;

    using List = std::vector<std::unique_ptr<GuiMenuAction>>;

    // Appends one loaded action for each "action" child of `actions` whose
    // first attribute is "type" naming a known action, in document order,
    // each named by its position in `out` ("0", "1", ...). Other children
    // are skipped.
    static void loadList(GuiMenu& menu, const GutElement& actions, List& out);

    virtual ~GuiMenuAction();
    GuiMenuAction(const GuiMenuAction&) = delete;
    GuiMenuAction& operator=(const GuiMenuAction&) = delete;

    // `actionParam`: the id the button reported; `flags`: the controller's
    // transition flags.
    virtual void execute(const orlet::OlQID& actionParam, std::int32_t flags) = 0;
    // The owning menu has closed while it held this action's name as its
    // pending action.
    virtual void onMenuClosed() {}
    // Every frame while the menu's section updates.
    virtual void update(float /*dt*/) {}

    const orlet::OlQID& getName() const { return name_; }
    std::int32_t getMode() const { return mode_; }
    const orlet::OlQID& getTrigger() const { return trigger_; }

protected:
    GuiMenuAction(GuiMenu& menu, std::int32_t mode);

    // Reads "triggerAction"; a type's own keys are read by its override,
    // which calls this first.
    virtual void load(const GutElement& element);
    bool triggers(const orlet::OlQID& actionParam) const { return actionParam == trigger_; }

    GuiMenu& menu_;

private:
    orlet::OlQID trigger_;
    orlet::OlQID name_;
    std::int32_t mode_;
};

} // namespace tvn::gui
