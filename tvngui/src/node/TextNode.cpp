#include "tvn/gui/TextNode.h"

namespace tvn::gui {

void TextNode::setText(const std::string& text, std::int32_t* /*outFirst*/, std::int32_t* /*outSecond*/)
{
    text_ = text;
}

void TextNode::setTextWithInterval(const std::string& text, float interval)
{
    setText(text);
    textInterval_ = interval;
}

void TextNode::getContentSize(float& width, float& height, bool /*ignoreWidgetScale*/) const
{
    width = contentSize_[0];
    height = contentSize_[1];
}

void TextNode::measureTextWithRules(const std::string& /*text*/, float& width, float& height,
                                    bool /*ignoreWidgetScale*/)
{
    width = 0.0f;
    height = 0.0f;
}

GuiNode* TextNode::clone(GuiNode* parent) const
{
    auto* copy = new TextNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

void TextNode::copyFrom(const GuiNode& source)
{
    GuiNode::copyFrom(source);
    if (const TextNode* text = const_cast<GuiNode&>(source).asTextNode()) {
        text_ = text->text_;
        contentSize_ = text->contentSize_;
        code_ = text->code_;
        color_ = text->color_;
        alignment_ = text->alignment_;
    }
}

} // namespace tvn::gui
