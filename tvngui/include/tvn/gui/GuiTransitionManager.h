#pragma once
// The transitions of one GUI manager: a queue run one after another and a
// list run side by side, each transition made of requests that concern one
// menu each.
//
// Stand-in: the transitions, their requests and effects plug in here. Until
// then a transition is only the menus its requests concern, added through
// addTransition, and nothing steps them.
#include <cstddef>
#include <vector>

namespace tvn::gui {

class GuiManager;
class GuiMenu;

class GuiTransitionManager {
public:
    explicit GuiTransitionManager(GuiManager& manager);
    ~GuiTransitionManager();
    GuiTransitionManager(const GuiTransitionManager&) = delete;
    GuiTransitionManager& operator=(const GuiTransitionManager&) = delete;

    // One request per menu; `running` puts it in the running list instead of
    // the queue. The menus must outlive the transition.
    void addTransition(bool running, std::vector<GuiMenu*> requestMenus);

    std::size_t getQueueCount() const { return queue_.size(); }
    std::size_t getRunningCount() const { return running_.size(); }

    // Drops every transition, queued and running.
    void clear();
    // Drops every request whose menu is not resident, and every transition
    // left without requests.
    void dropNonResidentRequests();
    void dumpCounts() const;

private:
    struct Transition {
        std::vector<GuiMenu*> requestMenus;
    };

    static void dropNonResident(std::vector<Transition>& transitions);

    std::vector<Transition> queue_;
    std::vector<Transition> running_;
};

} // namespace tvn::gui
