#pragma once
// The unit the transition manager queues: requests for menus run one after
// another (only the first advances; the next one from the update after it
// finished) or side by side. The group owns its requests and is done when
// none is left after a step.
//
// A request's step may reach a callback that removes requests of this very
// group: while the group steps, removed requests are only marked and deleted
// once the step is over.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "GuiTransitionSet.h"

namespace tvn::gui {

class GuiTransitionGroup {
public:
    enum class Mode : std::uint8_t { Sequential, Parallel };

    explicit GuiTransitionGroup(Mode mode);

    void add(std::unique_ptr<GuiTransitionSet> request);
    // Prepares the group on its first call, then advances it by dt; true when
    // no request is left.
    bool step(float dt);
    // Prepares the group and completes each (immediate) request in order.
    void carryOut();

    // Removes the requests that match; true when the group is left empty.
    template <class Match>
    bool removeRequests(Match&& match)
    {
        for (Slot& slot : slots_) {
            slot.removed = slot.removed || match(*slot.request);
        }
        if (!stepping_) {
            purge();
        }
        return isEmpty();
    }

    bool isEmpty() const;
    // A group removed while the manager walks its lists; deleted afterwards.
    bool isMarked() const { return marked_; }
    void mark() { marked_ = true; }

private:
    struct Slot {
        std::unique_ptr<GuiTransitionSet> request;
        bool removed = false;
    };

    void prepare();
    // Steps one request; marks it when it reports done.
    void stepSlot(std::size_t index, float dt);
    void purge();

    std::vector<Slot> slots_;
    Mode mode_;
    bool started_ = false;
    bool stepping_ = false;
    bool marked_ = false;
};

} // namespace tvn::gui
