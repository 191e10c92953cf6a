// The haze and heart-tone tags. A haze is a wave distortion that a layer
// draws over its picture: "haze" (optionally on a new background) and
// "_haze" start it, "stophaze" lets it fade out, "clearhaze" ends it at
// once, "whaze" waits for its end, "haze_back" and "hazeTrans" copy it to
// the back page, "retainHaze" keeps it. The heart tone is a pulse of the
// fore base layer with a sound on each beat. The wave maths, the pulse and
// the counting down belong to the layer; these handlers only choose the
// layer and set its fields.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/tags/KAGStoryTags.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

using LayerRef = std::shared_ptr<KAGLayer>;

// heartColour sets this bit in its result, whether the colour comes from the script or is the
// default: 255 leaves as 0x800000ff, and "0xff0000" as 0x80ff0000.
constexpr std::uint32_t kHeartColourBit = 0x80000000u;
constexpr std::uint32_t kDefaultHeartColour = 255;
constexpr std::int32_t kDefaultHeartPeriod = 1200;
// Lower bound for the period handed to the layer. The sound is still chosen by the time the script
// gave.
constexpr std::int32_t kMinimumHeartPeriod = 500;

KAGStateManager<KAGLayer>& hazeStage(KAGService& service)
{
    return *service.stateManager();
}

const auto& hazeStageLayers(KAGService& service)
{
    return hazeStage(service).layerSet()->layers();
}

// A haze start of zero or below means that no haze runs. Stopping, waiting and the search for a
// fore haze all rest on this test, so they agree on which layers count.
bool hazeRuns(const KAGLayer& layer)
{
    return layer.hazeStart() > 0;
}

// Tags that expand into other commands need a host to insert them into. Without one, "haze" and
// "hearttonecombo" finish with nothing done, while "hazeTrans" still makes its copy.
bool canInsertHazeCommands(const KagExecContext* context)
{
    return context != nullptr && context->host != nullptr;
}

// Goes by the order of the layer set and stops at the first match. If several fore layers run a
// haze, "haze_back" and "retainHaze" therefore act on that one alone.
LayerRef firstForeHaze(KAGService& service)
{
    for (const LayerRef& layer : hazeStageLayers(service)) {
        if (hazeRuns(*layer) && !layer->isBack()) {
            return layer;
        }
    }
    return {};
}

// The layer a "_haze" addresses on `page`; empty when there is none.
LayerRef hazeTarget(KAGService& service, const KAGAttributeMap& attributes, std::int32_t page, bool& allLayers)
{
    const bool back = page == kBackPage;
    const char* value = findAttribute(attributes, "layer");
    std::string name = value != nullptr ? value : "all";
    // Reported back to the caller, which passes it on to setupWaves. A missing "layer" attribute
    // has the same effect as the word "all".
    allLayers = name == "all";
    if (allLayers) {
        if (back) {
            // The next transition clears the back page's picture layers first.
            hazeStage(service).pendingclear_ = true;
        }
        // A layer already named "haze" on this page is reused before the shared haze layer is
        // asked for.
        const LayerRef existing = Kag::getLayer("haze", page);
        return existing != nullptr ? existing : Kag::getHazeLayer(back);
    }
    // The base layers are fetched directly and not by name. The result may be null, which
    // tag__haze checks.
    if (name == "base") {
        return back ? hazeStage(service).backBase() : hazeStage(service).foreBase();
    }
    // The remembered name replaces "&no" and then takes the ordinary lookup below. The tests for
    // "all" and "base" are already behind it and are not repeated for the new name.
    if (name == "&no") {
        // Before any find there is no remembered layer to address.
        name = hazeStage(service).foundlayer_;
        if (name.empty()) {
            return {};
        }
    }
    if (const LayerRef named = Kag::getLayer(name, page)) {
        return named;
    }
    // Last resort for a name that the page does not know. The storage argument is null when the
    // script gives none.
    return hazeStage(service).getTagLayer(page, name.c_str(), 0, findAttribute(attributes, "storage"));
}

// The back-page twin of a fore layer: the same name, "base" the back base.
LayerRef backTwin(KAGService& service, const KAGLayer& fore)
{
    return fore.name() == "base" ? hazeStage(service).backBase() : Kag::getLayer(fore.name(), kBackPage);
}

// "0x" and the hexadecimal digits after it; anything else keeps the default.
std::uint32_t heartColour(const KAGAttributeMap& attributes)
{
    const char* value = findAttribute(attributes, "color");
    std::uint32_t colour = kDefaultHeartColour;
    // The prefix is matched exactly, so "0X00ff00" or bare digits keep the default. For "0x00ff00"
    // only "00ff00" reaches the parser.
    if (value != nullptr && std::string_view(value).starts_with("0x")) {
        colour = static_cast<std::uint32_t>(parseHexNumber(std::string_view(value).substr(2)));
    }
    return colour | kHeartColourBit;
}

