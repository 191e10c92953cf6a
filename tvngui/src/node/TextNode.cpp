/*
 * Keeps a text node's string, style and effects, and decides when the text has to be rendered
 * again. Wrap and outline size changes, like the refresh and relayout notices, end in rebuild,
 * which hands the stored string back to setText; colour, margin and blend setters only store their
 * value. The effect record is made on demand, so code that merely adjusts an effect first checks
 * that the record exists. The texture bytes of the current image are reported to the manager as
 * differences, which is why releasing an image goes through dropImage.
 */
#include "TextNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "orlet/OlSaturatingCast.h"
#include "tvn/gui/GuiCompositionSet.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNames.h"
#include "tvn/gui/GuiWidget.h"
#include "TextNodeData.h"

namespace tvn::gui {
namespace {

constexpr float kByteScale = 255.0f;

// Hue, saturation and lightness of a colour with channels in 0..1.
struct Hsl {
    // A fraction of a full turn, not degrees: 0 is red, 1/3 green, 2/3 blue.
    float h = 0.0f;
    float s = 0.0f;
    float l = 0.0f;
};

Hsl toHsl(float r, float g, float b)
{
    const float maxC = std::max({r, g, b});
    const float minC = std::min({r, g, b});
    Hsl hsl;
    hsl.l = (maxC + minC) / 2.0f;
    const float delta = maxC - minC;
    // Equal channels mean grey. Hue and saturation stay 0, and the divisions by delta below are
    // avoided.
    if (delta == 0.0f) {
        return hsl;
    }
    // The divisor shrinks towards both black and white, so s stays relative to the strongest
    // colour possible at that lightness. For (1, 0.5, 0.5), l is 0.75 and delta 0.5, giving 0.5 /
    // (2 - 1 - 0.5) = 1.
    hsl.s = hsl.l > 0.5f ? delta / (2.0f - maxC - minC) : delta / (maxC + minC);
    if (maxC == r) {
        // The added 6 keeps the hue from going negative between magenta and red: (1, 0, 0.5) gives
        // -0.5 + 6 = 5.5, and about 0.917 after the division by 6.
        hsl.h = (g - b) / delta + (g < b ? 6.0f : 0.0f);
    } else if (maxC == g) {
        hsl.h = (b - r) / delta + 2.0f;
    } else {
        hsl.h = (r - g) / delta + 4.0f;
    }
    hsl.h /= 6.0f;
    return hsl;
}

// Reads one channel off a curve over the hue circle: it climbs from p to q in the first sixth,
// stays at q up to one half, falls back to p at two thirds and remains there. Wrapping t once is
// enough, because callers shift a hue of 0 to 1 by at most one third.
float hueToChannel(float p, float q, float t)
{
    if (t < 0.0f) {
        t += 1.0f;
    }
    if (t > 1.0f) {
        t -= 1.0f;
    }
    if (t < 1.0f / 6.0f) {
        return p + (q - p) * 6.0f * t;
    }
    if (t < 0.5f) {
        return q;
    }
    if (t < 2.0f / 3.0f) {
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    }
    return p;
}

// Truncated; out of range and NaN values are held to 0..255 before the cast.
std::uint8_t toByte(float channel)
{
    const float scaled = channel * kByteScale;
    // Written as a negated test so that NaN, which fails every comparison, also ends up as 0
    // instead of reaching the cast.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::min(scaled, kByteScale));
}

} // namespace

// The offsets are worked out from shadowDistance as it is now, so the distance has to be set
// before the angle. With a distance of 4, 0 degrees gives (4, 0) and 90 degrees gives about (0,
// 4).
void TextEffects::setShadowAngle(float degrees)
{
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    shadowOffsetX = static_cast<float>(shadowDistance * std::cos(radians));
    shadowOffsetY = static_cast<float>(shadowDistance * std::sin(radians));
}

TextNode::~TextNode()
{
    // Gives back the bytes this node reported, which the manager would otherwise go on counting
    // after the node is gone.
    dropImage();
}

const GutElement* TextNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = GuiNode::loadLayout(element);
    const GuiServices* manager = getGuiManager();
    const TextNodeData* table = manager != nullptr ? manager->getTextNodeData() : nullptr;
    // Without a manager there is no property table; the text fields keep their values and the
    // caller gets the base class's stopping point.
    if (table == nullptr || stop == nullptr) {
        return stop;
    }
    // The text properties begin at "FontName", after the base ones; what
    // comes before it is not read.
    const GutElement* first = stop->findNextSibling(gutKey("FontName"));
    table->apply(first, *this);
    return first;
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
    // asTextNode is not const, hence the cast; the source is only read. A source of another kind
    // gives null, and then only the base properties are copied.
    const TextNode* text = const_cast<GuiNode&>(source).asTextNode();
    if (text == nullptr) {
        return;
    }
    // countedImageBytes_ is left out on purpose of the list below: it records what this node
    // itself reported, and a copied value would upset the manager's total at the next count.
    fontName_ = text->fontName_;
    subFontName_ = text->subFontName_;
    color_ = text->color_;
    widgetScaleRatio_ = text->widgetScaleRatio_;
    resolutionFactor_ = text->resolutionFactor_;
    drawResolutionScale_ = text->drawResolutionScale_;
    alignment_ = text->alignment_;
    fontSize_ = text->fontSize_;
    baseFontSize_ = text->baseFontSize_;
    lineSpacing_ = text->lineSpacing_;
    fontSetIndex_ = text->fontSetIndex_;
    mainBlend_ = text->mainBlend_;
    outlineBlend_ = text->outlineBlend_;
    blurBlend_ = text->blurBlend_;
    shadowBlend_ = text->shadowBlend_;
    bold_ = text->bold_;
    italic_ = text->italic_;
    multiLine_ = text->multiLine_;
    wrap_ = text->wrap_;
    fixedPitch_ = text->fixedPitch_;
    gradationActive_ = text->gradationActive_;
    preWrapped_ = text->preWrapped_;
    colorCoded_ = text->colorCoded_;
    ignoreBaseLine_ = text->ignoreBaseLine_;
    prohibited_ = text->prohibited_;
    ellipsis_ = text->ellipsis_;
    autoAdjust_ = text->autoAdjust_;
    autoAdjustHeight_ = text->autoAdjustHeight_;
    synchronous_ = text->synchronous_;
    imageHidden_ = text->imageHidden_;
    gradation_ = text->gradation_;
    saturationAdjust_ = text->saturationAdjust_;
    colorAdjust_ = text->colorAdjust_;
    rubySpace_ = text->rubySpace_;
    overflowWidth_ = text->overflowWidth_;
    overflowHeight_ = text->overflowHeight_;
    keepLeadingSpace_ = text->keepLeadingSpace_;
    text_ = text->text_;
    bindDirect_ = text->bindDirect_;
    marginX_ = text->marginX_;
    marginY_ = text->marginY_;
    if (text->effects_ != nullptr) {
        // Copies the contents into a record of this node's own, so later effect changes on one
        // node do not show on the other.
        effects() = *text->effects_;
    }
}

