#pragma once
// The listeners of one component: each held once, called in registration
// order. A call may add or remove listeners (a menu closed from a click
// takes its listener off), so every walk goes over a copy taken when it
// starts; a listener removed during the walk may still get that one call.
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace tvn::gui {

template <class Listener>
class GuiListenerList {
public:
    // Appends `listener` unless it is already there.
    void add(Listener* listener)
    {
        if (listener != nullptr && std::find(list_.begin(), list_.end(), listener) == list_.end()) {
            list_.push_back(listener);
        }
    }
    // Removes its first occurrence, keeping the order of the rest.
    void remove(Listener* listener)
    {
        auto found = std::find(list_.begin(), list_.end(), listener);
        if (found != list_.end()) {
            list_.erase(found);
        }
    }
    bool empty() const { return list_.empty(); }
    const std::vector<Listener*>& get() const { return list_; }

    // Calls `call(listener)` for each listener held when the walk starts.
    // Held presses walk every frame and lists are short, so a copy of up to
    // kInlineCount listeners stays on the stack.
    template <class Call>
    void forEach(Call call) const
    {
        if (list_.size() <= kInlineCount) {
            std::array<Listener*, kInlineCount> snapshot{};
            const std::size_t count = list_.size();
            std::copy(list_.begin(), list_.end(), snapshot.begin());
            for (std::size_t i = 0; i < count; ++i) {
                call(*snapshot[i]);
            }
            return;
        }
        const std::vector<Listener*> snapshot = list_;
        for (Listener* listener : snapshot) {
            call(*listener);
        }
    }

private:
    static constexpr std::size_t kInlineCount = 8;

    std::vector<Listener*> list_;
};

} // namespace tvn::gui
