// The view stack: change, push and pop by name, and applyViewStack, the one
// operation that changes views.
#include <algorithm>

#include "dravel/fw/view/Command.h"
#include "dravel/fw/view/CommandMap.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/ElementLookup.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/Layer.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/ViewLog.h"
#include "dravel/fw/view/Widget.h"

namespace dravel::fw::view {

// Depth-first search from `from`, trying children in link order, so `path` gets the first route
// found, which need not be the shortest. Each call adds its own view and takes it off again on
// failure, leaving `path` as it was. With R linked to A and B, and B to C, a search for C goes
// [R], [R, A], [R], [R, B], [R, B, C].
bool Service::findViewPath(ViewStack& path, View* from, View* to)
{
    path.push_back(from);
    if (from == to) {
        return true;
    }
    for (View* child : from->children()) {
        // A definition may link views in a cycle; a view already on the path
        // is not walked again.
        if (std::find(path.begin(), path.end(), child) != path.end()) {
            continue;
        }
        if (findViewPath(path, child, to)) {
            return true;
        }
    }
    path.pop_back();
    return false;
}

// Rebuilds the whole stack from the root along the definition's links, whatever was pushed before.
// The path ends with `target`, which is why applyViewStack can take back() as the view to show.
bool Service::changeView(View* target)
{
    if (viewStack_ == nullptr || rootView_ == nullptr || target == nullptr) {
        return false;
    }
    auto stack = std::make_shared<ViewStack>();
    if (!findViewPath(*stack, rootView_, target)) {
        ViewLog::print("ビュー %s へのパスが見つかりませんでした。", target->getName().c_str());
        return false;
    }
    return applyViewStack(stack);
}

bool Service::changeView(const std::string& name)
{
    ViewLog::print("Execute Service::changeView(\"%s\")", name.c_str());
    View* view = findView(name);
    if (view == nullptr) {
        ViewLog::print("遷移先のビュー %s が見つからないため遷移できません。", name.c_str());
        return false;
    }
    return changeView(view);
}

// Puts `view` on top of the present stack without asking for a link to it, so it may even be there
// already: pushing R on [R, A] gives [R, A, R].
bool Service::pushView(View* view)
{
    if (viewStack_ == nullptr || rootView_ == nullptr || view == nullptr) {
        return false;
    }
    // A copy, so that a refusal in applyViewStack leaves the live stack as it was.
    auto stack = std::make_shared<ViewStack>(*viewStack_);
    stack->push_back(view);
    return applyViewStack(stack);
}

bool Service::pushView(const std::string& name)
{
    ViewLog::print("Execute Service::pushView(\"%s\")", name.c_str());
    View* view = findView(name);
    if (view == nullptr) {
        ViewLog::print("遷移先のビュー %s が見つからないため遷移できません。", name.c_str());
        return false;
    }
    return pushView(view);
}

// Goes to the view below the top, but through changeView: the new stack is the path from the root
// to that view, not the old stack less its last entry. The move fails when the links give no such
// path.
bool Service::popView()
{
    ViewLog::print("Execute Service::popView()");
    const ViewStack& stack = viewStack();
    if (stack.empty()) {
        ViewLog::print("現在ビューが無いため上流ビューへの遷移はできません。");
        return false;
    }
    if (stack.size() == 1) {
        ViewLog::print("現在ビュー %s の上流ビューが無いため遷移できません。", stack.front()->getName().c_str());
        return false;
    }
    return changeView(stack[stack.size() - 2]);
}

// Works out the views to pass through, commits the stack, then hands focus and menus from the old
// view to the new one. A false return comes before the first change to a member, so a refused
// stack has no effect.
bool Service::applyViewStack(const std::shared_ptr<ViewStack>& newStack)
{
    if (newStack == nullptr || newStack->empty()) {
        return false;
    }
    // Collected apart from requests_, because the search for a common view may still fail after
    // some entries have been queued.
    auto queued = std::make_shared<RequestList>();
    const ViewStack& current = viewStack();
    if (current.empty()) {
        return false;
    }
    // Captures the view pointer by value; activeView_ changes when the request runs, not while the
    // stack is being applied.
    const auto offerTo = [this](View* view) {
        return [this, view] {
            activeView_ = view;
            offerMenus(view);
            return true;
        };
    };

    // Leaving: down the current stack to the first view the new one holds.
    std::size_t top = current.size() - 1;
    auto inNew = [&](View* view) { return std::find(newStack->begin(), newStack->end(), view); };
    // From [R, A, B] to [R, C], B and then A are missing in the new stack, so A and R are queued;
    // R is common, and C follows in the entering loop. Stacks that share no view are refused at
    // top == 0, which also keeps the index from wrapping.
    while (inNew(current[top]) == newStack->end()) {
        if (top == 0) {
            return false;
        }
        --top;
        queued->push_back(offerTo(current[top]));
    }
    // Entering: every view above the common one, in order.
    const auto common = inNew(current[top]);
    for (auto view = common + 1; view != newStack->end(); ++view) {
        queued->push_back(offerTo(*view));
    }

    // Goes behind the requests already waiting, so those keep their turn.
    requests_->splice(requests_->end(), *queued);
    viewStack_ = newStack;
    // Drops the old target before the new view looks for its own; the next target then counts as a
    // first one in setCursorTarget.
    system_->setCursorTarget(this, nullptr, false);

    View* target = newStack->back();
    View* previous = currentView_;
    if (target != previous) {
        // The components focused in `previous` take their focus along to
        // their counterparts, once the menus are offered.
        ElementLookup transition(*previous, *target);
        // Filled while `previous` still has its menus and focus records untouched, and used only
        // after the target's menus have been offered, when getElement() is asked for the element
        // to focus.
        std::vector<Component*> carried;
        for (const FvFocus* record : previous->focusOrder()) {
            if (record->current == nullptr) {
                continue;
            }
            ConnectionObject* counterpart = transition.findComponent(*record->current);
            if (counterpart != nullptr && counterpart->isComponent()) {
                carried.push_back(static_cast<Component*>(counterpart));
            }
        }
        target->takeOverFocusMemory(transition);
        // onLeave runs before the menus are unbound, so the hook still finds the old view's
        // bindings.
        previous->onLeave(*this, target);
        previous->unbindMenus();
        offerMenus(target);
        for (Component* component : carried) {
            target->moveFocus(component, component->getElement());
        }
    }
    // Also done when the target is already the current view, since the cursor target was dropped
    // above in either case.
    showInitialFocus(*target);
    if (target != previous) {
        target->onEnter(*this, previous);
        previous->clearInput();
    }
    runEnterCommand(*target);
    // Set last: during onLeave, onEnter and the enter command, currentView_ is still the view
    // being left.
    currentView_ = target;
    return true;
}

// Gives the cursor to the first component, in frame, layer, widget and component order, that has
// the focus mark and a cursor element. If none qualifies, no target is set.
void Service::showInitialFocus(View& target)
{
    // The lambda receives itself as `self` in order to recurse. A parent is tested before its
    // children, and a marked component without a cursor element does not end the walk: its
    // children are still tried.
    const auto walk = [this](const auto& self, Component& component) -> bool {
        if ((component.inputFlags() & ConnectionObject::kInputFlagFocusMark) != 0 &&
            component.getCursorElement() != nullptr) {
            system_->setCursorTarget(this, &component, false);
            ConnectionObject::setElementHighlight(true, component.getElement(),
                                                  component.inputFlags() & ConnectionObject::kHighlightStyleMask);
            return true;
        }
        for (Component* child : component.children()) {
            if (self(self, *child)) {
                return true;
            }
        }
        return false;
    };
    for (const auto& frame : target.frames()) {
        for (const auto& layer : frame->layers()) {
            for (const Widget* widget : layer->widgets()) {
                for (Component* component : widget->components()) {
                    if (walk(walk, *component)) {
                        return;
                    }
                }
            }
        }
    }
}

// Only ChangeFocus is carried out on entering a view; a command of another type is logged as
// failed and otherwise ignored.
void Service::runEnterCommand(View& target)
{
    const CommandMap* map = target.commandMap().get();
    const Command* command = map != nullptr ? map->find(ViewEvent::onViewEntered) : nullptr;
    if (command == nullptr) {
        return;
    }
    if (command->type() == CommandType::ChangeFocus) {
        target.runEnterCommand(*this, *command);
        return;
    }
    // The lookup gives null for a value outside the table, and null must not reach %s, hence the
    // empty string below.
    const char* typeName = system_->commandTypeName(static_cast<std::uint8_t>(command->type()));
    ViewLog::print("ビュー %s でのコマンド %s の実行に失敗しました。", target.getName().c_str(),
                   typeName != nullptr ? typeName : "");
}

} // namespace dravel::fw::view
