// The story tags' least forms (a text line, a run, the page wait, labels;
// the text window, back layers and the blackout that the stage tags insert)
// and the position test the compile-time layer states use.
#include "game/app/krkrz/KAGStoryTags.h"

#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "game/app/krkrz/KAGLayer.h"
#include "game/app/krkrz/KAGParser.h"
#include "game/app/krkrz/KAGService.h"
#include "game/app/krkrz/KAGStageTagRules.h"
#include "game/app/krkrz/KAGStateManager.h"
#include "game/app/krkrz/KAGSubSchedule.h"
#include "game/app/krkrz/KAGTagRegistry.h"
#include "game/app/krkrz/KAGTextLayer.h"
#include "game/app/krkrz/Kag.h"
#include "game/app/krkrz/KagPlay.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

// Stand-in: the story tags plug in here; until then these four keep a
// script's text reaching the window and its page ends waiting.
constexpr std::pair<std::string_view, KagTagHandler> kStoryHandlers[] = {
    {"_parseText", &KagScenario::tag__parseText},
    {"_text", &KagScenario::tag__text},
    {"p", &KagScenario::tag_p},
    {"_label", &KagScenario::tag__label},
    // Stand-in: the story tags' text window, layer and blackout handling
    // plugs in here; these least forms serve the background tags, and
    // "redraw" the colour tags.
    {"textoff", &KagScenario::tag_textoff},
    {"texton", &KagScenario::tag_texton},
    {"cl_notrans", &KagScenario::tag_cl_notrans},
    {"ld_notrans", &KagScenario::tag_ld_notrans},
    {"blackout", &KagScenario::tag_blackout},
    {"transex_w", &KagScenario::tag_transex_w},
    {"redraw", &KagScenario::tag_redraw},
    // Sound effects and voices.
    {"se", &KagScenario::tag_se},
    {"seloop", &KagScenario::tag_seloop},
    {"sestop", &KagScenario::tag_sestop},
    {"fadese", &KagScenario::tag_fadese},
    {"say", &KagScenario::tag_say},
    {"wsay", &KagScenario::tag_wsay},
};

constexpr const char* kUndefinedStoryTag = "undefined";

float positionCentreX(std::string_view key)
{
    if (key == "l") return 200.0f;
    if (key == "r") return 600.0f;
    if (key == "lc") return 300.0f;
    if (key == "rc") return 500.0f;
    if (key == "c") return 400.0f;
    return -1.0f;
}

bool hostSkipping(const KagExecContext* context)
{
    return context != nullptr && context->host != nullptr && context->host->skipping();
}

// Inserts each command behind the previous one, the first behind the
// running command; a name the registry lacks becomes "undefined", as in a
// script line.
class TextLineInserter {
public:
    explicit TextLineInserter(KagExecContext& context) : context_(context), at_(std::next(context.host->cursor())) {}

    void insert(const std::string& name, KAGAttributeMap attributes)
    {
        if (findTagHandler(kagTagMap(), name) == nullptr) {
            attributes.insert_or_assign("__undefined_tag__", name);
            at_ = std::next(context_.insertCommand(at_, ScenarioData(kUndefinedStoryTag, std::move(attributes))));
            return;
        }
        at_ = std::next(context_.insertCommand(at_, ScenarioData(name, std::move(attributes))));
    }

private:
    KagExecContext& context_;
    KagExecContext::CommandList::iterator at_;
};

} // namespace

KagTagHandler storyTagHandler(std::string_view name)
{
    for (const auto& [tag, handler] : kStoryHandlers) {
        if (tag == name) {
            return handler;
        }
    }
    return nullptr;
}

int KagScenario::tag__parseText(KagExecContext* context, ScenarioData* data, int)
{
    if (context == nullptr || context->host == nullptr) {
        return 1;
    }
    const char* text = findAttribute(data->attributes(), "text");
    TextLineInserter inserter(*context);
    parseTextLine(
        text != nullptr ? text : "",
        [&](const std::string& run, bool isHead) {
            KAGAttributeMap attributes;
            attributes.insert_or_assign("text", run);
            attributes.insert_or_assign("ishead", isHead ? "1" : "0");
            inserter.insert("_text", std::move(attributes));
        },
        [&](const std::string& name, const KAGAttributeMap& attributes) { inserter.insert(name, attributes); });
    return 1;
}

