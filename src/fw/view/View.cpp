/*
 * Builds a view from its diagram node and optional detail page, and serves it while it runs.
 * Building creates the components and widgets, then the frames that use them, links the child
 * views and finally forms the focus groups. Afterwards the view passes menus to its frames, offers
 * input first to its command map and then to onUserInput, and moves focus within its records.
 * focusRecords_ owns those records, while focusOrder_ refers to the same ones by plain pointer.
 */
#include "dravel/fw/view/View.h"

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/view/CommandMap.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/diagram/CellRef.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/ViewBuilder.h"
#include "dravel/fw/view/ViewLog.h"
#include "dravel/fw/view/Widget.h"
#include "tvn/gui/GuiMenu.h"

namespace dravel::fw::view {

// Without a detail page the view has only its name and its links: no command map, frames or
// components.
void View::build(LoadContext& context, const ViewNodeData& node, const ViewDetailData* detail)
{
    name_ = node.label();
    if (detail != nullptr) {
        // The view's own properties are those of the page's root cell.
        if (const diagram::CellRef* root = detail->rootCell()) {
            commandMap_ = CommandMap::create(context.builder(), root->getProperties());
            if (commandMap_ != nullptr && commandMap_->listensAlways()) {
                // The view enters itself as an input receiver at the level it was loaded at.
                addInputLevel(*this, context.level());
            }
        }
        // Empty objects first: frames, layers and widgets pick theirs by
        // position while they are built.
        for (std::size_t i = 0; i < detail->componentList().size(); ++i) {
            components_.push_back(std::make_shared<Component>());
        }
        for (std::size_t i = 0; i < detail->widgetList().size(); ++i) {
            widgets_.push_back(std::make_shared<Widget>());
        }
        for (const auto& [id, frameData] : detail->frames()) {
            auto frame = std::make_shared<Frame>();
            // Each frame gets its own context, one level below the view's.
            LoadContext frameContext = context.deeper();
            frame->build(frameContext, *frameData);
            frames_.push_back(std::move(frame));
        }
    }
    for (const diagram::Link& link : node.links()) {
        // Views are found by label, and a link whose label is unknown is dropped. children_ holds
        // plain pointers, so the child must be kept alive elsewhere.
        const std::shared_ptr<View> child = context.builder().findView(link.target->label());
        if (child != nullptr) {
            children_.push_back(child.get());
            // A view linked from several parents keeps the one that was built last.
            child->parent_ = this;
        }
    }
    // Comes last because it needs the input flags and the ancestors that the frames' build sets
    // up.
    formFocusGroups();
}

// Gives a focus record to each component flagged for focus, unless its group already has one. The
// order of components_ decides: of two flagged components in one group the first gets the focus,
// and the second is logged and ignored.
void View::formFocusGroups()
{
    char path[ViewLog::kLineSize];
    for (const auto& component : components_) {
        if ((component->inputFlags() & ConnectionObject::kInputFlagFocus) == 0) {
            continue;
        }
        // Checked before the records below, so that a component under a grouped ancestor is
        // reported with that ancestor's path.
        if (const ConnectionObject* ancestor = component->findGroupedAncestor(*this)) {
            ancestor->writePath(path, sizeof(path));
            ViewLog::printFor(component.get(),
                              "上流オブジェクト %s がすでにフォーカスグループに参加しているので focus を無視します。",
                              path);
            continue;
        }
        const FvFocus* sameGroup = nullptr;
        for (const FvFocus* record : focusOrder_) {
            if (ConnectionObject::reaches(record->current, component.get()) != nullptr) {
                sameGroup = record;
                break;
            }
        }
        if (sameGroup != nullptr) {
            sameGroup->current->writePath(path, sizeof(path));
            ViewLog::printFor(
                component.get(),
                "同一フォーカスグループのオブジェクト %s がすでにフォーカスを得ているので focus を無視します。", path);
            continue;
        }
        addFocus(*component);
    }
}

Frame* View::findFrame(std::string_view name) const
{
    for (const auto& frame : frames_) {
        if (frame->getName() == name) {
            return frame.get();
        }
    }
    return nullptr;
}

// The first frame whose pattern matches takes the menu and later ones are not asked, so frame
// order matters where patterns overlap.
void View::bindMenu(Service& service, tvn::gui::GuiMenu* menu)
{
    const std::string_view menuName = menu->getName().c_str();
    for (const auto& frame : frames_) {
        if (frame->pattern().matches(menuName)) {
            frame->bindMenu(service, menu);
            return;
        }
    }
}

// Queues the click at 0, 0 on the main frame; without a main frame the result is empty.
CommandResult View::click(Service& /*service*/, int button)
{
    frame::MainFrame* mainFrame = frame::mainFrameInstance();
    if (mainFrame == nullptr) {
        return {};
    }
    mainFrame->queueSyntheticClick(0, 0, button);
    return {this, CommandType::Click};
}

void View::unbindMenus()
{
    for (const auto& frame : frames_) {
        frame->unbindMenu();
    }
}

// Passed to every frame, since the view does not record which one took the menu.
void View::unbindMenu(tvn::gui::GuiMenu* menu)
{
    for (const auto& frame : frames_) {
        frame->unbindMenu(menu);
    }
}

// With duplicate names the first in build order is returned.
Component* View::findComponentByName(std::string_view name) const
{
    for (const auto& component : components_) {
        if (component->getName() == name) {
            return component.get();
        }
    }
    return nullptr;
}

// A command that reports done ends the matter, so onUserInput sees only input the command map did
// not handle.
CommandResult View::dispatchInput(Service& service, View& view, const FvInputValue& value, FvFocus* focus)
{
    if (commandMap_ != nullptr) {
        const CommandResult result = commandMap_->dispatch(service, view, *this, value, focus);
        if (result.done()) {
            return result;
        }
    }
    if (onUserInput(service, value)) {
        return {this, CommandType::UserImplemented};
    }
    return {};
}

// The hook for derived views: returning true claims the input, which dispatchInput then reports as
// UserImplemented.
bool View::onUserInput(Service& /*service*/, const FvInputValue& /*value*/)
{
    return false;
}

// The component starts as its own focused descendant, being both the head of the group and the
// place of the focus.
std::shared_ptr<FvFocus> View::addFocus(Component& component)
{
    component.setFocusMark(true);
    component.setFocusedDescendant(&component);
    auto record = std::make_shared<FvFocus>();
    record->current = &component;
    focusRecords_.push_back(record);
    // Valid only while focusRecords_ holds the record; whoever removes it there must remove it
    // here too.
    focusOrder_.push_back(record.get());
    return record;
}

FvFocus* View::findFocusOf(Component* component) const
{
    for (const auto& record : focusRecords_) {
        if (ConnectionObject::reaches(record->current, component) != nullptr) {
            return record.get();
        }
    }
    return nullptr;
}

// Moves the focus inside the group that `component` belongs to; other groups keep theirs. Null
// means no record reaches the component, and nothing has changed.
FvFocus* View::moveFocus(Component* component, tvn::gui::IGuiElement* target)
{
    FvFocus* record = findFocusOf(component);
    if (record != nullptr) {
        record->moveTo(component, target);
    }
    return record;
}

void View::refreshFocus()
{
    // Overwrites all the flags, so a bit kept here for another purpose would be lost.
    flags_ = 0;
    for (const auto& frame : frames_) {
        if (frame->hasFocus()) {
            flags_ = 0x01;
        }
    }
}

void View::addInputLevel(Object& object, std::uint16_t level)
{
    // Levels may arrive in any order: level 3 on a list of size 1 grows it to 4 and leaves levels
    // 1 and 2 empty.
    if (inputLevels_.size() <= level) {
        inputLevels_.resize(static_cast<std::size_t>(level) + 1);
    }
    inputLevels_[level].push_back(&object);
}

// Called by Service::applyViewStack after the initial focus is shown and before the enter command,
// and only when the view really changes.
void View::onEnter(Service& /*service*/, View* /*previous*/) {}

// Called before the focus moves on and the menus are unbound.
void View::onLeave(Service& /*service*/, View* /*next*/) {}

} // namespace dravel::fw::view
