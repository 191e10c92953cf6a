// The copies a layer makes of another when pages flip or a transition
// takes its place.
#include "game/app/krkrz/stage/KAGLayer.h"

#include <algorithm>

#include "game/app/debug/GameLog.h"
#include "game/app/krkrz/stage/IMover.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

std::shared_ptr<IMover> cloneOf(const std::shared_ptr<IMover>& mover)
{
    return mover ? mover->clone() : nullptr;
}

void copyOrigin(KAGLayer& to, const KAGLayer& from)
{
    to.affine_ = from.affine_;
    to.originscale_ = from.originscale_;
    to.originx_ = from.originx_;
    to.originy_ = from.originy_;
    to.originangle_ = from.originangle_;
}

} // namespace

void KAGLayer::copyPlacementFrom(KAGLayer& other, bool withMover, bool placementFirst)
{
    const std::shared_ptr<ComponentTexture> texture = other.getTexture(0);
    poscode_ = other.poscode_;
    if (placementFirst) {
        posmode_ = other.posmode_;
        copyOrigin(*this, other);
    }
    if (poscode_ == 0) {
        setPosition(poscode_, other.x_, other.y_);
    } else {
        setPosition(poscode_, posCodeToX(poscode_).x, 0.0f);
    }

    zoom_ = other.zoom_;
    // Texts are copied first: the request borrows them and `other` may be this layer.
    const std::string optiontext1 = other.optiontext1_;
    const std::string storage = other.storage_;
    KAGImageLoadRequest request;
    request.flip = other.getMeshParam();
    request.nocondition = other.nocondition_;
    request.optiontext1 = optiontext1.c_str();
    request.optiontext2 = other.optiontext2_.c_str();
    request.keepcondition = other.keepcondition_;
    request.forcecondition = other.forcecondition_;
    applyLoadedImage(texture, request);
    setStorageName(storage.c_str());

    angle_ = other.angle_;
    z_ = other.z_;
    color_ = other.color_;
    if (!placementFirst) {
        copyOrigin(*this, other);
    }
    if (withMover) {
        magnify_ = other.magnify_;
        setMover(cloneOf(other.mover_), false);
    }
    nooffset_ = other.nooffset_;
}

void KAGLayer::copyStateFrom(KAGLayer& other, bool cloneMover)
{
    x_ = other.x_;
    y_ = other.y_;
    poscode_ = other.poscode_;
    if (other.hazestart_ > 0) {
        hazestart_ = other.hazestart_;
        hazeidle_ = other.hazeidle_;
    }

    silhouette_ = other.silhouette_;
    silhouettecolor_ = other.silhouettecolor_;
    margin_ = other.margin_;
    color_ = other.color_;
    virtualx_ = other.virtualx_;
    virtualy_ = other.virtualy_;
    screenx_ = other.screenx_;
    screeny_ = other.screeny_;
    z_ = other.z_;
    zoom_ = other.zoom_;
    angle_ = other.angle_;
    copyOrigin(*this, other);

    if (cloneMover) {
        setMover(cloneOf(other.mover_), false);
    } else if (&other != this) {
        std::shared_ptr<IMover> moved = other.mover_;
        other.setMover(nullptr, false);
        setMover(std::move(moved), false);
    }

    imageoffsetx_ = other.imageoffsetx_;
    posmode_ = other.posmode_;
    magnify_ = other.magnify_;
    blurmix_ = other.blurmix_;
    blurlevel_ = other.blurlevel_;
    blurtarget_ = other.blurtarget_;
    blurkind_ = other.blurkind_;
    blurstart_ = Kag::now();

    if (other.hazestart_ > 0) {
        copyEffectStateFrom(other, true);
        other.hazeidle_ = true;
        // Past its rise, or visible at all: let it fade out at once from where it is.
        if (other.hazestate_ > 1 || other.hazelevel_ != 0.0f) {
            other.hazeouttime_ = 1;
            if (other.hazeholdtime_ < 0) {
                other.hazeholdtime_ = Kag::now() - other.hazestart_;
            }
        } else {
            other.hazestart_ = 0;
            other.hazestate_ = 0;
            other.hazeholdtime_ = 0;
        }
    }

    if (other.noisestart_ > 0) {
        setNoiseTrans(other, other.noiseonce_);
        other.resetNoise();
    }
    if (other.dash_) {
        copyDashFrom(other);
    }
    if (&other != this) {
        optiontext1_ = other.optiontext1_;
        optiontext2_ = other.optiontext2_;
    }

    if (Kag::checkPlayMode()) {
        if (other.shake_) {
            shake_ = true;
            shakex_ = other.shakex_;
            shakey_ = other.shakey_;
        }
        if (other.matrixdirty_) {
            colormatrices_[0] = other.colormatrices_[0];
            other.matrixdirty_ = false;
        }
    }
    applyConditionBlend();
}

