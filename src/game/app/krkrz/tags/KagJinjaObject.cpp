/*
 * Keeps the shrine minigame's state between tag calls and does its slow work in steps, so a caller
 * repeats a call until it reports success. Two text tables are loaded one after the other through
 * a single request handle. Pictures first load into one hidden staging layer and are then applied
 * to the layer that shows them, so only one picture can be on its way at a time. The object also
 * advances the slip movers, prepares the message window and opens and closes the plaque menu.
 * Music is kept in non-stop mode from construction to destruction.
 */
#include "game/app/krkrz/tags/KagJinjaObject.h"

#include <optional>
#include <string>
#include <vector>

#include "dravel/fw/time/Time.h"
#include "game/app/gamedata/zym/JinjaInfo.h"
#include "game/app/krkrz/base/KagRandom.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/tags/EmaMenu.h"
#include "game/app/krkrz/tags/LayerMover.h"
#include "game/app/krkrz/tags/PocketMoney.h"
#include "game/app/krkrz/text/KAGTextConfig.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/text/KagTextWindow.h"
#include "game/app/loader/Loader.h"

namespace mirel::app::krkrz {
namespace {

constexpr const char* kLoadHint = "jinja";
constexpr std::int32_t kLoadFlags = 1;
constexpr std::int32_t kOverlayLayerKind = 5;
constexpr float kReplacedLayerZ = 5000.0f;
// Where a shrine picture stands until its caller places it.
constexpr std::uint16_t kCentreCode = 'c';
constexpr float kCentreX = 400.0f;
constexpr std::uint8_t kCodePlacement = 2;

KAGLayerSet<KAGLayer>& runtimeLayers(KagExecContext* context)
{
    return *stageOf(context).stateManager()->layerSet();
}

} // namespace

// PocketMoney receives the object while it is still being built: the members declared after
// pocketMoney_ have no values yet, so its constructor must not use them.
KagJinjaObject::KagJinjaObject()
    : emaMenu_(std::make_shared<EmaMenu>()), pocketMoney_(std::make_shared<PocketMoney>(this))
{
    // The engine's wall clock in seconds, as time() gives it: a tool that
    // fixes the clock fixes the draws too.
    dravel::fw::time::Time now;
    dravel::fw::time::Time::getCurrentUtc(now);
    // The division turns milliseconds into whole seconds, 5999 into 5, so two objects made within
    // the same second draw the same numbers.
    KagRandom::seed(static_cast<std::uint32_t>(now.epoch / 1000));
    KagSound::setBgmNonStopMode(true);
}

KagJinjaObject::~KagJinjaObject()
{
    // The staging layer belongs to the stage as well, so dropping the pointer alone would not take
    // it off; it has to be removed explicitly.
    releaseStagingLayer();
    movers_.clear();
    emaMenu_.reset();
    KagSound::setBgmNonStopMode(false);
}

// Works in two phases told apart by loadRequest_: at 0 it only places the request, otherwise it
// looks for the result. True therefore comes on a later call at the earliest. An arrived but empty
// file also gives true, with no lines.
bool KagJinjaObject::pollText(const char* file, std::vector<std::string>& lines)
{
    const std::shared_ptr<loader::Loader> loader = loader::Loader::getInstance();
    if (loader == nullptr) {
        return false;
    }
    if (loadRequest_ == 0) {
        const std::int32_t handle = loader->requestLoad(file, kLoadHint, kLoadFlags);
        // A refused request is never finished; it is asked again next frame.
        loadRequest_ = handle > 0 ? handle : 0;
        return false;
    }
    const std::optional<loader::LoadedEntry> entry = loader->findLoaded(loadRequest_);
    if (!entry) {
        return false;
    }
    std::string text;
    if (entry->image != nullptr && entry->image->size > 0) {
        // The text is copied before the request is released, since the loaded entry is not to be
        // used after that.
        text.assign(reinterpret_cast<const char*>(entry->image->data.get()),
                    static_cast<std::size_t>(entry->image->size));
    }
    loader->release(loadRequest_);
    loadRequest_ = 0;
    lines = splitNonEmptyLines(text);
    return true;
}

// Steps 1 and 3 place the requests, 2 and 4 wait for the texts, and 5 means done. Even when
// everything arrives at once it takes six calls: the fifth reads the second table and the sixth
// returns true.
bool KagJinjaObject::loadData()
{
    std::vector<std::string> lines;
    switch (loadStep_) {
    case 0:
        loadStep_ = 1;
        return false;
    case 1:
    case 3:
        pollText(loadStep_ == 1 ? kSlipDataFile : kResultDataFile, lines);
        // The handle tells whether the request was accepted. If it was refused, or there is no
        // loader, the step stays and the next call asks again.
        if (loadRequest_ != 0) {
            ++loadStep_;
        }
        return false;
    case 2:
        if (pollText(kSlipDataFile, lines)) {
            parseSlipLines(lines, slipTable_);
            loadStep_ = 3;
        }
        return false;
    case 4:
        if (pollText(kResultDataFile, lines)) {
            parseResultLines(lines, resultTable_);
            loadStep_ = 5;
        }
        return false;
    default:
        return true;
    }
}

void KagJinjaObject::composeBackgroundName()
{
    // The word has to be set first, because the name is built from it. It replaces a word given
    // through setTimeOfDay, while the variant must have been set beforehand.
    timeOfDay_ = timeOfDayWord(currentLocalHour());
    backgroundName_ = formatBackgroundName(backgroundVariant_, timeOfDay_);
}

// True once the picture is ready in the staging layer. The storage name counts only when no
// staging layer exists, so callers repeat the call with the same name until it succeeds and then
// release the layer.
bool KagJinjaObject::stagePicture(KagExecContext* context, const char* storage)
{
    KAGLayerSet<KAGLayer>& layers = runtimeLayers(context);
    if (stagingLayer_ == nullptr) {
        stagingLayer_ = layers.createLayer(nullptr, kPictureLayerKind, nullptr);
        stagingLayer_->loadFromRequest(&layers, KAGImageLoadRequest(storage, 0, false, false, false, {}));
        stagingLayer_->setVisible(false);
    }
    // A hidden layer is never drawn, so its load is polled here.
    stagingLayer_->pollImageLoads();
    if (stagingLayer_->isImageLoadPending()) {
        if (context != nullptr) {
            context->flags |= KagExecContext::kFirstCall;
        }
        return false;
    }
    return true;
}

// Needs a staging layer whose picture has loaded. Magnification, position, offset and opacity are
// all set again, so a reused layer keeps nothing of its earlier placement.
void KagJinjaObject::applyStagedPicture(KAGLayer& layer, float z)
{
    layer.applyLoadedImage(stagingLayer_->getTexture(0), KAGImageLoadRequest::fromLayer(*stagingLayer_, 0));
    layer.setMagnify(MagnifyOption{}, 1.0f);
    layer.setPositionCode(kCentreCode);
    layer.setPosition(kCentreCode, kCentreX, 0.0f);
    layer.setImageOffsetX(0.0f);
    layer.setPlacementMode(kCodePlacement);
    layer.updateScreenPosition();
    layer.setOpacity(255);
    layer.setZ(z);
}

void KagJinjaObject::releaseStagingLayer()
{
    // Resetting the pointer is what lets the next stagePicture call start a new load; calling this
    // without a staging layer does nothing.
    if (stagingLayer_ != nullptr) {
        Kag::removeLayer(stagingLayer_);
        stagingLayer_.reset();
    }
}

// Null means the picture is still loading and the call must be repeated. The visible layer is made
// only after that, so repeated calls do not pile up layers.
std::shared_ptr<KAGLayer> KagJinjaObject::createImageLayer(KagExecContext* context, const char* storage,
                                                           const char* name, std::int32_t z, bool onBack, bool useBase)
{
    if (!stagePicture(context, storage)) {
        return nullptr;
    }
    KAGLayerSet<KAGLayer>& layers = runtimeLayers(context);
    std::shared_ptr<KAGLayer> layer;
    // The base layer is used only when both flags are set; the name is then ignored, and an
    // existing back base is reused.
    if (onBack && useBase) {
        layer = stageOf(context).stateManager()->backBase();
        if (layer == nullptr) {
            layer = layers.createLayer(nullptr, kBaseLayerKind, "base");
        }
    } else {
        layer = layers.createLayer(nullptr, kPictureLayerKind, name);
    }
    layer->setBack(onBack);
    // A layer on the back page starts hidden, one on the front page shows at once.
    layer->setVisible(!onBack);
    applyStagedPicture(*layer, static_cast<float>(z));
    releaseStagingLayer();
    return layer;
}

// The new picture is staged before the front layer is looked up, so an existing layer stays
// unchanged while it loads. That layer is searched for by the storage name; only a new one takes
// the given name.
std::shared_ptr<KAGLayer> KagJinjaObject::replaceImageLayer(KagExecContext* context, const char* storage,
                                                            const char* name)
{
    if (!stagePicture(context, storage)) {
        return nullptr;
    }
    std::shared_ptr<KAGLayer> layer = Kag::findFrontLayerByName(storage);
    if (layer == nullptr) {
        layer = runtimeLayers(context).createLayer(nullptr, kOverlayLayerKind, name);
        layer->setBack(false);
        layer->setVisible(true);
    }
    applyStagedPicture(*layer, kReplacedLayerZ);
    releaseStagingLayer();
    return layer;
}

// The pointer must not be null, since updateMovers uses it without a test.
void KagJinjaObject::addMover(std::shared_ptr<LayerMover> mover)
{
    movers_.push_back(std::move(mover));
}

bool KagJinjaObject::updateMovers()
{
    bool finished = true;
    for (const std::shared_ptr<LayerMover>& mover : movers_) {
        // The update stands on the left so that it runs for every mover; the other way round, the
        // first unfinished one would stop those after it. Finished movers stay in the list and are
        // still updated until it is cleared.
        finished = mover->update() && finished;
    }
    return finished;
}

void KagJinjaObject::setupTextWindow()
{
    if (const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer()) {
        // The slips' writing ends here at the latest.
        layer->layout().styleFlags &=
            static_cast<std::uint8_t>(~text::TextLayerBase::GlyphComponentMeshBuilder::kShrineStyle);
        layer->setHideOnce(true);
        layer->setNotBonusMode(true);
        layer->setFrameFlag(true);
        layer->setEdgeFlag(true);
        const std::shared_ptr<const KAGTextConfig> config = Kag::textConfig();
        // Without a text configuration the default font settings supply the sizes.
        const KAGTextFontConfig main =
            config != nullptr ? config->select(KAGTextConfig::currentLanguage(), 0) : KAGTextFontConfig{};
        // setTextScale also puts the margins at 110 and 20.
        layer->setTextScale(static_cast<std::int32_t>(main.textSize), static_cast<std::int32_t>(main.rubySize));
    }
    // Set even when there is no text layer.
    Kag::moduleState().stage.drawWindowLayer = 1;
}

// False leaves emaMenuOpen_ unset, so the caller can try again. Null arguments reach the menu as
// empty text.
bool KagJinjaObject::openEmaMenu(KagScenario& scenario, KagExecContext* context, const char* target, const char* disp)
{
    if (!emaMenu_->open(scenario, context, this, target != nullptr ? target : "", disp != nullptr ? disp : "")) {
        return false;
    }
    emaMenuOpen_ = true;
    return true;
}

void KagJinjaObject::closeEmaMenu()
{
    // The bought plaques are read before the menu is closed. Without a current shrine record they
    // are not stored, but the menu still closes.
    if (gamedata::zym::JinjaInfo* info = gamedata::zym::JinjaInfo::current()) {
        info->emaList_ = emaMenu_->bought();
    }
    emaMenu_->close();
    emaMenuOpen_ = false;
}

std::vector<std::string> KagJinjaObject::getEmaImageList() const
{
    // The menu object lives as long as this one, so the list can be asked for while the menu is
    // closed.
    return emaMenu_->currentImages();
}

} // namespace mirel::app::krkrz
