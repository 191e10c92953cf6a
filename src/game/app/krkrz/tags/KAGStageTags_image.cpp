// The picture tags: "image" (also "image4demo" and "imageex") loads a
// picture through the scenario's hidden loading layer and hands it to its
// target layer on the fore or back page; "fadein" (also "fadein4demo")
// expands into the commands that change the background with a crossfade.
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/motion/MagnifyOption.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

using LayerRef = std::shared_ptr<KAGLayer>;

// Letterbox bars stand at the centre, apart from the position columns.
constexpr float kBarX = 400.0f;

// What "image" reads of its attributes; texts point into the map.
struct ImageOptions {
    std::int32_t opacity = 255;
    bool fore = false;
    // Negative means that the script sets no stacking order; tag_image then leaves the target's Z
    // as the earlier steps made it.
    std::int32_t index = -1;
    std::string layer;
    // Must not be null: tag_image reads its first character and the logo check compares it with a
    // string. An empty text stands for a missing name.
    const char* storage = "";
    // Set when either "left" or "top" is present. The coordinates then win over the position
    // column, and the one that is missing counts as 0.
    bool placed = false;
    float left = 0.0f;
    float top = 0.0f;
    // Zero means that no column was given; placePicture then takes 'c'.
    std::uint16_t pos = 0;
    bool visible = true;
    bool isbg = false;
    bool layerfore = false;
    // Gate for every release of the transition mesh in tag_image: when false, neither "rep" nor
    // "tvnclef" nor a new background causes one.
    bool cleardash = true;
    bool nocorrect = false;
    bool replace = false;
    bool nocondition = false;
    bool forcecondition = false;
    bool tvnclef = false;
};

// Absent: the default; present: exactly "true".
bool trueWordOr(const KAGAttributeMap& attributes, const char* key, bool fallback)
{
    const char* value = findAttribute(attributes, key);
    // A present value such as "1" therefore counts as false: visible="1" hides a picture on the
    // fore page.
    return value != nullptr ? std::string_view(value) == "true" : fallback;
}

bool nonZero(const KAGAttributeMap& attributes, const char* key)
{
    return decimalAttribute(attributes, key, 0) != 0;
}

// Reads the leading number and ignores what follows, so "12px" gives 12. A text without a number
// gives 0, the same as an absent attribute.
float realAttribute(const KAGAttributeMap& attributes, const char* key)
{
    const char* value = findAttribute(attributes, key);
    return value != nullptr ? std::strtof(value, nullptr) : 0.0f;
}

ImageOptions readImageOptions(const KAGAttributeMap& attributes)
{
    ImageOptions options;
    options.opacity = KAGService::getOpacityAttribute(attributes);
    const char* page = findAttribute(attributes, "page");
    // The back page is the default here; only the exact word "fore" selects the other one.
    options.fore = page != nullptr && std::string_view(page) == "fore";
    options.index = decimalAttribute(attributes, "index", -1);
    if (const char* layer = findAttribute(attributes, "layer")) {
        options.layer = layer;
    }
    // "file" wins when both names are given.
    if (const char* file = findAttribute(attributes, "file")) {
        options.storage = file;
    } else if (const char* storage = findAttribute(attributes, "storage")) {
        options.storage = storage;
    }
    options.placed = findAttribute(attributes, "left") != nullptr || findAttribute(attributes, "top") != nullptr;
    options.left = realAttribute(attributes, "left");
    options.top = realAttribute(attributes, "top");
    options.pos = getPosAttribute(attributes);
    options.visible = trueWordOr(attributes, "visible", true);
    options.isbg = getBoolAttribute(attributes, "isbg", nullptr, false);
    options.layerfore = isTrueAttribute(attributes, "layerfore");
    options.cleardash = trueWordOr(attributes, "cleardash", true);
    // Presence alone counts, so even nocorrect="false" switches it on.
    options.nocorrect = findAttribute(attributes, "nocorrect") != nullptr;
    options.replace = nonZero(attributes, "replace");
    options.nocondition = nonZero(attributes, "nocondition");
    options.forcecondition = nonZero(attributes, "forcecondition");
    options.tvnclef = getBoolAttribute(attributes, "tvnclef", nullptr, false);
    // Numbered layers stack by their number unless an index is given.
    if (findAttribute(attributes, "index") == nullptr && options.layer.size() == 1 && options.layer[0] >= '0' &&
        options.layer[0] <= '4') {
        // Layer "0" gets 1000 and layer "4" gets 5000. A longer name such as "10" does not qualify
        // and keeps -1.
        options.index = (options.layer[0] - '0' + 1) * 1000;
    }
    return options;
}