// The value is a factor on the HSL saturation, applied in adjustSaturation: 0 turns a colour grey,
// 1 leaves its saturation as it is.
void TextNode::setSaturation(bool enable, float value)
{
    saturationAdjust_ = enable;
    colorAdjust_ = value;
}

void TextNode::updateColor()
{
    if (!isColorDirty()) {
        return;
    }
    // The nearest ancestor that keeps a colour matrix carries the opacity
    // down; above all of them only the widget's.
    float inherited = 1.0f;
    GuiNode* ancestor = getParent();
    while (ancestor != nullptr && ancestor->getColorMatrixRef() == nullptr) {
        ancestor = ancestor->getParent();
    }
    if (ancestor != nullptr) {
        inherited = ancestor->getColorMatrixRef()->at(3, 3);
    } else if (getOwner() != nullptr) {
        inherited = getOwner()->getTransform().getOpacity();
    }
    // An own alpha of 0.5 under an inherited 0.8 gives 0.4. With neither a matrix-keeping ancestor
    // nor an owner, the inherited part is 1.
    opacity_ = getAlpha() * inherited;
}

void TextNode::setTextImage(const std::string& text, GuiFontSprite* image)
{
    // An exchange: the manager's byte count stays as it is.
    image_ = ImageRef(image);
    text_ = text;
}

// Channels are cut to bytes, so getColor may return slightly less than was set: 0.5 is stored as
// 127 and read back as about 0.498.
void TextNode::setColor(float r, float g, float b)
{
    color_ = {toByte(r), toByte(g), toByte(b)};
}

