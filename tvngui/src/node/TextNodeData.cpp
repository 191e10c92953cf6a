/*
 * Turns the elements of a layout into the fields of a TextNode. A constant table pairs property
 * names with static handlers, and the constructor hands it to the base class. A handler reads one
 * typed value with its own default, stores it in the node and returns true even when it leaves the
 * node unchanged. Effect values live in a separate record: handlers that may start an effect go
 * through effects(), those that only refine one test effects_ first. Element order therefore
 * matters: an effect's size or alpha must come before its colour, and the text colour before the
 * under colour.
 */
#include "TextNodeData.h"

#include <array>
#include <cmath>
#include <cstring>

#include "tvn/gui/GuiServices.h"
#include "TextNode.h"

namespace tvn::gui {

// The handlers of the text properties. Rows that depend on an earlier one
// see only what earlier elements of the same node set.
struct TextNodeReaders {
    // Without a manager the ids are read with the long-name flag off.
    static bool hashLongNames(const TextNode& node)
    {
        const GuiServices* manager = node.getGuiManager();
        return manager != nullptr && manager->isHashLongNames();
    }
    // Passes a default-constructed OlQID as the fallback, so the font and binding handlers share
    // one idea of a missing id.
    static orlet::OlQID readId(const TextNode& node, const GutElement& element)
    {
        return element.getQID(hashLongNames(node), orlet::OlQID());
    }
    // The reader gives the bytes lowest first (blue, green, red); the six
    // digits are red, green, blue.
    static TextEffects::Rgb readColor(const GutElement& element, const TextEffects::Rgb& fallback)
    {
        // Bytes 16, 32, 48 come back as red 48, green 32, blue 16. The fallbacks used by the
        // handlers are white or black, whose three bytes are equal, so the reversal cannot change
        // them; a tinted fallback would need its byte order checked.
        const GutColorBytes bytes = element.getColor(fallback);
        return {bytes[2], bytes[1], bytes[0]};
    }
    // Wraps instead of clamping: 256 gives 0 and -1 gives 255.
    static std::uint8_t lowByte(std::int32_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

    static bool fontName(TextNode& node, const GutElement& element)
    {
        node.fontName_ = readId(node, element);
        return true;
    }
    static bool subFontName(TextNode& node, const GutElement& element)
    {
        node.subFontName_ = readId(node, element);
        return true;
    }
    // Layouts rely on the low 8 bits only (300 gives 44).
    static bool fontSize(TextNode& node, const GutElement& element)
    {
        node.setBaseFontSize(lowByte(element.getInt(100)));
        return true;
    }
    static bool fontLineBreak(TextNode& node, const GutElement& element)
    {
        // Held in hundredths: a text request divides it by 100, so 120 becomes 1.2. A value of 0
        // leaves the line-spacing flag of the request unset.
        node.lineSpacing_ = lowByte(element.getInt(0));
        return true;
    }
    static bool bold(TextNode& node, const GutElement& element)
    {
        node.bold_ = element.getBool(false);
        return true;
    }
    static bool italic(TextNode& node, const GutElement& element)
    {
        node.italic_ = element.getBool(false);
        return true;
    }
    static bool fixedPitch(TextNode& node, const GutElement& element)
    {
        node.fixedPitch_ = element.getBool(false);
        return true;
    }
    static bool textColor(TextNode& node, const GutElement& element)
    {
        node.color_ = readColor(element, {255, 255, 255});
        return true;
    }
    // Placeholder text is taken only in preview or dummy-text mode; otherwise the element is
    // accepted and text_ stays as it is. The field is written directly, not through setText, so no
    // text image is requested here.
    static bool dummyText(TextNode& node, const GutElement& element)
    {
        const GuiServices* manager = node.getGuiManager();
        if (manager != nullptr && (manager->isPreviewMode() || manager->isDummyText())) {
            const char* text = element.getText();
            // A std::string must not be assigned from a null pointer, so a missing text becomes an
            // empty one.
            node.text_ = text != nullptr ? text : "";
        }
        return true;
    }
    static bool bindDirect(TextNode& node, const GutElement& element)
    {
        node.bindDirect_ = readId(node, element);
        return true;
    }
    static bool alignment(TextNode& node, const GutElement& element)
    {
        node.alignment_ = element.getAnchor(0);
        return true;
    }
    static bool multiLine(TextNode& node, const GutElement& element)
    {
        node.multiLine_ = element.getBool(false);
        return true;
    }
    static bool wrap(TextNode& node, const GutElement& element)
    {
        node.wrap_ = element.getBool(false);
        return true;
    }
    static bool ignoreBaseLine(TextNode& node, const GutElement& element)
    {
        node.ignoreBaseLine_ = element.getBool(false);
        return true;
    }
    // Two flags start out equal. gradation_ keeps what the layout asked for, while
    // gradationActive_ is the one drawing follows and underColor may switch off.
    static bool gradation(TextNode& node, const GutElement& element)
    {
        node.gradation_ = element.getBool(false);
        node.gradationActive_ = node.gradation_;
        return true;
    }
    static bool ellipsis(TextNode& node, const GutElement& element)
    {
        node.ellipsis_ = element.getBool(false);
        return true;
    }
    static bool autoAdjust(TextNode& node, const GutElement& element)
    {
        node.autoAdjust_ = element.getBool(false);
        return true;
    }
    static bool autoAdjustHeight(TextNode& node, const GutElement& element)
    {
        node.autoAdjustHeight_ = element.getBool(false);
        return true;
    }
    // Sizes below 1 are ignored before effects() is called, so they neither touch the effect
    // record nor remove an outline set earlier.
    static bool outlineSize(TextNode& node, const GutElement& element)
    {
        if (const std::int32_t size = element.getInt(0); size >= 1) {
            node.effects().outlineSize = static_cast<std::uint8_t>(size);
        }
        return true;
    }
    // A colour that arrives before a size of its outline is dropped, not kept for later.
    static bool outlineColor(TextNode& node, const GutElement& element)
    {
        if (node.effects_ != nullptr && node.effects_->outlineSize != 0) {
            node.effects_->outlineColor = readColor(element, {0, 0, 0});
        }
        return true;
    }
    // Belongs to a second, independent outline, which is drawn beneath the plain one and above the
    // Ex2 one.
    static bool outlineExSize(TextNode& node, const GutElement& element)
    {
        if (const std::int32_t size = element.getInt(0); size >= 1) {
            node.effects().outlineExSize = static_cast<std::uint8_t>(size);
        }
        return true;
    }
    static bool outlineExColor(TextNode& node, const GutElement& element)
    {
        if (node.effects_ != nullptr && node.effects_->outlineExSize != 0) {
            node.effects_->outlineExColor = readColor(element, {0, 0, 0});
        }
        return true;
    }
    // The rearmost of the three outlines; it needs neither of the other two to be set.
    static bool outlineEx2Size(TextNode& node, const GutElement& element)
    {
        if (const std::int32_t size = element.getInt(0); size >= 1) {
            node.effects().outlineEx2Size = static_cast<std::uint8_t>(size);
        }
        return true;
    }
    static bool outlineEx2Color(TextNode& node, const GutElement& element)
    {
        if (node.effects_ != nullptr && node.effects_->outlineEx2Size != 0) {
            node.effects_->outlineEx2Color = readColor(element, {0, 0, 0});
        }
        return true;
    }
    // A positive alpha is what makes a shadow exist. Distance, angle and colour are discarded
    // until an earlier element has set one.
    static bool hasShadow(const TextNode& node)
    {
        return node.effects_ != nullptr && node.effects_->shadowAlpha > 0.0f;
    }
    // An alpha of 0 or less is not stored, so it does not switch off a shadow that is already set.
    static bool shadowAlpha(TextNode& node, const GutElement& element)
    {
        if (const float alpha = element.getFloat(0.0f); alpha > 0.0f) {
            node.effects().shadowAlpha = alpha;
        }
        return true;
    }
    static bool shadowDistance(TextNode& node, const GutElement& element)
    {
        if (hasShadow(node)) {
            // Kept in a signed byte, so negative distances from -128 up are possible as well as
            // positive ones up to 127.
            node.effects_->shadowDistance = static_cast<std::int8_t>(element.getInt(4));
        }
        return true;
    }
    static bool shadowAngle(TextNode& node, const GutElement& element)
    {
        if (hasShadow(node)) {
            node.effects_->setShadowAngle(element.getFloat(45.0f));
        }
        return true;
    }
    static bool shadowColor(TextNode& node, const GutElement& element)
    {
        if (hasShadow(node)) {
            node.effects_->shadowColor = readColor(element, {0, 0, 0});
        }
        return true;
    }
    // The comparison is exact and case-sensitive: "Horizontal" gives 1, while any other text and a
    // null one give 0. Nothing is stored unless the gradient is active at this point.
    static bool gradationDir(TextNode& node, const GutElement& element)
    {
        if (node.gradationActive_) {
            const char* text = element.getText();
            node.effects().gradationDir = text != nullptr && std::strcmp(text, "Horizontal") == 0 ? 1 : 0;
        }
        return true;
    }
    // A gradient between two equal colours is flat, so it is switched off and the text takes the
    // normal drawing path. The comparison uses color_ as it stands now: white text with a white
    // under colour ends the gradient, and a GradationDir element that follows is then ignored too.
    static bool underColor(TextNode& node, const GutElement& element)
    {
        if (node.gradationActive_) {
            const TextEffects::Rgb color = readColor(element, {255, 255, 255});
            if (color == node.color_) {
                node.gradationActive_ = false;
            } else {
                node.effects().underColor = color;
            }
        }
        return true;
    }
    static bool blurSize(TextNode& node, const GutElement& element)
    {
        if (const std::int32_t size = element.getInt(0); size >= 1) {
            node.effects().blurSize = static_cast<std::uint8_t>(size);
        }
        return true;
    }
    // Guards the blur colour and alpha the way hasShadow guards the shadow values: without an
    // earlier size they are dropped.
    static bool hasBlur(const TextNode& node) { return node.effects_ != nullptr && node.effects_->blurSize != 0; }
    static bool blurColor(TextNode& node, const GutElement& element)
    {
        if (hasBlur(node)) {
            node.effects_->blurColor = readColor(element, {0, 0, 0});
        }
        return true;
    }
    static bool blurAlpha(TextNode& node, const GutElement& element)
    {
        if (hasBlur(node)) {
            node.effects_->blurAlpha = element.getFloat(0.5f);
        }
        return true;
    }
    // A size that is 0 after masking counts as not given. setText uses this one when the language
    // index is neither 0 nor 2.
    static bool fontSizeUS(TextNode& node, const GutElement& element)
    {
        if (const std::uint8_t size = lowByte(element.getInt(0)); size != 0) {
            node.effects().fontSizeUS = size;
        }
        return true;
    }
    // The counterpart of FontSizeUS for language index 2; again 0 leaves no size of its own.
    static bool fontSizeEN(TextNode& node, const GutElement& element)
    {
        if (const std::uint8_t size = lowByte(element.getInt(0)); size != 0) {
            node.effects().fontSizeEN = size;
        }
        return true;
    }
    static bool fontDefine(TextNode& node, const GutElement& element)
    {
        const char* text = element.getText();
        node.applyFontSet(text != nullptr ? text : "");
        return true;
    }
    // Matters only together with wrap_: the node then breaks the lines itself before it requests
    // or measures a text.
    static bool prohibited(TextNode& node, const GutElement& element)
    {
        node.prohibited_ = element.getBool(false);
        return true;
    }
    static bool mainBlendMode(TextNode& node, const GutElement& element)
    {
        // The order is part of the meaning, because the stored code is the position plus one:
        // "None" gives 1 and "Add" gives 5. Drawing translates these codes with blendModeForCode,
        // so inserting or moving a name changes the later ones.
        static constexpr std::array<const char*, 5> kNames = {"None", "Trans", "TransAlphaMask", "TransAlphaOne",
                                                              "Add"};
        const char* text = element.getText();
        // Reset first, so a null or unknown name leaves code 0 and not the code of an earlier
        // element.
        node.mainBlend_ = 0;
        for (std::size_t i = 0; text != nullptr && i < kNames.size(); ++i) {
            if (std::strcmp(text, kNames[i]) == 0) {
                node.mainBlend_ = static_cast<std::uint8_t>(i + 1);
            }
        }
        return true;
    }
    static bool drawResolutionScale(TextNode& node, const GutElement& element)
    {
        // Layout values from outside: a scale that is not finite, not above
        // 0 or absurdly large would break the pixel-size casts and the draw.
        constexpr float kLargestScale = 8.0f;
        const float scale = element.getFloat(1.0f);
        // The upper limit is included: 8 is kept, while 8.5, 0, -1 and NaN all become 1.
        node.drawResolutionScale_ = std::isfinite(scale) && scale > 0.0f && scale <= kLargestScale ? scale : 1.0f;
        return true;
    }
};

namespace {

// The strings are the keys that layouts must use, so respelling one, "Wapping" or "FixedPich"
// included, cuts existing layouts off from its handler. The row order does not settle dependencies
// between properties; the order of the elements does. Adding a row means raising the array size,
// while a size larger than the rows would leave entries without a name or handler.
constexpr std::array<TextNodeData::Entry, 39> kTextEntries = {{
    {"FontName", TextNodeReaders::fontName},
    {"SubFontName", TextNodeReaders::subFontName},
    {"FontSize", TextNodeReaders::fontSize},
    {"FontLineBreak", TextNodeReaders::fontLineBreak},
    {"Bold", TextNodeReaders::bold},
    {"Italic", TextNodeReaders::italic},
    {"FixedPich", TextNodeReaders::fixedPitch},
    {"TextColorValue", TextNodeReaders::textColor},
    {"DummyText", TextNodeReaders::dummyText},
    {"BindDirect", TextNodeReaders::bindDirect},
    {"Alignment", TextNodeReaders::alignment},
    {"MultiLine", TextNodeReaders::multiLine},
    {"Wapping", TextNodeReaders::wrap},
    {"IgnoreBaseLine", TextNodeReaders::ignoreBaseLine},
    {"IsGradation", TextNodeReaders::gradation},
    {"IsEllipsis", TextNodeReaders::ellipsis},
    {"IsAutoAdjust", TextNodeReaders::autoAdjust},
    {"IsAutoAdjustHeight", TextNodeReaders::autoAdjustHeight},
    {"OutlineSize", TextNodeReaders::outlineSize},
    {"OutlineColorValue", TextNodeReaders::outlineColor},
    {"OutlineExSize", TextNodeReaders::outlineExSize},
    {"OutlineExColorValue", TextNodeReaders::outlineExColor},
    {"OutlineEx2Size", TextNodeReaders::outlineEx2Size},
    {"OutlineEx2ColorValue", TextNodeReaders::outlineEx2Color},
    {"ShadowAlpha", TextNodeReaders::shadowAlpha},
    {"ShadowDistance", TextNodeReaders::shadowDistance},
    {"ShadowAngle", TextNodeReaders::shadowAngle},
    {"ShadowColorValue", TextNodeReaders::shadowColor},
    {"GradationDir", TextNodeReaders::gradationDir},
    {"UnderColorValue", TextNodeReaders::underColor},
    {"BlurSize", TextNodeReaders::blurSize},
    {"BlurColorValue", TextNodeReaders::blurColor},
    {"BlurAlpha", TextNodeReaders::blurAlpha},
    {"FontSizeUS", TextNodeReaders::fontSizeUS},
    {"FontSizeEN", TextNodeReaders::fontSizeEN},
    {"FontDefine", TextNodeReaders::fontDefine},
    {"IsProhibited", TextNodeReaders::prohibited},
    {"MainBlendMode", TextNodeReaders::mainBlendMode},
    {"DrawResolutionScale", TextNodeReaders::drawResolutionScale},
}};

} // namespace

// The table is a compile-time constant, so it is ready even when an object of this class is
// constructed during static initialisation.
TextNodeData::TextNodeData()
    : NodePropertyTable(kTextEntries, "TextNode key already exits [%s]", OnDuplicate::KeepEarlier)
{
}

// The span points at storage that lasts as long as the program, so a caller may keep it.
std::span<const TextNodeData::Entry> TextNodeData::entries()
{
    return kTextEntries;
}

} // namespace tvn::gui
