#pragma once
// Stand-in: the real game-engine test sub-frame plugs in here. Until then its
// life follows the "getest" script (ScriptedSubFrame).
#include "dravel/fw/frame/ScriptedSubFrame.h"

namespace dravel::fw::frame::getest {

class SubFrameGeTest : public ScriptedSubFrame {
public:
    SubFrameGeTest() : ScriptedSubFrame(SubFrameKind::GeTest) {}
};

} // namespace dravel::fw::frame::getest
