#pragma once
// The public face of a plain component made from a "ComponentNode" element:
// a focus group of buttons and scroll views that pad input walks, and a
// reveal mask grown from its "mask_unit" child.
#include <cstdint>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiCustomComponentBehavior;
class IGuiNode;

class IGuiComponent : public virtual GuiInterface {
public:
    // A listener is held once; removal keeps the order of the rest.
    virtual void addListener(IGuiCustomComponentBehavior* listener) = 0;
    virtual void removeListener(IGuiCustomComponentBehavior* listener) = 0;
    // Joins `node` (with a tag: the first node of its subtree with that Tag)
    // when that is a button, else a scroll view, with a hit area; `node`
    // stands for the item on screen. Anything else is not added.
    virtual void addItem(IGuiNode* node, const orlet::OlQID& tag) = 0;
    // Joins every direct child with that Tag that is a button with a hit
    // area.
    virtual void addItemsByTag(const orlet::OlQID& tag) = 0;
    // Forgets the items (their hit areas stay joined); the index becomes 0.
    virtual void clearItems() = 0;
    virtual std::int32_t getCurrentIndex() const = 0;
    // The first item standing for `element` becomes current, if any.
    virtual void selectItem(IGuiNode* element) = 0;
    // Stored as given; input treats an index naming no item as no item.
    virtual void setCurrentIndex(std::int32_t index) = 0;
    virtual std::int32_t getItemCount() const = 0;
    // Null outside 0 … count − 1.
    virtual IGuiNode* getItem(std::int32_t index) const = 0;
    virtual void removeItem(IGuiNode* element) = 0;
    // The first item whose node has that Tag; 0 when none has.
    virtual std::int32_t findItemByTag(const orlet::OlQID& tag) const = 0;
    // Clicks the item's button as the decide key would; nothing for a scroll
    // view or an index naming no item.
    virtual void clickItem(std::int32_t index) = 0;

    // The reveal mask: made ready from the component's "mask_unit" child,
    // started over `duration` seconds (0 means 0.5), and whether it has run
    // out (true without a mask).
    virtual void setupMask() = 0;
    virtual void startMask(float duration) = 0;
    virtual bool isMaskFinished() const = 0;
};

} // namespace tvn::gui
