/*
 * Wraps requests to open, close or swap menus in groups and drives them from update(). Groups in
 * queue_ run one at a time from the front, while those in list_ all advance in the same update;
 * the push methods use the first and the add methods mostly the second. A duration of 0 usually
 * bypasses both and completes inside the call. Cancelling during update() only marks groups, and
 * the erasing waits until its end.
 */
#include "tvn/gui/GuiTransitionManager.h"

#include <string>
#include <utility>

#include "../base/GuiTeardownLog.h"
#include "GuiTransitionGroup.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/IGuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "GuiOrientationTransition.h"
#include "GuiTransitionRequest.h"

namespace tvn::gui {

namespace {
// Initial capacity only; both containers can grow beyond it.
constexpr std::size_t kQueueRoom = 8;
constexpr std::size_t kListRoom = 4;

std::unique_ptr<GuiTransitionGroup> singleRequestGroup(GuiMenu* menu, std::int32_t kind, std::int32_t flags, float time,
                                                       bool silent)
{
    auto request = std::make_unique<GuiTransitionRequest>(menu, flags, time, kind);
    request->setSilent(silent);
    auto group = std::make_unique<GuiTransitionGroup>(GuiTransitionGroup::Mode::Sequential);
    group->add(std::move(request));
    return group;
}
} // namespace

GuiTransitionManager::GuiTransitionManager(IGuiManager& menus, GuiServices& services)
    : menus_(menus), services_(services)
{
    queue_.reserve(kQueueRoom);
    list_.reserve(kListRoom);
}

GuiTransitionManager::~GuiTransitionManager()
{
    noteTeardown("GuiTransitionManager");
}

// Groups marked during an update still count until that update ends.
bool GuiTransitionManager::isBusy() const
{
    return !queue_.empty() || !list_.empty();
}

std::size_t GuiTransitionManager::getQueueCount() const
{
    return queue_.size();
}

std::size_t GuiTransitionManager::getListCount() const
{
    return list_.size();
}

// A loaded menu is used unless it is paused, which makes the request fail. A menu not yet loaded
// comes from the file named after it, so "title" loads "title.xml".
GuiMenu* GuiTransitionManager::openableMenu(const orlet::OlQID& name) const
{
    if (GuiMenu* menu = menus_.findMenu(name)) {
        return menu->isPaused() ? nullptr : menu;
    }
    return menus_.loadMenu(std::string(name.c_str()) + ".xml");
}

// A group of time 0 is run here and destroyed on return, ahead of anything still waiting in the
// queue. The time must be the one given to the requests: they choose their immediate path by the
// same comparison with 0.
void GuiTransitionManager::place(std::unique_ptr<GuiTransitionGroup> group, float time, GroupList& target)
{
    if (time == 0.0f) {
        group->carryOut();
        return;
    }
    target.push_back(std::move(group));
}

// The silent form needs a menu that is already loaded and accepts a paused one; the other form may
// load it but refuses a paused one. True means the request was accepted, or already carried out if
// the time is 0.
bool GuiTransitionManager::addOpenGroup(const orlet::OlQID& name, std::int32_t flags, float time, GroupList& target,
                                        bool silent)
{
    GuiMenu* menu = silent ? menus_.findMenu(name) : openableMenu(name);
    if (menu == nullptr) {
        return false;
    }
    if (silent) {
        // Has to come before place(), otherwise the new request would match the name and be
        // dropped with the old ones.
        cancelForMenu(name);
    }
    place(singleRequestGroup(menu, GuiTransitionRequest::kOpen, flags, time, silent), time, target);
    return true;
}

// Closing never loads a menu, and a paused one can be closed.
bool GuiTransitionManager::addCloseGroup(const orlet::OlQID& name, std::int32_t flags, float time, GroupList& target,
                                         bool silent)
{
    GuiMenu* menu = menus_.findMenu(name);
    if (menu == nullptr) {
        return false;
    }
    if (silent) {
        cancelForMenu(name);
    }
    place(singleRequestGroup(menu, GuiTransitionRequest::kClose, flags, time, silent), time, target);
    return true;
}

bool GuiTransitionManager::pushOpen(const orlet::OlQID& name, std::int32_t flags, float time)
{
    return addOpenGroup(name, flags, time, queue_, false);
}

bool GuiTransitionManager::addOpen(const orlet::OlQID& name, std::int32_t flags, float time)
{
    return addOpenGroup(name, flags, time, list_, false);
}

bool GuiTransitionManager::pushClose(const orlet::OlQID& name, std::int32_t flags, float time)
{
    return addCloseGroup(name, flags, time, queue_, false);
}

bool GuiTransitionManager::addClose(const orlet::OlQID& name, std::int32_t flags, float time)
{
    return addCloseGroup(name, flags, time, list_, false);
}

bool GuiTransitionManager::addOpenSilent(const orlet::OlQID& name, std::int32_t flags, float time)
{
    return addOpenGroup(name, flags, time, list_, true);
}

bool GuiTransitionManager::addCloseSilent(const orlet::OlQID& name, std::int32_t flags, float time)
{
    return addCloseGroup(name, flags, time, list_, true);
}

// A paused menu to open refuses the whole swap before anything is touched. If just one of the two
// menus is available, the swap goes on with that one and logs a warning.
bool GuiTransitionManager::replaceWithTimeTrasition(const orlet::OlQID& closing, const orlet::OlQID& opening,
                                                    std::int32_t flags, float time, bool crossing)
{
    GuiMenu* openMenu = menus_.findMenu(opening);
    if (openMenu != nullptr && openMenu->isPaused()) {
        return false;
    }
    if (openMenu == nullptr) {
        openMenu = menus_.loadMenu(std::string(opening.c_str()) + ".xml");
    }
    GuiMenu* closeMenu = menus_.findMenu(closing);
    if (openMenu == nullptr && closeMenu == nullptr) {
        return false;
    }
    auto group = std::make_unique<GuiTransitionGroup>(crossing ? GuiTransitionGroup::Mode::Parallel
                                                               : GuiTransitionGroup::Mode::Sequential);
    // Closing is added first, so without crossing the old menu is gone before the new one starts
    // to appear. With time 0.5 that takes about 1 second, with crossing about half of it.
    for (auto [menu, kind] :
         {std::pair{closeMenu, GuiTransitionRequest::kClose}, std::pair{openMenu, GuiTransitionRequest::kOpen}}) {
        if (menu == nullptr) {
            orlet::OlLogger::warn("GuiTransitionManager::replaceWithTimeTrasition");
            continue;
        }
        group->add(std::make_unique<GuiTransitionRequest>(menu, flags, time, kind));
    }
    place(std::move(group), time, queue_);
    return true;
}

// The input is offered to the watched menu first, and the other menu opens only if that one is
// loaded and does not take it. The result is true in every case, so it does not tell whether a
// menu opened.
bool GuiTransitionManager::openUnlessTaken(const orlet::OlQID& watched, const orlet::OlQID& name,
                                           std::uint32_t inputCode, std::uint32_t inputValue, std::int32_t flags,
                                           float time)
{
    GuiMenu* watchedMenu = menus_.findMenu(watched);
    if (watchedMenu != nullptr && !watchedMenu->filterInput(inputCode, inputValue)) {
        addOpen(name, flags, time);
    }
    return true;
}

bool GuiTransitionManager::addResetTransition(std::int32_t flags, float time)
{
    auto group = std::make_unique<GuiTransitionGroup>(GuiTransitionGroup::Mode::Sequential);
    group->add(std::make_unique<GuiOrientationTransition>(flags, time, menus_, services_));
    // Goes into the queue even for time 0, not through place(): the orientation switch needs
    // several steps, and carryOut() would give it only one.
    queue_.push_back(std::move(group));
    return true;
}

void GuiTransitionManager::update(float dt)
{
    updating_ = true;
    // At most one queued group advances per update. A finished front group stays until the end of
    // the update, so its successor starts with the next one.
    if (!queue_.empty() && !queue_.front()->isMarked() && queue_.front()->step(dt)) {
        queue_.front()->mark();
    }
    // The walk goes over the groups present now: what a step adds waits for
    // the next update. Nothing is deleted before the walk ends, so the
    // pointers stay valid while the list grows.
    std::vector<GuiTransitionGroup*> walk;
    walk.reserve(list_.size());
    for (const auto& group : list_) {
        walk.push_back(group.get());
    }
    for (GuiTransitionGroup* group : walk) {
        // Checked again at this point because the step of an earlier group may have cancelled this
        // one.
        if (!group->isMarked() && group->step(dt)) {
            group->mark();
        }
    }
    updating_ = false;
    removeMarked(queue_);
    removeMarked(list_);
}

// Erasing a group destroys its requests; a cancelled orientation switch releases its cross-fade
// hold at that moment.
void GuiTransitionManager::removeMarked(GroupList& groups)
{
    std::erase_if(groups, [](const auto& group) { return group->isMarked(); });
}

// A group is marked only when no request is left in it: cancelling the closing half of a swap
// leaves the opening half running. Removed requests get no further step, so a fade cut short does
// not reach its end stage. Outside update() the marked groups are deleted at once.
template <class Match>
void GuiTransitionManager::removeRequests(Match&& match)
{
    for (GroupList* groups : {&queue_, &list_}) {
        for (const auto& group : *groups) {
            if (!group->isMarked() && group->removeRequests(match)) {
                group->mark();
            }
        }
        if (!updating_) {
            removeMarked(*groups);
        }
    }
}

void GuiTransitionManager::clear()
{
    removeRequests([](const GuiTransitionSet&) { return true; });
}

// A request that reports no menu is kept.
void GuiTransitionManager::dropNonResident()
{
    removeRequests([](const GuiTransitionSet& request) {
        const GuiMenu* menu = request.getMenu();
        return menu != nullptr && !menu->isResident();
    });
}

// A transition covering several menus is dropped as a whole when one of them has this name.
void GuiTransitionManager::cancelForMenu(const orlet::OlQID& name)
{
    removeRequests([&name](const GuiTransitionSet& request) { return request.concernsMenu(name); });
}

void GuiTransitionManager::dumpCounts() const
{
    orlet::OlLogger::info("transition queue count %d", static_cast<int>(queue_.size()));
    orlet::OlLogger::info("transition list count %d", static_cast<int>(list_.size()));
}

} // namespace tvn::gui
