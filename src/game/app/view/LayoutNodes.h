#pragma once
// Finding a layout's nodes by their Name, which is how the menus address the
// nodes a layout file must provide (tags are for the GUI's own queries).
#include <cstdint>
#include <cstdio>
#include <string>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/IGuiAttachmentListComponent.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/WidgetNode.h"

namespace mirel::app::view::layoutnodes {

// A node or picture name from a format with one number ("cv_%02d").
inline std::string numbered(const char* format, std::int32_t number)
{
    char name[48];
    std::snprintf(name, sizeof name, format, static_cast<int>(number));
    return name;
}

// Calls visit(node) for every node of `root`'s subtree (itself first, then
// its children in order) whose Name is `name`.
template <class Visit>
void forEachInSubtree(tvn::gui::GuiNode& root, const orlet::OlQID& name, Visit&& visit)
{
    if (root.getName() == name) {
        visit(root);
    }
    for (tvn::gui::GuiNode* child = root.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        forEachInSubtree(*child, name, visit);
    }
}

// Calls visit(node) for every node of `root`'s subtree, itself first; the
// empty id stands for every Name.
template <class Visit>
void forEachInSubtreeOrAll(tvn::gui::GuiNode& root, const orlet::OlQID& name, Visit&& visit)
{
    if (name == orlet::OlQID() || root.getName() == name) {
        visit(root);
    }
    for (tvn::gui::GuiNode* child = root.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        forEachInSubtreeOrAll(*child, name, visit);
    }
}

// Calls visit(node) for every node named `name` (every node for the empty
// id) in every section of the layout (both orientations keep the same
// state).
template <class Visit>
void forEachNamed(tvn::gui::GuiMenu* layout, const orlet::OlQID& name, Visit&& visit)
{
    if (layout == nullptr) {
        return;
    }
    for (tvn::gui::GuiWidget* widget : layout->getWidgets()) {
        for (std::int32_t i = 0; i < widget->getRootCount(); ++i) {
            if (tvn::gui::GuiNode* root = widget->getRoot(i)) {
                forEachInSubtreeOrAll(*root, name, visit);
            }
        }
    }
}

// The first node below `parent` (not itself) named `name`, or null.
inline tvn::gui::GuiNode* findBelow(tvn::gui::GuiNode& parent, const orlet::OlQID& name)
{
    for (tvn::gui::GuiNode* child = parent.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (child->getName() == name) {
            return child;
        }
        if (tvn::gui::GuiNode* found = findBelow(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Adds `listener` to (or removes it from) the timeline of every node named
// `name` in the layout.
inline void setTimeLineListener(tvn::gui::GuiMenu* layout, const orlet::OlQID& name,
                                tvn::gui::IGuiAnimationBehavior* listener, bool listening)
{
    forEachNamed(layout, name, [listener, listening](tvn::gui::GuiNode& node) {
        if (tvn::gui::NodeTimeLine* timeline = node.getTimeLine()) {
            if (listening) {
                timeline->addListener(listener);
            } else {
                timeline->removeListener(listener);
            }
        }
    });
}

// A menu answering its layout's buttons and every node's animation ends
// registers with both at once and leaves both at once.
inline void setButtonAndAnimationBehavior(tvn::gui::GuiMenu* layout, tvn::gui::IGuiButtonBehavior* buttons,
                                          tvn::gui::IGuiAnimationBehavior* animations, bool on)
{
    if (layout == nullptr) {
        return;
    }
    if (on) {
        layout->addButtonBehavior(buttons, orlet::OlQID());
    } else {
        layout->removeButtonBehavior(buttons, orlet::OlQID());
    }
    setTimeLineListener(layout, orlet::OlQID(), animations, on);
}

// A menu behind the layout's attachment lists (carousels) joins or leaves
// every one of them.
inline void setAttachmentListBehavior(tvn::gui::GuiMenu* layout, tvn::gui::IGuiAttachmentListBehavior* behavior,
                                      bool on)
{
    forEachNamed(layout, orlet::OlQID(), [behavior, on](tvn::gui::GuiNode& node) {
        if (tvn::gui::IGuiAttachmentListComponent* list = node.asAttachmentListFace()) {
            on ? list->addBehavior(behavior) : list->removeBehavior(behavior);
        }
    });
}

// Gives every attachment list of the layout `count` items.
inline void setupAttachmentLists(tvn::gui::GuiMenu* layout, std::int32_t count)
{
    forEachNamed(layout, orlet::OlQID(), [count](tvn::gui::GuiNode& node) {
        if (tvn::gui::IGuiAttachmentListComponent* list = node.asAttachmentListFace()) {
            list->setupItems(count);
        }
    });
}

} // namespace mirel::app::view::layoutnodes
