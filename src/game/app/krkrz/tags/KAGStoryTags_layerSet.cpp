// The story tags that work on whole pages of the layer set: the page copy
// "backlay", the base tint "fillcolor", the overlay layer ("superpose",
// "superpose_off"), the base reload "redraw", the fade-in "cl_fadein", the
// window frame ("visibleframe", "invisibleframe").
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/tags/KAGStoryTags.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

constexpr std::uint32_t kFillWhite = 0xFFFFFFu;
// Dereferences the manager without a check, so a handler may come here only when the service has
// one.
KAGStateManager<KAGLayer>& storyLayerStage(KAGService& service)
{
    return *service.stateManager();
}

// A "0x" value is hexadecimal behind the prefix; anything else is white.
// Red sits in the lowest byte.
std::uint32_t fillColour(const char* text)
{
    // A missing "color" becomes an empty view, since a string_view must not be built from null,
    // and so ends up white. "0xFF8000" gives red 0x00, green 0x80 and blue 0xFF.
    const std::string_view value = text != nullptr ? text : "";
    return value.starts_with("0x") ? static_cast<std::uint32_t>(parseHexNumber(value.substr(2))) : kFillWhite;
}

} // namespace

// The whole attribute map is handed on; only "clonemover" is decoded here, and it counts as false
// when absent.
int KagScenario::tag_backlay(KagExecContext* context, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    storyLayerStage(stageOf(context)).backlay(attributes, getBoolAttribute(attributes, "clonemover", nullptr, false));
    return 1;
}

// Blends the base layer of the named page towards one colour through a 4x4 colour matrix. While
// the base picture still loads it returns 0 and is called again; a page word other than "fore" or
// "back" ends the tag without effect.
int KagScenario::tag_fillcolor(KagExecContext* context, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    const char* page = findAttribute(attributes, "page");
    const std::string_view pageWord = page != nullptr ? page : "";
    if (pageWord == "fore") {
        // Chosen again on each call, so a repeated call does not depend on what the last one left
        // here. The base layer is used below without a null check.
        loadinglayer_ = storyLayerStage(stageOf(context)).foreBase();
    } else if (pageWord == "back") {
        loadinglayer_ = storyLayerStage(stageOf(context)).backBase();
    } else {
        return 1;
    }
    if (loadinglayer_->isImageLoadPending()) {
        if (context != nullptr) {
            // The next call counts as a first one, so the wait for the picture is not charged to
            // the span's time, as in "_move".
            context->flags |= KagExecContext::kFirstCall;
        }
        return 0;
    }
    // Opacity 128 gives x = 0.502: each old channel keeps 0.498 of its value, and a colour byte of
    // 0xFF adds 0.502, so white stays white and black becomes mid grey. Opacity 255 replaces the
    // picture's colour outright, and 0 leaves it alone.
    const float x = static_cast<float>(KAGService::getOpacityAttribute(attributes)) / 255.0f;
    const std::uint32_t colour = fillColour(findAttribute(attributes, "color"));
    const auto channel = [colour, x](int shift) { return static_cast<float>((colour >> shift) & 0xFFu) * x / 255.0f; };
    const float keep = 1.0f - x;
    // The diagonal scales the old channels; the last four values hold the amounts to add, red
    // first, which is why the shifts run 0, 8, 16.
    const float matrix[16] = {keep, 0, 0, 0, 0, keep, 0, 0, 0, 0, keep, 0, channel(0), channel(8), channel(16), 1};
    loadinglayer_->setColorMatrix(matrix);
    // "_move" takes a layer left in this member for its own load in progress, so it must be empty
    // before the tag ends.
    loadinglayer_.reset();
    return 1;
}

