// The message window of the `Kag` module: the text layer with the glyphs and
// the window image layer with its picture, made together, shown, hidden and
// faded together; the text runs handed to the text layer and the glyph
// levels set from outside (the page at once, blinking, the layer opacity).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "dravel/fw/util/Language.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/stage/KAGImageLoadRequest.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz::Kag {
namespace {

using text::TextGlyphEntry;

constexpr std::int32_t kWindowCategory = 3;
// This code is used when the window layer is made, while the text layer is made without a code of
// its own.
constexpr const char* kWindowCode = "window";
// Both layers get this same z value, the window in makeWindowLayer and the text in
// setTextWindowImage.
constexpr float kWindowOrder = 65280.0f;
constexpr std::int32_t kDefaultFadeTime = 300;
constexpr std::int32_t kFullOpacity = 255;
constexpr std::int32_t kFullLevel = KAGTextLayer::kFullLevel;
// Measured on the scale of applyTextOpacityToGlyphs, which is opacity times 1000, so this peak
// matches a layer opacity of 105.
constexpr std::int32_t kPeakBlinkLevel = 105000;
constexpr std::int32_t kLowBlinkLevel = 255;
// Engine language indices with window lists of their own.
constexpr std::int32_t kEnglish = 1;
constexpr std::int32_t kChinese = 9;
// Glyph flags the appearing test passes over.
constexpr std::uint8_t kNotAppearing = 1 | TextGlyphEntry::kPreShown;

// Without a text layer the answer is false, so restoreTextWindow still hides a window that has no
// text.
bool replaying(const KAGTextLayer* text)
{
    return text != nullptr && text->replaying();
}

bool inBonusMode(const KAGTextLayer* text)
{
    return text != nullptr && text->textMode() == KAGTextLayer::kBonusMode;
}

// Drops to 0 as soon as the layer's hold ends.
void dropAfterHold(KAGLayer* layer)
{
    // A layer already at 0 is left alone, so repeated calls start no further fades.
    if (layer != nullptr && layer->opacity() > 0) {
        layer->startFadeOut(0);
    }
}

// The opacity a shown window should reach. It is full in bonus mode or for a window of the text
// layer's category, otherwise the stage value that applyVisibleFrame sets to 255 and
// applyInvisibleFrame to 0. With 0 a window at opacity 0 is already at its target, so a show fades
// in only the text.
std::int32_t windowTarget(const KAGTextLayer* text, const KAGLayer& window)
{
    return inBonusMode(text) || window.kind() == KAGTextLayer::kCategory ? kFullOpacity
                                                                         : moduleState().stage.windowOpacity;
}

// The same background index is looked up in a different list per language, and a language without
// its own list uses "textBg".
const char* backgroundListOfLanguage()
{
    switch (dravel::fw::getLanguage()) {
    case kEnglish:
        return "textBg_us";
    case kChinese:
        return "textBg_ck";
    default:
        return "textBg";
    }
}

std::shared_ptr<KAGLayer> makeWindowLayer()
{
    auto window = std::make_shared<KAGLayer>(kWindowCategory, kWindowCode);
    window->setBack(false);
    window->setQuakeExempt(1);
    window->setZ(kWindowOrder);
    // It starts unseen; fadeInTextWindow raises it to the value windowTarget gives.
    window->setOpacity(0);
    return window;
}

void loadWindowPicture(KAGLayer& window, const std::string& image)
{
    KAGImageLoadRequest request;
    request.storage = image.c_str();
    window.loadImage(request);
}

// The window's top-left corner in virtual content units.
void placeWindowLayer(KAGLayer& window)
{
    // Position code 'a' is kept and any other code is reset to 0.
    if (window.positionCode() != 'a') {
        window.setPositionCode(0);
    }
    window.setPlacementMode(1);
    if (const std::int32_t mode = moduleService().storyMode(); mode == 0 || mode == 1) {
        window.setImageOffsetX(0.0f);
    }
    const RendererValues& values = Renderer::values();
    // The content offset is turned into virtual units and negated: an offset of 100 with 0.5
    // virtual units per content unit puts the window at x = -50.
    window.moveTo(-(values.contentOffsetX * values.virtualPerContentX), 0.0f, 0.0f, window.placementMode());
}

} // namespace

