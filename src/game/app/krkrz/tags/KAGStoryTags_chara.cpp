// The character layer tags: "ld_notrans" loads one picture into a back-page
// layer and places it; "ld", "ld_auto", "fg", "cl", "cl_auto", "clfg" and
// "chgfg" insert the commands that do their work behind themselves.
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "game/app/krkrz/tags/KAGCharaTagRules.h"
#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/stage/KAGImageLoadRequest.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/motion/MagnifyOption.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

using CharaLayerRef = std::shared_ptr<KAGLayer>;

// Puts character pictures on the stage's layers and clears them. "ld_notrans" and "cl_notrans" do
// the layer work; the other tags insert these two behind themselves, often followed by
// "transex_w", so their effect comes only when the inserted commands run. "ld_notrans" stretches
// over several calls: pendingCharaLayer_ holds the chosen layer between them, and the tag returns
// 0 until the picture is loaded. Its attributes are read anew on each call, while the layer is
// chosen and the load started only once.
constexpr const char* kCharaLogSource = "KAGParserTagMirel";
constexpr std::int32_t kCharaWarning = 300;

// What "ld_notrans" reads of its attributes; texts point into the map.
struct CharaOptions {
    std::int32_t opacity = 255;
    // 0 means no position code was given; placeChara then looks at "left" and "top".
    std::uint16_t pos = 0;
    const char* storage = nullptr;
    // Any negative value leaves the layer's depth as it is.
    std::int32_t index = -1;
    std::int32_t flip = 0;
    bool replace = false;
    bool nocondition = false;
    std::int32_t margin = 0;
    std::optional<std::uint32_t> colour;
};

// Gathers the attributes in one place, with "file" taking precedence over "storage". `storage`
// points into the map, so the result must not outlive `attributes`.
CharaOptions readCharaOptions(const KAGAttributeMap& attributes)
{
    CharaOptions options;
    options.opacity = KAGService::getOpacityAttribute(attributes);
    options.pos = getPosAttribute(attributes);
    options.storage = findAttribute(attributes, "file");
    if (options.storage == nullptr) {
        options.storage = findAttribute(attributes, "storage");
    }
    options.index = decimalAttribute(attributes, "index", -1);
    options.flip = getFlipAttributes(attributes);
    options.replace = decimalAttribute(attributes, "replace", 0) != 0;
    options.nocondition = decimalAttribute(attributes, "nocondition", 0) != 0;
    options.margin = decimalAttribute(attributes, "margin", 0);
    options.colour = readCharaColour(attributes, Kag::checkPlayMode());
    if (options.colour) {
        // The colour's top byte overrides "opacity".
        options.opacity = static_cast<std::int32_t>(*options.colour >> 24);
    }
    return options;
}

void setCharaSilhouette(KAGLayer& layer, std::uint32_t colour)
{
    layer.setSilhouette(colour);
}

void setCharaMarginInPlayMode(KAGLayer& layer, std::int32_t margin)
{
    if (margin != 0 && Kag::checkPlayMode()) {
        layer.setMargin(margin);
    }
}

void reportNoCharaLayer(const char* message)
{
    kagLog(kCharaWarning, kCharaLogSource, __LINE__, message);
    Kag::dumpLayers();
}

bool isLetterboxLayerName(const std::string& name)
{
    return name == "cinesco0" || name == "cinesco1" || name == "cinescoU" || name == "cinescoD";
}

float charaImageOffset(const KAGLayer& layer)
{
    // Without a texture in slot 0 the offset is 0, so placing the layer needs no check of its own.
    const std::shared_ptr<ComponentTexture> texture = layer.getTexture(0);
    return texture != nullptr ? texture->correction : 0.0f;
}

// Applies the options to a layer whose picture has loaded; the offset taken from the texture is
// the reason to wait that long. Calls run from general to specific: the mover is cleared first,
// then a code fixed by the layer's name is set, then the script's own position.
void placeChara(KAGLayer& layer, const CharaOptions& options, const KAGAttributeMap& attributes)
{
    layer.clearMover();
    if (layer.name() == "superpose") {
        layer.setPosCode('s', 0.0f, false);
    } else if (isLetterboxLayerName(layer.name())) {
        layer.setPosCode('a', 0.0f, false);
        layer.setQuakeExempt(1);
    }
    const char* left = findAttribute(attributes, "left");
    const char* top = findAttribute(attributes, "top");
    // A position code wins over "left" and "top", which are then ignored. With only one of the two
    // given, the other counts as 0: left="100" and a correction of 12 call placeAt(100, -12, 0,
    // 2).
    if (options.pos != 0) {
        layer.setPosCodeWithImageOffset(options.pos);
    } else if (left != nullptr || top != nullptr) {
        layer.placeAt(left != nullptr ? std::strtof(left, nullptr) : 0.0f, -charaImageOffset(layer),
                      top != nullptr ? std::strtof(top, nullptr) : 0.0f, 2);
    }
    if (const char* magnify = findAttribute(attributes, "magnify")) {
        layer.setMagnify(MagnifyOption::parse(attributes), std::strtof(magnify, nullptr));
    }
    if (decimalAttribute(attributes, "spread", 0) != 0) {
        layer.setSpread(true);
    }
    layer.setOpacity(options.opacity);
    if (options.index >= 0) {
        layer.setZ(static_cast<float>(options.index));
    }
}

