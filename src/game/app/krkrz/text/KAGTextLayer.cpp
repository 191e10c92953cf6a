/*
 * Sets up the message window's layout: screen scale, window corner and margins, fonts and the
 * pixel metrics derived from them. The text configuration supplies font values by language and
 * font set, and window values by text mode. Reloading or switching fonts ends in selectFontSet,
 * which picks the fonts in use, lays the size overrides over the configured record, recomputes the
 * metrics and drops cached glyphs. Slot 0 of a font group is the fallback for the other sets, so
 * reloadFonts fills it before a set is selected.
 */
#include "game/app/krkrz/text/KAGTextLayer.h"

#include "game/app/krkrz/text/FreeTypeFont.h"
#include "game/app/krkrz/text/FreeTypeFontGroup.h"
#include "game/app/krkrz/text/GlyphAtlas.h"
#include "game/app/krkrz/text/KagTextWindow.h"
#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

constexpr const char* kTextGroup = "text";
constexpr const char* kSpecialGroup = "mirel";
constexpr const char* kRubyGroup = "ruby";
// The font of the special glyphs (dashes, bars, marks).
constexpr const char* kSpecialFontFile = "zym_ori.ttf";
// Font sets of the records.
constexpr std::int32_t kBonusSet = 1;
constexpr std::int32_t kInterludeSet = 2;

// The module's configuration; the built-in values while none is loaded.
const KAGTextConfig& textConfig()
{
    static const std::shared_ptr<const KAGTextConfig> builtIn = KAGTextConfig::parse("{}");
    const std::shared_ptr<const KAGTextConfig> loaded = Kag::textConfig();
    return loaded != nullptr ? *loaded : *builtIn;
}

// loadFontSet leaves a slot empty when the set would repeat the main font; the lookup then lands
// on slot 0.
std::shared_ptr<FreeTypeFont> slotOrMain(FreeTypeFontGroup& group, std::int32_t set)
{
    std::shared_ptr<FreeTypeFont> font = group.font(set);
    return font != nullptr ? font : group.font(0);
}

std::unique_ptr<ComponentMesh> triangleMesh(std::int32_t vertices)
{
    auto mesh = std::make_unique<ComponentMesh>(0);
    mesh->uniforms.primitive = 2;
    mesh->mutableVertices().reserve(static_cast<std::size_t>(vertices));
    return mesh;
}

} // namespace

KAGTextLayer::KAGTextLayer() : KAGLayer(kCategory, nullptr), fonts_(std::make_shared<FreeTypeFontGroupContainer>())
{
    // Size and scale come first because reloadFonts turns them into font pixels. A framebuffer
    // 1920 wide gives a scale of 1.5.
    layout().screenWidth = Renderer::framebufferWidth();
    screenHeight_ = Renderer::framebufferHeight();
    screenScale_ = static_cast<float>(layout().screenWidth) / 1280.0f;
    record_ = currentFontConfig();
    const KAGTextWindowConfig& window = textConfig().applyForScreen(kScenarioMode);
    top_ = window.top;
    left_ = window.left;
    topMargin_ = window.topMargin;
    leftMargin_ = window.leftMargin;
    layout().lineWidthChars = window.lineWidthChars;
    layout().lineWidthRatio = window.lineWidthRatio;
    placeWindow();
    applyWindowMargins();
    notBonusMode_ = textMode_ != kBonusMode;
    reloadFonts();
    glyphMesh_ = triangleMesh(kGlyphVertices);
    rubyMesh_ = triangleMesh(kRubyVertices);
    rewindTo(nullptr);
    setOpacity(0);
    lineCursor_ = std::make_unique<KAGTextCursor>(0);
    pageCursor_ = std::make_unique<KAGTextCursor>(1);
    lineCursor_->setVisible(false);
    pageCursor_->setVisible(false);
}

KAGTextLayer::~KAGTextLayer()
{
    clearText();
}

const KAGTextFontConfig& KAGTextLayer::currentFontConfig() const
{
    return textConfig().select(KAGTextConfig::currentLanguage(), fontSet_);
}

void KAGTextLayer::applyRecordToLayout()
{
    layout().tracking = record_.tracking;
    layout().rubyOffset = record_.rubyOffset;
    layout().italicRate = textConfig().italicRate();
}

