// The fortune-slip tags of the shrine: the draw writes three slips over a
// slip that slides in, the fortune characters zoom into place and settle
// the money, the result script is called over the background and the
// result view shows two pictures and the slips again. The state between
// the tags lives in the shrine object.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/app/gamedata/zym/JinjaInfo.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/base/KagRandom.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/tags/KagJinjaObject.h"
#include "game/app/krkrz/tags/LayerMover.h"
#include "game/app/krkrz/tags/PocketMoney.h"
#include "game/app/krkrz/text/KAGTextConfig.h"
#include "game/app/krkrz/text/KAGTextLayer.h"

namespace mirel::app::krkrz {
namespace {

using gamedata::zym::JinjaInfo;

// The log source name of the fortune tags.
constexpr const char* kFortuneLogSource = "KAGShrineTags_fortune";
constexpr std::int32_t kSlipTextSize = 40;
// Shared by the slip, the fortune characters and the result pictures.
constexpr std::int32_t kFortuneZ = 5000;
constexpr std::int32_t kFortunePrice = 100;
constexpr const char* kSlipPicture = "jj_御神籤";
// Points on the 800 x 600 screen, 80 apart and level with each other.
constexpr std::array<std::array<float, 2>, 3> kDrawOrigins = {{{365, 240}, {445, 240}, {525, 240}}};
// The result view spaces the same three slips 90 apart, further right and higher up.
constexpr std::array<std::array<float, 2>, 3> kResultOrigins = {{{660, 205}, {750, 205}, {840, 205}}};
constexpr std::uint32_t kDrawOutside = 0;
constexpr std::uint32_t kDrawInside = 255;
// Packed with the first component in the low byte: 169, 117 and 85 give 0x5575A9.
constexpr std::uint32_t kResultColour = 169u | 117u << 8 | 85u << 16;
constexpr float kSlipVirtualWidth = 800.0f;
constexpr float kSlipVirtualHeight = 600.0f;
constexpr float kSlideEndY = 19.0f;
constexpr float kSlideTime = 800.0f;
constexpr float kSlideEasing = -3.0f;
constexpr float kFortuneY = 300.0f;
constexpr float kFortuneStartScale = 3.0f;
constexpr float kFortuneTime = 600.0f;
constexpr float kFortuneEasing = -4.0f;
constexpr float kSecondFortuneDelay = 400.0f;
constexpr std::int32_t kResultPictures = 5;

// The slip layout of the message window: text size 40 with the main font
// entry's ruby, no latch, level switch, frame or edges, the second window
// off.
void applySlipLayout(KAGTextLayer& layer, std::uint32_t colour)
{
    // As the configuration may be missing, a default-built entry then supplies the ruby size; the
    // text size is fixed and does not depend on it.
    const std::shared_ptr<const KAGTextConfig> config = Kag::textConfig();
    const KAGTextFontConfig main =
        config != nullptr ? config->select(KAGTextConfig::currentLanguage(), 0) : KAGTextFontConfig{};
    layer.setTextScale(kSlipTextSize, static_cast<std::int32_t>(main.rubySize));
    layer.setHideOnce(false);
    layer.setNotBonusMode(false);
    layer.setFrameFlag(false);
    layer.setEdgeFlag(false);
    layer.layout().colour = colour;
    // Stays 0 after the slips are written; tag_resetjinjatext is the tag that stores 1 again.
    Kag::moduleState().stage.drawWindowLayer = 0;
}

// The three slips at their origins in the shrine style, each run taken
// into the page before the pen moves on.
void writeSlips(const KagExecContext* context, KAGTextLayer& layer, const std::vector<std::string>& texts,
                const std::array<std::array<float, 2>, 3>& origins, std::uint32_t outside, std::uint32_t inside)
{
    auto& pen = layer.layout();
    // The shrine style is a bit in the shared layout, so it is set for these slips only and taken
    // out again below; left on, it would affect later text.
    pen.styleFlags |= text::TextLayerBase::GlyphComponentMeshBuilder::kShrineStyle;
    // The loop stops at the shorter list. With three origins, the fourth text, which
    // tag_draw_omikuji reads as the sum, is never written.
    for (std::size_t i = 0; i < origins.size() && i < texts.size(); ++i) {
        // The origins are points of the 800 x 600 screen, wherever the
        // window stands.
        layer.placePenAt(origins[i][0] / kSlipVirtualWidth, origins[i][1] / kSlipVirtualHeight);
        appendMarkedText(context, texts[i], outside, inside);
        layer.restoreEntries();
    }
    // The complement is computed as an int, so the cast brings it back to the width of the flags;
    // the other style bits stay as they were.
    pen.styleFlags &= static_cast<std::uint8_t>(~text::TextLayerBase::GlyphComponentMeshBuilder::kShrineStyle);
}

// The slip stands centred on its x and the movers place left edges: its
// left edge goes where the centring put it.
void keepLeftEdge(KAGLayer& layer)
{
    // The image width is in buffer pixels and x in virtual units, hence the division. With x 400,
    // a width of 200 and a factor of 2, the left edge goes to 400 - 100 * 0.5 = 350.
    layer.setLeft(layer.x() - static_cast<float>(layer.getImageWidth()) / virtualToBufferX() * 0.5f, 0.0f);
}

void clearSlipWindow(KAGTextLayer& layer)
{
    layer.clearText();
    layer.clearGlyphs();
}

// Dividing by 32767 lets the result reach exactly 1 when the generator returns 32767, so callers
// that scale it to an index must cap it.
float chanceOfOne()
{
    return static_cast<float>(KagRandom::next() / 32767.0);
}

} // namespace

// Draws the slips, stores the result in the shrine object, starts the slide and takes the price.
// The movers only start here; tag_move_omikuji carries them to the end.
int KagScenario::tag_draw_omikuji(KagExecContext* context, ScenarioData*, int)
{
    if (jinjaObject_ == nullptr) {
        kagLogV(400, kFortuneLogSource, __LINE__, "draw_omikuji without a shrine object");
        return 1;
    }
    const std::shared_ptr<KAGLayer> slip =
        jinjaObject_->createImageLayer(context, kSlipPicture, "omikuji", kFortuneZ, false, false);
    // Checked before the draw and the payment, so a pass that ends with 0 has neither picked texts
    // nor taken money.
    if (slip == nullptr) {
        return 0;
    }
    std::vector<std::string> texts = jinjaObject_->pickSlipTexts();
    if (texts.empty()) {
        // No draw: nothing is charged, written or moved.
        Kag::removeLayer(slip);
        return 1;
    }
    // A draw that is not empty must have at least four entries, the fourth being the sum as text.
    // Text that does not begin with a number reads as 0.
    const std::int32_t sum = std::atoi(texts[3].c_str());
    std::vector<std::string> characters = fortuneCharsOf(sum);
    // Only logged: the slips are still shown and charged, and tag_draw_fortune later finds no
    // characters and ends early.
    if (characters.empty()) {
        kagLogV(300, kFortuneLogSource, __LINE__, "slip sum %d lies outside the fortune table", sum);
    }
    const std::shared_ptr<KAGTextLayer> text = Kag::textLayer();
    if (text != nullptr) {
        applySlipLayout(*text, kDrawOutside);
        writeSlips(context, *text, texts, kDrawOrigins, kDrawOutside, kDrawInside);
    }
    // The strings are moved into the shrine object, so the writing above must come first. The
    // later fortune tags read them from there.
    jinjaObject_->setDraw(std::move(texts), std::move(characters));

    // Turns virtual units into screen pixels: a screen 1600 wide gives 2.
    const float scale =
        static_cast<float>(static_cast<std::int32_t>(Renderer::values().screenWidth)) / kSlipVirtualWidth;
    // Starts the slip its own height above the top edge: an image 300 high at scale 2 starts at
    // -600.
    const float startY = -std::trunc(static_cast<float>(slip->getImageHeight()) * scale);
    // Must come before the movers are built, as they take x() as both the start and the end of the
    // horizontal path.
    keepLeftEdge(*slip);
    const std::shared_ptr<KAGLayer> movedText = text;
    // The slip and the text window get the same start, end and timing, so the writing stays on the
    // paper as it slides. A missing text layer is skipped.
    for (const std::shared_ptr<KAGLayer>& layer : {slip, movedText}) {
        if (layer == nullptr) {
            continue;
        }
        layer->setTop(startY);
        // Only the vertical position changes, from startY to 19 times the scale, which is 38 at
        // scale 2.
        jinjaObject_->addMover(std::make_shared<LayerMover>(layer, layer->x(), layer->x(), startY, kSlideEndY * scale,
                                                            1.0f, 1.0f, 1.0f, 1.0f, false, kSlideTime, kSlideEasing,
                                                            0.0f));
    }

    if (JinjaInfo* info = JinjaInfo::current()) {
        // The balance stops at 0: with 60 left, the price of 100 leaves 0, not -40.
        info->money_ = std::max(info->money_ - kFortunePrice, 0);
        PocketMoney::setDigits(info->money_, true);
    }
    return 1;
}

// Advances the movers in the shrine object and gives 0 until they all report done. They are then
// dropped, so the next animation starts with an empty list. The table sends "move_fortune" here
// too.
int KagScenario::tag_move_omikuji(KagExecContext*, ScenarioData*, int)
{
    if (jinjaObject_ == nullptr) {
        return 1;
    }
    if (!jinjaObject_->updateMovers()) {
        return 0;
    }
    jinjaObject_->clearMovers();
    return 1;
}

// Clears the slip's writing, puts up one or two fortune characters with a zoom for each, and
// settles the money. Characters already up are kept, so the tag can be entered again after a layer
// was not ready.
int KagScenario::tag_draw_fortune(KagExecContext* context, ScenarioData*, int)
{
    if (jinjaObject_ == nullptr) {
        return 1;
    }
    if (const std::shared_ptr<KAGTextLayer> text = Kag::textLayer()) {
        // The slide left the text window lower down, so its top goes back to 0 before anything
        // else is written there.
        text->setTop(0.0f);
        clearSlipWindow(*text);
    }
    const std::vector<std::string>& characters = jinjaObject_->fortuneChars();
    // A sum outside the fortune table ends here, which also leaves the money unsettled.
    if (characters.empty()) {
        return 1;
    }
    // One character stands in the middle of the 800 units, at 400; two stand at 200 and 600.
    const std::array<float, 2> xs =
        characters.size() == 1 ? std::array<float, 2>{400.0f, 400.0f} : std::array<float, 2>{200.0f, 600.0f};
    std::array<std::shared_ptr<KAGLayer>, 2>& layers = jinjaObject_->fortuneLayers();
    for (std::size_t i = 0; i < characters.size() && i < layers.size(); ++i) {
        // A filled slot comes from an earlier pass and already has its mover; making it again
        // would start a second zoom.
        if (layers[i] != nullptr) {
            continue;
        }
        const std::string storage = "jj_" + characters[i];
        const char* name = i == 0 ? "fortune1" : "fortune2";
        std::shared_ptr<KAGLayer> layer =
            jinjaObject_->createImageLayer(context, storage.c_str(), name, kFortuneZ, false, false);
        if (layer == nullptr) {
            return 0;
        }
        const float x = xs[i];
        // Position stays fixed while the scale goes from 3 to 1. The second character waits 400
        // longer, so the two land one after the other.
        auto mover =
            std::make_shared<LayerMover>(layer, x, x, kFortuneY, kFortuneY, 0.0f, 1.0f, kFortuneStartScale, 1.0f, true,
                                         kFortuneTime, kFortuneEasing, i == 0 ? 0.0f : kSecondFortuneDelay);
        // The start state is set by hand, at scale 3 and opacity 0, so the character does not
        // appear at full size before its mover first runs.
        mover->placeCentred(x, kFortuneY, kFortuneStartScale);
        layer->setOpacity(0);
        layers[i] = std::move(layer);
        jinjaObject_->addMover(std::move(mover));
    }
    // Reached only when every character has its layer, so a pass that returned 0 has not settled
    // anything.
    jinjaObject_->settleFortuneMoney();
    return 1;
}

// Chooses a result script from the time of day and the fortune word, then queues a fade to the
// shrine background followed by the call to that script.
int KagScenario::tag_omikuji_comment(KagExecContext* context, ScenarioData*, int)
{
    if (jinjaObject_ == nullptr) {
        return 1;
    }
    jinjaObject_->setupTextWindow();
    const std::string script =
        jinjaObject_->pickResultScript(jinjaObject_->timeOfDay(), jinjaObject_->getFortuneWord());
    // Without a matching script the window has been set up, but nothing is cleared or queued.
    if (script.empty()) {
        return 1;
    }
    if (const std::shared_ptr<KAGTextLayer> text = Kag::textLayer()) {
        clearSlipWindow(*text);
        // Turns back on the three settings that applySlipLayout switched off, so the script's text
        // gets its normal window.
        text->setHideOnce(true);
        text->setNotBonusMode(true);
        text->setFrameFlag(true);
    }
    if (context == nullptr || !canInsertBehind(context)) {
        return 1;
    }
    KAGAttributeMap fade;
    fade.insert_or_assign("storage", jinjaObject_->backgroundName());
    fade.insert_or_assign("time", "600");
    KAGAttributeMap call;
    call.insert_or_assign("storage", script);
    const ScenarioData fadein("fadein", std::move(fade));
    const ScenarioData caller("call", std::move(call));
    // The fade comes first, so the background is back before the called script starts.
    insertCommandsBehind(*context, {&fadein, &caller});
    return 1;
}

// Builds the result view from two pictures and the stored slips. Each picture has its own slot and
// is skipped when present, so a pass that stopped at the second does not rebuild the first.
int KagScenario::tag_draw_omikuji_result(KagExecContext* context, ScenarioData*, int)
{
    if (jinjaObject_ == nullptr) {
        return 1;
    }
    std::array<std::shared_ptr<KAGLayer>, 2>& layers = jinjaObject_->resultLayers();
    if (layers[0] == nullptr) {
        // A reference into the shrine object: the name chosen below is kept there, so a repeated
        // pass asks for the same picture instead of choosing again.
        std::string& picture = jinjaObject_->resultImageName();
        if (picture.empty()) {
            // A chance of 0.5 gives 1 + 2 = 3. A chance of exactly 1 would give 6, which the cap
            // brings back to 5.
            const std::int32_t number = std::min(
                1 + static_cast<std::int32_t>(static_cast<float>(kResultPictures) * chanceOfOne()), kResultPictures);
            char name[64];
            // The number is padded to two digits, so 3 ends the name with "03".
            std::snprintf(name, sizeof(name), "jj_御神籤結果%02d", number);
            picture = name;
        }
        std::shared_ptr<KAGLayer> layer =
            jinjaObject_->createImageLayer(context, picture.c_str(), "omikuji0", kFortuneZ, true, false);
        if (layer == nullptr) {
            return 0;
        }
        layer->setLeft(28.0f, 0.0f);
        layer->setTop(18.0f);
        layers[0] = std::move(layer);
    }
    if (layers[1] == nullptr) {
        // This picture follows from the fortune word, not from chance, so its name need not be
        // stored.
        const std::string picture = "jj_御神籤結果" + jinjaObject_->getFortuneWord();
        std::shared_ptr<KAGLayer> layer =
            jinjaObject_->createImageLayer(context, picture.c_str(), "omikuji1", kFortuneZ, true, false);
        if (layer == nullptr) {
            return 0;
        }
        layer->setLeft(483.0f, 0.0f);
        layer->setTop(48.0f);
        layers[1] = std::move(layer);
    }
    // The text comes last, after both pictures are there; an earlier return therefore leaves no
    // slips written that a later pass would write again.
    if (const std::shared_ptr<KAGTextLayer> text = Kag::textLayer()) {
        applySlipLayout(*text, kResultColour);
        text->setTop(0.0f);
        writeSlips(context, *text, jinjaObject_->slipTexts(), kResultOrigins, kResultColour, kResultColour);
    }
    return 1;
}

// Releases what the fortune tags kept in the shrine object and gives the message window back its
// normal settings, with the top at 0 and nothing written in it.
int KagScenario::tag_omikuji_end(KagExecContext*, ScenarioData*, int)
{
    if (jinjaObject_ == nullptr) {
        return 1;
    }
    jinjaObject_->releaseFortune();
    jinjaObject_->setupTextWindow();
    if (const std::shared_ptr<KAGTextLayer> text = Kag::textLayer()) {
        text->setTop(0.0f);
        text->setHideOnce(false);
        text->setNotBonusMode(true);
        text->setFrameFlag(true);
        clearSlipWindow(*text);
    }
    return 1;
}

} // namespace mirel::app::krkrz
