#pragma once
// Stand-in: the real live-service login sub-frame plugs in here. Until then
// its life follows the "kuvlogin" script (ScriptedSubFrame).
#include "dravel/fw/frame/ScriptedSubFrame.h"

namespace dravel::fw::frame::kuvlogin {

class SubFrameKuvLogin : public ScriptedSubFrame {
public:
    SubFrameKuvLogin() : ScriptedSubFrame(SubFrameKind::KuvLogin) {}
};

} // namespace dravel::fw::frame::kuvlogin