KAGLayerSet<KAGLayer>& pictureLayerSet(KAGService& service)
{
    return *service.stateManager()->layerSet();
}

// The rights holder's logo hides what removed layers still show.
void hideDeadLayersForLogo(KAGService& service, const char* storage)
{
    const std::string& logo = service.brandPictureStorage();
    // Without the first test, an unset logo would match every tag that names no picture.
    if (logo.empty() || logo != storage) {
        return;
    }
    for (const LayerRef& layer : pictureLayerSet(service).layers()) {
        if (layer->isDead()) {
            layer->setVisible(false);
        }
    }
}

// Creates a layer with neither name nor picture, starts the load on it and keeps it hidden. It is
// a member of the layer set, so the caller must remove it there as well as drop its own reference.
LayerRef startLoad(KAGService& service, const ImageOptions& options, const KAGAttributeMap& attributes)
{
    LayerRef loading = pictureLayerSet(service).createLayer(nullptr, kPictureLayerKind, nullptr);
    const KAGImageLoadRequest request(options.storage, 0, options.replace, options.nocondition, options.forcecondition,
                                      attributes);
    loading->loadFromRequest(&pictureLayerSet(service), request);
    loading->markEffectLayer(options.layer);
    loading->setVisible(false);
    return loading;
}

// Finds the layer by name or creates it. The base layer has a creation call of its own. The caller
// uses the result without a null check, so each path has to end in a layer.
LayerRef findBackTarget(const ImageOptions& options)
{
    if (options.layer == "base") {
        LayerRef base = Kag::getLayerByName("base");
        return base != nullptr ? base : Kag::createBaseLayer();
    }
    LayerRef layer = Kag::getLayerByName(options.layer.c_str());
    return layer != nullptr ? layer : Kag::createLayer(options.layer);
}

// Turns the texture's correction into a shift of the opposite sign: 8 becomes -8. It belongs to
// the picture now on the layer, so it has to be read after the hand-over.
float negatedTextureOffset(const KAGLayer& layer)
{
    const std::shared_ptr<ComponentTexture> texture = layer.getTexture(0);
    return texture != nullptr ? -texture->correction : 0.0f;
}

// Explicit coordinates take precedence over the column. The offset is applied in both cases.
void placePicture(KAGLayer& layer, const ImageOptions& options, float offset)
{
    if (options.placed) {
        layer.placeAt(options.left, offset, options.top, 2);
    } else {
        layer.setPosCode(options.pos != 0 ? options.pos : 'c', offset, true);
    }
}

// Moves the loaded picture to its target. The loading layer supplies both the texture and the load
// details, so it may be removed only after this call.
void handOver(KAGLayer& target, const KAGLayer& loading, std::int32_t flip, const ImageOptions& options,
              const KAGAttributeMap& attributes)
{
    // Set before the picture is applied, so that the flag is already in place at that moment.
    target.setNoCorrect(options.nocorrect);
    target.applyLoadedImage(loading.getTexture(0), KAGImageLoadRequest::fromLayerAndTag(loading, flip, attributes));
}

// Completes a fore-page target after the hand-over, since the placement needs the new texture's
// offset. The affine origin is cleared before the picture is placed.
void finishFore(KAGLayer& target, const ImageOptions& options, bool background)
{
    if (background) {
        // Puts a background at the bottom value for now; an index of 0 or more replaces it at the
        // end of tag_image.
        target.setZ(0.0f);
    }
    target.clearAffineOrigin();
    target.setOpacity(options.opacity);
    target.setVisible(options.visible);
    target.setLayerFore(options.layerfore);
    placePicture(target, options, negatedTextureOffset(target));
}

// Runs after the general placement, so that the special layers below can override it. The
// "visible" option is not applied on this page.
void finishBack(KAGService& service, KAGLayer& target, const ImageOptions& options, bool background, float offset)
{
    if (background) {
        target.setZ(0.0f);
    }
    target.setLayerFore(options.layerfore);
    if (options.layer == "superpose") {
        target.setPosCode('s', offset, false);
    } else if (options.layer == "cinesco0" || options.layer == "cinesco1" || options.layer == "cinescoU" ||
               options.layer == "cinescoD") {
        target.setPositionCode('a');
        // Only the horizontal place is forced; the bar keeps the height it already has.
        target.setPosition('a', kBarX, target.y());
        // In story modes 0 and 1 the picture is shifted by half the offset, so -8 becomes -4. In
        // other modes the image offset is left as it is.
        if (const std::int32_t mode = service.storyMode(); mode == 0 || mode == 1) {
            target.setImageOffsetX(offset * 0.5f);
        }
        target.setPlacementMode(2);
        // Bars stay put while the screen quakes.
        target.setQuakeExempt(1);
    }
    target.setOpacity(options.opacity);
}

