#pragma once
// Stand-in: the real patch sub-frame (patch check and download; it keeps the
// display awake) plugs in here. Until then its life follows the "patch" script
// (ScriptedSubFrame).
#include "dravel/fw/frame/ScriptedSubFrame.h"

namespace dravel::fw::frame::patch {

class SubFramePatch : public ScriptedSubFrame {
public:
    SubFramePatch() : ScriptedSubFrame(SubFrameKind::Patch) {}
};

} // namespace dravel::fw::frame::patch
