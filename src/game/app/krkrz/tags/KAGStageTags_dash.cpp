// The dash tags. A dash is the layer's own animation (`KAGTransDash`,
// started through `KAGLayer::startDash`); these tags only prepare it:
// "dash" puts a picture that takes a colour condition onto the back base
// first and inserts "dash_init", which finds or loads the dash picture,
// hides the text window, puts the picture on the target layer with its
// companions and starts the dash once, then waits "wait" ms; "wdash" holds
// the span while the fore base's dash runs, "stopdash" ends it early and
// "dashcombo" is "dash" followed by "wdash".
#include <cctype>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/tags/KAGDashTagRules.h"
#include "game/app/krkrz/stage/KAGImageLoadRequest.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {

// Every field is overwritten by readDashOptions, so the defaults here only describe a dash without
// attributes. The pointers are not owned: "attributes" refers to the running command's map, so an
// options object must not outlive the call that read it.
struct KagScenario::DashOptions {
    std::int32_t page = kForePage;
    std::int32_t flip = 0;
    std::int32_t wait = 0;
    bool textoff = true;
    const char* storage = nullptr;
    bool hidefg = true;
    const char* layer = nullptr;
    bool dscondoff = true;
    bool condsync = false;
    const KAGAttributeMap* attributes = nullptr;
};

namespace {

using LayerRef = std::shared_ptr<KAGLayer>;
using LayerList = std::vector<LayerRef>;

// Cleared by the first call of a "dash_init", set once its dash has
// started: the target choice runs again on every frame of the wait, the
// dash starts only once.
bool sDashStarted = false;

KAGStateManager<KAGLayer>& dashStage(KAGService& service)
{
    return *service.stateManager();
}

bool startsWithDigit(const char* value)
{
    // Only the first character decides, so "-1" does not count as a number. The cast is needed
    // because isdigit is undefined for negative char values.
    return value != nullptr && std::isdigit(static_cast<unsigned char>(value[0])) != 0;
}

bool dashSkipping(const KagExecContext* context)
{
    // The insert check stands first because the host is read through the context right after it.
    return canInsertBehind(context) && context->host->skipping();
}

void markFirstCall(KagExecContext* context)
{
    // Adds the flag to those already set. A null context is accepted, so the waiting returns in
    // tag_dash_init need no check of their own.
    if (context != nullptr) {
        context->flags |= KagExecContext::kFirstCall;
    }
}

bool isLayerName(const char* value, std::string_view name)
{
    return value != nullptr && std::string_view(value) == name;
}

LayerRef pageBase(KAGService& service, std::int32_t page)
{
    // Returned by value, so the caller shares ownership while it works on the layer. The result
    // can be null, which startDashOnTarget checks before using it.
    return page == kBackPage ? Kag::getLayerByName(nullptr) : dashStage(service).foreBase();
}

KagScenario::DashOptions readDashOptions(const KAGAttributeMap& attributes)
{
    KagScenario::DashOptions options;
    // Anything but an exact "back", including a missing attribute, means the fore page.
    options.page = isLayerName(findAttribute(attributes, "page"), "back") ? kBackPage : kForePage;
    options.flip = getFlipAttributes(attributes);
    options.wait = decimalAttribute(attributes, "wait", 0);
    options.textoff = readTextoffOption(attributes);
    options.storage = findAttribute(attributes, "storage");
    options.hidefg = readHidefgOption(attributes);
    options.layer = findAttribute(attributes, "layer");
    options.dscondoff = getBoolAttribute(attributes, "dscondoff", nullptr, true);
    options.condsync = getBoolAttribute(attributes, "condsync", nullptr, false);
    options.attributes = &attributes;
    return options;
}

// The "imageex" that puts a picture taking a colour condition onto the back
// base before the dash.
KAGAttributeMap dashPictureAttributes(const KAGAttributeMap& attributes, const char* storage)
{
    KAGAttributeMap image;
    KAGService::copyImcondAttribute(attributes, image);
    KAGService::copyCondsyncAttribute(attributes, image);
    // Written after the two copies, so the picture goes to the back base whatever page or layer
    // the dash itself names.
    image.insert_or_assign("page", "back");
    image.insert_or_assign("layer", "base");
    image.insert_or_assign("storage", storage);
    // Copied only when present, so that an absent attribute stays absent for "imageex" and is not
    // passed on as an empty value.
    for (const char* key : {"nocondition", "fliplr", "flipud"}) {
        if (const char* value = findAttribute(attributes, key)) {
            image.insert_or_assign(key, value);
        }
    }
    return image;
}

} // namespace

