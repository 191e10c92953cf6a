// GuiManager: the operations the framework does not have yet (captured
// collisions and the focus forwards). Each one stops the program with a line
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

GuiNode* GuiManager::getFocus()
{
    notAvailableYet("getFocus");
}

void GuiManager::focusFirst()
{
    notAvailableYet("focusFirst");
}

void GuiManager::pushFocus(GuiNode* /*node*/)
{
    notAvailableYet("pushFocus");
}

void GuiManager::setFocus(GuiNode* /*node*/)
{
    notAvailableYet("setFocus");
}

void GuiManager::popFocus()
{
    notAvailableYet("popFocus");
}

void GuiManager::addDecideEntry(GuiNode* /*node*/, std::uint32_t /*first*/, std::uint32_t /*second*/)
{
    notAvailableYet("addDecideEntry");
}

void GuiManager::removeDecideEntry(const orlet::OlQID& /*nodeId*/)
{
    notAvailableYet("removeDecideEntry");
}

void GuiManager::setCursorPosition(const GuiCursorRequest& /*request*/, std::uint32_t /*first*/,
                                   std::uint32_t /*second*/)
{
    notAvailableYet("setCursorPosition");
}

void GuiManager::removeUserCollision(const orlet::OlQID& /*nodeId*/)
{
    notAvailableYet("removeUserCollision");
}

void GuiManager::clearUserCollisions()
{
    notAvailableYet("clearUserCollisions");
}

void GuiManager::setNavigationOption(bool /*option*/)
{
    notAvailableYet("setNavigationOption");
}

const std::uint8_t* GuiManager::getFocusValue() const
{
    notAvailableYet("getFocusValue");
}

} // namespace tvn::gui