// Loads the picture first and then remembers the index, which textWindowBackground gives back.
void setTextWindowBackground(std::int32_t index)
{
    // The nullptr becomes an empty function, so no text layer can turn this picture down.
    setTextWindowImage(KAGConfig::getStringAt(backgroundListOfLanguage(), index), nullptr);
    moduleState().stage.textBgIndex = index;
}

std::int32_t textWindowBackground()
{
    return moduleState().stage.textBgIndex;
}

// The first call makes both layers; later calls only exchange the window's picture. `accept` is
// asked only when a text layer exists, and when it returns true the call ends with the window
// picture untouched.
void setTextWindowImage(const std::string& image, const std::function<bool(KAGTextLayer&)>& accept)
{
    KagModuleState& module = moduleState();
    if (module.textLayer != nullptr) {
        if (accept && accept(*module.textLayer)) {
            return;
        }
        if (module.windowLayer != nullptr) {
            loadWindowPicture(*module.windowLayer, image);
        }
        return;
    }
    module.windowLayer = makeWindowLayer();
    loadWindowPicture(*module.windowLayer, image);
    placeWindowLayer(*module.windowLayer);
    auto text = std::make_shared<KAGTextLayer>();
    text->setZ(kWindowOrder);
    // Stored last: a text layer that is set tells later calls that the pair exists, and most
    // functions here do nothing without it.
    module.textLayer = std::move(text);
}

// Makes both layers visible again but leaves their opacity as it is, so a faded-out window still
// needs a fade in.
void refreshTextLayout()
{
    KagModuleState& module = moduleState();
    KAGTextLayer* text = module.textLayer.get();
    if (text == nullptr) {
        return;
    }
    text->rewindTo(nullptr);
    text->setVisible(true);
    if (module.windowLayer != nullptr) {
        module.windowLayer->setVisible(true);
    }
    if (text->textMode() != KAGTextLayer::kScenarioMode) {
        // The record of the scenario mode for the language and the screen
        // shape: font set 0, the window placed and its margins applied.
        text->setTextMode(KAGTextLayer::kScenarioMode);
        text->syncFontMode();
    }
}

// Only the target changes here; the window itself rises with the next fadeInTextWindow.
void applyVisibleFrame()
{
    moduleState().stage.windowOpacity = kFullOpacity;
}

void applyInvisibleFrame()
{
    KagModuleState& module = moduleState();
    module.stage.windowOpacity = 0;
    KAGLayer* window = module.windowLayer.get();
    // A running fade is not cut short, and in bonus mode the window keeps its opacity because
    // windowTarget is full there whatever the stage value.
    if (window != nullptr && !window->isFadeRunning() && !inBonusMode(module.textLayer.get())) {
        window->setOpacity(0);
    }
}

// Meant to be called again until it returns 1. The first call on a hidden window starts a 300 ms
// fade and returns 0, calls during the fade return 0, and the call that finds the layers at their
// targets returns 1. Without a text layer there is nothing to wait for and it returns 1 at once.
std::int32_t showTextWindow(bool immediate)
{
    KagModuleState& module = moduleState();
    KAGTextLayer* text = module.textLayer.get();
    if (text == nullptr) {
        return 1;
    }
    KAGLayer* window = module.windowLayer.get();
    if (!text->replaying()) {
        text->setWindowShown(true);
    }
    text->setVisible(true);
    // A detached window and a running replay keep the window's visibility as it is.
    if (window != nullptr && module.stage.windowDetached == 0 && !text->replaying()) {
        window->setVisible(true);
    }
    // As for the hide: a window layer the stage does not draw cannot fade
    // in, and waiting on it would hold the page for ever; it fades in on a
    // show once it is drawn again.
    const bool windowDrawn = window != nullptr && module.stage.drawWindowLayer != 0;
    const bool toFade =
        text->opacity() < kFullOpacity || (windowDrawn && window->opacity() < windowTarget(text, *window));
    if (immediate) {
        if (toFade) {
            fadeInTextWindow(0);
        }
        return 1;
    }
    // Tested before `toFade`, because the opacity is still below its target in the middle of a
    // fade and each call would otherwise start the fade anew.
    if (isTextWindowFading()) {
        return 0;
    }
    if (toFade) {
        fadeInTextWindow(kDefaultFadeTime);
        return 0;
    }
    return 1;
}

