// The copies a layer makes of another when pages flip or a transition
// takes its place.
#include "game/app/krkrz/stage/KAGLayer.h"

#include <algorithm>

#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/util/GameLog.h"
#include "game/app/krkrz/motion/IMover.h"
#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

// Gives a layer its own mover, so source and copy advance independently. A null source yields
// null, which the callers pass on to `setMover` as "no mover".
std::shared_ptr<IMover> cloneOf(const std::shared_ptr<IMover>& mover)
{
    return mover ? mover->clone() : nullptr;
}

} // namespace

// The affine flag and the origin's scale, offset and angle travel together as one set.
// `copyPlacementFrom` calls this before or after the image is applied, and `copyStateFrom`
// together with the other placement values.
void KAGLayer::copyOriginFrom(const KAGLayer& from)
{
    affine_ = from.affine_;
    originscale_ = from.originscale_;
    originx_ = from.originx_;
    originy_ = from.originy_;
    originangle_ = from.originangle_;
}

// Rebuilds the other layer's picture here by applying its already loaded texture through a load
// request, then restores what the request does not carry. `placementFirst` decides which origin is
// in force while the position and image are applied: the source's when true, this layer's own when
// false. Only the true case copies `posmode_`.
void KAGLayer::copyPlacementFrom(KAGLayer& other, bool withMover, bool placementFirst)
{
    const std::shared_ptr<ComponentTexture> texture = other.getTexture(0);
    poscode_ = other.poscode_;
    if (placementFirst) {
        local_->posmode_ = other.local_->posmode_;
        copyOriginFrom(other);
    }
    // Code 0 means free placement, so the source's coordinates are used. Any other code derives x
    // from the code and sets y to 0: a source at 'c' with y 30 is placed here at the x of 'c' with
    // y 0.
    if (poscode_ == 0) {
        setPosition(poscode_, other.x_, other.y_);
    } else {
        setPosition(poscode_, posCodeToX(poscode_).x, 0.0f);
    }

    zoom_ = other.zoom_;
    // Texts are copied first: the request borrows them and `other` may be this layer.
    const std::string optiontext1 = other.optiontext1_;
    // Taken before the image is applied, because the name is set only afterwards and `other` may
    // be this layer.
    const std::string storage = other.storage_;
    KAGImageLoadRequest request;
    request.flip = other.getMeshParam();
    request.nocondition = other.nocondition_;
    request.optiontext1 = optiontext1.c_str();
    request.optiontext2 = other.optiontext2_.c_str();
    request.keepcondition = other.keepcondition_;
    request.forcecondition = other.forcecondition_;
    applyLoadedImage(texture, request);
    // The request was given no storage name, so the picture's name is set separately, once the
    // image is in place.
    setStorageName(storage.c_str());

    local_->angle_ = other.local_->angle_;
    z_ = other.z_;
    color_ = other.color_;
    if (!placementFirst) {
        copyOriginFrom(other);
    }
    // Without `withMover` this layer keeps its own mover and magnification. With it the source's
    // mover is cloned, and a source without one clears the mover here.
    if (withMover) {
        local_->magnify_ = other.local_->magnify_;
        setMover(cloneOf(other.mover_), false);
    }
    nooffset_ = other.nooffset_;
}