// The back-page layer the picture goes to: the one "layer" names (or, with
// "ldoverride", the one showing the same character), else a new one; without
// "layer" the one the layer mode gives. Null, after a warning and a layer
// dump, when no free name is left.
CharaLayerRef chooseCharaLayer(KAGService& service, const KAGAttributeMap& attributes, const CharaOptions& options)
{
    const bool ldoverride = getBoolAttribute(attributes, "ldoverride", nullptr, true);
    const char* name = findAttribute(attributes, "layer");
    if (name == nullptr) {
        // Without a name the layer set decides, from the story mode and the attributes, which
        // layer to hand out.
        CharaLayerRef layer =
            service.stateManager()->layerSet()->acquireLayer(service.storyMode(), attributes, ldoverride);
        if (layer == nullptr) {
            reportNoCharaLayer("failed to get back chara layer");
            return nullptr;
        }
        if (Kag::checkPlayMode()) {
            if (options.replace) {
                // Clearing comes before the new colour is set below; the other way round it would
                // wipe that colour.
                layer->clearSilhouette();
            }
            setCharaMarginInPlayMode(*layer, options.margin);
        }
        if (options.colour) {
            setCharaSilhouette(*layer, *options.colour);
        }
        return layer;
    }
    CharaLayerRef layer = Kag::getLayerByName(name);
    // The search by picture is only a fallback for a name that no layer has, and it needs a
    // picture name to search for.
    if (layer == nullptr && ldoverride && options.storage != nullptr) {
        layer = Kag::findLayer(options.storage, kBackPage);
    }
    if (layer != nullptr) {
        // A layer already there keeps its own tint.
        setCharaMarginInPlayMode(*layer, options.margin);
        return layer;
    }
    std::string created = name;
    // An empty "layer" asks for any free name; a name that is still empty afterwards means that
    // none is left.
    if (created.empty()) {
        std::size_t index = 0;
        created = Kag::allocFreeLayer(index);
        if (created.empty()) {
            reportNoCharaLayer("failed to create new back layer: layer is full");
            return nullptr;
        }
    }
    layer = Kag::createLayer(created);
    if (options.colour) {
        setCharaSilhouette(*layer, *options.colour);
    }
    setCharaMarginInPlayMode(*layer, options.margin);
    return layer;
}

// `withTransition`: "transex_w" with the defaults follows the first command.
void insertCharaCommands(KagExecContext* context, const ScenarioData& data, const char* first, bool withTransition)
{
    // The check has to come first, because the inserter dereferences the context.
    if (!canInsertBehind(context)) return;
    CommandInserter inserter(*context);
    inserter.insert(first, data.attributes());
    if (withTransition) {
        inserter.insert("transex_w", withTransitionDefaults(data.attributes()));
    }
}

} // namespace

// Steps: read the options, choose the layer (by "layer" or by the layer
// mode), start the load, wait for it uncharged, then place the layer.
int KagScenario::tag_ld_notrans(KagExecContext* context, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    const CharaOptions options = readCharaOptions(attributes);
    // Null means that no load is under way, so this is the first call for the command. Later calls
    // skip the block; otherwise each waiting frame would choose a layer and start the load again.
    if (pendingCharaLayer_ == nullptr) {
        CharaLayerRef layer = chooseCharaLayer(stageOf(context), attributes, options);
        if (layer == nullptr) {
            return 1;
        }
        layer->loadImage(KAGImageLoadRequest(options.storage, options.flip, options.replace, options.nocondition, false,
                                             attributes));
        pendingCharaLayer_ = std::move(layer);
    }

    pendingCharaLayer_->pollImageLoads();
    if (pendingCharaLayer_->isImageLoadPending()) {
        if (context != nullptr) {
            // A frame spent waiting for a picture is not charged to the span.
            context->flags |= KagExecContext::kFirstCall;
        }
        return 0;
    }
    // The member is emptied before placing, so the next "ld_notrans" starts with its own layer,
    // while the local reference keeps this one alive.
    const CharaLayerRef layer = std::move(pendingCharaLayer_);
    pendingCharaLayer_.reset();
    // With "replace" only the picture changes: position, magnification, opacity and depth stay as
    // they were.
    if (!options.replace) {
        placeChara(*layer, options, attributes);
    }
    return 1;
}