// Only a value that begins with a digit is read as a number: "0" gives false, "1" gives true. A
// missing attribute gives true.
bool readTextoffOption(const KAGAttributeMap& attributes)
{
    const char* value = findAttribute(attributes, "textoff");
    return startsWithDigit(value) ? readDecimal(value) != 0 : true;
}

// Differs from readTextoffOption in taking the word "false" as well: "false" and "0" give false,
// while "1" or a missing attribute gives true.
bool readHidefgOption(const KAGAttributeMap& attributes)
{
    const char* value = findAttribute(attributes, "hidefg");
    if (isLayerName(value, "false")) {
        return false;
    }
    return startsWithDigit(value) ? readDecimal(value) != 0 : true;
}

// Returns shared references, so a companion stays alive for the dash even after its layer has been
// cleared from the page. With a null "exclude" only empty references are dropped.
LayerList dashCompanions(KAGService& service, std::int32_t page, const KAGLayer* exclude)
{
    LayerList companions = dashStage(service).getLiveLayers(page, 1);
    std::erase_if(companions, [exclude](const LayerRef& layer) { return layer.get() == exclude; });
    return companions;
}

int KagScenario::tag_dash(KagExecContext* context, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    KAGAttributeMap image;
    bool conditionPicture = false;
    if (const char* storage = findAttribute(attributes, "storage")) {
        // Only a picture that takes a colour condition needs the "imageex"; for others "image"
        // stays empty and a null entry stands in its place below.
        conditionPicture = KAGColorCondition::isColorConditionTarget(storage);
        if (conditionPicture) {
            image = dashPictureAttributes(attributes, storage);
        }
        // Evaluated in this tag itself, before the inserted commands get their turn, and only when
        // the dash has a picture.
        if (isTrueAttribute(attributes, "resetcond")) {
            KAGColorCondition::evaluateForTag(dashStage(stageOf(context)).colorCondition(), attributes);
        }
    }
    if (canInsertBehind(context)) {
        const ScenarioData picture("imageex", std::move(image));
        // "dash_init" receives the full attribute set, because it reads storage, page, wait and
        // the rest again for itself.
        const ScenarioData init("dash_init", attributes);
        insertCommandsBehind(*context, {conditionPicture ? &picture : nullptr, &init});
    }
    // Finished in either case: when nothing can be inserted, the dash is simply left out.
    return 1;
}

