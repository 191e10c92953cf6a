#pragma once
// The public face of a log: text lines made from a template, revealed one
// per interval at the bottom of a scrolling view.
#include <string>

#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiListItemComponent;

class IGuiLogComponent : public virtual GuiInterface {
public:
    // Appends a line made from the template with `text` in its "logtext"
    // text nodes; the line shows when its turn to be revealed comes. Null
    // before the log is laid out or without a template.
    virtual IGuiListItemComponent* addLog(const std::string& text) = 0;
    // Deletes every line, ends the pending reveals and scrolls to the top.
    virtual void clearLog() = 0;
};

} // namespace tvn::gui