// Loads nothing itself: it rewrites its attributes into an "imageex" that runs behind it, and
// needs a host schedule to insert into.
int KagScenario::tag_superpose(KagExecContext* context, ScenarioData* data, int)
{
    if (context == nullptr || context->host == nullptr) {
        return 1;
    }
    KAGAttributeMap overlay = data->attributes();
    // Page and layer are forced, while index and opacity are only defaults: page="fore" still
    // becomes "back", but opacity="128" stays 128.
    overlay.insert_or_assign("page", "back");
    overlay.insert_or_assign("layer", "superpose");
    overlay.emplace("index", "65279");
    overlay.emplace("opacity", "255");
    const ScenarioData image("imageex", std::move(overlay));
    insertCommandsBehind(*context, {&image});
    return 1;
}

int KagScenario::tag_superpose_off(KagExecContext*, ScenarioData*, int)
{
    // A released layer counts as free: the next picture may take it.
    if (const Kag::LayerRef overlay = Kag::getLayerByName("superpose")) {
        overlay->setReleased(true);
    }
    return 1;
}

// Turns into two commands: an "imageex" that loads the base again and a "transex_w" that brings it
// in.
int KagScenario::tag_redraw(KagExecContext* context, ScenarioData* data, int)
{
    if (context == nullptr || context->host == nullptr) {
        return 1;
    }
    KAGAttributeMap transition = data->attributes();
    transition.emplace("time", "800");
    // The state manager supplies the attributes for the reload; of the tag's own, only "fliplr" is
    // carried over, and it replaces the manager's value.
    KAGAttributeMap reload = storyLayerStage(stageOf(context)).redraw(KAGAttributeMap{});
    if (const char* fliplr = findAttribute(transition, "fliplr")) {
        reload.insert_or_assign("fliplr", fliplr);
    }
    transition.insert_or_assign("layer", "base");
    const ScenarioData image("imageex", std::move(reload));
    const ScenarioData wait("transex_w", std::move(transition));
    // The picture has to come first, or the transition would run before the reloaded base is
    // there.
    insertCommandsBehind(*context, {&image, &wait});
    return 1;
}

int KagScenario::tag_cl_fadein(KagExecContext*, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    const char* name = findAttribute(attributes, "layer");
    if (name == nullptr) {
        return 1;
    }
    const std::int32_t time = decimalAttribute(attributes, "time", 0);
    // The loop does not stop at the first match: layers that share the name all fade in, and a
    // name that matches none is no error.
    for (const Kag::LayerRef& layer : Kag::getLayersOfPage(kForePage, 0)) {
        if (layer->name() != name) {
            continue;
        }
        layer->fadeInFromNothing(time);
    }
    return 1;
}

int KagScenario::tag_visibleframe(KagExecContext*, ScenarioData*, int)
{
    Kag::applyVisibleFrame();
    return 1;
}

int KagScenario::tag_invisibleframe(KagExecContext*, ScenarioData*, int)
{
    Kag::applyInvisibleFrame();
    return 1;
}

KagTagFamily storyLayerSetTags()
{
    // A record with a second name and no handler, such as "visibleframeT", points to the tag of
    // that name. The table is static, so a family that merely refers to it stays valid after the
    // return.
    static constexpr KagTagRecord kTags[] = {
        {"superpose", nullptr, &KagScenario::tag_superpose, nullptr, KagCommandType::superpose},
        {"superpose_off", nullptr, &KagScenario::tag_superpose_off, nullptr, KagCommandType::superpose_off},
        {"redraw", nullptr, &KagScenario::tag_redraw, nullptr, KagCommandType::redraw},
        {"cl_fadein", nullptr, &KagScenario::tag_cl_fadein, nullptr, KagCommandType::none},
        {"visibleframe", nullptr, &KagScenario::tag_visibleframe, nullptr, KagCommandType::visibleframe},
        {"visibleframeT", "visibleframe", nullptr, nullptr, KagCommandType::none},
        {"invisibleframe", nullptr, &KagScenario::tag_invisibleframe, nullptr, KagCommandType::invisibleframe},
        {"invisibleframeT", "invisibleframe", nullptr, nullptr, KagCommandType::none},
        {"backlay", nullptr, &KagScenario::tag_backlay, nullptr, KagCommandType::backlay},
        {"fillcolor", nullptr, &KagScenario::tag_fillcolor, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
