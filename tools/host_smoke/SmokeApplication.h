#pragma once
// The game's application object with the smoke run's controls around it:
// close the window after a while, crash on the first update, and record what
// the pad poll fed into the root frame's pad record.
#include <cstdint>

#include "game/app/Application.h"

namespace host_smoke {

struct Options {
    double runSeconds = 0.0; // 0: until the window is closed
    bool crash = false;
    int injectPadSlot = -1;
};

struct PadSummary {
    int joystickIndex = -1;
    uint32_t productId = 0;
    int rawLayout = 0;
    int padType = 0;
    uint32_t onMask = 0;
};

class SmokeApplication : public dravel::game::Application {
public:
    explicit SmokeApplication(const Options& options);

    int onUpdate(float dt) override;
    const PadSummary& padSummary() const { return pad_; }

private:
    Options options_;
    double elapsed_ = 0.0;
    bool closeRequested_ = false;
    PadSummary pad_;
};

} // namespace host_smoke