// Runs once a frame until it returns 1. Each call passes the same gates in order: the set-up when
// elapsed is 0, the text window, the choice of target, then the wait. A gate that is not ready
// returns 0, and the next call starts again from the top, so every step has to bear being
// repeated.
int KagScenario::tag_dash_init(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const KAGAttributeMap& attributes = data->attributes();
    const DashOptions options = readDashOptions(attributes);
    if (elapsed == 0) {
        // Must be cleared before the target is chosen; a flag left over from an earlier dash would
        // keep this one from starting.
        sDashStarted = false;
        logTag(*data);
        // Without a picture there is nothing to load, and the first call ends here. The text
        // window and the target are first touched by a call whose elapsed is not 0.
        if (options.storage == nullptr) {
            markFirstCall(context);
            return 0;
        }
        const LayerRef shown = dashStage(stageOf(context)).findLayerByStorage(options.storage, options.page);
        if (shown == nullptr && loadinglayer_ == nullptr) {
            // A repeated first call (the clock standing still) keeps the
            // load it already started.
            loadinglayer_ = dashStage(stageOf(context)).layerSet()->createLayer(nullptr, kPictureLayerKind, nullptr);
            // Hidden before the load begins: this layer only carries the picture until
            // startDashOnTarget hands it to the base.
            loadinglayer_->setVisible(false);
            loadinglayer_->loadImage(
                KAGImageLoadRequest(options.storage, options.flip, false, false, false, attributes));
        } else if (shown != nullptr && options.condsync) {
            // A picture already on the page is not loaded again, so its condition has to be
            // applied here. A new one gets the attributes with its load request.
            shown->applyCondition(false);
        }
    }
    // With textoff false the window is left alone and never holds up the dash.
    if (options.textoff && Kag::hideTextWindow(0, dashSkipping(context)) == 0) {
        markFirstCall(context);
        return 0;
    }
    // Holds "attributes" by reference, so it may only be called during this call and must not be
    // stored.
    const DashStart start = [context, &attributes](const LayerRef& target, LayerList companions) {
        if (!sDashStarted) {
            target->startDash(context, attributes, std::move(companions));
            sDashStarted = true;
        }
    };
    // Gives 0 only while the picture is still loading. A missing target counts as done, and the
    // wait then runs without a dash.
    if (startDashOnTarget(stageOf(context), options, start) == 0) {
        markFirstCall(context);
        return 0;
    }
    // Measures the script's "wait", not the dash. With wait 500 a call at 480 returns 0 and one at
    // 500 returns 1; with the default 0 the tag ends in the call that started the dash, which
    // "wdash" can then wait for.
    return elapsed >= options.wait ? 1 : 0;
}

// Tries four sources in order: the picture being loaded, a picture already on the page, the named
// layer, and last the page's base. It runs again on each frame of the wait, when a finished load
// is gone and a later case applies, so "start" itself must guard against a second dash.
int KagScenario::startDashOnTarget(KAGService& service, const DashOptions& options, const DashStart& start)
{
    const bool back = options.page == kBackPage;
    // Governs only the two picture cases; a named layer dashes alone, and the plain base case
    // takes its companions regardless.
    const bool pageCompanions = back || isLayerName(options.layer, "all2");
    // The local reference keeps the layer alive after it leaves the set and loadinglayer_ is
    // reset, since its texture and settings are still read below.
    if (const LayerRef pending = loadinglayer_) {
        pending->pollImageLoads();
        // A layer without a delegate counts as loaded.
        if (const auto* load = pending->imageDelegate(); load != nullptr && !load->finished()) {
            return 0;
        }
        const char* storage = options.storage;
        // An empty name, or one starting with 'i' or 'o', keeps the current colour condition, as
        // does dscondoff false. This runs once per load, because loadinglayer_ is reset just
        // below.
        if (options.dscondoff && storage != nullptr && storage[0] != '\0' && storage[0] != 'i' && storage[0] != 'o') {
            KAGColorCondition::resetCurrent();
        }
        // Out of the set before the companions are gathered: the hidden
        // loading layer is no picture of the page.
        Kag::removeLayer(pending);
        loadinglayer_.reset();
        const LayerRef target = pageBase(service, options.page);
        if (target == nullptr) {
            return 1;
        }
        // The base takes the picture before the dash starts, so that the dash runs on the new
        // image.
        target->applyLoadedImage(pending->getTexture(0),
                                 KAGImageLoadRequest::fromLayerAndTag(*pending, options.flip, *options.attributes));
        // Companions are gathered before hidefg clears the picture layers; in the opposite order
        // the cleared pictures could no longer join the dash.
        start(target, pageCompanions ? dashCompanions(service, options.page, nullptr) : LayerList{});
        if (options.hidefg) {
            Kag::clearLayersOfKind(kPictureLayerKind, options.page);
        }
        return 1;
    }
    if (options.storage != nullptr) {
        const LayerRef shown = dashStage(service).findLayerByStorage(options.storage, options.page);
        const LayerRef target = pageBase(service, options.page);
        // Also reached on later frames of the wait, when hidefg has cleared the picture found
        // before. The dash is running by then, so this counts as done.
        if (shown == nullptr || target == nullptr) {
            return 1;
        }
        target->applyLoadedImage(shown->getTexture(0), KAGImageLoadRequest::fromLayer(*shown, options.flip));
        // The base takes over the position too, so the picture does not jump when the base shows
        // it instead.
        target->setScreenPosition(shown->screenX(), shown->screenY());
        start(target, pageCompanions ? dashCompanions(service, options.page, nullptr) : LayerList{});
        if (options.hidefg) {
            Kag::clearLayersOfKind(kPictureLayerKind, options.page);
        }
        return 1;
    }
    if (options.layer != nullptr) {
        // A name that is not found falls through to the page's base. A found layer dashes without
        // companions, and hidefg is not applied.
        if (const LayerRef named = dashStage(service).getLayer(options.layer, options.page)) {
            start(named, {});
            return 1;
        }
    }
    const LayerRef target = pageBase(service, options.page);
    // Gathered before the clearing below, as in the picture cases. While the wait lasts this part
    // repeats each frame, so hidefg clears the pictures again although the dash starts only once.
    LayerList companions = dashCompanions(service, options.page, nullptr);
    if (options.hidefg) {
        Kag::clearLayersOfKind(kPictureLayerKind, options.page);
    }
    if (target != nullptr) {
        start(target, std::move(companions));
    }
    return 1;
}

