/*
 * Turns queue callbacks into text through one shared path: an override builds its line, record()
 * stores it, and then the optional hook runs. Touch and middle button events share a single point
 * format, so their lines differ only in the event name and the code. The lines pile up in call
 * order until the test clears them.
 */
#pragma once
// A queue listener that writes every call as one line of text, so a test
// compares what was delivered, in order, with a list of expected lines.
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dravel/fw/io/hid/IHidSysCallback.h"

namespace dravel::fw::io::hid::testing {

class RecordingHidListener : public IHidSysCallback {
public:
    std::vector<std::string> calls;
    // Called after each recorded call, e.g. to push from inside a dispatch.
    std::function<void()> afterCall;

    void onHidTouchBegin(const int* xs, const int* ys, int count, int code) override
    {
        record("TouchBegin" + points(xs, ys, count) + " code=" + std::to_string(code));
    }
    void onHidTouchEnd(const int* xs, const int* ys, int count, int code) override
    {
        record("TouchEnd" + points(xs, ys, count) + " code=" + std::to_string(code));
    }
    void onHidTouchCancel(const int* xs, const int* ys, int count) override
    {
        record("TouchCancel" + points(xs, ys, count));
    }
    void onHidTouchMove(const int* xs, const int* ys, int count) override
    {
        record("TouchMove" + points(xs, ys, count));
    }
    void onHidCursorMove(int x, int y, int buttons) override
    {
        record("CursorMove (" + std::to_string(x) + "," + std::to_string(y) + ") buttons=" + std::to_string(buttons));
    }
    void onHidScroll(float delta) override
    {
        char text[32];
        // %g drops trailing zeros, so 1.5f becomes "Scroll 1.5" where std::to_string would give
        // "1.500000". With six significant digits even the longest float fits the buffer.
        std::snprintf(text, sizeof text, "Scroll %g", double(delta));
        record(text);
    }
    void onHidCursorEnter() override { record("CursorEnter"); }
    void onHidCursorLeave() override { record("CursorLeave"); }
    void onHidKeyDown(int key, int mods) override
    {
        record("KeyDown key=" + std::to_string(key) + " mods=" + std::to_string(mods));
    }
    void onHidKeyUp(int key, int mods) override
    {
        record("KeyUp key=" + std::to_string(key) + " mods=" + std::to_string(mods));
    }
    // The code is written in decimal, so 0x3042 is expected as 12354.
    void onHidChar(unsigned character) override { record("Char code=" + std::to_string(character)); }
    void onHidMiddleDown(const int* xs, const int* ys, int count, int code) override
    {
        record("MiddleDown" + points(xs, ys, count) + " code=" + std::to_string(code));
    }
    void onHidMiddleUp(const int* xs, const int* ys, int count, int code) override
    {
        record("MiddleUp" + points(xs, ys, count) + " code=" + std::to_string(code));
    }

private:
    // The text starts with a space so that it can follow the event name directly, as in
    // "TouchBegin n=2 (99,99) (101,101)". With a count of 0 it is just " n=0" and neither array is
    // read.
    static std::string points(const int* xs, const int* ys, int count)
    {
        std::string text = " n=" + std::to_string(count);
        for (int i = 0; i < count; ++i) {
            text += " (" + std::to_string(xs[i]) + "," + std::to_string(ys[i]) + ")";
        }
        return text;
    }
    // The line is stored before the hook runs, so the hook already finds it in calls. An empty
    // std::function throws when called, hence the check.
    void record(std::string line)
    {
        calls.push_back(std::move(line));
        if (afterCall) {
            afterCall();
        }
    }
};

} // namespace dravel::fw::io::hid::testing
