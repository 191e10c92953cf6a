#pragma once
// A text node: a node that shows one string of text.
//
// Stand-in: the text layer (fonts, measuring, drawing) plugs in here. The
// node keeps the text it was given, its code, its colour and the size its
// laid-out text takes; until the font layer measures text, that size is what
// the last setContentSize gave (0 × 0 at first), and set-text reports
// nothing through its two out values.
#include <array>
#include <cstdint>
#include <string>

#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiTextNode.h"

namespace tvn::gui {

class TextNode : public GuiNode, public IGuiTextNode {
public:
    explicit TextNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr) : GuiNode(owner, parent) {}

    std::int32_t getKind() const override { return kKindNumberText; }
    IGuiTextNode* asTextFace() override { return this; }
    TextNode* asTextNode() override { return this; }

    // Sets the text and lays it out; the out values may be null.
    void setText(const std::string& text, std::int32_t* outFirst = nullptr, std::int32_t* outSecond = nullptr);
    const std::string& getText() const { return text_; }

    // The measured size of the laid-out text; `ignoreWidgetScale` leaves the
    // widget's scale out of it.
    void getContentSize(float& width, float& height, bool ignoreWidgetScale) const;
    void setContentSize(float width, float height) { contentSize_ = {width, height}; }
    using GuiNode::getContentSize;

    std::array<float, 2> getMeasuredSize() const override { return contentSize_; }
    std::int32_t getCode() const override { return code_; }
    void setCode(std::int32_t code) { code_ = code; }
    void setTextColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) override { color_ = {r, g, b}; }
    // Stand-in: the text node's measuring plugs in here; until the font
    // layer lays text out, every text measures 0 x 0.
    void measureTextWithRules(const std::string& text, float& width, float& height, bool ignoreWidgetScale) override;
    const std::array<std::uint8_t, 3>& getColor() const { return color_; }

    // Stand-in: the text layer's direct binding of a system string and its
    // font size plug in here; until then the node keeps what it was given.
    void bindTextKey(const orlet::OlQID& key) { textKey_ = key; }
    const orlet::OlQID& getTextKey() const { return textKey_; }
    void setFontSize(std::int32_t size) { fontSize_ = size; }
    std::int32_t getFontSize() const { return fontSize_; }
    // Sets the text to be typed out again, one character every `interval`
    // seconds. Stand-in: the text layer's text animation plugs in here;
    // until then the text is set at once and the interval kept.
    void setTextWithInterval(const std::string& text, float interval);
    float getTextInterval() const { return textInterval_; }

    // Stand-in: the text layer's mode switch plugs in here (the log calls it
    // with 0 right after giving a line its text); until then it is kept.
    void setTextMode(std::int32_t mode) { textMode_ = mode; }
    std::int32_t getTextMode() const { return textMode_; }

    // Where the text sits in the node, in the nine-cell order of the text
    // layer: 0, 3 and 6 are the left column (top, middle, bottom). Stand-in:
    // the text layer's alignment plugs in here; until then it is kept.
    void setAlignment(std::int32_t alignment) { alignment_ = alignment; }
    std::int32_t getAlignment() const { return alignment_; }

    GuiNode* clone(GuiNode* parent) const override;
    void copyFrom(const GuiNode& source) override;

private:
    std::string text_;
    Pair contentSize_{0.0f, 0.0f};
    std::int32_t code_ = 0;
    std::array<std::uint8_t, 3> color_{0, 0, 0};
    orlet::OlQID textKey_;
    std::int32_t fontSize_ = 0;
    float textInterval_ = 0.0f;
    std::int32_t textMode_ = 0;
    std::int32_t alignment_ = 0;
};

} // namespace tvn::gui
