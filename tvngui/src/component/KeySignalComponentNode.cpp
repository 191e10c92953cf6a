/*
 * Keeps an input prompt in step with the current input device. Loading or copying fills a slot for
 * each pad and one for the keyboard with direct children found by name. Once layout is done, and
 * again on each pre-update, the device type is polled; a change switches which child is shown and
 * then notifies the listeners. Measuring a prompt is separate: it depends on the device type
 * passed in, not on the one shown.
 */
#include "KeySignalComponentNode.h"

#include <algorithm>
#include <string>

#include "tvn/gui/GuiServices.h"
#include "../gut/GutDocument.h"
#include "../node/TextNode.h"

namespace tvn::gui {
namespace {

// The layout keys of pads 1 to 6.
constexpr std::array<const char*, KeySignalComponentNode::kPadCount> kPadKeys{
    "PadName", "PadName2", "PadName3", "PadName4", "PadName5", "PadName6",
};

// Null is accepted because a layout need not name a child for every device.
void showAtOnce(GuiNode* node, bool shown)
{
    if (node == nullptr) {
        return;
    }
    if (shown) {
        node->show(true);
    } else {
        node->hide(true);
    }
}

// A text laid out from the left (alignments 0, 3 and 6: top, middle and
// bottom of the left column) reaches as far as its text, not its node.
GuiNode::Pair extentSize(GuiNode& child)
{
    if (TextNode* text = child.asTextNode()) {
        const std::int32_t alignment = text->getAlignment();
        if (alignment == 0 || alignment == 3 || alignment == 6) {
            GuiNode::Pair size{0.0f, 0.0f};
            text->getContentSize(size[0], size[1], false);
            return size;
        }
    }
    return child.getSize();
}

// Grows the caller's width and height to the farthest right and bottom edges among the node's
// direct children. It never shrinks them, so calls for several nodes add up to one common extent.
// A null node leaves both as they are.
void extendByChildren(const GuiNode* node, float& width, float& height)
{
    if (node == nullptr) {
        return;
    }
    for (GuiNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (child->isExcludedFromExtent()) {
            continue;
        }
        const GuiNode::Pair& position = child->getPosition();
        const GuiNode::Pair size = extentSize(*child);
        // Children at x 10 with width 50 and at x 40 with width 30 give max(60, 70) = 70.
        width = std::max(width, position[0] + size[0]);
        height = std::max(height, position[1] + size[1]);
    }
}

} // namespace

const GutElement* KeySignalComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    // A given name replaces the slot with whatever the lookup returns; an empty or missing one
    // leaves it alone.
    auto take = [this, &element](const char* key, GuiNode*& slot) {
        if (const orlet::OlQID name = readNameProperty(element, key); !isZeroId(name)) {
            slot = findChildByKey(name);
        }
    };
    for (std::size_t i = 0; i < kPadCount; ++i) {
        take(kPadKeys[i], pads_[i]);
    }
    take("KeyName", keyboard_);
    return stop;
}

GuiNode* KeySignalComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new KeySignalComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void KeySignalComponentNode::copyFrom(const GuiNode& source)
{
    if (&source == this) {
        return;
    }
    ComponentNode::copyFrom(source);
    // The cast is a query; it changes nothing.
    const KeySignalComponentNode* signal = const_cast<GuiNode&>(source).asKeySignalComponent();
    if (signal == nullptr) {
        return;
    }
    // The children were rebuilt as copies: each is found again by name.
    auto sameNamed = [this](const GuiNode* sourceChild) {
        return sourceChild != nullptr ? findChildByKey(sourceChild->getName()) : nullptr;
    };
    for (std::size_t i = 0; i < kPadCount; ++i) {
        pads_[i] = sameNamed(signal->pads_[i]);
    }
    keyboard_ = sameNamed(signal->keyboard_);
}

GuiNode* KeySignalComponentNode::getPadNode(std::int32_t pad) const
{
    // Pads count from 1 and the array from 0, so pad 6 is slot 5; 0 and 7 give null.
    return pad >= 1 && pad <= static_cast<std::int32_t>(kPadCount) ? pads_[static_cast<std::size_t>(pad - 1)] : nullptr;
}

std::int32_t KeySignalComponentNode::getDeviceType() const
{
    const GuiServices* manager = getGuiManager();
    return manager != nullptr ? manager->getInputDeviceType() : 0;
}

void KeySignalComponentNode::getSignalExtent(std::int32_t deviceType, float& width, float& height) const
{
    // The helper only grows these values, so they must start at zero. A type without a child
    // therefore reports 0 by 0.
    width = 0.0f;
    height = 0.0f;
    if (deviceType == kPadAndKeyboardType) {
        extendByChildren(pads_[0], width, height);
        extendByChildren(keyboard_, width, height);
    } else if (deviceType == kKeyboardType) {
        extendByChildren(keyboard_, width, height);
    } else {
        extendByChildren(getPadNode(deviceType), width, height);
    }
}

void KeySignalComponentNode::onRelayoutDone()
{
    ComponentNode::onRelayoutDone();
    for (std::size_t i = 0; i < kPadCount; ++i) {
        showAtOnce(pads_[i], i == 0);
    }
    showAtOnce(keyboard_, false);
    applyDeviceType();
}

void KeySignalComponentNode::onPreUpdate(float /*dt*/)
{
    applyDeviceType();
}

void KeySignalComponentNode::applyDeviceType()
{
    const std::int32_t type = getDeviceType();
    if (type == shownType_) {
        return;
    }
    // Stored before the listeners run, so one that asks for the shown type already gets the new
    // one.
    shownType_ = type;
    // Types beyond the keyboard switch no child; the listeners still hear
    // of them.
    if (type >= 0 && type <= static_cast<std::int32_t>(kPadCount)) {
        for (std::size_t i = 0; i < kPadCount; ++i) {
            // Type 3 shows slot 2 and hides the rest; type 0 matches no slot, so every pad is
            // hidden.
            showAtOnce(pads_[i], static_cast<std::int32_t>(i) + 1 == type);
        }
        showAtOnce(keyboard_, false);
    } else if (type == kKeyboardType) {
        showAtOnce(keyboard_, true);
        for (GuiNode* pad : pads_) {
            showAtOnce(pad, false);
        }
    }
    listeners_.forEach([this, type](IGuiKeySignalBehavior& listener) { listener.onKeySignalChanged(this, type); });
}

} // namespace tvn::gui
