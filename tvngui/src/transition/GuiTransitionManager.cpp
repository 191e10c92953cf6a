#include "tvn/gui/GuiTransitionManager.h"

#include "../manager/GuiTeardownLog.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiMenu.h"

namespace tvn::gui {

GuiTransitionManager::GuiTransitionManager(GuiManager& /*manager*/)
{
    queue_.reserve(8);
    running_.reserve(4);
}

GuiTransitionManager::~GuiTransitionManager()
{
    noteTeardown("GuiTransitionManager");
}

void GuiTransitionManager::addTransition(bool running, std::vector<GuiMenu*> requestMenus)
{
    (running ? running_ : queue_).push_back({std::move(requestMenus)});
}

void GuiTransitionManager::clear()
{
    queue_.clear();
    running_.clear();
}

void GuiTransitionManager::dropNonResident(std::vector<Transition>& transitions)
{
    for (Transition& transition : transitions) {
        std::erase_if(transition.requestMenus, [](const GuiMenu* menu) { return !menu->isResident(); });
    }
    std::erase_if(transitions, [](const Transition& transition) { return transition.requestMenus.empty(); });
}

void GuiTransitionManager::dropNonResidentRequests()
{
    dropNonResident(queue_);
    dropNonResident(running_);
}

void GuiTransitionManager::dumpCounts() const
{
    orlet::OlLogger::info("transition queue count %d", static_cast<int>(queue_.size()));
    orlet::OlLogger::info("transition list count %d", static_cast<int>(running_.size()));
}

} // namespace tvn::gui
