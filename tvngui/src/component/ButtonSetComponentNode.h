#pragma once
// A radio group: the toggle buttons among the direct children are its
// members, and it keeps one of them down. When a member is toggled down the
// others go up (without telling anyone), then the listeners and the
// manager's monitors hear of the new index. The pad moves the selection
// through the decide handler the set keeps in the manager's event list 3
// (4 with input flag 0x10000). In swipe mode a pressed member follows the
// finger along one direction and is clicked once dragged or flicked far
// enough that way.
#include <array>
#include <cstdint>
#include <vector>

#include "ComponentNode.h"
#include "../base/GuiListenerList.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiButtonSetComponent.h"
#include "tvn/gui/IGuiEventListener.h"

namespace tvn::gui {

class ButtonSetComponentNode : public ComponentNode,
                               public IGuiButtonBehavior,
                               public IGuiButtonSetComponent,
                               public IGuiEventListener {
public:
    // Input flags (enableInput).
    static constexpr std::uint32_t kInputWrap = 0x40;
    static constexpr std::uint32_t kInputClick = 0x800;
    static constexpr std::uint32_t kInputSecondList = 0x10000;
    // Swipe directions.
    static constexpr std::int32_t kSwipeUp = 1;
    static constexpr std::int32_t kSwipeDown = 2;
    static constexpr std::int32_t kSwipeRight = 3;
    static constexpr std::int32_t kSwipeLeft = 4;

    ButtonSetComponentNode(GuiWidget* owner, GuiNode* parent);
    // Leaves the event list and every member's listeners; the members go
    // with the child list.
    ~ButtonSetComponentNode() override;

    std::int32_t getKind() const override { return kKindNumberButtonSet; }
    IGuiButtonSetComponent* asButtonSetFace() override { return this; }
    ButtonSetComponentNode* asButtonSetComponent() override { return this; }
    GuiNode* clone(GuiNode* parent) const override;
    // Both faces name this node.
    GuiNode* getNode() override { return this; }

    // IGuiButtonSetComponent.
    void addBehavior(IGuiButtonSetBehavior* listener) override { listeners_.add(listener); }
    void removeBehavior(IGuiButtonSetBehavior* listener) override { listeners_.remove(listener); }
    std::int32_t getButtonCount() const override { return static_cast<std::int32_t>(buttons_.size()); }
    std::int32_t findSelectedIndex() const override;
    void select(std::int32_t index) override;
    void setReclickAllowed(bool allowed) override;
    void hideButton(std::int32_t index) override;
    void setTouchFilter(bool on) override;
    void setSwipeMode(bool on, std::int32_t direction, float hitFactor, float threshold) override;
    IGuiButtonComponent* getButton(std::int32_t index) const override;

    // The index the last toggle reported (-1 for none).
    std::int32_t getSelectedIndex() const { return selectedIndex_; }

    // Registers the decide handler in event list 4 with flag 0x10000, else
    // 3, and keeps the flags (0x40 wrap, 0x800 click instead of select, and
    // the manager's paging flags for the previous and next keys).
    void enableInput(std::uint32_t flags) override;
    void disableInput() override;

    // IGuiEventListener: the previous and next keys move the selection.
    void handleInput(GuiNode* node, std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat,
                     std::uint32_t release, bool& handled) override;
    GuiMenu* getMenu() override { return nullptr; }

    // IGuiButtonBehavior: toggling, and the swipe of a member pressed on
    // hover.
    void onButtonToggled(IGuiButtonComponent* button, bool down) override;
    void onButtonDown(IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x, std::int32_t y) override;
    void onButtonMove(IGuiButtonComponent* button, std::int32_t x, std::int32_t y) override;
    void onButtonOut(IGuiButtonComponent* button, std::int32_t x, std::int32_t y) override;
    void onButtonFlick(IGuiButtonComponent* button, std::int32_t direction) override;
    void onButtonClicked(IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonClickCancelled(IGuiButtonComponent* button) override;

protected:
    // Gathers the toggle members again, then the component's relayout.
    void onRelayoutDone() override;

private:
    // The member at `index` (already in range).
    GuiNode* memberNode(std::int32_t index) const;
    // Toggled by the set: enabled, or any member while the manager is
    // locked.
    bool isUsable(const IGuiButtonComponent& button) const;
    // Every kind-11 direct child; only toggle buttons unless `anyButton`.
    void gatherMembers(bool anyButton);
    // The previous or next visible member from `current`, or `current`.
    std::int32_t stepSelection(std::int32_t current, bool forward) const;
    // Swipe helpers (ButtonSetComponentNode_swipe.cpp). The member behind
    // `button` when it is pressed on hover, else null.
    static ButtonComponentNode* swipedMember(IGuiButtonComponent* button);
    // The hit area and the offset back as before the swipe; false when the
    // swipe was over already.
    bool restoreSwipe(ButtonComponentNode& button);
    // restoreSwipe, then (with `release`) the click at the centre, then "off".
    void endSwipe(ButtonComponentNode& button, bool release);
    // The flick goes the swipe's way.
    bool isSwipeFlick(std::int32_t flick) const;

    GuiListenerList<IGuiButtonSetBehavior> listeners_;
    // Faces of direct children, destroyed with the child list.
    std::vector<IGuiButtonComponent*> buttons_;
    std::int32_t swipeDirection_ = kSwipeUp;
    float swipeHitFactor_ = 1.2f;
    std::array<float, 2> savedOffset_{0.0f, 0.0f};
    std::array<std::int32_t, 2> pressPoint_{0, 0};
    // The hit area's scale and centre before the swipe widened it.
    std::array<float, 2> savedHitScale_{1.0f, 1.0f};
    std::array<float, 2> savedHitCenter_{0.0f, 0.0f};
    // 0 or below: 3 × the button's height.
    float swipeThreshold_ = 0.0f;
    std::int32_t selectedIndex_ = 0;
    std::uint32_t inputFlags_ = 0;
};

} // namespace tvn::gui