// Takes over the running state of another layer: place, looks, mover and effects. The source is
// changed too: its haze is wound down, its noise reset, its dirty flag cleared in play mode, and
// its mover taken unless `cloneMover` is set. The image itself is not applied here; that is the
// work of `copyPlacementFrom`.
void KAGLayer::copyStateFrom(KAGLayer& other, bool cloneMover)
{
    x_ = other.x_;
    y_ = other.y_;
    poscode_ = other.poscode_;
    // A source without haze leaves this layer's own haze values alone.
    if (other.hazestart_ > 0) {
        hazestart_ = other.hazestart_;
        hazeidle_ = other.hazeidle_;
    }

    local_->silhouette_ = other.local_->silhouette_;
    local_->silhouettecolor_ = other.local_->silhouettecolor_;
    margin_ = other.margin_;
    color_ = other.color_;
    local_->virtualx_ = other.local_->virtualx_;
    local_->virtualy_ = other.local_->virtualy_;
    screenx_ = other.screenx_;
    screeny_ = other.screeny_;
    z_ = other.z_;
    zoom_ = other.zoom_;
    local_->angle_ = other.local_->angle_;
    copyOriginFrom(other);

    if (cloneMover) {
        setMover(cloneOf(other.mover_), false);
    } else if (&other != this) {
        // The local pointer keeps the mover alive while the source lets go of it, so the mover is
        // never attached to two layers at once. A self-copy skips this and keeps its mover.
        std::shared_ptr<IMover> moved = other.mover_;
        other.setMover(nullptr, false);
        setMover(std::move(moved), false);
    }

    imageoffsetx_ = other.imageoffsetx_;
    local_->posmode_ = other.local_->posmode_;
    local_->magnify_ = other.local_->magnify_;
    local_->blurmix_ = other.local_->blurmix_;
    local_->blurlevel_ = other.local_->blurlevel_;
    local_->blurtarget_ = other.local_->blurtarget_;
    local_->blurkind_ = other.local_->blurkind_;
    // The blur settings are copied but its clock restarts, so the blur runs from now rather than
    // from the source's start.
    local_->blurstart_ = Kag::now();

    // The haze is copied with its original start time, so the waves go on without a jump. This
    // must come before the source is wound down below, or this layer would inherit the shortened
    // fade-out and the altered hold time.
    if (other.hazestart_ > 0) {
        copyEffectStateFrom(other, true);
        other.hazeidle_ = true;
        // Past its rise, or visible at all: let it fade out at once from where it is.
        if (other.local_->hazestate_ > 1 || other.local_->hazelevel_ != 0.0f) {
            other.local_->hazeouttime_ = 1;
            // A negative hold time is replaced by the time the haze has already run, so the hold
            // ends now. With a start of 1000, a clock of 5000 and a hold of -1, the hold becomes
            // 4000.
            if (other.local_->hazeholdtime_ < 0) {
                other.local_->hazeholdtime_ = Kag::now() - other.hazestart_;
            }
        } else {
            other.hazestart_ = 0;
            other.local_->hazestate_ = 0;
            other.local_->hazeholdtime_ = 0;
        }
    }

    // Copy first, reset second: `resetNoise` puts the source's level and mono flag back to their
    // defaults. It also marks the source dropped when its noise was a one-time one.
    if (other.local_->noisestart_ > 0) {
        setNoiseTrans(other, other.local_->noiseonce_);
        other.resetNoise();
    }
    if (other.local_->dash_) {
        copyDashFrom(other);
    }
    if (&other != this) {
        optiontext1_ = other.optiontext1_;
        optiontext2_ = other.optiontext2_;
    }

    // Shake and a pending colour matrix pass over only in play mode. A source that is not shaking
    // does not stop a shake already set here.
    if (Kag::checkPlayMode()) {
        if (other.local_->shake_) {
            local_->shake_ = true;
            local_->shakex_ = other.local_->shakex_;
            local_->shakey_ = other.local_->shakey_;
        }
        if (other.matrixdirty_) {
            local_->colormatrices_[0] = other.local_->colormatrices_[0];
            other.matrixdirty_ = false;
        }
    }
    applyConditionBlend();
}

// Copies the haze settings and envelope and marks this layer's haze active, whether or not the
// source's is running; the callers decide that beforehand. With `keepStart` the motion continues
// in phase, otherwise it begins now.
void KAGLayer::copyEffectStateFrom(const KAGLayer& other, bool keepStart)
{
    hazeidle_ = false;
    local_->hazeupper_ = other.local_->hazeupper_;
    local_->hazecenter_ = other.local_->hazecenter_;
    local_->hazelower_ = other.local_->hazelower_;
    local_->hazeupperpow_ = other.local_->hazeupperpow_;
    local_->hazecenterpow_ = other.local_->hazecenterpow_;
    local_->hazelowerpow_ = other.local_->hazelowerpow_;
    local_->hazecycle_ = other.local_->hazecycle_;
    local_->hazespeed_ = other.local_->hazespeed_;
    // The counts are clamped because they set how many entries are copied into the fixed arrays
    // below. Entries past the count keep their old contents.
    local_->hazewavecount_ = std::clamp(other.local_->hazewavecount_, 0, kMaxHazeWaves);
    local_->hazelwavecount_ = std::clamp(other.local_->hazelwavecount_, 0, kMaxHazeWaves);
    local_->hazeintime_ = other.local_->hazeintime_;
    local_->hazeouttime_ = other.local_->hazeouttime_;
    local_->hazeholdtime_ = other.local_->hazeholdtime_;
    local_->hazestate_ = other.local_->hazestate_;
    local_->hazelevel_ = other.local_->hazelevel_;
    local_->hazeusesaved_ = other.local_->hazeusesaved_;
    std::copy_n(other.local_->hazewaves_.begin(), local_->hazewavecount_, local_->hazewaves_.begin());
    std::copy_n(other.local_->hazelwaves_.begin(), local_->hazelwavecount_, local_->hazelwaves_.begin());
    hazestart_ = keepStart ? other.hazestart_ : Kag::now();
    local_->hazecapture_ = other.local_->hazecapture_;
    // The source's buffer is not shared. A fore layer captures its own unless it already holds
    // one; a back layer only remembers the flag.
    if (local_->hazecapture_ && !back_ && !local_->hazebuffer_) {
        local_->hazebuffer_ = Renderer::captureCurrentBuffer();
    }
    local_->hazetype_ = other.local_->hazetype_;
}

