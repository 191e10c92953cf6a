#pragma once
// A text node: a node that shows one string of text. It turns its text and
// properties into a request to the manager's font manager, keeps the text
// image that comes back and draws it with its colours, effects and
// alignment.
//
// Files (tvngui/src/text): TextNode.cpp (state, interface, copy, font sets,
// rebuild triggers, dummy text, overflow report, saturation),
// TextNodeData.cpp (layout properties), TextLineBreaker.cpp (line breaking
// and ellipsis), TextNode_render.cpp (setText, requests and measuring:
// setText, measureText, measureTextWithRules, getTextSize, fitHeightToText,
// checkOverflow, getLineCount, getTextHeight, measure, widgetScale,
// resolutionFor, measureImage, getContentSize),
// TextNode_draw.cpp (onDraw, onDrawShadow).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../text/GuiFontSprite.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiTextNode.h"
#include "../text/TextEffects.h"
#include "../text/TextMeasurer.h"

namespace tvn::gui {

struct GuiFontSet;

class TextNode : public GuiNode, public IGuiTextNode, private TextMeasurer {
public:
    using Rgb = std::array<std::uint8_t, 3>;

    explicit TextNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr) : GuiNode(owner, parent) {}
    ~TextNode() override;

    GuiNode* getNode() override { return this; }
    IGuiNode* getNodeInterface() override { return this; }
    std::int32_t getKind() const override { return kKindNumberText; }
    IGuiTextNode* asTextFace() override { return this; }
    TextNode* asTextNode() override { return this; }

    // --- Node operations --------------------------------------------------------
    // Base properties, then the text properties from the first "FontName"
    // sibling on; returns that element (null when there is none).
    const GutElement* loadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // The image is not copied: the copy renders on its next setText.
    void copyFrom(const GuiNode& source) override;
    void setSaturation(bool enable, float value) override;
    // The effective opacity: own Alpha × the parent's (or the widget's).
    void updateColor() override;

