// Pad navigation of a connection object: the per-frame input order and the
// geometric search along the connections for the pressed direction.
#include <cmath>
#include <vector>

#include "dravel/fw/view/CommandMap.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/ConnectionObject.h"
#include "dravel/fw/view/DirectionalMove.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/ViewLog.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiElement.h"
#include "tvn/gui/IGuiNode.h"

namespace dravel::fw::view {
namespace {

// Edges more than about 78 degrees away from the pressed direction never
// lead anywhere.
constexpr float kMinAlignment = 0.2f;

// One pad button: its bit in `mask4`, the event tried first, and the event tried when nothing
// handled the first.
struct ButtonRow {
    std::uint32_t bit;
    ViewEvent first;
    ViewEvent fallback;
};

// The order is the priority: when several buttons are down, the first row with a handled event
// ends the input.
constexpr ButtonRow kButtonOrder[] = {
    {0x100, ViewEvent::onL1, ViewEvent::None},        {0x200, ViewEvent::onR1, ViewEvent::None},
    {0x400, ViewEvent::onL2, ViewEvent::None},        {0x800, ViewEvent::onR2, ViewEvent::None},
    {0x1000, ViewEvent::onL3, ViewEvent::None},       {0x2000, ViewEvent::onR3, ViewEvent::None},
    {0x80, ViewEvent::onRightLeft, ViewEvent::onX},   {0x10, ViewEvent::onRightUp, ViewEvent::onY},
    {0x20, ViewEvent::onRightRight, ViewEvent::None}, {0x40, ViewEvent::onRightDown, ViewEvent::None},
    {0x4000, ViewEvent::onSelect, ViewEvent::None},   {0x8000, ViewEvent::onStart, ViewEvent::None},
};

// The rectangle holds left, top, right and bottom, so edges 100 and 300 give 200. On false, `x`
// and `y` are not written.
bool elementCentre(tvn::gui::IGuiElement* element, float& x, float& y)
{
    const tvn::gui::GuiNode* node = element != nullptr ? element->getNode() : nullptr;
    if (node == nullptr) {
        return false;
    }
    const tvn::gui::IGuiNode::Rect bound = node->getBoundScreenRect();
    x = bound[0] + (bound[2] - bound[0]) * 0.5f;
    y = bound[1] + (bound[3] - bound[1]) * 0.5f;
    return true;
}

bool nodeIsVisible(tvn::gui::IGuiElement* element)
{
    const tvn::gui::IGuiNode* node = element->getNodeInterface();
    return node != nullptr && node->isVisible();
}

} // namespace

// Shared by the whole recursion. The origin stays at the element the move began on, so objects
// found through others are still measured from there. `bestScore` means nothing until `best` is
// set.
struct ConnectionObject::Search {
    bool repeated = false;
    float originX = 0.0f;
    float originY = 0.0f;
    ConnectionObject* best = nullptr;
    float bestScore = -1.0f;
    // The objects on the current search path: a cycle of edges ends here.
    std::vector<ConnectionObject*> path;
};

// Offers one input to its takers in a fixed order: the event of the direction, the built-in cursor
// move, the button events, and last the command map. The first to handle it ends the call.
CommandResult ConnectionObject::navigate(Service& service, View& view, const FvInputValue& value, FvFocus* focus)
{
    System& system = service.system();
    // The serial is stored before anything runs, so an object asked a second time about the same
    // input answers with an empty result.
    if (system.inputSerial() == lastInputSerial_) {
        return {};
    }
    lastInputSerial_ = system.inputSerial();

    const DirectionalMove move = makeDirectionalMove(value);
    if (move.direction != nullptr) {
        const CommandResult result = runEvent(service, view, move.viewEvent, focus);
        if (result.done()) {
            return result;
        }
        // The built-in move needs the system's cursor to rest on this very focus under this
        // service; otherwise the direction goes on to the command map below.
        if (focus != nullptr && system.cursorService() == &service &&
            system.cursorTarget() == static_cast<ConnectionObject*>(focus->current) && moveInDirection(move, *focus)) {
            return {this, move.commandType};
        }
    }
    for (const ButtonRow& row : kButtonOrder) {
        if ((value.mask4 & row.bit) == 0) {
            continue;
        }
        CommandResult result = runEvent(service, view, row.first, focus);
        if (!result.done() && row.fallback != ViewEvent::None) {
            result = runEvent(service, view, row.fallback, focus);
        }
        if (result.done()) {
            return result;
        }
    }
    if (commandMap_ != nullptr) {
        return commandMap_->dispatch(service, view, *this, value, focus);
    }
    return {};
}

// Does not move the focus itself: the target found is left in the pending fields of `focus`, with
// the command type as its index.
bool ConnectionObject::moveInDirection(const DirectionalMove& move, FvFocus& focus)
{
    if (move.direction == nullptr) {
        return false;
    }
    Search state;
    state.repeated = move.repeated;
    tvn::gui::IGuiElement* start = focus.current != nullptr ? focus.current->getCursorTarget(0) : nullptr;
    // When the centre cannot be read, distances are measured from the screen position 0, 0.
    if (start != nullptr && !elementCentre(start, state.originX, state.originY)) {
        state.originX = 0.0f;
        state.originY = 0.0f;
    }
    ViewLog::print("フォーカス遷移");
    ViewLog::print("%s -> ", getName().c_str());
    if (start != nullptr) {
        float ux = (*move.direction)[0];
        float uy = (*move.direction)[1];
        // Brought to length 1 so that the alignment test does not depend on how long the direction
        // is: (3, 4) becomes (0.6, 0.8). A zero direction stays zero; each alignment is then 0 and
        // no edge passes.
        const float length = std::sqrt(ux * ux + uy * uy);
        if (length > 0.0f) {
            ux /= length;
            uy /= length;
        }
        search(state, ux, uy);
    }
    if (state.best == nullptr) {
        ViewLog::print("(Not found)");
        return false;
    }
    ViewLog::print("%s", state.best->getName().c_str());
    ConnectionObject* target = state.best->getFocusTarget();
    if (target == nullptr) {
        return false;
    }
    // Asked of the object that `getFocusTarget` returned, not of the one scored. The component
    // test also has to come before the cast below.
    if (target->isComponent() && target->getCursorElement() != nullptr) {
        focus.pending = static_cast<Component*>(target);
        focus.pendingTarget = nullptr;
        focus.flags = static_cast<std::uint8_t>((focus.flags & ~FvFocus::kImmediate) | FvFocus::kEnabled);
        focus.index = static_cast<std::int32_t>(move.commandType);
    } else {
        ViewLog::print(
            "コンポーネント %s を指しているフォーカスをカーソル移動不可のコンポーネント %s に移動しようとしました。",
            focus.current != nullptr ? focus.current->getName().c_str() : "", target->getName().c_str());
    }
    // True even when the target could not take the cursor and only the log was written, so
    // `navigate` reports the press as handled.
    return true;
}

// Scores the object's own links first and looks behind targets that cannot take the cursor only if
// that found nothing.
void ConnectionObject::search(Search& state, float ux, float uy)
{
    if (connections_.empty()) {
        return;
    }
    // Only the current path is compared, and each object leaves it on return. A ring such as A, B,
    // A ends here, while an object can still be entered again by another route.
    for (const ConnectionObject* onPath : state.path) {
        if (onPath == this) {
            return;
        }
    }
    state.path.push_back(this);
    std::vector<ConnectionObject*> passThroughs;
    for (const Connection& connection : connections_) {
        // A held direction follows only the links that allow repeating.
        if (state.repeated && !connection.allowRepeat) {
            continue;
        }
        // For unit vectors this is the cosine of the angle between link and press: 1 straight
        // ahead, 0 at a right angle. Written as a negated comparison, the test below also turns
        // away a NaN.
        const float alignment = connection.dx * ux + connection.dy * uy;
        if (!(alignment > kMinAlignment)) {
            continue;
        }
        ConnectionObject* target = connection.target;
        tvn::gui::IGuiElement* element = target->getCursorElement();
        if (element == nullptr) {
            ViewLog::print("%s (Can't take cursor) -> ", target->getName().c_str());
            // Kept as a way through: its own links may lead on in the same direction.
            passThroughs.push_back(target);
            continue;
        }
        if (!nodeIsVisible(element)) {
            ViewLog::print("%s (Not visibled) -> ", target->getName().c_str());
            passThroughs.push_back(target);
            continue;
        }
        float x = 0.0f;
        float y = 0.0f;
        if (!elementCentre(element, x, y)) {
            continue;
        }
        const float ex = x - state.originX;
        const float ey = y - state.originY;
        // A target centred exactly on the origin lies in no direction and is passed over.
        if (!(std::sqrt(ex * ex + ey * ey) > 0.0f)) {
            continue;
        }
        // The lower score wins: distance along the press, weighted by how far the link turns away
        // from it. 200 ahead at alignment 0.9 gives 20 and beats 50 ahead at 0.5, which gives 25.
        // An exactly aligned link scores 0, and between equal scores the earlier link stays.
        const float score = std::fabs(ex * ux + ey * uy) * (1.0f - alignment);
        if (state.best == nullptr || score < state.bestScore) {
            state.best = target;
            state.bestScore = score;
        }
    }
    if (state.best == nullptr) {
        // Each way through is tried even after one has found a target, and its links compete on
        // the same score. Once `best` is set, though, no further level is opened.
        for (ConnectionObject* through : passThroughs) {
            through->search(state, ux, uy);
        }
    }
    state.path.pop_back();
}

} // namespace dravel::fw::view