// Describes a layer's present picture as tag attributes, so that fadein can have the same picture
// loaded again into the same layer of the back page.
KAGAttributeMap reloadUnderCondition(const KAGLayer& layer)
{
    KAGAttributeMap reload;
    // Bit 1 stands for the left-right flip and bit 2 for the up-down flip; a value of 3 writes
    // both attributes.
    const std::int32_t flip = layer.getMeshParam();
    if ((flip & 1) != 0) {
        reload.insert_or_assign("fliplr", "1");
    }
    if ((flip & 2) != 0) {
        reload.insert_or_assign("flipud", "1");
    }
    reload.insert_or_assign("layer", layer.name());
    reload.insert_or_assign("storage", layer.storage());
    reload.insert_or_assign("page", "back");
    reload.insert_or_assign("replace", "1");
    // A picture that was exempt from the colour condition stays exempt after the reload.
    if (layer.noCondition()) {
        reload.insert_or_assign("nocondition", "1");
    }
    return reload;
}

} // namespace

// Runs over several calls: the first starts the load, the following ones return 0 until the
// picture has arrived, and the last hands it to the target and returns 1. The options are read
// anew on each call, while the loading layer and the background flag are kept in members between
// calls.
int KagScenario::tag_image(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const KAGAttributeMap& attributes = data->attributes();
    if (elapsed == 0) {
        logTag(*data);
    }
    const ImageOptions options = readImageOptions(attributes);
    hideDeadLayersForLogo(stageOf(context), options.storage);
    const std::int32_t flip = getFlipAttributes(attributes);
    // A null loading layer marks the start of a new picture. The image condition is applied only
    // here, so waiting does not repeat it.
    if (loadinglayer_ == nullptr) {
        // Kept for the frames the picture takes to arrive.
        loadingbackground_ = applyImageCondition(stageOf(context), attributes, options.storage) || options.isbg;
        loadinglayer_ = startLoad(stageOf(context), options, attributes);
    }
    const bool background = loadingbackground_;
    // Polled here too: the hidden loading layer must not depend on being
    // drawn for its picture to arrive.
    loadinglayer_->pollImageLoads();
    // A layer without a delegate has nothing left to wait for and goes straight on to the
    // hand-over.
    if (const auto* load = loadinglayer_->imageDelegate(); load != nullptr && !load->finished()) {
        if (context != nullptr) {
            // A frame spent waiting for a picture is not charged to the span.
            context->flags |= KagExecContext::kFirstCall;
        }
        return 0;
    }

    LayerRef target;
    if (options.fore) {
        target = stageOf(context).stateManager()->getImageLayer(options.layer.c_str(), options.storage);
        target->setReleased(false);
        handOver(*target, *loadinglayer_, flip, options, attributes);
        finishFore(*target, options, background);
        Kag::removeLayer(loadinglayer_);
        // The member must be emptied here, and likewise on the back page; otherwise the next
        // picture tag would take this layer for its own load and start none.
        loadinglayer_.reset();
    } else {
        target = findBackTarget(options);
        target->setReleased(false);
        const char first = options.storage[0];
        // A new background releases the old mesh unless its name is empty or starts with 'i' or
        // 'o': "bg01" does, "in01" does not. The "rep" attribute asks for it whatever the name.
        // Both cases need "cleardash".
        if ((background && first != '\0' && first != 'i' && first != 'o' && options.cleardash) ||
            (findAttribute(attributes, "rep") != nullptr && options.cleardash)) {
            target->releaseTransitionMesh();
        }
        // Resets the colour matrix that an earlier use may have left on this layer, before the new
        // picture is applied.
        target->setColorMatrix(kIdentityColorMatrix.data());
        handOver(*target, *loadinglayer_, flip, options, attributes);
        const float offset = negatedTextureOffset(*target);
        placePicture(*target, options, offset);
        Kag::removeLayer(loadinglayer_);
        loadinglayer_.reset();
        // The offset is the one read above, so the special layers are corrected by the same amount
        // as in the general placement.
        finishBack(stageOf(context), *target, options, background, offset);
    }
    // Applies to both pages and comes after the hand-over. fadein adds this attribute to the
    // background it inserts.
    if (options.tvnclef && options.cleardash) {
        target->releaseTransitionMesh();
    }
    const MagnifyOption magnify = MagnifyOption::parse(attributes);
    target->setMagnify(magnify, magnify.magnify);
    // The last change of Z in this tag, so it overrides the 0 given to backgrounds. Layer "2"
    // without an index of its own ends at 3000.
    if (options.index >= 0) {
        target->setZ(static_cast<float>(options.index));
    }
    return 1;
}