// The counterpart of showTextWindow with the same results: 0 while the caller has to ask again, 1
// when the window is gone. `immediate` ignores the time.
std::int32_t hideTextWindow(std::int32_t milliseconds, bool immediate)
{
    KagModuleState& module = moduleState();
    KAGTextLayer* text = module.textLayer.get();
    if (text == nullptr) {
        return 1;
    }
    KAGLayer* window = module.windowLayer.get();
    // The hide works through the opacity, so the text layer has to be visible for its fade to be
    // seen; restoreTextWindow clears the visibility.
    text->setVisible(true);
    if (immediate) {
        dropAfterHold(text);
        dropAfterHold(window);
        return 1;
    }
    if (isTextWindowFading()) {
        return 0;
    }
    // A window layer the stage does not draw is out of sight already, and
    // its fade would not advance: waiting on its opacity would never end.
    const bool windowDrawn = window != nullptr && module.stage.drawWindowLayer != 0;
    if (text->opacity() <= 0 && (!windowDrawn || window->opacity() <= 0)) {
        return 1;
    }
    // A negative time selects the default: -1 fades for 300 ms and returns 0, while 0 drops the
    // opacity without a wait and returns 1.
    const std::int32_t time = milliseconds < 0 ? kDefaultFadeTime : milliseconds;
    fadeOutTextWindow(time);
    return time == 0 ? 1 : 0;
}

// Takes the window off the screen by clearing the visibility and dropping the opacity, with
// nothing to wait for. While the story state holds its text lock, the call changes nothing.
void restoreTextWindow()
{
    if (KagHost::current().storyState().textShowingLock) {
        return;
    }
    KagModuleState& module = moduleState();
    KAGTextLayer* text = module.textLayer.get();
    KAGLayer* window = module.windowLayer.get();
    if (text != nullptr) {
        // During a replay the shown mark and the window's visibility stay untouched; only the text
        // layer is made invisible.
        if (!text->replaying()) {
            text->setWindowShown(false);
        }
        text->setVisible(false);
    }
    if (window != nullptr && module.stage.windowDetached == 0 && !replaying(text)) {
        window->setVisible(false);
    }
    dropAfterHold(text);
    dropAfterHold(window);
}

// Clears the visibility only, so the opacity survives, unlike in restoreTextWindow. Outside a
// replay the hide-once mark makes further calls do nothing until it is cleared.
void setTextWindowInvisible()
{
    KagModuleState& module = moduleState();
    KAGTextLayer* text = module.textLayer.get();
    if (text == nullptr || text->hideOnce()) {
        return;
    }
    text->setVisible(false);
    if (!text->replaying()) {
        if (module.windowLayer != nullptr) {
            module.windowLayer->setVisible(false);
        }
        text->setHideOnce(true);
    }
}

void fadeInTextWindow(std::int32_t milliseconds)
{
    KagModuleState& module = moduleState();
    KAGTextLayer* text = module.textLayer.get();
    // No fade in starts during a replay, whereas fadeOutTextWindow has no such test.
    if (text == nullptr || text->replaying()) {
        return;
    }
    // Each layer is compared with its own target, so one that is already there starts no new fade
    // while the other still rises.
    if (text->opacity() < kFullOpacity) {
        text->startFadeIn(milliseconds, kFullOpacity);
    }
    if (KAGLayer* window = module.windowLayer.get()) {
        const std::int32_t target = windowTarget(text, *window);
        if (window->opacity() < target) {
            window->startFadeIn(milliseconds, target);
        }
    }
}

void fadeOutTextWindow(std::int32_t milliseconds)
{
    KagModuleState& module = moduleState();
    // The cast gives both elements the type KAGLayer*, which the initializer list needs; either
    // pointer may be null.
    for (KAGLayer* layer : {static_cast<KAGLayer*>(module.textLayer.get()), module.windowLayer.get()}) {
        if (layer != nullptr && layer->opacity() > 0) {
            layer->startFadeOut(milliseconds);
        }
    }
}

bool isTextWindowFading()
{
    const KagModuleState& module = moduleState();
    if (module.textLayer != nullptr && module.textLayer->hasFade()) {
        return true;
    }
    // The fade of a window that is not drawn does not advance, so counting it would keep
    // showTextWindow and hideTextWindow returning 0.
    return module.stage.drawWindowLayer != 0 && module.windowLayer != nullptr && module.windowLayer->hasFade();
}

// The new text starts with the layer's present opacity; without a text layer it is dropped.
void appendText(const std::string& text, const KagExecContext* context)
{
    if (KAGTextLayer* layer = moduleState().textLayer.get()) {
        layer->addText(KAGTextLayer::hostOf(context), text, layer->opacity());
    }
}