void KAGLayer::copyEffectStateFrom(const KAGLayer& other, bool keepStart)
{
    hazeidle_ = false;
    hazeupper_ = other.hazeupper_;
    hazecenter_ = other.hazecenter_;
    hazelower_ = other.hazelower_;
    hazeupperpow_ = other.hazeupperpow_;
    hazecenterpow_ = other.hazecenterpow_;
    hazelowerpow_ = other.hazelowerpow_;
    hazecycle_ = other.hazecycle_;
    hazespeed_ = other.hazespeed_;
    hazewavecount_ = std::clamp(other.hazewavecount_, 0, kMaxHazeWaves);
    hazelwavecount_ = std::clamp(other.hazelwavecount_, 0, kMaxHazeWaves);
    hazeintime_ = other.hazeintime_;
    hazeouttime_ = other.hazeouttime_;
    hazeholdtime_ = other.hazeholdtime_;
    hazestate_ = other.hazestate_;
    hazelevel_ = other.hazelevel_;
    hazeusesaved_ = other.hazeusesaved_;
    std::copy_n(other.hazewaves_.begin(), hazewavecount_, hazewaves_.begin());
    std::copy_n(other.hazelwaves_.begin(), hazelwavecount_, hazelwaves_.begin());
    hazestart_ = keepStart ? other.hazestart_ : Kag::now();
    hazecapture_ = other.hazecapture_;
    if (hazecapture_ && !back_ && !hazebuffer_) {
        hazebuffer_ = Renderer::captureCurrentBuffer();
    }
    hazetype_ = other.hazetype_;
}

void KAGLayer::setNoiseTrans(const KAGLayer& other, bool once)
{
    MIREL_LOG_INFO("noise trans set");
    noiselevel_ = other.noiselevel_;
    noisemono_ = other.noisemono_;
    noisedodge_ = other.noisedodge_;
    noiseflag_ = other.noiseflag_;
    noisestart_ = Kag::now();
    noiseseedtime_ = 0;
    noisebuffer_.reset();
    noiseonce_ = once;
}

void KAGLayer::resetNoise()
{
    noisestart_ = 0;
    noiselevel_ = 128;
    noisemono_ = true;
    noisebuffer_.reset();
    if (noiseonce_) {
        // Marked dead: the layer's set drops it at its next update.
        dropped_ = true;
    }
}

void KAGLayer::copyDashFrom(const KAGLayer& other)
{
    if (!other.dash_ || &other == this) {
        return;
    }
    // The old dash lowers `nooffset_` as it goes; the new one raises it.
    dash_.reset();
    const ComponentMesh* source = other.meshes_.size() > 1 ? other.meshes_[1].get() : nullptr;
    addTransitionMesh(source);
    dash_ = std::make_unique<KAGTransDash>(*this, *other.dash_);
    transattrs_ = other.transattrs_;
}

} // namespace mirel::app::krkrz
