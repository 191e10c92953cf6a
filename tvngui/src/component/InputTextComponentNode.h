#pragma once
// A text field: shows its text through a child text node and, when its
// child hit area is clicked, lets the player edit the text in the desktop
// text dialog. While the dialog is open no menu but the resident ones takes
// input; when it returns, a confirmed text replaces the field's and the
// listeners hear the outcome. The hit area's events play the usual state
// labels and log one info line each.
#include <cstdint>
#include <memory>
#include <string>

#include "ComponentNode.h"
#include "../base/GuiListenerList.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "tvn/gui/GuiNodeFaces.h"

namespace tvn::gui {

class GuiInputDialog;
class TextNode;

class InputTextComponentNode : public ComponentNode, public IGuiInputTextComponent, public IGuiCollisionBehavior {
public:
    // What the dialog is given when none is set.
    static constexpr std::int32_t kDefaultMaxLength = 100;
    static constexpr const char* kDefaultTitle = "input text";

    InputTextComponentNode(GuiWidget* owner, GuiNode* parent);
    // Leaves the hit area's and the timeline's listeners; an open dialog is
    // closed without a result and the menus take input again.
    ~InputTextComponentNode() override;

    // --- Node ------------------------------------------------------------------
    std::int32_t getKind() const override { return kKindNumberInputText; }
    IGuiInputTextComponent* asInputTextFace() override { return this; }
    InputTextComponentNode* asInputTextComponent() override { return this; }
    // The component's load, then TextName, CollisionName, StringCount,
    // Shortcut and TitleBind.
    const GutElement* loadLayout(const GutElement& element) override;
    // The component's reload, then the same without the two names.
    const GutElement* reloadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // From another field also its nodes (found again by name), its maximum
    // length, options and mask; not its text, listeners or an open dialog.
    void copyFrom(const GuiNode& source) override;

    // --- IGuiInputTextComponent -----------------------------------------------------
    void addBehavior(IGuiInputTextBehavior* listener) override { listeners_.add(listener); }
    void removeBehavior(IGuiInputTextBehavior* listener) override { listeners_.remove(listener); }
    void setEnabled(bool enabled) override;
    bool isInputEnabled() const override { return enabled_; }
    void setInputEnabled(bool enabled) override;
    void setTitle(const std::string& title) override { title_ = title; }
    void setText(const std::string& text) override;
    const std::string& getText() const override { return text_; }
    void setDialogMode(std::int32_t mode) override { dialogMode_ = mode; }
    void setMaxLength(std::int32_t length) override { maxLength_ = length; }
    void setOption1(bool on) override { option1_ = on; }
    void setOption2(bool on) override { option2_ = on; }
    void setCallback(Callback callback) override;
    void setOption4(bool on) override { option4_ = on; }
    void setOption32(bool on) override { option32_ = on; }
    void setOption8(bool on) override { option8_ = on; }
    void setMasked(bool masked) override { masked_ = masked; }
    std::string getTitleBind() const override { return titleBind_; }
    void setTitleBind(const std::string& binding) override { titleBind_ = binding; }

    // --- IGuiCollisionBehavior: what the hit area reports ---------------------------
    void onDown(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onUp(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    // Opens the dialog when the field is enabled and none is open.
    void onClicked(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onOut(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onIn(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onCancel(CollisionNode* node) override;

    // --- State -------------------------------------------------------------------------
    const std::string& getTitle() const { return title_; }
    std::int32_t getMaxLength() const { return maxLength_; }
    bool isMasked() const { return masked_; }
    // The dialog's option bits: 1, 2, 4, 8, 16 (masked), 32.
    std::int32_t getOptionBits() const;
    // From the dialog's opening until the first update after it closed.
    bool isDialogOpen() const { return dialog_ != nullptr; }
    TextNode* getTextNode() const { return textNode_; }

protected:
    // Joins the hit area's and the timeline's listeners.
    void onRelayoutDone() override;
    // Deletes a dialog that has closed and gives the menus their input back.
    void onUpdate(float dt) override;
    // A closing menu updates the field no more: an open dialog ends here,
    // without a result.
    void onCloseStartFirst() override;

private:
    void readProperties(const GutElement& element, bool withNames);
    void openDialog();
    // The dialog returned: (confirmed, entered text).
    void finishDialog(bool confirmed, const std::string& text);
    // Closes the window when it is still open and gives the menus their
    // input back; nothing without a dialog.
    void endDialog();
    void setMenusInputEnabled(bool enable) const;
    void playLook(GuiLabel label);
    void logEvent(const char* event) const;

    GuiListenerList<IGuiInputTextBehavior> listeners_;
    std::string text_;
    std::string title_{kDefaultTitle};
    std::string titleBind_;
    // A direct child, destroyed with the child list; the hit area is the
    // component's own (getCollisionNode).
    TextNode* textNode_ = nullptr;
    std::unique_ptr<GuiInputDialog> dialog_;
    // An update saw the dialog closed; the next one deletes it.
    bool dialogClosed_ = false;
    Callback callback_;
    std::int32_t maxLength_ = kDefaultMaxLength;
    std::int32_t dialogMode_ = 1;
    bool enabled_ = true;
    bool option1_ = false;
    bool option2_ = false;
    bool option4_ = false;
    bool option8_ = false;
    bool masked_ = false;
    bool option32_ = false;
};

} // namespace tvn::gui
