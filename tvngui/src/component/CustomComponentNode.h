#pragma once
// A plain component: what a layout file's "ComponentNode" element makes. The
// game gives it its behaviour through listeners; typed queries find it as
// the Custom kind. On top of the component base it offers two independent
// facilities:
// - a focus group: buttons and scroll views walked by pad input in list
//   order or by their places on the screen, the decide key clicking the
//   current one (CustomComponentNode_focus.cpp);
// - a reveal mask: the component shrinks to its "mask_unit" child's
//   rectangle, clipping its children, and grows back to its full rectangle
//   along a sine ease (CustomComponentNode_mask.cpp).
//
// Sections: construction and casts; the public face; input; the mask.
#include <cstdint>
#include <memory>
#include <vector>

#include "ComponentInputHandler.h"
#include "ComponentNode.h"
#include "GuiListenerList.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "IGuiComponent.h"
#include "IGuiCustomComponentBehavior.h"

namespace tvn::gui {

class CustomComponentNode : public ComponentNode, public IGuiComponent {
public:
    // The manager's event list the group's input entry joins.
    static constexpr std::int32_t kInputList = 8;
    // enableInput's mask bits (the others choose the navigation keys).
    static constexpr std::uint32_t kInputGeometry = 0x10u;
    static constexpr std::uint32_t kInputFourthButton = 0x100u;
    static constexpr std::uint32_t kInputThirdButton = 0x200u;
    static constexpr std::uint32_t kInputNoDecide = 0x400u;
    static constexpr std::uint32_t kInputRawHeld = 0x100000u;
    static constexpr std::uint32_t kInputDistanceLimits = 0x80000000u;
    // Distance limits of geometric steps, times the widget scale.
    static constexpr float kLimitOverall = 410.0f;
    static constexpr float kLimitColumn = 140.0f;
    static constexpr float kLimitLateral = 90.0f;
    // Seconds a reveal takes when started with 0.
    static constexpr float kDefaultMaskDuration = 0.5f;

    // The mask's ways of growing back.
    enum class MaskMode : std::int32_t { None, Width, WidthLeftward, Height, HeightUpward };

    // --- Construction and casts -----------------------------------------------
    CustomComponentNode(GuiWidget* owner, GuiNode* parent);
    // Leaves the manager's input list.
    ~CustomComponentNode() override;
    CustomComponentNode(const CustomComponentNode&) = delete;
    CustomComponentNode& operator=(const CustomComponentNode&) = delete;

    IGuiComponent* asComponentFace() override { return this; }
    CustomComponentNode* asCustomComponent() override { return this; }
    // A copy of the node only: no items, listeners or mask.
    GuiNode* clone(GuiNode* parent) const override;

    // --- IGuiComponent ------------------------------------------------------------
    // The node behaviours of the component base keep their names.
    using ComponentNode::addListener;
    using ComponentNode::removeListener;
    void addListener(IGuiCustomComponentBehavior* listener) override { listeners_.add(listener); }
    void removeListener(IGuiCustomComponentBehavior* listener) override { listeners_.remove(listener); }
    void addItem(IGuiNode* node, const orlet::OlQID& tag) override;
    void addItemsByTag(const orlet::OlQID& tag) override;
    void clearItems() override;
    std::int32_t getCurrentIndex() const override { return currentIndex_; }
    void selectItem(IGuiNode* element) override;
    void setCurrentIndex(std::int32_t index) override { currentIndex_ = index; }
    std::int32_t getItemCount() const override { return static_cast<std::int32_t>(items_.size()); }
    IGuiNode* getItem(std::int32_t index) const override;
    void removeItem(IGuiNode* element) override;
    std::int32_t findItemByTag(const orlet::OlQID& tag) const override;
    void clickItem(std::int32_t index) override;
    void setupMask() override;
    void startMask(float duration) override;
    bool isMaskFinished() const override;

    // --- Input (CustomComponentNode_focus.cpp) ---------------------------------------
    // With at least one item: joins the manager's list 8 and keeps `mask`;
    // without items nothing happens.
    void enableInput(std::uint32_t mask) override;
    void disableInput() override;
    // The key dispatch's call: `held`, `pressed` and `repeated` are the
    // frame's held, newly pressed and pressed-or-repeated keys. True when
    // the group took the input.
    bool onInput(GuiNode* element, std::uint32_t held, std::uint32_t pressed, std::uint32_t repeated);
    IGuiEventListener* getInputHandler() { return &inputHandler_; }
    std::uint32_t getInputMask() const { return inputMask_; }

    // --- Mask (CustomComponentNode_mask.cpp) -----------------------------------------
    // MaskMode::None also without a mask.
    MaskMode getMaskMode() const;

protected:
    // Runs the mask animation.
    void onUpdate(float dt) override;

private:
    struct Item {
        // What stands for the item on screen and its geometry.
        GuiNode* element = nullptr;
        // The button or scroll view the item is: a decide clicks a button.
        ComponentNode* target = nullptr;
    };
    struct SavedChild {
        GuiNode* child = nullptr;
        Pair position{};
        Pair size{};
    };
    enum class MaskState : std::int32_t { Idle, Running, Done };
    struct Mask {
        MaskMode mode = MaskMode::None;
        Pair position{};
        Pair size{};
        float from = 0.0f;
        float to = 0.0f;
        float elapsed = 0.0f;
        float duration = kDefaultMaskDuration;
        MaskState state = MaskState::Idle;
        // The component (and, for the leftward and upward modes, its
        // children) stands shrunk until the reveal ends.
        bool shrunk = false;
        std::vector<SavedChild> children;
    };

    bool handleInput(GuiNode* element, std::uint32_t held, std::uint32_t pressed, std::uint32_t repeated,
                     std::uint32_t released);
    using InputHandler = ComponentInputHandler<CustomComponentNode, &CustomComponentNode::handleInput>;

    // --- Items (CustomComponentNode.cpp) ---------------------------------------------
    // The item at `index`, or null when the index names none: every use of
    // the current index goes through here.
    const Item* itemAt(std::int32_t index) const;
    // Joins the button's or scroll view's hit area and appends the item;
    // false when `candidate` is neither or has no hit area.
    bool join(GuiNode* element, GuiNode* candidate, bool buttonsOnly);

    // --- Input (CustomComponentNode_focus.cpp) ---------------------------------------
    std::uint32_t decideBit() const;
    // Asks the listeners in turn until one consumes; true then.
    template <class Call>
    bool askListeners(Call call) const;
    // The next item chosen by the pressed direction; `taken` once the
    // input is the group's.
    std::int32_t navigateByGeometry(GuiNode* element, std::uint32_t repeated, bool& taken) const;
    std::int32_t navigateInOrder(GuiNode* element, std::uint32_t repeated, bool& taken) const;
    // The nearest visible item below (step −1) or above (+1) the current.
    std::int32_t nextVisible(std::int32_t step) const;
    void changeFocus(GuiNode* element, std::int32_t index);

    // --- Mask (CustomComponentNode_mask.cpp) -----------------------------------------
    // Puts the component and its saved children back as they were saved.
    void restoreMaskRectangles();
    void applyMaskValue(float value);

    GuiListenerList<IGuiCustomComponentBehavior> listeners_;
    std::vector<Item> items_;
    std::unique_ptr<Mask> mask_;
    std::int32_t currentIndex_ = 0;
    std::uint32_t inputMask_ = 0;
    InputHandler inputHandler_{*this};
};

} // namespace tvn::gui