void TextNode::releaseTextImage()
{
    dropImage();
}

void TextNode::dropImage()
{
    // The reference has to be cleared first: countImageBytes then sees 0 bytes and takes the whole
    // reported amount off the manager's count.
    image_ = ImageRef();
    countImageBytes();
}

void TextNode::countImageBytes()
{
    const std::int64_t bytes = image_ ? image_->getTextureBytes() : 0;
    // The manager is looked up only when the amount has changed. If none is found,
    // countedImageBytes_ keeps its old value, so the difference is still there for a later call to
    // report.
    GuiServices* manager = bytes != countedImageBytes_ ? getGuiManager() : nullptr;
    if (manager == nullptr) {
        return;
    }
    // Only the change is sent: going from 1000 to 1600 bytes adds 600, and dropping that image
    // then adds -1600.
    manager->addTextImageBytes(bytes - countedImageBytes_);
    countedImageBytes_ = bytes;
}

// Applies only while an outline is present. A colour given earlier is dropped, not kept for a
// later outline.
void TextNode::setOutlineColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    if (effects_ != nullptr && effects_->outlineSize != 0) {
        effects_->outlineColor = {r, g, b};
    }
}

// Like the outline colour, this is ignored unless the shadow has an alpha above 0.
void TextNode::setShadowColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    if (effects_ != nullptr && effects_->shadowAlpha > 0.0f) {
        effects_->shadowColor = {r, g, b};
    }
}

void TextNode::setWrap(bool wrap)
{
    // Rendering again is costly, so only a real change leads to a rebuild.
    if (wrap == wrap_) {
        return;
    }
    wrap_ = wrap;
    rebuild();
}

void TextNode::getColor(float& r, float& g, float& b) const
{
    r = static_cast<float>(color_[0]) / kByteScale;
    g = static_cast<float>(color_[1]) / kByteScale;
    b = static_cast<float>(color_[2]) / kByteScale;
}

