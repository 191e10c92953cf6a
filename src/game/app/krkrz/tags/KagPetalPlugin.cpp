// The falling-petal effect (KagPetalPlugin.h).
#include "game/app/krkrz/tags/KagPetalPlugin.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "game/app/krkrz/tags/KagPetalChips.h"
#include "game/app/krkrz/stage/KAGImageLoadRequest.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStoryEffectRules.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/stage/KAGTransAnimation.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/base/KagRandom.h"

namespace mirel::app::krkrz {
namespace {

using LayerRef = std::shared_ptr<KAGLayer>;

// Opacity per second, so a full fade between 0 and 1 takes 0.2 seconds.
constexpr float kFadeRate = 5.0f;
constexpr float kFrameSeconds = 0.15f;
constexpr float kSpeedScale = 20.0f;
constexpr float kMaxSway = 1.5f;
constexpr float kMaxSwayChange = 0.2f;
constexpr float kBottom = 610.0f;
constexpr std::uint8_t kPlacementMode = 2;
// Both the name of each petal's layer and the test in removePetalLayers use this, so no other
// layer's name may begin with it.
constexpr const char* kPetalPrefix = "petal_";

KAGLayerSet<KAGLayer>& petalLayers()
{
    return *Kag::moduleService().stateManager()->layerSet();
}

// petalLayers dereferences the manager and the set unchecked, so code that can run during teardown
// has to ask here first.
bool stageAlive()
{
    const auto& manager = Kag::moduleService().stateManager();
    return manager != nullptr && manager->layerSet() != nullptr;
}

// r: the stage generator's next value over its range, 0 to 1 inclusive.
float draw()
{
    return static_cast<float>(KagRandom::next()) / 32767.0f;
}

float randomX()
{
    return draw() * 780.0f + 10.0f;
}

std::vector<KagPetalKind> gameKinds()
{
    std::vector<KagPetalKind> kinds;
    for (const auto& chip : kPetalChips) {
        kinds.push_back({chip.image, chip.frames, chip.unused});
    }
    return kinds;
}

} // namespace

// ---- One petal ----

KagPetal::KagPetal(const KagPetalKind& kind, std::int32_t index, std::shared_ptr<KAGLayer> source)
    : kind_(kind), name_(kPetalPrefix + std::to_string(index)), source_(std::move(source))
{
}

// Without `keepFore` only a back-page layer counts as present, so a petal gets a new back layer
// even while one of the same name is on the fore page. Position and order are read from the petal,
// so they must be set before the call.
void KagPetal::attachLayer(bool keepFore)
{
    if (source_ == nullptr) {
        return;
    }
    KAGLayerSet<KAGLayer>& layers = petalLayers();
    LayerRef layer = layers.findLayer(name_.c_str(), kForePage);
    if (!keepFore || layer == nullptr) {
        layer = layers.findLayer(name_.c_str(), kBackPage);
    }
    if (layer != nullptr) {
        return;
    }
    layer = layers.createBackLayer(name_.c_str());
    layer->setColorMatrix(kIdentityColorMatrix.data());
    layer->applyLoadedImage(source_->getTexture(0), KAGImageLoadRequest::fromLayer(*source_, 0));
    // The picture's own offset (minus its texture correction, as the movers
    // place layers), kept by placeAt for every move after it.
    layer->placeAt(x_, layer->imageOffsetX(), y_, kPlacementMode);
    layer->setZ(static_cast<float>(order_));
    layer->setStaysAbove(true);
    layer->setFrameCount(kind_.frames);
    // Kept in step with the new layer, which starts on frame 0; position and speed carry on from
    // the old one.
    frame_ = 0;
    layer->setAllButtonFrames(0);
}

void KagPetal::update(float seconds, float opacity)
{
    const LayerRef layer = petalLayers().findLayer(name_.c_str(), kForePage);
    if (layer == nullptr) {
        return;
    }
    frametimer_ += seconds;
    // At most one frame step per call, however long `seconds` is, since the timer restarts from
    // zero. A strip of three runs 0, 1, 2, 0.
    if (frametimer_ > kFrameSeconds) {
        frame_ = frame_ + 1 >= kind_.frames ? 0 : frame_ + 1;
        layer->setAllButtonFrames(frame_);
        layer->applyButtonFrame();
        frametimer_ = 0.0f;
    }
    // A vy_ of 2.1 to 2.3 falls 42 to 46 pixels a second, and the sway limit of 1.5 allows 30
    // pixels a second to either side.
    x_ += vx_ * seconds * kSpeedScale;
    y_ += vy_ * seconds * kSpeedScale;
    // The sway changes per call and is not scaled by `seconds`. Each call nudges ax_ by up to 0.15
    // either way, and the clamps keep this random walk from running off.
    vx_ += ax_;
    ax_ += (draw() - 0.5f) * 0.3f;
    vx_ = std::clamp(vx_, -kMaxSway, kMaxSway);
    ax_ = std::clamp(ax_, -kMaxSwayChange, kMaxSwayChange);
    if (y_ > kBottom) {
        // Going back to its own start height, not a common one, keeps the petals spread out; the
        // sway carries on unchanged.
        y_ = starty_;
        x_ = randomX();
    }
    layer->moveTo(x_, layer->imageOffsetX(), y_, kPlacementMode);
    layer->setOpacity(static_cast<std::int32_t>(std::clamp(std::trunc(opacity * 255.0f), 0.0f, 255.0f)));
}

// ---- The effect ----

KagPetalPlugin::KagPetalPlugin() : KagPetalPlugin(gameKinds()) {}

// sources_ takes its size from the member kinds_, as the parameter has been moved from by then.
// This needs kinds_ to be declared before sources_.
KagPetalPlugin::KagPetalPlugin(std::vector<KagPetalKind> kinds) : kinds_(std::move(kinds)), sources_(kinds_.size()) {}

KagPetalPlugin::~KagPetalPlugin()
{
    // The hook goes first, so that no frame update is left installed while petals and layers are
    // taken down.
    Kag::setFrameHook({});
    petals_.clear();
    // The stage may already be torn down when the scenario holding the
    // effect goes last.
    if (!stageAlive()) {
        return;
    }
    for (const LayerRef& source : sources_) {
        if (source != nullptr) {
            Kag::removeLayer(source);
        }
    }
    removePetalLayers();
}

// Meant to be called again until it returns true. Each picture is awaited before the next is
// started, so five kinds need at least six calls: five that each start a load and one that finds
// them all ready.
bool KagPetalPlugin::loadSources(KagExecContext* context)
{
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        if (sources_[i] != nullptr) {
            if (awaitImage(*sources_[i], context)) {
                return false;
            }
            continue;
        }
        LayerRef source = petalLayers().createLayer(nullptr, kPictureLayerKind, nullptr);
        source->loadImage(KAGImageLoadRequest(kinds_[i].storage.c_str(), 0, false, false, false, KAGAttributeMap{}));
        // The source layers only lend their texture to the petals and are not shown themselves.
        source->setVisible(false);
        sources_[i] = std::move(source);
        return false;
    }
    return true;
}