int KagScenario::tag__text(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const bool skipping = hostSkipping(context);
    if (elapsed == 0) {
        logTag(*data);
        const char* attribute = findAttribute(data->attributes(), "text");
        const std::string text = attribute != nullptr ? attribute : "";
        Kag::saveTextLayerState();
        Kag::appendText(text, context);
        const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer();
        if (context != nullptr && layer != nullptr) {
            context->consumeTime(layer->computeDisplayTime(text));
        }
    }
    if (Kag::showTextWindow(skipping) == 0) {
        return 0;
    }
    if (skipping) {
        Kag::showAllTextAtOnce();
        return 1;
    }
    return Kag::isTextStillAppearing() ? 0 : 1;
}

int KagScenario::tag_p(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (elapsed == 0) {
        logTag(*data);
    }
    if (hostSkipping(context)) {
        return 1;
    }
    if (const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer()) {
        layer->pageCursor().setVisible(true);
    }
    return 0;
}

int KagScenario::tag__label(KagExecContext*, ScenarioData*, int)
{
    return 1;
}

// Stand-in: the story tags' text window plugs in here. Hidden over "time"
// ms (the window's default when absent), at once while skipping.
int KagScenario::tag_textoff(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (elapsed == 0) {
        logTag(*data);
    }
    return Kag::hideTextWindow(decimalAttribute(data->attributes(), "time", -1), hostSkipping(context));
}

// Stand-in: as "textoff"; shown at once while skipping, else faded in.
int KagScenario::tag_texton(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (elapsed == 0) {
        logTag(*data);
    }
    return Kag::showTextWindow(hostSkipping(context));
}

// Stand-in: the story tags' layer clearing plugs in here; the back layer
// named by "layer" (or showing "storage") goes without a transition.
int KagScenario::tag_cl_notrans(KagExecContext*, ScenarioData* data, int)
{
    KAGService::instance().stateManager()->clearLayerNoTrans(data->attributes());
    return 1;
}

// Stand-in: the story tags' layer loading plugs in here. The picture tag
// already loads a back layer by name, place and order, giving the letterbox
// bars their absolute position; every inserter names the back page.
int KagScenario::tag_ld_notrans(KagExecContext* context, ScenarioData* data, int elapsed)
{
    return tag_image(context, data, elapsed);
}

// Stand-in: the story tags' blackout plugs in here: a "fadein" to the
// black picture, written into the command itself.
int KagScenario::tag_blackout(KagExecContext* context, ScenarioData* data, int elapsed)
{
    data->mutableAttributes().insert_or_assign("file", "black");
    return tag_fadein(context, data, elapsed);
}

// Stand-in: the story tags' redraw plugs in here: the colour tags' change
// shown as a page transition, 800 ms unless the command gives "time".
int KagScenario::tag_redraw(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (findAttribute(data->attributes(), "time") == nullptr) {
        data->mutableAttributes().insert_or_assign("time", "800");
    }
    return tag_transex_w(context, data, elapsed);
}

bool isLayerAtPosition(std::string_view key, const KAGLayer& layer)
{
    const float centre = positionCentreX(key);
    if (centre < 0.0f) return false;
    const RendererScreen& screen = Renderer::screen();
    // The layer's screen x is its image's left edge in window pixels.
    const float virtualCentre =
        (layer.getCenterX() - static_cast<float>(screen.contentOffsetX)) * screen.inverseContentScaleX;
    return std::fabs(virtualCentre - centre) < 2.0f;
}

std::int32_t parseHexNumber(std::string_view text)
{
    std::size_t digits = 0;
    const std::uint32_t value = readLeadingHex(text, digits);
    return digits == 0 ? -1 : static_cast<std::int32_t>(value);
}

} // namespace mirel::app::krkrz
