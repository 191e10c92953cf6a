#pragma once
// A text node: a node that shows one string of text.
//
// Stand-in: the text layer (fonts, measuring, drawing) plugs in here. The
// node keeps the text it was given and the size its laid-out text takes;
// until the font layer measures text, that size is what the last
// setContentSize gave (0 × 0 at first), and set-text reports nothing through
// its two out values.
#include <cstdint>
#include <string>

#include "tvn/gui/GuiNode.h"

namespace tvn::gui {

class TextNode : public GuiNode {
public:
    TextNode(GuiWidget* owner, GuiNode* parent) : GuiNode(owner, parent) {}

    std::int32_t getKind() const override { return kKindNumberText; }
    void* queryKind(GuiNodeKind kind) override { return kind == GuiNodeKind::Text ? this : GuiNode::queryKind(kind); }

    // Sets the text and lays it out; the out values may be null.
    void setText(const std::string& text, std::int32_t* outFirst = nullptr, std::int32_t* outSecond = nullptr);
    const std::string& getText() const { return text_; }

    // The measured size of the laid-out text; `ignoreWidgetScale` leaves the
    // widget's scale out of it.
    void getContentSize(float& width, float& height, bool ignoreWidgetScale) const;
    void setContentSize(float width, float height) { contentSize_ = {width, height}; }

    GuiNode* clone(GuiNode* parent) const override;
    void copyFrom(const GuiNode& source) override;

private:
    std::string text_;
    Pair contentSize_{0.0f, 0.0f};
};

} // namespace tvn::gui