int KagScenario::tag_ld(KagExecContext* context, ScenarioData* data, int)
{
    logTag(*data);
    insertCharaCommands(context, *data, "ld_notrans", true);
    return 1;
}

int KagScenario::tag_ld_auto(KagExecContext* context, ScenarioData* data, int)
{
    insertCharaCommands(context, *data, "ld_notrans", true);
    return 1;
}

int KagScenario::tag_fg(KagExecContext* context, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    // The condition is evaluated now, before the inserted load command gets to run.
    if (isTrueAttribute(attributes, "setcond")) {
        KAGColorCondition::evaluateForTag(stageOf(context).stateManager()->colorCondition(), attributes);
    }
    insertCharaCommands(context, *data, "ld_notrans", hasTransitionAttributes(attributes));
    return 1;
}

int KagScenario::tag_cl_notrans(KagExecContext* context, ScenarioData* data, int)
{
    stageOf(context).stateManager()->clearLayerNoTrans(data->attributes());
    return 1;
}

int KagScenario::tag_cl(KagExecContext* context, ScenarioData* data, int)
{
    insertCharaCommands(context, *data, "cl_notrans", true);
    return 1;
}

int KagScenario::tag_clfg(KagExecContext* context, ScenarioData* data, int)
{
    // Unlike "cl", this adds the transition only when the tag carries transition attributes;
    // without them the layers are cleared and no "transex_w" follows.
    insertCharaCommands(context, *data, "cl_notrans", hasTransitionAttributes(data->attributes()));
    return 1;
}

// Turns one tag into a whole sequence: an optional "backlay", one "ld_notrans" per picture, then a
// single "transex_w". With transition attributes and a list of two pictures that makes four
// commands, and both pictures appear in the same transition.
int KagScenario::tag_chgfg(KagExecContext* context, ScenarioData* data, int)
{
    if (!canInsertBehind(context)) return 1;
    const KAGAttributeMap& attributes = data->attributes();
    CommandInserter inserter(*context);
    if (hasTransitionAttributes(attributes)) {
        inserter.insert("backlay", {{"backlaymode", KAGService::getBacklayModeString(attributes)}});
    }
    if (const char* storage = findAttribute(attributes, "storage")) {
        for (const std::string& name : splitStorageList(storage)) {
            // Each picture gets its own copy of the attributes with only "storage" exchanged, so
            // the tag's own map stays intact for the transition below.
            KAGAttributeMap picture = attributes;
            picture.insert_or_assign("storage", name);
            inserter.insert("ld_notrans", std::move(picture));
        }
    } else {
        inserter.insert("ld_notrans", attributes);
    }
    inserter.insert("transex_w", withTransitionDefaults(attributes));
    return 1;
}

KagTagFamily storyCharaTags()
{
    // "cl_auto" has no handler and names "cl" instead, yet keeps its own command type. The
    // handlers of the other rows also stand in kStoryHandlers, so renaming a tag means changing
    // both tables.
    static constexpr KagTagRecord kTags[] = {
        {"chgfg", nullptr, &KagScenario::tag_chgfg, nullptr, KagCommandType::chgfg},
        {"ld", nullptr, &KagScenario::tag_ld, nullptr, KagCommandType::ld},
        {"ld_auto", nullptr, &KagScenario::tag_ld_auto, nullptr, KagCommandType::ld_auto},
        {"ld_notrans", nullptr, &KagScenario::tag_ld_notrans, nullptr, KagCommandType::ld_notrans},
        {"fg", nullptr, &KagScenario::tag_fg, nullptr, KagCommandType::fg},
        {"cl", nullptr, &KagScenario::tag_cl, nullptr, KagCommandType::cl},
        {"cl_auto", "cl", nullptr, nullptr, KagCommandType::cl_auto},
        {"cl_notrans", nullptr, &KagScenario::tag_cl_notrans, nullptr, KagCommandType::cl_notrans},
        {"clfg", nullptr, &KagScenario::tag_clfg, nullptr, KagCommandType::clfg},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
