#pragma once
// The engine sub-frame that is still a stand-in: where the real sub-frame
// plugs in, and until then its life follows its script (ScriptedSubFrame,
// named after the kind: "kuvlogin").
#include <string>
#include <utility>

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/frame/ScriptedSubFrame.h"

// The live-service login sub-frame.
namespace dravel::fw::frame::kuvlogin {

class SubFrameKuvLogin : public ScriptedSubFrame {
public:
    SubFrameKuvLogin() : ScriptedSubFrame(SubFrameKind::KuvLogin) {}
};

} // namespace dravel::fw::frame::kuvlogin
