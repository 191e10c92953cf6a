#pragma once
// What a keyframe timeline tells the objects listening to it.
#include "orlet/OlQID.h"

namespace tvn::gui {

class GuiNode;

class IGuiAnimationBehavior {
public:
    virtual ~IGuiAnimationBehavior() = default;
    // A range ended: its "Stop" was reached and the timeline stopped, or it
    // was stopped while playing. `label` is the range's start label.
    virtual void onAnimationEnd(GuiNode* node, const orlet::OlQID& label) = 0;
    // A "Trigger" label was passed.
    virtual void onAnimationTrigger(GuiNode* node, const orlet::OlQID& label) = 0;
    virtual void onAnimationMessage(GuiNode* node, const char* message, const char* filePath) = 0;
};

} // namespace tvn::gui
