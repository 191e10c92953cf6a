#pragma once
// Stand-in: the real expansion-data download sub-frame (it keeps the display
// awake) plugs in here. Until then its life follows the "obb" script
// (ScriptedSubFrame).
#include "dravel/fw/frame/ScriptedSubFrame.h"

namespace dravel::fw::frame::obb {

class SubFrameDownloadObb : public ScriptedSubFrame {
public:
    SubFrameDownloadObb() : ScriptedSubFrame(SubFrameKind::DownloadObb) {}
};

} // namespace dravel::fw::frame::obb
