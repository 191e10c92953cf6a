// GuiManager: the operations the framework does not have yet (captured
// collisions). Each one stops the program with a line
// naming it, so a caller that reaches one early is found at once instead of
// going on with a silently wrong manager.
#include <cstdlib>

#include "orlet/OlLogger.h"
#include "tvn/gui/GuiManager.h"

namespace tvn::gui {
namespace {

[[noreturn]] void notAvailableYet(const char* operation)
{
    orlet::OlLogger::error("[tvngui] %s is not available yet", operation);
    std::abort();
}

} // namespace

CollisionNode* GuiManager::releaseCapturedCollision()
{
    notAvailableYet("releaseCapturedCollision");
}

void GuiManager::setTouchCapture(bool /*capture*/)
{
    notAvailableYet("setTouchCapture");
}

void GuiManager::setCollisionOption(bool /*value*/)
{
    notAvailableYet("setCollisionOption");
}

orlet::OlQID GuiManager::getCapturedCollisionName() const
{
    notAvailableYet("getCapturedCollisionName");
}

} // namespace tvn::gui
