#include "tvn/gui/GuiFocusManager.h"

#include "../manager/GuiFrameSteps.h"
#include "../manager/GuiTeardownLog.h"
#include "orlet/OlLogger.h"

namespace tvn::gui {

GuiFocusManager::GuiFocusManager(GuiManager& /*manager*/) {}

GuiFocusManager::~GuiFocusManager()
{
    noteTeardown("GuiFocusManager");
}

void GuiFocusManager::update(float /*seconds*/)
{
    noteFrameStep("focus.update");
}

void GuiFocusManager::endFrame(float /*seconds*/)
{
    if (cursorSuspended_) {
        return;
    }
    noteFrameStep("focus.endFrame");
}

void GuiFocusManager::dumpCounts() const
{
    // No focus lists are kept yet, so every count is 0.
    orlet::OlLogger::info("focus collision count[system] %d", 0);
    orlet::OlLogger::info("focus collision count[user] %d", 0);
    orlet::OlLogger::info("focus stack count %d", 0);
    orlet::OlLogger::info("focus widget count");
    orlet::OlLogger::info("focus decide count");
    orlet::OlLogger::info("focus reserve count");
}

} // namespace tvn::gui
