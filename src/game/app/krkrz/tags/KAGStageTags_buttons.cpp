// Clickable jumps: "button" puts a multi-frame picture on the back page at
// the place "locate" set, a pointer release on it remembers the button's
// label (`KagScenario::clickButtonAt`, Kag_buttons.cpp), "s" waits for that
// release and continues after the label, "link" continues after a label at
// once. "touchimages" warms the loader's cache. Also the scenario's label
// search, which the jump tag shares.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dravel/fw/timeline/TlSpanContainer.h"
#include "game/app/krkrz/stage/KAGImageLoadRequest.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/base/KAGSplitString.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/krkrz/tags/KagTagTables.h"
#include "game/app/loader/LoadCommand.h"
#include "game/app/loader/Loader.h"

namespace mirel::app::krkrz {
namespace {

constexpr std::int32_t kButtonFrames = 3;
constexpr float kButtonOrder = 10000.0f;
constexpr const char* kLabelCommand = "_label";
// Decoded and kept by the loader, so that later picture tags find them.
constexpr std::int32_t kPreloadFlags = loader::kLoadDecode | loader::kLoadKeep;
// The longest name the loader's request record holds.
constexpr std::size_t kMaxLoadName = sizeof(loader::LoadCommand::resname) - 1;

std::string_view withoutOneStar(std::string_view label)
{
    if (label.starts_with('*')) {
        label.remove_prefix(1);
    }
    return label;
}

ScenarioSpan* findLabel(dravel::fw::timeline::TlTrack* track, std::string_view label)
{
    if (track == nullptr) {
        return nullptr;
    }
    for (auto* span = static_cast<ScenarioSpan*>(track->head()); span != nullptr; span = span->nextSpan()) {
        const ScenarioData& command = *span->data();
        if (command.name != kLabelCommand) {
            continue;
        }
        const char* name = findAttribute(command.attributes(), "label");
        if (name != nullptr && label == name) {
            return span;
        }
    }
    return nullptr;
}

float negatedHorizontalOffset(const KAGLayer& layer)
{
    const std::shared_ptr<ComponentTexture> texture = layer.getTexture(0);
    return texture != nullptr ? -texture->correction : 0.0f;
}

const char* attributeOr(const KAGAttributeMap& attributes, const char* key, const char* fallback)
{
    const char* value = findAttribute(attributes, key);
    return value != nullptr ? value : fallback;
}

} // namespace

std::shared_ptr<KAGLayer> KagScenario::createButton(KagExecContext* context, std::int32_t x, std::int32_t y,
                                                    const char* graphic, const char* target, const char* data,
                                                    std::int32_t frameCount)
{
    KAGLayerSet<KAGLayer>& layers = *stageOf(context).stateManager()->layerSet();
    if (loadinglayer_ == nullptr) {
        loadinglayer_ = layers.createLayer(nullptr, kPictureLayerKind, nullptr);
        loadinglayer_->loadFromRequest(&layers, KAGImageLoadRequest(graphic, 0, false, false, false, {}));
        loadinglayer_->setVisible(false);
    }
    // The hidden loading layer is never drawn, so it is polled here.
    loadinglayer_->pollImageLoads();
    if (const auto* load = loadinglayer_->imageDelegate(); load != nullptr && !load->finished()) {
        if (context != nullptr) {
            context->flags |= KagExecContext::kFirstCall;
        }
        return nullptr;
    }

    const std::string name = "button_" + std::to_string(buttoncounter_);
    ++buttoncounter_;
    std::shared_ptr<KAGLayer> button = Kag::getLayerByName(name.c_str());
    if (button == nullptr) {
        button = Kag::createLayer(name);
    }
    button->setColorMatrix(kIdentityColorMatrix.data());
    button->setNoCorrect(false);
    button->applyLoadedImage(loadinglayer_->getTexture(0), KAGImageLoadRequest::fromLayer(*loadinglayer_, 0));
    button->setLeft(static_cast<float>(x), negatedHorizontalOffset(*button));
    button->setTop(static_cast<float>(y));
    button->setZ(kButtonOrder);
    button->setFrameCount(frameCount);
    button->setButtonLink(target != nullptr ? target : "", data != nullptr ? data : "");
    Kag::removeLayer(loadinglayer_);
    loadinglayer_.reset();
    return button;
}

bool KagScenario::findLabelSpan(std::string_view label)
{
    ScenarioSpan* span = findLabel(track_, withoutOneStar(label));
    if (span == nullptr) {
        return false;
    }
    curspan_ = span;
    return true;
}

bool KagScenario::jumpToLabelSpan(std::string_view label)
{
    ScenarioSpan* span = findLabel(track_, label);
    if (span == nullptr) {
        return false;
    }
    curspan_ = span->nextSpan();
    return true;
}

int KagScenario::tag_button(KagExecContext* context, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    const std::shared_ptr<KAGLayer> button =
        createButton(context, locatex_, locatey_, attributeOr(attributes, "graphic", ""),
                     attributeOr(attributes, "target", ""), nullptr, kButtonFrames);
    return button != nullptr ? 1 : 0;
}

int KagScenario::tag_locate(KagExecContext*, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    if (const char* x = findAttribute(attributes, "x")) {
        locatex_ = readDecimal(x);
    }
    if (const char* y = findAttribute(attributes, "y")) {
        locatey_ = readDecimal(y);
    }
    return 1;
}

int KagScenario::tag_s(KagExecContext*, ScenarioData*, int)
{
    if (targetlabel_.empty()) {
        return 0;
    }
    if (clickcallback_) {
        // A copy: the callback may hand the scenario a new one.
        const ClickCallback callback = clickcallback_;
        const std::int32_t verdict = callback(pressedbutton_);
        if (verdict == 0) {
            return 0;
        }
        if (verdict < 0) {
            targetlabel_.clear();
            clickcallback_ = nullptr;
            pressedbutton_.reset();
            return 0;
        }
    }
    savedspan_ = curspan_;
    if (!findLabelSpan(targetlabel_)) {
        return 0;
    }
    targetlabel_.clear();
    clickcallback_ = nullptr;
    pressedbutton_.reset();
    return 1;
}

// Lands like "s" and the jump tag: on the label's own span, so that the
// step goes on with the first span after it. Making the following span
// current instead would have the step pass over that span unplayed.
int KagScenario::tag_link(KagExecContext*, ScenarioData* data, int)
{
    if (const char* target = findAttribute(data->attributes(), "target")) {
        findLabelSpan(target);
    }
    return 1;
}

int KagScenario::tag_touchimages(KagExecContext*, ScenarioData* data, int)
{
    const char* storages = findAttribute(data->attributes(), "storages");
    const std::shared_ptr<loader::Loader> resources = loader::Loader::getInstance();
    if (storages == nullptr || resources == nullptr) {
        return 1;
    }
    for (const std::string& field : splitString(storages, ',', true)) {
        const std::string name = field + ".webp";
        // A name the loader cannot hold names no picture it could find.
        if (name.size() > kMaxLoadName) {
            continue;
        }
        // Only the cache is wanted: the request is not kept.
        resources->requestLoad(name.c_str(), "layer", kPreloadFlags);
    }
    return 1;
}

KagTagFamily stageButtonsTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"link", nullptr, &KagScenario::tag_link, nullptr, KagCommandType::none},
        {"touchimages", nullptr, &KagScenario::tag_touchimages, nullptr, KagCommandType::none},
        {"locate", nullptr, &KagScenario::tag_locate, nullptr, KagCommandType::none},
        {"button", nullptr, &KagScenario::tag_button, nullptr, KagCommandType::none},
        {"s", nullptr, &KagScenario::tag_s, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
