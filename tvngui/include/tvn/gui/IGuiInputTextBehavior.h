#pragma once
// What a text field tells the menus listening to it. The operation has an
// empty body, so a listener overrides only what it needs.
#include <string>

namespace tvn::gui {

class IGuiNode;

class IGuiInputTextBehavior {
public:
    virtual ~IGuiInputTextBehavior() = default;

    // The text dialog returned: `text` is the field's text now (the entered
    // one when `confirmed`, else the one it had).
    virtual void onInputTextFinished(IGuiNode* /*field*/, const std::string& /*text*/, bool /*confirmed*/) {}
};

} // namespace tvn::gui