// The beat sound by the period the script gives; none from 9999 ms on.
std::string heartToneSound(std::int32_t period)
{
    // The upper bounds are exclusive: 999 gives the first sound, 1000 the second, 1500 the third
    // and 9999 an empty name. Zero and negative periods also fall into the first group.
    if (period < 1000) {
        return "se029.fcd";
    }
    if (period < 1500) {
        return "se028.fcd";
    }
    if (period < 9999) {
        return "se030.fcd";
    }
    return {};
}

} // namespace

// Starts no wave itself but expands into "_haze", preceded by "imageex" when a new background is
// wanted. The real work happens when those commands run.
int KagScenario::tag_haze(KagExecContext* context, ScenarioData* data, int)
{
    if (!canInsertHazeCommands(context)) {
        return 1;
    }
    const KAGAttributeMap& attributes = data->attributes();
    const char* storage = findAttribute(attributes, "storage");
    const char* layer = findAttribute(attributes, "layer");
    // Both attributes are needed. A storage with any other layer loads no background here; it
    // stays among the attributes that "_haze" receives.
    const bool newBackground = storage != nullptr && layer != nullptr && std::string_view(layer) == "base";
    KAGAttributeMap image;
    if (newBackground) {
        // Loaded into the back base layer unless the script names the page.
        image.insert_or_assign("layer", "base");
        image.insert_or_assign("page", "back");
        // Runs after the default page is set, so that a "page" given by the script overwrites
        // "back". Attributes that are absent are left out of the new command.
        for (const char* key : {"page", "fliplr", "flipud", "storage"}) {
            if (const char* v = findAttribute(attributes, key)) {
                image.insert_or_assign(key, v);
            }
        }
        KAGService::copyImcondAttribute(attributes, image);
        KAGService::copyCondsyncAttribute(attributes, image);
    }
    const ScenarioData background("imageex", std::move(image));
    const ScenarioData start("_haze", attributes);
    // The picture stands before the haze in the list. A null entry takes its place when there is
    // no new background.
    insertCommandsBehind(*context, {newBackground ? &background : nullptr, &start});
    return 1;
}

int KagScenario::tag__haze(KagExecContext* context, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    const char* page = findAttribute(attributes, "page");
    // Only the exact word "back" selects the back page; a missing or different value means the
    // fore page.
    const std::int32_t pageKey = page != nullptr && std::string_view(page) == "back" ? kBackPage : kForePage;
    bool allLayers = false;
    const LayerRef layer = hazeTarget(stageOf(context), attributes, pageKey, allLayers);
    // Reached, for example, by "&no" before any layer has been found. The tag then finishes
    // without starting a haze.
    if (layer == nullptr) {
        return 1;
    }
    // An absent time is passed on as -1, which keeps it distinct from a time of 0 written in the
    // script.
    const std::int32_t duration = decimalAttribute(attributes, "time", -1);
    const std::int32_t mode = decimalAttribute(attributes, "mode", 0);
    const bool trans = decimalAttribute(attributes, "trans", 0) != 0;
    layer->setupWaves(duration, attributes, allLayers, mode, trans);
    return 1;
}

int KagScenario::tag_stophaze(KagExecContext* context, ScenarioData* data, int elapsed)
{
    // The fade is started on the call with zero elapsed time only; a later call must not start it
    // again.
    if (elapsed != 0) {
        return 1;
    }
    // A script's zero or negative time means the shortest fade.
    const std::int32_t fadeOut = std::max(decimalAttribute(data->attributes(), "time", 0), 1);
    // Read once before the loop, so that all fades count from the same moment.
    const std::int32_t now = Kag::now();
    // Covers both pages, since the page is not tested. The tag returns without waiting for the
    // fades; a script that needs their end follows it with "whaze".
    for (const LayerRef& layer : hazeStageLayers(stageOf(context))) {
        if (!hazeRuns(*layer)) {
            continue;
        }
        layer->setHazeIdle(true);
        layer->fadeOutHaze(fadeOut, now);
    }
    return 1;
}

int KagScenario::tag_clearhaze(KagExecContext*, ScenarioData*, int elapsed)
{
    if (elapsed == 0) {
        Kag::stopAllHaze();
    }
    return 1;
}

// Returns 0, not finished, as long as a layer on either page still runs a haze, and 1 once none
// does or the set is empty. There is no time limit here: the wait ends only when the layers' haze
// start falls back to zero.
int KagScenario::tag_whaze(KagExecContext* context, ScenarioData*, int)
{
    const auto& layers = hazeStageLayers(stageOf(context));
    return std::any_of(layers.begin(), layers.end(), [](const LayerRef& layer) { return hazeRuns(*layer); }) ? 0 : 1;
}

int KagScenario::tag_haze_back(KagExecContext* context, ScenarioData*, int)
{
    const LayerRef fore = firstForeHaze(stageOf(context));
    if (fore == nullptr) {
        return 1;
    }
    // The fore layer keeps its haze; only its state is copied. With no twin on the back page the
    // tag finishes without a copy.
    if (const LayerRef back = backTwin(stageOf(context), *fore)) {
        back->copyEffectStateFrom(*fore, true);
    }
    return 1;
}

