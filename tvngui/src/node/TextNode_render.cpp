// TextNode: turning the text into text-image requests, measuring text and
// fitting the node to it.
#include <cmath>

#include "../draw/GuiDrawAudit.h"
#include "../text/TextNodeRendering.h"
#include "../font/GuiFontManager.h"
#include "tvn/gui/GuiServices.h"
#include "../text/GuiRichTags.h"
#include "tvn/gui/GuiWidget.h"
#include "TextNode.h"

namespace tvn::gui {

namespace tr = text_render;

// What setText and checkOverflow make of a text before they request it.
struct TextNode::PreparedText {
    std::string text;
    float width = 0.0f; // the box, margins taken off
    float height = 0.0f;
    // The font size after any shrinking to fit, before the resolution and widget scales are
    // applied.
    std::int32_t size = 0;
    bool hasOpeningColour = false;
    // Looked for only after an opening tag was found; setText treats the text as colour-coded only
    // if both are set.
    bool closingColourConverted = false;
    bool hasRuby = false;
    // Set when breakLines returned a text, so that the font is told not to apply its line rules a
    // second time.
    bool brokenByNode = false;
};

namespace {

// The language index for which setText picks fontSizeEN; other non-zero indexes use fontSizeUS.
constexpr std::int32_t kEnglishLanguage = 2;

// Every tag begins with "<": a text without one converts to itself.
bool mayHoldTags(const std::string& text)
{
    return text.find('<') != std::string::npos;
}

struct ConvertedText {
    std::string text;
    bool hasOpeningColour = false;
    bool closingColourConverted = false;
    bool hasRuby = false;
};

// Works on a copy and leaves the caller's text alone. Closing colour tags are converted only after
// an opening one was found, so a stray closing tag does not make a text colour-coded.
ConvertedText convertTags(const std::string& text)
{
    ConvertedText converted{text};
    converted.hasOpeningColour = convertColorTags(converted.text);
    if (converted.hasOpeningColour) {
        converted.closingColourConverted = convertColorEndTags(converted.text);
    }
    convertRichTags(converted.text, converted.hasRuby);
    return converted;
}

// Effects drawn around the glyphs enlarge the image by its margin.
bool sizeWithMargin(const TextEffects* effects)
{
    // Only the shadow and the plain outline ask for the margin; the blur and the two outer
    // outlines do not change the measured size.
    return effects != nullptr && (effects->shadowAlpha != 0.0f || effects->outlineSize != 0);
}

// Brings image pixels back to layout units: 300 pixels at scale 2 are 150. No image or a scale of
// 0 gives a size of 0, which avoids the division.
std::array<float, 2> layoutSizeOf(const GuiFontSprite* image, const TextEffects* effects, float scale)
{
    if (!image || scale == 0.0f) {
        return {0.0f, 0.0f};
    }
    float width = 0.0f;
    float height = 0.0f;
    image->getSize(width, height, sizeWithMargin(effects));
    return {width / scale, height / scale};
}

bool hasNormalTexture(const GuiFontSprite* image)
{
    return image && image->layer(GuiFontSprite::kNormal).texture() != nullptr;
}

struct EffectSizes {
    std::int32_t outline = 0;
    std::int32_t shadow = 0;
    std::int32_t blur = 0;
    std::int32_t outlineMiddle = 0;
    std::int32_t outlineBack = 0;
};

// The shadow is always three pixels before scaling; the outline-ex sizes
// are asked only by display requests.
EffectSizes effectSizes(const TextEffects* effects, float scale, bool withOutlineEx)
{
    EffectSizes sizes;
    if (effects == nullptr) {
        return sizes;
    }
    constexpr float kShadowSize = 3.0f;
    // An amount of 0 bypasses effectPixelSize, so an absent effect asks for exactly 0 pixels.
    const auto sized = [scale](std::uint8_t amount) { return amount != 0 ? tr::effectPixelSize(amount, scale) : 0; };
    sizes.outline = sized(effects->outlineSize);
    sizes.shadow = effects->shadowAlpha > 0.0f ? tr::effectPixelSize(kShadowSize, scale) : 0;
    sizes.blur = sized(effects->blurSize);
    if (withOutlineEx) {
        sizes.outlineMiddle = sized(effects->outlineExSize);
        sizes.outlineBack = sized(effects->outlineEx2Size);
    }
    return sizes;
}

} // namespace

// The factor depends on the size passed in. Whoever divides a measured image back must therefore
// use the size that scaled its request, or the result is off by the ratio of the two factors.
float TextNode::resolutionFor(std::int32_t size) const
{
    const GuiServices* manager = getGuiManager();
    return tr::resolutionFactor(size, manager != nullptr && manager->isFixedResolution(), drawResolutionScale_);
}

float TextNode::widgetScale() const
{
    return getWidgetScale();
}

// Only the values 1 and 2 force anything, and the text is suppressed when the owner's section kind
// equals the forced one. A node without a manager or an owner is not suppressed.
bool TextNode::isOrientationSuppressed() const
{
    const GuiServices* manager = getGuiManager();
    if (manager == nullptr) {
        return false;
    }
    const std::int32_t forced = manager->getForcedOrientation();
    if (forced != 1 && forced != 2) {
        return false;
    }
    return getOwner() != nullptr && getOwner()->getSectionKind() == forced;
}

// Requests a measure-only image, finished synchronously, using the node's style. With `rules` the
// node's own line breaking and size fitting are applied first. The fitting measures with `rules`
// off, so this method re-enters itself without starting another fitting. The result is empty when
// there is no font manager.
TextNode::ImageRef TextNode::measureImage(const std::string& text, std::int32_t size, bool rules,
                                          bool ignoreWidgetScale, bool noWrap)
{
    GuiServices* manager = getGuiManager();
    GuiFontManager* fonts = manager != nullptr ? manager->getFontManager() : nullptr;
    if (fonts == nullptr) {
        return {};
    }
    // The line breaker measures piece after piece: a piece without tags is
    // requested as it stands, without a copy.
    ConvertedText converted;
    // Points either at the caller's text or at converted.text, so it has to be set again whenever
    // the text to request moves to the other.
    const std::string* requestText = &text;
    if (mayHoldTags(text)) {
        converted = convertTags(text);
        requestText = &converted.text;
    }
    float width = getSize()[0];
    const float height = getSize()[1];
    std::uint32_t flags = 0;
    std::int32_t pixelSize = size;
    if (rules) {
        flags = tr::kFlagMinimumLineHeight;
        if (prohibited_ && wrap_) {
            // The result goes into its own string because requestText may still point at
            // converted.text. The width is passed by reference, and whatever value breakLines
            // leaves there is used for the fitting and the wrap width below.
            std::string broken = breakLines(*requestText, width, height, !keepLeadingSpace_);
            // An empty result keeps the unbroken text and leaves the line rules to the font.
            if (!broken.empty()) {
                converted.text = std::move(broken);
                requestText = &converted.text;
                flags |= tr::kFlagProportional | tr::kFlagNoLineRules;
            }
        }
        const auto plainSize = [&](std::int32_t candidate) {
            return measureLayoutSize(*requestText, candidate, false, ignoreWidgetScale, noWrap);
        };
        if (autoAdjust_) {
            pixelSize = tr::shrinkToFit(pixelSize, width, [&](std::int32_t s) { return plainSize(s)[0]; });
        }
        // Starts from the size the width fitting left, so with both switches on the text can
        // shrink twice.
        if (autoAdjustHeight_) {
            pixelSize = tr::shrinkToFit(pixelSize, height, [&](std::int32_t s) { return plainSize(s)[1]; });
        }
    }
    // Uses the size passed in, not the shrunken one, because measureLayoutSize divides by a scale
    // computed from that same size.
    const float scale = resolutionFor(size) * (ignoreWidgetScale ? 1.0f : getWidgetScale());
    const std::int32_t wrapWidth = tr::scaledPixelSize(width, scale);
    flags |= (bold_ ? tr::kFlagBold : 0u) | (italic_ ? tr::kFlagItalic : 0u);
    flags |= preWrapped_ ? tr::kFlagNoLineRules : 0u;
    // The manager needs no null test here, since the fonts were obtained through it.
    flags |= !manager->isFixedLayout() && !ignoreBaseLine_ ? tr::kFlagLogicalHeight : 0u;
    flags |= converted.hasRuby || rubySpace_ ? tr::kFlagRubySpace : 0u;
    flags |= tr::kFlagMeasureOnly | tr::kFlagSynchronous | (lineSpacing_ != 0 ? tr::kFlagLineSpacingGiven : 0u);
    const EffectSizes effects = effectSizes(effects_.get(), scale, false);
    // The spacing is state of the font manager, not an argument of createFont, so it must be set
    // before each request.
    fonts->setLineSpacing(static_cast<float>(lineSpacing_) / 100.0f);
    return fonts->createFont(fontName_, subFontName_, *requestText, tr::scaledPixelSize(pixelSize, scale),
                             effects.outline, effects.shadow, effects.blur, wrapWidth, alignment_, fixedPitch_,
                             wrap_ && !noWrap, multiLine_, true, flags, 0, 0);
}

// Measures in pixels and divides by the scale the request used, so sizes taken at different widget
// scales can be compared in layout units.
std::array<float, 2> TextNode::measureLayoutSize(const std::string& text, std::int32_t size, bool rules,
                                                 bool ignoreWidgetScale, bool noWrap)
{
    const ImageRef image = measureImage(text, size, rules, ignoreWidgetScale, noWrap);
    const float scale = resolutionFor(size) * (ignoreWidgetScale ? 1.0f : getWidgetScale());
    return layoutSizeOf(image.get(), effects_.get(), scale);
}

std::array<float, 2> TextNode::measure(const std::string& text, const TextMeasurer::Options& options)
{
    // Line rules are switched off the way a pre-wrapped node switches them.
    const bool preWrapped = preWrapped_;
    // measureImage reads this member, so it is changed for the one call and put back afterwards.
    // The "or" keeps the rules off for a node that is already pre-wrapped, whatever the options
    // say.
    preWrapped_ = preWrapped_ || options.noLineRules;
    const std::array<float, 2> size =
        measureLayoutSize(text, fontSize_, false, options.ignoreWidgetScale, options.noWrap);
    preWrapped_ = preWrapped;
    return size;
}

// Measures the text as given, without the node's line breaking or size fitting. A suppressed
// orientation reports 1 by 1, not 0.
void TextNode::measureText(const std::string& text, float& width, float& height, bool ignoreWidgetScale)
{
    if (isOrientationSuppressed()) {
        width = height = 1.0f;
        return;
    }
    const std::array<float, 2> size = measureLayoutSize(text, fontSize_, false, ignoreWidgetScale, false);
    width = size[0];
    height = size[1];
}

// Unlike measureText, includes the node's own line breaking and size fitting, so the result can
// differ for the same text.
void TextNode::measureTextWithRules(const std::string& text, float& width, float& height, bool ignoreWidgetScale)
{
    if (isOrientationSuppressed()) {
        width = height = 1.0f;
        return;
    }
    const std::array<float, 2> size = measureLayoutSize(text, fontSize_, true, ignoreWidgetScale, false);
    width = size[0];
    height = size[1];
}

// The steps build on one another: tags first, so they are not measured as text, then line breaks,
// the ellipsis, and last the size that fits what remains. checkOverflow passes false for
// `adjustHeight`, so text that is too tall shows up as overflow and is not shrunk away.
TextNode::PreparedText TextNode::prepareText(const std::string& text, bool adjustHeight)
{
    PreparedText prepared;
    // The margin counts on both sides: a node 200 wide with a margin of 5 leaves 190.
    prepared.width = getSize()[0] - 2.0f * static_cast<float>(marginX_);
    prepared.height = getSize()[1] - 2.0f * static_cast<float>(marginY_);
    ConvertedText converted = convertTags(text);
    prepared.text = std::move(converted.text);
    prepared.hasOpeningColour = converted.hasOpeningColour;
    prepared.closingColourConverted = converted.closingColourConverted;
    prepared.hasRuby = converted.hasRuby;
    if (prohibited_ && wrap_) {
        // The width is handed over by reference here and to addEllipsis, so later steps and the
        // caller's wrap width use the value these calls leave.
        std::string broken = breakLines(prepared.text, prepared.width, prepared.height, !keepLeadingSpace_);
        if (!broken.empty()) {
            prepared.text = std::move(broken);
            prepared.brokenByNode = true;
        }
    }
    // A colour-coded text is never shortened: a cut could drop its codes.
    if (!prepared.hasOpeningColour && ellipsis_) {
        prepared.text = addEllipsis(prepared.text, prepared.width, prepared.height);
    }
    prepared.size = fontSize_;
    // Captures the prepared text by reference, so it measures the broken and shortened form.
    const auto plainSize = [&](std::int32_t size) {
        return measureLayoutSize(prepared.text, size, false, false, false);
    };
    if (autoAdjust_) {
        prepared.size =
            tr::shrinkToFit(prepared.size, prepared.width, [&](std::int32_t size) { return plainSize(size)[0]; });
    }
    if (adjustHeight && autoAdjustHeight_) {
        prepared.size =
            tr::shrinkToFit(prepared.size, prepared.height, [&](std::int32_t size) { return plainSize(size)[1]; });
    }
    return prepared;
}

// Settles the font size, skips the work if nothing relevant changed, prepares and measures the
// text, and then requests the image. The scale factors kept along the way are the ones drawing and
// getTextSize later divide by, so they have to belong to the same request as the image.
void TextNode::setText(const std::string& text)
{
    if (isOrientationSuppressed()) {
        if (!text_.empty()) {
            text_.clear();
            dropImage();
        }
        return;
    }
    // A new text shows a hidden image again; an empty one leaves the hidden state alone.
    if (!text.empty()) {
        imageHidden_ = false;
    }
    GuiServices* manager = getGuiManager();
    const std::int32_t language = manager != nullptr ? manager->getLanguageIndex() : 0;
    if (effects_ != nullptr) {
        // With fontSizeEN 18, language 2 switches to 18. If the language has no size of its own,
        // fontSize_ stays as it is. Language 0 returns to the base size, but only if the node has
        // some language size that could have replaced it.
        if (language != 0) {
            const std::uint8_t own = language == kEnglishLanguage ? effects_->fontSizeEN : effects_->fontSizeUS;
            if (own != 0) {
                fontSize_ = own;
            }
        } else if (effects_->fontSizeEN != 0 || effects_->fontSizeUS != 0) {
            fontSize_ = baseFontSize_;
        }
    }
    const float widget = getWidgetScale();
    const std::int32_t pixelSize = tr::scaledPixelSize(fontSize_, resolutionFor(fontSize_) * widget);
    // The pixel size is compared along with the text, so the same text is requested again after
    // the widget scale or the language size has changed it.
    if (text == text_ && pixelSize == renderedPixelSize_) {
        return;
    }
    renderedPixelSize_ = pixelSize;
    if (text.empty()) {
        text_.clear();
        dropImage();
        return;
    }
    text_ = text;

    PreparedText prepared = prepareText(text, true);
    if (DrawAudit::enabled()) {
        auditGlyphs_ = measureLayoutSize(prepared.text, prepared.size, false, true, false);
    }
    // Outside the overflow check these measurements are skipped and the flags keep their last
    // values; checkOverflow computes them on demand.
    if (manager != nullptr && manager->isOverflowCheck()) {
        const std::array<float, 2> size = measureLayoutSize(prepared.text, prepared.size, false, false, false);
        overflowWidth_ = size[0] > prepared.width;
        overflowHeight_ = size[1] > prepared.height;
    }
    // Glyph widths need not grow exactly with the scale. Both measurements are in layout units and
    // unwrapped, so line breaks cannot blur the comparison: 205 against 200 gives 1.025, which
    // onDraw puts into its divisor. Scales up to 1 keep the ratio at 1.
    widgetScaleRatio_ = 1.0f;
    if (widget > 1.0f) {
        const float scaled = measureLayoutSize(prepared.text, fontSize_, false, false, true)[0];
        const float unscaled = measureLayoutSize(prepared.text, fontSize_, false, true, true)[0];
        if (scaled != unscaled && unscaled != 0.0f) {
            widgetScaleRatio_ = scaled / unscaled;
        }
    }
    // Taken from the size after fitting and stored, because the finished image can be scaled back
    // only with the factor it was rendered with.
    resolutionFactor_ = resolutionFor(prepared.size);
    const float scale = resolutionFactor_ * widget;
    const std::int32_t requestSize = tr::scaledPixelSize(static_cast<float>(prepared.size), scale);
    const std::int32_t wrapWidth = tr::scaledPixelSize(prepared.width, scale);

    std::uint32_t flags = (italic_ ? tr::kFlagItalic : 0u) | (bold_ ? tr::kFlagBold : 0u);
    flags |= synchronous_ ? tr::kFlagSynchronous : 0u;
    // Lines already broken, by the caller or by prepareText, must not be broken again by the font.
    flags |= preWrapped_ || prepared.brokenByNode ? tr::kFlagNoLineRules : 0u;
    flags |= prepared.brokenByNode ? tr::kFlagProportional : 0u;
    flags |= prepared.hasRuby || rubySpace_ ? tr::kFlagRubySpace : 0u;
    colorCoded_ = false;
    // The prefix is added after all measuring, so it takes no part in fitting or overflow. It puts
    // the node's own colour in front of the text. If either kind of tag is missing, the glyphs are
    // tinted with color_ when drawn.
    if (prepared.hasOpeningColour && prepared.closingColourConverted) {
        // The codes carry every colour; the plain glyphs are drawn white.
        prepared.text.insert(0, tr::colourCodePrefix(color_[0], color_[1], color_[2]));
        colorCoded_ = true;
        flags |= tr::kFlagWideGlyphLayer;
    }
    if (manager == nullptr || (!manager->isFixedLayout() && !ignoreBaseLine_)) {
        flags |= tr::kFlagLogicalHeight;
    }
    const EffectSizes effects = effectSizes(effects_.get(), scale, true);
    GuiFontManager* fonts = manager != nullptr ? manager->getFontManager() : nullptr;
    // Without fonts the previous image is released, so it cannot go on showing the old text.
    if (fonts == nullptr) {
        image_.reset();
        countImageBytes();
        return;
    }
    fonts->setLineSpacing(static_cast<float>(lineSpacing_) / 100.0f);
    flags |= lineSpacing_ != 0 ? tr::kFlagLineSpacingGiven : 0u;
    image_ = fonts->createFont(fontName_, subFontName_, prepared.text, requestSize, effects.outline, effects.shadow,
                               effects.blur, wrapWidth, alignment_, fixedPitch_, wrap_, multiLine_, true, flags,
                               effects.outlineMiddle, effects.outlineBack);
    countImageBytes();
}

// Both flags are cleared first, so an empty text is never marked. The comparison is strict: text
// that fills its box exactly does not overflow.
void TextNode::checkOverflow()
{
    overflowWidth_ = false;
    overflowHeight_ = false;
    if (text_.empty()) {
        return;
    }
    const PreparedText prepared = prepareText(text_, false);
    const std::array<float, 2> size = measureLayoutSize(prepared.text, prepared.size, false, false, false);
    overflowWidth_ = size[0] > prepared.width;
    overflowHeight_ = size[1] > prepared.height;
}

// While the image is still pending, the text is measured synchronously with the node's rules;
// afterwards the image itself gives the size. With no image, or one without a texture, the result
// is 0 by 0.
void TextNode::getTextSize(float& width, float& height, bool ignoreWidgetScale)
{
    width = height = 0.0f;
    if (!image_) {
        return;
    }
    std::array<float, 2> size{0.0f, 0.0f};
    if (!text_.empty() && !image_->isReady()) {
        size = measureLayoutSize(text_, fontSize_, true, ignoreWidgetScale, false);
    } else if (hasNormalTexture(image_.get())) {
        // Uses the stored factor and not a newly computed one, as the image was requested with it.
        const float scale = resolutionFactor_ * (ignoreWidgetScale ? 1.0f : getWidgetScale());
        size = layoutSizeOf(image_.get(), effects_.get(), scale);
    }
    width = size[0];
    height = size[1];
}

// Changes only the height; the width is set back to its present value. A pending image is replaced
// by a measured one, so the node can be fitted before the text is ready to draw.
void TextNode::fitHeightToText(bool wholeLines)
{
    if (!image_) {
        return;
    }
    ImageRef usable;
    if (!text_.empty() && !image_->isReady()) {
        usable = measureImage(text_, fontSize_, true, false, false);
    } else if (hasNormalTexture(image_.get())) {
        usable = image_;
    }
    const float widget = getWidgetScale();
    const float width = getSize()[0];
    float height = getSize()[1];
    // With nothing to measure, the node becomes one font size high.
    if (!usable) {
        height = fontSize_;
    } else {
        float pixelWidth = 0.0f;
        float pixelHeight = 0.0f;
        usable->getSize(pixelWidth, pixelHeight, sizeWithMargin(effects_.get()));
        // Rounds up to full lines in pixels: with a line of 30, a height of 70 becomes 90. A line
        // of 0 skips the rounding and so the division.
        if (wholeLines) {
            const float line =
                static_cast<float>(tr::scaledPixelSize(fontSize_, widget)) * resolutionFactor_ * tr::kSmallSizeUpscale;
            if (line > 0.0f) {
                pixelHeight = std::ceil(pixelHeight / line) * line;
            }
        }
        if (pixelHeight != height && resolutionFactor_ * widget != 0.0f) {
            height = pixelHeight / (resolutionFactor_ * widget);
        }
    }
    setSize(width, height);
}

// Counts lines with the node's rules applied, so its own line breaks are included. A null text or
// a missing font manager gives 0.
std::uint32_t TextNode::getLineCount(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    const ImageRef image = measureImage(text, fontSize_, true, false, false);
    return image ? image->getLineCount() : 0;
}

// Asks the font manager directly, without requesting an image; no font manager gives 0.
float TextNode::getTextHeight()
{
    const GuiServices* manager = getGuiManager();
    const GuiFontManager* fonts = manager != nullptr ? manager->getFontManager() : nullptr;
    return fonts != nullptr ? fonts->getTextHeight(fontName_, fontSize_, text_) : 0.0f;
}

// A fixed content size takes precedence and is returned as stored, whatever `ignoreWidgetScale`
// says.
void TextNode::getContentSize(float& width, float& height, bool ignoreWidgetScale)
{
    if (fixedContentSize_) {
        width = (*fixedContentSize_)[0];
        height = (*fixedContentSize_)[1];
        return;
    }
    getTextSize(width, height, ignoreWidgetScale);
}

} // namespace tvn::gui
