#pragma once
// The public face of a scroll text: one line of text that scrolls to the
// left in a loop when it is wider than the component.
#include <string>

#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiNodeBehavior;
class IGuiTextNode;

class IGuiScrollTextComponent : public virtual GuiInterface {
public:
    // Held once, not owned; the scroll text tells them nothing.
    virtual void addBehavior(IGuiNodeBehavior* listener) = 0;
    virtual void removeBehavior(IGuiNodeBehavior* listener) = 0;
    // Shows the text from the start and starts the loop again.
    virtual void setText(const std::string& text) = 0;
    // The text node's text; null without a text node.
    virtual const char* getText() const = 0;
    virtual IGuiTextNode* getTextNode() const = 0;
    // Pause freezes the loop where it is; resume continues it; restart
    // begins it again from the wait at the start.
    virtual void resume() = 0;
    virtual void pause() = 0;
    virtual void restart() = 0;
};

} // namespace tvn::gui
