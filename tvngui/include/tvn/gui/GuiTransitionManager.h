#pragma once
// The transitions of one GUI manager: menus open, close and replace one
// another through the queue (only its front group runs; the next one starts
// on the update after it finished) or the list (every group runs each
// update). Opening loads a menu that is not loaded yet; a time of 0 carries
// the transition out before the call returns.
//
// A step reaches menu callbacks and the game's behaviour, which may cancel,
// drop or clear groups right then: while an update walks the groups, removed
// groups are only marked and deleted after the walk, so no group is stepped
// or deleted under itself.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "orlet/OlQID.h"

namespace tvn::gui {

class GuiMenu;
class GuiServices;
class IGuiManager;
class GuiTransitionGroup;

class GuiTransitionManager {
public:
    // Menus are found and loaded through `menus`; the holds are set through
    // `services`. The manager is both.
    GuiTransitionManager(IGuiManager& menus, GuiServices& services);
    ~GuiTransitionManager();
    GuiTransitionManager(const GuiTransitionManager&) = delete;
    GuiTransitionManager& operator=(const GuiTransitionManager&) = delete;

    // True while the queue or the list holds a group.
    bool isBusy() const;

    // Every operation that adds a group returns true when it added or carried
    // out the transition, false when it refused (a locked menu, a menu that
    // could not be loaded, a close of a menu that is not loaded). Flags are
    // the bits of GuiTransitionSet; time in seconds.
    bool pushOpen(const orlet::OlQID& name, std::int32_t flags, float time);
    bool addOpen(const orlet::OlQID& name, std::int32_t flags, float time);
    // One queued group closing `closing` and then opening `opening`; with
    // `crossing` both run at the same time. A missing menu's half is left
    // out with a warning; refused when both are missing.
    bool replaceWithTimeTrasition(const orlet::OlQID& closing, const orlet::OlQID& opening, std::int32_t flags,
                                  float time, bool crossing = false);
    bool pushClose(const orlet::OlQID& name, std::int32_t flags, float time);
    bool addClose(const orlet::OlQID& name, std::int32_t flags, float time);
    // Cancel the menu's pending requests, then open (close) it through the
    // list without its state callbacks; the transitions still run.
    bool addOpenSilent(const orlet::OlQID& name, std::int32_t flags, float time);
    bool addCloseSilent(const orlet::OlQID& name, std::int32_t flags, float time);
    // addOpen (name, flags, time) when `watched` is loaded and the game does
    // not take the input for it; always true.
    bool openUnlessTaken(const orlet::OlQID& watched, const orlet::OlQID& name, std::uint32_t inputCode,
                         std::uint32_t inputValue, std::int32_t flags, float time);
    // Queues one sequential group fading every loaded menu out and back in.
    bool addResetTransition(std::int32_t flags, float time);

    void update(float dt);
    // Deletes every group of both lists.
    void clear();
    // Removes the requests whose menu is not resident; empty groups go.
    void dropNonResident();
    // Removes every pending request of the menu, in every group of the queue
    // and of the list, so that none is stepped against a released menu.
    void cancelForMenu(const orlet::OlQID& name);
    void dumpCounts() const;

    std::size_t getQueueCount() const;
    std::size_t getListCount() const;

private:
    using GroupList = std::vector<std::unique_ptr<GuiTransitionGroup>>;

    // The loaded menu, or the one loaded from name + ".xml"; null when it is
    // locked or cannot be loaded.
    GuiMenu* openableMenu(const orlet::OlQID& name) const;
    bool addOpenGroup(const orlet::OlQID& name, std::int32_t flags, float time, GroupList& target, bool silent);
    bool addCloseGroup(const orlet::OlQID& name, std::int32_t flags, float time, GroupList& target, bool silent);
    // Carries the group out at once for time 0, else appends it.
    void place(std::unique_ptr<GuiTransitionGroup> group, float time, GroupList& target);
    // Removes the matching requests from every group; groups left empty are
    // deleted, or only marked while an update walks them.
    template <class Match>
    void removeRequests(Match&& match);
    void removeMarked(GroupList& groups);

    IGuiManager& menus_;
    GuiServices& services_;
    GroupList queue_;
    GroupList list_;
    std::vector<std::size_t> finished_;
    bool updating_ = false;
};

} // namespace tvn::gui
