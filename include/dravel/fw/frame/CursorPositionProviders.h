#pragma once
// The root frame's cursor-position providers: when the pad puts the cursor
// back at the screen centre, each provider in turn may move that point (to a
// focused widget, say); the first that reports it handled ends the walk.
// The game's screens register them; the engine registers none.
#include <cstdint>
#include <functional>
#include <vector>

namespace dravel::fw::frame {

class CursorPositionProviders {
public:
    // (x, y, handled): may move the point; sets handled to end the walk.
    using Provider = std::function<void(int& x, int& y, bool& handled)>;

    // Returns the id removal takes (never 0).
    uint64_t add(Provider provider, bool acceptsPaused)
    {
        entries_.push_back({++lastId_, 0, acceptsPaused, std::move(provider)});
        return lastId_;
    }
    void remove(uint64_t id)
    {
        std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
    }
    // A provider with a disable count above 0 is not asked.
    void disable(uint64_t id) { adjust(id, 1); }
    void enable(uint64_t id) { adjust(id, -1); }

    // Offers the point to the providers in the order added.
    void offer(int& x, int& y, bool paused) const
    {
        // A provider may add or remove providers while it is called.
        const std::vector<Entry> entries = entries_;
        bool handled = false;
        for (const Entry& entry : entries) {
            if (entry.disableCount > 0 || (paused && !entry.acceptsPaused)) {
                continue;
            }
            entry.provider(x, y, handled);
            if (handled) {
                return;
            }
        }
    }

private:
    struct Entry {
        uint64_t id;
        int disableCount;
        bool acceptsPaused;
        Provider provider;
    };

    void adjust(uint64_t id, int delta)
    {
        for (Entry& entry : entries_) {
            if (entry.id == id) {
                entry.disableCount += delta;
            }
        }
    }

    std::vector<Entry> entries_;
    uint64_t lastId_ = 0;
};

} // namespace dravel::fw::frame
