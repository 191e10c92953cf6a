#pragma once
// Stand-in: the real debug top menu plugs in here. Until then its life
// follows the "debugtop" script (ScriptedSubFrame), and the language it
// reports is the one set from outside (the boot probe, tests).
#include "dravel/fw/frame/ScriptedSubFrame.h"

namespace dravel::fw::frame::debugtop {

class SubFrameDebugTop : public ScriptedSubFrame {
public:
    SubFrameDebugTop() : ScriptedSubFrame(SubFrameKind::DebugTop) {}

    // The language index (0 to 11) chosen in the menu; the boot takes it when
    // the menu ends with "start in the chosen language".
    int selectedLanguage() const { return selectedLanguage_; }
    void selectLanguage(int index) { selectedLanguage_ = index; }

private:
    int selectedLanguage_ = 0;
};

} // namespace dravel::fw::frame::debugtop