    // --- IGuiTextNode, in slot order ---------------------------------------------
    void setText(const std::string& text) override;
    void setTextImage(const std::string& text, GuiFontSprite* image) override;
    const std::string& getText() const override { return text_; }
    void setColor(float r, float g, float b) override;
    void setColorBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b) override { color_ = {r, g, b}; }
    ImageRef& getTextImage() override { return image_; }
    void releaseTextImage() override;
    const orlet::OlQID& getBindDirect() const override { return bindDirect_; }
    void setBindDirect(const orlet::OlQID& id) override { bindDirect_ = id; }
    void fitHeightToText(bool wholeLines) override;
    void measureText(const std::string& text, float& width, float& height, bool ignoreWidgetScale) override;
    void getTextSize(float& width, float& height, bool ignoreWidgetScale) override;
    void setPreWrapped(bool preWrapped) override { preWrapped_ = preWrapped; }
    void setImageHidden(bool hidden) override { imageHidden_ = hidden; }
    void setSynchronous(bool synchronous) override { synchronous_ = synchronous; }
    void measureTextWithRules(const std::string& text, float& width, float& height, bool ignoreWidgetScale) override;
    void setOutlineColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) override;
    void setShadowColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) override;
    void setWrap(bool wrap) override;
    void setProhibited(bool prohibited) override { prohibited_ = prohibited; }
    std::uint8_t getFontSize() const override { return fontSize_; }
    void setFontSize(std::uint8_t size) override { fontSize_ = size; }
    void setEllipsis(bool ellipsis) override { ellipsis_ = ellipsis; }
    void getColor(float& r, float& g, float& b) const override;
    void getColorBytes(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const override;
    void setMargin(std::uint8_t x, std::uint8_t y) override;
    void setOutlineSize(std::uint8_t size) override;
    void applyFontSet(const std::string& name) override;
    std::uint8_t getFontSetIndex() const override { return fontSetIndex_; }
    void setTextTyping(const std::string& text, float interval) override;
    void finishTyping() override;
    bool isTypingFinished() const override;
    void setRubySpace(bool rubySpace) override { rubySpace_ = rubySpace; }
    float getTextHeight() override;
    void collectOverflowReport(std::vector<std::string>& lines) override;
    void checkOverflow() override;
    void getErrorTextInfo(std::vector<std::string>& out) override;
    std::uint32_t getLineCount(const char* text) override;
    using GuiNode::setBlendMode;
    void setBlendMode(std::int32_t layer, std::uint8_t mode) override;
    void setKeepLeadingSpace(bool keep) override { keepLeadingSpace_ = keep; }

    // The anchor code 0 to 8 the text sits at (no rebuild).
    void setAlignment(std::int32_t alignment) { alignment_ = alignment; }
    // Sets "FontSize" as a component's layout gives it (no rebuild).
    void setBaseFontSize(std::uint8_t size);

    // --- Line breaking and ellipsis (TextLineBreaker.cpp) --------------------------
    // The text with "\n" between the pieces that fit `maxWidth`, which may grow.
    std::string breakLines(const std::string& text, float& maxWidth, float maxHeight, bool removeLeadingSpace);
    // The text shortened to fit, ending in ". ."; `maxWidth` may grow.
    std::string addEllipsis(const std::string& text, float& maxWidth, float maxHeight);

    // --- Read-only state (drawing, tests, the property table) ----------------------
    const orlet::OlQID& getFontName() const { return fontName_; }
    const orlet::OlQID& getSubFontName() const { return subFontName_; }
    const TextEffects* getEffects() const { return effects_.get(); }
    float getOpacity() const { return opacity_; }
    float getDrawResolutionScale() const { return drawResolutionScale_; }
    std::int32_t getAlignment() const { return alignment_; }
    const Rgb& getColorBytes() const { return color_; }
    std::uint8_t getBaseFontSize() const { return baseFontSize_; }
    std::uint16_t getLineSpacing() const { return lineSpacing_; }
    std::int32_t getRenderedPixelSize() const { return renderedPixelSize_; }
    std::uint8_t getMainBlend() const { return mainBlend_; }
    std::uint8_t getShadowBlend() const { return shadowBlend_; }
    bool isBold() const { return bold_; }
    bool isItalic() const { return italic_; }
    bool isMultiLine() const { return multiLine_; }
    bool isWrap() const { return wrap_; }
    bool isFixedPitch() const { return fixedPitch_; }
    bool isGradation() const { return gradation_; }
    bool isGradationActive() const { return gradationActive_; }
    bool isIgnoreBaseLine() const { return ignoreBaseLine_; }
    bool isProhibited() const { return prohibited_; }
    bool isEllipsis() const { return ellipsis_; }
    bool isAutoAdjust() const { return autoAdjust_; }
    bool isAutoAdjustHeight() const { return autoAdjustHeight_; }
    bool isOverflowWidth() const { return overflowWidth_; }
    bool isOverflowHeight() const { return overflowHeight_; }
    // A colour through the saturation adjust (grey stays grey).
    Rgb adjustSaturation(const Rgb& color) const;

    // The measured size of the laid-out text: what the node base's content
    // size takes for a text node.
    void getContentSize(float& width, float& height, bool ignoreWidgetScale);
    using GuiNode::getContentSize;
    // Hosts without fonts (tests, fuzzing) fix the measured size here; once
    // set, getContentSize answers it instead of the fonts.
    void setContentSize(float width, float height) { fixedContentSize_ = Pair{width, height}; }

protected:
    void onUpdate(float dt) override;
    void onDraw() override;
    void onDrawShadow() override;
    void onRefresh(bool flag) override;
    void onRelayout() override;
    void onRefreshText() override;
    void onRelayoutDone() override;

private:
    friend struct TextNodeReaders;

    TextEffects& effects();
    // The font-set rows that need the effect record, in row order.
    void applyFontSetOutlines(const GuiFontSet& set);
    void applyFontSetShadow(const GuiFontSet& set);
    void applyFontSetBlur(const GuiFontSet& set);
    void rebuild();
    // Whether the owner widget's orientation matches the screen's shape.
    bool widgetMatchesScreen() const;
    // Takes the image's memory off the manager's text-image count, then
    // drops it.
    void dropImage();
    // Brings the manager's text-image count in line with the image's
    // textures, which are made on the draw side after the image arrives.
    void countImageBytes();

    // TextMeasurer: measuring for the line breaker and the ellipsis
    // (TextNode_render.cpp).
    std::array<float, 2> measure(const std::string& text, const TextMeasurer::Options& options) override;
    float widgetScale() const override;

    // Requests and drawing (TextNode_render.cpp, TextNode_draw.cpp).
    float resolutionFor(std::int32_t size) const;
    ImageRef measureImage(const std::string& text, std::int32_t size, bool rules, bool ignoreWidgetScale, bool noWrap);
    // The layout size of a measuring request (0 × 0 without an image).
    std::array<float, 2> measureLayoutSize(const std::string& text, std::int32_t size, bool rules,
                                           bool ignoreWidgetScale, bool noWrap);
    // The text with its tags converted, broken, shortened and its size
    // shrunk to fit the box, as setText and checkOverflow prepare it.
    struct PreparedText;
    PreparedText prepareText(const std::string& text, bool adjustHeight);
    // Whether the forced orientation hides the text of this node's section.
    bool isOrientationSuppressed() const;

    std::string text_;
    ImageRef image_;
    orlet::OlQID fontName_;
    orlet::OlQID subFontName_;
    orlet::OlQID bindDirect_;
    std::unique_ptr<TextEffects> effects_;
    float opacity_ = 1.0f;
    float colorAdjust_ = 0.0f;
    float widgetScaleRatio_ = 1.0f;
    float resolutionFactor_ = 1.0f;
    float drawResolutionScale_ = 1.0f;
    std::int32_t alignment_ = 0;
    Rgb color_{255, 255, 255};
    std::uint8_t fontSize_ = 100;
    std::uint8_t baseFontSize_ = 100;
    // Kept whole: a pixel size of 256 or more must not wrap and match a
    // smaller one.
    std::int32_t renderedPixelSize_ = 0;
    // What this node has added to the manager's text-image count.
    std::int64_t countedImageBytes_ = 0;
    std::uint16_t lineSpacing_ = 0;
    std::uint8_t marginX_ = 0;
    std::uint8_t marginY_ = 0;
    std::uint8_t fontSetIndex_ = 0;
    std::uint8_t mainBlend_ = 0;
    std::uint8_t outlineBlend_ = 0;
    std::uint8_t blurBlend_ = 0;
    std::uint8_t shadowBlend_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    bool multiLine_ = false;
    bool wrap_ = false;
    bool fixedPitch_ = false;
    bool gradationActive_ = false;
    bool preWrapped_ = false;
    bool colorCoded_ = false;
    bool ignoreBaseLine_ = false;
    bool prohibited_ = false;
    bool ellipsis_ = false;
    bool autoAdjust_ = false;
    bool autoAdjustHeight_ = false;
    bool synchronous_ = false;
    bool imageHidden_ = false;
    bool gradation_ = false;
    bool saturationAdjust_ = false;
    bool rubySpace_ = false;
    bool overflowWidth_ = false;
    bool overflowHeight_ = false;
    // The text as laid out at the layout's own size (no widget scale, whose small pixel sizes round glyphs
    // wider), measured for the draw audit while it is on.
    std::array<float, 2> auditGlyphs_{0.0f, 0.0f};
    bool keepLeadingSpace_ = false;

    // The size setContentSize fixed.
    std::optional<Pair> fixedContentSize_;
};

} // namespace tvn::gui
