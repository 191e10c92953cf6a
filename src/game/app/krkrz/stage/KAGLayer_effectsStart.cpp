// The effect state the stage and story tags start, stop and wait for.
#include "game/app/krkrz/stage/KAGLayer.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/app/krkrz/stage/KAGLayer_local.h"

namespace mirel::app::krkrz {

// Stores the settings and start times of a layer's effects in local_ and answers whether they are
// still going; updateFrame and the draw paths act on them later. A start time of 0 means off for
// slide, falldown, noise and heart tone, and drawChosenPath tests the first three in that order,
// ahead of haze. Blur is chosen by its level instead: drawUnhazed considers it only while
// blurlevel_ is not 0.
void KAGLayer::setBlur(std::int32_t now, float strength, std::int32_t level, std::int32_t kind)
{
    local_->blurstart_ = now;
    local_->blurmix_ = strength;
    local_->blurlevel_ = level;
    local_->blurkind_ = kind;
}

void KAGLayer::startNoise(std::int32_t level, bool monochrome, bool dodge, std::int32_t now)
{
    local_->noiselevel_ = level;
    local_->noisemono_ = monochrome;
    local_->noisedodge_ = dodge;
    local_->noisestart_ = now;
    local_->noiseseedtime_ = 0;
    local_->noiseonce_ = false;
}

void KAGLayer::setNoiseDodgesTransition(bool dodge)
{
    local_->noiseflag_ = dodge;
}

// updateFrame rolls new offsets from these ranges each frame: a range of 10 gives -5 to 4 for a
// non-negative random value, and 0 keeps that axis still.
void KAGLayer::startShake(std::int32_t horizontal, std::int32_t vertical)
{
    local_->shake_ = true;
    local_->shakex_ = horizontal;
    local_->shakey_ = vertical;
}

void KAGLayer::stopShake()
{
    local_->shake_ = false;
}

void KAGLayer::startSlide(bool closing, bool vertical, std::int32_t time, std::int32_t power, std::int32_t now)
{
    local_->slideclose_ = closing;
    local_->slidevertical_ = vertical;
    local_->slidetime_ = time;
    local_->slidestart_ = now;
    local_->slidepower_ = power;
}

bool KAGLayer::isSliding(std::int64_t now) const
{
    // The end is tested too, because a closing slide keeps its start time afterwards so that it
    // stays drawn shut. The sum is made in 64 bits so that a long time cannot overflow.
    return local_->slidestart_ != 0 && now < std::int64_t{local_->slidestart_} + local_->slidetime_;
}

void KAGLayer::startFalldown(std::int32_t time, std::int32_t start, const std::shared_ptr<ComponentTexture>& revealed,
                             const std::shared_ptr<ComponentTexture>& falling)
{
    local_->falldowntime_ = time;
    local_->falldownstart_ = start;
    // Both times must be stored first: setupFalldown derives the step, the gravity and the pieces'
    // start times from them. A time of 1600 gives a step of 100.
    setupFalldown(revealed, falling);
}

bool KAGLayer::isFallingDown(std::int64_t now) const
{
    return now < static_cast<std::int64_t>(local_->falldownstart_) + local_->falldowntime_;
}

const std::vector<FalldownPiece>& KAGLayer::falldownPieces() const
{
    return local_->falldownpieces_;
}

void KAGLayer::startDefocus(const KAGAttributeMap& attributes)
{
    // The old one goes first: it may still draw from this layer.
    local_->transanim2_.reset();
    local_->transanim2_ = std::make_unique<KAGTransDefocus>(*this, attributes);
}

bool KAGLayer::hasActiveDefocus() const
{
    // drawUnhazed keeps the object whatever its update answers, so a non-null pointer alone does
    // not show that the defocus is still active.
    return local_->transanim2_ != nullptr && local_->transanim2_->active();
}

bool KAGLayer::isTVOffRunning() const
{
    return local_->transanim_ != nullptr;
}

bool KAGLayer::hasTransitionAnimation() const
{
    return local_->transanim_ != nullptr || local_->transanim2_ != nullptr;
}

KAGTransDash* KAGLayer::runningDash() const
{
    // The layer keeps ownership. A dash stays here past its end, showing its last picture, so a
    // non-null result does not mean it is unfinished.
    return local_->dash_.get();
}

void KAGLayer::fadeOutHaze(std::int32_t time, std::int32_t now)
{
    if (local_->hazestate_ == 1 && local_->hazelevel_ == 0.0f) {
        // Not yet visible: nothing to fade.
        stopHaze();
        return;
    }
    local_->hazeouttime_ = time;
    // A negative hold has no end, so it is closed at the time elapsed. A haze begun at 1000 and
    // faded at 3000 over 500 gets a hold of 2000; advanceHazeEnvelope adds that to the fall time,
    // which then ends at 2500 from the start.
    if (local_->hazeholdtime_ < 0) {
        local_->hazeholdtime_ = now - hazestart_;
    }
}

void KAGLayer::retainHaze()
{
    local_->hazeretain_ = 1;
}

void KAGLayer::startHeartTone(const HeartTone& tone, std::unique_ptr<FramebufferObject> capture, std::int32_t now)
{
    local_->heartsounded_ = false;
    local_->heartcolor_ = tone.colour;
    local_->heartcount_ = tone.count;
    local_->hearttime_ = tone.period;
    local_->heartsound_ = tone.sound;
    // Takes ownership and frees any earlier buffer; null is allowed, as drawChosenPath tests it
    // before binding.
    local_->heartbuffer_ = std::move(capture);
    local_->heartstart_ = now;
    local_->heartmode_ = tone.mode;
    local_->heartrelease_ = tone.release;
}

bool KAGLayer::isHeartToneRunning() const
{
    return local_->heartcount_ > 0;
}

void KAGLayer::setSilhouette(std::uint32_t colour)
{
    local_->silhouette_ = true;
    // The top byte is dropped: 0xFF102030 is kept as 0x102030.
    local_->silhouettecolor_ = colour & 0x00FFFFFFu;
}

void KAGLayer::clearSilhouette()
{
    local_->silhouette_ = false;
}

bool KAGLayer::hasSilhouette() const
{
    return local_->silhouette_;
}

} // namespace mirel::app::krkrz