void TextNode::getColorBytes(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const
{
    r = color_[0];
    g = color_[1];
    b = color_[2];
}

void TextNode::setMargin(std::uint8_t x, std::uint8_t y)
{
    marginX_ = x;
    marginY_ = y;
}

// Resizes the outline of an existing effect record but never creates one, so a node without
// effects ignores the call.
void TextNode::setOutlineSize(std::uint8_t size)
{
    if (effects_ == nullptr || effects_->outlineSize == size) {
        return;
    }
    effects_->outlineSize = size;
    rebuild();
}

// setFontSize changes only fontSize_; this sets both sizes, so that they agree again.
void TextNode::setBaseFontSize(std::uint8_t size)
{
    baseFontSize_ = size;
    fontSize_ = size;
}

// Copies only the fields whose presence bit is set, leaving the others as the node had them. An
// unknown name changes nothing. Nothing is rendered here: the new style shows once the text is set
// or rebuilt.
void TextNode::applyFontSet(const std::string& name)
{
    GuiServices* manager = getGuiManager();
    const GuiFontSet* set = manager != nullptr ? manager->findFontSet(name) : nullptr;
    if (set == nullptr) {
        return;
    }
    const bool hashLong = manager->isHashLongNames();
    const auto given = [set](std::uint32_t bit) { return (set->present & bit) != 0; };
    fontSetIndex_ = set->id;
    if (given(GuiFontSet::kFontNameGiven) && !set->fontName.empty()) {
        fontName_ = makeQID(set->fontName.c_str(), hashLong);
    }
    if (given(GuiFontSet::kSubFontNameGiven) && !set->subFontName.empty()) {
        subFontName_ = makeQID(set->subFontName.c_str(), hashLong);
    }
    if (given(GuiFontSet::kFontSizeGiven) && set->fontSize > 0) {
        setBaseFontSize(static_cast<std::uint8_t>(set->fontSize));
    }
    if (given(GuiFontSet::kBoldGiven)) {
        bold_ = set->bold;
    }
    if (given(GuiFontSet::kItalicGiven)) {
        italic_ = set->italic;
    }
    if (given(GuiFontSet::kGradationGiven)) {
        gradation_ = set->gradation;
    }
    if (given(GuiFontSet::kTextColorGiven)) {
        color_ = set->textColor;
    }
    applyFontSetOutlines(*set);
    applyFontSetShadow(*set);
    applyFontSetBlur(*set);
    // Has to follow the text colour and gradation steps, since it reads both results. A gradation
    // between two equal colours would show nothing, so it is switched off.
    if (given(GuiFontSet::kGradationColorGiven) && gradation_) {
        if (set->gradationColor == color_) {
            gradationActive_ = false;
        } else {
            gradationActive_ = true;
            effects().underColor = set->gradationColor;
            if (given(GuiFontSet::kGradationDirGiven)) {
                // The effects() call above has made sure the record exists. A direction other than
                // 1 is stored as 0.
                effects_->gradationDir = set->gradationDirection == 1 ? 1 : 0;
            }
        }
    }
}

// Runs the three outline layers through one loop, using member pointers to say which fields of the
// record each row fills. The rows refer to colours inside the set, which outlives this local
// table.
void TextNode::applyFontSetOutlines(const GuiFontSet& set)
{
    struct Outline {
        std::uint32_t sizeBit;
        std::uint32_t colorBit;
        std::int32_t size;
        const Rgb& color;
        std::uint8_t TextEffects::*sizeField;
        Rgb TextEffects::*colorField;
    };
    const std::array<Outline, 3> outlines = {{
        {GuiFontSet::kOutlineSizeGiven, GuiFontSet::kOutlineColorGiven, set.outlineSize, set.outlineColor,
         &TextEffects::outlineSize, &TextEffects::outlineColor},
        {GuiFontSet::kMiddleOutlineSizeGiven, GuiFontSet::kMiddleOutlineColorGiven, set.middleOutlineSize,
         set.middleOutlineColor, &TextEffects::outlineExSize, &TextEffects::outlineExColor},
        {GuiFontSet::kBackOutlineSizeGiven, GuiFontSet::kBackOutlineColorGiven, set.backOutlineSize,
         set.backOutlineColor, &TextEffects::outlineEx2Size, &TextEffects::outlineEx2Color},
    }};
    for (const Outline& outline : outlines) {
        if ((set.present & outline.sizeBit) != 0 && outline.size > 0) {
            effects().*outline.sizeField = static_cast<std::uint8_t>(outline.size);
        }
        // A colour needs a size above 0 in the set and an existing record; it never creates the
        // record by itself.
        if ((set.present & outline.colorBit) != 0 && outline.size > 0 && effects_ != nullptr) {
            (*effects_).*outline.colorField = outline.color;
        }
    }
}

void TextNode::applyFontSetShadow(const GuiFontSet& set)
{
    if ((set.present & GuiFontSet::kShadowAlphaGiven) != 0 && set.shadowAlpha > 0.0f) {
        effects().shadowAlpha = set.shadowAlpha;
    }
    // Tests the set's alpha even when its presence bit is off, so a set without a visible shadow
    // leaves distance, angle and colour alone.
    if (set.shadowAlpha <= 0.0f || effects_ == nullptr) {
        return;
    }
    if ((set.present & GuiFontSet::kShadowDistanceGiven) != 0) {
        effects_->shadowDistance = static_cast<std::int8_t>(set.shadowDistance);
    }
    // Comes after the distance, because setShadowAngle multiplies by it.
    if ((set.present & GuiFontSet::kShadowAngleGiven) != 0) {
        effects_->setShadowAngle(static_cast<float>(set.shadowAngle));
    }
    if ((set.present & GuiFontSet::kShadowColorGiven) != 0) {
        effects_->shadowColor = set.shadowColor;
    }
}

void TextNode::applyFontSetBlur(const GuiFontSet& set)
{
    if ((set.present & GuiFontSet::kBlurSizeGiven) != 0 && set.blurSize > 0) {
        effects().blurSize = static_cast<std::uint8_t>(set.blurSize);
    }
    // Follows the shadow's pattern: alpha and colour count only with a blur size above 0 in the
    // set.
    if (set.blurSize <= 0 || effects_ == nullptr) {
        return;
    }
    if ((set.present & GuiFontSet::kBlurAlphaGiven) != 0) {
        effects_->blurAlpha = set.blurAlpha;
    }
    if ((set.present & GuiFontSet::kBlurColorGiven) != 0) {
        effects_->blurColor = set.blurColor;
    }
}

void TextNode::setTextTyping(const std::string& text, float interval)
{
    // The text goes first so that the reveal starts on the image that belongs to it. If there is
    // no image afterwards, no typing starts and isTypingFinished answers true.
    setText(text);
    if (image_.get() != nullptr) {
        image_->startReveal();
        image_->setRevealInterval(interval);
    }
}

void TextNode::finishTyping()
{
    if (image_.get() != nullptr) {
        image_->finishReveal();
    }
}

bool TextNode::isTypingFinished() const
{
    return image_.get() == nullptr || image_->isRevealFinished();
}

void TextNode::collectOverflowReport(std::vector<std::string>& lines)
{
    std::vector<GuiNode*> ancestors;
    for (GuiNode* node = getParent(); node != nullptr; node = node->getParent()) {
        // Inserting at the front puts the root first, so the index of an ancestor is also its
        // depth.
        ancestors.insert(ancestors.begin(), node);
    }
    // Brings the overflow flags up to date before they are read below.
    checkOverflow();
    const GuiNode* root = ancestors.empty() ? this : ancestors.front();
    if (!root->isVisibleIgnoringParent() || (!overflowWidth_ && !overflowHeight_)) {
        return;
    }
    // The report is a node count, the names from the root down with one more space per level, the
    // text and the widget name. A node with two ancestors writes "3", three names indented by 0, 1
    // and 2 spaces, then the last two lines: six in all.
    lines.push_back(std::to_string(ancestors.size() + 1));
    for (std::size_t i = 0; i < ancestors.size(); ++i) {
        lines.push_back(std::string(i, ' ') + ancestors[i]->getName().c_str());
    }
    lines.push_back(std::string(ancestors.size(), ' ') + getName().c_str());
    lines.push_back(text_);
    const GuiWidget* widget = root->getOwner();
    // Added even when there is no widget, as getErrorTextInfo relies on the text being next to
    // last.
    lines.push_back(widget != nullptr ? widget->getName().c_str() : "");
}

void TextNode::getErrorTextInfo(std::vector<std::string>& out)
{
    // The vector may already hold other reports, so growth is what shows that this node added one.
    const std::size_t before = out.size();
    collectOverflowReport(out);
    if (out.size() == before) {
        return;
    }
    // The text is the next to last line; a broken lead byte counts as one.
    std::string& text = out[out.size() - 2];
    const auto lead = static_cast<unsigned char>(text.empty() ? 0 : text[0]);
    // Takes the length of the first UTF-8 character from its lead byte, so that a character is
    // removed whole: a lead of 0xE3 removes three bytes, a plain letter one.
    const std::size_t first = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    text.erase(0, std::min(first, text.size()));
}

void TextNode::setBlendMode(std::int32_t layer, std::uint8_t mode)
{
    switch (layer) {
    case 0:
        mainBlend_ = mode;
        break;
    case 1:
        outlineBlend_ = mode;
        break;
    case 2:
        shadowBlend_ = mode;
        break;
    case 3:
        blurBlend_ = mode;
        break;
    default:
        break;
    }
}

// Converts to HSL, scales the saturation and converts back, with hue and lightness kept. Pure red
// (255, 0, 0) at a factor of 0.5 has l 0.5 and s 0.5, so q is 0.75 and p 0.25, which gives (191,
// 63, 63).
TextNode::Rgb TextNode::adjustSaturation(const Rgb& color) const
{
    const Hsl hsl = toHsl(static_cast<float>(color[0]) / kByteScale, static_cast<float>(color[1]) / kByteScale,
                          static_cast<float>(color[2]) / kByteScale);
    const float s = std::clamp(hsl.s * colorAdjust_, 0.0f, 1.0f);
    if (s == 0.0f) {
        const std::uint8_t grey = toByte(hsl.l);
        return {grey, grey, grey};
    }
    const float q = hsl.l < 0.5f ? hsl.l * (1.0f + s) : hsl.l + s - hsl.l * s;
    // p and q lie equally far below and above the lightness.
    const float p = 2.0f * hsl.l - q;
    return {toByte(hueToChannel(p, q, hsl.h + 1.0f / 3.0f)), toByte(hueToChannel(p, q, hsl.h)),
            toByte(hueToChannel(p, q, hsl.h - 1.0f / 3.0f))};
}

// Creates the record on first use. Code that must not bring effects into being tests effects_
// instead of calling this.
TextEffects& TextNode::effects()
{
    if (effects_ == nullptr) {
        effects_ = std::make_unique<TextEffects>();
    }
    return *effects_;
}

void TextNode::rebuild()
{
    if (!text_.empty()) {
        // No size renders at -1: the same text must be rendered again.
        renderedPixelSize_ = -1;
        // Passes a copy because setText takes a reference, and text_ itself is the member that
        // setText replaces.
        setText(std::string(text_));
    }
}

bool TextNode::widgetMatchesScreen() const
{
    const GuiServices* manager = getGuiManager();
    const GuiWidget* widget = getOwner();
    if (manager == nullptr || widget == nullptr) {
        return false;
    }
    // The size the host set, not the last drawn one: a relayout may come
    // before the next draw.
    const std::array<std::int32_t, 4> screen = manager->getScreenRect();
    // A square screen counts as wide. Orientation 1 matches a wide screen such as 1920 by 1080 and
    // 0 a tall one; other orientation values match neither.
    const bool wide = screen[2] - screen[0] >= screen[3] - screen[1];
    return (widget->getOrientation() == 1 && wide) || (widget->getOrientation() == 0 && !wide);
}

void TextNode::onUpdate(float dt)
{
    if (image_.get() != nullptr) {
        image_->updateReveal(dt);
    }
}

void TextNode::onRefresh(bool flag)
{
    const GuiServices* manager = getGuiManager();
    if (manager == nullptr) {
        return;
    }
    const std::int32_t setting = manager->getOrientationMode();
    const std::int32_t forced = manager->getForcedOrientation();
    // A mode or forced orientation of 1 or 2 rebuilds whatever the flag says. In mode 0 the flag
    // must be off and the widget must fit the screen's shape.
    if (setting == 1 || setting == 2 || forced == 1 || forced == 2) {
        rebuild();
    } else if (setting == 0 && !flag && widgetMatchesScreen()) {
        rebuild();
    }
}

void TextNode::onRelayout()
{
    const GuiServices* manager = getGuiManager();
    if (manager == nullptr) {
        return;
    }
    const std::int32_t forced = manager->getForcedOrientation();
    // Under a forced orientation or a mode other than 0, a relayout renders nothing; for the
    // values 1 and 2 onRefresh does the rebuild.
    if (forced == 1 || forced == 2 || manager->getOrientationMode() != 0) {
        return;
    }
    if (widgetMatchesScreen()) {
        rebuild();
    }
}

void TextNode::onRefreshText()
{
    rebuild();
}

// Acts only in the manager's dummy text mode. "A<br>B" becomes two lines on a multi-line node and
// "AB" on a single-line one.
void TextNode::onRelayoutDone()
{
    const GuiServices* manager = getGuiManager();
    if (manager == nullptr || !manager->isDummyText() || text_.empty()) {
        return;
    }
    // Each "<br>" becomes a line feed, or nothing on a single-line node.
    std::string text;
    // A view into text_, so text_ must stay unchanged until the loop and the final append are
    // done.
    std::string_view rest = text_;
    constexpr std::string_view kLineBreak = "<br>";
    for (std::size_t at = rest.find(kLineBreak); at != std::string_view::npos; at = rest.find(kLineBreak)) {
        text.append(rest.substr(0, at));
        if (multiLine_) {
            text += '\n';
        }
        rest.remove_prefix(at + kLineBreak.size());
    }
    text.append(rest);
    GuiNode* parent = getParent();
    if (isFit() && parent != nullptr) {
        // Read before setSize overwrites it; the centre is scaled by the ratio of new to old size.
        const Pair old = getSize();
        const Pair next = parent->getSize();
        setSize(next[0], next[1]);
        // An old size of 0 would mean dividing by zero, so the centre then stays put. Otherwise it
        // keeps its relative place: 100 in a width of 200 becomes 150 in a width of 300.
        if (old[0] > 0.0f && old[1] > 0.0f) {
            const ShortPair center = getCenterShort();
            setCenter(orlet::saturatingCast<std::int16_t>(static_cast<float>(center[0]) * next[0] / old[0]),
                      orlet::saturatingCast<std::int16_t>(static_cast<float>(center[1]) * next[1] / old[1]));
        }
    }
    // Comes after the resize, so that the text is fitted to the new box.
    setText(text);
}

} // namespace tvn::gui
