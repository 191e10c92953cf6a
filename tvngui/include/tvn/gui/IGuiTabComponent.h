#pragma once
// The public face of a tab: a button set's toggle buttons paired with one
// page each.
#include <cstdint>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiButtonSetComponent;
class IGuiNode;

// What a tab tells the menus listening to it. Every operation has an empty
// body, so a listener overrides only what it needs.
class IGuiTabBehavior {
public:
    virtual ~IGuiTabBehavior() = default;

    // The tab's button set changed its selection; the indices are the set's,
    // fixed tabs included.
    virtual void onTabChanged(IGuiNode* /*tab*/, std::int32_t /*oldIndex*/, std::int32_t /*newIndex*/) {}
};

class IGuiTabComponent : public virtual GuiInterface {
public:
    // Held once, called in registration order; not owned.
    virtual void addBehavior(IGuiTabBehavior* listener) = 0;
    virtual void removeBehavior(IGuiTabBehavior* listener) = 0;
    // The button set's answers; 0 and -1 without a button set.
    virtual std::int32_t getTabCount() const = 0;
    virtual std::int32_t getSelectedIndex() const = 0;
    // Passed to the button set; nothing without one.
    virtual void select(std::int32_t index) = 0;
    virtual void hideTab(std::int32_t index) = 0;
    // Selecting a fixed tab keeps the current page. Indices 0 to 30 only.
    virtual void setFixedTab(std::int32_t index) = 0;
    // Null entries (tabs without a page) included.
    virtual std::int32_t getPageCount() const = 0;
    // Null out of range or for a tab without a page.
    virtual IGuiNode* getPage(std::int32_t index) const = 0;
    virtual IGuiButtonSetComponent* getButtonSet() const = 0;
    // Takes the first button set in the tab's subtree carrying `tag`;
    // nothing when there is none.
    virtual void attachButtonSet(const orlet::OlQID& tag) = 0;
};

} // namespace tvn::gui
