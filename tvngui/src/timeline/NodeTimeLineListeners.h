#pragma once
// The listeners of one timeline, each registered once. The timeline sends
// trigger and end calls; the node layer sends the messages of its keys.
#include <vector>

#include "orlet/OlMemory.h"
#include "orlet/OlQID.h"

namespace tvn::gui {

class GuiNode;
class IGuiAnimationBehavior;

class TimeLineListeners : public orlet::OlMemoryObjectAttr<> {
public:
    // Appends `listener` unless it is already there.
    void add(IGuiAnimationBehavior* listener);
    // Removes its first occurrence.
    void remove(IGuiAnimationBehavior* listener);

    // Each call goes to the listeners in the order they were added; a
    // listener may remove itself or another one from within its call.
    void sendTrigger(GuiNode* node, const orlet::OlQID& label) const;
    void sendMessage(GuiNode* node, const orlet::OlQID& messageType, const char* text) const;
    void sendEnd(GuiNode* node, const orlet::OlQID& label) const;

private:
    template <class Call>
    void each(Call call) const;

    std::vector<IGuiAnimationBehavior*> listeners_;
};

} // namespace tvn::gui