void KAGTextLayer::computeMetrics()
{
    auto& metrics = layout();
    // The casts cut to whole pixels. At a scale of 1.5 a text size of 25 gives 37.5, cut to 37; a
    // line spacing of 0.5 adds 18.5, cut to 18, for a line height of 55.
    metrics.textPx = static_cast<float>(static_cast<std::int32_t>(screenScale_ * record_.textSize));
    metrics.lineHeight = static_cast<std::int32_t>(
        static_cast<float>(static_cast<std::int32_t>(metrics.textPx * record_.lineSpacing)) + metrics.textPx);
    rubyPx_ = static_cast<std::int32_t>(screenScale_ * record_.rubySize);
    applyRecordToLayout();
}

void KAGTextLayer::setRenderSize(std::int32_t width, std::int32_t height)
{
    layout().screenWidth = width;
    screenHeight_ = height;
    screenScale_ = static_cast<float>(width) / 1280.0f;
}

void KAGTextLayer::recalcTextMetrics()
{
    // reloadFonts ends in selectFontSet, which rebuilds record_ and computes the metrics again, so
    // a size written straight into record_ is lost unless the configuration or an override holds
    // it too.
    computeMetrics();
    reloadFonts();
}

void KAGTextLayer::reloadFonts()
{
    FreeTypeFontGroupContainer& container = *fontGroups();
    // Assigned into the existing object, so holders of the pointer from fontGroups see the new
    // groups. textFont_, specialFont_ and rubyFont_ keep the old fonts until selectFontSet
    // replaces them below.
    container = FreeTypeFontGroupContainer();
    const auto text = container.group(kTextGroup);
    const auto special = container.group(kSpecialGroup);
    const auto ruby = container.group(kRubyGroup);

    const std::int32_t language = KAGTextConfig::currentLanguage();
    const KAGTextConfig& config = textConfig();
    KAGTextFontConfig main = config.select(language, 0);
    // An override of 0 counts; a negative one means none.
    const float textSize = textSizeOverride_ >= 0 ? static_cast<float>(textSizeOverride_) : main.textSize;
    const float rubySize = rubySizeOverride_ >= 0 ? static_cast<float>(rubySizeOverride_) : main.rubySize;
    const auto textPixels = static_cast<std::int32_t>(textSize * screenScale_);
    const std::int32_t width = layout().screenWidth;
    text->getFont(main.file, width, screenHeight_, textPixels, 0);
    special->getFont(kSpecialFontFile, width, screenHeight_, textPixels, 0);
    ruby->getFont(main.file, width, screenHeight_, static_cast<std::int32_t>(rubySize * screenScale_), 0);

    loadFontSet(kBonusSet, config.select(language, kBonusSet), main);
    loadFontSet(kInterludeSet, config.select(language, kInterludeSet), main);
    selectFontSet(fontSet_);
}

// Text and ruby are compared apart. With the main file and text size but a ruby size of 10 against
// 12, the set gets its own ruby font and shares the main text and special fonts. An empty file
// name takes the main file and so is no difference.
void KAGTextLayer::loadFontSet(std::int32_t set, const KAGTextFontConfig& record, const KAGTextFontConfig& main)
{
    FreeTypeFontGroupContainer& container = *fontGroups();
    const std::string& file = record.file.empty() ? main.file : record.file;
    const std::int32_t width = layout().screenWidth;
    if (file != main.file || record.textSize != main.textSize) {
        const auto pixels = static_cast<std::int32_t>(screenScale_ * record.textSize);
        container.group(kTextGroup)->getFont(file, width, screenHeight_, pixels, set);
        container.group(kSpecialGroup)->getFont(kSpecialFontFile, width, screenHeight_, pixels, set);
    }
    if (file != main.file || record.rubySize != main.rubySize) {
        container.group(kRubyGroup)
            ->getFont(file, width, screenHeight_, static_cast<std::int32_t>(screenScale_ * record.rubySize), set);
    }
}

