#pragma once
// The time-driven stage and layer effects. The Kag module steps its list of
// animations (the stage blur, the quake: transition/KAGTransStage.h) once a frame and
// drops one whose update answers non-zero; a layer holds a dash
// (KAGTransDash.h), a defocus (kept whatever its update answers) and a
// TV-off (dropped once its update answers 0) and steps them from its own
// draw.
#include <array>
#include <cstdint>
#include <memory>

#include "game/app/krkrz/base/KAGAttributes.h"

namespace mirel::app::krkrz {

class FramebufferObject;
class KAGLayer;
class KAGTransQuake;

class IKAGTransAnimation {
public:
    // One frame: advances and draws. What the result means is the owner's
    // rule (above).
    virtual std::int32_t update() = 0;
    // No animation answers yes.
    virtual bool query() const { return false; }
    // The animation's time is up though its last frame was not drawn (its
    // owner drew another effect meanwhile). Untimed animations answer no.
    virtual bool hasRunOut() const { return false; }
    // The animation itself when it is a quake, else null.
    virtual KAGTransQuake* asQuake() { return nullptr; }
    virtual ~IKAGTransAnimation() = default;
};

// The layer's picture squeezed into a rectangle over a colour: kind 0
// switches off like a television (to a line, then a point), 1 closes and 2
// opens along the axes of "mode". Draws through `KAGLayer::drawStretch`.
class KAGTransTVOff : public IKAGTransAnimation {
public:
    // `time` ms; `kind` 0, 1 or 2 (the layer makes nothing for others).
    KAGTransTVOff(KAGLayer& layer, std::int32_t time, std::int32_t kind, const KAGAttributeMap& attributes);
    ~KAGTransTVOff() override;
    // 1 while running; 0 once the time is up (the last state is drawn).
    std::int32_t update() override;
    bool hasRunOut() const override;

    // The 32-bit colour (red in the lowest byte) that `attributes` give a
    // TV-off of `kind`: "color" ("0x" and hexadecimal digits, alpha forced
    // to FF; kind 0 only) over opaque black, then "bgopacity" as alpha.
    static std::uint32_t readColour(const KAGAttributeMap& attributes, std::int32_t kind);

    // Left, top, right, bottom of the shown picture as fractions.
    std::array<float, 4> rect() const { return {rectx_, recty_, rectx_ + rectw_, recty_ + recth_}; }
    const std::array<float, 4>& colour() const { return color_; }
    std::int32_t axes() const { return axes_; }

private:
    using Step = void (KAGTransTVOff::*)(float);
    void switchOffStep(float x);
    void openCloseStep(float x);

    KAGLayer& layer_;
    std::int32_t time_;
    std::int32_t start_;
    std::int32_t axes_ = 0; // bit 0 vertical, bit 1 horizontal
    std::int32_t rectquake_ = 0;
    std::int32_t freq_ = 2;
    std::int32_t accel_ = 0;
    float rectw_ = 1.0f;
    float recth_ = 1.0f;
    float rectx_ = 0.0f;
    float recty_ = 0.0f;
    std::array<float, 4> color_{};
    std::int32_t kind_;
    Step step_ = nullptr;
    std::unique_ptr<FramebufferObject> capture_;
};

// The layer blurred and displaced in (open), held, and out again (close),
// drawn from a capture of the previous frame through `KAGLayer::drawDefocus`.
class KAGTransDefocus : public IKAGTransAnimation {
public:
    // Reads "displacement", "blur", "otime", "oaccel", "ctime", "htime" and
    // "haccel"; captures the other screen buffer.
    KAGTransDefocus(KAGLayer& layer, const KAGAttributeMap& attributes);
    ~KAGTransDefocus() override;
    // Draws every call, running or not; always 1.
    std::int32_t update() override;

    // Until the close has ended.
    bool active() const { return active_ != 0; }
    float value() const { return value_; }
    std::int32_t blur() const { return blur_; }
    float displacement() const { return displacement_; }

private:
    KAGLayer& layer_;
    std::int32_t start_;
    std::unique_ptr<FramebufferObject> capture_;
    float displacement_ = 20.0f;
    float value_ = 0.0f;
    std::int32_t ctime_ = 1000;
    std::int32_t htime_ = 1000;
    std::int32_t otime_ = 1000;
    std::int32_t haccel_ = 0;
    std::int32_t oaccel_ = 0;
    std::int32_t blur_ = 5;
    std::int32_t active_ = 1;
};

} // namespace mirel::app::krkrz