// Takes the noise settings but starts its clock, seed time and buffer afresh. `once` makes the
// later `resetNoise` drop this layer as well.
void KAGLayer::setNoiseTrans(const KAGLayer& other, bool once)
{
    MIREL_LOG_INFO("noise trans set");
    local_->noiselevel_ = other.local_->noiselevel_;
    local_->noisemono_ = other.local_->noisemono_;
    local_->noisedodge_ = other.local_->noisedodge_;
    local_->noiseflag_ = other.local_->noiseflag_;
    local_->noisestart_ = Kag::now();
    local_->noiseseedtime_ = 0;
    local_->noisebuffer_.reset();
    local_->noiseonce_ = once;
}

// A start time of 0 means no noise; level 128 and mono are the resting values.
void KAGLayer::resetNoise()
{
    local_->noisestart_ = 0;
    local_->noiselevel_ = 128;
    local_->noisemono_ = true;
    local_->noisebuffer_.reset();
    if (local_->noiseonce_) {
        // Marked dead: the layer's set drops it at its next update.
        local_->dropped_ = true;
    }
}

void KAGLayer::copyDashFrom(const KAGLayer& other)
{
    // The self check matters: the reset below would destroy the very dash that is to be copied.
    if (!other.local_->dash_ || &other == this) {
        return;
    }
    // The old dash lowers `nooffset_` as it goes; the new one raises it.
    local_->dash_.reset();
    // Borrowed from the source, which still owns it; null when the source has no second mesh.
    const ComponentMesh* source = other.meshes_.size() > 1 ? other.meshes_[1].get() : nullptr;
    addTransitionMesh(source);
    local_->dash_ = std::make_unique<KAGTransDash>(*this, *other.local_->dash_);
    local_->transattrs_ = other.local_->transattrs_;
}

void KAGLayer::copyButtonAndLinksFrom(const KAGLayer& back)
{
    layerfore_ = back.layerfore_;
    local_->framecount_ = back.local_->framecount_;
    // Frames are set up only when a mesh exists and the count is positive, and before
    // `applyButtonFrame` chooses one of them.
    if (!meshes_.empty() && local_->framecount_ > 0) {
        meshes_[0]->setupFrames(local_->framecount_);
    }
    local_->normalframe_ = back.local_->normalframe_;
    local_->hoverframe_ = back.local_->hoverframe_;
    local_->pressframe_ = back.local_->pressframe_;
    local_->buttonstate_ = back.local_->buttonstate_;
    local_->buttontarget_ = back.local_->buttontarget_;
    // The shrine's hints travel with their buttons to the fore page.
    local_->buttondata_ = back.local_->buttondata_;
    local_->buttoncallback_ = back.local_->buttoncallback_;
    // Runs after the frame numbers and button state are copied, since it applies them to this
    // layer.
    applyButtonFrame();
    local_->linktarget_ = back.local_->linktarget_;
    staysabove_ = back.staysabove_;
    local_->secondname_ = back.local_->secondname_;
}

// A one-time handover: the flag is cleared, so a second call does nothing. Unlike `copyStateFrom`,
// this leaves the haze here running.
void KAGLayer::handOverEffectsTo(KAGLayer& next)
{
    if (local_->copyeffects_) {
        next.copyEffectStateFrom(*this, true);
        local_->copyeffects_ = false;
    }
}

// Sets the same flag as the end of a one-time noise does; the layer is not removed here.
void KAGLayer::markDropped()
{
    local_->dropped_ = true;
}

bool KAGLayer::isDropped() const
{
    return local_->dropped_;
}

} // namespace mirel::app::krkrz