void saveTextLayerState()
{
    KAGTextLayer* text = moduleState().textLayer.get();
    if (text == nullptr) {
        return;
    }
    const auto& pen = text->layout();
    // The pen position is stored together with the displayed glyphs, so that both describe the
    // same moment.
    text->setSavedPen({pen.charsOnLine, pen.penX, pen.penY, text->displayedEntries()});
}

bool isTextStillAppearing()
{
    const KAGTextLayer* text = moduleState().textLayer.get();
    if (text == nullptr) {
        return false;
    }
    const auto& entries = text->displayedEntries();
    // The search runs from the last entry backwards and stops at the first glyph below the full
    // level.
    return std::any_of(entries.rbegin(), entries.rend(), [](const TextGlyphEntry& entry) {
        return (entry.flags & kNotAppearing) == 0 && entry.level <= kFullLevel - 1;
    });
}

// Afterwards isTextStillAppearing returns false, since it passes over the pre-shown glyphs that
// are skipped here. Those keep the level that updateBlinkingGlyphs gave them.
void showAllTextAtOnce()
{
    KAGTextLayer* text = moduleState().textLayer.get();
    if (text == nullptr) {
        return;
    }
    for (TextGlyphEntry& entry : text->displayedEntries()) {
        if ((entry.flags & TextGlyphEntry::kPreShown) == 0) {
            entry.level = kFullLevel;
        }
    }
}

// Turns a blink phase into a glyph level that climbs in the first half and falls in the second: 0
// gives 0, 0.25 gives 52500, 0.5 the peak of 105000, 0.75 gives 52627 and 1 gives 255.
std::int32_t blinkLevelAt(float phase)
{
    // The phase comes from the settings: held to its 0 to 1 (NaN at 0), the
    // level stays between the low and the peak level.
    const double p = std::isnan(phase) ? 0.0 : std::clamp(static_cast<double>(phase), 0.0, 1.0);
    if (p <= 0.5) {
        return static_cast<std::int32_t>(2.0 * kPeakBlinkLevel * p);
    }
    return static_cast<std::int32_t>(kPeakBlinkLevel + (kLowBlinkLevel - kPeakBlinkLevel) * 2.0 * (p - 0.5));
}

void updateBlinkingGlyphs(float phase)
{
    KAGTextLayer* text = moduleState().textLayer.get();
    if (text == nullptr) {
        return;
    }
    // Set before getFadeLevel is read, as the glyphs take their level from there and not from the
    // computed value directly.
    text->setBlinkLevel(blinkLevelAt(phase));
    const auto level = static_cast<std::uint32_t>(text->getFadeLevel());
    for (TextGlyphEntry& entry : text->displayedEntries()) {
        if ((entry.flags & TextGlyphEntry::kPreShown) != 0) {
            entry.level = level;
        }
    }
    // The working list is overwritten with the displayed one, so both carry the same levels.
    text->workingEntries() = text->displayedEntries();
}

void applyTextOpacityToGlyphs()
{
    KAGTextLayer* text = moduleState().textLayer.get();
    if (text == nullptr) {
        return;
    }
    // Layer opacity 0 to 255 becomes a glyph level: 128 gives 128000.
    const std::uint32_t opacity = static_cast<std::uint32_t>(text->opacity()) * 1000u;
    // Blinking glyphs follow the layer opacity only up to the blink level: with a level of 52500,
    // opacity 255 gives 52500 and opacity 20 gives 20000.
    const auto preShownCap = static_cast<std::uint32_t>(text->blinkOn() ? text->blinkLevel() : kFullLevel);
    const bool fading = text->hasFade();
    auto& entries = text->displayedEntries();
    // The updated count serves as the index of the last glyph to touch: 4 covers entries 0 to 4,
    // and -1 or less covers none. The loop also stops at the end of the list.
    const auto last = static_cast<std::size_t>(std::max(text->updatedCount(), -1) + 1);
    for (std::size_t i = 0; i < std::min(entries.size(), last); ++i) {
        TextGlyphEntry& entry = entries[i];
        if ((entry.flags & TextGlyphEntry::kPreShown) != 0) {
            entry.level = std::min(opacity, preShownCap);
        } else if (!fading) {
            entry.level = std::min(opacity, static_cast<std::uint32_t>(kFullLevel));
        }
    }
}

} // namespace mirel::app::krkrz::Kag
