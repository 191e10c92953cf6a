#pragma once
// What a keyframe timeline tells the objects listening to it.
#include "orlet/OlQID.h"

namespace tvn::gui {

class IGuiNode;

class IGuiAnimationBehavior {
public:
    virtual ~IGuiAnimationBehavior() = default;
    // No timeline sends it: an auto-scroll list tells its own listeners so
    // when the animation it awaits ends. Nothing by default.
    virtual void onAnimationSequenceEnded(IGuiNode* /*node*/) {}
    // A range ended: its "Stop" was reached and the timeline stopped, or it
    // was stopped while playing. `label` is the range's start label.
    virtual void onEndAnimation(IGuiNode* node, const orlet::OlQID& label) = 0;
    // A "Trigger" label was passed.
    virtual void onAnimationTrigger(IGuiNode* node, const orlet::OlQID& label) = 0;
    // A message key was reached: its `MessageType` ("Anime", "System",
    // "Effect"; empty for another text) and its `Message`.
    virtual void onAnimationMessage(IGuiNode* node, const orlet::OlQID& messageType, const char* text) = 0;
};

} // namespace tvn::gui
