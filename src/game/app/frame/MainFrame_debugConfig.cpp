// The developer keys the main frame reads once at start-up.
#include "game/app/frame/MainFrame.h"

namespace mirel::app::frame {

void MainFrame::loadDebugConfig()
{
    // Filled in with the debug configuration reader.
}

} // namespace mirel::app::frame
