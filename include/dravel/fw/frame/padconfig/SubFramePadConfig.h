#pragma once
// Stand-in: the real pad configuration sub-frame plugs in here. Until then its
// life follows the "padconfig" script (ScriptedSubFrame).
#include "dravel/fw/frame/ScriptedSubFrame.h"

namespace dravel::fw::frame::padconfig {

class SubFramePadConfig : public ScriptedSubFrame {
public:
    SubFramePadConfig() : ScriptedSubFrame(SubFrameKind::PadConfig) {}
};

} // namespace dravel::fw::frame::padconfig
