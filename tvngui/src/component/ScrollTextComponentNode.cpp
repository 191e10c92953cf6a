/*
 * Measures a text and moves its text node frame by frame. setText() derives overflow_,
 * startPosition_ and scrollNeeded_ from the widths and re-arms the loop; onUpdate() then steps the
 * state machine on those values. A text that came with the layout takes the same way through
 * setText() once, so both kinds are measured alike.
 */
#include "ScrollTextComponentNode.h"

#include <cstring>

#include "../gut/GutDocument.h"
#include "../node/TextNode.h"

namespace tvn::gui {
namespace {

// The direct child of `scrollText` named `name` when it is a text node.
TextNode* scrollTextChild(const GuiNode& scrollText, const orlet::OlQID& name)
{
    GuiNode* child = scrollText.findChildByKey(name);
    return child != nullptr ? child->asTextNode() : nullptr;
}

} // namespace

const GutElement* ScrollTextComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    if (const orlet::OlQID name = readNameProperty(element, "TextName"); !isZeroId(name)) {
        // A name that finds no text child clears textNode_; the setters and the update cope with
        // null.
        textNode_ = scrollTextChild(*this, name);
        if (textNode_ != nullptr) {
            // The scroll text sizes the text node itself from now on.
            textNode_->setFit(false);
            textNode_->setSize(getSize()[0], getSize()[1]);
        }
    }
    if (const GutElement* direction = element.findChild(gutKey("Direction"))) {
        if (std::strcmp(direction->getString(), "LEFT") == 0) {
            direction_ = kDirectionLeft;
        }
    }
    if (const GutElement* speed = element.findChild(gutKey("Speed"))) {
        speed_ = speed->getFloat(100.0f);
    }
    if (const GutElement* wait = element.findChild(gutKey("Wait"))) {
        wait_ = wait->getFloat(5.0f);
    }
    return stop;
}

GuiNode* ScrollTextComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new ScrollTextComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void ScrollTextComponentNode::copyFrom(const GuiNode& source)
{
    ComponentNode::copyFrom(source);
    // The cast is a query.
    const ScrollTextComponentNode* scrollText = const_cast<GuiNode&>(source).asScrollTextComponent();
    if (scrollText == nullptr || scrollText == this) {
        return;
    }
    // The children were rebuilt from the source's, so the old text node is
    // gone whatever the source had.
    textNode_ = scrollText->textNode_ != nullptr ? scrollTextChild(*this, scrollText->textNode_->getName()) : nullptr;
    // The measures, the loop state and textTaken_ are not copied. A fresh clone starts with
    // textTaken_ false, so its first update measures the text its own node holds.
    speed_ = scrollText->speed_;
    wait_ = scrollText->wait_;
    direction_ = scrollText->direction_;
}

void ScrollTextComponentNode::setText(const std::string& text)
{
    // Set even without a text node, so that a text given before the first update is not replaced
    // by the layout's.
    textTaken_ = true;
    if (textNode_ == nullptr) {
        return;
    }
    textNode_->setText(text);
    // Arming and waiting change only fields, not the node, so a text set in mid-move would
    // otherwise wait where the old one stood.
    textNode_->setPosition(0.0f, textNode_->getPosition()[1]);
    float textWidth = 0.0f;
    float textHeight = 0.0f;
    textNode_->getContentSize(textWidth, textHeight, false);
    textNode_->setSize(textWidth, textNode_->getSize()[1]);
    // With a component 200 wide and a text 300 wide, overflow_ is -300 and startPosition_ 200: the
    // text runs from 0 to -300, reappears at 200 and runs back to 0.
    overflow_ = -textWidth;
    scrollNeeded_ = true;
    startPosition_ = getSize()[0];
    // Strictly wider: a text exactly as wide as the component scrolls.
    if (getSize()[0] > textWidth) {
        textNode_->setSize(getSize()[0], textNode_->getSize()[1]);
        overflow_ = 0.0f;
        scrollNeeded_ = false;
    }
    restart();
}

const char* ScrollTextComponentNode::getText() const
{
    return textNode_ != nullptr ? textNode_->getText().c_str() : nullptr;
}

IGuiTextNode* ScrollTextComponentNode::getTextNode() const
{
    return textNode_;
}

void ScrollTextComponentNode::onUpdate(float dt)
{
    if (!textTaken_ && textNode_ != nullptr) {
        if (!textNode_->getText().empty()) {
            // Copied first, because setText() writes to the very node this string comes from.
            const std::string layoutText = textNode_->getText();
            setText(layoutText);
        } else {
            textTaken_ = true;
        }
    }
    if (!playing_ || !scrollNeeded_) {
        return;
    }
    switch (state_) {
    case kArm:
        // A text that fits was already stopped by scrollNeeded_, so zero arrives here only when
        // the text has no width and the component none to spare. The state then holds until
        // restart().
        if (overflow_ == 0.0f) {
            state_ = kStill;
            return;
        }
        endPosition_ = overflow_;
        position_ = 0.0f;
        elapsed_ = 0.0f;
        state_ = kWait;
        return;
    case kWait:
        elapsed_ += dt;
        if (elapsed_ >= wait_) {
            elapsed_ = 0.0f;
            state_ = kMove;
        }
        return;
    case kMove:
        position_ -= dt * speed_;
        if (position_ <= endPosition_) {
            position_ = endPosition_;
            // endPosition_ also tells the two legs apart: non-zero on the way out, zero on the way
            // back. Arming sets it to overflow_ again for the next round.
            if (endPosition_ != 0.0f) {
                // Out at the left edge: back in from the right one.
                endPosition_ = 0.0f;
                position_ = startPosition_;
            } else {
                state_ = kArm;
            }
        }
        textNode_->setPosition(position_, textNode_->getPosition()[1]);
        return;
    default:
        return;
    }
}

} // namespace tvn::gui
