#pragma once
// Stand-in: the real standby sub-frame (server discovery, sign-in, standby
// screen) plugs in here. Until then its life follows the "standby" script
// (ScriptedSubFrame).
#include "dravel/fw/frame/ScriptedSubFrame.h"

namespace dravel::fw::frame::standby {

class SubFrameStandby : public ScriptedSubFrame {
public:
    SubFrameStandby() : ScriptedSubFrame(SubFrameKind::Standby) {}
};

} // namespace dravel::fw::frame::standby
