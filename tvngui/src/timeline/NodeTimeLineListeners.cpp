/*
 * Keeps a timeline's listeners in order and passes trigger, message and end calls on to them. The
 * three send methods only wrap their arguments in a lambda; the walk over the list is in each, so
 * the handling of changes made during a call is in one place.
 */
#include "NodeTimeLineListeners.h"

#include <algorithm>

#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiAnimationBehavior.h"

namespace tvn::gui {

void TimeLineListeners::add(IGuiAnimationBehavior* listener)
{
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void TimeLineListeners::remove(IGuiAnimationBehavior* listener)
{
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) {
        listeners_.erase(found);
    }
}

// Indexes rather than iterators: a call may change the list. The position
// moves on only when the called listener is still where it was.
template <class Call>
void TimeLineListeners::each(Call call) const
{
    for (std::size_t i = 0; i < listeners_.size();) {
        IGuiAnimationBehavior* listener = listeners_[i];
        call(*listener);
        // With A, B, C in the list and B removing itself, C slides to index 1 and is called next
        // instead of being skipped. The size test comes first because the call may have shortened
        // the list. A listener added during the walk is reached in the same walk.
        if (i < listeners_.size() && listeners_[i] == listener) {
            ++i;
        }
    }
}

void TimeLineListeners::sendTrigger(GuiNode* node, const orlet::OlQID& label) const
{
    each([&](IGuiAnimationBehavior& l) { l.onAnimationTrigger(node, label); });
}

void TimeLineListeners::sendMessage(GuiNode* node, const orlet::OlQID& messageType, const char* text) const
{
    each([&](IGuiAnimationBehavior& l) { l.onAnimationMessage(node, messageType, text); });
}

void TimeLineListeners::sendEnd(GuiNode* node, const orlet::OlQID& label) const
{
    each([&](IGuiAnimationBehavior& l) { l.onEndAnimation(node, label); });
}

} // namespace tvn::gui
