#include "tvn/gui/InputTextComponentNode.h"

#include "tvn/gui/GuiInputDialog.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/TextNode.h"

namespace tvn::gui {
namespace {

// One '*' a character: UTF-8 continuation bytes start with the bits 10.
std::string maskOf(const std::string& text)
{
    std::string masked;
    for (const char byte : text) {
        if ((static_cast<unsigned char>(byte) & 0xC0u) != 0x80u) {
            masked += '*';
        }
    }
    return masked;
}

} // namespace

InputTextComponentNode::InputTextComponentNode(GuiWidget* owner, GuiNode* parent) : ComponentNode(owner, parent) {}

InputTextComponentNode::~InputTextComponentNode() = default;

const GutElement* InputTextComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = ComponentNode::loadLayout(element);
    if (getOwner() == nullptr) {
        return stop;
    }
    if (const GutElement* textName = element.findChild(gutKey("TextName"))) {
        textName_ = getOwner()->readQID(*textName);
    }
    return stop;
}

GuiNode* InputTextComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new InputTextComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void InputTextComponentNode::copyFrom(const GuiNode& source)
{
    ComponentNode::copyFrom(source);
    // The casts are queries; the source is not changed.
    if (const auto* inputText = const_cast<GuiNode&>(source).asInputTextComponent()) {
        textName_ = inputText->textName_;
        maxLength_ = inputText->maxLength_;
        masked_ = inputText->masked_;
    }
}

void InputTextComponentNode::setText(const std::string& text)
{
    text_ = text;
    // Found by name each time, so that a copy shows its text in its own copy
    // of the text node.
    GuiNode* child = isZeroId(textName_) ? nullptr : findChildByKey(textName_);
    TextNode* textNode = child != nullptr ? child->asTextNode() : nullptr;
    if (textNode != nullptr) {
        textNode->setText(masked_ ? maskOf(text_) : text_);
    }
}

void InputTextComponentNode::onClicked()
{
    if (dialog_ != nullptr) {
        return;
    }
    setMenusInputEnabled(false);
    dialog_ = std::make_unique<GuiInputDialog>();
    const std::int32_t flags = masked_ ? GuiInputDialog::kPasswordFlag : 0;
    // A dialog that fails to open has already answered (0, "") and reports
    // itself closed, so the next update turns the input back on.
    dialog_->open(
        text_, title_, maxLength_, 0,
        [this](std::int32_t code, const std::string& text) {
            if (code == 1) {
                setText(text);
            }
        },
        flags);
}

void InputTextComponentNode::onUpdate(float /*dt*/)
{
    if (dialog_ == nullptr || dialog_->isOpen()) {
        return;
    }
    dialog_.reset();
    setMenusInputEnabled(true);
}

void InputTextComponentNode::setMenusInputEnabled(bool enable) const
{
    GuiManager* manager = getOwner() != nullptr ? getOwner()->getManager() : nullptr;
    if (manager != nullptr) {
        manager->setAllMenusInputEnabled(enable);
    }
}

} // namespace tvn::gui
