#pragma once
// The root frame's request stacks behind the system marks. Each open request
// shows its mark; a request that blocks input also holds the player's input
// until it is removed. Main thread only.
#include <array>
#include <vector>

namespace dravel::fw::frame {

namespace standby {
class WaitingMark;
}

// What the stacks need of the root frame when a block starts.
class SystemMarksHost {
public:
    virtual ~SystemMarksHost() = default;
    // Drops every held key, button and pad value.
    virtual void clearInputState() = 0;
    // Stops pad vibration.
    virtual void stopVibration() = 0;
    // Shows the window's standard arrow cursor.
    virtual void showArrowCursor() = 0;
};

enum class MarkKind { kWaiting = 0, kNetworking = 1, kAccessing = 2 };

class SystemMarks {
public:
    explicit SystemMarks(SystemMarksHost& host);

    // The mark shown for a stack; null (the default) means the stack works
    // without ever showing anything.
    void setMark(MarkKind kind, standby::WaitingMark* mark);

    // Opens a request; true when it is the first of its stack (the waiting
    // mark is then shown).
    bool push(MarkKind kind, bool blocksInput);
    // Removes the `count` most recent requests, or all of them when `count`
    // is 0 or not below the stack's size; true when the stack was emptied
    // (its mark is then hidden), false when it was empty or keeps requests.
    // A negative count removes nothing and gives false.
    bool pop(MarkKind kind, int count);
    // Removes every request; false when there were none.
    bool clear(MarkKind kind);

    bool pushWaiting(bool blocksInput) { return push(MarkKind::kWaiting, blocksInput); }
    bool popWaiting(int count) { return pop(MarkKind::kWaiting, count); }
    bool clearWaiting() { return clear(MarkKind::kWaiting); }
    bool clearNetworking() { return clear(MarkKind::kNetworking); }

    // Recomputes the block from the three stacks; true only when a block has
    // just started, which clears the input state and stops vibration.
    bool updateInputBlock();
    bool isInputBlocked() const { return inputBlocked_; }
    int pending(MarkKind kind) const;

private:
    static constexpr int kKinds = 3;
    std::vector<bool>& stack(MarkKind kind) { return stacks_[static_cast<int>(kind)]; }
    void showMark(MarkKind kind, bool shown);

    SystemMarksHost& host_;
    std::array<std::vector<bool>, kKinds> stacks_;
    std::array<standby::WaitingMark*, kKinds> marks_{};
    bool inputBlocked_ = false;
};

} // namespace dravel::fw::frame
