#pragma once
// The root frame's input listeners: one ordered map per event kind, keyed by
// priority. Entries with priority <= 0 run before the sub-frames see the
// event, entries with priority > 0 after them; entries of one priority run in
// the order they were added. Listeners may add or remove entries of other
// maps while one map is being walked, but not of that map.
#include <cstdint>
#include <functional>
#include <map>

namespace dravel::fw::frame {

// Listeners with priority <= 0 run before the sub-frames, the others after.
enum class ListenerBand { BeforeFrames, AfterFrames };

template <class Signature>
class InputListeners {
public:
    using Callable = std::function<Signature>;
    struct Entry {
        uint64_t id = 0;
        Callable callable;
        // Called while the frame is paused as well.
        bool whilePaused = false;
    };
    using Band = ListenerBand;

    // multimap insertion puts a new entry after those of equal priority.
    void add(int32_t priority, uint64_t id, Callable callable, bool whilePaused)
    {
        entries_.emplace(priority, Entry{id, std::move(callable), whilePaused});
    }
    // Removes every entry with this id.
    void remove(uint64_t id)
    {
        std::erase_if(entries_, [id](const auto& item) { return item.second.id == id; });
    }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    // Calls `visit(entry)` for the entries of one band in order until it
    // returns true.
    template <class Visit>
    void forEach(ListenerBand band, Visit&& visit) const
    {
        const auto split = entries_.upper_bound(0);
        const auto first = band == ListenerBand::BeforeFrames ? entries_.begin() : split;
        const auto last = band == ListenerBand::BeforeFrames ? split : entries_.end();
        for (auto it = first; it != last; ++it) {
            if (visit(it->second)) {
                return;
            }
        }
    }

private:
    std::multimap<int32_t, Entry> entries_;
};

// Hands out listener ids: the counter plus one, skipping 0 when the counter
// wraps, so an id is never 0.
class InputListenerIds {
public:
    explicit InputListenerIds(uint64_t last = 0) : last_(last) {}
    uint64_t next()
    {
        if (++last_ == 0) {
            ++last_;
        }
        return last_;
    }

private:
    uint64_t last_;
};

// One map per event the root frame dispatches. Every signature but the
// configuration-reloaded one ends with the handled flag.
struct InputListenerMaps {
    using Touch = InputListeners<void(const int* xs, const int* ys, int count, bool& handled)>;
    using Pad = InputListeners<void(unsigned mask, bool& handled)>;

    Touch touchBegin;
    Touch touchEnd;
    Touch touchCancel;
    Touch touchMove;
    InputListeners<void(int x, int y, int buttons, bool& handled)> cursorMove;
    InputListeners<void(float delta, bool& handled)> scroll;
    InputListeners<void(bool& handled)> cursorEnter;
    InputListeners<void(bool& handled)> cursorLeave;
    InputListeners<void(int key, int modifiers, bool& handled)> keyDown;
    InputListeners<void(int key, int modifiers, bool& handled)> keyUp;
    InputListeners<void(unsigned character, bool& handled)> character;
    Touch middleDown;
    Touch middleUp;
    InputListeners<void(int value, bool& handled)> inputNotify;
    InputListeners<void(int currentHold, int requestedHold, bool* accept, bool& handled)> padHoldChangeRequest;
    InputListeners<void(int newHold, bool& handled)> padHoldChanged;
    Pad padOn;
    Pad padTrigger;
    Pad padRelease;
    Pad padRepeat;
    // The cursor was set by the program (not by the pointer).
    InputListeners<void(int x, int y, bool& handled)> cursorSet;
    InputListeners<void()> configReloaded;
};

} // namespace dravel::fw::frame
