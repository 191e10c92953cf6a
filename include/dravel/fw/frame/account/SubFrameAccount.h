#pragma once
// Stand-in: the real account login sub-frame plugs in here. Until then its
// life follows the "account" script (ScriptedSubFrame).
#include "dravel/fw/frame/ScriptedSubFrame.h"

namespace dravel::fw::frame::account {

class SubFrameAccount : public ScriptedSubFrame {
public:
    SubFrameAccount() : ScriptedSubFrame(SubFrameKind::Account) {}
};

} // namespace dravel::fw::frame::account
