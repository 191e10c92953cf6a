#pragma once
// The public face of a text field: the text it shows, and what the text
// dialog it opens on a click is given.
#include <cstdint>
#include <functional>
#include <string>

#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiInputTextBehavior;

class IGuiInputTextComponent : public virtual GuiInterface {
public:
    // Handed to each dialog the field opens, which keeps it for the menu.
    using Callback = std::function<void(IGuiInputTextComponent*)>;

    // Held once, called in registration order; not owned.
    virtual void addBehavior(IGuiInputTextBehavior* listener) = 0;
    virtual void removeBehavior(IGuiInputTextBehavior* listener) = 0;
    // The field's input switch, then the node's enabled flag.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isInputEnabled() const = 0;
    // Plays "off" when switched on, "disable" when switched off.
    virtual void setInputEnabled(bool enabled) = 0;
    virtual void setTitle(const std::string& title) = 0;
    // Shown in the text node, as one "*" a character when masked.
    virtual void setText(const std::string& text) = 0;
    virtual const std::string& getText() const = 0;
    // Handed to the dialog unchanged.
    virtual void setDialogMode(std::int32_t mode) = 0;
    // In bytes of UTF-8.
    virtual void setMaxLength(std::int32_t length) = 0;
    // The dialog's option bits 1, 2, 4, 8 and 32.
    virtual void setOption1(bool on) = 0;
    virtual void setOption2(bool on) = 0;
    virtual void setCallback(Callback callback) = 0;
    virtual void setOption4(bool on) = 0;
    virtual void setOption32(bool on) = 0;
    virtual void setOption8(bool on) = 0;
    // Option bit 16: the dialog hides what is typed and the field shows "*".
    virtual void setMasked(bool masked) = 0;
    virtual std::string getTitleBind() const = 0;
    virtual void setTitleBind(const std::string& binding) = 0;
};

} // namespace tvn::gui
