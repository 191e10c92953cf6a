#pragma once
// A list of input handlers keyed by connection handle. Several entries may
// share one handle; disconnecting a handle removes all of them.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace dravel::fw::frame {

template <class... Args>
class InputSignal {
public:
    using Handler = std::function<void(Args...)>;

    void connect(uint64_t handle, Handler handler) { entries_.emplace_back(handle, std::move(handler)); }
    void disconnect(uint64_t handle) { std::erase_if(entries_, [handle](const auto& e) { return e.first == handle; }); }
    // Handlers may not connect or disconnect while they are being called.
    void emit(Args... args) const {
        for (const auto& entry : entries_) {
            entry.second(args...);
        }
    }
    size_t size() const { return entries_.size(); }

private:
    std::vector<std::pair<uint64_t, Handler>> entries_;
};

// The root frame's twelve input signals, in the order handlers connect to
// them: four touch signals, one with three integers, the wheel, two with
// only the handled flag, two key signals, the character signal and one
// without arguments.
struct InputSignals {
    using TouchSignal = InputSignal<const float*, const float*, int, bool&>;

    TouchSignal touchBegin;
    TouchSignal touchEnd;
    TouchSignal touchCancel;
    TouchSignal touchMove;
    InputSignal<int, int, int, bool&> threeValues;
    InputSignal<float, bool&> wheel;
    InputSignal<bool&> handledOnlyA;
    InputSignal<bool&> handledOnlyB;
    InputSignal<int, int, bool&> keyDown;
    InputSignal<int, int, bool&> keyUp;
    InputSignal<uint32_t, bool&> character;
    InputSignal<> plain;

    // A fresh handle from the connection counter; never 0.
    uint64_t nextHandle() {
        if (++counter_ == 0) {
            ++counter_;
        }
        return counter_;
    }

private:
    uint64_t counter_ = 0;
};

} // namespace dravel::fw::frame
