#pragma once
// The stage layer's private house: the mover, fade, effect, button and link
// state its aspect files (KAGLayer*.cpp) share. Tag and module code change a
// layer through the operations of KAGLayer.h and never include this. Tests
// that check the exact state a tag leaves, the layer-frame bench and the
// move-path fuzz harness reach it through `layerLocal`.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/motion/MagnifyOption.h"
#include "game/app/krkrz/stage/KAGTransAnimation.h"
#include "game/app/krkrz/stage/KAGTransDash.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"

namespace mirel::app::krkrz {

struct KAGLayerLocal {
    float angle_ = 0.0f;
    float drawoffsetx_ = 0.0f;
    float drawoffsety_ = 0.0f;
    float drawoffsetz_ = 0.0f;
    std::uint32_t opacityto_ = 0xFFFFFFFFu;
    std::int32_t opacitystart_ = 0;
    std::int32_t opacitytime_ = 0;
    MagnifyOption magnify_;
    float virtualx_ = 0.0f;
    float virtualy_ = 0.0f;
    std::uint8_t posmode_ = 0;
    std::int32_t fadeinend_ = 0;
    std::int32_t fadeinstart_ = 0;
    std::int32_t fadeinopacity_ = 255;
    std::int32_t fadeoutend_ = 0;
    std::int32_t fadeoutstart_ = 0;
    std::int32_t fadeoutopacity_ = 255;
    std::int32_t fadehold_ = 0;
    // How long the hold that ends at `fadehold_` lasts; cleared with it.
    std::int32_t fadeholdlength_ = 0;
    std::unique_ptr<KAGTransDash> dash_;
    // The TV-off (dropped once its update answers 0) and the defocus (kept
    // until replaced).
    std::unique_ptr<IKAGTransAnimation> transanim_;
    std::unique_ptr<KAGTransDefocus> transanim2_;
    KAGAttributeMap transattrs_;
    bool shake_ = false;
    std::int32_t shakex_ = 1;
    std::int32_t shakey_ = 1;
    std::int32_t shakedx_ = 0;
    std::int32_t shakedy_ = 0;

    // Noise.
    std::int32_t noisestart_ = 0;
    std::int32_t noiseseedtime_ = 0;
    std::array<float, 3> noiseseeds_{};
    std::int32_t noiselevel_ = 128;
    bool noisemono_ = true;
    bool noisedodge_ = true;
    bool noiseonce_ = false;
    bool noiseflag_ = false; // set and read by the noise tags only
    std::unique_ptr<FramebufferObject> noisebuffer_;
    // Haze.
    std::int32_t hazestate_ = 0;
    // Set by "retainHaze" on the running haze it keeps.
    std::uint8_t hazeretain_ = 0;
    float hazelevel_ = 0.0f;
    std::int32_t hazeintime_ = 0;
    std::int32_t hazeholdtime_ = 0;
    std::int32_t hazeouttime_ = 0;
    std::int32_t hazetype_ = 0;
    float hazeupper_ = 0.0f;
    float hazecenter_ = 0.0f;
    float hazelower_ = 0.0f;
    float hazeupperpow_ = 0.0f;
    float hazecenterpow_ = 0.0f;
    float hazelowerpow_ = 0.0f;
    float hazespeed_ = 0.0f;
    float hazecycle_ = 0.0f;
    HazeWaveList hazewaves_{};
    HazeWaveList hazelwaves_{};
    std::int32_t hazewavecount_ = 0;
    std::int32_t hazelwavecount_ = 0;
    std::unique_ptr<FramebufferObject> hazebuffer_;
    bool hazecapture_ = false;
    bool hazeusesaved_ = false;
    // Wave.
    std::int32_t wavemode_ = 0;
    std::int32_t waveduration_ = 0;
    std::int32_t wavestart_ = 0;
    std::uint32_t wavecolorfrom_ = 0;
    std::uint32_t wavecolorto_ = 0;
    float waveamplitude_ = 0.0f;
    float wavefrequency_ = 0.0f;
    // Prick (mosaic pulse).
    std::int32_t prickduration_ = 0;
    std::int32_t prickstart_ = 0;
    std::int32_t prickmaxsize_ = 0;
    std::unique_ptr<FramebufferObject> prickbuffer_;
    // Blur.
    std::int32_t blurlevel_ = 0;
    std::int32_t blurtarget_ = 0;
    float blurmix_ = 0.0f;
    std::int32_t blurstart_ = 0; // when the blur values were last taken over
    std::int32_t blurkind_ = 0;  // 0 graded by level, 1 the "blurb" program
    // Colour-matrix animation.
    std::int32_t matrixtime_ = 0;
    std::int32_t matrixstart_ = 0;
    std::array<float, 4> colorvector_{};
    // Slide.
    bool slideclose_ = false;
    bool slidevertical_ = false;
    std::int32_t slidetime_ = 0;
    std::int32_t slidestart_ = 0;
    std::int32_t slidepower_ = 0;
    // Falldown.
    std::int32_t falldowntime_ = 0;
    std::int32_t falldownstart_ = 0;
    std::int32_t falldownstep_ = 0;
    float falldowngravity_ = 0.0f;
    std::vector<FalldownPiece> falldownpieces_;
    // Heart tone.
    std::int32_t hearttime_ = 0;
    std::uint32_t heartcolor_ = 0;
    std::int32_t heartcount_ = 0;
    std::int32_t heartstart_ = 0;
    bool heartsounded_ = false;
    std::string heartsound_;
    std::unique_ptr<FramebufferObject> heartbuffer_;
    std::int32_t heartmode_ = 0;
    bool heartrelease_ = true;

    // Current matrix, colour-matrix animation start and end, condition blend.
    std::array<ColorMatrix, 4> colormatrices_{kIdentityColorMatrix, kIdentityColorMatrix, kIdentityColorMatrix,
                                              kIdentityColorMatrix};
    std::shared_ptr<KAGLayer> successor_;
    std::int32_t linked_ = 0;
    std::int32_t delay_ = 0;
    bool dropped_ = false;
    bool dropafterfade_ = false;
    bool silhouette_ = false;
    std::uint32_t silhouettecolor_ = 0xFFFFFFFFu;
    bool replace_ = false;
    std::int32_t extraloaded_ = 0;
    std::vector<std::shared_ptr<ComponentTexture>> extratextures_;
    // Called with the button when a release picks it; may be empty (the
    // shrine minigame gives its buttons one).
    std::function<std::int32_t(const std::shared_ptr<KAGLayer>& button)> buttoncallback_;
    // Free text of the code that made the button.
    std::string buttondata_;
    std::int32_t framecount_ = 0;
    std::int32_t normalframe_ = 0;
    std::int32_t hoverframe_ = 1;
    std::int32_t pressframe_ = 2;
    std::int32_t buttonstate_ = 0;
    std::string buttontarget_;
    // Stage transitions: a base layer's effect state passes to the next base
    // once; a stays-above layer (the petal effects) is drawn again above a
    // transition and is not retired by a page exchange; the link target and
    // the second name follow the layer to the front page.
    bool copyeffects_ = false;
    std::string linktarget_;
    std::string secondname_;
};

inline KAGLayerLocal& layerLocal(KAGLayer& layer)
{
    return *layer.local_;
}

inline const KAGLayerLocal& layerLocal(const KAGLayer& layer)
{
    return *layer.local_;
}

} // namespace mirel::app::krkrz