// Asks only the fore base: a dash started on the back base does not hold the span.
int KagScenario::tag_wdash(KagExecContext* context, ScenarioData*, int)
{
    const LayerRef& base = dashStage(stageOf(context)).foreBase();
    if (base == nullptr || !base->isDashRunning()) {
        return 1;
    }
    if (context != nullptr && context->step != nullptr) {
        // A jump's fast-forward then moves the clock by one frame, not by
        // its long step, so that the dash can end on the way.
        context->step->frameStep = 1;
    }
    return 0;
}

int KagScenario::tag_stopdash(KagExecContext* context, ScenarioData* data, int)
{
    if (const LayerRef& fore = dashStage(stageOf(context)).foreBase()) {
        fore->requestDashStop();
        const auto& meshes = fore->meshes();
        // A transition is needed only when the dash left a second mesh with another picture. With
        // one mesh, or the same texture on both, there is no change to hide.
        if (meshes.size() == 2 && meshes[1]->getTexture(0) != meshes[0]->getTexture(0)) {
            // Written into the command itself: the transition hides the
            // change from the dash's picture back to the base's.
            data->mutableAttributes().insert_or_assign("time", "400");
            if (canInsertBehind(context)) {
                // Built after "time" was written, so the transition runs with 400 whatever time
                // the script gave.
                const ScenarioData transition("transex_w", data->attributes());
                insertCommandsBehind(*context, {&transition});
            }
        }
    }
    if (const LayerRef& back = dashStage(stageOf(context)).backBase()) {
        back->releaseTransitionMesh();
    }
    return 1;
}

// "dash" in turn inserts its own commands directly behind itself, so the order becomes dash,
// dash_init, wdash, and the wait begins only after the dash has been set up.
int KagScenario::tag_dashcombo(KagExecContext* context, ScenarioData* data, int)
{
    if (canInsertBehind(context)) {
        const ScenarioData dash("dash", data->attributes());
        const ScenarioData wait("wdash", data->attributes());
        insertCommandsBehind(*context, {&dash, &wait});
    }
    return 1;
}

KagTagFamily stageDashTags()
{
    // Static, so the table outlives the call that returns it. "dashcomboT" has no handler of its
    // own and names "dashcombo" instead.
    static constexpr KagTagRecord kTags[] = {
        {"dash", nullptr, &KagScenario::tag_dash, nullptr, KagCommandType::dash},
        {"dash_init", nullptr, &KagScenario::tag_dash_init, nullptr, KagCommandType::none},
        {"dashcombo", nullptr, &KagScenario::tag_dashcombo, nullptr, KagCommandType::dashcombo},
        {"dashcomboT", "dashcombo", nullptr, nullptr, KagCommandType::dashcombo},
        {"wdash", nullptr, &KagScenario::tag_wdash, nullptr, KagCommandType::none},
        {"stopdash", nullptr, &KagScenario::tag_stopdash, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