void KAGTextLayer::selectFontSet(std::int32_t set)
{
    FreeTypeFontGroupContainer& container = *fontGroups();
    textFont_ = slotOrMain(*container.group(kTextGroup), set);
    specialFont_ = slotOrMain(*container.group(kSpecialGroup), set);
    rubyFont_ = slotOrMain(*container.group(kRubyGroup), set);
    // Must come before currentFontConfig, which selects the record by fontSet_.
    fontSet_ = set;
    record_ = currentFontConfig();
    // The sizes of setTextScale hold over a font set change.
    if (textSizeOverride_ >= 0) {
        record_.textSize = static_cast<float>(textSizeOverride_);
    }
    if (rubySizeOverride_ >= 0) {
        record_.rubySize = static_cast<float>(rubySizeOverride_);
    }
    computeMetrics();
    // Every cached glyph bitmap belongs to the previous sizes.
    GlyphAtlas::clear();
}

// A negative size leaves that size to the configuration. The fixed margins hold until others are
// applied, as syncFontMode does. recalcTextMetrics comes last because it reads the overrides.
void KAGTextLayer::setTextScale(std::int32_t textSize, std::int32_t rubySize)
{
    textSizeOverride_ = textSize;
    rubySizeOverride_ = rubySize;
    topMargin_ = 20;
    leftMargin_ = 110;
    record_.textSize = static_cast<float>(textSize);
    record_.rubySize = static_cast<float>(rubySize);
    recalcTextMetrics();
}

void KAGTextLayer::syncFontMode()
{
    std::int32_t set = 0;
    if (textMode_ == kBonusMode) {
        set = kBonusSet;
    } else if (textMode_ == kInterludeMode) {
        set = kInterludeSet;
    }
    // Selecting the current set again would empty the glyph atlas for nothing. The placement below
    // runs regardless, so in a known mode this call also puts the pen back at the window's corner.
    if (set != fontSet_) {
        selectFontSet(set);
    }
    placeWindow();
    applyWindowMargins();
    notBonusMode_ = textMode_ != kBonusMode;
}

void KAGTextLayer::resetToDefaultStyle()
{
    record_ = currentFontConfig();
    // Cleared before reloadFonts, which would otherwise load the overridden sizes again.
    // syncFontMode then brings back the window margins that setTextScale replaced.
    textSizeOverride_ = -1;
    rubySizeOverride_ = -1;
    reloadFonts();
    syncFontMode();
    Kag::setTextWindowBackground(Kag::textWindowBackground());
}

void KAGTextLayer::placeWindow()
{
    // Outside modes 0 to 3 the corner, pen and line offset mode stay as they were.
    if (textMode_ < kScenarioMode || textMode_ > kShrineMode) {
        return;
    }
    const KAGTextWindowConfig& window = textConfig().applyForScreen(textMode_);
    left_ = window.left;
    top_ = window.top;
    layout().penX = static_cast<float>(left_);
    layout().penY = static_cast<float>(top_);
    if (const std::shared_ptr<KAGLayer> image = Kag::windowImageLayer()) {
        const RendererValues& values = Renderer::values();
        // The offset comes off between the two scalings: with left_ at 100, ratios of 1 and 0.5
        // and an offset of 20, x is (100 - 20) * 0.5 = 40.
        const float x =
            (static_cast<float>(left_) * values.hdPerScreenX - values.contentOffsetX) * values.virtualPerContentX;
        const float y = static_cast<float>(top_) * values.hdPerScreenY * values.virtualPerContentY;
        image->moveTo(x, 0.0f, y, 2);
    }
    lineOffsetMode_ = 0;
}

void KAGTextLayer::applyWindowMargins()
{
    applyWindowMarginsOf(textMode_);
}

// The mode need not be textMode_: margins and line widths change, while the corner, the pen and
// the font set stay as they are.
void KAGTextLayer::applyWindowMarginsOf(std::int32_t mode)
{
    if (mode < kScenarioMode || mode > kShrineMode) {
        return;
    }
    const KAGTextWindowConfig& window = textConfig().applyForScreen(mode);
    topMargin_ = static_cast<std::int32_t>(static_cast<float>(window.topMargin));
    leftMargin_ = static_cast<std::int32_t>(static_cast<float>(window.leftMargin));
    layout().lineWidthChars = window.lineWidthChars;
    layout().lineWidthRatio = window.lineWidthRatio;
}

} // namespace mirel::app::krkrz