// The copy is made at once, while the transition is only inserted as a command. The back page thus
// already carries the haze when "transex_w" runs with this tag's attributes.
int KagScenario::tag_hazeTrans(KagExecContext* context, ScenarioData* data, int elapsed)
{
    tag_haze_back(context, data, elapsed);
    if (canInsertHazeCommands(context)) {
        const ScenarioData transition("transex_w", data->attributes());
        insertCommandsBehind(*context, {&transition});
    }
    return 1;
}

// Does nothing outside play mode. With no haze on the fore page it acts as "haze" with the same
// attributes, so the script gets a haze in either case.
int KagScenario::tag_retainHaze(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (!Kag::checkPlayMode()) {
        return 1;
    }
    const LayerRef running = firstForeHaze(stageOf(context));
    if (running == nullptr) {
        return tag_haze(context, data, elapsed);
    }
    running->retainHaze();
    return 1;
}

int KagScenario::tag_hearttone(KagExecContext* context, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    const LayerRef base = hazeStage(stageOf(context)).foreBase();
    if (base == nullptr) {
        return 1;
    }
    const std::int32_t time = decimalAttribute(attributes, "time", kDefaultHeartPeriod);
    // A base layer without a picture gets a plain white one, so that the pulse has a texture to
    // work on.
    if (base->getTexture(0) == nullptr) {
        base->setImageTexture(ComponentTexture::makeWhite(), 0, 0);
    }
    HeartTone tone;
    tone.colour = heartColour(attributes);
    tone.count = decimalAttribute(attributes, "count", 1);
    // A time of 300 gives a period of 500, while the default of 1200 passes unchanged.
    tone.period = std::max(time, kMinimumHeartPeriod);
    tone.sound = heartToneSound(time);
    tone.mode = decimalAttribute(attributes, "mode", 0);
    // An absent "clear" counts as 1, so the release flag is set unless the script writes a zero.
    tone.release = decimalAttribute(attributes, "clear", 1) != 0;
    // Only starts the pulse; the tag finishes at once, and "whearttone" is what waits for the
    // beats to end.
    base->startHeartTone(tone, Renderer::captureOtherBuffer(), Kag::now());
    return 1;
}

// Returns 0 while the heart tone of at least one layer is running, whichever page it is on, and 1
// otherwise.
int KagScenario::tag_whearttone(KagExecContext* context, ScenarioData*, int)
{
    const auto& layers = hazeStageLayers(stageOf(context));
    return std::any_of(layers.begin(), layers.end(), [](const LayerRef& layer) { return layer->isHeartToneRunning(); })
               ? 0
               : 1;
}

int KagScenario::tag_hearttonecombo(KagExecContext* context, ScenarioData* data, int)
{
    if (canInsertHazeCommands(context)) {
        // The pulse and its wait become two commands, so that the script stops until the beats are
        // over. Both get the full attributes, though tag_whearttone reads none.
        const ScenarioData beat("hearttone", data->attributes());
        const ScenarioData wait("whearttone", data->attributes());
        insertCommandsBehind(*context, {&beat, &wait});
    }
    return 1;
}

KagTagFamily stageHazeTags()
{
    // A record with a second name is an alias: it has no handler of its own and points to the tag
    // that has one. The table is static, so it outlives the call that returns the family.
    static constexpr KagTagRecord kTags[] = {
        {"haze", nullptr, &KagScenario::tag_haze, nullptr, KagCommandType::haze},
        {"stophaze", nullptr, &KagScenario::tag_stophaze, nullptr, KagCommandType::stophaze},
        {"clearhaze", nullptr, &KagScenario::tag_clearhaze, nullptr, KagCommandType::clearhaze},
        {"hazeTrans", nullptr, &KagScenario::tag_hazeTrans, nullptr, KagCommandType::hazeTrans},
        {"hazetrans", "hazeTrans", nullptr, nullptr, KagCommandType::hazeTrans},
        {"haze_back", nullptr, &KagScenario::tag_haze_back, nullptr, KagCommandType::haze_back},
        {"_haze", nullptr, &KagScenario::tag__haze, nullptr, KagCommandType::none},
        {"retainHaze", nullptr, &KagScenario::tag_retainHaze, nullptr, KagCommandType::retainHaze},
        {"retainhaze", "retainHaze", nullptr, nullptr, KagCommandType::retainHaze},
        {"whaze", nullptr, &KagScenario::tag_whaze, nullptr, KagCommandType::none},
        {"hearttone", nullptr, &KagScenario::tag_hearttone, nullptr, KagCommandType::none},
        {"whearttone", nullptr, &KagScenario::tag_whearttone, nullptr, KagCommandType::none},
        {"hearttonecombo", nullptr, &KagScenario::tag_hearttonecombo, nullptr, KagCommandType::none},
        {"hearttonecomboT", "hearttonecombo", nullptr, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
