// The slide wipes of the background: "slideopen" splits the fore base
// picture and slides the halves away over the back base picture;
// "slideclosecombo" closes the next picture in from both sides.
#include <cstdint>
#include <memory>

#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/tags/KAGStoryEffectRules.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

using LayerRef = std::shared_ptr<KAGLayer>;

// Builds the layers that draw a slide wipe and then holds the command until transitions have
// ended. The opening wipe joins the textures of both base layers in a new layer, which becomes the
// base. The closing wipe first loads the next picture into a hidden layer, kept in
// pendingCharaLayer_ between calls, and builds the moving layer once that picture has arrived.
// Both return 0 to be called again and 1 when finished. The opening combo draws nothing itself and
// only inserts the commands for the load and the wipe.
constexpr float kClosingSlideOrder = 20000.0f;

struct SlideOptions {
    std::int32_t type = 0;
    std::int32_t time = 1;
    std::int32_t accel = 0;
};

// "count" is read by scripts, but nothing that draws a slide uses it.
SlideOptions readSlideOptions(const KAGAttributeMap& attributes)
{
    SlideOptions options;
    options.type = decimalAttribute(attributes, "type", 0);
    options.time = effectDuration(decimalAttribute(attributes, "time", 0));
    options.accel = decimalAttribute(attributes, "accel", 0);
    return options;
}

// The type counts only as zero or not: 1 and 2 start the same kind of slide. The present time is
// passed along as well.
void setSlideState(KAGLayer& layer, const SlideOptions& options, bool closing)
{
    layer.startSlide(closing, options.type != 0, options.time, options.accel, Kag::now());
}

KAGLayerSet<KAGLayer>& slideLayers(KAGService& service)
{
    return *service.stateManager()->layerSet();
}

} // namespace

int KagScenario::tag_slideopencombo(KagExecContext* context, ScenarioData* data, int)
{
    if (context == nullptr || context->host == nullptr) {
        return 1;
    }
    const KAGAttributeMap& attributes = data->attributes();
    // The wipe gets a full copy of the tag's attributes, so "type", "time", "accel" and
    // "clonemover" written on the combo reach tag_slideopen.
    const ScenarioData open("slideopen", attributes);
    if (const char* next = findAttribute(attributes, "nextimage")) {
        KAGAttributeMap load;
        load.insert_or_assign("layer", "base");
        load.insert_or_assign("page", "back");
        load.insert_or_assign("storage", next);
        KAGService::copyImcondAttribute(attributes, load);
        KAGService::copyCondsyncAttribute(attributes, load);
        const ScenarioData image("imageex", std::move(load));
        // The load must come ahead of the wipe, because tag_slideopen takes the back base's
        // texture as soon as it starts.
        insertCommandsBehind(*context, {&image, &open});
    } else {
        insertCommandsBehind(*context, {&open});
    }
    return 1;
}

int KagScenario::tag_slideopen(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const KAGAttributeMap& attributes = data->attributes();
    // The set-up belongs to the first call. Later calls, with elapsed above 0, just wait; without
    // this test they would each build another slide.
    if (elapsed == 0) {
        logTag(*data);
        const LayerRef back = Kag::getLayerByName(nullptr);
        const LayerRef fore = stageOf(context).stateManager()->foreBase();
        // If either base is missing no slide is made, and the command ends at once unless some
        // other transition is running.
        if (back != nullptr && fore != nullptr) {
            const LayerRef slide = slideLayers(stageOf(context)).createLayer(nullptr, kBaseLayerKind, "base");
            setSlideState(*slide, readSlideOptions(attributes), false);
            // Both textures are taken while the old bases are still in place; setBaseLayer comes
            // last.
            slide->setupSlide(back->getTexture(0), fore->getTexture(0));
            slide->copyStateFrom(*back, getBoolAttribute(attributes, "clonemover", nullptr, false));
            Kag::setBaseLayer(slide);
        }
    }
    return Kag::isAnyTransitionRunning() ? 0 : 1;
}

int KagScenario::tag_slideclosecombo(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const KAGAttributeMap& attributes = data->attributes();
    // The second test matters if a call with elapsed 0 is repeated while the picture is loading:
    // the pending layer is then used again and not created twice.
    if (elapsed == 0 && pendingCharaLayer_ == nullptr) {
        logTag(*data);
        pendingCharaLayer_ = slideLayers(stageOf(context))
                                 .createLayer(findAttribute(attributes, "nextimage"), kPictureLayerKind, nullptr);
        // This layer serves to load the picture and must not show it before the slide does.
        pendingCharaLayer_->setVisible(false);
    }
    // The local copy keeps the layer alive to the end of the block, past the reset of the member.
    // Once the member is empty, later calls skip this block and go straight to the wait.
    if (const LayerRef pending = pendingCharaLayer_) {
        if (awaitImage(*pending, context)) {
            return 0;
        }
        const LayerRef closing = slideLayers(stageOf(context)).createLayer(nullptr, kPictureLayerKind, "9");
        closing->setZ(kClosingSlideOrder);
        setSlideState(*closing, readSlideOptions(attributes), true);
        closing->setupSlide(nullptr, pending->getTexture(0));
        if (decimalAttribute(attributes, "blend", 0) != 0) {
            closing->applyConditionBlend();
        }
        // The hidden layer goes only after its texture has been passed to the closing one.
        Kag::removeLayer(pending);
        pendingCharaLayer_.reset();
    }
    // The test names no layer, so a transition running elsewhere also holds the command.
    return Kag::isAnyTransitionRunning() ? 0 : 1;
}

KagTagFamily storySlidesTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"slideopen", nullptr, &KagScenario::tag_slideopen, nullptr, KagCommandType::none},
        {"slideopencombo", nullptr, &KagScenario::tag_slideopencombo, nullptr, KagCommandType::slideopencombo},
        {"slideopencomboT", "slideopencombo", nullptr, nullptr, KagCommandType::slideopencombo},
        {"slideclosecombo", nullptr, &KagScenario::tag_slideclosecombo, nullptr, KagCommandType::slideclosecombo},
        {"slideclosecomboT", "slideclosecombo", nullptr, nullptr, KagCommandType::slideclosecombo},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
