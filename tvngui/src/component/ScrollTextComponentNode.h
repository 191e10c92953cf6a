#pragma once
// A marquee: a component that shows one line through a child text node and,
// when the text is wider than the component, loops it to the left: a wait at
// x = 0, a move until x = -text width, a jump to x = component width and a
// move back to 0. A text that fits stays still. Element type
// "ScrollTextComponentNode", kind 29.
#include <cstdint>
#include <string>

#include "ComponentNode.h"
#include "IGuiScrollTextComponent.h"

namespace tvn::gui {

class TextNode;

class ScrollTextComponentNode : public ComponentNode, public IGuiScrollTextComponent {
public:
    // Arm, wait at the start, move, still (the text fits).
    enum State : std::int32_t { kArm = 0, kWait = 1, kMove = 2, kStill = 3 };
    // Direction: only "LEFT" is known, and the text always moves left.
    static constexpr std::int32_t kDirectionLeft = 0;

    ScrollTextComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

    std::int32_t getKind() const override { return kKindNumberScrollText; }
    IGuiScrollTextComponent* asScrollTextFace() override { return this; }
    ScrollTextComponentNode* asScrollTextComponent() override { return this; }

    // The component's load, then TextName (a direct text child: its IsFit
    // goes off and it takes the component's size), Direction, Speed and
    // Wait.
    const GutElement* loadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // From a scroll text also speed, wait and direction, and the text node
    // found again among this node's children by the source's one's name.
    void copyFrom(const GuiNode& source) override;

    // IGuiScrollTextComponent.
    void addBehavior(IGuiNodeBehavior* listener) override { addListener(listener); }
    void removeBehavior(IGuiNodeBehavior* listener) override { removeListener(listener); }
    void setText(const std::string& text) override;
    const char* getText() const override;
    IGuiTextNode* getTextNode() const override;
    void resume() override { playing_ = true; }
    void pause() override { playing_ = false; }
    void restart() override { state_ = kArm; }

    TextNode* getTextNodeChild() const { return textNode_; }
    float getSpeed() const { return speed_; }
    float getWait() const { return wait_; }
    std::int32_t getDirection() const { return direction_; }
    std::int32_t getState() const { return state_; }
    bool isPlaying() const { return playing_; }
    bool isScrollNeeded() const { return scrollNeeded_; }

protected:
    // Takes a text the text node brought from its layout in the first
    // frame, then runs one step of the loop.
    void onUpdate(float dt) override;

private:
    // A direct child, destroyed with the child list.
    TextNode* textNode_ = nullptr;
    float speed_ = 100.0f;
    float wait_ = 5.0f;
    float elapsed_ = 0.0f;
    float endPosition_ = 0.0f;
    float position_ = 0.0f;
    // Minus the text width when the text is wider than the component.
    float overflow_ = 0.0f;
    // The component's width: where the text comes back in.
    float startPosition_ = 0.0f;
    std::int32_t state_ = kArm;
    std::int32_t direction_ = kDirectionLeft;
    bool playing_ = true;
    bool scrollNeeded_ = false;
    bool textTaken_ = false;
};

} // namespace tvn::gui
