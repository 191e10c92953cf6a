/*
 * Turns the calls a frame receives into text entries in one log, so a test can compare a whole
 * call sequence as a list of strings. Hooks that return a result log their entry first and then
 * take the next value from their own deque. The log is held by reference and must outlive the
 * frame, because the destructor writes to it too.
 */
#pragma once
// Test frames that log every runner-facing hook with its arguments and answer
// from scripted result lists (the last answer repeats).
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "dravel/fw/frame/FrameBase.h"

namespace dravel::fw::frame::testing {

using Log = std::vector<std::string>;

inline std::string withArgument(const char* hook, float value)
{
    std::ostringstream text;
    // Stream output drops trailing zeros, so 0.5 is logged as "update(0.5)"; expected entries must
    // be written that way.
    text << hook << '(' << value << ')';
    return text.str();
}

class RecordingSubFrame : public FrameBase {
public:
    explicit RecordingSubFrame(Log& log) : log_(log) {}
    // Owns whatever child a test hangs below it.
    ~RecordingSubFrame() override
    {
        // Deleted before the entry below is added, so a recording child logs "deleted" ahead of
        // its parent.
        delete child_;
        log_.push_back("deleted");
    }

    int onInitialize() override { return answer("init", initResults); }
    void onStart() override { log_.push_back("start"); }
    int pollLeave(float dt) override { return answer(withArgument("leave", dt), leaveResults); }
    int onUpdate(float dt) override { return answer(withArgument("update", dt), updateResults); }
    void onUpdateEnded() override { log_.push_back("ended"); }
    void onChildStarted() override { log_.push_back("childStarted"); }
    int onTerminate() override { return answer("terminate", terminateResults); }
    void onKeyDown(int key, int modifiers, bool& handled) override
    {
        log_.push_back("key(" + std::to_string(key) + "," + std::to_string(modifiers) + ")");
        handled = handlesKeys;
    }

    std::deque<int> initResults{1};
    std::deque<int> updateResults{0};
    std::deque<int> leaveResults{1};
    std::deque<int> terminateResults{1};
    bool handlesKeys = false;

private:
    int answer(std::string entry, std::deque<int>& results)
    {
        log_.push_back(std::move(entry));
        // A script must hold at least one value, since front() on an empty deque is undefined.
        const int result = results.front();
        if (results.size() > 1) {
            results.pop_front();
        }
        return result;
    }

    Log& log_;
};

} // namespace dravel::fw::frame::testing
