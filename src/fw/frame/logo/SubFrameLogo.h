#pragma once
// Stand-in: the real boot logo sub-frame plugs in here. Until then its life
// follows the "logo" script (ScriptedSubFrame); what it already has for real
// is the skip handshake with the input dispatch.
#include "dravel/fw/frame/ScriptedSubFrame.h"

namespace dravel::fw::frame::logo {

class SubFrameLogo : public ScriptedSubFrame {
public:
    SubFrameLogo() : ScriptedSubFrame(SubFrameKind::Logo) {}

    // True once the logo has been shown for its minimum time; from then on
    // the input dispatch turns a tap or a pad press into a skip request.
    bool acceptsSkip() const { return acceptsSkip_; }
    // Ends the logo at its next update.
    void requestSkip() { skipRequested_ = true; }

    // Fills the root's patch information (once per process) before the
    // logo's own start.
    int onInitialize() override;
    int onUpdate(float dt) override;
    void onSkipRequest(bool flag, bool& handled) override;

private:
    bool acceptsSkip_ = false;
    bool skipRequested_ = false;
};

} // namespace dravel::fw::frame::logo
