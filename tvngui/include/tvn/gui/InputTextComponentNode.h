#pragma once
// A text field: shows its text through a child text node and, when clicked,
// lets the player edit it in the desktop text-input dialog. While the dialog
// is open no menu but the resident ones takes input.
//
// Stand-in: the input-text component plugs in here. It opens the dialog on
// a click with its text, title, maximum length and password flag, polls the
// dialog every update, shows a confirmed text in the child text node named
// by "TextName" and turns the menus' input back on once the dialog has
// closed. Its touch labels, listeners, options and the collision node's
// callbacks come with the component layer; until the touch layer reports
// clicks, whoever handles the click calls `onClicked`.
#include <cstdint>
#include <memory>
#include <string>

#include "orlet/OlQID.h"
#include "tvn/gui/ComponentNode.h"
#include "tvn/gui/GuiNodeFaces.h"

namespace tvn::gui {

class GuiInputDialog;

class InputTextComponentNode : public ComponentNode, public IGuiInputTextComponent {
public:
    InputTextComponentNode(GuiWidget* owner, GuiNode* parent);
    // An open dialog is closed without a result.
    ~InputTextComponentNode() override;

    std::int32_t getKind() const override { return kKindNumberInputText; }
    IGuiInputTextComponent* asInputTextFace() override { return this; }
    InputTextComponentNode* asInputTextComponent() override { return this; }

    // Name and Tag, then "TextName": the child text node that shows the text.
    const GutElement* loadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // From another input text also its text node's name, maximum length and
    // masked flag; not its text or an open dialog.
    void copyFrom(const GuiNode& source) override;

    // Replaces the text and shows it in the text node, as '*'s when masked.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setTitle(const std::string& title) { title_ = title; }
    void setMaxLength(std::int32_t maxLength) { maxLength_ = maxLength; }
    // The dialog hides the input and the field shows one '*' a character.
    void setMasked(bool masked) { masked_ = masked; }

    // Opens the dialog unless one is open; the menus stop taking input
    // until it has closed.
    void onClicked();
    bool isDialogOpen() const { return dialog_ != nullptr; }

protected:
    // Deletes a dialog that has closed and turns the menus' input back on.
    void onUpdate(float dt) override;

private:
    void setMenusInputEnabled(bool enable) const;

    std::string text_;
    std::string title_{"input text"};
    orlet::OlQID textName_;
    std::int32_t maxLength_ = 100;
    bool masked_ = false;
    std::unique_ptr<GuiInputDialog> dialog_;
};

} // namespace tvn::gui