int KagScenario::tag_imageex(KagExecContext* context, ScenarioData* data, int elapsed)
{
    return tag_image(context, data, elapsed);
}

// Shows nothing itself but inserts, in this order, the clearing or reloading of the back page, the
// background picture and the transition that brings it forward.
int KagScenario::tag_fadein(KagExecContext* context, ScenarioData* data, int)
{
    if (context == nullptr || context->host == nullptr) {
        return 1;
    }
    CommandInserter inserter(*context);
    // A reference to the command's own attributes, not a copy: the corrected time below is stored
    // in the command and reaches both commands built from it.
    KAGAttributeMap& attributes = data->mutableAttributes();
    if (const char* file = findAttribute(attributes, "file");
        file != nullptr && (std::strstr(file, "epilogue_in") != nullptr || std::strstr(file, "mirel") != nullptr)) {
        // Such a file name replaces the whole crossfade with a single "interlude_out", which gets
        // the name as its title. Only "file" is examined, not "storage".
        KAGAttributeMap interlude = attributes;
        interlude.insert_or_assign("title", std::string(file));
        inserter.insert("interlude_out", std::move(interlude));
        return 1;
    }
    // A zero-length crossfade still shows for one frame.
    if (const char* time = findAttribute(attributes, "time"); time != nullptr && readDecimal(time) == 0) {
        // Has to happen before the attributes are copied for the background and passed to the
        // transition, or these would still carry the zero.
        attributes.insert_or_assign("time", "33");
    }
    const char* noclearValue = findAttribute(attributes, "noclear");
    const bool noclear =
        noclearValue != nullptr && (std::string_view(noclearValue) == "true" || std::string_view(noclearValue) == "1");
    const bool condition =
        KAGColorCondition::evaluateForTag(stageOf(context).stateManager()->colorCondition(), attributes);
    // Without "noclear" the back page is emptied, so there is nothing to reload and the condition
    // plays no part. With it, the old pictures stay and are reloaded only if the condition asks
    // for it.
    if (!noclear) {
        inserter.insert("cl_notrans", {});
    } else if (condition) {
        // Every picture on the back page is reloaded under the new condition.
        for (const LayerRef& layer : Kag::getLayersOfPage(kBackPage, 0)) {
            inserter.insert("ld_notrans", reloadUnderCondition(*layer));
        }
    }
    // A copy, so that the page, layer and flags forced below stay out of the transition's
    // attributes. They overwrite whatever the script gave under the same names.
    KAGAttributeMap background = attributes;
    background.insert_or_assign("page", "back");
    background.insert_or_assign("layer", "base");
    background.insert_or_assign("isbg", "true");
    background.insert_or_assign("tvnclef", "1");
    KAGService::copyImcondAttribute(attributes, background);
    KAGService::copyCondsyncAttribute(attributes, background);
    inserter.insert("imageex", std::move(background));
    // Placed after the picture command, since the transition needs the new background on the back
    // page.
    inserter.insert("transex_w", attributes);
    return 1;
}

int KagScenario::tag_fadein4demo(KagExecContext* context, ScenarioData* data, int elapsed)
{
    return tag_fadein(context, data, elapsed);
}

KagTagFamily stageImageTags()
{
    // "image4demo" borrows the handler of "image" but has a command type of its own, while
    // "imageex" has its own handler and shares the type of "image".
    static constexpr KagTagRecord kTags[] = {
        {"image", nullptr, &KagScenario::tag_image, nullptr, KagCommandType::image},
        {"imageex", nullptr, &KagScenario::tag_imageex, nullptr, KagCommandType::image},
        {"image4demo", "image", nullptr, nullptr, KagCommandType::image4demo},
        {"fadein", nullptr, &KagScenario::tag_fadein, nullptr, KagCommandType::fadein},
        {"fadein4demo", nullptr, &KagScenario::tag_fadein4demo, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
