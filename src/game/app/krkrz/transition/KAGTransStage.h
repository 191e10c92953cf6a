#pragma once
// The transition room: the stage effects that run over time (the blur, the
// quake), the crossfade overlay and the entrance cards of corners and
// interludes. The layer effects that run over time (dash, defocus, TV-off)
// belong to the layer that holds them, in the stage room
// (KAGTransAnimation.h).
//
// The two animations of the Kag module's list: the whole-stage blur and the
// screen quake (Kag_blur.cpp and Kag_quake.cpp start and drive them).
#include <cstdint>
#include <memory>
#include <string>

#include "game/app/krkrz/stage/KAGTransAnimation.h"

namespace mirel::app::krkrz {

class FramebufferObject;

// The stage of this frame blurred over itself. Draws nothing until started
// (the first base flip after its creation); asks to be dropped once finished.
class KAGTransBlur : public IKAGTransAnimation {
public:
    KAGTransBlur(std::int32_t time, std::int32_t start);
    ~KAGTransBlur() override;
    // 1 once finished; else 0, drawing once started.
    std::int32_t update() override;

    // The values the Kag blur hands over each frame.
    void setValues(float interp, std::int32_t level, std::int32_t extra, std::int32_t kind);
    void setStarted() { started_ = 1; }
    void setFinished() { finished_ = 1; }

    bool started() const { return started_ != 0; }
    bool finished() const { return finished_ != 0; }
    float interp() const { return interp_; }
    std::int32_t level() const { return level_; }
    std::int32_t time() const { return time_; }
    std::int32_t startTime() const { return start_; }
    FramebufferObject* capture() const { return capture_.get(); }

private:
    std::int32_t time_;
    std::int32_t start_;
    std::int32_t count_ = 0;
    std::unique_ptr<FramebufferObject> capture_;
    float interp_ = 0.0f;
    std::int32_t level_ = 0;
    std::uint8_t started_ = 0;
    std::uint8_t finished_ = 0;
    std::int32_t extra_ = 0;
    std::int32_t kind_ = 0;
};

// Random decaying offsets of the whole picture; the layer named by its
// storage stays still while it runs.
class KAGTransQuake : public IKAGTransAnimation {
public:
    // `time` ms (0 until stopped), amplitudes in pixels, `storage` a layer
    // name ("base" the base layer) or empty.
    KAGTransQuake(std::int32_t time, std::int32_t start, std::int32_t vamp, std::int32_t hamp, std::string storage);
    // 0 while shaking; 1 (offset back to 0) once its time is up or stopped.
    std::int32_t update() override;
    KAGTransQuake* asQuake() override { return this; }

    // Ends the quake at its next update; the still layer moves again.
    void stop();

    std::int32_t vamp() const { return vamp_; }
    std::int32_t hamp() const { return hamp_; }
    bool stopped() const { return stopped_ != 0; }

private:
    // Lets the storage layer (if any is found) follow the quake or not.
    void exemptStorageLayer(bool exempt) const;

    std::int32_t time_;
    std::int32_t start_;
    std::int32_t vamp_;
    std::int32_t hamp_;
    std::uint8_t stopped_ = 0;
    std::string storage_;
};

} // namespace mirel::app::krkrz
