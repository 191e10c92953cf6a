#include "tvn/gui/GuiTransitionManager.h"

#include "../manager/GuiTeardownLog.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiOrientationTransition.h"
#include "tvn/gui/GuiTransitionRequest.h"

namespace tvn::gui {

GuiTransitionManager::GuiTransitionManager(GuiManager& manager) : manager_(manager)
{
    queue_.reserve(kQueueCapacity);
    running_.reserve(kRunningCapacity);
}

GuiTransitionManager::~GuiTransitionManager()
{
    noteTeardown("GuiTransitionManager");
}

template <class Match>
void GuiTransitionManager::drop(Match&& match)
{
    for (std::vector<Entry>* list : {&queue_, &running_}) {
        if (updating_) {
            for (Entry& entry : *list) {
                entry.gone = entry.gone || match(entry);
            }
        } else {
            std::erase_if(*list, [&match](const Entry& entry) { return entry.gone || match(entry); });
        }
    }
}

void GuiTransitionManager::stepEntry(Entry& entry, float seconds)
{
    if (entry.gone) {
        return;
    }
    if (!entry.started) {
        entry.started = true;
        entry.set->createTransitions();
    }
    // The step may have cancelled its own entry through a behaviour event.
    const bool finished = entry.set->step(seconds);
    entry.gone = entry.gone || finished;
}

void GuiTransitionManager::update(float seconds)
{
    updating_ = true;
    if (!queue_.empty()) {
        stepEntry(queue_.front(), seconds);
    }
    // The count is taken once: what a step requests starts next frame. The
    // reserved room keeps the entries in place while requests are added.
    const std::size_t runningCount = running_.size();
    for (std::size_t i = 0; i < runningCount; ++i) {
        stepEntry(running_[i], seconds);
    }
    updating_ = false;
    drop([](const Entry&) { return false; });
}

bool GuiTransitionManager::requestTransition(GuiMenu* menu, std::int32_t kind, std::int32_t flags, float time,
                                             bool silent, bool running)
{
    if (menu == nullptr) {
        orlet::OlLogger::error("[tvngui] transition request without a menu refused");
        return false;
    }
    std::vector<Entry>& target = running ? running_ : queue_;
    const std::size_t capacity = running ? kRunningCapacity : kQueueCapacity;
    // Never more than the fixed room: a full list refuses rather than
    // dropping a transition already promised to another menu.
    if (target.size() >= capacity) {
        orlet::OlLogger::error("[tvngui] transition %s full (%d): request for %s refused", running ? "list" : "queue",
                               static_cast<int>(capacity), menu->getName().c_str());
        return false;
    }
    auto request = std::make_unique<GuiTransitionRequest>(menu, flags, time, kind);
    request->setSilent(silent);
    target.push_back({std::move(request)});
    return true;
}

bool GuiTransitionManager::startOrientationTransition(std::int32_t flags, float seconds)
{
    if (queue_.size() >= kQueueCapacity) {
        orlet::OlLogger::error("[tvngui] transition queue full (%d): orientation transition refused",
                               static_cast<int>(kQueueCapacity));
        return false;
    }
    queue_.push_back({std::make_unique<GuiOrientationTransition>(flags, seconds, manager_)});
    return true;
}

void GuiTransitionManager::cancelMenuRequests(const orlet::OlQID& name)
{
    drop([&name](const Entry& entry) { return entry.set->concernsMenu(name); });
}

void GuiTransitionManager::dropNonResidentRequests()
{
    drop([](const Entry& entry) {
        const GuiMenu* menu = entry.set->getMenu();
        return menu != nullptr && !menu->isResident();
    });
}

void GuiTransitionManager::clear()
{
    drop([](const Entry&) { return true; });
}

void GuiTransitionManager::dumpCounts() const
{
    orlet::OlLogger::info("transition queue count %d", static_cast<int>(queue_.size()));
    orlet::OlLogger::info("transition list count %d", static_cast<int>(running_.size()));
}

} // namespace tvn::gui