// Needs loadSources to have returned true, because a petal with a null source gets no layer. The
// plugin must be owned by a shared_ptr, or the weak pointer in the hook is empty and nothing
// moves.
void KagPetalPlugin::spawnPetals()
{
    for (std::int32_t i = 0; i < kPetalCount && !kinds_.empty(); ++i) {
        const std::size_t last = kinds_.size() - 1;
        // A draw of exactly 1 would give the index one past the end, so it is held to the last
        // kind.
        const auto kindIndex = std::min(static_cast<std::size_t>(static_cast<float>(kinds_.size()) * draw()), last);
        auto petal = std::make_shared<KagPetal>(kinds_[kindIndex], i, sources_[kindIndex]);
        petal->x_ = randomX();
        // Start heights run from -590 to -10, so the petals drift in one after another. The first
        // is put at -10 to enter the screen right away.
        const float y = draw() * 580.0f + 10.0f - 600.0f;
        petal->y_ = i == 0 ? -10.0f : y;
        // About seven petals in ten get the high order and the rest the low one.
        petal->order_ = draw() > 0.3f ? 8000 : 10;
        petal->vy_ = 2.1f + draw() * 0.2f;
        petal->starty_ = petal->y_;
        petal->attachLayer(false);
        petals_.push_back(std::move(petal));
    }
    // The effect moves once a frame from the module's hook, until it ends.
    Kag::setFrameHook([plugin = weak_from_this()](float seconds) {
        if (const std::shared_ptr<KagPetalPlugin> running = plugin.lock()) {
            running->update(seconds);
        }
    });
}

void KagPetalPlugin::update(float seconds)
{
    // The min and max stop the step at the target, so the opacity cannot overshoot and swing about
    // it. This comes before the petals move, so they use this frame's value.
    if (target_ > opacity_) {
        opacity_ = std::min(opacity_ + kFadeRate * seconds, target_);
    } else if (target_ < opacity_) {
        opacity_ = std::max(opacity_ - kFadeRate * seconds, target_);
    }
    for (const std::shared_ptr<KagPetal>& petal : petals_) {
        petal->update(seconds, opacity_);
    }
}

void KagPetalPlugin::reattachPetals()
{
    for (const std::shared_ptr<KagPetal>& petal : petals_) {
        petal->attachLayer(true);
    }
}

void removePetalLayers()
{
    // A copy: the removals change the list under the walk.
    const auto layers = petalLayers().layers();
    for (const LayerRef& layer : layers) {
        if (layer != nullptr && layer->name().starts_with(kPetalPrefix)) {
            Kag::removeLayer(layer);
        }
    }
}

} // namespace mirel::app::krkrz
