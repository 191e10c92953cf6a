#pragma once
// The transitions of one GUI manager: a queue whose front transition runs
// alone (the next one starts when it has finished) and a list whose
// transitions run side by side. Each transition is started on its first
// update and destroyed once its step reports that it has finished.
//
// A step reaches the game's behaviour, which may request, cancel or clear
// transitions right then: entries are only marked while an update runs and
// removed when it ends, so the transition being stepped is never destroyed
// under itself.
//
// Stand-in: the component layer's transition manager plugs in here. This one
// runs the open, close and orientation transitions the GUI core asks for; it
// does not read a dialog's position change
// (DialogComponentNode::getPositionChange): how a transition moves a dialog
// by it comes with the component layer's transitions.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "orlet/OlQID.h"

namespace tvn::gui {

class GuiManager;
class GuiMenu;
class GuiTransitionSet;

class GuiTransitionManager {
public:
    static constexpr std::size_t kQueueCapacity = 8;
    static constexpr std::size_t kRunningCapacity = 4;

    explicit GuiTransitionManager(GuiManager& manager);
    ~GuiTransitionManager();
    GuiTransitionManager(const GuiTransitionManager&) = delete;
    GuiTransitionManager& operator=(const GuiTransitionManager&) = delete;

    // True while the queue or the running list holds a transition.
    bool isBusy() const { return !queue_.empty() || !running_.empty(); }
    void update(float seconds);

    // Opens (kind 0) or closes (kind 1) `menu` with the effect flags over
    // `time` seconds (0: at once), in the running list when `running`, else
    // at the end of the queue. A full queue or list refuses the request with
    // an error log and returns false.
    bool requestTransition(GuiMenu* menu, std::int32_t kind, std::int32_t flags, float time, bool silent, bool running);
    // Queues the orientation switch over the manager's active menus at the
    // moment it starts. False (logged) when the queue is full.
    bool startOrientationTransition(std::int32_t flags, float seconds);

    // Destroys every transition that concerns the menu.
    void cancelMenuRequests(const orlet::OlQID& name);
    // Destroys every request whose menu is not resident; the orientation
    // switch, which has no single menu, stays.
    void dropNonResidentRequests();
    void clear();
    void dumpCounts() const;

    std::size_t getQueueCount() const { return queue_.size(); }
    std::size_t getRunningCount() const { return running_.size(); }

private:
    struct Entry {
        std::unique_ptr<GuiTransitionSet> set;
        bool started = false;
        bool gone = false; // finished or dropped, removed after the update
    };

    // Starts the entry when it has not run yet, then steps it; marks it gone
    // once it has finished.
    static void stepEntry(Entry& entry, float seconds);
    // Removes the entries that match, or marks them gone during an update.
    template <class Match>
    void drop(Match&& match);

    GuiManager& manager_;
    bool updating_ = false;
    std::vector<Entry> queue_;
    std::vector<Entry> running_;
};

} // namespace tvn::gui
